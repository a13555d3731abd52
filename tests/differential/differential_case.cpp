/*
 * Builds the inputs of the differential test: fixed edge cases, random cases drawn from a
 * std::mt19937_64, and a tab-separated line that writes a case and reads it back. Small
 * constructors fill a Case built with {} with just the fields its Kind uses, leaving the rest at
 * their defaults. Every random helper draws from the one engine passed down, so the cases a seed
 * yields depend on the order of all random() calls, and adding or moving a draw changes every
 * later case.
 */
#include "differential_case.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace differential {
namespace {

// Extended bit patterns, sign and exponent first as the x87 stores them.
constexpr std::uint16_t kBias = 0x3FFF;
// The extended format stores bit 63 of the significand explicitly; normal values set it, a nonzero
// exponent without it is an unnormal, and with exponent kBias this bit alone is 1.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// The texts stay texts, so the case carries exactly the characters handed over; separator names
// their decimal mark.
Case Compute(std::string capacity, std::string current, char separator = '.') {
  Case c{};
  c.kind = Kind::kCompute;
  c.text = std::move(capacity);
  c.text2 = std::move(current);
  c.separator = separator;
  return c;
}

Case Parse(std::string text, char separator = '.') {
  Case c{};
  c.kind = Kind::kParse;
  c.text = std::move(text);
  c.separator = separator;
  return c;
}

// Serves both kNarrow and kFormat: high holds sign and biased exponent, bits the whole
// significand.
Case Extended(Kind kind, std::uint16_t high, std::uint64_t significand, char separator = '.') {
  Case c{};
  c.kind = kind;
  c.high = high;
  c.bits = significand;
  c.separator = separator;
  return c;
}

// Floats travel as bit patterns, so negative zero and signaling NaNs survive a round trip through
// a case line; bits holds the capacity, bits2 the current.
Case Charge(float capacity, float current) {
  Case c{};
  c.kind = Kind::kCharge;
  c.bits = std::bit_cast<std::uint32_t>(capacity);
  c.bits2 = std::bit_cast<std::uint32_t>(current);
  return c;
}

Case Split(double hours) {
  Case c{};
  c.kind = Kind::kSplit;
  c.bits = std::bit_cast<std::uint64_t>(hours);
  return c;
}

// A 64-bit significand whose value lies halfway between two numbers of `keep` bits, or one
// unit of the extended format to either side.
std::uint64_t HalfwaySignificand(std::uint64_t top, int keep, int side) {
  // The kept bits fill the top of the significand and the first dropped bit is set, which is half
  // a unit of the kept precision; keep must be 1 to 63 for the shifts to be defined. Example: top
  // 1 with keep 1 gives 0xC000000000000000, that is 1.5, and at exponent kBias - 149 this is 3 x
  // 2^-150.
  const int dropped = 64 - keep;
  // ORing kIntegerBit keeps a leading one whether top carries its own, as the table's 0xFFFFFF
  // does, or only the bits after it, as RandomExtended passes.
  std::uint64_t significand = kIntegerBit | (top << dropped) | (std::uint64_t{1} << (dropped - 1));
  // A side of -1 converts to 2^64 - 1 and the unsigned sum wraps, subtracting one last-place unit.
  return significand + static_cast<std::uint64_t>(side);
}

// Bit patterns of the extended values at the edges of each format; each also negated.
std::vector<std::pair<std::uint16_t, std::uint64_t>> BoundaryExtendedValues() {
  std::vector<std::pair<std::uint16_t, std::uint64_t>> values = {
      {0, 0},                                              // zero
      {0, 1},                                              // the least extended subnormal
      {0, kIntegerBit - 1},                                // the greatest extended subnormal
      {0, kIntegerBit},                                    // a pseudo-denormal
      {1, kIntegerBit},                                    // the least normal extended
      {0x7FFE, ~std::uint64_t{0}},                         // the greatest extended
      {0x7FFF, kIntegerBit},                               // infinity
      {0x7FFF, kIntegerBit | (std::uint64_t{1} << 62)},    // a quiet NaN
      {0x7FFF, kIntegerBit | 1},                           // a signaling NaN
      {0x7FFF, 0},                                         // a pseudo-infinity
      {0x7FFF, std::uint64_t{1} << 62},                    // a pseudo-NaN
      {kBias, std::uint64_t{1} << 62},                     // an unnormal
      {kBias, kIntegerBit},                                // 1
      {kBias + 127, ~std::uint64_t{0} << 40},              // the greatest single
      {kBias + 127, HalfwaySignificand(0xFFFFFF, 24, 0)},  // halfway to single infinity
      {kBias + 127, HalfwaySignificand(0xFFFFFF, 24, -1)}, // just below it
      {kBias + 128, kIntegerBit},                          // 2^128
      {kBias - 126, kIntegerBit},                          // the least normal single
      {kBias - 127, HalfwaySignificand(0x7FFFFF, 24, 0)},  // halfway to the least normal
      {kBias - 149, kIntegerBit},                          // the least single subnormal
      {kBias - 150, kIntegerBit},                          // halfway to it: rounds to zero
      {kBias - 150, kIntegerBit + 1},                      // just above halfway
      {kBias - 149, HalfwaySignificand(1, 1, 0)},          // 3 x 2^-150, halfway: to even
      {kBias + 1023, ~std::uint64_t{0} << 11},             // the greatest double
      {kBias + 1023, HalfwaySignificand(0x1FFFFFFFFFFFFF, 53, 0)}, // halfway to infinity
      {kBias - 1022, kIntegerBit},                                 // the least normal double
      {kBias - 1074, kIntegerBit},                                 // the least double subnormal
      {kBias - 1075, kIntegerBit},                                 // halfway to it
      {kBias + 49, 0xE35FA931A0000000},                            // 10^15
      {kBias + 49, 0xE35FA931A0000000 - (std::uint64_t{1} << 14)}, // 10^15 - 1
      {kBias + 49, 0xE35FA931A0000000 - (std::uint64_t{1} << 13)}, // 10^15 - 0.5
      {kBias + 63, ~std::uint64_t{0}},                             // 2^64 - 1
      {kBias + 62, ~std::uint64_t{0}},                             // just below 2^63
  };
  // The count is taken before appending, so the loop covers only the listed values and not the
  // copies it adds; indexing stays valid as the vector grows.
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Bit 15 of the high word is the sign alone, so zero also appears as negative zero.
    values.emplace_back(static_cast<std::uint16_t>(values[i].first | 0x8000), values[i].second);
  }
  return values;
}

