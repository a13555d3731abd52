// The error kinds: their fixed messages and how they are caught.

#include "calc/charge_time.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace {

// Throws a default-made Kind and catches it through the base class: what() and message() must both
// give the fixed text, and the caught object must still be a Kind.
template <class Kind> void ExpectFixedMessage(const char *message) {
  try {
    throw Kind();
  } catch (const calc::Exception &error) {
    EXPECT_STREQ(error.what(), message);
    EXPECT_EQ(error.message(), message);
    EXPECT_NE(dynamic_cast<const Kind *>(&error), nullptr);
  }
}

TEST(Errors, EachKindHasItsMessage) {
  ExpectFixedMessage<calc::EZeroDivide>("Floating point division by zero");
  ExpectFixedMessage<calc::EInvalidOp>("Invalid floating point operation");
  ExpectFixedMessage<calc::EOverflow>("Floating point overflow");
  ExpectFixedMessage<calc::EUnderflow>("Floating point underflow");
}

TEST(Errors, ConversionMessageQuotesTheTextWhole) {
  // The text is quoted as given, its spaces and non-ASCII letters included; an empty text gives
  // two bare quotes.
  const calc::EConvertError error = calc::EConvertError::InvalidFloat(" 1,5 мА ");
  EXPECT_STREQ(error.what(), "' 1,5 мА ' is not a valid floating point value");
  EXPECT_STREQ(calc::EConvertError::InvalidFloat("").what(),
               "'' is not a valid floating point value");
}

TEST(Errors, AreStandardExceptionsAndCopyable) {
  try {
    // Catchable as std::exception with the same message.
    throw calc::EOverflow();
  } catch (const std::exception &error) {
    EXPECT_STREQ(error.what(), "Floating point overflow");
  }

  const calc::Exception plain("");
  EXPECT_STREQ(plain.what(), "");
  // Copying a kind into the base class keeps its message.
  calc::Exception copy = calc::EInvalidOp();
  EXPECT_EQ(copy.message(), "Invalid floating point operation");
}

} // namespace
