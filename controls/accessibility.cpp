#include "controls/accessibility.h"

#include "controls/form.h"
#include "controls/graphic_control.h"
#include "controls/see_through_overlay.h"

#include <QAccessibleObject>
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

  // A disabled control (its window waits behind a modal box) offers nothing to do and
  // does nothing when asked, as Qt's own buttons.
  QStringList actionNames() const override {
    if (control()->AccessiblePress && control()->isEnabled()) {
      return {pressAction()};
    }
    return {};
  }

  void doAction(const QString &actionName) override {
    if (actionName == pressAction() && control()->AccessiblePress && control()->isEnabled()) {
      control()->AccessiblePress();
    }
  }

private:
  TGraphicControl *control() const { return static_cast<TGraphicControl *>(widget()); }
};

// The message a window last announced. A plain object, not a control: it is neither
// drawn nor hit, and the window's controls stay as they are.
class Announcement : public QObject {
public:
  explicit Announcement(QWidget *window) : QObject(window) {}
  QString message;
};

Announcement *AnnouncementOf(const QObject &window) {
  for (QObject *child : window.children()) {
    if (auto *announcement = dynamic_cast<Announcement *>(child)) {
      return announcement;
    }
  }
  return nullptr;
}

// Never showing itself: readers speak a notification when told it shows, and list
// nothing where nothing is drawn.
class AccessibleAnnouncement : public QAccessibleObject {
public:
  explicit AccessibleAnnouncement(Announcement *announcement) : QAccessibleObject(announcement) {}

  QAccessible::Role role() const override { return QAccessible::Notification; }

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? static_cast<Announcement *>(object())->message : QString();
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = true;
    return state;
  }

  QAccessibleInterface *parent() const override {
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  int childCount() const override { return 0; }
  QAccessibleInterface *child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

SeeThroughOverlay *OverlayOf(const QObject &window) {
  for (QObject *child : window.children()) {
    if (auto *overlay = dynamic_cast<SeeThroughOverlay *>(child)) {
      return overlay;
    }
  }
  return nullptr;
}

// A frame, as readers expect of a top-level window (Qt reads a plain widget as a filler,
// which readers do not introduce), named by the form's caption. Its children are its
// controls, without the see-through overlay, which is none (it draws nothing a reader
// could tell of); then its announcement, once there is one.
class AccessibleForm : public QAccessibleWidget {
public:
  explicit AccessibleForm(TForm *form) : QAccessibleWidget(form, QAccessible::Window) {}

  int childCount() const override { return Controls() + (AnnouncementOf(*object()) ? 1 : 0); }

  QAccessibleInterface *child(int index) const override {
    if (index == Controls()) {
      return QAccessible::queryAccessibleInterface(AnnouncementOf(*object()));
    }
    const int overlay = OverlayIndex();
    return QAccessibleWidget::child(overlay >= 0 && index >= overlay ? index + 1 : index);
  }

  int indexOfChild(const QAccessibleInterface *child) const override {
    if (child != nullptr && child->object() != nullptr &&
        child->object() == AnnouncementOf(*object())) {
      return Controls();
    }
    const int index = QAccessibleWidget::indexOfChild(child);
    const int overlay = OverlayIndex();
    if (overlay < 0 || index < overlay) {
      return index;
    }
    return index == overlay ? -1 : index - 1;
  }

private:
  // Where Qt lists the overlay among the form's child widgets, or -1.
  int OverlayIndex() const {
    SeeThroughOverlay *overlay = OverlayOf(*object());
    return overlay ? QAccessibleWidget::indexOfChild(QAccessible::queryAccessibleInterface(overlay))
                   : -1;
  }
  int Controls() const { return QAccessibleWidget::childCount() - (OverlayIndex() >= 0 ? 1 : 0); }
};

QAccessibleInterface *AccessibleFor(const QString &, QObject *object) {
  if (auto *control = dynamic_cast<TGraphicControl *>(object)) {
    return new AccessibleGraphicControl(control);
  }
  if (auto *form = dynamic_cast<TForm *>(object)) {
    return new AccessibleForm(form);
  }
  if (auto *announcement = dynamic_cast<Announcement *>(object)) {
    return new AccessibleAnnouncement(announcement);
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

void AnnounceToScreenReaders(QWidget &window, const QString &message) {
  Announcement *announcement = AnnouncementOf(window);
  if (announcement == nullptr) {
    announcement = new Announcement(&window);
    QAccessibleEvent created(announcement, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
  }
  announcement->message = message;
  QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}
