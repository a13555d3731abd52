/*
 * Opens and at once closes an XCB connection to the display DISPLAY names, reporting whether it
 * opened; without XCB the answer is Unknown.
 */
#include "app/x11_display_probe.h"

#ifdef CHARGE_HAVE_XCB
#include <xcb/xcb.h>

XDisplayAnswer AskXDisplay() {
  xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers ? XDisplayAnswer::Answers : XDisplayAnswer::DoesNotAnswer;
}

#else

XDisplayAnswer AskXDisplay() { return XDisplayAnswer::Unknown; }

#endif
