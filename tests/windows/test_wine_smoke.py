# SPDX-License-Identifier: GPL-2.0-or-later
"""The real tapix.exe under Wine in a virtual X server: start, select a cell, set a pixel,
draw a line with the Line tool, save, list the sprites, ESC. The window must equal the
scripted run of the same steps pixel for pixel, the files must equal the scripted run's
byte for byte, and the exit status is 1. The answers to the command line come on the
standard streams alone, with no window.
   TAPIX_EXE=... TAPIX_SCRIPTED_RUN=... python3 -m unittest test_wine_smoke"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import Tapix, XServer, differences, scripted_frame, wait_until  # noqa: E402

TAPIX_EXE = os.environ.get("TAPIX_EXE", "build-windows/tapix.exe")
TAPIX_CPP = os.path.join(os.path.dirname(__file__), "..", "..", "app", "tapix.cpp")
HARMLESS = (520, 300)

# Each step: a click at a screen pixel, a drag with the left button from one to another,
# or a key typed with the pointer out of the way.
STEPS = [
    ("stop the ticker before it starts", ("click", 100, 440)),
    ("select cell (2, 1)", ("click", 40, 40)),
    ("set pixel (0, 0)", ("click", 512, 16)),
    ("choose Line", ("key", "F4")),
    ("draw a line across the screen", ("drag", 20, 40, 400, 300)),
    ("save", ("key", "s")),
    ("sprite listing", ("key", "z")),
]


# The scripted run's codes of the keys typed: a character, or an extended key's scan code.
EXTENDED_KEY = 0x1000
KEY_CODES = {"F4": EXTENDED_KEY | 62}


def scripted_passes(steps):
    passes = []
    for _, action in steps:
        if action[0] == "click":
            passes += [f"{action[1]},{action[2]},1", f"{action[1]},{action[2]},0"]
        elif action[0] == "drag":
            passes += [f"{action[1]},{action[2]},1", f"{action[3]},{action[4]},1",
                       f"{action[3]},{action[4]},0"]
        else:
            code = KEY_CODES.get(action[1], None) or ord(action[1])
            passes.append(f"{HARMLESS[0]},{HARMLESS[1]},0,{code}")
    return [word for one in passes for word in ("--pass", one)]


class WineTapix(Tapix):
    """tapix.exe started through wine in its own folder."""

    def __init__(self, server, directory):
        self.server = server
        self.owns_directory = False
        self.directory = directory
        self.started = time.monotonic()
        environment = dict(server.environment, WINEDEBUG="-all")
        self.process = subprocess.Popen(["wine", os.path.abspath(TAPIX_EXE)], cwd=directory,
                                        env=environment, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.window = None


class WineSmoke(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.real_directory = tempfile.mkdtemp(prefix="tapix-wine-real-")
        self.scripted_directory = tempfile.mkdtemp(prefix="tapix-wine-scripted-")
        self.addCleanup(shutil.rmtree, self.real_directory, True)
        self.addCleanup(shutil.rmtree, self.scripted_directory, True)
        for directory in (self.real_directory, self.scripted_directory):
            shutil.copy(TAPIX_CPP, directory)

    def test_the_command_lines_answers_open_no_window(self):
        environment = dict(self.server.environment, WINEDEBUG="-all")
        for arguments, status, stream, first_line in (
                (["--help"], 0, "stdout", "Usage: tapix [OPTION]... [--] [FILE.scr [TICKER.txt]]"),
                (["--bogus"], 2, "stderr", "tapix: unknown option '--bogus'")):
            # A message box would wait for a click until the timeout.
            answer = subprocess.run(["wine", os.path.abspath(TAPIX_EXE)] + arguments,
                                    cwd=self.real_directory, env=environment,
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(answer.returncode, status, arguments)
            self.assertTrue(getattr(answer, stream).startswith(first_line),
                            getattr(answer, stream)[:200])

    def test_a_session_shows_and_writes_what_the_scripted_run_does(self):
        tapix = WineTapix(self.server, self.real_directory)
        self.addCleanup(tapix.close)
        tapix.wait_for_window(timeout=60)
        self.assertTrue(wait_until(lambda: tapix.geometry()[2] >= 640, timeout=10))
        pointer = HARMLESS
        for name, action in STEPS:
            if action[0] == "click":
                tapix.click(action[1], action[2])
                pointer = action[1:]
            elif action[0] == "drag":
                tapix.move(action[1], action[2])
                time.sleep(0.1)
                self.server.run("xdotool", "mousedown", "1")
                time.sleep(0.2)
                tapix.move(action[3], action[4])
                time.sleep(0.2)
                self.server.run("xdotool", "mouseup", "1")
                pointer = action[3:]
            else:
                tapix.move(*HARMLESS)
                pointer = HARMLESS
                time.sleep(0.1)
                tapix.key(action[1])
            time.sleep(0.6)

        expected = scripted_frame(scripted_passes(STEPS), directory=self.scripted_directory)
        skip = (pointer[0], pointer[1], pointer[0] + 15, pointer[1] + 15)
        found = []

        def same():
            found[:] = differences(tapix.frame(), expected, skip=skip)
            return not found

        self.assertTrue(wait_until(same, timeout=5, step=0.3),
                        f"{len(found)} pixels differ, first {found[:5]}")
        for name in ("0001.scr", "0002.spr"):
            with open(os.path.join(self.real_directory, name), "rb") as real, \
                    open(os.path.join(self.scripted_directory, name), "rb") as scripted:
                self.assertEqual(real.read(), scripted.read(), name)
        leftovers = set(os.listdir(self.real_directory)) - {"tapix.cpp", "0001.scr", "0002.spr"}
        self.assertEqual(leftovers, set(), "no temporary file is left behind")

        # Everything drawn was saved: one ESC ends the program.
        tapix.key("Escape")
        self.assertEqual(tapix.wait(timeout=30)[0], 1)


if __name__ == "__main__":
    unittest.main()
