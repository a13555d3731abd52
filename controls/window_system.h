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

class QWindow;

// Has the window system take `window` down and show it again as a window just opened, while
// Qt and the program go on taking it as shown all along. A compositor that raises and
// focuses a new window, but grants no request of a shown one to be raised or focused (sway),
// so puts it back on top with the keyboard.
void ShowAfresh(QWindow &window);