// A count of zero gives an empty string, so a number text may have no digits at all.
std::string RandomDigits(std::mt19937_64 &random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) {
    digits += static_cast<char>('0' + random() % 10);
  }
  return digits;
}

// An exponent near an edge: of single, double or extended, of the exponent-digit rule, or
// of the scaling factors' steps.
int RandomExponent(std::mt19937_64 &random) {
  static constexpr std::array<int, 12> kEdges = {0,   27,  32,  38,   45,   308,
                                                 324, 500, 512, 4932, 4951, 5120};
  const int edge = kEdges[static_cast<std::size_t>(random() % kEdges.size())];
  // Adds -4 to +4: around 308 this gives 304 to 312, and around 0 it can give a negative number
  // whose minus follows any sign already written, as in e+-3.
  return edge + static_cast<int>(random() % 9) - 4;
}

// Joins optional spaces, sign, digits, separator with fraction, exponent and trailing spaces,
// sometimes adding a stray character, so that both accepted and refused grammar reach the parser.
std::string RandomNumberText(std::mt19937_64 &random, char separator) {
  // One draw in eight asks for leading spaces, and their count is 0 to 2, so even then there may
  // be none.
  std::string text(random() % 8 == 0 ? static_cast<std::size_t>(random() % 3) : 0, ' ');
  switch (random() % 4) {
  case 0: text += '-'; break;
  case 1: text += '+'; break;
  default: break;
  }
  // Each call redraws, so the integer and fraction lengths are independent and either can be zero,
  // giving texts like ".5" or "5.".
  const auto length = [&random] {
    switch (random() % 4) {
    case 0: return static_cast<int>(random() % 4);
    case 1: return static_cast<int>(18 + random() % 5); // about 2^64
    case 2: return static_cast<int>(random() % 40);
    default: return static_cast<int>(1 + random() % 8);
    }
  };
  text += RandomDigits(random, length());
  if (random() % 2 == 0) {
    text += separator;
    text += RandomDigits(random, length());
  }
  if (random() % 2 == 0) {
    text += random() % 2 == 0 ? 'e' : 'E';
    const int sign = static_cast<int>(random() % 3);
    text += sign == 0 ? "" : (sign == 1 ? "+" : "-");
    // One exponent in eight keeps its letter and sign but gets no digits, as in 1e-.
    if (random() % 8 != 0) {
      text += std::to_string(RandomExponent(random));
    }
  }
  text.append(random() % 8 == 0 ? static_cast<std::size_t>(random() % 3) : 0, ' ');
  if (random() % 10 == 0 && !text.empty()) {
    // A character the grammar may refuse, in any place.
    static constexpr std::string_view kStray = " +-.,eE9x";
    // With size + 1 places, the stray character can also land before the first or after the last
    // character.
    const auto at = static_cast<std::size_t>(random() % (text.size() + 1));
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at),
                kStray[static_cast<std::size_t>(random() % kStray.size())]);
  }
  return text;
}

