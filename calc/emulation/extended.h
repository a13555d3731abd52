#pragma once

// One x87 extended value and the x87's operations on it, computed by GNU MPFR: precision
// 64, the extended exponent range with its subnormals, round to nearest even. Each
// operation rounds once to extended, as the x87 does; a store into single or double or
// into an integer rounds once more from the extended value. The faults the x87 would
// raise (invalid operation, division by zero, overflow) are raised in the emulated status
// (emulated_status.h); nothing throws here.
//
// Operands the x87 refuses (signaling NaNs, and the 80-bit encodings it does not support)
// make an operation invalid and give the default NaN; a quiet NaN passes through silently.
// A NaN's payload is not kept: every NaN result is the default NaN, which no text or
// comparison of the program tells apart from another NaN.

#include "calc/extended_format.h"
#include "calc/power_of_ten_factors.h"

#include <cstdint>
#include <mpfr.h>

namespace calc::emulated {

class Extended {
public:
  Extended(); // +0
  explicit Extended(const ExtendedFields &fields);
  ~Extended();
  Extended(const Extended &other);
  Extended &operator=(const Extended &other);

  // Loads as the x87 loads them: exactly; a signaling NaN is an invalid operation and
  // loads as a quiet NaN.
  static Extended FromSingle(float value);
  static Extended FromDouble(double value);
  static Extended FromInteger(std::uint64_t value);
  static Extended FromInteger(std::int32_t value);
  static Extended FromFactor(const PowerOfTenFactor &factor);

  // A value of any precision rounded to extended, as an operation's result is.
  static Extended RoundedFrom(mpfr_srcptr value);
  void CopyTo(mpfr_ptr destination) const; // exact when the destination has 64 bits

  ExtendedFields Fields() const;
  bool IsInfinity() const;
  Extended Magnitude() const;

  friend Extended operator-(const Extended &a); // exact
  friend Extended operator+(const Extended &a, const Extended &b);
  friend Extended operator*(const Extended &a, const Extended &b);
  friend Extended operator/(const Extended &a, const Extended &b);

  // Stores: rounded to nearest even; overflow beyond the format is a fault.
  float ToSingle() const;
  double ToDouble() const;
  // Integer stores, truncated or rounded to nearest even; out of range (NaN and infinity
  // included) they give the x87's integer indefinite, the lowest integer, and an invalid
  // operation.
  std::int32_t ToInt32Truncated() const;
  std::int64_t ToInt64Rounded() const;

private:
  template <class Operation>
  static Extended Rounded(const Extended &a, const Extended &b, Operation operation);

  mpfr_t value_;
  bool invalidOperand_ = false; // a signaling NaN or an unsupported encoding
};

} // namespace calc::emulated
