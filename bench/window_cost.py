# SPDX-License-Identifier: GPL-2.0-or-later
"""The whole cost of a ticker frame in a real window, against its floors: the real program,
bench/xcopyarea_floor and bench/xshm_floor, each in an X server of its own, sampled in
turn (one client running, the others stopped), from the kernel's accounting of each client
and its X server together. Ends with status 1 when the real program costs more than its
budget times the XCopyArea floor (the median over the turns of the program's turn against
the floor's turn beside it), or wakes more than once a frame, at any factor.

usage: window_cost.py TAPIX XCOPYAREA_FLOOR XSHM_FLOOR [--factors 1 2 4 8] [--samples 10]"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import frame_cost  # noqa: E402
import harness  # noqa: E402

BUDGET = 1.1
WAKE_UPS_PER_FRAME = 1.05


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tapix")
    parser.add_argument("copyarea_floor")
    parser.add_argument("shm_floor")
    parser.add_argument("--factors", type=int, nargs="+", default=[1, 2, 4, 8])
    parser.add_argument("--samples", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=1.0)
    arguments = parser.parse_args()
    harness.TAPIX = arguments.tapix

    print("Whole cost of a ticker frame (client + X server CPU a frame, medians of "
          f"{arguments.samples} samples)")
    met = True
    for factor in arguments.factors:
        tapix, copyarea, shm = frame_cost.measure(
            factor, [arguments.copyarea_floor, arguments.shm_floor], arguments.samples,
            arguments.seconds)
        ratio = frame_cost.ratio(tapix, copyarea)
        ok = ratio <= BUDGET and tapix.wake_ups <= WAKE_UPS_PER_FRAME
        met = met and ok
        print(f"  factor {factor}: tapix {tapix}\n"
              f"            XCopyArea floor {copyarea}\n"
              f"            XShmPutImage floor {shm}\n"
              f"            {ratio:.2f}x the XCopyArea floor turn by turn ({tapix.total / copyarea.total:.2f}x "
              f"by medians), {frame_cost.ratio(tapix, shm):.2f}x the XShmPutImage floor; "
              f"budget {BUDGET}x and one wake-up a frame: "
              f"{'met' if ok else 'MISSED'}")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
