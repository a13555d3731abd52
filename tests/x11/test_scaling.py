"""The window at a scale factor of 2 (QT_SCALE_FACTOR=2) on a real X server: twice its size
at twice its place, the colour key cut exactly along the doubled rounded panel, the
controls at twice their places with their outlines on the doubled edges, and a help
photograph doubled pixel for pixel, with nothing of the key colour anywhere. Leaves
WINDOW_SCREENSHOT in its working folder for a human to look at."""

import unittest

from charge_window import (BARE_PANEL_POINT, BLACK, CALCULATE_CONTROL, CALCULATE_RIM,
                           CLOSE_SQUARE, HELP_LABEL, KEY_COLOUR, MINIMISE_CIRCLE, PANEL,
                           PANEL_CORNER_RADIUS, PANEL_FILL, PHOTO_TOLERANCE, WINDOW, Charge,
                           centre, decoded_photo)
from xsession import Rect, XSession

DESKTOP = (30, 90, 140)  # a colour the program draws nowhere
SCALE = 2
SCREEN = (2560, 1600)  # room for the doubled window at its doubled place
CELLS_PHOTO = ("image2.jpg", Rect(360, 8, 193, 193))  # shown by HELP_LABEL
WINDOW_SCREENSHOT = "window-scaled-2x.png"  # with the photograph shown

xs = XSession(background=DESKTOP, size=SCREEN)  # one session for all tests of this file
setUpModule, tearDownModule = xs.start, xs.close


def doubled(rect):
    return Rect(*(SCALE * v for v in rect))


DEVICE_WINDOW = doubled(WINDOW)
DEVICE_PANEL = doubled(PANEL)


def pinkish(colour):
    """A colour mixed from the key colour and another one, as at a badly cut edge."""
    r, g, b = colour
    return r - g > 60 and b - g > 60


