// A change of the desktop's theme while the window is up: every control that shows a
// desktop colour shows the new one, and the see-through region follows it.

#include "test_support.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class ThemeChange : public ::testing::Test {
protected:
  void SetUp() override {
    original = QApplication::palette();
    form = ShowNewForm1();
  }
  void TearDown() override {
    QApplication::setPalette(original);
    form.reset();
  }

  static void SetTooltipBase(const QColor &colour) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::ToolTipBase, colour);
    QApplication::setPalette(palette);
  }

  // What the window shows now: its pixels as last painted, not a fresh render.
  QColor Shown(QPoint at) const {
    const QImage shown = form->screen()->grabWindow(form->winId()).toImage();
    return QColor(shown.pixel(at));
  }

  QPalette original;
  std::unique_ptr<TForm1> form;
};

// Corners of each control on the panel where nothing is drawn over the background.
const struct {
  const char *where;
  QPoint at;
} kTooltipColoured[] = {
    {"panel", {30, 250}},         {"NI-MH radio button", {193, 71}}, {"ENG check box", {273, 71}},
    {"RUS check box", {337, 71}}, {"label Час.", {255, 168}},
};

TEST_F(ThemeChange, ControlsInTheTooltipColourRepaintInTheNewOne) {
  const QColor before = QApplication::palette().color(QPalette::ToolTipBase);
  const QColor paleBlue(200, 230, 255);
  ASSERT_NE(before, paleBlue);
  for (const auto &c : kTooltipColoured) {
    ASSERT_EQ(Shown(c.at), before) << c.where;
  }

  SetTooltipBase(paleBlue);
  for (const auto &c : kTooltipColoured) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(c.at) == paleBlue; }))
        << c.where << " shows " << Shown(c.at).name().toStdString();
  }
  // The NI-CD button keeps its own fixed colour.
  EXPECT_EQ(Shown({129, 71}), QColor(255, 251, 240));
}

// Should the desktop's tooltip colour become the key colour, the panel turns see-through
// and cannot be hit; when it changes again the panel is back.
TEST_F(ThemeChange, TheSeeThroughRegionFollowsTheNewColours) {
  const QPoint panel(60, 250);
  ASSERT_TRUE(form->mask().contains(panel));
  SetTooltipBase(QColor(255, 0, 255));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->mask().contains(panel); }));
  EXPECT_TRUE(form->mask().contains(QPoint(16, 150))); // the black outline stays
  SetTooltipBase(QColor(200, 230, 255));
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->mask().contains(panel); }));
}
} // namespace
