#include "app/application.h"
#include "mainwindow/unit1.h"

#include <QtGlobal>

namespace {
// In a Wayland session the program runs on Qt's Wayland plugin: there the compositor shows
// the desktop and the windows below through the key colour, passes presses there on to
// them, and moves the window in a drag. Through XWayland several compositors do neither
// (Xwayland passes no press through a shaped window). Where the plugin is not installed,
// or the Wayland display does not answer, Qt goes on to X11. QT_QPA_PLATFORM=xcb chooses
// XWayland; a user's own choice stands.
void PreferWaylandInAWaylandSession() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "wayland;xcb");
  }
}

// The window paints with the processor alone. Whatever asks Qt whether OpenGL is there
// would otherwise have it load its GL integration, and the driver behind it, for nothing:
// on X11 a platform theme or a style may ask; on Wayland every new window does, to learn
// whether Qt may draw title bars itself, which it does only through EGL. So on Wayland
// only the compositor's own title bars are drawn (KWin, sway; none on mutter or weston),
// which the frameless main window never shows anyway. A user's own choice stands.
void LeaveOpenGlUnloaded() {
  if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
    qputenv("QT_XCB_GL_INTEGRATION", "none");
  }
  if (!qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
  }
}
} // namespace

int main(int, char **argv) {
  PreferWaylandInAWaylandSession();
  LeaveOpenGlUnloaded();
  RunApplication(argv[0], [] {
    Form1 = nullptr;
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    return form;
  });
}
