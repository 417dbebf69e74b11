"""The per-user installer under Wine, as a Windows user meets it: a quiet install asks for
no administrator, puts the program in the user's programs folder with a Start menu shortcut
that starts it and an "Apps" entry; a newer version replaces it; uninstalling leaves
nothing of it behind."""

import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from desktop.base import MissingTool
from desktop.wine import WineSession
from session_test import SessionTest

INSTALLER = os.environ.get("KESTROVEL_WINDOWS_INSTALLER", "")
PROGRAM = os.environ.get("KESTROVEL_WINDOWS_EXE", "")
SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
UNINSTALL = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
# msiinfo's word count: bit 1 a compressed package, bit 3 no elevation needed.
NO_ELEVATION = 0x8


class InstallerTest(SessionTest):
    @classmethod
    def make_session(cls):
        if not (os.path.isfile(INSTALLER) and os.path.isfile(PROGRAM)):
            raise MissingTool("a Windows build with its installer (KESTROVEL_WINDOWS_INSTALLER)")
        return WineSession()

    def msiexec(self, *arguments):
        self.desktop.run("wine", "msiexec", *arguments, "/qn")

    def user_folder(self, *parts):
        """A path under the Wine user's own folder, whatever the user's name."""
        found = glob.glob(os.path.join(self.desktop.prefix, "drive_c", "users", "*", *parts))
        return found[0] if found else None

    def apps_entries(self):
        """The "Apps" entries named Kestrovel: their DisplayName, DisplayVersion, Publisher."""
        entries = []
        for root in ("HKCU", "HKLM"):
            listing = self.desktop.run("wine", "reg", "query", root + UNINSTALL, "/s",
                                       check=False).stdout
            for block in listing.split("\n\n"):
                values = dict(line.split(None, 2)[0::2] for line in block.splitlines()
                              if len(line.split(None, 2)) == 3)
                if values.get("DisplayName") == "Kestrovel":
                    entries.append(values)
        return entries

    def installer(self, version, program=PROGRAM):
        """The program's installer at `version`, built as the build builds it."""
        folder = tempfile.mkdtemp(dir=self.desktop.runtime_dir)
        path = os.path.join(folder, "kestrovel-%s.msi" % version)
        subprocess.run(["/usr/bin/python3",
                        os.path.join(SOURCE, "packaging", "windows", "build_msi.py"),
                        os.path.join(SOURCE, "packaging", "windows", "kestrovel.wxs"), program,
                        os.path.join(SOURCE, "assets", "kestrovel.ico"), version, path],
                       check=True, capture_output=True, timeout=120,
                       env=dict(os.environ, SOURCE_DATE_EPOCH="1700000000"))
        return path

    def test_the_same_program_and_version_make_the_same_installer(self):
        self.require("wixl")
        first = self.installer("1.0.0")
        # The program file copied anew, so that its time differs, a second later.
        copy = os.path.join(tempfile.mkdtemp(dir=self.desktop.runtime_dir), "kestrovel.exe")
        time.sleep(1.1)
        shutil.copyfile(PROGRAM, copy)
        with open(first, "rb") as one, open(self.installer("1.0.0", copy), "rb") as other:
            self.assertTrue(one.read() == other.read(), "two builds of one installer differ")

    def test_install_start_upgrade_and_uninstall(self):
        self.require("msiinfo", "wixl")
        summary = self.desktop.run("msiinfo", "suminfo", INSTALLER).stdout
        word_count = int(summary.split("Source: ")[1].split()[0])
        self.assertTrue(word_count & NO_ELEVATION, "the installer asks for an administrator")

        # A quiet install, as the user who runs it.
        self.msiexec("/i", INSTALLER)
        program = self.user_folder("AppData", "Local", "Programs", "Kestrovel", "kestrovel.exe")
        self.assertIsNotNone(program, "no program in the user's programs folder")
        shortcut = self.user_folder("AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                    "Programs", "Kestrovel.lnk")
        self.assertIsNotNone(shortcut, "no Start menu shortcut")
        entries = self.apps_entries()
        self.assertEqual([(e["DisplayVersion"], e["Publisher"]) for e in entries],
                         [("1.0.0", "The Kestrovel developers")])

        # The shortcut starts the program.
        self.process = self.desktop.start("wine", "start", "/unix", shortcut)
        self.addCleanup(self.end_process)
        window = self.desktop.wait_for_window("Kestrovel", timeout=30)[0]
        self.desktop.run("wmctrl", "-i", "-c", hex(window))

        # A newer version replaces it: one entry, the newer one.
        newer = self.installer("1.0.1")
        self.msiexec("/i", newer)
        self.assertEqual([e["DisplayVersion"] for e in self.apps_entries()], ["1.0.1"])
        self.assertIsNotNone(self.user_folder("AppData", "Local", "Programs", "Kestrovel",
                                              "kestrovel.exe"))

        # Uninstalling leaves nothing behind.
        self.msiexec("/x", newer)
        self.assertEqual(self.apps_entries(), [])
        self.assertIsNone(self.user_folder("AppData", "Local", "Programs", "Kestrovel"))
        self.assertIsNone(self.user_folder("AppData", "Roaming", "Microsoft", "Windows",
                                           "Start Menu", "Programs", "Kestrovel.lnk"))
        self.assertNotEqual(self.desktop.run("wine", "reg", "query", "HKCU\\Software\\Kestrovel",
                                             check=False).returncode, 0)


if __name__ == "__main__":
    unittest.main()
