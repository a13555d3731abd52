#pragma once
// Which window system the program runs on, answered in one place: where the window system
// differs, the controls must all take the same side.

#include <QStringView>

// Whether `platform` names one of Qt's Wayland plugins: "wayland", "wayland-egl",
// "wayland-brcm", ... (QGuiApplication::platformName's words).
bool IsWaylandPlatform(QStringView platform);

// Whether the application runs on one of Qt's Wayland plugins. There a window's mask
// shapes its input alone, the compositor places windows and moves them in a drag, and a
// dialog is kept over its owner only when told which window that is.
bool OnWayland();

// Whether the application runs on Qt's X11 plugin (xcb), where the program speaks to the X
// server on Qt's connection.
bool OnX11();
