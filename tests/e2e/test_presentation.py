# SPDX-License-Identifier: GPL-2.0-or-later
"""How the picture reaches the window: on an X server with XRender the server scales it
and moves the running ticker's rows inside the window; what it shows so must be what its
own copy of the picture shows again when the window is exposed, whole or in part. Without
the server's presentation (TAPIX_WINDOW_SURFACE) the window surface shows the same."""

import os
import shutil
import tempfile
import time
import unittest

from Xlib import X, display as xdisplay

from harness import Tapix, XServer, differences, scripted_frame, wait_until
from test_startup_display import varied_screen

POINTER = (600, 300)
POINTER_BOX = (POINTER[0], POINTER[1], POINTER[0] + 15, POINTER[1] + 15)
STRIP_TOP, STRIP_END = 427, 462


class Presentation(unittest.TestCase):
    SCREEN = (1280, 1024)

    def setUp(self):
        self.server = XServer(*self.SCREEN)
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)

    def start(self, arguments=()):
        tapix = Tapix(self.server, arguments, directory=self.directory)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        tapix.move(*POINTER)
        return tapix

    def assert_shows(self, tapix, expected, what):
        found = []

        def same():
            found[:] = differences(tapix.frame(), expected, skip=POINTER_BOX)
            return not found

        self.assertTrue(wait_until(same, timeout=5, step=0.2),
                        f"{what}: {len(found)} pixels differ, first {found[:5]}")

    def end(self, tapix):
        self.assertEqual(tapix.quit_asked()[0], 1)

    def cover(self, left, top, width, height):
        """Maps a window of another client over part of the screen, then takes it away."""
        connection = xdisplay.Display(self.server.display)
        try:
            screen = connection.screen()
            cover = screen.root.create_window(left, top, width, height, 0, screen.root_depth,
                                              background_pixel=screen.white_pixel,
                                              override_redirect=True)
            cover.map()
            connection.sync()
            time.sleep(0.3)
            cover.destroy()
            connection.sync()
        finally:
            connection.close()
        time.sleep(0.3)

    def test_the_moved_ticker_is_what_the_server_shows_again_when_exposed(self):
        tapix = self.start()
        tapix.key("q")  # starts the ticker
        time.sleep(3.0)
        tapix.click(100, 440)  # and a click on it stops it
        time.sleep(0.5)
        moved = tapix.frame(STRIP_TOP, STRIP_END)
        self.assertTrue(any(any(row) for row in moved), "the ticker shows nothing")
        left, top, width, _ = tapix.picture()
        factor = width // 640
        self.cover(left, top + STRIP_TOP * factor, width, (STRIP_END - STRIP_TOP) * factor)
        self.assertEqual(tapix.frame(STRIP_TOP, STRIP_END), moved)
        self.end(tapix)

    def test_a_part_exposed_is_shown_again_and_the_rest_is_left(self):
        path = os.path.join(self.directory, "varied.scr")
        with open(path, "wb") as picture:
            picture.write(varied_screen())
        expected = scripted_frame([path], directory=self.directory)
        tapix = self.start([path])
        self.assert_shows(tapix, expected, "at start")
        left, top, _, _ = tapix.picture()
        # Not on whole picture pixels, so that the exposed area's edges fall inside them.
        self.cover(left + 101, top + 77, 203, 151)
        self.assert_shows(tapix, expected, "after the exposure")
        self.end(tapix)

    def test_a_size_no_whole_factor_fits_is_drawn_and_a_whole_one_again(self):
        expected = scripted_frame([], directory=self.directory)
        tapix = self.start()
        _, _, width, height = tapix.geometry()
        for size in ((1000, 700), (width, height)):
            self.server.run("xdotool", "windowsize", str(tapix.window), *map(str, size))
            self.assertTrue(wait_until(lambda: tapix.geometry()[2:] == size, timeout=5))
            tapix.move(*POINTER)
            self.assert_shows(tapix, expected, f"at {size}")
        self.end(tapix)

    def test_the_window_surface_shows_the_same(self):
        self.server.environment["TAPIX_WINDOW_SURFACE"] = "1"
        expected = scripted_frame([], directory=self.directory)
        tapix = self.start()
        self.assert_shows(tapix, expected, "through the window surface")
        self.end(tapix)


class PresentationAtFactor3(Presentation):
    """A factor whose reciprocal the server's fixed-point transform cannot hold exactly."""

    SCREEN = (1920, 1440)



if __name__ == "__main__":
    unittest.main()
