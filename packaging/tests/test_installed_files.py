# SPDX-License-Identifier: GPL-2.0-or-later
"""The package's desktop files, checked where it installs them: the validators, the file
types, and the icon's dots at every size."""

import gzip
import os
import re
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from desktop_tree import APPSTREAM_ID, SOURCE, DesktopTree

SCREEN_BYTES = 6912
ICON_SIZES = (16, 32, 48, 64, 128, 256)
# The Spectrum's files first, then the pictures.
OPENED_TYPES = ("image/x-spectrum-scr", "application/x-spectrum-sna", "application/x-spectrum-z80",
                "application/x-spectrum-szx", "application/x-spectrum-tap", "application/x-spectrum-tzx",
                "image/png", "image/gif", "image/jpeg", "image/bmp")

# The icon's 5x7 dots: the font's T in light red above the logo's five colours.
LIGHT_RED, YELLOW, LIGHT_GREEN, LIGHT_BLUE, WHITE = 0xFF5555, 0xFFFF55, 0x55FF55, 0x5555FF, 0xFFFFFF
DOTS = [
    "#####",
    "..#..",
    "..#..",
    "..#..",
    "..#..",
    "..#..",
]
COLOUR_ROW = [LIGHT_RED, YELLOW, LIGHT_GREEN, LIGHT_BLUE, WHITE]


def expected_dot(column, row):
    if row == 6:
        return COLOUR_ROW[column]
    return LIGHT_RED if DOTS[row][column] == "#" else 0x000000


def rgba_pixels(png_path, size):
    """The image's pixels as (0xRRGGBB, alpha), read by ImageMagick."""
    data = subprocess.run(["convert", png_path, "-depth", "8", "rgba:-"], check=True,
                          capture_output=True, timeout=60).stdout
    if len(data) != size * size * 4:
        raise AssertionError(f"{png_path}: {len(data)} bytes of pixels, not {size}x{size}")
    return [[(int.from_bytes(data[(y * size + x) * 4:(y * size + x) * 4 + 3], "big"),
              data[(y * size + x) * 4 + 3]) for x in range(size)] for y in range(size)]


class InstalledFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tree = DesktopTree()

    @classmethod
    def tearDownClass(cls):
        cls.tree.close()

    def test_the_desktop_entry_and_the_metainfo_pass_their_validators(self):
        entry = self.tree.run("desktop-file-validate", self.tree.installed("applications", "tapix.desktop"),
                              check=False)
        metainfo = self.tree.run("appstreamcli", "validate", "--no-net", "--pedantic",
                                 self.tree.installed("metainfo", APPSTREAM_ID + ".metainfo.xml"), check=False)

        self.assertEqual((entry.returncode, entry.stdout + entry.stderr), (0, ""))
        if "." in APPSTREAM_ID:
            self.assertEqual(metainfo.returncode, 0, metainfo.stdout + metainfo.stderr)
        else:
            # Without a configured id the component is named after its desktop entry, which
            # the validator only warns about: it wants a reverse domain name.
            tags = re.findall(r"^[EWIP]: \S+: (\S+)", metainfo.stdout, re.MULTILINE)
            self.assertEqual(tags, ["cid-desktopapp-is-not-rdns"], metainfo.stdout + metainfo.stderr)

    def test_the_metainfo_names_the_entry_the_programs_and_every_type_they_open(self):
        root = ElementTree.parse(self.tree.installed("metainfo", APPSTREAM_ID + ".metainfo.xml")).getroot()

        self.assertEqual(root.findtext("id"), APPSTREAM_ID)
        self.assertEqual(root.findtext("launchable"), "tapix.desktop")
        self.assertEqual(root.findtext("project_license"), "GPL-2.0-or-later")
        self.assertEqual([binary.text for binary in root.iterfind("provides/binary")], ["tapix", "tapix-convert"])
        self.assertEqual([media.text for media in root.iterfind("provides/mediatype")], list(OPENED_TYPES))

    def test_the_addresses_are_those_configured_and_left_out_when_none_is(self):
        root = ElementTree.parse(self.tree.installed("metainfo", APPSTREAM_ID + ".metainfo.xml")).getroot()
        homepage = os.environ.get("TAPIX_HOMEPAGE", "")
        screenshot = os.environ.get("TAPIX_SCREENSHOT_URL", "")

        self.assertEqual(root.findtext("url[@type='homepage']", default=""), homepage)
        self.assertEqual(root.findtext("screenshots/screenshot/image", default=""), screenshot)
        if screenshot:
            image = root.find("screenshots/screenshot/image")
            self.assertEqual((image.get("width"), image.get("height")), ("1280", "960"))

    def test_gio_offers_tapix_for_every_type_it_opens(self):
        for mime_type in OPENED_TYPES:
            with self.subTest(mime_type=mime_type):
                shown = self.tree.run("gio", "mime", mime_type).stdout
                registered = shown.split("Registered applications:", 1)[-1].split("Recommended applications:")[0]

                self.assertIn("tapix.desktop", registered.split())

    def test_each_spectrum_type_has_the_files_icon_at_every_size(self):
        def alpha_at(path, x, y):
            return float(subprocess.run(["convert", path, "-format", f"%[fx:p{{{x},{y}}}.a]", "info:"],
                                        check=True, capture_output=True, text=True).stdout)

        for mime_type in OPENED_TYPES[:6]:
            icon = mime_type.replace("/", "-")
            for size in ICON_SIZES:
                with self.subTest(mime_type=mime_type, size=size):
                    shown = self.tree.installed("icons", "hicolor", f"{size}x{size}", "mimetypes", icon + ".png")
                    program = self.tree.installed("icons", "hicolor", f"{size}x{size}", "apps", "tapix.png")
                    self.assertNotEqual(open(shown, "rb").read(), open(program, "rb").read())
                    size_shown = subprocess.run(["identify", "-format", "%w %h", shown], check=True,
                                                capture_output=True, text=True).stdout
                    self.assertEqual(size_shown, f"{size} {size}")
                    # A page: clear beside it and where its corner is folded, solid in its middle.
                    self.assertEqual(alpha_at(shown, 0, size // 2), 0.0)
                    self.assertEqual(alpha_at(shown, size - 1, 0), 0.0)
                    self.assertEqual(alpha_at(shown, size // 2, size - 2), 1.0)
            with self.subTest(mime_type=mime_type, size="scalable"):
                scalable = self.tree.installed("icons", "hicolor", "scalable", "mimetypes", icon + ".svg")
                self.assertEqual(ElementTree.parse(scalable).getroot().tag, "{http://www.w3.org/2000/svg}svg")

    def test_file_types_by_name_and_signature(self):
        self.assertEqual(self.tree.mime_messages, "")
        cases = [
            ("pic.scr", bytes(SCREEN_BYTES), "image/x-spectrum-scr"),
            ("PIC.SCR", bytes(SCREEN_BYTES), "image/x-spectrum-scr"),
            ("game.sna", bytes(49179), "application/x-spectrum-sna"),
            ("game.z80", bytes(1000), "application/x-spectrum-z80"),
            ("game.szx", b"ZXST\x01\x04\x01\x00", "application/x-spectrum-szx"),
            ("game.zx-state", b"ZXST\x01\x04\x01\x00", "application/x-spectrum-szx"),
            ("game.snapshot", b"ZXST\x01\x04\x01\x00", "application/x-spectrum-szx"),
            ("game.tap", bytes(100), "application/x-spectrum-tap"),
            ("game.tzx", b"ZXTape!\x1a\x01\x14", "application/x-spectrum-tzx"),
            ("unnamed-tape", b"ZXTape!\x1a\x01\x14" + bytes(100), "application/x-spectrum-tzx"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name, content, expected in cases:
                with self.subTest(name=name):
                    path = os.path.join(folder, name)
                    with open(path, "wb") as file:
                        file.write(content)

                    self.assertEqual(self.tree.content_type(path), expected)

    def test_no_registered_type_of_the_system_claims_these_names(self):
        ours = set()
        for package in ("tapix-mime.xml",):
            for glob in ElementTree.parse(os.path.join(SOURCE, package)).iter(
                    "{http://www.freedesktop.org/standards/shared-mime-info}glob"):
                ours.add(glob.get("pattern").lower())
        system = ElementTree.parse("/usr/share/mime/packages/freedesktop.org.xml")

        claimed = {glob.get("pattern").lower() for glob in system.iter(
            "{http://www.freedesktop.org/standards/shared-mime-info}glob")} & ours

        self.assertEqual(claimed, set())

    def test_every_png_icon_shows_the_dots_at_their_centres_on_a_tile_with_round_corners(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                pixels = rgba_pixels(self.tree.installed("icons", "hicolor", f"{size}x{size}", "apps", "tapix.png"),
                                     size)
                self.assert_dots(pixels, size)
                self.assertLess(pixels[0][0][1], 255)
                self.assertEqual(pixels[size // 2][0][1], 255)

    def test_the_scalable_icon_renders_as_the_256_pixel_one(self):
        with tempfile.TemporaryDirectory() as folder:
            rendered = os.path.join(folder, "tapix.png")
            subprocess.run(["rsvg-convert", "-w", "256", "-h", "256", "-o", rendered,
                            self.tree.installed("icons", "hicolor", "scalable", "apps", "tapix.svg")],
                           check=True, timeout=60)

            self.assert_dots(rgba_pixels(rendered, 256), 256)

    def test_man_page_and_changelog_are_compressed_without_a_time_stamp(self):
        for path in (self.tree.installed("man", "man1", "tapix.1.gz"),
                     self.tree.installed("doc", "tapix", "changelog.gz")):
            with self.subTest(path=os.path.basename(path)):
                with open(path, "rb") as file:
                    header = file.read(10)
                self.assertEqual(header[:2], b"\x1f\x8b")
                self.assertEqual(header[4:8], bytes(4))
                with gzip.open(path) as file:
                    self.assertGreater(len(file.read()), 0)

    def assert_dots(self, pixels, size):
        pitch = size // 8
        left, top = (size - 5 * pitch) // 2, (size - 7 * pitch) // 2
        for row in range(7):
            for column in range(5):
                x, y = left + column * pitch + pitch // 2, top + row * pitch + pitch // 2
                self.assertEqual(pixels[y][x], (expected_dot(column, row), 255),
                                 f"dot {column},{row} at {x},{y} of {size}")


if __name__ == "__main__":
    unittest.main()
