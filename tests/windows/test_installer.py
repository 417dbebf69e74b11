"""The per-user installer under Wine, as a Windows user meets it: a quiet install asks for
no administrator, puts the program in the user's programs folder with a Start menu shortcut
that starts it and an "Apps" entry; a newer version replaces it; uninstalling leaves
nothing of it behind."""

import glob
import os
import shutil
import subprocess
import time

from harness.base import require
from harness.program import Program
from harness.wine import WineDesktop

INSTALLER = os.environ.get("KESTROVEL_WINDOWS_INSTALLER", "")
PROGRAM = os.environ.get("KESTROVEL_WINDOWS_EXE", "")
PUBLISHER = os.environ.get("KESTROVEL_PUBLISHER", "")  # as the build names it
SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
UNINSTALL = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
# The summary's word count: bit 1 a compressed package, bit 3 no elevation needed.
NO_ELEVATION = 0x8


DESKTOP = WineDesktop("a Windows build with its installer (KESTROVEL_WINDOWS_INSTALLER)",
                      (INSTALLER, PROGRAM))


def msiexec(desktop, *arguments):
    desktop.run("wine", "msiexec", *arguments, "/qn", timeout=120)


def user_folder(desktop, *parts):
    """A path under the Wine user's own folder, whatever the user's name."""
    found = glob.glob(os.path.join(desktop.prefix, "drive_c", "users", "*", *parts))
    return found[0] if found else None


def apps_entries(desktop):
    """The "Apps" entries named Kestrovel, each its values by name (DisplayName,
    DisplayVersion, Publisher, DisplayIcon, InstallLocation...)."""
    entries = []
    for root in ("HKCU", "HKLM"):
        listing = desktop.run("wine", "reg", "query", root + UNINSTALL, "/s", check=False).stdout
        for block in listing.split("\n\n"):
            values = dict(line.split(None, 2)[0::2] for line in block.splitlines()
                          if len(line.split(None, 2)) == 3)
            if values.get("DisplayName") == "Kestrovel":
                entries.append(values)
    return entries


def table(package, name):
    """A table of an installer package, its rows as lists of fields, as msitools exports it
    (tab-separated, after three lines naming the columns, their types and the table)."""
    exported = subprocess.run(["msiinfo", "export", package, name], check=True,
                              capture_output=True, text=True, timeout=30).stdout
    return [row.split("\t") for row in exported.splitlines()[3:]]


def installer(folder, version, program=PROGRAM):
    """The program's installer at `version`, built as the build builds it."""
    path = os.path.join(folder, "kestrovel-%s.msi" % version)
    subprocess.run(["/usr/bin/python3",
                    os.path.join(SOURCE, "packaging", "windows", "build_msi.py"),
                    os.path.join(SOURCE, "packaging", "windows", "kestrovel.wxs"), program,
                    os.path.join(SOURCE, "assets", "kestrovel-program.ico"), version, PUBLISHER,
                    path],
                   check=True, capture_output=True, timeout=120,
                   env=dict(os.environ, SOURCE_DATE_EPOCH="1700000000"))
    return path


def test_the_same_program_and_version_make_the_same_installer(tmp_path):
    require("wixl")
    (tmp_path / "first").mkdir()
    (tmp_path / "second").mkdir()
    first = installer(tmp_path / "first", "1.0.0")
    # The program file copied anew, so that its time differs, a second later.
    copy = os.path.join(tmp_path, "kestrovel.exe")
    time.sleep(1.1)
    shutil.copyfile(PROGRAM, copy)
    with open(first, "rb") as one, open(installer(tmp_path / "second", "1.0.0", copy),
                                        "rb") as other:
        assert one.read() == other.read(), "two builds of one installer differ"


def test_install_start_upgrade_and_uninstall(tmp_path, desktop):
    import olefile

    require("wixl", "msiinfo")
    with olefile.OleFileIO(INSTALLER) as package:
        word_count = package.get_metadata().num_words
    assert word_count & NO_ELEVATION, "the installer asks for an administrator"

    # The program file's version is the package's as well, as Windows Installer compares it;
    # and the "Apps" entry's icon is the program's (Windows writes it as the entry's
    # DisplayIcon; Wine's installer writes no DisplayIcon for any package).
    assert table(INSTALLER, "File")[0][4] == "1.0.0.0"
    assert ["ARPPRODUCTICON", "kestrovel.ico"] in table(INSTALLER, "Property")

    # A quiet install, as the user who runs it, into a user who has no programs folder yet.
    assert user_folder(desktop, "AppData", "Local", "Programs") is None
    msiexec(desktop, "/i", INSTALLER)
    program = user_folder(desktop, "AppData", "Local", "Programs", "Kestrovel", "kestrovel.exe")
    assert program is not None, "no program in the user's programs folder"
    shortcut = user_folder(desktop, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                           "Programs", "Kestrovel.lnk")
    assert shortcut is not None, "no Start menu shortcut"
    entries = apps_entries(desktop)
    assert [(e["DisplayVersion"], e["Publisher"]) for e in entries] == [("1.0.0", PUBLISHER)]
    # The entry names where the program is.
    assert entries[0].get("InstallLocation", "").rstrip("\\").lower().endswith(
        "\\appdata\\local\\programs\\kestrovel"), entries[0]
    # The key the uninstall must take away, there now.
    assert desktop.run("wine", "reg", "query", "HKCU\\Software\\Kestrovel",
                       check=False).returncode == 0

    # The shortcut starts the program.
    started = Program(desktop, ["wine", "start", "/unix", shortcut])
    try:
        window = desktop.wait_for_window("Kestrovel", timeout=30)
        desktop.x.close_window(window)
    finally:
        started.stop()

    # A newer version replaces it: one entry, the newer one.
    newer = installer(tmp_path, "1.0.1")
    msiexec(desktop, "/i", newer)
    assert [e["DisplayVersion"] for e in apps_entries(desktop)] == ["1.0.1"]
    assert user_folder(desktop, "AppData", "Local", "Programs", "Kestrovel",
                       "kestrovel.exe") is not None

    # Uninstalling leaves nothing behind, the programs folder it made included.
    msiexec(desktop, "/x", newer)
    assert apps_entries(desktop) == []
    assert user_folder(desktop, "AppData", "Local", "Programs") is None
    assert user_folder(desktop, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                       "Programs", "Kestrovel.lnk") is None
    assert desktop.run("wine", "reg", "query", "HKCU\\Software\\Kestrovel",
                       check=False).returncode != 0
