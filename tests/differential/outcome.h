#pragma once

// What a case gives: its result written as text (bit patterns in hexadecimal, NaN as "NaN"
// whatever its payload, which the emulation does not keep) or its error's kind and
// message. Two implementations agree on a case when these texts are equal.

#include "calc/charge_time.h"
#include "calc/errors.h"
#include "calc/extended_format.h"
#include "differential_case.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

namespace differential {

inline std::string Hex(std::uint64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%llx", static_cast<unsigned long long>(value));
  return buffer;
}

inline std::string ExtendedText(const calc::ExtendedFields &f) {
  if (f.IsNaN() || f.IsUnsupported()) {
    return "NaN";
  }
  return (f.negative ? "-" : "+") + Hex(static_cast<std::uint64_t>(f.biasedExponent)) + ":" +
         Hex(f.significand);
}

inline std::string SingleText(float value) {
  return std::isnan(value) ? "NaN" : Hex(std::bit_cast<std::uint32_t>(value));
}

inline std::string DoubleText(double value) {
  return std::isnan(value) ? "NaN" : Hex(std::bit_cast<std::uint64_t>(value));
}

inline calc::ExtendedFields FieldsOfCase(const Case &c) {
  return {c.bits, c.high & 0x7FFF, (c.high & 0x8000) != 0};
}

// The case through the public interface of calc/charge_time.h on the number type
// Arithmetic; the x87 path's long double values carry the fields.
template <class Arithmetic> std::string Outcome(const Case &c) {
  try {
    switch (c.kind) {
    case Kind::kCompute: {
      const calc::ChargeTimeTexts texts =
          calc::ComputeChargeTime<Arithmetic>(c.text, c.text2, c.separator);
      return texts.hours + " " + texts.minutes;
    }
    case Kind::kParse:
      return ExtendedText(
          calc::FieldsOf<Arithmetic>(calc::ParseNumberText<Arithmetic>(c.text, c.separator)));
    case Kind::kNarrow:
      return SingleText(
          calc::NarrowToSingle<Arithmetic>(calc::ExtendedValueOf<Arithmetic>(FieldsOfCase(c))));
    case Kind::kCharge:
      return ExtendedText(calc::FieldsOf<Arithmetic>(
          calc::ChargeHours<Arithmetic>(std::bit_cast<float>(static_cast<std::uint32_t>(c.bits)),
                                        std::bit_cast<float>(c.bits2))));
    case Kind::kSplit: {
      const calc::HoursMinutes split =
          calc::SplitHoursMinutes<Arithmetic>(std::bit_cast<double>(c.bits));
      return DoubleText(split.wholeHours) + " " + DoubleText(split.minutes);
    }
    case Kind::kFormat:
      return calc::FormatNumberText<Arithmetic>(calc::ExtendedValueOf<Arithmetic>(FieldsOfCase(c)),
                                                c.separator);
    }
  } catch (const calc::EConvertError &error) {
    return "EConvertError: " + error.message();
  } catch (const calc::EZeroDivide &error) {
    return "EZeroDivide: " + error.message();
  } catch (const calc::EInvalidOp &error) {
    return "EInvalidOp: " + error.message();
  } catch (const calc::EOverflow &error) {
    return "EOverflow: " + error.message();
  } catch (const calc::Exception &error) {
    return "Exception: " + error.message();
  }
  return "unknown kind";
}

} // namespace differential
