/*
 * Checks GiveCaptionBar on a shown dialog. The bar it adds must be found under the object name
 * "CaptionBar" and lie across the top, above the content. It must keep the window frameless even
 * when the window's flags are set again, and it must draw the current title. It must close the
 * window only on a left press and release both made on the close mark. BarredDialog builds the
 * dialog for each test, and the closing cases form a table run through a parameterised test.
 */
#include "controls/caption_bar.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {
// A dialog laid out as a box is, given a bar and shown.
struct BarredDialog {
  // Layout and content come before GiveCaptionBar and the window is shown last, so the bar joins a
  // laid-out dialog and grabs and mouse events reach an exposed window.
  BarredDialog() {
    dialog->setWindowTitle(QStringLiteral("Charge"));
    auto *layout = new QVBoxLayout(dialog.get());
    content = new QLabel(QStringLiteral("content"), dialog.get());
    layout->addWidget(content);
    GiveCaptionBar(*dialog);
    // Null when no child has that name; the first test asserts against this before using it.
    bar = dialog->findChild<QWidget *>(QStringLiteral("CaptionBar"));
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
  QImage BarPicture() const { return bar->grab().toImage(); }
  // The centre of a square as tall as the bar at its right end: a bar 300 wide and 24 high gives
  // 288,12.
  QPoint CloseMark() const { return QPoint(bar->width() - bar->height() / 2, bar->height() / 2); }

  std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
  QLabel *content = nullptr;
  QWidget *bar = nullptr;
};

TEST(CaptionBar, SpansTheTopAboveTheContentAndFollowsTheWidth) {
  BarredDialog barred;
  ASSERT_NE(barred.bar, nullptr);
  EXPECT_TRUE(barred.dialog->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(barred.bar->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(barred.bar->width(), barred.dialog->width());
  // Taller than one line of its font, so the title has room above and below.
  EXPECT_GT(barred.bar->height(), barred.bar->fontMetrics().height());
  EXPECT_GE(barred.content->geometry().top(), barred.bar->geometry().bottom());

  // Grows the dialog by 120 by 40 to check that the bar follows a later width, not just the first
  // one.
  barred.dialog->resize(barred.dialog->width() + 120, barred.dialog->height() + 40);
  EXPECT_EQ(barred.bar->width(), barred.dialog->width());
  EXPECT_GE(barred.content->geometry().top(), barred.bar->geometry().bottom());
}

TEST(CaptionBar, ShowsTheTitleAsItChanges) {
  BarredDialog barred;
  const QImage charge = barred.BarPicture();
  barred.dialog->setWindowTitle(QString());
  const QImage none = barred.BarPicture();
  barred.dialog->setWindowTitle(QStringLiteral("Mycalc"));
  const QImage other = barred.BarPicture();
  EXPECT_NE(charge, none);
  EXPECT_NE(charge, other);
  EXPECT_NE(none, other);
  // The title's letters stand out from the bar's ground.
  const QRgb ground = none.pixel(none.width() / 3, 1);
  const QRgb letters = barred.bar->palette().color(QPalette::HighlightedText).rgb();
  bool lettersSeen = false;
  for (int y = 0; y < charge.height() && !lettersSeen; ++y) {
    for (int x = 0; x < charge.width() / 2 && !lettersSeen; ++x) {
      // A pixel counts only if it has the letter colour and differs from the ground, so a ground
      // of that same colour finds nothing.
      lettersSeen = charge.pixel(x, y) == letters && charge.pixel(x, y) != ground;
    }
  }
  EXPECT_TRUE(lettersSeen);
}

// QMessageBox gives itself new window flags as its modality is set, and Qt would have the
// window system frame a window without the hint, above the bar.
TEST(CaptionBar, KeepsTheWindowFramelessWhenItIsGivenNewFlags) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Charge"), QStringLiteral("text"));
  GiveCaptionBar(box);
  // Each change of modality gives the box new flags, and the hint must survive both changes.
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowModality(Qt::WindowModal);
  EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  // The native window's flags show what reached the window system, beyond the widget's own flags.
  EXPECT_TRUE(box.windowHandle()->flags() & Qt::FramelessWindowHint);
}

struct CloseCase {
  const char *name;
  bool pressOnMark;
  bool releaseOnMark;
  Qt::MouseButton button;
  bool closes;
};

class CaptionBarClose : public testing::TestWithParam<CloseCase> {};

// As a desktop's close button: a left press and release both on the mark, nothing else.
TEST_P(CaptionBarClose, ClosesTheWindowOnlyByALeftClickOnTheMark) {
  const CloseCase &c = GetParam();
  BarredDialog barred;
  QSignalSpy rejected(barred.dialog.get(), &QDialog::rejected);
  // A third of the way across the bar, on the title, away from the mark at the right end.
  const QPoint elsewhere(barred.bar->width() / 3, barred.bar->height() / 2);
  QTest::mousePress(barred.bar, c.button, {}, c.pressOnMark ? barred.CloseMark() : elsewhere);
  QTest::mouseRelease(barred.bar, c.button, {}, c.releaseOnMark ? barred.CloseMark() : elsewhere);
  EXPECT_EQ(barred.dialog->isVisible(), !c.closes) << c.name;
  // Closing goes through rejection: the spy counts one rejected signal when the window closes and
  // none otherwise.
  EXPECT_EQ(rejected.count(), c.closes ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionBarClose,
    testing::Values(
        CloseCase{"click on the mark", true, true, Qt::LeftButton, true},
        CloseCase{"pressed on the mark, released off it", true, false, Qt::LeftButton, false},
        CloseCase{"pressed off the mark, released on it", false, true, Qt::LeftButton, false},
        CloseCase{"right click on the mark", true, true, Qt::RightButton, false},
        CloseCase{"click on the title", false, false, Qt::LeftButton, false}));
} // namespace
