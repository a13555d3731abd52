// The worked examples of the calculation, each checked at every stage: the hour value as
// the double the window splits, the whole hours and minutes, and the two texts. Each row
// runs with "." and with "," as the decimal separator.

#include "calc/charge_time.h"
#include "extended_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// One row: the two input texts, written with "." as the separator, and the value expected at each
// stage.
struct WorkedExample {
  const char *capacity;
  const char *current;
  double hours;   // the result of ChargeHours stored as a double
  int hundredths; // of an hour, truncated: the minutes are ceil(3 x hundredths / 5)
  const char *hoursText;
  const char *minutesText;
};

// Besides plain values, the rows cover blanks and a plus sign around a number, exponent forms, a
// lone separator, negative capacities, and results large enough that the hours text turns to
// exponent form. Minutes never carry into hours: 99 hundredths give ceil(59.4) = 60, so
// "1000","350" yields "3" and "60".
const WorkedExample kWorkedExamples[] = {
    {"1100", "250", 6.159999999999999, 15, "6", "9"},
    {"2850", "250", 15.959999999999999, 95, "15", "57"},
    {"2000", "200", 14, 0, "14", "0"},
    {"2700", "300", 12.6, 59, "12", "36"},
    {"1000", "350", 3.9999999999999996, 99, "3", "60"},
    {"1200", "150", 11.2, 19, "11", "12"},
    {"1000", "300", 4.666666666666666, 66, "4", "40"},
    {"2400", "1000", 3.36, 35, "3", "21"},
    {"2500", "120.5", 29.04564315352697, 4, "29", "3"},
    {"0.5", "0.1", 6.9999998956918725, 99, "6", "60"},
    {"700000000", "1", 979999999.9999999, 99, "979999999", "60"},
    {"-1100", "250", -6.159999999999999, -15, "-6", "-9"},
    {"-100", "250", -0.5599999999999999, -55, "0", "-33"},
    {"-1", "140", -0.01, -1, "0", "0"},
    {" 1100 ", "+250", 6.159999999999999, 15, "6", "9"},
    {"1E3", "250", 5.6, 59, "5", "36"},
    {"1e", "250", 0.0056, 0, "0", "0"},
    {".", "250", 0, 0, "0", "0"},
    {"1e-50", "250", 0, 0, "0", "0"},
    {"1e15", "1", 1399999981787545.5, 50, "1.39999998178755E15", "30"},
    {"1e30", "1e-5", 1.4000000564334289e35, 0, "1.40000005643343E35", "0"},
};

// Each "." becomes the separator, so "120.5" under "," becomes "120,5", and under "." nothing
// changes.
std::string WithSeparator(std::string text, char separator) {
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

// For example, 15 hundredths give ceil(45 / 5) = 9, and -1 gives ceil(-0.6), a negative zero that
// compares equal to 0.
double CeilThreeFifths(int hundredths) { return std::ceil(3.0 * hundredths / 5.0); }

class WorkedExamples : public testing::TestWithParam<char> {};

TEST_P(WorkedExamples, EveryStageGivesTheTabledDigits) {
  const char separator = GetParam();
  for (const WorkedExample &row : kWorkedExamples) {
    const std::string capacityText = WithSeparator(row.capacity, separator);
    const std::string currentText = WithSeparator(row.current, separator);
    SCOPED_TRACE("capacity '" + capacityText + "', current '" + currentText + "'");

    // Both texts are read with the row's separator and narrowed to single precision before
    // ChargeHours. EXPECT_EQ then demands the exact double, down to its last digit.
    const float current = calc::NarrowToSingle(calc::ParseNumberText(currentText, separator));
    const float capacity = calc::NarrowToSingle(calc::ParseNumberText(capacityText, separator));
    const double hours =
        extended_values::NearestDouble(calc::FieldsOf(calc::ChargeHours(capacity, current)));
    EXPECT_EQ(hours, row.hours);

    const calc::HoursMinutes split = calc::SplitHoursMinutes(hours);
    // trunc goes toward zero, so -0.56 hours give 0 whole hours while -55 hundredths still give
    // -33 minutes.
    EXPECT_EQ(split.wholeHours, std::trunc(row.hours));
    EXPECT_EQ(split.minutes, CeilThreeFifths(row.hundredths));

    const calc::ChargeTimeTexts texts =
        calc::ComputeChargeTime(capacityText, currentText, separator);
    // An hours text in exponent form holds a decimal point, so it takes the separator too; the
    // minutes texts hold none.
    EXPECT_EQ(texts.hours, WithSeparator(row.hoursText, separator));
    EXPECT_EQ(texts.minutes, row.minutesText);
  }
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, WorkedExamples, testing::Values('.', ','),
                         [](const testing::TestParamInfo<char> &separator) {
                           return std::string(separator.param == '.' ? "FullStop" : "Comma");
                         });

TEST(WorkedExamples, DecimalCommaReadsOnlyTheComma) {
  // Under ",", "1100,5" reads as 1100.5. Its 6.1628 hours make 16 whole hundredths, and ceil(48 /
  // 5) = ceil(9.6) gives 10 minutes.
  const calc::ChargeTimeTexts texts = calc::ComputeChargeTime("1100,5", "250", ',');
  EXPECT_EQ(texts.hours, "6");
  EXPECT_EQ(texts.minutes, "10");
  EXPECT_EQ(extended_values::NearestDouble(calc::FieldsOf(calc::ChargeHours(1100.5F, 250.0F))),
            6.1628);

  // Under "," a full stop is no separator, so the same number written with one fails to convert.
  EXPECT_THROW(calc::ComputeChargeTime("1100.5", "250", ','), calc::EConvertError);
}

} // namespace
