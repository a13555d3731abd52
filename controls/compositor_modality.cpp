#include "controls/compositor_modality.h"

#include "controls/window_system.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtk_shell_client_protocol.h>
#include <wayland-client.h>

namespace {
struct Global {
  uint32_t name = 0;
  uint32_t version = 0;
};

void Announce(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t version) {
  if (std::strcmp(interface, gtk_shell1_interface.name) == 0) {
    *static_cast<Global *>(data) = {name, version};
  }
}
void Withdraw(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistryListener = {Announce, Withdraw};

// The compositor's gtk_shell1, asked for once for each application, whose connection the
// binding lives as long as; null where the compositor has none. Looked up on a queue of its
// own, so that none of Qt's events is dispatched from here; its events then go to Qt's
// queue, which passes over events of objects it has no listener for. Bound at the highest
// version both sides know, ours being that of the protocol file the code is generated from.
gtk_shell1 *GtkShell(wl_display *display) {
  static QPointer<QCoreApplication> askedFor;
  static gtk_shell1 *shell = nullptr;
  if (askedFor && askedFor == QCoreApplication::instance()) {
    return shell;
  }
  askedFor = QCoreApplication::instance();
  shell = nullptr;
  wl_event_queue *queue = wl_display_create_queue(display);
  auto *onQueue = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(onQueue), queue);
  wl_registry *registry = wl_display_get_registry(onQueue);
  wl_proxy_wrapper_destroy(onQueue);
  Global found;
  wl_registry_add_listener(registry, &kRegistryListener, &found);
  if (wl_display_roundtrip_queue(display, queue) >= 0 && found.name != 0) {
    const auto version =
        std::min(found.version, static_cast<uint32_t>(gtk_shell1_interface.version));
    shell = static_cast<gtk_shell1 *>(
        wl_registry_bind(registry, found.name, &gtk_shell1_interface, version));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(shell), nullptr);
  }
  wl_registry_destroy(registry);
  wl_event_queue_destroy(queue);
  return shell;
}

class ModalOnTheCompositor : public QObject {
public:
  explicit ModalOnTheCompositor(QWidget &dialog) : QObject(&dialog), dialog_(&dialog) {
    dialog.installEventFilter(this);
  }
  ~ModalOnTheCompositor() override { TakeBack(); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == dialog_ && event->type() == QEvent::Show) {
      // The show event comes before the compositor is asked to show the window, and a
      // compositor marks only a window it has.
      QMetaObject::invokeMethod(this, &ModalOnTheCompositor::Say, Qt::QueuedConnection);
    } else if (watched == dialog_ && event->type() == QEvent::Hide) {
      TakeBack();
    }
    return false;
  }

private:
  void Say() {
    if (surface_ || !dialog_ || !dialog_->isVisible() || !dialog_->windowHandle()) {
      return;
    }
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native) {
      return;
    }
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *surface = static_cast<wl_surface *>(
        native->nativeResourceForWindow("surface", dialog_->windowHandle()));
    gtk_shell1 *shell = display && surface ? GtkShell(display) : nullptr;
    if (!shell) {
      return;
    }
    surface_ = gtk_shell1_get_gtk_surface(shell, surface);
    gtk_surface1_set_modal(surface_);
    display_ = display;
    wl_display_flush(display);
  }

  // The compositor forgets the word with the window; the object that carried it goes too.
  void TakeBack() {
    if (!surface_) {
      return;
    }
    if (gtk_surface1_get_version(surface_) >= GTK_SURFACE1_RELEASE_SINCE_VERSION) {
      gtk_surface1_release(surface_);
    } else {
      gtk_surface1_destroy(surface_);
    }
    surface_ = nullptr;
    wl_display_flush(display_);
  }

  QPointer<QWidget> dialog_;
  gtk_surface1 *surface_ = nullptr;
  wl_display *display_ = nullptr;
};
} // namespace

void SayModalToTheCompositor(QWidget &dialog) {
  if (OnWayland()) {
    new ModalOnTheCompositor(dialog);
  }
}