class ScaledWindowTest(unittest.TestCase):
    """One program at scale 2; every test leaves the photographs hidden."""

    @classmethod
    def setUpClass(cls):
        cls.program = Charge(xs, accessible=False, env={"QT_SCALE_FACTOR": SCALE})

    @classmethod
    def tearDownClass(cls):
        cls.program.stop()

    def at(self, logical_point):
        """Screen position of a window point given in the window's own (logical) pixels."""
        x, y, _, _ = self.program.win.geometry()
        return x + SCALE * logical_point[0], y + SCALE * logical_point[1]

    def window_shot(self):
        return xs.screenshot(*self.program.win.geometry())

    def assert_no_key_colour(self, shot):
        self.assertIsNone(xs.screenshot().find(KEY_COLOUR), "the key colour is on the screen")
        mixed = [(x, y) for y in range(shot.rect.y, shot.rect.y + shot.rect.height)
                 for x in range(shot.rect.x, shot.rect.x + shot.rect.width)
                 if pinkish(shot.pixel(x, y))]
        self.assertEqual(mixed[:20], [], "pixels tinted with the key colour")

    def hide_pictures(self):
        xs.move(*self.at(BARE_PANEL_POINT))

    def test_window_is_twice_its_size_at_twice_its_place(self):
        self.assertEqual(self.program.win.geometry(), DEVICE_WINDOW)
        self.assertEqual(self.program.win.frame_geometry(), DEVICE_WINDOW)

    def test_only_the_doubled_rounded_panel_covers_the_desktop(self):
        self.hide_pictures()
        shot = self.window_shot()
        self.assert_no_key_colour(shot)
        origin = shot.rect
        desktop = bytes(DESKTOP)

        def pixel(x, y):  # device pixels, window-relative
            return shot.pixel(origin.x + x, origin.y + y)

        # Outside the panel's doubled rectangle the desktop shows, row by row.
        row_bytes = origin.width * 3
        panel_left, panel_right = DEVICE_PANEL.x, DEVICE_PANEL.x + DEVICE_PANEL.width
        panel_top, panel_bottom = DEVICE_PANEL.y, DEVICE_PANEL.y + DEVICE_PANEL.height
        covered_rows = []
        for y in range(origin.height):
            row = shot.rgb[y * row_bytes:(y + 1) * row_bytes]
            if panel_top <= y < panel_bottom:
                outside = row[:panel_left * 3] + row[panel_right * 3:]
            else:
                outside = row
            if outside != desktop * (len(outside) // 3):
                covered_rows.append(y)
        self.assertEqual(covered_rows, [], "rows where the desktop is hidden beside the panel")

        # Each rounded corner: the desktop beyond the doubled arc, the panel within it, give
        # or take one and a half of the window's own pixels.
        r, margin = SCALE * PANEL_CORNER_RADIUS, SCALE * 1.5
        right, bottom = panel_right - 1, panel_bottom - 1
        for corner, (cx, cy), (xs_, ys_) in (
                ("top left", (panel_left + r, panel_top + r),
                 (range(panel_left, panel_left + r), range(panel_top, panel_top + r))),
                ("top right", (right - r, panel_top + r),
                 (range(right - r, right + 1), range(panel_top, panel_top + r))),
                ("bottom left", (panel_left + r, bottom - r),
                 (range(panel_left, panel_left + r), range(bottom - r, bottom + 1))),
                ("bottom right", (right - r, bottom - r),
                 (range(right - r, right + 1), range(bottom - r, bottom + 1)))):
            with self.subTest(corner=corner):
                see_through = inside = 0
                for x in xs_:
                    for y in ys_:
                        distance = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                        if distance > r + margin:
                            self.assertEqual(pixel(x, y), DESKTOP, (x, y))
                            see_through += 1
                        elif distance < r - margin:
                            self.assertNotEqual(pixel(x, y), DESKTOP, (x, y))
                            inside += 1
                self.assertGreater(see_through, 4 * 150)
                self.assertGreater(inside, 4 * 700)

    # (figure, its window rectangle, a window point inside it, its fill, what lies around it)
    FIGURES = [("panel", PANEL, BARE_PANEL_POINT, PANEL_FILL, DESKTOP),
               ("close square", CLOSE_SQUARE, centre(CLOSE_SQUARE), (255, 0, 0), PANEL_FILL),
               ("minimise circle", MINIMISE_CIRCLE, centre(MINIMISE_CIRCLE), (192, 220, 192),
                PANEL_FILL),
               ("Calculate control", CALCULATE_CONTROL, CALCULATE_RIM, (166, 202, 240),
                PANEL_FILL)]

    def edges(self):
        """{figure: (left, top, right, bottom)}, each edge as three device pixels across it
        at the figure's middle, from outside in."""
        self.hide_pictures()
        shot = self.window_shot()

        def pixel(x, y):
            return shot.pixel(shot.rect.x + x, shot.rect.y + y)
        found = {}
        for what, rect, inner, fill, around in self.FIGURES:
            self.assertEqual(pixel(SCALE * inner[0], SCALE * inner[1]), fill, what)
            box = doubled(rect)
            mid_x, mid_y = box.x + box.width // 2, box.y + box.height // 2
            right, bottom = box.x + box.width - 1, box.y + box.height - 1
            found[what] = ([pixel(x, mid_y) for x in (box.x - 1, box.x, box.x + 1)],
                           [pixel(mid_x, y) for y in (box.y - 1, box.y, box.y + 1)],
                           [pixel(x, mid_y) for x in (right + 1, right, right - 1)],
                           [pixel(mid_x, y) for y in (bottom + 1, bottom, bottom - 1)])
        return found

    # A one-pixel outline is two device pixels wide at scale 2, from the doubled edge in.
    def test_outlined_figures_begin_on_their_doubled_left_and_top_edges(self):
        edges = self.edges()
        for what, rect, inner, fill, around in self.FIGURES:
            with self.subTest(figure=what):
                left, top, _, _ = edges[what]
                self.assertEqual(left, [around, BLACK, BLACK], "the left edge")
                self.assertEqual(top, [around, BLACK, BLACK], "the top edge")

    # The one-pixel outline covers the figure's last column and row at scale 2 as at 1:
    # were it half a pixel inside, what lies beneath would show there (the desktop for the
    # panel, the key cutting away its half-drawn last column and row as well).
    def test_outlined_figures_end_on_their_doubled_right_and_bottom_edges(self):
        edges = self.edges()
        for what, rect, inner, fill, around in self.FIGURES:
            with self.subTest(figure=what):
                _, _, right, bottom = edges[what]
                self.assertEqual(right, [around, BLACK, BLACK], "the right edge")
                self.assertEqual(bottom, [around, BLACK, BLACK], "the bottom edge")

    def test_help_photograph_shows_beside_the_panel_doubled_pixel_for_pixel(self):
        name, logical = CELLS_PHOTO
        photo = decoded_photo(name)
        area = doubled(logical)
        self.assertEqual(area.width, 386)

        def photo_off(shot):
            """The largest difference between the screen and the photograph, each of its
            pixels drawn as a 2 x 2 block."""
            x0, y0 = self.at(logical[:2])
            worst = 0
            for y in range(area.height):
                for x in range(area.width):
                    shown = shot.pixel(x0 + x, y0 + y)
                    offset = ((y // SCALE) * logical.width + x // SCALE) * 3
                    worst = max(worst, *(abs(shown[c] - photo[offset + c]) for c in range(3)))
                    if worst > PHOTO_TOLERANCE:
                        return worst
            return worst

        self.hide_pictures()
        xs.move(*self.at(HELP_LABEL))
        x0, y0 = self.at(logical[:2])
        shot = xs.wait_screen(lambda s: s.pixel(x0 + area.width - 1, y0 + area.height - 1)
                              != DESKTOP and s.pixel(x0, y0) != DESKTOP,
                              what="the photograph of the cells")
        xs.move(*self.at((HELP_LABEL[0] + 10, HELP_LABEL[1] + 2)))  # more moves over the label
        shot = self.window_shot()
        shot.save_png(WINDOW_SCREENSHOT)
        self.assertLessEqual(photo_off(shot), PHOTO_TOLERANCE)
        self.assert_no_key_colour(shot)

        # Beside the panel only the photograph covers the desktop, up to its doubled edges.
        origin = shot.rect
        covered = [(x, y) for y in range(origin.height)
                   for x in range(DEVICE_PANEL.x + DEVICE_PANEL.width, origin.width)
                   if shot.pixel(origin.x + x, origin.y + y) != DESKTOP
                   and not (area.x <= x < area.x + area.width
                            and area.y <= y < area.y + area.height)]
        self.assertEqual(covered[:20], [])
        uncovered = [(x, y) for y in range(area.y, area.y + area.height)
                     for x in range(DEVICE_PANEL.x + DEVICE_PANEL.width, area.x + area.width)
                     if shot.pixel(origin.x + x, origin.y + y) == DESKTOP]
        self.assertEqual(uncovered[:20], [])

        self.hide_pictures()
        xs.wait_screen(lambda s: s.pixel(x0 + area.width - 1, y0 + area.height - 1) == DESKTOP,
                       what="the photograph to go")


if __name__ == "__main__":
    unittest.main(verbosity=2)
