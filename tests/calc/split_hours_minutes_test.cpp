// Splitting the hour value: whole hours truncated toward zero, and minutes from the
// truncated hundredths of an hour.

#include "calc/charge_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// ceil(3n / 5) in integers.
int MinutesOfHundredths(int hundredths) {
  return hundredths >= 0 ? (3 * hundredths + 4) / 5 : -((-3 * hundredths) / 5);
}

// Every hundredth from -99 to 99, behind several whole parts: the four rounded products
// must come out as exactly ceil(3n / 5), and the minutes never carry into the hours.
TEST(SplitHoursMinutes, MinutesAreThreeFifthsOfTheHundredthsRoundedUp) {
  for (const double whole : {0.0, 3.0, 979999999.0}) {
    for (int n = -99; n <= 99; ++n) {
      // Halfway between two hundredths, so the binary form cannot tip n either way.
      const double offset = (std::abs(n) + 0.5) / 100.0;
      const double hours = n < 0 ? -(whole + offset) : whole + offset;
      SCOPED_TRACE("hours " + std::to_string(hours));

      const calc::HoursMinutes split = calc::SplitHoursMinutes(hours);
      EXPECT_EQ(split.wholeHours, n < 0 ? -whole : whole);
      EXPECT_EQ(std::signbit(split.wholeHours), n < 0);
      EXPECT_EQ(split.minutes, MinutesOfHundredths(n));
      // Negative throughout: -1 hundredth gives -0.6, rounded up to negative zero.
      EXPECT_EQ(std::signbit(split.minutes), n < 0);
    }
  }
}

TEST(SplitHoursMinutes, TruncatesTheBinaryHourValue) {
  // 1100 mAh at 250 mA gives 6.159999999999999...: 15 hundredths, 9 minutes. The
  // double nearest 6.16 lies above it and gives 16 hundredths, 10 minutes.
  const calc::HoursMinutes split = calc::SplitHoursMinutes(6.159999999999999);
  EXPECT_EQ(split.wholeHours, 6.0);
  EXPECT_EQ(split.minutes, 9.0);
  EXPECT_EQ(calc::SplitHoursMinutes(6.16).minutes, 10.0);

  const calc::HoursMinutes sixty = calc::SplitHoursMinutes(3.9999999999999996);
  EXPECT_EQ(sixty.wholeHours, 3.0);
  EXPECT_EQ(sixty.minutes, 60.0);

  const calc::HoursMinutes exact = calc::SplitHoursMinutes(14.0);
  EXPECT_EQ(exact.wholeHours, 14.0);
  EXPECT_EQ(exact.minutes, 0.0);
}

TEST(SplitHoursMinutes, NonFiniteHoursKeepTheirValueWithZeroMinutes) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (const double hours : {kInfinity, -kInfinity}) {
    const calc::HoursMinutes split = calc::SplitHoursMinutes(hours);
    EXPECT_EQ(split.wholeHours, hours);
    EXPECT_EQ(split.minutes, 0.0);
    EXPECT_FALSE(std::signbit(split.minutes));
  }
  const calc::HoursMinutes nan = calc::SplitHoursMinutes(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(nan.wholeHours));
  EXPECT_EQ(nan.minutes, 0.0);
}

TEST(SplitHoursMinutes, LargeHoursHaveNoFraction) {
  const calc::HoursMinutes split = calc::SplitHoursMinutes(1399999981787545.5);
  EXPECT_EQ(split.wholeHours, 1399999981787545.0);
  EXPECT_EQ(split.minutes, 30.0);

  const calc::HoursMinutes huge = calc::SplitHoursMinutes(-1.4000000564334289e35);
  EXPECT_EQ(huge.wholeHours, -1.4000000564334289e35);
  EXPECT_EQ(huge.minutes, 0.0);
}

} // namespace
