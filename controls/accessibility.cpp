#include "controls/accessibility.h"

#include "controls/graphic_control.h"

#include <QAccessibleWidget>

namespace {
class AccessibleGraphicControl : public QAccessibleWidget {
public:
  explicit AccessibleGraphicControl(TGraphicControl *control)
      : QAccessibleWidget(control, control->AccessibleRole) {}

  // Read each time: the interface may be made before the window has described it.
  QAccessible::Role role() const override { return control()->AccessibleRole; }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && control()->AccessibleName) {
      return control()->AccessibleName();
    }
    return QAccessibleWidget::text(t);
  }

  QStringList actionNames() const override {
    if (control()->AccessiblePress) {
      return {pressAction()};
    }
    return {};
  }

  void doAction(const QString &actionName) override {
    if (actionName == pressAction() && control()->AccessiblePress) {
      control()->AccessiblePress();
    }
  }

private:
  TGraphicControl *control() const { return static_cast<TGraphicControl *>(widget()); }
};

QAccessibleInterface *AccessibleFor(const QString &, QObject *object) {
  if (auto *control = dynamic_cast<TGraphicControl *>(object)) {
    return new AccessibleGraphicControl(control);
  }
  return nullptr;
}
} // namespace

void InstallAccessibleControls() {
  static const bool installed = [] {
    QAccessible::installFactory(&AccessibleFor);
    return true;
  }();
  (void)installed;
}
