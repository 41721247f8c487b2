# SPDX-License-Identifier: GPL-2.0-or-later
"""The whole cost of a frame of the running ticker: the real program and floor programs,
each in an X server of its own, measured from the kernel's accounting of each client and
its X server together, in several samples compared by their medians. All run from the
start, but a sample has one client running and the others stopped, in turn: two clients
that run at once share the CPUs in a way that drifts from second to second (one wakes its
X server on a busy CPU while the other pays for waking an idle one), which gave the same
program 1.0x the floor in one sample and 1.5x in the next. Every client runs on one CPU
and every X server on another, the same two for all: left to the kernel, each process
keeps to the CPU it started on, and on a virtual machine one CPU can cost twice what
another does for the same frame."""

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
SETTLE_SECONDS = 0.3  # a client let go on again first catches up with its schedule


def threads(pid):
    return os.listdir(f"/proc/{pid}/task")


def cpu_seconds(pid):
    """Time on a CPU of every thread, to the nanosecond."""
    total = 0
    for task in threads(pid):
        with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
            total += int(stat.read().split()[0])
    return total / 1e9


def pin(pid, cpu):
    """Every thread of the process on the one CPU."""
    for task in threads(pid):
        try:
            os.sched_setaffinity(int(task), {cpu})
        except ProcessLookupError:
            pass  # a thread that ended meanwhile


def measuring_cpus():
    """The CPUs for the clients and for their X servers: the last two this process may use."""
    usable = sorted(os.sched_getaffinity(0))
    return usable[-1], usable[-2] if len(usable) > 1 else usable[-1]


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
        self.totals = [c + s for c, s in zip(client, server)]
        self.total = statistics.median(self.totals)
        self.wake_ups = statistics.median(woken)

    def __str__(self):
        return (f"{self.total:6.1f} µs ({self.client:.1f} + X {self.server:.1f}, "
                f"{self.wake_ups:.2f} wake-ups)")


def ratio(cost, floor):
    """The median over the turns of the program's cost against the floor's in the turn
    beside it: steadier than the ratio of the medians under a load that comes and goes."""
    return statistics.median(c / f for c, f in zip(cost.totals, floor.totals))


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
        client_cpu, server_cpu = measuring_cpus()
        for client, server in pairs:
            pin(client, client_cpu)
            pin(server, server_cpu)
        measured = [([], [], []) for _ in pairs]
        try:
            for _ in range(samples):
                for running, lists in enumerate(measured):
                    for index, (client, _server) in enumerate(pairs):
                        os.kill(client, signal.SIGCONT if index == running else signal.SIGSTOP)
                    client, server = pairs[running]
                    time.sleep(SETTLE_SECONDS)
                    before = cpu_seconds(client), cpu_seconds(server), wake_ups(client)
                    started = time.monotonic()
                    time.sleep(seconds)
                    after = cpu_seconds(client), cpu_seconds(server), wake_ups(client)
                    frames = (time.monotonic() - started) * FRAMES_PER_SECOND
                    lists[0].append((after[0] - before[0]) / frames * 1e6)
                    lists[1].append((after[1] - before[1]) / frames * 1e6)
                    lists[2].append((after[2] - before[2]) / frames)
        finally:
            for client, _server in pairs:
                os.kill(client, signal.SIGCONT)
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
