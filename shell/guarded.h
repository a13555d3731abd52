#pragma once
// Every handler runs inside the window's event handling, which reports an error that
// escapes it and counts the event as handled: the program then simply goes on.

#include "calc/errors.h"
#include "shell/report_error.h"

#include <utility>

template <class Handler> auto Guarded(Handler handler) {
  return [handler = std::move(handler)](auto... args) {
    try {
      handler(args...);
    } catch (const calc::Exception &error) {
      ReportError(error);
    }
  };
}
