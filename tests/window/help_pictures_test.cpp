#include "test_support.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// Points of the window a pointer can rest on, each routed to one control.
const QPoint kPanel{100, 150};
const QPoint kLabel7{285, 100}; // "Что это?" beside the capacity field
const QPoint kLabel8{285, 124}; // beside the current field
const QPoint kCapacityField{200, 100};
const QPoint kEngBox{225, 62};
const QPoint kDisabledRadio{90, 62}; // a disabled button lets the panel have the move
const QPoint kPictureBeyondPanel{500, 100};
const QPoint kCalculate{200, 225};

TEST(HelpPictures, PointerMovesShowAndHideThem) {
  const struct {
    const char *name;
    std::vector<QPoint> moves;
    bool image1Shown, image2Shown;
  } cases[] = {
      {"over the capacity help label", {kPanel, kLabel7}, false, true},
      {"over the current help label", {kPanel, kLabel8}, true, false},
      {"back over the panel", {kLabel7, kPanel}, false, false},
      {"from one help label straight to the other", {kLabel7, kLabel8}, true, true},
      {"on to a text field", {kLabel7, kCapacityField}, false, true},
      {"on to a check box", {kLabel8, kEngBox}, true, false},
      {"on to the Calculate caption", {kLabel8, kCalculate}, true, false},
      {"over a disabled radio button", {kLabel7, kDisabledRadio}, false, false},
      {"over the shown picture itself", {kLabel8, kPictureBeyondPanel}, true, false},
      {"over the label again", {kLabel7, kLabel7, kLabel7}, false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto form = ShowNewForm1();
    for (const QPoint &at : c.moves) {
      QTest::mouseMove(form.get(), at);
    }
    EXPECT_EQ(form->Image1->isVisible(), c.image1Shown);
    EXPECT_EQ(form->Image2->isVisible(), c.image2Shown);
  }
}

TEST(HelpPictures, TheCapacityPictureLiesAboveTheOther) {
  auto form = ShowNewForm1();
  QTest::mouseMove(form.get(), kLabel8);
  QTest::mouseMove(form.get(), kLabel7);
  EXPECT_EQ(form->ControlAt(QPoint(400, 100)), form->Image2);
  EXPECT_EQ(form->ControlAt(QPoint(400, 215)), form->Image1); // its bottom rows stay visible
}

TEST(HelpPictures, CloseAndMinimiseCannotBePressedUnderAPicture) {
  auto form = ShowNewForm1();
  QTest::mouseMove(form.get(), kLabel7);
  // The press lands on the picture: the process goes on and the window stays normal.
  QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(404, 44));
  QTest::mouseClick(form.get(), Qt::RightButton, {}, QPoint(372, 44));
  EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
  EXPECT_TRUE(form->Image2->isVisible());
}

TEST(HelpPictures, DecodedOnceAtTheFirstPaint) {
  auto form = ShowNewForm1();
  EXPECT_FALSE(form->Image1->Picture().IsDecoded());
  EXPECT_FALSE(form->Image2->Picture().IsDecoded());
  QTest::mouseMove(form.get(), kLabel8);
  QTRY_VERIFY(form->Image1->Picture().IsDecoded());
  EXPECT_FALSE(form->Image2->Picture().IsDecoded()); // never shown, never decoded
  for (int i = 0; i < 3; ++i) {
    QTest::mouseMove(form.get(), kPanel);
    QTest::mouseMove(form.get(), kLabel8);
    form->Image1->repaint();
  }
  EXPECT_EQ(form->Image1->Picture().DecodeCount(), 1);
  // What is painted is the photograph at its own size, from the control's corner.
  const QImage painted = RenderForm(*form);
  QImage picture = const_cast<JpegPicture &>(form->Image1->Picture()).Image();
  EXPECT_EQ(picture.size(), QSize(193, 193));
  EXPECT_EQ(painted.pixel(360 + 100, 32 + 150), picture.pixel(100, 150));
  EXPECT_EQ(painted.pixel(360 + 192, 32 + 192), picture.pixel(192, 192));
}
} // namespace
