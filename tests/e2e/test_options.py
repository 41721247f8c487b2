# SPDX-License-Identifier: GPL-2.0-or-later
"""The real program's options: answered without any display, and screen files named with a dash."""

import os
import shutil
import subprocess
import tempfile
import unittest

from harness import TAPIX, Tapix, XServer


def without_display():
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment["SDL_VIDEODRIVER"] = "x11"
    return environment


class AnsweredWithoutDisplay(unittest.TestCase):
    """No window system is there, so any attempt to reach one would end with 255."""

    def run_tapix(self, *arguments):
        return subprocess.run([os.path.abspath(TAPIX), *arguments], env=without_display(),
                              capture_output=True, text=True, timeout=30)

    def test_help_and_version_end_with_0_on_standard_output(self):
        for arguments, first_line in ((["--help"], "Usage: tapix [OPTION]... [--] [FILE.scr [TICKER.txt]]"),
                                      (["-h"], "Usage: tapix [OPTION]... [--] [FILE.scr [TICKER.txt]]"),
                                      (["--version"], "tapix " + os.environ["TAPIX_VERSION"]),
                                      (["-V"], "tapix " + os.environ["TAPIX_VERSION"])):
            with self.subTest(arguments=arguments):
                run = self.run_tapix(*arguments)

                self.assertEqual(run.returncode, 0)
                self.assertEqual(run.stdout.splitlines()[0], first_line)
                self.assertEqual(run.stderr, "")

    def test_an_answer_that_cannot_be_written_ends_with_1_and_says_why(self):
        for name in ("tapix", "tapix-convert"):
            program = os.path.join(os.path.dirname(os.path.abspath(TAPIX)), name)
            for option in ("--help", "--version"):
                for output, reason in (("full", "No space left on device"), ("closed", "Bad file descriptor")):
                    with self.subTest(program=name, option=option, output=output):
                        redirect = ">/dev/full" if output == "full" else ">&-"
                        run = subprocess.run(["sh", "-c", f'"$0" "$1" {redirect}', program, option],
                                             env=without_display(), stderr=subprocess.PIPE, text=True,
                                             timeout=30)

                        self.assertEqual(run.returncode, 1)
                        self.assertEqual(run.stderr, f"{name}: write error: {reason}\n")

    def test_an_unknown_option_ends_with_2_and_one_line_on_standard_error(self):
        run = self.run_tapix("--fullscreen", "pic.scr")

        self.assertEqual(run.returncode, 2)
        self.assertEqual(run.stdout, "")
        self.assertEqual(len(run.stderr.splitlines()), 1)
        self.assertIn("'--fullscreen'", run.stderr)


class DashNamedScreen(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        with open(os.path.join(self.directory, "-pic.scr"), "wb") as screen:
            screen.write(bytes(6912))

    def test_opens_after_the_end_of_options_and_as_dot_slash(self):
        for arguments in (["--", "-pic.scr"], ["./-pic.scr"]):
            with self.subTest(arguments=arguments):
                tapix = Tapix(self.server, arguments, directory=self.directory)
                self.addCleanup(tapix.close)
                tapix.wait_for_window()

                tapix.key("Escape")
                status, out, err = tapix.wait()

                self.assertEqual(status, 1)
                self.assertEqual(err, "")


if __name__ == "__main__":
    unittest.main()
