// Feeds arbitrary bytes to the whole calculation. Input layout: the first byte is the
// decimal separator, the rest is the capacity text and the current text separated by the
// first newline (without one, the current is empty).
//
// Whatever the bytes, the calculation must return texts or throw one of its four error
// kinds, and leave no reported fault's flag raised and no control changed. The texts it
// returns must be the ones it can produce: the whole hours and the minutes in -59...60.
// Where the x87 path is built, the emulation of the x87 must give the same texts or the
// same error for the same bytes.

#include "calc/charge_time.h"
#include "calc/float_environment.h"
#if defined(CHARGE_FUZZ_AGAINST_EMULATION)
#endif

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char *what, std::string_view detail = {}) {
  std::fprintf(stderr, "charge_time_fuzzer: %s %.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

bool IsPlainInteger(std::string_view text) {
  if (!text.empty() && text.front() == '-') {
    text.remove_prefix(1);
  }
  if (text.empty() || (text.size() > 1 && text.front() == '0')) {
    return false;
  }
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

// Whole hours are integers: a plain integer below 10^15, exponent form above (only a
// finite value is possible, since both operands were singles).
void CheckHoursText(const std::string &hours, char separator) {
  if (hours == "-0") {
    Fail("negative zero hours written with a sign");
  }
  if (IsPlainInteger(hours)) {
    return;
  }
  const std::size_t exponentMark = hours.find('E');
  if (exponentMark == std::string::npos || hours.find("NAN") != std::string::npos ||
      hours.find("INF") != std::string::npos) {
    Fail("whole hours text", hours);
  }
  // |value| >= 10^15 = 0xE35FA931A0000000 x 2^-14, whose binary exponent is 49.
  const calc::ExtendedFields value = calc::FieldsOf(calc::ParseNumberText(hours, separator));
  const int e2 = value.BinaryExponent();
  if (value.IsInfinityOrNaN() || value.IsZero() || e2 < 49 ||
      (e2 == 49 && value.significand < 0xE35FA931A0000000)) {
    Fail("whole hours in exponent form below 10^15:", hours);
  }
}

void CheckMinutesText(const std::string &minutes) {
  if (!IsPlainInteger(minutes) || minutes.size() > 3) {
    Fail("minutes text", minutes);
  }
  const int value = std::atoi(minutes.c_str());
  if (value < -59 || value > 60 || minutes == "-0") {
    Fail("minutes out of range", minutes);
  }
}

void CheckConversionMessage(std::string_view message, std::string_view capacity,
                            std::string_view current) {
  const auto quotes = [message](std::string_view text) {
    return message == "'" + std::string(text) + "' is not a valid floating point value";
  };
  if (!quotes(current) && !quotes(capacity)) {
    Fail("conversion message quotes neither text:", message);
  }
}

// The texts, or the error's message with its kind.
template <class Calculation> std::string Outcome(Calculation calculation) {
  try {
    const calc::ChargeTimeTexts texts = calculation();
    return texts.hours + " " + texts.minutes;
  } catch (const calc::EConvertError &error) {
    return "EConvertError " + error.message();
  } catch (const calc::Exception &error) {
    return "Exception " + error.message();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const char separator = static_cast<char>(data[0]);
  const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
  const std::size_t newline = rest.find('\n');
  const std::string_view capacity = rest.substr(0, newline);
  const std::string_view current =
      newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);

  calc::ResetFloatingPointState();
  const calc::FloatingPointControls controls = calc::CurrentFloatingPointControls();
  try {
    const calc::ChargeTimeTexts texts = calc::ComputeChargeTime(capacity, current, separator);
    CheckHoursText(texts.hours, separator);
    CheckMinutesText(texts.minutes);
  } catch (const calc::EConvertError &error) {
    CheckConversionMessage(error.message(), capacity, current);
  } catch (const calc::EZeroDivide &) {
  } catch (const calc::EInvalidOp &) {
  } catch (const calc::EOverflow &) {
  } catch (const std::exception &error) {
    Fail("unexpected error:", error.what());
  }
  if ((calc::RaisedFloatingPointFlags() & calc::kReportedFaultFlags) != 0) {
    Fail("a reported fault's flag was left raised");
  }
  if (!(calc::CurrentFloatingPointControls() == controls)) {
    Fail("the floating-point controls changed");
  }
#if defined(CHARGE_FUZZ_AGAINST_EMULATION)
  const std::string x87 =
      Outcome([&] { return calc::ComputeChargeTime(capacity, current, separator); });
  const std::string emulated = Outcome([&] {
    return calc::ComputeChargeTime<calc::emulated::EmulatedArithmetic>(capacity, current,
                                                                       separator);
  });
  if (x87 != emulated) {
    Fail("the x87 path and the emulation differ:", x87 + " | " + emulated);
  }
#endif
  return 0;
}
