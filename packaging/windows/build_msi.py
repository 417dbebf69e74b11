#!/usr/bin/env python3
"""Builds the per-user installer from kestrovel.wxs with wixl, the same bytes each time for
the same program and version: its product and package codes come from the version and the
upgrade code, the program file is packed with the time SOURCE_DATE_EPOCH names (default:
the program file's own), and so are the summary's times, which wixl 0.101 takes from the
clock.

usage: build_msi.py WXS PROGRAM ICON VERSION PUBLISHER OUTPUT
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid

import olefile

SUMMARY = "\x05SummaryInformation"
REVISION, CREATED, LAST_SAVED = 9, 12, 13  # the summary's property ids
VT_LPSTR, VT_FILETIME = 30, 64
EPOCH_AS_FILETIME = 11644473600  # seconds from 1601 to 1970


def codes(wxs, version):
    """The product and package codes of one version."""
    with open(wxs) as source:
        upgrade = uuid.UUID(re.search(r'UpgradeCode="([0-9a-f-]+)"', source.read()).group(1))
    return (str(uuid.uuid5(upgrade, "product " + version)).upper(),
            str(uuid.uuid5(upgrade, "package " + version)).upper())


def file_version(version):
    """The program file's version as its resource gives it: four numbers, 1.0.0.0."""
    return ".".join((version.split(".") + ["0"] * 4)[:4])


def set_file_version(path, version):
    """The program file's version in the package wixl made, which wixl 0.101 leaves empty
    and has no attribute for: Windows Installer compares it when a newer version installs."""
    subprocess.run(["msibuild", path, "-q",
                    "UPDATE `File` SET `Version` = '%s' WHERE `File` = 'kestrovel.exe'"
                    % file_version(version)], check=True)


def set_summary(path, package, epoch):
    """The summary's revision number (the package code) and times, written in place."""
    with olefile.OleFileIO(path, write_mode=True) as msi:
        data = bytearray(msi.openstream(SUMMARY).read())
        section = struct.unpack_from("<I", data, 44)[0]
        for index in range(struct.unpack_from("<I", data, section + 4)[0]):
            pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * index)
            at = section + offset
            kind = struct.unpack_from("<I", data, at)[0]
            if pid in (CREATED, LAST_SAVED) and kind == VT_FILETIME:
                struct.pack_into("<Q", data, at + 4, (epoch + EPOCH_AS_FILETIME) * 10_000_000)
            elif pid == REVISION and kind == VT_LPSTR:
                text = ("{%s}" % package).encode() + b"\0"
                if struct.unpack_from("<I", data, at + 4)[0] != len(text):
                    raise SystemExit("%s: a revision number of another length" % path)
                data[at + 8:at + 8 + len(text)] = text
        msi.write_stream(SUMMARY, bytes(data))


def main(wxs, program, icon, version, publisher, output):
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", int(os.path.getmtime(program))))
    product, package = codes(wxs, version)
    with tempfile.TemporaryDirectory() as folder:
        # wixl finds the files by name in the folder it runs in.
        for source, name in ((program, "kestrovel.exe"), (icon, "kestrovel.ico")):
            shutil.copyfile(source, os.path.join(folder, name))
            os.utime(os.path.join(folder, name), (epoch, epoch))
        subprocess.run(["wixl", "--arch", "x64", "--output", os.path.abspath(output),
                        "--define", "Version=" + version, "--define", "ProductCode=" + product,
                        "--define", "PackageCode=" + package, "--define", "Program=kestrovel.exe",
                        "--define", "Icon=kestrovel.ico", "--define", "Publisher=" + publisher,
                        os.path.abspath(wxs)],
                       cwd=folder, check=True)
    set_file_version(output, version)
    set_summary(output, package, epoch)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__.strip().splitlines()[-1])
    main(*sys.argv[1:])