char RandomSeparator(std::mt19937_64 &random) { return random() % 3 == 0 ? ',' : '.'; }

// Extended bits: any pattern, a boundary value with a little noise, or a value halfway
// between two singles or two doubles.
std::pair<std::uint16_t, std::uint64_t> RandomExtended(std::mt19937_64 &random) {
  // Built on the first call and shared by every later one; it already holds both signs of each
  // value.
  static const auto kBoundaries = BoundaryExtendedValues();
  // Only the halfway, whole-number and default branches apply this sign.
  const auto sign = static_cast<std::uint16_t>(random() % 2 == 0 ? 0 : 0x8000);
  switch (random() % 5) {
  // The cast keeps the low 16 bits, so sign and exponent are random as well as the significand.
  case 0: return {static_cast<std::uint16_t>(random()), random()};
  case 1: {
    const auto &[high, significand] =
        kBoundaries[static_cast<std::size_t>(random() % kBoundaries.size())];
    // One boundary in three moves by 0 to 4 last-place units, up or down as the next draw decides.
    const std::uint64_t noise = random() % 3 == 0 ? random() % 5 : 0;
    return {high, random() % 2 == 0 ? significand + noise : significand - noise};
  }
  case 2: {
    const int keep = random() % 2 == 0 ? 24 : 53;
    // Biased exponents from kBias - 1100 to kBias + 1199 cover every single and double exponent,
    // subnormals included.
    const auto exponent = static_cast<std::uint16_t>(kBias - 1100 + random() % 2300);
    const int side = static_cast<int>(random() % 3) - 1;
    // top gets keep - 1 random bits; side -1, 0 or 1 lands just below, on or just above the
    // halfway point.
    return {static_cast<std::uint16_t>(sign | exponent),
            HalfwaySignificand(random() >> (64 - keep + 1), keep, side)};
  }
  case 3: {
    // Whole numbers, as the calculation formats them.
    const auto whole = static_cast<double>(random() >> (random() % 64));
    std::uint64_t significand = 0;
    int exponent = 0;
    if (whole != 0.0) {
      const auto integer = static_cast<std::uint64_t>(whole);
      // Normalizing puts the top set bit at bit 63: 5 has 61 leading zeros, so the significand is
      // 0xA000000000000000, that is 1.25, and exponent kBias + 2 makes 5.
      const int shift = std::countl_zero(integer);
      significand = integer << shift;
      exponent = kBias + 63 - shift;
    }
    return {static_cast<std::uint16_t>(sign | exponent), significand};
  }
  default:
    // Normal values with random significands and exponents from kBias - 80 to kBias + 79.
    return {static_cast<std::uint16_t>(sign | (kBias - 80 + random() % 160)),
            kIntegerBit | random()};
  }
}

// Gives any bit pattern, an edge value, or in half the draws a ratio of small whole numbers.
float RandomSingle(std::mt19937_64 &random) {
  switch (random() % 4) {
  case 0: return std::bit_cast<float>(static_cast<std::uint32_t>(random()));
  case 1: {
    static constexpr std::array<float, 8> kEdges = {0.0F,
                                                    -0.0F,
                                                    std::numeric_limits<float>::infinity(),
                                                    std::numeric_limits<float>::max(),
                                                    std::numeric_limits<float>::min(),
                                                    std::numeric_limits<float>::denorm_min(),
                                                    std::numeric_limits<float>::quiet_NaN(),
                                                    std::numeric_limits<float>::signaling_NaN()};
    return kEdges[static_cast<std::size_t>(random() % kEdges.size())];
  }
  // The divisor is 1 to 1000, never zero, so the result is finite and never negative.
  default: return static_cast<float>(random() % 100000) / static_cast<float>(1 + random() % 1000);
  }
}

