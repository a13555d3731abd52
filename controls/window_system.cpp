/*
 * Names the Qt platform plugin in use, and reshows a native window without Qt's notice.
 */
#include "controls/window_system.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformwindow.h>

bool IsWaylandPlatform(QStringView platform) {
  return platform == u"wayland" || platform.startsWith(u"wayland-");
}

bool OnWayland() { return IsWaylandPlatform(QGuiApplication::platformName()); }

bool OnX11() { return QGuiApplication::platformName() == u"xcb"; }

void ShowAfresh(QWindow &window) {
  if (QPlatformWindow *platform = window.handle()) {
    // Only the platform window is hidden and shown; the QWindow's own visibility is never touched.
    platform->setVisible(false);
    platform->setVisible(true);
  }
}
