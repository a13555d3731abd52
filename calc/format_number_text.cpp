#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/calculation_steps.h"
#include "calc/powers_of_ten.h"

namespace calc::steps {
namespace {

constexpr int kSignificantDigits = 15;
constexpr std::uint64_t kTenTo14 = 100'000'000'000'000;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000;

// The magnitude as 0.d1...dk x 10^exponent, k <= 15, no trailing zeros.
struct Decimal {
    std::array<char, kSignificantDigits> digits;
    int count;
    int exponent;
};

// Rounds 0 <= x < 2^63 to an integer, to nearest with ties to even. The sum x + 2^63 has a
// unit in the last place of exactly 1, so the addition does the rounding, and the low 63
// bits of the sum's significand (the first 8 bytes of the x87 format) are the integer.
std::uint64_t RoundToInteger(long double x)
{
    const long double biased = x + 0x1p63L;
    std::uint64_t significand = 0;
    std::memcpy(&significand, &biased, sizeof significand);
    return significand & ~(std::uint64_t{1} << 63);
}

// magnitude x 10^(18 - exponent), by the same three steps as the text conversion, rounded
// to an integer.
std::uint64_t EighteenDigits(long double magnitude, int exponent)
{
    return RoundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent));
}

Decimal ToDecimal(long double magnitude)
{
    // magnitude lies in [2^e2, 2^(e2 + 1)); 19728 / 65536 is log10(2) a little short.
    const int e2 = std::ilogb(magnitude);
    int exponent = ((e2 * 19728) >> 16) + 1;  // >> rounds toward minus infinity

    std::uint64_t scaled = EighteenDigits(magnitude, exponent);
    if (scaled < kTenTo17) {
        // For some tiny magnitudes the estimate is one too high and the first of the 18
        // digits would be a zero; take the 18 digits one place further instead.
        --exponent;
        scaled = EighteenDigits(magnitude, exponent);
    }
    if (scaled >= kTenTo18) {
        scaled = RoundToInteger(static_cast<long double>(scaled) / 10.0L);
        ++exponent;
    }

    // 15 digits, rounded half up on the 16th; a carry out of the first digit gives "1".
    std::uint64_t leading = scaled / 1000;
    if ((scaled / 100) % 10 >= 5) {
        ++leading;
        if (leading == kTenTo15) {
            leading = kTenTo14;
            ++exponent;
        }
    }

    Decimal decimal{};
    decimal.exponent = exponent;
    for (int i = kSignificantDigits - 1; i >= 0; --i) {
        decimal.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + leading % 10);
        leading /= 10;
    }
    decimal.count = kSignificantDigits;
    while (decimal.digits[static_cast<std::size_t>(decimal.count - 1)] == '0') {
        --decimal.count;  // the first digit is never zero
    }
    return decimal;
}

// Collects the characters of the text; long enough for any layout below.
class TextBuilder {
public:
    void Add(char c) { buffer_[length_++] = c; }
    void Add(char c, int times)
    {
        for (int i = 0; i < times; ++i) {
            Add(c);
        }
    }
    void AddDigits(const Decimal& decimal, int from, int to)
    {
        for (int i = from; i < to; ++i) {
            Add(decimal.digits[static_cast<std::size_t>(i)]);
        }
    }
    void AddInteger(int value)
    {
        std::array<char, 8> reversed{};
        std::size_t count = 0;
        do {
            reversed[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count != 0) {
            Add(reversed[--count]);
        }
    }
    std::string Text() const { return {buffer_.data(), length_}; }

private:
    std::array<char, 32> buffer_{};
    std::size_t length_ = 0;
};

}  // namespace

std::string FormatNumberText(long double value, char decimalSeparator)
{
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";  // negative zero too
    }

    const Decimal decimal = ToDecimal(std::fabs(value));
    const int e = decimal.exponent;
    TextBuilder text;
    if (std::signbit(value)) {
        text.Add('-');
    }
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            text.Add('0');
            text.Add(decimalSeparator);
            text.Add('0', -e);
            text.AddDigits(decimal, 0, decimal.count);
        } else if (decimal.count <= e) {
            text.AddDigits(decimal, 0, decimal.count);
            text.Add('0', e - decimal.count);
        } else {
            text.AddDigits(decimal, 0, e);
            text.Add(decimalSeparator);
            text.AddDigits(decimal, e, decimal.count);
        }
    } else {
        text.AddDigits(decimal, 0, 1);
        if (decimal.count > 1) {
            text.Add(decimalSeparator);
            text.AddDigits(decimal, 1, decimal.count);
        }
        text.Add('E');
        if (e - 1 < 0) {
            text.Add('-');
        }
        text.AddInteger(std::abs(e - 1));
    }
    return text.Text();
}

}  // namespace calc::steps
