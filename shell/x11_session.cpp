/*
 * Sets window properties straight through the XCB connection of Qt's X11 support. Each function
 * takes that connection from Qt's native interface and returns at once when there is none, as when
 * the program is not on X11. Otherwise it interns the atom names it needs, changes properties on
 * the window's native id and flushes, so the requests reach the server before the window is
 * mapped. Built without XCB, both functions do nothing.
 */
#include "shell/x11_session.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#ifdef CHARGE_HAVE_XCB
#include <xcb/xcb.h>

namespace {
// Null when there is no application object yet or Qt is not using X11.
xcb_connection_t *X11Connection() {
  auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Asks the server and waits for the reply; only_if_exists is 0, so the atom is created if absent.
// A failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

} // namespace

void KeepEmptyTitleEmpty(QWidget &window) {
  xcb_connection_t *connection = X11Connection();
  // A non-empty title is left to Qt.
  if (!connection || !window.windowTitle().isEmpty()) {
    return;
  }
  const auto id = static_cast<xcb_window_t>(window.winId());
  // The UTF-8 title and the older WM_NAME are both replaced with zero-length data, so the window
  // manager finds an empty name in either.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_WM_NAME"),
                      Atom(connection, "UTF8_STRING"), 8, 0, nullptr);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, nullptr);
  xcb_flush(connection);
}

void KeepOffTheTaskbar(QWidget &box) {
  xcb_connection_t *connection = X11Connection();
  if (!connection) {
    return;
  }
  // Set on the window before it is mapped, where the window manager reads it; Qt adds its
  // own states (modal) to those it finds there.
  const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  // APPEND keeps any states already listed and adds this one after them.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(box.winId()),
                      Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
  xcb_flush(connection);
}

#else

void KeepEmptyTitleEmpty(QWidget &) {}
void KeepOffTheTaskbar(QWidget &) {}

#endif
