#include "calc/errors.h"
#include "shell/report_error.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QStyle>
#include <gtest/gtest.h>

#include <vector>

namespace {
// The icons a box is given: its own, the OK button's, and what the box would be given next.
struct GivenIcons {
  qint64 critical;
  qint64 criticalAgain;
  qint64 ok;
  qint64 okAgain;
  qint64 shownOk;
};

// Every box is given the very same icons. The pixmaps drawn of an icon are cached under
// that icon, so an icon made anew for each box would stay behind in the cache with each box
// (where the desktop's icon theme draws them, 1.3 KB a box).
TEST(ErrorBox, EveryBoxIsGivenTheSameIcons) {
  std::vector<GivenIcons> given;
  ErrorBoxAnswerer answerer;
  answerer.inspect = [&](QMessageBox &box) {
    const auto *buttons = box.findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    const auto icon = [](const QWidget &widget, QStyle::StandardPixmap which) {
      return widget.style()->standardIcon(which, nullptr, &widget).cacheKey();
    };
    given.push_back(
        {icon(box, QStyle::SP_MessageBoxCritical), icon(box, QStyle::SP_MessageBoxCritical),
         icon(*buttons, QStyle::SP_DialogOkButton), icon(*buttons, QStyle::SP_DialogOkButton),
         box.button(QMessageBox::Ok)->icon().cacheKey()});
  };
  ReportError(calc::EZeroDivide());
  ReportError(calc::EOverflow());
  ASSERT_EQ(given.size(), 2u);
  for (const GivenIcons &box : given) {
    EXPECT_EQ(box.criticalAgain, given[0].critical);
    EXPECT_EQ(box.critical, given[0].critical);
    EXPECT_EQ(box.okAgain, given[0].ok);
    EXPECT_EQ(box.ok, given[0].ok);
    EXPECT_TRUE(box.shownOk == 0 || box.shownOk == given[0].ok); // the style may show none
  }
  EXPECT_EQ(answerer.boxes.back().icon, QMessageBox::Critical);
}
} // namespace
