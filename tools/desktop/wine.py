"""Windows programs under Wine, on an X desktop under openbox."""

import os
import shutil
import subprocess
import tempfile

from desktop.base import require
from desktop.x11 import XSession


# The host's fontconfig, less the families named: Wine shows Windows programs the host's fonts.
HIDING_FAMILIES = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont>%s</rejectfont></selectfont>
</fontconfig>
"""
FAMILY = '<pattern><patelt name="family"><string>%s</string></patelt></pattern>'


class WineSession(XSession):
    """Xvfb under openbox with a Wine prefix of its own, made before anything runs in it, for
    Windows programs: `start("wine", PROGRAM)`. They see the host's fonts, but for the
    `hidden_families`."""

    def __init__(self, hidden_families=()):
        super().__init__()
        self.hidden_families = hidden_families

    def begin(self):
        require("wine", "wineserver")
        super().begin()
        self.prefix = tempfile.mkdtemp(prefix="kestrovel-wine-")
        self.cleanups.callback(shutil.rmtree, self.prefix, ignore_errors=True)
        if self.hidden_families:
            config = os.path.join(self.prefix, "fonts.conf")
            with open(config, "w") as conf:
                conf.write(HIDING_FAMILIES % "".join(FAMILY % f for f in self.hidden_families))
            self.env["FONTCONFIG_FILE"] = config
        # No Mono or Gecko installers, no menu entries, and none of Wine's own chatter.
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.cleanups.callback(subprocess.run, ["wineserver", "--kill"], env=self.env,
                               check=False)
        self.run("wineboot", "--init", check=False)
        self.run("wineserver", "--wait", check=False)
