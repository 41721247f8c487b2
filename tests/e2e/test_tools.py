# SPDX-License-Identifier: GPL-2.0-or-later
"""The drawing tools in the real window: each tool drawn with the real pointer and
checked byte for byte in the screen it saves, the brush, Shift at the release, the
looks of F10, F11 and F12 read back from the window, and the unsaved-work prompt for ESC
and for the window manager's close request."""

import os
import shutil
import tempfile
import time
import unittest

from harness import Tapix, XServer, wait_until

HARMLESS = (520, 300)


def view(x, y):
    """The display position of Spectrum pixel (x, y) in the screen view."""
    return 2 * x, 16 + 2 * y


def pixel(screen, x, y):
    """Whether Spectrum pixel (x, y) of a .scr file's interleaved bitmap is set."""
    offset = ((y & 0xC0) << 5) | ((y & 0x07) << 8) | ((y & 0x38) << 2) | (x >> 3)
    return screen[offset] & (0x80 >> (x & 7)) != 0


def set_pixels(screen):
    return sum(bin(byte).count("1") for byte in screen[:6144])


class Tools(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)

    def start(self, arguments=()):
        tapix = Tapix(self.server, arguments=arguments, directory=self.directory)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        tapix.move(*HARMLESS)
        return tapix

    def key(self, tapix, name):
        tapix.move(*HARMLESS)
        tapix.key(name)
        time.sleep(0.15)

    def drag(self, tapix, points, button=1, shift_at_release=False):
        tapix.move(*view(*points[0]))
        time.sleep(0.05)
        self.server.run("xdotool", "mousedown", str(button))
        for point in points[1:]:
            time.sleep(0.05)
            tapix.move(*view(*point))
        time.sleep(0.1)
        if shift_at_release:
            self.server.run("xdotool", "keydown", "shift")
            time.sleep(0.05)
        self.server.run("xdotool", "mouseup", str(button))
        time.sleep(0.1)
        if shift_at_release:
            self.server.run("xdotool", "keyup", "shift")
        time.sleep(0.1)

    def saved(self, tapix, number):
        self.key(tapix, "s")
        name = os.path.join(self.directory, f"{number:04X}.scr")
        self.assertTrue(wait_until(lambda: os.path.exists(name), timeout=5), name)
        time.sleep(0.1)
        with open(name, "rb") as file:
            return file.read()

    def test_each_tool_draws_what_it_names_and_undo_takes_back_one_gesture(self):
        tapix = self.start()
        self.key(tapix, "F4")
        self.drag(tapix, [(10, 10), (30, 15), (60, 20)])
        self.key(tapix, "F5")
        self.drag(tapix, [(100, 10), (120, 30)], shift_at_release=True)
        self.key(tapix, "F6")
        self.drag(tapix, [(150, 10), (180, 40)])
        self.key(tapix, "F3")
        self.drag(tapix, [(10, 100), (200, 100)])
        screen = self.saved(tapix, 1)

        # The line from the press to the release, both ends included.
        self.assertTrue(pixel(screen, 10, 10) and pixel(screen, 60, 20))
        # The filled box, every pixel of it.
        self.assertTrue(all(pixel(screen, x, y) for x in range(100, 121) for y in range(10, 31)))
        # The ellipse's outline touches its box's sides and leaves the middle clear.
        self.assertTrue(any(pixel(screen, 150, y) for y in range(10, 41)))
        self.assertTrue(any(pixel(screen, x, 40) for x in range(150, 181)))
        self.assertFalse(pixel(screen, 165, 25))
        # A fast pen stroke leaves no gap.
        self.assertTrue(all(pixel(screen, x, 100) for x in range(10, 201)))

        self.key(tapix, "ctrl+z")
        after_undo = self.saved(tapix, 2)
        self.assertFalse(any(pixel(after_undo, x, 100) for x in range(10, 201)))
        self.assertTrue(pixel(after_undo, 10, 10))
        self.assertEqual(tapix.quit_asked()[0], 1)

    def test_fill_and_the_brush_painted_with_its_kept_fields(self):
        tapix = self.start()
        self.key(tapix, "F9")
        tapix.click(600, 160 + 16 * 2 + 4)  # the brush's ink: red
        time.sleep(0.3)
        self.drag(tapix, [(4, 4), (60, 4)])  # paint cells 0..7 of row 0
        self.key(tapix, "F7")
        self.drag(tapix, [(128, 150), (128, 150)])  # fill the whole empty screen
        screen = self.saved(tapix, 1)

        self.assertEqual(set_pixels(screen), 256 * 192)
        attributes = screen[6144:]
        # Paint gave ink 2 and kept paper 7; the fill then gave every cell the same brush.
        self.assertEqual(attributes[0], 0x3A)
        self.assertEqual(set(attributes), {0x3A})
        self.assertEqual(tapix.quit_asked()[0], 1)

    def test_text_types_into_cells_and_escape_goes_back_to_select(self):
        tapix = self.start()
        self.key(tapix, "F8")
        tapix.click(*view(26, 18))  # cell (3, 2)
        time.sleep(0.2)
        for name in ("H", "i"):
            self.key(tapix, name)
        self.key(tapix, "Escape")
        self.assertIsNone(tapix.process.poll(), "ESC in Text leaves Text, not the program")
        screen = self.saved(tapix, 1)
        # Line 1 of cell (3, 2) holds the top row of H: pixel rows y = 17.
        self.assertTrue(pixel(screen, 24 + 1, 17) and pixel(screen, 24 + 5, 17))
        self.assertFalse(pixel(screen, 24 + 0, 17))
        self.assertEqual(tapix.quit_asked()[0], 1)

    def test_spectrum_colours_flash_and_grid_show_in_the_window(self):
        screen_file = os.path.join(self.directory, "in.scr")
        with open(screen_file, "wb") as file:
            # Cell (0, 0) flashes: paper 7, ink 0; every other cell white paper.
            file.write(bytes(6144) + bytes([0xB8]) + bytes([0x38]) * 767)
        tapix = self.start([screen_file])
        box = tapix.picture()
        scale = box[2] // 640

        def shown(x, y):
            rx, ry = box[0] + x * scale + scale // 2, box[1] + y * scale + scale // 2
            return self.server.screenshot(rows=(ry, ry + 1))[ry][rx]

        self.assertEqual(shown(40, 40), 0xAAAAAA)  # the PC's light grey for white paper
        self.key(tapix, "F11")
        self.assertTrue(wait_until(lambda: shown(40, 40) == 0xC0C0C0, timeout=3))
        self.key(tapix, "F10")
        self.assertTrue(wait_until(lambda: shown(0, 32) == 0x000000, timeout=3))
        self.key(tapix, "F12")
        # The flashing cell shows its black ink as paper within a phase or two.
        self.assertTrue(wait_until(lambda: shown(6, 22) == 0x000000, timeout=3, step=0.05))
        self.assertTrue(wait_until(lambda: shown(6, 22) == 0xC0C0C0, timeout=3, step=0.05))
        # None of it is in the image: nothing is unsaved, so one ESC ends the program.
        tapix.move(*HARMLESS)
        tapix.key("Escape")
        self.assertEqual(tapix.wait()[0], 1)

    def test_unsaved_work_asks_before_escape_or_a_close_ends_the_program(self):
        tapix = self.start()
        self.key(tapix, "i")
        self.key(tapix, "Escape")
        time.sleep(0.5)
        self.assertIsNone(tapix.process.poll(), "the first ESC asks")
        self.key(tapix, "Escape")
        self.assertEqual(tapix.wait()[0], 1)

        again = self.start()
        self.key(again, "i")
        again.close_window()
        time.sleep(0.5)
        self.assertIsNone(again.process.poll(), "the first close request asks")
        again.close_window()
        self.assertEqual(again.wait()[0], 1)


if __name__ == "__main__":
    unittest.main()
