# SPDX-License-Identifier: GPL-2.0-or-later
"""Real keys: cursor and function keys run nothing (Down, whose scan code is that of P,
never pastes), while any key that gives a character passes on to the commands."""

import os
import shutil
import tempfile
import time
import unittest

from harness import Tapix, XServer, differences, scripted_frame, wait_until

HARMLESS = (520, 300)
POINTER_BOX = (HARMLESS[0], HARMLESS[1], HARMLESS[0] + 15, HARMLESS[1] + 15)
STRIP = (0, 427, 511, 461)


class Keys(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)

    def test_extended_keys_run_nothing_and_a_letter_starts_the_ticker(self):
        expected = scripted_frame([], directory=self.directory)
        tapix = Tapix(self.server, directory=self.directory)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        tapix.move(*HARMLESS)

        # The cursor and function keys have work of their own (tests/e2e/test_tools.py).
        for name in ("Home", "End", "Prior", "Next", "Insert", "Delete"):
            tapix.key(name)
        time.sleep(0.5)
        found = []

        def unchanged():
            found[:] = differences(tapix.frame(), expected, skip=POINTER_BOX)
            return not found

        self.assertTrue(wait_until(unchanged, timeout=3, step=0.3), f"{len(found)} pixels differ, first {found[:5]}")

        tapix.key("q")
        time.sleep(0.5)
        moved = differences(tapix.frame(), expected, skip=POINTER_BOX)
        self.assertTrue(moved)
        self.assertTrue(all(STRIP[0] <= x <= STRIP[2] and STRIP[1] <= y <= STRIP[3] for x, y, _, _ in moved),
                        "only the ticker strip changes")

        tapix.key("Escape")
        self.assertEqual(tapix.wait()[0], 1)


SAVE_BUTTON = (560, 432)
CELL = (40, 40)
ZOOM_PIXEL = (512 + 16 * 3 + 8, 16 + 16 * 3 + 8)
PHYSICAL_S = "39"  # the key engraved S, by its key code


def blank_screen():
    return bytes(6144) + bytes([0x38]) * 768


class Layouts(unittest.TestCase):
    """Ctrl shortcuts follow the key engraved with the letter, whatever alphabet the
    layout types; AltGr gives characters."""

    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)

    def start(self, through_shell=None):
        tapix = Tapix(self.server, directory=self.directory, through_shell=through_shell)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        tapix.wait_until_drawn()
        return tapix

    @staticmethod
    def zoom_pixel(tapix):
        x, y = ZOOM_PIXEL
        return tapix.frame(y, y + 1)[0][x]

    def saved(self, name):
        path = os.path.join(self.directory, name)
        self.assertTrue(wait_until(lambda: os.path.exists(path)), f"{name} was not saved")
        with open(path, "rb") as screen:
            return screen.read()

    def test_undo_and_redo_on_the_keys_engraved_z_and_y(self):
        # The keys engraved Z and Y: their letters where the layout types Latin ones, else
        # their key codes (Russian keyboards are engraved as US ones).
        cases = [("us", 1, "ctrl+z", "ctrl+y"), ("de", 1, "ctrl+z", "ctrl+y"),
                 ("fr", 1, "ctrl+z", "ctrl+y"), ("ru", 1, "ctrl+52", "ctrl+29"),
                 ("us,ru", 2, "ctrl+52", "ctrl+29")]
        for layouts, group, undo, redo in cases:
            with self.subTest(layouts=layouts, group=group):
                for name in os.listdir(self.directory):
                    os.remove(os.path.join(self.directory, name))
                self.server.layout(layouts, group=group)
                tapix = self.start()
                tapix.click(*CELL)
                # The zoom view shows the cell selected: its paper.
                self.assertTrue(wait_until(lambda: self.zoom_pixel(tapix) not in (0, None)), "no cell shown")
                before = self.zoom_pixel(tapix)
                tapix.click(*ZOOM_PIXEL)
                tapix.move(*SAVE_BUTTON)  # the pointer drawn in the window would hide the pixel
                self.assertTrue(wait_until(lambda: self.zoom_pixel(tapix) != before), "no pixel drawn")

                tapix.key(undo)
                tapix.key(PHYSICAL_S)
                undone = self.saved("0001.scr")
                tapix.key(redo)
                tapix.key(PHYSICAL_S)
                redone = self.saved("0002.scr")
                tapix.key("Escape")
                tapix.wait()

                self.assertTrue(undone == blank_screen(), "the undo did not take the pixel back")
                self.assertTrue(redone != blank_screen(), "the redo did not draw the pixel again")
                self.assertEqual(sorted(os.listdir(self.directory)), ["0001.scr", "0002.scr"])

    def test_altgr_gives_characters_that_run_the_button_and_alt_an_extended_key(self):
        self.server.layout("de")
        tapix = self.start()
        tapix.move(*SAVE_BUTTON)

        for number, name in enumerate(("at", "EuroSign", "braceleft"), start=1):
            tapix.key(name)
            self.saved(f"{number:04X}.scr")
        tapix.key("alt+s")
        tapix.key("Escape")
        self.assertEqual(tapix.wait()[0], 1)

        self.assertEqual(sorted(os.listdir(self.directory)), ["0001.scr", "0002.scr", "0003.scr"])

    def test_keys_outside_latin_1_give_characters_when_the_named_input_method_is_not_running(self):
        for layout, name in (("ru", "Cyrillic_ya"), ("de", "EuroSign")):
            with self.subTest(layout=layout):
                for entry in os.listdir(self.directory):
                    os.remove(os.path.join(self.directory, entry))
                self.server.layout(layout)
                tapix = self.start(through_shell="XMODIFIERS=@im=absent exec {tapix}")
                tapix.move(*SAVE_BUTTON)

                tapix.key(name)
                self.saved("0001.scr")
                tapix.key("Escape")
                self.assertEqual(tapix.wait()[0], 1)


if __name__ == "__main__":
    unittest.main()
