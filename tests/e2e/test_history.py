# SPDX-License-Identifier: GPL-2.0-or-later
"""Undo, redo and a dropped screen in the real window: after each step the window equals
the scripted run of the same steps; the drop comes through the X drag-and-drop protocol
from a small drag source of the test's own, and the window title names the screen."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from Xlib import X, display as xdisplay, protocol

from harness import Tapix, XServer, differences, scripted_frame, wait_until

HARMLESS = (520, 300)  # where keys are typed: no region that a key would reach
CTRL_Y = 25
CTRL_Z = 26
XDND_VERSION = 5


def varied_screen():
    bitmap = bytes((offset * 37 + (offset >> 5) * 11) & 0xFF for offset in range(6144))
    return bitmap + bytes(range(256)) * 3


class DragSource:
    """Drops one file on a window as a desktop file manager does: XdndEnter and
    XdndPosition, then XdndDrop, handing the file over as text/uri-list when the target
    asks for the selection, until the target answers XdndFinished."""

    def __init__(self, display_name):
        self.display = xdisplay.Display(display_name)
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)

    def close(self):
        self.window.destroy()
        self.display.close()

    def atom(self, name):
        return self.display.intern_atom(name)

    def send(self, target, message, data):
        event = protocol.event.ClientMessage(window=target, client_type=self.atom(message),
                                             data=(32, data + [0] * (5 - len(data))))
        target.send_event(event)
        self.display.flush()

    def next_event(self, deadline):
        while time.monotonic() < deadline:
            if self.display.pending_events():
                return self.display.next_event()
            time.sleep(0.01)
        raise AssertionError("the drop target did not answer")

    def drop(self, target_id, path, root_x, root_y, timeout=5, uri=None):
        """Drops the file at path, or the URI as given."""
        target = self.display.create_resource_object("window", target_id)
        aware = target.get_full_property(self.atom("XdndAware"), X.AnyPropertyType)
        if aware is None:
            raise AssertionError("the window takes no drops (no XdndAware)")
        version = min(XDND_VERSION, aware.value[0])
        uri_list = self.atom("text/uri-list")
        self.window.set_selection_owner(self.atom("XdndSelection"), X.CurrentTime)
        deadline = time.monotonic() + timeout

        self.send(target, "XdndEnter", [self.window.id, version << 24, uri_list])
        self.send(target, "XdndPosition",
                  [self.window.id, 0, (root_x << 16) | root_y, X.CurrentTime, self.atom("XdndActionCopy")])
        while True:
            event = self.next_event(deadline)
            if event.type == X.ClientMessage and event.client_type == self.atom("XdndStatus"):
                if not event.data[1][1] & 1:
                    raise AssertionError("the window refused the drop")
                break

        self.send(target, "XdndDrop", [self.window.id, 0, X.CurrentTime])
        uri = ((uri or "file://" + path.replace("%", "%25").replace(" ", "%20")) + "\r\n").encode()
        while True:
            event = self.next_event(deadline)
            if event.type == X.SelectionRequest:
                event.requestor.change_property(event.property, event.target, 8, uri)
                event.requestor.send_event(protocol.event.SelectionNotify(
                    time=event.time, requestor=event.requestor, selection=event.selection,
                    target=event.target, property=event.property))
                self.display.flush()
            elif event.type == X.ClientMessage and event.client_type == self.atom("XdndFinished"):
                return


def scripted_passes(steps):
    """The passes of the scripted run: a press and a release for a click, each point of
    a stroke held, one pass with a key, a pass with the drop."""
    passes = []
    for action in steps:
        kind = action[0]
        if kind == "click":
            _, x, y = action
            passes += ["--pass", f"{x},{y},1", "--pass", f"{x},{y},0"]
        elif kind == "stroke":
            for x, y in action[1]:
                passes += ["--pass", f"{x},{y},1"]
            x, y = action[1][-1]
            passes += ["--pass", f"{x},{y},0"]
        elif kind == "key":
            passes += ["--pass", f"{HARMLESS[0]},{HARMLESS[1]},0,{action[2]}"]
        else:
            passes += ["--pass", f"{HARMLESS[0]},{HARMLESS[1]},0", "--drop", action[1]]
    return passes


class History(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        self.tapix = Tapix(self.server, directory=self.directory)
        self.addCleanup(self.tapix.close)
        self.tapix.wait_for_window()
        self.pointer = HARMLESS
        self.done = []

    def act(self, action):
        tapix = self.tapix
        kind = action[0]
        if kind == "click":
            tapix.click(action[1], action[2])
            self.pointer = action[1:3]
        elif kind == "stroke":
            points = action[1]
            tapix.move(*points[0])
            time.sleep(0.1)
            self.server.run("xdotool", "mousedown", "1")
            for point in points:
                tapix.move(*point)
                time.sleep(0.3)
            self.server.run("xdotool", "mouseup", "1")
            self.pointer = points[-1]
        else:
            if self.pointer != HARMLESS:
                tapix.move(*HARMLESS)
                self.pointer = HARMLESS
                time.sleep(0.1)
            if kind == "key":
                tapix.key(action[1])
            else:
                source = DragSource(self.server.display)
                try:
                    source.drop(tapix.window, action[1], *tapix.root_point(320, 200),
                                uri=action[2] if len(action) > 2 else None)
                finally:
                    source.close()
        time.sleep(0.4)
        self.done.append(action)

    def assert_window_as_scripted(self, step):
        expected = scripted_frame(scripted_passes(self.done), directory=self.directory)
        skip = (self.pointer[0], self.pointer[1], self.pointer[0] + 15, self.pointer[1] + 15)
        found = []

        def same():
            found[:] = differences(self.tapix.frame(), expected, skip=skip)
            return not found

        self.assertTrue(wait_until(same, timeout=3, step=0.3),
                        f"after {step}: {len(found)} pixels differ, first {found[:5]}")

    def title(self):
        return self.server.run("xdotool", "getwindowname", str(self.tapix.window)).stdout.strip()

    def finish(self):
        """Ends the program with ESC (twice with unsaved work); gives what it wrote on
        standard error."""
        status, _, errors = self.tapix.quit_asked()
        self.assertEqual(status, 1)
        return errors

    def test_a_stroke_undone_and_redone_with_both_redo_keys(self):
        steps = [
            ("stop the ticker before it starts", ("click", 100, 440)),
            ("select cell (2, 1)", ("click", 40, 40)),
            ("a stroke over three pixels", ("stroke", [(512, 16), (528, 16), (544, 32)])),
            ("ink red", ("click", 600, 192)),
            ("Ctrl+Z", ("key", "ctrl+z", CTRL_Z)),
            ("Ctrl+Z again", ("key", "ctrl+z", CTRL_Z)),
            ("Ctrl+Y", ("key", "ctrl+y", CTRL_Y)),
            ("Ctrl+Shift+Z", ("key", "ctrl+shift+z", CTRL_Y)),
            ("Ctrl+Y with nothing to redo", ("key", "ctrl+y", CTRL_Y)),
        ]
        for name, action in steps:
            with self.subTest(step=name):
                self.act(action)
                self.assert_window_as_scripted(name)
        self.finish()

    def test_a_screen_dropped_on_the_window_opens_and_is_undone(self):
        path = os.path.join(self.directory, "varied screen.scr")
        with open(path, "wb") as picture:
            picture.write(varied_screen())
        self.assertEqual(self.title(), "Tapix")

        steps = [
            ("stop the ticker before it starts", ("click", 100, 440)),
            ("select cell (2, 1)", ("click", 40, 40)),
            ("drop the screen", ("drop", path)),
        ]
        for name, action in steps:
            self.act(action)
            self.assert_window_as_scripted(name)
        self.assertTrue(wait_until(lambda: self.title() == "Tapix - varied screen.scr"), self.title())

        self.act(("key", "ctrl+z", CTRL_Z))
        self.assert_window_as_scripted("Ctrl+Z")
        self.assertTrue(wait_until(lambda: self.title() == "Tapix"), self.title())

        self.act(("key", "s", ord("s")))
        self.finish()
        self.assertEqual(sorted(os.listdir(self.directory)), ["0001.scr", "varied screen.scr"])

    def test_a_local_file_uri_on_localhost_opens_and_others_are_refused_aloud(self):
        path = os.path.join(self.directory, "varied.scr")
        with open(path, "wb") as picture:
            picture.write(varied_screen())
        refused = [("http://example.com/varied.scr", "not a local file"),
                   ("file://otherhost" + path, "not a local file"),
                   ("file://" + path + "%00.png", "its name holds a NUL character")]
        self.act(("click", 100, 440))
        for uri, _ in refused:
            self.act(("drop", path, uri))
        self.assertEqual(self.title(), "Tapix")
        self.act(("drop", path, "file://localhost" + path))
        self.assertTrue(wait_until(lambda: self.title() == "Tapix - varied.scr"), self.title())

        errors = self.finish()
        self.assertEqual(errors.splitlines(), [f"tapix: cannot open '{uri}': {why}" for uri, why in refused])


if __name__ == "__main__":
    unittest.main()