// Any double pattern one time in three, NaNs and infinities included.
double RandomHours(std::mt19937_64 &random) {
  switch (random() % 3) {
  case 0: return std::bit_cast<double>(random());
  case 1: // close to a whole number of hundredths
    // Hundredths from -1000.00 to 999.99, nudged by -2e-13 to +2e-13 so that they lie a hair off a
    // whole hundredth or exactly on it.
    return static_cast<double>(random() % 200000) / 100.0 - 1000.0 +
           static_cast<double>(static_cast<int>(random() % 5) - 2) * 1e-13;
  // The top 53 bits of a draw scaled to [0, 1), then shifted and stretched to [-10000, 10000).
  default: return (static_cast<double>(random() >> 11) * 0x1p-53 - 0.5) * 2e4;
  }
}

} // namespace

// Compute cases, parse texts, boundary extended values as narrow and format cases, a charge grid,
// then split hours, in that order.
std::vector<Case> EdgeCases() {
  std::vector<Case> cases;
  static constexpr std::array<std::array<const char *, 2>, 32> kComputed = {{
      {"1100", "250"},       {"2850", "250"},        {"2000", "200"},    {"2700", "300"},
      {"1000", "350"},       {"1200", "150"},        {"1000", "300"},    {"2400", "1000"},
      {"2500", "120.5"},     {"0.5", "0.1"},         {"700000000", "1"}, {"-1100", "250"},
      {"-100", "250"},       {"-1", "140"},          {" 1100 ", "+250"}, {"1E3", "250"},
      {"1e", "250"},         {".", "250"},           {"1e-50", "250"},   {"1e15", "1"},
      {"1e30", "1e-5"},      {"abc", "1e39"},        {"0", "0"},         {"5", "0"},
      {"5", "-0"},           {"1e5000", "1"},        {"1", "1e4999"},    {"1e500", "1"},
      {"3.4028235e38", "1"}, {"3.40282357e38", "1"}, {"1e-45", "3e38"},  {"3e38", "1e-45"},
  }};
  // Each pair runs once per separator, with every '.' swapped for it: with a comma, 120.5 becomes
  // 120,5.
  for (const char separator : {'.', ','}) {
    for (const auto &[capacity, current] : kComputed) {
      std::string capacityText = capacity;
      std::string currentText = current;
      for (std::string *text : {&capacityText, &currentText}) {
        for (char &c : *text) {
          c = c == '.' ? separator : c;
        }
      }
      cases.push_back(Compute(capacityText, currentText, separator));
    }
  }
  // These pair a text with the decimal mark its separator does not name.
  cases.push_back(Compute("1100,5", "250", '.'));
  cases.push_back(Compute("1100.5", "250", ','));

  // All of these take the default '.' separator, so 1,5 holds a comma the parse is not told to
  // expect.
  for (const char *text : {"0",
                           "-0",
                           "+0",
                           "-.",
                           "+.",
                           ".",
                           "",
                           " ",
                           "-",
                           "+",
                           "1 100",
                           "1100 mAh",
                           "--1",
                           "+-1",
                           "1e",
                           "1e-",
                           "1e+",
                           "1e5e",
                           "1e 5",
                           "0x10",
                           "inf",
                           "nan",
                           "1,5",
                           "1.5.",
                           "1e500",
                           "1e4999",
                           "1e5000",
                           "1e-5000",
                           "0e4999",
                           "1e-4999",
                           "1e-5119",
                           "1e-5120",
                           "1e-5121",
                           "1.18973149535723176502e4932",
                           "1.18973149535723176508e4932",
                           "1.2e4932",
                           "3.36210314311209350626e-4932",
                           "3.64519953188247460253e-4951",
                           "1.82259976594123730126e-4951",
                           "1.8e-4951",
                           "18446744073709551615",
                           "18446744073709551616",
                           "18446744073709551617",
                           "36893488147419103231",
                           "3.4028235677973366e38",
                           "3.4028235677973362e38",
                           "1.1754943508222875e-38",
                           "1.401298464324817e-45",
                           "7.006492321624085e-46",
                           "7.006492321624087e-46",
                           "1.7976931348623158e308",
                           "4.9406564584124654e-324",
                           "2.4703282292062328e-324"}) {
    cases.push_back(Parse(text));
  }
  cases.push_back(Parse(std::string(400, '9')));
  cases.push_back(Parse(std::string(5000, '9')));
  cases.push_back(Parse("0." + std::string(4000, '0') + "1"));

  for (const auto &[high, significand] : BoundaryExtendedValues()) {
    cases.push_back(Extended(Kind::kNarrow, high, significand));
    cases.push_back(Extended(Kind::kFormat, high, significand));
    cases.push_back(Extended(Kind::kFormat, high, significand, ','));
  }

  using Single = std::numeric_limits<float>;
  // Every capacity meets every current, giving 81 charge cases.
  for (const float capacity :
       {0.0F, -0.0F, 5.0F, 1100.0F, Single::infinity(), Single::max(), Single::denorm_min(),
        Single::quiet_NaN(), Single::signaling_NaN()}) {
    for (const float current :
         {0.0F, -0.0F, 250.0F, Single::infinity(), -Single::infinity(), Single::max(),
          Single::denorm_min(), Single::quiet_NaN(), Single::signaling_NaN()}) {
      cases.push_back(Charge(capacity, current));
    }
  }

  using Double = std::numeric_limits<double>;
  for (const double hours :
       {0.0, -0.0, Double::infinity(), -Double::infinity(), Double::quiet_NaN(),
        Double::signaling_NaN(), 6.159999999999999, 6.16, -0.5599999999999999, 0.995, -0.01,
        3.9999999999999996, 1e300, Double::denorm_min(), 0x1p52 + 0.5, 0x1p53, 979999999.9999999,
        0x1.fffffffffffffp-1}) {
    cases.push_back(Split(hours));
  }
  return cases;
}

