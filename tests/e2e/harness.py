# SPDX-License-Identifier: GPL-2.0-or-later
"""Runs the real tapix in a virtual X server: start-up, input with xdotool, screenshots."""

import os
import shutil
import struct
import subprocess
import tempfile
import time

TAPIX = os.environ.get("TAPIX_BINARY", "build/tapix")
SCRIPTED_RUN = os.environ.get("TAPIX_SCRIPTED_RUN", "build/tests/scripted_run")
CLOSE_WINDOW = os.environ.get("TAPIX_CLOSE_WINDOW", "build/tests/close_window")
XKB_GROUP = os.environ.get("TAPIX_XKB_GROUP", "build/tests/xkb_group")

SCREEN_WIDTH = 640
SCREEN_HEIGHT = 480

PALETTE = [
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
]
RGB_TO_INDEX = {rgb: index for index, rgb in enumerate(PALETTE)}


class XServer:
    """An Xvfb of its own on the display number it finds free (never one named here).
    -noreset: by default the server resets whenever its last client leaves, and a program
    that connects during the reset (just after an xdotool call) is refused."""

    def __init__(self, width=1280, height=1024, depth=24):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{depth}",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.environment = dict(os.environ, DISPLAY=self.display)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)

    def run(self, *command, check=True):
        return subprocess.run(list(command), env=self.environment, check=check,
                              capture_output=True, text=True, timeout=60)

    def layout(self, layouts, variants="", group=1):
        """Sets the keyboard layouts (setxkbmap's "us,ru") and locks group (1-based), before
        the program under test starts, so that xdotool finds every key it types on the map
        and never remaps a spare key for one moment."""
        self.run("setxkbmap", "-layout", layouts, "-variant", variants, "-option", "")
        if group != 1:
            self.run(os.path.abspath(XKB_GROUP), str(group - 1))

    def screenshot(self, window=None, rows=None):
        """The root window (or one window) as rows of 0xRRGGBB values; with rows = (first,
        end), only those rows are decoded (the others are None)."""
        dump = subprocess.run(["xwd", "-silent"] + (["-id", str(window)] if window else ["-root"]),
                              env=self.environment, check=True, capture_output=True, timeout=60).stdout
        return parse_xwd(dump, rows)

    def save_png(self, path, window=None):
        target = ["-window", str(window) if window else "root"]
        subprocess.run(["/usr/bin/import"] + target + [path], env=self.environment, check=True,
                       capture_output=True, timeout=60)


def parse_xwd(data, wanted=None):
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    colour_count = fields[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise RuntimeError(f"unexpected xwd layout: format {pixmap_format}, {bits_per_pixel} bits")
    offset = header_size + colour_count * 12
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(red_mask), shift(green_mask), shift(blue_mask)]
    rows = []
    for y in range(height):
        if wanted and not wanted[0] <= y < wanted[1]:
            rows.append(None)
            continue
        start = offset + y * bytes_per_line
        line = data[start:start + width * step]
        values = [int.from_bytes(line[i:i + step], order) for i in range(0, width * step, step)]
        rows.append([(((v & red_mask) >> shifts[0]) << 16) | (((v & green_mask) >> shifts[1]) << 8)
                     | ((v & blue_mask) >> shifts[2]) for v in values])
    return rows


