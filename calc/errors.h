#pragma once

// The errors the arithmetic raises, and the base the rest of the program derives its own
// errors from. Each kind keeps its message text exactly as the error box shows it, without
// the full stop the box adds.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace calc {

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : message_(std::move(message)) {}

  const char *what() const noexcept override { return message_.c_str(); }
  const std::string &message() const noexcept { return message_; }

private:
  std::string message_;
};

// A text that is not a number.
class EConvertError : public Exception {
public:
  using Exception::Exception;

  // The message names the text byte for byte, blanks and all.
  static EConvertError InvalidFloat(std::string_view text);
};

// The floating-point faults each have one fixed message; the default constructor gives it.
class EZeroDivide : public Exception {
public:
  static constexpr std::string_view kMessage = "Floating point division by zero";
  EZeroDivide() : Exception(std::string(kMessage)) {}
  using Exception::Exception;
};

class EInvalidOp : public Exception {
public:
  static constexpr std::string_view kMessage = "Invalid floating point operation";
  EInvalidOp() : Exception(std::string(kMessage)) {}
  using Exception::Exception;
};

class EOverflow : public Exception {
public:
  static constexpr std::string_view kMessage = "Floating point overflow";
  EOverflow() : Exception(std::string(kMessage)) {}
  using Exception::Exception;
};

class EUnderflow : public Exception {
public:
  static constexpr std::string_view kMessage = "Floating point underflow";
  EUnderflow() : Exception(std::string(kMessage)) {}
  using Exception::Exception;
};

} // namespace calc