// random() % 6 weights the six kinds equally, with kFormat in the default branch.
Case RandomCase(std::mt19937_64 &random) {
  switch (random() % 6) {
  case 0: {
    const char separator = RandomSeparator(random);
    return Compute(RandomNumberText(random, separator), RandomNumberText(random, separator),
                   separator);
  }
  case 1: {
    const char separator = RandomSeparator(random);
    if (random() % 3 == 0) {
      // Into the extended subnormals, where each scaling step rounds to fewer bits.
      const int digits = static_cast<int>(1 + random() % 25);
      return Parse(RandomDigits(random, digits) + "e-" + std::to_string(4920 + random() % 50),
                   separator);
    }
    return Parse(RandomNumberText(random, separator), separator);
  }
  case 2: {
    const auto [high, significand] = RandomExtended(random);
    return Extended(Kind::kNarrow, high, significand);
  }
  case 3: return Charge(RandomSingle(random), RandomSingle(random));
  case 4: return Split(RandomHours(random));
  default: {
    const auto [high, significand] = RandomExtended(random);
    return Extended(Kind::kFormat, high, significand, RandomSeparator(random));
  }
  }
}

// Kind goes out in decimal, then std::hex holds for bits, high and bits2; high prints as a number
// because std::uint16_t is not a character type. Split(1.0) gives 4, two empty texts, '.',
// 3ff0000000000000, 0 and 0, separated by tabs.
std::string CaseLine(const Case &c) {
  std::ostringstream line;
  line << static_cast<int>(c.kind) << '\t' << c.text << '\t' << c.text2 << '\t' << c.separator
       << '\t' << std::hex << c.bits << '\t' << c.high << '\t' << c.bits2;
  return line.str();
}

// Splits at every tab and keeps empty fields, so empty texts come back empty; the last field takes
// the rest of the line because substr with npos does.
bool ParseCaseLine(const std::string &line, Case &c) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) {
      break;
    }
    start = tab + 1;
  }
  if (fields.size() != 7 || fields[3].size() != 1) {
    return false;
  }
  // A malformed number is not met with false: std::stoi and std::stoull throw
  // std::invalid_argument instead.
  c.kind = static_cast<Kind>(std::stoi(fields[0]));
  c.text = fields[1];
  c.text2 = fields[2];
  c.separator = fields[3][0];
  c.bits = std::stoull(fields[4], nullptr, 16);
  c.high = static_cast<std::uint16_t>(std::stoul(fields[5], nullptr, 16));
  c.bits2 = static_cast<std::uint32_t>(std::stoul(fields[6], nullptr, 16));
  return true;
}

} // namespace differential
