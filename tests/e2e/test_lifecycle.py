# SPDX-License-Identifier: GPL-2.0-or-later
"""The real program's start and end: its window, ESC, a missing screen file, no display."""

import os
import subprocess
import time
import unittest
from concurrent.futures import ThreadPoolExecutor

from harness import SCREEN_HEIGHT, SCREEN_WIDTH, TAPIX, Tapix, XServer


class Lifecycle(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)

    def test_window_is_a_whole_multiple_of_640_by_480_and_escape_ends_with_1(self):
        tapix = Tapix(self.server)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        _, _, width, height = tapix.geometry()

        tapix.key("Escape")
        status, out, err = tapix.wait()

        factor = width // SCREEN_WIDTH
        self.assertGreaterEqual(factor, 1)
        self.assertEqual((width, height), (SCREEN_WIDTH * factor, SCREEN_HEIGHT * factor))
        self.assertEqual(status, 1)
        self.assertEqual(out, "")

    def test_closing_the_window_ends_as_escape_does(self):
        tapix = Tapix(self.server)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()

        tapix.close_window()
        status, out, _ = tapix.wait()

        self.assertEqual(status, 1)
        self.assertEqual(out, "")

    def test_a_missing_screen_file_ends_with_2_and_a_message_naming_it(self):
        tapix = Tapix(self.server, ["no-such-picture.scr"])
        self.addCleanup(tapix.close)

        status, out, err = tapix.wait()

        self.assertEqual(status, 2)
        self.assertEqual(out, "")
        self.assertIn("no-such-picture.scr", err)


class QuietEnd(unittest.TestCase):
    def test_ending_at_once_after_a_key_woke_the_program_prints_nothing(self):
        # A key that comes while the program sleeps on its events wakes it through a second
        # connection to the server, and ESC takes the window away at once: the server may
        # handle the wake-up after the window is gone. Each start has a server of its own,
        # so that ESC goes to its window; several at a time keep the server busy.
        def start_and_escape(_):
            server = XServer()
            tapix = Tapix(server)
            try:
                tapix.wait_for_window()
                tapix.wait_until_drawn()
                time.sleep(0.3)
                tapix.key("Escape")
                return tapix.wait()
            finally:
                tapix.close()
                server.close()

        with ThreadPoolExecutor(4) as starts:
            ends = list(starts.map(start_and_escape, range(40)))

        self.assertEqual([(status, err) for status, _, err in ends if (status, err) != (1, "")], [])


class WithoutDisplay(unittest.TestCase):
    def test_prints_the_mouse_message_and_ends_with_255(self):
        environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment["SDL_VIDEODRIVER"] = "x11"

        run = subprocess.run([os.path.abspath(TAPIX)], env=environment, capture_output=True, text=True,
                             timeout=30)

        self.assertEqual(run.returncode, 255)
        self.assertEqual(run.stdout, "Mouse not installed !\n")
        # One line of the program's own; its end is SDL's reason, which SDL words.
        self.assertRegex(run.stderr, r"\Atapix: no display could be opened: [^\n]+\n\Z")


if __name__ == "__main__":
    unittest.main()
