#include "shell/other_windows_disabled.h"

#include <QApplication>

namespace {
// The palette with its disabled colours set explicitly, as those of `look`: a widget
// drawn disabled then looks as in that group, whatever its window's palette says.
QPalette DisabledLookedAs(QPalette palette, QPalette::ColorGroup look) {
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto colourRole = static_cast<QPalette::ColorRole>(role);
    palette.setBrush(QPalette::Disabled, colourRole, palette.brush(look, colourRole));
  }
  return palette;
}
} // namespace

OtherWindowsDisabled::OtherWindowsDisabled(const QWidget &box) {
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (window != &box && window->isEnabled()) {
      windows_.emplace_back(window);
    }
  }
  // Only the controls that become disabled now keep their look; one disabled for good (a
  // greyed radio button) still looks disabled, and must not inherit its window's palette
  // meanwhile. Every palette is read before any changes.
  for (const QPointer<QWidget> &window : windows_) {
    QList<QWidget *> controls = window->findChildren<QWidget *>();
    controls.prepend(window);
    for (QWidget *control : controls) {
      looks_.push_back({control, control->palette(), control->testAttribute(Qt::WA_SetPalette),
                        control->isEnabled()});
    }
  }
  for (const KeptLook &look : looks_) {
    // Drawn as enabled in a window that is not active, which the window behind a box is;
    // or, disabled for good, as before.
    look.widget->setPalette(
        DisabledLookedAs(look.palette, look.disabledNow ? QPalette::Inactive : QPalette::Disabled));
  }
  for (const QPointer<QWidget> &window : windows_) {
    window->setEnabled(false);
  }
}

void OtherWindowsDisabled::Release() {
  for (const QPointer<QWidget> &window : windows_) {
    if (window) {
      window->setEnabled(true);
    }
  }
  for (const KeptLook &look : looks_) {
    if (look.widget) {
      // An inherited palette is inherited again, so that it follows the desktop's.
      look.widget->setPalette(look.ownPalette ? look.palette : QPalette());
    }
  }
  windows_.clear();
  looks_.clear();
}
