# SPDX-License-Identifier: GPL-2.0-or-later
"""A whole editing session in the real window with real input: after each step the
window equals the scripted run of the same steps, and the files written equal the
scripted run's byte for byte."""

import os
import shutil
import tempfile
import time
import unittest

from harness import Tapix, XServer, differences, scripted_frame, wait_until

HARMLESS = (520, 300)  # where keys are typed: no region that a key would reach
TAPIX_CPP = os.path.join(os.path.dirname(__file__), "..", "..", "app", "tapix.cpp")


def click(x, y, button=1):
    return ("click", x, y, button)


def key(name, code):
    return ("key", name, code)


# Each step: what the user does, and how long the program may take to settle after it.
SESSION = [
    ("stop the ticker before it starts", click(100, 440), 0.6),
    ("select cell (2, 1)", click(40, 40), 0.3),
    ("set pixel (0, 0)", click(512, 16), 0.4),
    ("set pixel (2, 2)", click(552, 56), 0.4),
    ("set pixel (7, 7)", click(632, 136), 0.4),
    ("clear pixel (2, 2)", click(552, 56, button=3), 0.4),
    ("paper blue", click(540, 176), 0.5),
    ("ink yellow", click(600, 256), 0.5),
    ("bright", click(560, 304), 0.5),
    ("invert", key("i", ord("i")), 0.5),
    ("copy", key("c", ord("c")), 0.5),
    ("select cell (6, 5)", click(100, 100), 0.3),
    ("paste", key("p", ord("p")), 0.5),
    ("save", key("s", ord("s")), 0.5),
    ("sprite listing", key("z", ord("z")), 0.5),
    ("preview in black and white", key("w", ord("w")), 1.6),
]


def scripted_passes(steps):
    """The passes that the scripted backend plays for the steps: a press and a release
    for a click, one pass with the key for a key."""
    passes = []
    for _, action, _ in steps:
        if action[0] == "click":
            _, x, y, button = action
            mask = 1 if button == 1 else 2
            passes += [f"{x},{y},{mask}", f"{x},{y},0"]
        else:
            passes.append(f"{HARMLESS[0]},{HARMLESS[1]},0,{action[2]}")
    return [word for one in passes for word in ("--pass", one)]


class Session(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.real_directory = tempfile.mkdtemp(prefix="tapix-e2e-real-")
        self.scripted_directory = tempfile.mkdtemp(prefix="tapix-e2e-scripted-")
        self.addCleanup(shutil.rmtree, self.real_directory, True)
        self.addCleanup(shutil.rmtree, self.scripted_directory, True)
        for directory in (self.real_directory, self.scripted_directory):
            shutil.copy(TAPIX_CPP, directory)

    def test_every_step_shows_and_writes_what_the_scripted_run_does(self):
        tapix = Tapix(self.server, directory=self.real_directory)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        pointer = HARMLESS

        for done in range(1, len(SESSION) + 1):
            name, action, settle = SESSION[done - 1]
            with self.subTest(step=name):
                if action[0] == "click":
                    _, x, y, button = action
                    tapix.click(x, y, button)
                    pointer = (x, y)
                else:
                    if pointer != HARMLESS:
                        tapix.move(*HARMLESS)
                        pointer = HARMLESS
                        time.sleep(0.1)
                    tapix.key(action[1])
                if name.startswith("preview"):
                    time.sleep(0.4)
                    during = tapix.frame()
                    view = {during[y][x] for y in range(16, 400) for x in range(512)}
                    self.assertLessEqual(view, {0, 15}, "the preview shows only black and white")
                time.sleep(settle)

                for stale in os.listdir(self.scripted_directory):
                    if stale.endswith((".scr", ".spr")):
                        os.remove(os.path.join(self.scripted_directory, stale))
                expected = scripted_frame(scripted_passes(SESSION[:done]), directory=self.scripted_directory)
                skip = (pointer[0], pointer[1], pointer[0] + 15, pointer[1] + 15)
                found = []

                def same():
                    found[:] = differences(tapix.frame(), expected, skip=skip)
                    return not found

                self.assertTrue(wait_until(same, timeout=3, step=0.3),
                                f"{len(found)} pixels differ, first {found[:5]}")

        for name in ("0001.scr", "0002.spr"):
            with open(os.path.join(self.real_directory, name), "rb") as real, \
                    open(os.path.join(self.scripted_directory, name), "rb") as scripted:
                self.assertEqual(real.read(), scripted.read(), name)

        tapix.key("Escape")
        self.assertEqual(tapix.wait()[0], 1)


if __name__ == "__main__":
    unittest.main()
