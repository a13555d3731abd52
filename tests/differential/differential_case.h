#pragma once

// One input of the differential test: which function, and its arguments as texts and bit
// patterns, so that a case reads the same on every processor and can be written to a file
// on one machine and checked on another.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace differential {

enum class Kind {
  kCompute, // ComputeChargeTime(text, text2, separator)
  kParse,   // ParseNumberText(text, separator)
  kNarrow,  // NarrowToSingle(extended bits)
  kCharge,  // ChargeHours(single bits, single bits2)
  kSplit,   // SplitHoursMinutes(double bits)
  kFormat,  // FormatNumberText(extended bits, separator)
};

struct Case {
  Kind kind;
  std::string text, text2;
  char separator = '.';
  std::uint64_t bits = 0;  // a single's, a double's, or an extended's significand
  std::uint16_t high = 0;  // an extended's sign and exponent
  std::uint32_t bits2 = 0; // the second single
};

// Every fixed edge case: the worked examples, each grammar rule accepted and rejected,
// halfway cases of each rounding, the subnormal and overflow boundaries of single, double
// and extended, huge and tiny exponents, both separators, both zero signs, NaN and
// infinity.
std::vector<Case> EdgeCases();

// A generated case of any kind, weighted toward the boundaries above.
Case RandomCase(std::mt19937_64 &random);

// One line without tabs or line breaks in its texts; the inverse of ParseCaseLine.
std::string CaseLine(const Case &c);
bool ParseCaseLine(const std::string &line, Case &c);

} // namespace differential
