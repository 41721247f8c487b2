"""The real program at its edges: a lost display, pipes, signals, failed saves, odd keys."""

import os
import signal
import subprocess
import tempfile
import time
import unittest

from harness import TAPIX, Tapix, XServer, wait_until


class DisplayLoss(unittest.TestCase):
    def test_a_killed_x_server_ends_the_program_within_a_second_with_a_line(self):
        server = XServer()
        tapix = Tapix(server)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        time.sleep(0.3)

        server.process.kill()
        server.process.wait()
        killed = time.monotonic()
        status, _, err = tapix.wait(timeout=10)
        took = time.monotonic() - killed

        self.assertLess(took, 1.0)
        self.assertEqual(status, 1)
        self.assertIn("tapix: the display connection was lost", err)


SAVE_BUTTON = (560, 432)
HARMLESS = (520, 300)


class Keys(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)

    def start(self):
        tapix = Tapix(self.server)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        return tapix

    def test_alt_with_a_letter_is_an_extended_key_and_runs_nothing(self):
        tapix = self.start()
        tapix.move(*HARMLESS)

        for name in ("alt+s", "alt+z", "alt+S", "alt+b"):
            tapix.key(name)
        time.sleep(0.5)
        tapix.key("Escape")
        status, _, _ = tapix.wait()

        self.assertEqual(status, 1)
        self.assertEqual(os.listdir(tapix.directory), [])

    def test_a_letter_outside_ascii_runs_the_button_under_the_pointer(self):
        for name in ("Cyrillic_ka", "sterling", "eacute"):
            with self.subTest(name):
                tapix = self.start()
                tapix.move(*SAVE_BUTTON)
                time.sleep(0.2)

                tapix.key(name)
                saved = wait_until(lambda: os.path.exists(os.path.join(tapix.directory, "0001.scr")))
                tapix.key("Escape")
                tapix.wait()

                self.assertTrue(saved)


if __name__ == "__main__":
    unittest.main()
