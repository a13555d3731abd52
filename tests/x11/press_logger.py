"""A window of one colour that reports every button press it gets, for tests that need
something of their own below the program: on a Wayland display it fills the whole output
(maximised, without decorations), so a press on it at an output point is reported at that
point. Each press is one line on standard output: "press X Y BUTTON". Given a second
colour, it turns to the other of the two at each SIGUSR1.

    python3 press_logger.py R G B [R G B]
"""

import signal
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def main():
    values = [int(v) for v in sys.argv[1:]]
    colours = [tuple(values[i:i + 3]) for i in range(0, len(values), 3)]
    window = Gtk.Window(title="press logger")
    window.set_decorated(False)
    window.maximize()
    style = Gtk.CssProvider()
    window.get_style_context().add_provider(style, Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
    shown = [0]

    def show_colour(index):
        red, green, blue = colours[index]
        style.load_from_data(f"window {{ background: rgb({red}, {green}, {blue}); }}".encode())
        shown[0] = index

    def switch():
        show_colour((shown[0] + 1) % len(colours))
        window.queue_draw()
        return True

    show_colour(0)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, switch)

    def pressed(_, event):
        # A double-click comes as two presses and then a 2BUTTON_PRESS: the presses count.
        if event.type == Gdk.EventType.BUTTON_PRESS:
            print(f"press {round(event.x)} {round(event.y)} {event.button}", flush=True)
        return True

    window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)
    window.connect("button-press-event", pressed)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