class Tapix:
    """The real program in its own working directory."""

    def __init__(self, server, arguments=(), directory=None, through_shell=None):
        """through_shell: a bash command line that starts the program, {tapix} standing for
        its path, for arguments such as process substitutions."""
        self.server = server
        self.owns_directory = directory is None
        self.directory = directory or tempfile.mkdtemp(prefix="tapix-e2e-")
        self.started = time.monotonic()
        command = [os.path.abspath(TAPIX)] + list(arguments)
        if through_shell:
            command = ["bash", "-c", through_shell.format(tapix=os.path.abspath(TAPIX))]
        self.process = subprocess.Popen(command, cwd=self.directory, env=server.environment,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.window = None

    def wait_for_window(self, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            # Only once shown: the window is made hidden and shown with its first picture,
            # and keys typed at a hidden window are lost.
            found = self.server.run("xdotool", "search", "--onlyvisible", "--name", "^Tapix( - .+)?$",
                                    check=False)
            ids = found.stdout.split()
            if ids:
                self.window = int(ids[0])
                self.window_time = time.monotonic() - self.started
                return self.window
            if self.process.poll() is not None:
                raise RuntimeError(f"tapix ended with {self.process.returncode}: {self.process.stderr.read()}")
            time.sleep(0.02)
        raise RuntimeError("no Tapix window appeared")

    def wait_until_drawn(self, timeout=10):
        """Waits for the first picture in the window: the control panel's frame drawn."""
        row = SCREEN_HEIGHT - 40

        def drawn():
            try:
                return any(v not in (0, None) for v in self.frame(row, row + 1)[0])
            except (IndexError, subprocess.CalledProcessError):
                return False  # the window is still being placed, partly off the screen

        if not wait_until(drawn, timeout=timeout, step=0.1):
            raise RuntimeError("the window showed no picture")

    def geometry(self):
        """The window's position and size on the root window (xdotool's position is off
        inside a window manager's frame)."""
        shown = self.server.run("xwininfo", "-id", str(self.window)).stdout
        values = dict(line.strip().split(":", 1) for line in shown.splitlines() if ":" in line)
        return tuple(int(values[name]) for name in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def scale(self):
        return self.geometry()[2] // SCREEN_WIDTH

    def picture(self):
        """Where the picture lies on the root window: the largest 4:3 area that fits the
        window, centred between black bars, as (left, top, width, height)."""
        left, top, width, height = self.geometry()
        if width * SCREEN_HEIGHT >= height * SCREEN_WIDTH:
            shown_width, shown_height = height * SCREEN_WIDTH // SCREEN_HEIGHT, height
        else:
            shown_width, shown_height = width, width * SCREEN_HEIGHT // SCREEN_WIDTH
        return (left + (width - shown_width) // 2, top + (height - shown_height) // 2,
                shown_width, shown_height)

    def root_point(self, x, y):
        """The root-window position of the centre of screen pixel (x, y)."""
        return picture_point(self.picture(), x, y)

    def move(self, x, y):
        self.server.run("xdotool", "mousemove", *map(str, self.root_point(x, y)))

    def click(self, x, y, button=1, hold=0.05):
        self.move(x, y)
        time.sleep(0.05)
        self.server.run("xdotool", "mousedown", str(button))
        time.sleep(hold)
        self.server.run("xdotool", "mouseup", str(button))

    def key(self, name):
        """Types a key through the X server's test extension, to the window under the pointer."""
        self.server.run("xdotool", "key", name)

    def close_window(self):
        """The close request that a window manager's close button sends."""
        self.server.run(os.path.abspath(CLOSE_WINDOW), str(self.window))

    def quit_asked(self):
        """ESC, and with unsaved work the second ESC that the first asks for."""
        self.key("Escape")
        try:
            self.process.wait(timeout=1)
        except subprocess.TimeoutExpired:
            self.key("Escape")
        return self.wait()

    def wait(self, timeout=10):
        try:
            out, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
            raise
        return self.process.returncode, out, err

    def frame(self, first_row=0, end_row=SCREEN_HEIGHT):
        """The window's picture read back as 640x480 palette indexes (None where a pixel
        is no palette colour), sampled at the centre of each scaled pixel; with a row
        range, only rows first_row .. end_row - 1 are read (the list holds just those)."""
        box = self.picture()
        columns = [picture_point(box, x, 0)[0] for x in range(SCREEN_WIDTH)]
        rows = [picture_point(box, 0, y)[1] for y in range(first_row, end_row)]
        shot = self.server.screenshot(rows=(rows[0], rows[-1] + 1))
        return [[RGB_TO_INDEX.get(shot[row][column]) for column in columns] for row in rows]

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.owns_directory:
            shutil.rmtree(self.directory, ignore_errors=True)


def picture_point(box, x, y):
    """The centre of the area that screen pixel (x, y) covers in a picture at box."""
    left, top, width, height = box

    def start(index, size, whole):
        return -(-index * size // whole)

    return (left + (start(x, width, SCREEN_WIDTH) + start(x + 1, width, SCREEN_WIDTH)) // 2,
            top + (start(y, height, SCREEN_HEIGHT) + start(y + 1, height, SCREEN_HEIGHT)) // 2)


def scripted_frame(arguments=(), directory=None):
    """The framebuffer of the same start-up on the scripted backend, 640x480 indexes."""
    with tempfile.NamedTemporaryFile() as output:
        subprocess.run([os.path.abspath(SCRIPTED_RUN), output.name] + list(arguments),
                       cwd=directory, check=True, timeout=60)
        data = output.read()
    return [list(data[y * SCREEN_WIDTH:(y + 1) * SCREEN_WIDTH]) for y in range(SCREEN_HEIGHT)]


def differences(real, expected, skip=None):
    """Pixels that differ, outside the rectangle skip = (x1, y1, x2, y2)."""
    found = []
    for y in range(SCREEN_HEIGHT):
        for x in range(SCREEN_WIDTH):
            if skip and skip[0] <= x <= skip[2] and skip[1] <= y <= skip[3]:
                continue
            if real[y][x] != expected[y][x]:
                found.append((x, y, real[y][x], expected[y][x]))
    return found


def wait_until(condition, timeout=5.0, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()
