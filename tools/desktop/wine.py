"""Windows programs under Wine, on an X desktop under openbox."""

import shutil
import subprocess
import tempfile

from desktop.base import require
from desktop.x11 import XSession


class WineSession(XSession):
    """Xvfb under openbox with a Wine prefix of its own, made before anything runs in it, for
    Windows programs: `start("wine", PROGRAM)`."""

    def begin(self):
        require("wine", "wineserver")
        super().begin()
        self.prefix = tempfile.mkdtemp(prefix="kestrovel-wine-")
        self.cleanups.callback(shutil.rmtree, self.prefix, ignore_errors=True)
        # No Mono or Gecko installers, no menu entries, and none of Wine's own chatter.
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.cleanups.callback(subprocess.run, ["wineserver", "--kill"], env=self.env,
                               check=False)
        self.run("wineboot", "--init", check=False)
        self.run("wineserver", "--wait", check=False)
