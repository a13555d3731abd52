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
#include <cstring>
#include <iterator>
#include <wayland-client.h>

namespace {
// GNOME's gtk_shell1 and gtk_surface1, as far as a client must know them to speak them: every
// request and event in order up to the versions bound here, since the library reads each
// event the compositor sends by its place in these tables.
constexpr uint32_t kHighestVersion = 4;
constexpr uint32_t kGetGtkSurface = 0;
constexpr uint32_t kSetModal = 1;
constexpr uint32_t kRelease = 5;
constexpr uint32_t kReleaseSince = 4;

extern const wl_interface kGtkSurface;
const wl_interface *kNoObjects[6] = {};
const wl_interface *kGetGtkSurfaceObjects[] = {&kGtkSurface, &wl_surface_interface};
const wl_interface *kSystemBellObjects[] = {&kGtkSurface};

const wl_message kGtkShellRequests[] = {
    {"get_gtk_surface", "no", kGetGtkSurfaceObjects},
    {"set_startup_id", "?s", kNoObjects},
    {"system_bell", "?o", kSystemBellObjects},
    {"notify_launch", "3s", kNoObjects},
};
const wl_message kGtkShellEvents[] = {{"capabilities", "u", kNoObjects}};
const wl_interface kGtkShell = {.name = "gtk_shell1",
                                .version = kHighestVersion,
                                .method_count = std::size(kGtkShellRequests),
                                .methods = kGtkShellRequests,
                                .event_count = std::size(kGtkShellEvents),
                                .events = kGtkShellEvents};

const wl_message kGtkSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", kNoObjects},
    {"set_modal", "", kNoObjects},
    {"unset_modal", "", kNoObjects},
    {"present", "u", kNoObjects},
    {"request_focus", "3?s", kNoObjects},
    {"release", "4", kNoObjects},
};
const wl_message kGtkSurfaceEvents[] = {
    {"configure", "a", kNoObjects},
    {"configure_edges", "2a", kNoObjects},
};
const wl_interface kGtkSurface = {.name = "gtk_surface1",
                                  .version = kHighestVersion,
                                  .method_count = std::size(kGtkSurfaceRequests),
                                  .methods = kGtkSurfaceRequests,
                                  .event_count = std::size(kGtkSurfaceEvents),
                                  .events = kGtkSurfaceEvents};

struct Global {
  uint32_t name = 0;
  uint32_t version = 0;
};

void Announce(void *data, wl_registry *, uint32_t name, const char *interface, uint32_t version) {
  if (std::strcmp(interface, kGtkShell.name) == 0) {
    *static_cast<Global *>(data) = {name, version};
  }
}
void Withdraw(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistryListener = {Announce, Withdraw};

// The compositor's gtk_shell1, asked for once for each application, whose connection the
// binding lives as long as; null where the compositor has none. Looked up on a queue of its
// own, so that none of Qt's events is dispatched from here; its events then go to Qt's
// queue, which passes over events of objects it has no listener for.
wl_proxy *GtkShell(wl_display *display) {
  static QPointer<QCoreApplication> askedFor;
  static wl_proxy *shell = nullptr;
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
    shell = static_cast<wl_proxy *>(wl_registry_bind(registry, found.name, &kGtkShell,
                                                     std::min(found.version, kHighestVersion)));
    wl_proxy_set_queue(shell, nullptr);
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
    wl_proxy *shell = display && surface ? GtkShell(display) : nullptr;
    if (!shell) {
      return;
    }
    const uint32_t version = wl_proxy_get_version(shell);
    surface_ =
        wl_proxy_marshal_flags(shell, kGetGtkSurface, &kGtkSurface, version, 0, nullptr, surface);
    wl_proxy_marshal_flags(surface_, kSetModal, nullptr, version, 0);
    display_ = display;
    wl_display_flush(display);
  }

  // The compositor forgets the word with the window; the object that carried it goes too.
  void TakeBack() {
    if (!surface_) {
      return;
    }
    const uint32_t version = wl_proxy_get_version(surface_);
    if (version >= kReleaseSince) {
      wl_proxy_marshal_flags(surface_, kRelease, nullptr, version, WL_MARSHAL_FLAG_DESTROY);
    } else {
      wl_proxy_destroy(surface_);
    }
    surface_ = nullptr;
    wl_display_flush(display_);
  }

  QPointer<QWidget> dialog_;
  wl_proxy *surface_ = nullptr;
  wl_display *display_ = nullptr;
};
} // namespace

void SayModalToTheCompositor(QWidget &dialog) {
  if (OnWayland()) {
    new ModalOnTheCompositor(dialog);
  }
}
