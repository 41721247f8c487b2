# SPDX-License-Identifier: GPL-2.0-or-later
"""Alt+Enter in the real window: with no window manager and with one, full screen shows the
whole picture, clicks reach the pixels under the pointer, and a second Alt+Enter brings the
window back as it was."""

import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from Xlib import X, display as xdisplay

from harness import Tapix, XServer, differences, scripted_frame, wait_until

HARMLESS = (520, 300)  # where the pointer waits while keys are typed and pictures compared
STOP_TICKER = (100, 440)
CELL = (40, 40)  # cell (2, 1)
ON_SCREEN_VIEW = (300, 200)  # a pixel of the screen view that stays on it when the window changes


def passes(*clicks):
    """The scripted passes of left clicks: a press and a release each."""
    words = []
    for x, y in clicks:
        words += ["--pass", f"{x},{y},1", "--pass", f"{x},{y},0"]
    return words


def start_openbox(test, server):
    if shutil.which("openbox") is None:
        test.skipTest("openbox is not installed")
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=server.environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    test.addCleanup(manager.wait, 10)
    test.addCleanup(manager.terminate)

    def managing():
        shown = server.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
        return "window id" in shown.stdout

    test.assertTrue(wait_until(managing, timeout=10), "openbox did not start")
    # It names itself before it takes windows, and one mapped in between may be left
    # unmapped for good: a window of the test's own, mapped again until it is framed,
    # shows that openbox takes them.
    connection = xdisplay.Display(server.display)
    probe = connection.screen().root.create_window(0, 0, 16, 16, 0, X.CopyFromParent)
    extents = connection.intern_atom("_NET_FRAME_EXTENTS")

    def framed():
        probe.map()
        return wait_until(lambda: probe.get_full_property(extents, X.AnyPropertyType) is not None, timeout=2)

    taken = wait_until(framed, timeout=20, step=0)
    probe.destroy()
    connection.close()
    test.assertTrue(taken, "openbox framed no window")
    return manager


def pointer_box(point):
    return (point[0], point[1], point[0] + 15, point[1] + 15)


class FullScreen:
    """The same steps on an X server set up by each subclass."""

    SCREEN = (1280, 1024)

    def setUp(self):
        self.server = XServer(*self.SCREEN)
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        self.start_window_manager()
        self.tapix = Tapix(self.server, directory=self.directory)
        self.addCleanup(self.tapix.close)
        self.tapix.wait_for_window()
        self.tapix.wait_until_drawn()
        self.pointer = None

    def start_window_manager(self):
        pass

    def click(self, point):
        self.tapix.click(*point)
        self.pointer = point

    def park(self, where=HARMLESS):
        if self.pointer != where:
            self.tapix.move(*where)
            self.pointer = where
            time.sleep(0.1)

    def toggle(self, move_back=True):
        if move_back:
            self.park()
        before = self.tapix.geometry()
        self.tapix.key("alt+Return")
        # The window may change size in steps; it is taken as settled once it holds still.
        self.assertTrue(wait_until(lambda: self.tapix.geometry() != before, timeout=10),
                        "the window did not change")
        shown = []
        wait_until(lambda: shown.append(self.tapix.geometry()) or shown[-2:] == [shown[-1]] * 2,
                   timeout=3, step=0.2)
        # The window moved under the pointer: put it back over the same screen pixel.
        if move_back:
            self.tapix.move(*HARMLESS)

    def assert_shows(self, expected, what):
        found = []

        def same():
            try:
                found[:] = differences(self.tapix.frame(), expected, skip=pointer_box(self.pointer))
            except IndexError:
                return False  # the window is still being placed, partly off the screen
            return not found

        self.assertTrue(wait_until(same, timeout=3, step=0.3),
                        f"{what}: {len(found)} pixels differ, first {found[:5]}")

    def assert_on_screen(self):
        left, top, width, height = self.tapix.picture()
        self.assertGreaterEqual(min(left, top), 0)
        self.assertLessEqual(left + width, self.SCREEN[0])
        self.assertLessEqual(top + height, self.SCREEN[1])

    def test_full_screen_and_back(self):
        self.click(STOP_TICKER)
        stopped = scripted_frame(passes(STOP_TICKER), directory=self.directory)
        self.park()
        self.assert_shows(stopped, "before")
        windowed = self.tapix.geometry()

        self.toggle()
        self.assert_on_screen()
        self.assert_shows(stopped, "full screen")
        self.assert_full_screen(windowed)

        self.click(CELL)
        selected = scripted_frame(passes(STOP_TICKER, CELL), directory=self.directory)
        self.assert_shows(selected, "a click in full screen")

        self.toggle()
        self.assertEqual(self.tapix.geometry(), windowed)
        self.assert_shows(selected, "back from full screen")

        self.tapix.key("Escape")
        self.assertEqual(self.tapix.wait()[0], 1)


