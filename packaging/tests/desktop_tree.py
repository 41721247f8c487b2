# SPDX-License-Identifier: GPL-2.0-or-later
"""The unpacked package's files as a desktop finds them: a copy of its share folder with
the file type and menu caches built, and the environment that points there."""

import os
import shutil
import subprocess
import tempfile

PACKAGE_ROOT = os.environ.get("TAPIX_PACKAGE_ROOT", "build/packaging/tests/package/root")
APPSTREAM_ID = os.environ.get("TAPIX_APPSTREAM_ID", "tapix")
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class DesktopTree:
    def __init__(self, extra_mime_packages=()):
        self.directory = tempfile.mkdtemp(prefix="tapix-desktop-")
        self.share = os.path.join(self.directory, "share")
        shutil.copytree(os.path.join(PACKAGE_ROOT, "usr", "share"), self.share)
        for package in extra_mime_packages:
            shutil.copy(package, os.path.join(self.share, "mime", "packages"))
        self.config = os.path.join(self.directory, "config")
        os.makedirs(self.config)
        self.environment = dict(
            os.environ,
            PATH=os.path.join(PACKAGE_ROOT, "usr", "bin") + os.pathsep + os.environ["PATH"],
            XDG_DATA_DIRS=self.share + os.pathsep + "/usr/share",
            XDG_DATA_HOME=os.path.join(self.directory, "data-home"),
            XDG_CONFIG_HOME=self.config,
            HOME=self.directory)
        self.environment.pop("XDG_CURRENT_DESKTOP", None)
        self.mime_messages = self.run("update-mime-database", os.path.join(self.share, "mime")).stderr
        self.run("update-desktop-database", os.path.join(self.share, "applications"))

    def run(self, *command, environment=None, check=True):
        return subprocess.run(list(command), env=environment or self.environment, check=check,
                              capture_output=True, text=True, timeout=60)

    def installed(self, *parts):
        return os.path.join(PACKAGE_ROOT, "usr", "share", *parts)

    def set_default_application(self, mime_type, desktop_id):
        with open(os.path.join(self.config, "mimeapps.list"), "w") as listing:
            listing.write(f"[Default Applications]\n{mime_type}={desktop_id}\n")

    def content_type(self, path):
        shown = self.run("gio", "info", "-a", "standard::content-type", path).stdout
        return shown.strip().rsplit(" ", 1)[-1]

    def close(self):
        shutil.rmtree(self.directory, ignore_errors=True)
