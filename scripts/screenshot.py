#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Takes the README's screenshot: the real editor in a virtual X server, a few cells
drawn and the ticker running. Usage: scripts/screenshot.py [build/tapix] [docs/screenshot.png]"""

import os
import shutil
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
import harness  # noqa: E402

harness.TAPIX = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "tapix")
output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "docs", "screenshot.png")

# A small heart drawn into cell (9, 6), in bright red on yellow.
HEART = ["........", ".##.##..", "#######.", "#######.", ".#####..", "..###...", "...#....", "........"]

server = harness.XServer()
directory = tempfile.mkdtemp(prefix="tapix-screenshot-")
try:
    shutil.copy(os.path.join(root, "app", "tapix.cpp"), directory)
    tapix = harness.Tapix(server, directory=directory)
    tapix.wait_for_window()
    tapix.click(9 * 16, 16 + 6 * 16)
    time.sleep(0.2)
    for k, line in enumerate(HEART):
        for b, dot in enumerate(line):
            if dot == "#":
                tapix.click(512 + 16 * b, 16 + 16 * k, hold=0.02)
                time.sleep(0.12)
    for x, y in ((540, 160 + 16 * 6), (600, 160 + 16 * 2), (560, 304)):
        tapix.click(x, y)
        time.sleep(0.3)
    tapix.click(100, 440)
    time.sleep(0.4)
    tapix.click(100, 440)
    time.sleep(4)
    tapix.move(600, 380)
    time.sleep(0.3)
    server.save_png(output, window=tapix.window)
    tapix.key("Escape")
    tapix.wait()
finally:
    server.close()
    shutil.rmtree(directory, ignore_errors=True)
print(output)
