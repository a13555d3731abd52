/*
 * Pushes the requests queued on Qt's Wayland connection to the compositor now, rather than when
 * Qt's loop next waits.
 */
#include "controls/wayland_requests.h"

#include "controls/window_system.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

void FlushWaylandRequests() {
  if (!OnWayland()) {
    return;
  }
  QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
  auto *display =
      native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"))
             : nullptr;
  // If there is no plugin interface or no display, there is nothing to flush.
  if (display) {
    wl_display_flush(display);
  }
}
