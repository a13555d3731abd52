#include "app/report_error.h"

#include "app/application.h"
#include "calc/errors.h"
#include "calc/float_environment.h"
#include "test_support.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cfenv>

namespace {
TEST(ErrorBoxText, FullStopAfterALetterDigitOrNonAscii) {
  const struct {
    const char *message;
    const char *shown;
  } cases[] = {
      {"abc", "abc."},   {"Floating point overflow", "Floating point overflow."},
      {"abc1", "abc1."}, {"abc.", "abc."},
      {"abc!", "abc!"},  {"abc)", "abc)"},
      {"abc ", "abc "},  {"abc-", "abc-"},
      {"abc,", "abc,"},  {"abc'", "abc'"},
      {"abc/", "abc/."}, // "/" lies just above "."
      {"", ""},          {"ёмкость", "ёмкость."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown));
  }
}

TEST(ReportError, ShowsAModalBoxWithTitleTextIconAndOneButton) {
  ErrorBoxAnswerer answerer;
  ReportError(calc::EConvertError("'abc' is not a valid floating point value"));
  ASSERT_EQ(answerer.boxes.size(), 1u);
  const SeenBox &box = answerer.boxes.front();
  EXPECT_EQ(box.title, TApplication::Title());
  EXPECT_EQ(box.text, QStringLiteral("'abc' is not a valid floating point value."));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttonCount, 1);
}

TEST(ReportError, EmptyMessageGivesAnEmptyBox) {
  ErrorBoxAnswerer answerer;
  ReportError(calc::Exception(""));
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_TRUE(answerer.boxes.front().text.isEmpty());
}

TEST(ReportError, PutsTheFloatingPointUnitBackToItsStartUpSetting) {
  ErrorBoxAnswerer answerer;
  std::fesetround(FE_UPWARD);
  std::feraiseexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
  ReportError(calc::EZeroDivide());
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  // The box's own drawing may leave the silent inexact flag; the faults are gone.
  EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID), 0);
}

TEST(ReportError, WindowKeepsWorkingAfterTheBox) {
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  form->Edit1->setText(QStringLiteral("1100"));
  form->Edit2->setText(QStringLiteral("abc"));
  form->Label6->OnClick(form->Label6);
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  form->Edit2->setText(QStringLiteral("250"));
  form->Label6->OnClick(form->Label6);
  EXPECT_EQ(form->Label4->Caption(), QStringLiteral("6"));
  EXPECT_EQ(form->Label9->Caption(), QStringLiteral("9"));
}
} // namespace

namespace {
// Error after error leaves nothing behind: the floating-point state is the start-up
// one each time a box is shown, and the window then calculates as before.
TEST(ReportError, TwentyErrorsInARowLeaveTheWindowWorking) {
  calc::ResetFloatingPointState();
  const calc::FloatingPointControls startUp = calc::CurrentFloatingPointControls();
  ErrorBoxAnswerer answerer;
  auto form = ShowNewForm1();
  const std::pair<const char *, const char *> failures[] = {
      {"1100", "abc"}, {"1e39", "250"}, {"5", "0"}, {"0", "0"}, {"1e5000", "1"}};
  for (std::size_t i = 0; i < 20; ++i) {
    const auto &[capacity, current] = failures[i % std::size(failures)];
    form->Edit1->setText(QString::fromUtf8(capacity));
    form->Edit2->setText(QString::fromUtf8(current));
    QTest::mouseClick(form->Label6, Qt::LeftButton);
    EXPECT_EQ(calc::CurrentFloatingPointControls(), startUp) << "after error " << i;
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID), 0) << "after error " << i;
  }
  EXPECT_EQ(answerer.boxes.size(), 20u);
  form->Edit1->clear();
  form->Edit2->clear();
  QTest::keyClicks(form->Edit1, QStringLiteral("1100"));
  QTest::keyClicks(form->Edit2, QStringLiteral("250"));
  QTest::mouseClick(form->Label6, Qt::LeftButton);
  EXPECT_EQ(form->Label4->Caption(), QStringLiteral("6"));
  EXPECT_EQ(form->Label9->Caption(), QStringLiteral("9"));
  EXPECT_EQ(answerer.boxes.size(), 20u);
}
} // namespace