class WithoutWindowManager(FullScreen, unittest.TestCase):
    def assert_full_screen(self, windowed):
        # Nothing else can place the window: it is made to cover the screen.
        self.assertEqual(self.tapix.geometry(), (0, 0) + self.SCREEN)

    def test_a_click_without_a_move_after_the_window_changed_lands_under_the_pointer(self):
        clicks = [STOP_TICKER]
        self.click(STOP_TICKER)
        for change in ("full screen", "back"):
            with self.subTest(change):
                self.park(ON_SCREEN_VIEW)
                self.toggle(move_back=False)
                under = self.screen_pixel_under_pointer()
                self.server.run("xdotool", "click", "1")
                self.pointer = under
                clicks.append(under)
                self.assert_shows(scripted_frame(passes(*clicks), directory=self.directory),
                                  f"a click at {under} without a move")
        self.tapix.key("Escape")
        self.assertEqual(self.tapix.wait()[0], 1)

    def screen_pixel_under_pointer(self):
        shown = self.server.run("xdotool", "getmouselocation", "--shell").stdout
        values = dict(line.split("=", 1) for line in shown.split())
        left, top, width, height = self.tapix.picture()
        return ((int(values["X"]) - left) * 640 // width, (int(values["Y"]) - top) * 480 // height)

    def test_full_screen_covers_the_screen_as_it_is_after_a_mode_change(self):
        smaller = (1024, 768)
        # Xvfb takes the new size, though it reports an error for its one output.
        self.server.run("xrandr", "--fb", "%dx%d" % smaller, check=False)

        def root_size():
            shown = self.server.run("xwininfo", "-root").stdout
            values = dict(line.strip().split(":", 1) for line in shown.splitlines() if ":" in line)
            return int(values["Width"]), int(values["Height"])

        self.assertTrue(wait_until(lambda: root_size() == smaller), root_size())
        self.toggle()
        self.assertEqual(self.tapix.geometry(), (0, 0) + smaller)
        self.tapix.key("Escape")
        self.assertEqual(self.tapix.wait()[0], 1)


class WithWindowManager(FullScreen, unittest.TestCase):
    # A full-screen picture at 2.5 times, between bars on neither side.
    SCREEN = (1600, 1200)

    def start_window_manager(self):
        start_openbox(self, self.server)

    def assert_full_screen(self, windowed):
        self.assertNotEqual(windowed[2:], self.SCREEN)
        self.assertEqual(self.tapix.geometry(), (0, 0) + self.SCREEN)
        self.assertEqual(self.tapix.picture(), (0, 0) + self.SCREEN)


class FramedWindow(unittest.TestCase):
    # Three times 640x480 fills the height exactly: no room for the frame's title bar, so
    # the window must be made at twice.
    SCREEN = (2560, 1440)

    def setUp(self):
        self.server = XServer(*self.SCREEN)
        self.addCleanup(self.server.close)

    def assert_framed_window_fits(self, tapix):
        def framed_size():
            return tapix.geometry()[2:] == (1280, 960)

        self.assertTrue(wait_until(framed_size, timeout=20), tapix.geometry())
        shown = self.server.run("xprop", "-id", str(tapix.window), "_NET_FRAME_EXTENTS").stdout
        left, right, top, bottom = (int(side) for side in shown.split("=")[1].split(","))
        x, y, width, height = tapix.geometry()
        self.assertGreaterEqual(min(left, right, top, bottom), 0)
        self.assertGreater(top, 0, "openbox gives the window a title bar")
        self.assertGreaterEqual(x - left, 0)
        self.assertGreaterEqual(y - top, 0)
        self.assertLessEqual(x + width + right, self.SCREEN[0])
        self.assertLessEqual(y + height + bottom, self.SCREEN[1])
        tapix.key("Escape")
        self.assertEqual(tapix.wait()[0], 1)

    def test_the_window_and_its_frame_fit_on_the_screen(self):
        start_openbox(self, self.server)
        tapix = Tapix(self.server)
        self.addCleanup(tapix.close)
        tapix.wait_for_window(timeout=20)
        self.assert_framed_window_fits(tapix)

    def test_a_frame_known_only_after_the_window_is_shown_fits_it_again(self):
        # openbox stopped answers nothing: the program stops waiting for the frame and
        # asks for its window to be shown; openbox, going on, answers both at once.
        manager = start_openbox(self, self.server)
        manager.send_signal(signal.SIGSTOP)
        self.addCleanup(manager.send_signal, signal.SIGCONT)
        tapix = Tapix(self.server)
        self.addCleanup(tapix.close)

        def made():
            return self.server.run("xdotool", "search", "--name", "^Tapix$", check=False).stdout.strip()

        self.assertTrue(wait_until(made, timeout=20), "no window was made")
        # Well past the program's wait; were it still waiting, the answer would come in time
        # instead, and the window must fit all the same.
        time.sleep(2)
        manager.send_signal(signal.SIGCONT)
        tapix.wait_for_window(timeout=20)
        self.assert_framed_window_fits(tapix)


class AnnouncedWindowManager(unittest.TestCase):
    """A window manager that announces itself but cannot be asked for the frame is not
    asked (nor waited for); one that can be is asked."""

    def announce_and_watch(self, server, offered):
        connection = xdisplay.Display(server.display)
        self.addCleanup(connection.close)
        root = connection.screen().root
        check = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        window_atom = connection.intern_atom("WINDOW")
        atom_atom = connection.intern_atom("ATOM")
        check.change_property(connection.intern_atom("_NET_SUPPORTING_WM_CHECK"), window_atom, 32,
                              [check.id])
        root.change_property(connection.intern_atom("_NET_SUPPORTING_WM_CHECK"), window_atom, 32,
                             [check.id])
        root.change_property(connection.intern_atom("_NET_SUPPORTED"), atom_atom, 32,
                             [connection.intern_atom(name) for name in offered])
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        connection.sync()
        return connection, connection.intern_atom("_NET_REQUEST_FRAME_EXTENTS")

    def requests_seen(self, offered):
        server = XServer()
        self.addCleanup(server.close)
        connection, request = self.announce_and_watch(server, offered)
        tapix = Tapix(server)
        self.addCleanup(tapix.close)
        tapix.wait_for_window(timeout=20)
        tapix.wait_until_drawn(timeout=20)
        asked = 0
        while connection.pending_events():
            event = connection.next_event()
            asked += event.type == X.ClientMessage and event.client_type == request
        tapix.key("Escape")
        self.assertEqual(tapix.wait()[0], 1)
        return asked

    def test_the_frame_is_asked_for_only_where_the_window_manager_can_answer(self):
        self.assertEqual(self.requests_seen(["_NET_WM_STATE_FULLSCREEN"]), 0)
        self.assertEqual(
            self.requests_seen(["_NET_WM_STATE_FULLSCREEN", "_NET_REQUEST_FRAME_EXTENTS"]), 1)


if __name__ == "__main__":
    unittest.main()
