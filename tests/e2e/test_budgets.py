# SPDX-License-Identifier: GPL-2.0-or-later
"""The real program's costs on a desktop, from the kernel's accounting of the process, at
two window sizes (the factor follows the screen): still at the logo and with the ticker
stopped it sleeps until input comes; a frame of the running ticker costs the program and
its X server together about what a minimal Xlib program that moves the same rows inside
its window costs with its own (the two measured in turn), waking once, and scrolls 100 pixels a second; resident
memory is the program and one 640x480 picture, with a picture or a snapshot open too; the
first frame is complete about as soon as a minimal SDL program shows one."""

import os
import shutil
import statistics
import subprocess
import tempfile
import time
import unittest

from Xlib import X, display as xdisplay

import frame_cost
from frame_cost import cpu_seconds, wake_ups
from harness import Tapix, XServer, scripted_frame, PALETTE
from test_inputs import sample_screen, snapshot_of

TAPIX_CPP = os.path.join(os.path.dirname(__file__), "..", "..", "app", "tapix.cpp")
WINDOW_FLOOR = os.environ.get("TAPIX_WINDOW_FLOOR", "build/tests/e2e/xcopyarea_floor")
FIRST_FRAME_FLOOR = os.environ.get("TAPIX_FIRST_FRAME_FLOOR",
                                   "build/tests/e2e/sdl_first_frame_floor")
STILL_SECONDS = 10.0
SCROLL_SECONDS = 2.0  # the strip moves less than its width, even with slow screenshots
STRIP_TOP, STRIP_END = 427, 462
MEBIBYTE = 2**20
MEMORY_BUDGET = 12 * MEBIBYTE + 4 * 640 * 480
FRAME_TEST_BUDGET = 1.4
FRAME_SAMPLES = 7
FIRST_FRAME_BUDGET = 1.2
FIRST_FRAME_RUNS = 5
FLOOR_COLOUR = 0x55FF55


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

    def test_a_ticker_frame_costs_about_what_moving_its_rows_costs_and_wakes_once(self):
        # The benchmark's budget is 1.1x (bench/window_cost.py). The program's own pass, some
        # 5-15 us, is about a tenth of the floor's frame, and from one start of the program to
        # the next its frame scatters by a fifth even with the samples taken in turn (0.82x
        # to 1.24x in six measurements on a shared 15-core machine); so the test command
        # checks 1.4x and one wake-up a frame, which the window surface's 1.6-1.8x and its
        # second wake-up a frame (SDL's round trip) miss. A miss is measured once more, and
        # that decides.
        for attempt in range(2):
            tapix, floor = frame_cost.measure(self.FACTOR, [WINDOW_FLOOR], FRAME_SAMPLES)
            ratio = frame_cost.ratio(tapix, floor)
            print(f"factor {self.FACTOR}, a ticker frame: {tapix}; XCopyArea floor {floor}; "
                  f"{ratio:.2f}x")
            if ratio <= FRAME_TEST_BUDGET and tapix.wake_ups <= 1.05:
                break
        self.assertLessEqual(ratio, FRAME_TEST_BUDGET)
        self.assertLessEqual(tapix.wake_ups, 1.05)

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

    def test_resident_memory_is_the_program_and_one_picture(self):
        self.start_ticker()
        time.sleep(1.0)
        self.assert_resident(self.tapix, "nothing open")

    # The libraries such a file needs are loaded in a process that decodes it and ends.
    def test_resident_memory_stays_so_with_a_picture_or_a_snapshot_open(self):
        picture = os.path.join(self.directory, "pic.png")
        subprocess.run(["convert", "-size", "256x192", "xc:#0000C0", picture], check=True,
                       capture_output=True, timeout=60)
        snapshot = os.path.join(self.directory, "pic.sna")
        with open(snapshot, "wb") as made:
            made.write(snapshot_of(sample_screen()))
        # A server of their own, so that the window in setUp keeps the keyboard.
        server = XServer(*self.SCREEN)
        self.addCleanup(server.close)
        residents = []
        for opened in (picture, snapshot):
            tapix = Tapix(server, [opened], directory=self.directory)
            try:
                tapix.wait_for_window()
                time.sleep(1.0)
                residents.append(self.resident(tapix, os.path.basename(opened) + " open"))
            finally:
                tapix.close()
        self.assertLessEqual(max(residents), MEMORY_BUDGET)

    def assert_resident(self, tapix, what):
        self.assertLessEqual(self.resident(tapix, what), MEMORY_BUDGET)

    def resident(self, tapix, what):
        resident = resident_bytes(tapix.process.pid)
        print(f"factor {self.FACTOR}, {what}: resident {resident / MEBIBYTE:.2f} MiB, "
              f"budget {MEMORY_BUDGET / MEBIBYTE:.2f} MiB")
        return resident


