# SPDX-License-Identifier: GPL-2.0-or-later
"""The whole cost of a frame of the running ticker: the real program and floor programs,
each in an X server of its own and all at once, measured from the kernel's accounting of
each client and its X server together, in several samples compared by their medians."""

import os
import shutil
import signal
import statistics
import subprocess
import tempfile
import time

import harness

FRAMES_PER_SECOND = 100
LOGO_SECONDS = 8.0  # until the logo has scrolled out and only the dot rows change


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


class Cost:
    """Medians over the samples, per frame: microseconds of the client, of its X server,
    of both, and the client's wake-ups."""

    def __init__(self, client, server, woken):
        self.client = statistics.median(client)
        self.server = statistics.median(server)
        self.total = statistics.median(c + s for c, s in zip(client, server))
        self.wake_ups = statistics.median(woken)

    def __str__(self):
        return (f"{self.total:6.1f} µs ({self.client:.1f} + X {self.server:.1f}, "
                f"{self.wake_ups:.2f} wake-ups)")


def measure(factor, floors, samples=5, seconds=2.0, tapix_directory=None):
    """The real program with its ticker running and each floor program, at a whole factor:
    a Cost for the program and one for each floor, in that order."""
    size = (harness.SCREEN_WIDTH * factor, harness.SCREEN_HEIGHT * factor)
    servers = [harness.XServer(*size) for _ in range(1 + len(floors))]
    directory = tapix_directory or tempfile.mkdtemp(prefix="tapix-cost-")
    tapix = None
    floor_processes = []
    try:
        tapix = harness.Tapix(servers[0], directory=directory)
        tapix.wait_for_window()
        if tapix.scale() != factor:
            raise RuntimeError(f"the window is at factor {tapix.scale()}, not {factor}")
        tapix.move(600, 380)
        tapix.key("q")  # starts the ticker
        for floor, server in zip(floors, servers[1:]):
            floor_processes.append(subprocess.Popen([floor], env=server.environment,
                                                    stdout=subprocess.PIPE, text=True))
        time.sleep(LOGO_SECONDS)

        pairs = [(tapix.process.pid, servers[0].process.pid)] + [
            (process.pid, server.process.pid) for process, server in zip(floor_processes, servers[1:])]
        measured = [([], [], []) for _ in pairs]
        for _ in range(samples):
            before = [(cpu_seconds(c), cpu_seconds(s), wake_ups(c)) for c, s in pairs]
            started = time.monotonic()
            time.sleep(seconds)
            after = [(cpu_seconds(c), cpu_seconds(s), wake_ups(c)) for c, s in pairs]
            frames = (time.monotonic() - started) * FRAMES_PER_SECOND
            for lists, b, a in zip(measured, before, after):
                lists[0].append((a[0] - b[0]) / frames * 1e6)
                lists[1].append((a[1] - b[1]) / frames * 1e6)
                lists[2].append((a[2] - b[2]) / frames)
        tapix.key("Escape")
        tapix.wait()
        return [Cost(*lists) for lists in measured]
    finally:
        for process in floor_processes:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.communicate(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if tapix is not None:
            tapix.close()
        for server in servers:
            server.close()
        if tapix_directory is None:
            shutil.rmtree(directory, ignore_errors=True)
