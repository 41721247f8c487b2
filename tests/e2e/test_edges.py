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


if __name__ == "__main__":
    unittest.main()
