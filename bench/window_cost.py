# SPDX-License-Identifier: GPL-2.0-or-later
"""The whole cost of a ticker frame in a real window, against its floor: the real program
and bench/xshm_floor, each in an X server of its own and both at once, measured from the
kernel's accounting of the client and its X server together. Ends with status 1 when the
real program costs more than its budget times the floor at any factor.

usage: window_cost.py TAPIX XSHM_FLOOR [--factors 2 4 8] [--seconds 10]"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402

BUDGET = 1.1
FRAMES_PER_SECOND = 100
LOGO_SECONDS = 8.0  # until the logo has scrolled out and only the dot rows change


def cpu_seconds(pid):
    """Time on a CPU, every thread, in nanoseconds' precision."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
            total += int(stat.read().split()[0])
    return total / 1e9


def measure(factor, tapix_binary, floor_binary, seconds):
    harness.TAPIX = tapix_binary
    size = (harness.SCREEN_WIDTH * factor, harness.SCREEN_HEIGHT * factor)
    servers = [harness.XServer(*size), harness.XServer(*size)]
    directory = tempfile.mkdtemp(prefix="tapix-cost-")
    tapix = floor = None
    try:
        tapix = harness.Tapix(servers[0], directory=directory)
        tapix.wait_for_window()
        tapix.move(600, 380)
        tapix.key("q")  # starts the ticker
        floor = subprocess.Popen([floor_binary], env=servers[1].environment,
                                 stdout=subprocess.PIPE, text=True)
        time.sleep(LOGO_SECONDS)

        pids = [(tapix.process.pid, servers[0].process.pid), (floor.pid, servers[1].process.pid)]
        before = [[cpu_seconds(pid) for pid in pair] for pair in pids]
        started = time.monotonic()
        time.sleep(seconds)
        after = [[cpu_seconds(pid) for pid in pair] for pair in pids]
        elapsed = time.monotonic() - started

        floor.send_signal(signal.SIGTERM)
        floor_frames = int(floor.communicate(timeout=10)[0].split()[1])
        tapix.key("Escape")
        tapix.wait()
    finally:
        for process in (floor,):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        if tapix is not None:
            tapix.close()
        for server in servers:
            server.close()
        shutil.rmtree(directory, ignore_errors=True)

    frames = elapsed * FRAMES_PER_SECOND
    costs = [[(a - b) / frames * 1e6 for a, b in zip(pair_after, pair_before)]
             for pair_after, pair_before in zip(after, before)]
    return costs, floor_frames / (LOGO_SECONDS + elapsed)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tapix")
    parser.add_argument("floor")
    parser.add_argument("--factors", type=int, nargs="+", default=[2, 4, 8])
    parser.add_argument("--seconds", type=float, default=10.0)
    arguments = parser.parse_args()

    print("Whole cost of a ticker frame (client + X server CPU, microseconds a frame)")
    met = True
    for factor in arguments.factors:
        (tapix, floor), floor_rate = measure(factor, arguments.tapix, arguments.floor,
                                             arguments.seconds)
        ratio = sum(tapix) / sum(floor)
        verdict = "met" if ratio <= BUDGET else "MISSED"
        met = met and ratio <= BUDGET
        print(f"  factor {factor}: tapix {sum(tapix):6.1f} ({tapix[0]:.1f} + X {tapix[1]:.1f}), "
              f"floor {sum(floor):6.1f} ({floor[0]:.1f} + X {floor[1]:.1f}, "
              f"{floor_rate:.0f} frames/s)  {ratio:.2f}x  budget {BUDGET}x: {verdict}")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
