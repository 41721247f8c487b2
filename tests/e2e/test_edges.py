# SPDX-License-Identifier: GPL-2.0-or-later
"""The real program at its edges: a lost display, pipes, signals, failed saves, odd keys."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import TAPIX, Tapix, XServer, differences, scripted_frame, wait_until

SAVE_BUTTON = (560, 432)
HARMLESS = (520, 300)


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

    def test_a_leave_signal_saves_the_work_and_ends_within_2_seconds_while_the_x_server_is_stopped(self):
        # A stopped server holds every call into it: the pass in progress never ends.
        # Stop the ticker, select a cell, set a pixel: each shown before the next click.
        steps = [(100, 440), (40, 40), (512, 16)]
        passes = [["--pass", f"{x},{y},1", "--pass", f"{x},{y},0"] for x, y in steps]
        for way in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=way.name):
                server = XServer()
                self.addCleanup(server.close)
                directory = tempfile.mkdtemp(prefix="tapix-e2e-")
                self.addCleanup(shutil.rmtree, directory, True)
                # The file as the scripted run saves the same screen with S.
                scripted_frame(sum(passes, []) + ["--pass", "520,300,0," + str(ord("s"))], directory=directory)
                with open(os.path.join(directory, "0001.scr"), "rb") as saved:
                    expected_file = saved.read()
                os.remove(os.path.join(directory, "0001.scr"))
                tapix = Tapix(server, directory=directory)
                self.addCleanup(tapix.close)
                tapix.wait_for_window()
                tapix.wait_until_drawn()
                for done, (x, y) in enumerate(steps, 1):
                    expected = scripted_frame(sum(passes[:done], []), directory=directory)
                    tapix.click(x, y)
                    tapix.move(*HARMLESS)
                    found = []

                    def shown():
                        found[:] = differences(tapix.frame(), expected, skip=(520, 300, 535, 315))
                        return not found

                    self.assertTrue(wait_until(shown, timeout=5, step=0.2),
                                    f"{len(found)} pixels differ, first {found[:5]}")

                server.process.send_signal(signal.SIGSTOP)
                self.addCleanup(server.process.send_signal, signal.SIGCONT)
                asked = time.monotonic()
                tapix.process.send_signal(way)
                status, _, err = tapix.wait(timeout=10)
                took = time.monotonic() - asked
                server.process.send_signal(signal.SIGCONT)

                self.assertLess(took, 2.0)
                self.assertEqual(status, 1)
                self.assertIn(f"tapix: unsaved work saved as '0001.scr' before leaving on {way.name}\n", err)
                self.assertEqual(sorted(os.listdir(directory)), ["0001.scr"])
                with open(os.path.join(directory, "0001.scr"), "rb") as saved:
                    self.assertEqual(saved.read(), expected_file)


def without_display(**extra):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    environment.update(extra)
    return environment


class NoDisplay(unittest.TestCase):
    def run_tapix(self, environment, **options):
        return subprocess.run([os.path.abspath(TAPIX)], env=environment, capture_output=True, text=True,
                              timeout=30, **options)

    def test_the_line_says_why_and_the_wayland_library_keeps_quiet(self):
        cases = [
            ({}, "tapix: no display could be opened: DISPLAY is not set\n"),
            ({"DISPLAY": ":9999"}, "tapix: no display could be opened: the X display ':9999' cannot be reached\n"),
            ({"WAYLAND_DISPLAY": "wayland-77"},
             "tapix: no display could be opened: DISPLAY is not set; "
             "the Wayland display 'wayland-77' cannot be reached\n"),
        ]
        for extra, line in cases:
            with self.subTest(extra):
                environment = without_display(**extra)
                environment.pop("XDG_RUNTIME_DIR", None)
                run = self.run_tapix(environment)
                self.assertEqual(run.returncode, 255)
                self.assertEqual(run.stdout, "Mouse not installed !\n")
                self.assertEqual(run.stderr, line)

    def test_a_closed_standard_output_does_not_end_the_program_with_sigpipe(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            run = subprocess.run([os.path.abspath(TAPIX)], env=without_display(), stdout=write_end,
                                 stderr=subprocess.PIPE, timeout=30)
        finally:
            os.close(write_end)
        self.assertEqual(run.returncode, 255)


class Depths(unittest.TestCase):
    def test_a_30_bit_display_shows_the_picture(self):
        server = XServer(depth=30)
        self.addCleanup(server.close)
        directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        expected = scripted_frame([], directory=directory)
        tapix = Tapix(server, directory=directory)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        tapix.move(520, 300)
        found = []

        def same():
            found[:] = differences(tapix.frame(), expected, skip=(520, 300, 535, 315))
            return not found

        self.assertTrue(wait_until(same, timeout=5, step=0.3), f"{len(found)} pixels differ, first {found[:5]}")

    def test_an_8_bit_display_ends_the_start_up_with_2_and_names_its_format(self):
        server = XServer(depth=8)
        self.addCleanup(server.close)
        tapix = Tapix(server)
        self.addCleanup(tapix.close)

        status, _, err = tapix.wait()

        self.assertEqual(status, 2)
        self.assertIn("tapix: cannot draw on this display: its pixel format (depth 8", err)


class PipesSignalsAndSaves(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")

    def test_a_pipe_without_a_writer_gives_way_to_close_esc_and_signals(self):
        fifo = os.path.join(self.directory, "fifo.scr")
        os.mkfifo(fifo)
        ways = [("close", "the window was closed"), ("Escape", "Esc was pressed"),
                (signal.SIGINT, "SIGINT"), (signal.SIGTERM, "SIGTERM")]
        for way, reason in ways:
            with self.subTest(reason):
                tapix = Tapix(self.server, [fifo], directory=self.directory)
                self.addCleanup(tapix.close)
                tapix.wait_for_window()
                time.sleep(0.3)
                asked = time.monotonic()
                if way == "close":
                    tapix.close_window()
                elif way == "Escape":
                    tapix.move(*HARMLESS)
                    tapix.key("Escape")
                else:
                    tapix.process.send_signal(way)
                status, _, err = tapix.wait()
                self.assertLess(time.monotonic() - asked, 1.0)
                self.assertEqual(status, 2)
                self.assertEqual(err, f"tapix: cannot open '{fifo}': stopped waiting for data: {reason}\n")

    def test_leave_signals_end_the_program_at_once_as_escape_does(self):
        # At the logo nothing moves, so the program sleeps on its events: the signal
        # must still end it at once.
        for way in (signal.SIGHUP, signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=way.name):
                tapix = Tapix(self.server, directory=self.directory)
                self.addCleanup(tapix.close)
                tapix.wait_for_window()
                time.sleep(0.3)

                asked = time.monotonic()
                tapix.process.send_signal(way)
                status = tapix.wait()[0]

                self.assertLess(time.monotonic() - asked, 1.0)
                self.assertEqual(status, 1)

    def test_the_file_size_limit_fails_the_save_and_the_program_goes_on(self):
        tapix = Tapix(self.server, directory=self.directory, through_shell="ulimit -f 4; exec {tapix}")
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        tapix.wait_until_drawn()
        tapix.move(*SAVE_BUTTON)
        time.sleep(0.2)

        tapix.key("s")
        time.sleep(0.5)
        tapix.key("Escape")
        status, _, err = tapix.wait()

        self.assertEqual(status, 1)
        self.assertEqual(err, "tapix: cannot save '0001.scr': File too large\n")
        self.assertEqual(os.listdir(self.directory), [])

    def test_the_data_and_then_the_folder_reach_the_disk_around_the_naming(self):
        log = os.path.join(tempfile.mkdtemp(prefix="tapix-strace-"), "calls")
        tapix = Tapix(self.server, directory=self.directory,
                      through_shell=f"exec strace -qq -o {log} -e trace=openat,fsync,linkat,link,renameat2 {{tapix}}")
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        tapix.wait_until_drawn()
        tapix.move(*HARMLESS)

        tapix.key("s")
        self.assertTrue(wait_until(lambda: os.path.exists(os.path.join(self.directory, "0001.scr")),
                                   timeout=10))
        tapix.key("Escape")
        tapix.wait()

        with open(log) as calls:
            lines = [line for line in calls if "O_TMPFILE" in line or "fsync" in line or "0001.scr" in line]
        steps = ["tmpfile" if "O_TMPFILE" in l else "fsync" if "fsync" in l else "name" for l in lines]
        self.assertEqual(steps, ["tmpfile", "fsync", "name", "fsync"], lines)
        with open(os.path.join(self.directory, "0001.scr"), "rb") as saved:
            self.assertEqual(len(saved.read()), 6912)


class Keys(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)

    def start(self):
        tapix = Tapix(self.server)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        tapix.wait_until_drawn()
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
        for name, layout in (("Cyrillic_ka", "ru"), ("sterling", "gb"), ("eacute", "fr")):
            with self.subTest(name):
                self.server.layout(layout)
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
