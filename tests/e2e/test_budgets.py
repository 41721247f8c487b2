"""The real program's costs on a desktop, from its own CPU accounting: idle and with the
ticker running, the ticker's scroll rate, how soon the window is up, resident memory."""

import os
import shutil
import tempfile
import time
import unittest

from harness import Tapix, XServer

TAPIX_CPP = os.path.join(os.path.dirname(__file__), "..", "..", "app", "tapix.cpp")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
MEASURE_SECONDS = 8.0  # CPU time is counted in 10 ms ticks


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def resident_bytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def share_of_a_core(pid, seconds=MEASURE_SECONDS):
    used = cpu_seconds(pid)
    started = time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - used) / (time.monotonic() - started)


def strip(frame):
    return [row[0:512] for row in frame[427:462]]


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


class Budgets(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        shutil.copy(TAPIX_CPP, self.directory)
        self.tapix = Tapix(self.server, directory=self.directory)
        self.addCleanup(self.tapix.close)
        self.tapix.wait_for_window()
        self.tapix.move(600, 380)
        time.sleep(1.0)

    def tearDown(self):
        self.tapix.key("Escape")
        self.assertEqual(self.tapix.wait()[0], 1)

    def start_ticker(self):
        self.tapix.key("q")  # any key starts the ticker
        time.sleep(1.0)

    def test_the_window_is_up_within_a_second(self):
        print(f"window up after {self.tapix.window_time:.3f} s")
        self.assertLess(self.tapix.window_time, 1.0)

    def test_idle_costs_at_most_one_percent_of_a_core(self):
        share = share_of_a_core(self.tapix.process.pid)
        print(f"idle: {share:.2%} of a core")
        self.assertLessEqual(share, 0.01)

    def test_the_running_ticker_costs_at_most_five_percent_of_a_core(self):
        self.start_ticker()
        share = share_of_a_core(self.tapix.process.pid)
        print(f"ticker running: {share:.2%} of a core")
        self.assertLessEqual(share, 0.05)

    def test_the_ticker_scrolls_100_pixels_a_second(self):
        self.start_ticker()
        first_time = time.monotonic()
        first = strip(self.tapix.frame())
        first_time = (first_time + time.monotonic()) / 2
        time.sleep(3.0)
        second_time = time.monotonic()
        second = strip(self.tapix.frame())
        second_time = (second_time + time.monotonic()) / 2

        rate = shift_between(first, second) / (second_time - first_time)
        print(f"scroll rate: {rate:.1f} pixels a second")
        self.assertGreaterEqual(rate, 80)
        self.assertLessEqual(rate, 120)

    def test_resident_memory_stays_within_64_mib(self):
        self.start_ticker()
        time.sleep(1.0)
        resident = resident_bytes(self.tapix.process.pid)
        print(f"resident: {resident / 2**20:.1f} MiB")
        self.assertLessEqual(resident, 64 * 2**20)


if __name__ == "__main__":
    unittest.main()
