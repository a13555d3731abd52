"""A window of one colour that reports every button press it gets, for tests that need
something of their own below the program: on a Wayland display it fills the whole output
(maximised, without decorations), so a press on it at an output point is reported at that
point. Each press is one line on standard output: "press X Y BUTTON".

    python3 press_logger.py R G B
"""

import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def main():
    red, green, blue = (int(v) for v in sys.argv[1:4])
    window = Gtk.Window(title="press logger")
    window.set_decorated(False)
    window.maximize()
    style = Gtk.CssProvider()
    style.load_from_data(f"window {{ background: rgb({red}, {green}, {blue}); }}".encode())
    window.get_style_context().add_provider(style, Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)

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
