#include "controls/window_system.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformwindow.h>

bool IsWaylandPlatform(QStringView platform) {
  return platform == u"wayland" || platform.startsWith(u"wayland-");
}

bool OnWayland() { return IsWaylandPlatform(QGuiApplication::platformName()); }

void ShowAfresh(QWindow &window) {
  if (QPlatformWindow *platform = window.handle()) {
    platform->setVisible(false);
    platform->setVisible(true);
  }
}
