// The number type's contract, checked by the compiler: a type that lacks one of the
// operations the steps and the functions around them use, or whose operation gives another
// type than the contract's, is refused. Each refused type differs from the x87 path's in
// that one point; the unchanged copy shows that the difference is what is refused.

#include "calc/extended_arithmetic.h"
#include "calc/x87_arithmetic.h"

namespace {

using calc::ChargeTimeArithmetic;
using calc::ExtendedArithmetic;
using calc::X87Arithmetic;

struct Unchanged : X87Arithmetic {};

struct WithoutFaultCheck : X87Arithmetic {
  static void ThrowOnReportedFault() = delete;
};
struct WithoutLargePowers : X87Arithmetic {
  static Value LargePowerOfTen(unsigned) = delete;
};
struct WithoutSettled : X87Arithmetic { // whose operations the optimiser may move
  static void Settled() = delete;
};
struct StoringSinglesAsDoubles : X87Arithmetic { // the rounding to single skipped
  static double ToSingle(Value value) { return static_cast<double>(value); }
};
struct OnDoubles : X87Arithmetic { // a Value the operations do not give
  using Value = double;
};

static_assert(ExtendedArithmetic<X87Arithmetic>);
static_assert(ExtendedArithmetic<Unchanged>);
static_assert(!ExtendedArithmetic<WithoutFaultCheck>);
static_assert(!ExtendedArithmetic<WithoutLargePowers>);
static_assert(!ExtendedArithmetic<WithoutSettled>);
static_assert(!ExtendedArithmetic<StoringSinglesAsDoubles>);
static_assert(!ExtendedArithmetic<OnDoubles>);

// Around the steps: the fault scope's clearing, which must not throw from a destructor, and
// the crossing of the interface.
struct WithoutClearing : X87Arithmetic {
  static void ClearReportedFaults() = delete;
};
struct ClearingThatMayThrow : X87Arithmetic {
  static void ClearReportedFaults() {}
};
struct WithoutCrossing : X87Arithmetic {
  static void ToInterface() = delete;
};

} // namespace

// The test types cross the interface as the x87 path's values do.
template <> struct calc::ExtendedValueType<Unchanged> { using Type = long double; };
template <> struct calc::ExtendedValueType<WithoutClearing> { using Type = long double; };
template <> struct calc::ExtendedValueType<ClearingThatMayThrow> { using Type = long double; };
template <> struct calc::ExtendedValueType<WithoutCrossing> { using Type = long double; };

namespace {

static_assert(ChargeTimeArithmetic<X87Arithmetic>);
static_assert(ChargeTimeArithmetic<Unchanged>);
static_assert(!ChargeTimeArithmetic<WithoutClearing>);
static_assert(!ChargeTimeArithmetic<ClearingThatMayThrow>);
static_assert(!ChargeTimeArithmetic<WithoutCrossing>);

} // namespace
