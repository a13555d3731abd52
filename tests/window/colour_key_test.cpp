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
  EXPECT_EQ(mask.boundingRect(), QRect(16, 16, 417, 265));
}

TEST_F(ColourKey, FollowsThePicturesAsTheyShowAndHide) {
  form->Image1->SetVisible(true);
  QTRY_VERIFY(form->mask().contains(QPoint(500, 100)));
  EXPECT_TRUE(form->mask().contains(QPoint(552, 224)));
  EXPECT_FALSE(form->mask().contains(QPoint(553, 100)));
  form->Image1->SetVisible(false);
  QTRY_VERIFY(!form->mask().contains(QPoint(500, 100)));
}
} // namespace
