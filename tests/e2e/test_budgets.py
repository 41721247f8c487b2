# SPDX-License-Identifier: GPL-2.0-or-later
"""The real program's costs on a desktop, from the kernel's accounting of the process, at
two window sizes (the factor follows the screen): still at the logo and with the ticker
stopped it sleeps until input comes; with the ticker running it costs a few percent of a
core and scrolls 100 pixels a second; resident memory is the program and one copy of its
window; the window is up within a second."""

import os
import shutil
import tempfile
import time
import unittest

from harness import Tapix, XServer

TAPIX_CPP = os.path.join(os.path.dirname(__file__), "..", "..", "app", "tapix.cpp")
STILL_SECONDS = 10.0
RUNNING_SECONDS = 8.0
SCROLL_SECONDS = 2.0  # the strip moves less than its width, even with slow screenshots
STRIP_TOP, STRIP_END = 427, 462
MEBIBYTE = 2**20


def threads(pid):
    return os.listdir(f"/proc/{pid}/task")


def cpu_seconds(pid):
    """Time on a CPU of every thread, to the nanosecond."""
    total = 0
    for task in threads(pid):
        with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
            total += int(stat.read().split()[0])
    return total / 1e9


def wake_ups(pid):
    """Voluntary context switches of every thread: each is a sleep that ended."""
    total = 0
    for task in threads(pid):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            for line in status:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def resident_bytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def over(pid, seconds):
    """CPU seconds and wake-ups during the next `seconds`, and the time that took."""
    used, woken, started = cpu_seconds(pid), wake_ups(pid), time.monotonic()
    time.sleep(seconds)
    return cpu_seconds(pid) - used, wake_ups(pid) - woken, time.monotonic() - started


def shift_between(before, after):
    """How far the strip moved left from before to after (pixels): the shift under which
    the most lit dots of both pictures coincide."""
    best, best_score = 0, -1.0
    for shift in range(0, 480):
        both = either = 0
        for y in range(len(before)):
            for x in range(0, 512 - shift):
                lit_after, lit_before = after[y][x] != 0, before[y][x + shift] != 0
                both += lit_after and lit_before
                either += lit_after or lit_before
        score = both / either if either else 0.0
        if score > best_score:
            best, best_score = shift, score
    return best


class Budgets:
    """The budgets at one screen size; the subclasses name it."""

    SCREEN = (1280, 1024)
    FACTOR = 2
    RUNNING_SHARE = 0.03
    # No wake-up at all while still; a few for what the X server may send unasked.
    STILL_WAKE_UPS = 5
    # Under what the kernel's accounting can tell from nothing on a busy machine.
    STILL_CPU_SECONDS = 0.005

    def setUp(self):
        self.server = XServer(*self.SCREEN)
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        shutil.copy(TAPIX_CPP, self.directory)
        self.tapix = Tapix(self.server, directory=self.directory)
        self.addCleanup(self.tapix.close)
        self.tapix.wait_for_window()
        self.assertEqual(self.tapix.scale(), self.FACTOR)
        self.tapix.move(600, 380)
        time.sleep(1.0)

    def tearDown(self):
        self.tapix.key("Escape")
        self.assertEqual(self.tapix.wait()[0], 1)

    def start_ticker(self):
        self.tapix.key("q")  # any key starts the ticker
        time.sleep(1.0)

    def assert_still(self, what):
        cpu, woken, elapsed = over(self.tapix.process.pid, STILL_SECONDS)
        print(f"factor {self.FACTOR}, {what}: {woken} wake-ups, {cpu * 1000:.2f} ms of CPU "
              f"in {elapsed:.1f} s")
        self.assertLessEqual(woken, self.STILL_WAKE_UPS)
        self.assertLessEqual(cpu, self.STILL_CPU_SECONDS)

    def test_the_window_is_up_within_a_second(self):
        print(f"factor {self.FACTOR}: window up after {self.tapix.window_time:.3f} s")
        self.assertLess(self.tapix.window_time, 1.0)

    def test_at_the_logo_it_sleeps_until_input_comes(self):
        self.assert_still("at the logo")

    def test_with_the_ticker_stopped_it_sleeps_until_input_comes(self):
        self.start_ticker()
        self.tapix.click(100, 440)  # a click on the running ticker stops it
        time.sleep(1.0)
        self.assert_still("ticker stopped")

    def test_the_running_ticker_costs_a_few_percent_of_a_core(self):
        self.start_ticker()
        cpu, _, elapsed = over(self.tapix.process.pid, RUNNING_SECONDS)
        share = cpu / elapsed
        print(f"factor {self.FACTOR}, ticker running: {share:.2%} of a core")
        self.assertLessEqual(share, self.RUNNING_SHARE)

    def test_the_ticker_scrolls_100_pixels_a_second(self):
        self.start_ticker()
        # The X server takes the picture as the screenshot begins; the rest of its time
        # goes to moving the picture out, which on a busy machine can take seconds.
        first_time = time.monotonic()
        first = self.tapix.frame(STRIP_TOP, STRIP_END)
        time.sleep(SCROLL_SECONDS)
        second_time = time.monotonic()
        second = self.tapix.frame(STRIP_TOP, STRIP_END)

        shift = shift_between(first, second)
        rate = shift / (second_time - first_time)
        print(f"factor {self.FACTOR}: scroll rate {rate:.1f} pixels a second "
              f"({shift} pixels in {second_time - first_time:.3f} s)")
        self.assertGreaterEqual(rate, 95)
        self.assertLessEqual(rate, 105)

    def test_resident_memory_is_the_program_and_one_copy_of_the_window(self):
        self.start_ticker()
        time.sleep(1.0)
        resident = resident_bytes(self.tapix.process.pid)
        _, _, width, height = self.tapix.geometry()
        budget = 12 * MEBIBYTE + 4 * width * height
        print(f"factor {self.FACTOR}: resident {resident / MEBIBYTE:.1f} MiB, "
              f"budget {budget / MEBIBYTE:.1f} MiB")
        self.assertLessEqual(resident, budget)


class BudgetsAtFactor2(Budgets, unittest.TestCase):
    SCREEN = (1280, 1024)
    FACTOR = 2


class BudgetsAtFactor6(Budgets, unittest.TestCase):
    """A 5120x2880 desktop's worth of window: 3840x2880."""

    SCREEN = (3840, 2880)
    FACTOR = 6


if __name__ == "__main__":
    unittest.main()
