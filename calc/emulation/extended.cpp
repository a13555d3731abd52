#include "calc/emulation/extended.h"

#include "calc/emulation/emulated_status.h"

#include <bit>
#include <cmath>
#include <limits>

namespace calc::emulated {
namespace {

constexpr mpfr_prec_t kExtendedPrecision = 64;
// MPFR writes a number as 0.1b...b x 2^e. The extended format's normal numbers lie in
// [2^-16382, 2^16384), so e runs up to 16384; its subnormals go down to 2^-16445, which
// mpfr_subnormalize keeps with fewer bits when emin is that value's e, -16444.
constexpr mpfr_exp_t kExtendedEmin = -16444;
constexpr mpfr_exp_t kExtendedEmax = 16384;
// The power of two of a subnormal's (and a pseudo-denormal's) significand.
constexpr int kSubnormalScale = -16445;

// MPFR's exponent range is a setting of the thread; the emulation sets the extended range
// for each operation and gives the caller's back, so other users of MPFR see no change.
class ExtendedExponentRange {
public:
  ExtendedExponentRange() noexcept : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(kExtendedEmin);
    mpfr_set_emax(kExtendedEmax);
  }
  ~ExtendedExponentRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  ExtendedExponentRange(const ExtendedExponentRange &) = delete;
  ExtendedExponentRange &operator=(const ExtendedExponentRange &) = delete;

private:
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

// The faults MPFR's flags record for the operation just done, in x87 terms. An operation
// on numbers whose result is NaN (0 / 0, infinity - infinity, 0 x infinity) is invalid.
int FaultsOfMpfrFlags() {
  int faults = 0;
  if (mpfr_nanflag_p() != 0) {
    faults |= FE_INVALID;
  }
  if (mpfr_divby0_p() != 0) {
    faults |= FE_DIVBYZERO;
  }
  if (mpfr_overflow_p() != 0) {
    faults |= FE_OVERFLOW;
  }
  return faults;
}

bool IsSignalingNaN(float value) {
  return std::isnan(value) && (std::bit_cast<std::uint32_t>(value) & (1U << 22)) == 0;
}

bool IsSignalingNaN(double value) {
  return std::isnan(value) && (std::bit_cast<std::uint64_t>(value) & (std::uint64_t{1} << 51)) == 0;
}

} // namespace

Extended::Extended() {
  mpfr_init2(value_, kExtendedPrecision);
  mpfr_set_zero(value_, 1);
}

Extended::Extended(const ExtendedFields &fields) : Extended() {
  if (fields.IsUnsupported() && !fields.IsInfinityOrNaN()) {
    invalidOperand_ = true; // an unnormal
    mpfr_set_nan(value_);
    return;
  }
  if (fields.IsInfinityOrNaN()) {
    const bool wellFormed = (fields.significand & kExtendedIntegerBit) != 0;
    if (fields.IsNaN() || !wellFormed) {
      invalidOperand_ = !wellFormed || fields.IsSignalingNaN();
      mpfr_set_nan(value_);
    } else {
      mpfr_set_inf(value_, fields.negative ? -1 : 1);
    }
    return;
  }
  // Exact: at most 64 significant bits. A biased exponent of zero scales the significand
  // as a subnormal's, also when its integer bit is set (a pseudo-denormal).
  const int scale = fields.biasedExponent == 0 ? kSubnormalScale
                                               : fields.biasedExponent - kExtendedExponentBias - 63;
  mpfr_set_uj_2exp(value_, fields.significand, scale, MPFR_RNDN);
  mpfr_setsign(value_, value_, fields.negative ? 1 : 0, MPFR_RNDN);
}

Extended::~Extended() { mpfr_clear(value_); }

Extended::Extended(const Extended &other) : invalidOperand_(other.invalidOperand_) {
  mpfr_init2(value_, kExtendedPrecision);
  mpfr_set(value_, other.value_, MPFR_RNDN);
}

Extended &Extended::operator=(const Extended &other) {
  mpfr_set(value_, other.value_, MPFR_RNDN);
  invalidOperand_ = other.invalidOperand_;
  return *this;
}

Extended Extended::FromSingle(float value) {
  Extended loaded;
  if (IsSignalingNaN(value)) {
    RaiseFaults(FE_INVALID);
  }
  mpfr_set_flt(loaded.value_, value, MPFR_RNDN);
  return loaded;
}

Extended Extended::FromDouble(double value) {
  Extended loaded;
  if (IsSignalingNaN(value)) {
    RaiseFaults(FE_INVALID);
  }
  mpfr_set_d(loaded.value_, value, MPFR_RNDN);
  return loaded;
}

Extended Extended::FromInteger(std::uint64_t value) {
  Extended loaded;
  mpfr_set_uj(loaded.value_, value, MPFR_RNDN);
  return loaded;
}

Extended Extended::FromInteger(std::int32_t value) {
  Extended loaded;
  mpfr_set_si(loaded.value_, value, MPFR_RNDN);
  return loaded;
}

Extended Extended::FromFactor(const PowerOfTenFactor &factor) {
  Extended loaded;
  mpfr_set_uj_2exp(loaded.value_, factor.significand, factor.exponent, MPFR_RNDN);
  return loaded;
}

Extended Extended::RoundedFrom(mpfr_srcptr value) {
  Extended result;
  const ExtendedExponentRange range;
  mpfr_clear_flags();
  int ternary = mpfr_set(result.value_, value, MPFR_RNDN);
  ternary = mpfr_check_range(result.value_, ternary, MPFR_RNDN);
  (void)mpfr_subnormalize(result.value_, ternary, MPFR_RNDN);
  RaiseFaults(FaultsOfMpfrFlags());
  return result;
}

void Extended::CopyTo(mpfr_ptr destination) const { mpfr_set(destination, value_, MPFR_RNDN); }

ExtendedFields Extended::Fields() const {
  const bool negative = mpfr_signbit(value_) != 0;
  if (mpfr_nan_p(value_) != 0) {
    return {kExtendedIntegerBit | kExtendedQuietBit, kExtendedMaxBiasedExponent, true};
  }
  if (mpfr_inf_p(value_) != 0) {
    return {kExtendedIntegerBit, kExtendedMaxBiasedExponent, negative};
  }
  if (mpfr_zero_p(value_) != 0) {
    return {0, 0, negative};
  }
  // A normal value's significand is its magnitude x 2^(63 - e2); a subnormal's, its
  // magnitude x 2^16445. Both are exact integers below 2^64.
  const int e2 = static_cast<int>(mpfr_get_exp(value_)) - 1;
  const bool subnormal = e2 < 1 - kExtendedExponentBias;
  mpfr_t significand;
  mpfr_init2(significand, kExtendedPrecision);
  mpfr_abs(significand, value_, MPFR_RNDN);
  mpfr_mul_2si(significand, significand, subnormal ? -kSubnormalScale : 63 - e2, MPFR_RNDN);
  const auto bits = static_cast<std::uint64_t>(mpfr_get_uj(significand, MPFR_RNDN));
  mpfr_clear(significand);
  return {bits, subnormal ? 0 : e2 + kExtendedExponentBias, negative};
}

bool Extended::IsInfinity() const { return mpfr_inf_p(value_) != 0; }

Extended operator-(const Extended &a) {
  Extended negated(a);
  mpfr_neg(negated.value_, a.value_, MPFR_RNDN);
  return negated;
}

Extended Extended::Magnitude() const {
  Extended magnitude(*this);
  mpfr_abs(magnitude.value_, value_, MPFR_RNDN);
  return magnitude;
}

template <class Operation>
Extended Extended::Rounded(const Extended &a, const Extended &b, Operation operation) {
  Extended result;
  if (a.invalidOperand_ || b.invalidOperand_) {
    RaiseFaults(FE_INVALID);
    mpfr_set_nan(result.value_);
    return result;
  }
  if (mpfr_nan_p(a.value_) != 0 || mpfr_nan_p(b.value_) != 0) {
    mpfr_set_nan(result.value_); // a quiet NaN goes through without a fault
    return result;
  }
  const ExtendedExponentRange range;
  mpfr_clear_flags();
  int ternary = operation(result.value_, a.value_, b.value_, MPFR_RNDN);
  ternary = mpfr_subnormalize(result.value_, ternary, MPFR_RNDN);
  (void)ternary;
  RaiseFaults(FaultsOfMpfrFlags());
  return result;
}

Extended operator+(const Extended &a, const Extended &b) {
  return Extended::Rounded(a, b, mpfr_add);
}

Extended operator*(const Extended &a, const Extended &b) {
  return Extended::Rounded(a, b, mpfr_mul);
}

Extended operator/(const Extended &a, const Extended &b) {
  return Extended::Rounded(a, b, mpfr_div);
}

float Extended::ToSingle() const {
  if (invalidOperand_) {
    RaiseFaults(FE_INVALID);
  }
  if (mpfr_nan_p(value_) != 0) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  // Correctly rounded, subnormals included; beyond the single range the result is an
  // infinity, which from a finite value is the overflow the x87 store raises.
  const float stored = mpfr_get_flt(value_, MPFR_RNDN);
  if (std::isinf(stored) && mpfr_number_p(value_) != 0) {
    RaiseFaults(FE_OVERFLOW);
  }
  return stored;
}

double Extended::ToDouble() const {
  if (invalidOperand_) {
    RaiseFaults(FE_INVALID);
  }
  if (mpfr_nan_p(value_) != 0) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const double stored = mpfr_get_d(value_, MPFR_RNDN);
  if (std::isinf(stored) && mpfr_number_p(value_) != 0) {
    RaiseFaults(FE_OVERFLOW);
  }
  return stored;
}

std::int32_t Extended::ToInt32Truncated() const {
  static_assert(sizeof(int) == sizeof(std::int32_t));
  if (invalidOperand_ || mpfr_fits_sint_p(value_, MPFR_RNDZ) == 0) {
    RaiseFaults(FE_INVALID);
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(mpfr_get_si(value_, MPFR_RNDZ));
}

std::int64_t Extended::ToInt64Rounded() const {
  static_assert(sizeof(intmax_t) == sizeof(std::int64_t));
  if (invalidOperand_ || mpfr_fits_intmax_p(value_, MPFR_RNDN) == 0) {
    RaiseFaults(FE_INVALID);
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(mpfr_get_sj(value_, MPFR_RNDN));
}

} // namespace calc::emulated
