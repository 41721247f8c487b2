# SPDX-License-Identifier: GPL-2.0-or-later
"""The real window at start-up equals, pixel for pixel, the framebuffer of the same
start-up on the scripted backend (the pointer aside)."""

import os
import shutil
import tempfile
import unittest

from harness import Tapix, XServer, differences, scripted_frame, wait_until

# Where the pointer is parked while the picture is compared; its 16x16 box is skipped.
POINTER = (600, 300)


def pointer_box(x, y):
    return (x, y, x + 15, y + 15)


def varied_screen():
    """A screen file with every attribute value and patterns that differ by row and column."""
    bitmap = bytes((offset * 37 + (offset >> 5) * 11) & 0xFF for offset in range(6144))
    attributes = bytes(range(256)) * 3
    return bitmap + attributes


class StartupDisplay(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)

    def compare_with_scripted(self, arguments, through_shell=None):
        expected = scripted_frame(arguments, directory=self.directory)
        tapix = Tapix(self.server, arguments, directory=self.directory, through_shell=through_shell)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        tapix.move(*POINTER)

        found = []

        def same():
            found[:] = differences(tapix.frame(), expected, skip=pointer_box(*POINTER))
            return not found

        self.assertTrue(wait_until(same, timeout=5, step=0.2), f"{len(found)} pixels differ, first {found[:5]}")
        tapix.key("Escape")
        self.assertEqual(tapix.wait()[0], 1)

    def test_blank_screen(self):
        self.compare_with_scripted([])

    def test_loaded_screen(self):
        path = os.path.join(self.directory, "varied.scr")
        with open(path, "wb") as picture:
            picture.write(varied_screen())
        self.compare_with_scripted([path])

    def test_screen_read_from_a_pipe(self):
        path = os.path.join(self.directory, "varied.scr")
        with open(path, "wb") as picture:
            picture.write(varied_screen())
        self.compare_with_scripted([path], through_shell=f"exec {{tapix}} <(cat '{path}')")


if __name__ == "__main__":
    unittest.main()
