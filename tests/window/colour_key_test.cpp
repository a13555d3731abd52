/*
 * Checks that the form's mask, its shown and clickable region, covers exactly the rendered pixels
 * that are not the key colour. The fixture builds a fresh shown form for each test. The checks
 * cover the bare panel, the photographs as they are shown, and the mask keeping up as pictures
 * appear and disappear.
 */
#include "test_support.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class ColourKey : public ::testing::Test {
protected:
  void SetUp() override { form = ShowNewForm1(); }
  std::unique_ptr<TForm1> form;
};

TEST_F(ColourKey, OnlyThePanelIsSeenAndHit) {
  const QRegion mask = form->mask();
  EXPECT_TRUE(mask.contains(QPoint(100, 150)));
  EXPECT_TRUE(mask.contains(QPoint(16, 150)));  // the panel's outline
  EXPECT_TRUE(mask.contains(QPoint(432, 150))); // its right edge
  EXPECT_FALSE(mask.contains(QPoint(17, 17)));  // a rounded-off corner
  EXPECT_FALSE(mask.contains(QPoint(431, 279)));
  EXPECT_FALSE(mask.contains(QPoint(433, 150)));
  EXPECT_FALSE(mask.contains(QPoint(5, 5)));
  EXPECT_FALSE(mask.contains(QPoint(500, 100)));
  // QRect(16, 16, 417, 265) spans x 16 to 432 and y 16 to 280, which matches the edge points
  // checked above.
  EXPECT_EQ(mask.boundingRect(), QRect(16, 16, 417, 265));
}

// Pixel for pixel, whatever shows: the window is found out band by band, and nothing may
// slip at the seams.
TEST_F(ColourKey, TheMaskIsEveryPixelNotOfTheKeyColour) {
  const QRgb key = qRgb(255, 0, 255);
  const struct {
    const char *name;
    bool image1, image2;
  } cases[] = {{"at start-up", false, false},
               {"the charger's photograph shown", true, false},
               {"both photographs shown", true, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    form->Image1->SetVisible(c.image1);
    form->Image2->SetVisible(c.image2);
    // ApplyColourKey is called directly so the mask is rebuilt for the new visibility before the
    // window is rendered.
    form->ApplyColourKey();
    const QImage window = RenderForm(*form);
    const QRegion mask = form->mask();
    int wrong = 0;
    for (int y = 0; y < window.height(); ++y) {
      for (int x = 0; x < window.width(); ++x) {
        // RGB_MASK drops alpha so only colour is compared; each pixel where the mask and the
        // colour test disagree adds one.
        wrong +=
            mask.contains(QPoint(x, y)) != ((window.pixel(x, y) & RGB_MASK) != (key & RGB_MASK));
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(ColourKey, FollowsThePicturesAsTheyShowAndHide) {
  form->Image1->SetVisible(true);
  // This polls until the mask catches up with the picture that was just shown.
  QTRY_VERIFY(form->mask().contains(QPoint(500, 100)));
  EXPECT_TRUE(form->mask().contains(QPoint(552, 224)));
  EXPECT_FALSE(form->mask().contains(QPoint(553, 100)));
  form->Image1->SetVisible(false);
  QTRY_VERIFY(!form->mask().contains(QPoint(500, 100)));
}
} // namespace
