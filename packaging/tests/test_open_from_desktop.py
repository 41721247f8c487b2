# SPDX-License-Identifier: GPL-2.0-or-later
"""A screen file opened from the desktop, as a file manager opens it: the package's files
in the data folders, Tapix the default application, and the real window under Xvfb."""

import os
import signal
import subprocess
import tempfile
import time
import unittest

from desktop_tree import PACKAGE_ROOT, DesktopTree
from harness import XServer, wait_until

SCREEN_BYTES = 6912
SCREEN_TYPE = "image/x-spectrum-scr"


def process_alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().split(") ", 1)[1][0] != "Z"
    except (FileNotFoundError, IndexError):
        return False


class OpenedFromTheDesktop(unittest.TestCase):
    # A launcher and the variables of the desktop it serves.
    LAUNCHERS = {
        "gio open": (["gio", "open"], {}),
        "xdg-open on a GNOME desktop": (["xdg-open"], {"XDG_CURRENT_DESKTOP": "GNOME"}),
    }

    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.tree = DesktopTree()
        self.addCleanup(self.tree.close)
        self.tree.set_default_application(SCREEN_TYPE, "tapix.desktop")
        self.pictures = tempfile.mkdtemp(prefix="tapix-pictures-", dir=self.tree.directory)
        self.screen = os.path.join(self.pictures, "sunset.scr")
        with open(self.screen, "wb") as file:
            file.write(bytes(range(256)) * (SCREEN_BYTES // 256))

    def open_with(self, launcher):
        command, variables = self.LAUNCHERS[launcher]
        environment = dict(self.tree.environment, DISPLAY=self.server.display, **variables)
        started = time.monotonic()
        # The launcher returns at once; the program it starts keeps whatever output it
        # was given, so none is a pipe that this test would wait on.
        with tempfile.TemporaryFile(mode="w+") as messages:
            launched = subprocess.run([*command, self.screen], env=environment, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=messages, timeout=60)
            messages.seek(0)
            self.assertEqual(launched.returncode, 0, f"{launcher}: {messages.read()}")
        windows = []
        found = wait_until(lambda: windows.extend(self.server.run(
            "xdotool", "search", "--name", "^Tapix", check=False).stdout.split()) or windows,
                           timeout=15)
        self.assertTrue(found, f"{launcher}: no Tapix window appeared")
        window = windows[0]
        pid = int(self.server.run("xdotool", "getwindowpid", window).stdout)
        self.addCleanup(self.end, pid)
        return window, pid, time.monotonic() - started

    def end(self, pid):
        if process_alive(pid):
            os.kill(pid, signal.SIGKILL)

    def test_the_installed_tapix_starts_on_the_file_and_escape_ends_it(self):
        for launcher in self.LAUNCHERS:
            with self.subTest(launcher=launcher):
                window, pid, seconds = self.open_with(launcher)
                print(f"{launcher}: window up in {seconds:.2f} s")

                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    arguments = cmdline.read().decode().split("\0")[:-1]
                executable = os.readlink(f"/proc/{pid}/exe")
                self.server.run("xdotool", "mousemove", "--window", window, "20", "20")
                self.server.run("xdotool", "key", "Escape")

                self.assertEqual(executable, os.path.realpath(os.path.join(PACKAGE_ROOT, "usr", "bin", "tapix")))
                self.assertEqual(arguments[1:], ["--", self.screen])
                self.assertTrue(wait_until(lambda: not process_alive(pid), timeout=10))

    def test_the_window_title_names_the_file(self):
        window, _, _ = self.open_with("gio open")

        title = self.server.run("xdotool", "getwindowname", window).stdout.strip()

        self.assertEqual(title, "Tapix - sunset.scr")


if __name__ == "__main__":
    unittest.main()
