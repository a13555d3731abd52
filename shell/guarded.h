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

// A handler of the user's input, guarded as above, that never runs while an error box is
// up. The box disables every other window, so no input should reach one then; this holds
// also for what would come another way, such as a screen reader's press queued just
// before the box came up. (A timer's handler is no user's input: it keeps running.)
template <class Handler> auto GuardedInput(Handler handler) {
  return [guarded = Guarded(std::move(handler))](auto... args) {
    if (!ErrorBoxShown()) {
      guarded(args...);
    }
  };
}