class BudgetsAtFactor2(Budgets, unittest.TestCase):
    SCREEN = (1280, 1024)
    FACTOR = 2


class BudgetsAtFactor6(Budgets, unittest.TestCase):
    """A 5120x2880 desktop's worth of window: 3840x2880."""

    SCREEN = (3840, 2880)
    FACTOR = 6


def first_frame_seconds(server, root, command, point, colour, directory):
    """From starting the command until the pixel at point of the root window shows colour."""
    started = time.monotonic()
    process = subprocess.Popen(command, cwd=directory, env=server.environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while time.monotonic() - started < 10:
            data = root.get_image(point[0], point[1], 1, 1, X.ZPixmap, 0xFFFFFFFF).data
            if int.from_bytes(data[:4], "little") & 0xFFFFFF == colour:
                return time.monotonic() - started
            time.sleep(0.001)
        raise AssertionError(f"{command[0]} showed no frame in 10 s")
    finally:
        process.terminate()
        process.wait(timeout=10)


class FirstFrame(unittest.TestCase):
    """The first frame is drawn before the window is shown, so it is complete about as soon
    as a minimal SDL program shows one frame (medians of runs taken in turn)."""

    def assert_first_frame(self, factor):
        server = XServer(640 * factor, 480 * factor)
        self.addCleanup(server.close)
        directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, directory, True)
        shutil.copy(TAPIX_CPP, directory)
        # The last pixel of the first frame, in raster order, that is neither black nor white
        # (the colours of the bare server's background).
        frame = scripted_frame([], directory=directory)
        y, x = max((y, x) for y in range(480) for x in range(640)
                   if frame[y][x] not in (0, 15))
        point = (x * factor + factor // 2, y * factor + factor // 2)
        # One connection throughout: the server starts afresh whenever its last one ends.
        connection = xdisplay.Display(server.display)
        self.addCleanup(connection.close)
        root = connection.screen().root
        tapix_times, floor_times = [], []
        for _ in range(FIRST_FRAME_RUNS):
            tapix_times.append(first_frame_seconds(
                server, root, [os.path.abspath(os.environ.get("TAPIX_BINARY", "build/tapix"))],
                point, PALETTE[frame[y][x]], directory))
            floor_times.append(first_frame_seconds(
                server, root, [os.path.abspath(FIRST_FRAME_FLOOR)], point, FLOOR_COLOUR,
                directory))
        tapix, floor = statistics.median(tapix_times), statistics.median(floor_times)
        print(f"factor {factor}: first frame after {tapix * 1000:.1f} ms, "
              f"the SDL floor's after {floor * 1000:.1f} ms: {tapix / floor:.2f}x")
        self.assertLessEqual(tapix, FIRST_FRAME_BUDGET * floor)

    def test_at_factor_2(self):
        self.assert_first_frame(2)

    def test_at_factor_8(self):
        self.assert_first_frame(8)


if __name__ == "__main__":
    unittest.main()
