/*
 * Builds the conversion error's message, quoting the rejected text unchanged.
 */
#include "calc/errors.h"

namespace calc {

EConvertError EConvertError::InvalidFloat(std::string_view text) {
  std::string message;
  // Forty bytes cover the two quotes and the fixed wording (38 bytes), so appending never
  // reallocates.
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  return EConvertError(std::move(message));
}

} // namespace calc
