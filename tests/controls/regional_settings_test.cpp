/*
 * Checks SeparatorFromDecimalSymbol: the symbol's first character is the separator, while an empty
 * symbol or the non-ASCII one gives '.'.
 */
#include "controls/regional_settings.h"

#include <gtest/gtest.h>

namespace {
TEST(RegionalSettings, SeparatorIsTheFirstCharacterOfTheDecimalSymbol) {
  const struct {
    const char *symbol;
    char separator;
  } cases[] = {{".", '.'}, {",", ','}, {",.", ','}, {"", '.'}, {"٫", '.'}};
  for (const auto &c : cases) {
    EXPECT_EQ(SeparatorFromDecimalSymbol(QString::fromUtf8(c.symbol)), c.separator) << c.symbol;
  }
}
} // namespace
