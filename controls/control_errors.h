#pragma once
// The errors the class library raises itself. They share the arithmetic's base, so the
// shell reports them the same way.

#include "calc/errors.h"

#include <string>
#include <string_view>

class EOutOfResources : public calc::Exception {
public:
  static constexpr std::string_view kMessage = "Not enough timers available";
  EOutOfResources() : Exception(std::string(kMessage)) {}
  using Exception::Exception;
};

// A failed allocation (std::bad_alloc), reported as the class library reports its own.
class EOutOfMemory : public calc::Exception {
public:
  static constexpr std::string_view kMessage = "Out of memory";
  EOutOfMemory() : Exception(std::string(kMessage)) {}
  using Exception::Exception;
};
