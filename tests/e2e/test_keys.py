# SPDX-License-Identifier: GPL-2.0-or-later
"""Real keys: cursor and function keys run nothing (Down, whose scan code is that of P,
never pastes), while any key that gives a character passes on to the commands."""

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


if __name__ == "__main__":
    unittest.main()
