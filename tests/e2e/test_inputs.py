# SPDX-License-Identifier: GPL-2.0-or-later
"""The real program opens pictures, snapshots and tapes with the libraries it loads when
such a file comes, in a process of its own, and neither starts with them nor keeps them:
the window equals the same start-up on the scripted backend (whose program links the
libraries), and a library that cannot be loaded ends the start-up with status 2 and its
reason."""

import os
import shutil
import subprocess
import tempfile
import unittest

from harness import Tapix, XServer, differences, scripted_frame, wait_until

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "convert")
POINTER = (600, 300)
SPECTRUM = "libspectrum.so.8"
IMAGE = "libSDL2_image-2.0.so.0"
# What the two libraries bring with them and the editor's window does not need.
BROUGHT = (SPECTRUM, IMAGE, "libglib-2.0.so.0", "libtiff.so.6", "libwebp.so.7", "libaudiofile.so.1")


def mapped_libraries(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return {os.path.basename(line.split()[5]) for line in maps if len(line.split()) > 5}


def is_mapped(names, wanted):
    return any(name == wanted or name.startswith(wanted + ".") for name in names)


def golden(name):
    """The converter's output of that name, kept in the tree as NAME.golden."""
    with open(os.path.join(DATA, name + ".golden"), "rb") as kept:
        return kept.read()


def sample_screen():
    return golden("copy.scr")


def snapshot_of(screen):
    """A 48K .sna: its 27-byte register header, then RAM from 16384 with the screen first;
    the stack (SP 0xFF00) holds the return address."""
    header = bytearray(27)
    header[23:25] = (0xFF00).to_bytes(2, "little")
    header[25] = 1  # interrupt mode
    ram = bytearray(49152)
    ram[: len(screen)] = screen
    ram[0xFF00 - 16384 : 0xFF02 - 16384] = (0x8000).to_bytes(2, "little")
    return bytes(header) + bytes(ram)


class OpensInputs(unittest.TestCase):
    def setUp(self):
        self.server = XServer()
        self.addCleanup(self.server.close)
        self.directory = tempfile.mkdtemp(prefix="tapix-e2e-")
        self.addCleanup(shutil.rmtree, self.directory, True)

    def write(self, name, data):
        path = os.path.join(self.directory, name)
        with open(path, "wb") as made:
            made.write(data)
        return path

    def picture(self):
        path = os.path.join(self.directory, "pic.png")
        subprocess.run(["convert", "-size", "256x192", "xc:#0000C0", "-fill", "#C00000", "-draw",
                        "rectangle 24,16 31,23", path], check=True, capture_output=True, timeout=60)
        return path

    def start(self, arguments):
        tapix = Tapix(self.server, arguments, directory=self.directory)
        self.addCleanup(tapix.close)
        tapix.wait_for_window()
        tapix.move(*POINTER)
        return tapix

    def assert_shown_as_scripted(self, path):
        expected = scripted_frame([path], directory=self.directory)
        self.assertTrue(differences(expected, scripted_frame([], directory=self.directory)),
                        "the input shows nothing of its own")
        tapix = self.start([path])
        found = []

        def same():
            found[:] = differences(tapix.frame(), expected, skip=(*POINTER, POINTER[0] + 15, POINTER[1] + 15))
            return not found

        self.assertTrue(wait_until(same, timeout=5, step=0.2), f"{len(found)} pixels differ, first {found[:5]}")
        names = mapped_libraries(tapix.process.pid)
        self.assertEqual([wanted for wanted in BROUGHT if is_mapped(names, wanted)], [])
        tapix.key("Escape")
        self.assertEqual(tapix.wait()[0], 1)

    def test_a_picture_a_tape_and_a_snapshot_are_shown_as_on_the_scripted_backend(self):
        cases = [
            ("picture", self.picture()),
            ("tape", self.write("sample.tap", golden("sample.tap"))),
            ("snapshot", self.write("sample.sna", snapshot_of(sample_screen()))),
        ]
        for what, path in cases:
            with self.subTest(what):
                self.assert_shown_as_scripted(path)

    def test_a_screen_file_starts_without_the_libraries(self):
        tapix = self.start([self.write("sample.scr", sample_screen())])
        names = mapped_libraries(tapix.process.pid)
        self.assertEqual([wanted for wanted in BROUGHT if is_mapped(names, wanted)], [])
        tapix.key("Escape")
        self.assertEqual(tapix.wait()[0], 1)

    def test_a_library_that_cannot_be_loaded_ends_the_start_up_with_2_and_its_reason(self):
        # An empty file found first under the library's name: the loader refuses it.
        libraries = os.path.join(self.directory, "libraries")
        os.mkdir(libraries)
        for name in (SPECTRUM, IMAGE):
            open(os.path.join(libraries, name), "wb").close()
        self.server.environment = dict(self.server.environment, LD_LIBRARY_PATH=libraries)
        cases = [
            ("picture", self.picture(), IMAGE),
            ("tape", self.write("sample.tap", golden("sample.tap")), SPECTRUM),
            ("snapshot", self.write("sample.sna", snapshot_of(sample_screen())), SPECTRUM),
        ]
        for what, path, library in cases:
            with self.subTest(what):
                tapix = Tapix(self.server, [path], directory=self.directory)
                self.addCleanup(tapix.close)
                status, _, err = tapix.wait()
                self.assertEqual(status, 2)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertTrue(err.startswith(f"tapix: cannot open '{path}': cannot load {library}: "), err)
                self.assertIn(os.path.join(libraries, library), err)


if __name__ == "__main__":
    unittest.main()
