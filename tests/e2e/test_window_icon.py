# SPDX-License-Identifier: GPL-2.0-or-later
"""The window's icon as the window manager reads it: _NET_WM_ICON with the icon at every
size a task bar or window switcher shows, each with the dots of the design."""

import unittest

from Xlib import X, display as xdisplay

from harness import Tapix, XServer

SIZES = (16, 32, 48, 64, 128)
# The icon's 5x7 dots: the font's T in light red above the logo's five colours.
LIGHT_RED = 0xFF5555
COLOUR_ROW = (LIGHT_RED, 0xFFFF55, 0x55FF55, 0x5555FF, 0xFFFFFF)
T_ROWS = ("#####", "..#..", "..#..", "..#..", "..#..", "..#..")


def expected_dot(column, row):
    if row == 6:
        return COLOUR_ROW[column]
    return LIGHT_RED if T_ROWS[row][column] == "#" else 0x000000


class WindowIcon(unittest.TestCase):
    def test_the_window_carries_the_icon_at_every_size(self):
        server = XServer()
        self.addCleanup(server.close)
        tapix = Tapix(server)
        self.addCleanup(tapix.close)
        window_id = tapix.wait_for_window()

        connection = xdisplay.Display(server.display)
        self.addCleanup(connection.close)
        window = connection.create_resource_object("window", window_id)
        prop = window.get_full_property(connection.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        self.assertIsNotNone(prop, "no _NET_WM_ICON on the window")
        values = list(prop.value)

        icons = {}
        while values:
            width, height = values[0], values[1]
            icons[(width, height)] = values[2:2 + width * height]
            values = values[2 + width * height:]
        self.assertEqual(sorted(icons), [(size, size) for size in SIZES])
        for size in SIZES:
            with self.subTest(size=size):
                pixels = icons[(size, size)]
                pitch = size // 8
                left, top = (size - 5 * pitch) // 2, (size - 7 * pitch) // 2
                for row in range(7):
                    for column in range(5):
                        x, y = left + column * pitch + pitch // 2, top + row * pitch + pitch // 2
                        self.assertEqual(pixels[y * size + x], 0xFF000000 | expected_dot(column, row),
                                         f"dot {column},{row} at {x},{y}")
                self.assertLess(pixels[0] >> 24, 0xFF, "the tile's corner is rounded off")


if __name__ == "__main__":
    unittest.main()
