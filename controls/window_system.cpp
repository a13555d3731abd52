#include "controls/window_system.h"

#include <QGuiApplication>

bool IsWaylandPlatform(QStringView platform) {
  return platform == u"wayland" || platform.startsWith(u"wayland-");
}

bool OnWayland() { return IsWaylandPlatform(QGuiApplication::platformName()); }

bool OnX11() { return QGuiApplication::platformName() == u"xcb"; }
