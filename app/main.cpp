#include "app/application.h"
#include "mainwindow/unit1.h"

#include <QtGlobal>

namespace {
// Dragging places the window at screen coordinates, which a Wayland client may neither
// read nor set. Where XWayland is there, the program runs through it and everything
// works as on X11; without it the compositor moves the window instead.
void PreferXWaylandUnderWayland() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
}

// The window paints with the processor alone. Whatever asks Qt whether OpenGL is there
// (a platform theme, a style) would otherwise have it load its GLX or EGL integration,
// and the driver behind it, for nothing. A user's own choice stands.
void LeaveOpenGlUnloaded() {
  if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
    qputenv("QT_XCB_GL_INTEGRATION", "none");
  }
}
} // namespace

int main(int, char **argv) {
  PreferXWaylandUnderWayland();
  LeaveOpenGlUnloaded();
  RunApplication(argv[0], [] {
    Form1 = nullptr;
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    return form;
  });
}
