"""Windows programs under Wine, on an X desktop under openbox.

Making a Wine prefix (wineboot) takes seconds of every core, so the suite makes one once,
before the tests that need it (tests/windows/make_wine_prefix.sh, their CTest fixture), and
each session runs in a copy of it."""

import os
import shutil

from harness.base import MissingTool, require
from harness.x11 import XSession

# No Mono or Gecko installers, no menu entries, and none of Wine's own chatter.
WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}
# Wine 10.0 (Debian 13's 10.0~repack-6) ends every program at once on "free(): invalid
# pointer" while TMPDIR is set, as it looks for its server; Wine 8 does not. Without it Wine
# keeps its servers' sockets under /tmp.
WINE_ENV_UNSET = ("TMPDIR",)

# Fonts from one folder alone: Wine reads the host's fonts through fontconfig, and takes
# every face from a folder it is given, whatever the configuration selects or rejects.
FONTS_FROM_ONE_FOLDER = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>%s</dir>
  <cachedir>%s</cachedir>
</fontconfig>
"""
FONT_FOLDERS = ("/usr/share/fonts", "/usr/share/texmf/fonts", "/usr/local/share/fonts")
# The faces Wine brings itself: Wine 10's message face, Tahoma, is one of them.
WINE_FONT_FOLDER = "/usr/share/wine/fonts"


def template_prefix():
    """The prefix the build made for the tests (KESTROVEL_WINE_PREFIX)."""
    prefix = os.environ.get("KESTROVEL_WINE_PREFIX", "")
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        raise MissingTool("the Wine prefix the build makes (KESTROVEL_WINE_PREFIX)")
    return prefix


def host_faces(folders=FONT_FOLDERS):
    """Every font file of the host's font folders, with its family's name."""
    from PIL import ImageFont

    for folder in folders:
        for directory, _, files in os.walk(folder):
            for name in files:
                if name.lower().endswith((".ttf", ".otf", ".pfb", ".ttc")):
                    path = os.path.join(directory, name)
                    try:
                        family = ImageFont.truetype(path, 12).getname()[0]
                    except OSError:
                        continue
                    yield path, family


# Windows' High Contrast Black scheme, as Windows 10 sets the colours of HKCU\Control
# Panel\Colors.
HIGH_CONTRAST_BLACK = {
    "Window": "0 0 0", "WindowText": "255 255 255", "ButtonFace": "0 0 0",
    "ButtonText": "255 255 255", "ButtonHilight": "255 255 255", "ButtonLight": "255 255 255",
    "ButtonShadow": "255 255 255", "ButtonDkShadow": "255 255 255", "Hilight": "26 235 255",
    "HilightText": "0 0 0", "GrayText": "63 242 63", "Background": "0 0 0",
}


class WineSession(XSession):
    """Xvfb under openbox with a Wine prefix of its own, for Windows programs:
    `start("wine", PROGRAM)`. They see the host's fonts, but for the `hidden_families`, on a
    screen of `dpi` dots per inch, as Windows' display scale sets it (120 for 125 %), in the
    user's `colours` (the values of HKCU\Control Panel\Colors by name), with Windows' visual
    styles on unless not `themed`."""

    # Wine's X11 driver, on a machine busy with every core, at times loses a key sent to the
    # window as it is being activated (a Space, once in a busy run).
    LOSES_KEYS_UNDER_LOAD = True

    def __init__(self, hidden_families=(), dpi=96, colours=None, themed=True):
        # A screen of as many inches at every scale, so that a scaled window fits.
        super().__init__(width=1024 * dpi // 96, height=768 * dpi // 96)
        self.hidden_families = hidden_families
        self.dpi = dpi
        self.colours = colours or {}
        self.themed = themed
        self.prefix = None

    def begin(self):
        require("wine", "wineserver")
        template = template_prefix()
        super().begin()
        self.prefix = os.path.join(self.runtime_dir, "wine")
        shutil.copytree(template, self.prefix, symlinks=True)
        if self.hidden_families:
            faces = list(host_faces())
            self.env["FONTCONFIG_FILE"] = self.fonts_from(
                [path for path, family in faces if family not in self.hidden_families])
            self.forget_fonts(
                [path for path, family in faces if family in self.hidden_families])
        if self.dpi != 96:
            self.set_dpi(self.dpi)
        if self.colours or not self.themed:
            self.set_colours(self.colours, self.themed)
        self.env.update(WINE_ENV, WINEPREFIX=self.prefix)
        for name in WINE_ENV_UNSET:
            self.env.pop(name, None)
        self.cleanups.callback(self.run, "wineserver", "--kill", check=False)

    def set_dpi(self, dpi):
        """The display scale, where the prefix keeps it: the user's setting, and the two
        places the prefix it was copied from recorded 96."""
        value = '"LogPixels"=dword:%08x\n' % dpi
        for name in ("system.reg", "user.reg"):
            path = os.path.join(self.prefix, name)
            with open(path, errors="surrogateescape") as registry:
                lines = [value if line.startswith('"LogPixels"=') else line
                         for line in registry]
            if name == "user.reg":
                desktop = next(index for index, line in enumerate(lines)
                               if line.startswith("[Control Panel\\\\Desktop]"))
                lines.insert(desktop + 2, value)  # after the section's time line
            with open(path, "w", errors="surrogateescape") as registry:
                registry.writelines(lines)

    def set_colours(self, colours, themed):
        """The user's colours, and whether the visual styles are on, in the user's registry."""
        path = os.path.join(self.prefix, "user.reg")
        with open(path, errors="surrogateescape") as registry:
            lines = registry.readlines()
        section = None
        for index, line in enumerate(lines):
            if line.startswith("["):
                section = line.split("]")[0] + "]"
            name = line.split("=")[0].strip('"')
            if section == "[Control Panel\\\\Colors]" and name in colours:
                lines[index] = '"%s"="%s"\n' % (name, colours[name])
            if (section == "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\ThemeManager]"
                    and name == "ThemeActive"):
                lines[index] = '"ThemeActive"="%d"\n' % themed
        with open(path, "w", errors="surrogateescape") as registry:
            registry.writelines(lines)

    def fonts_from(self, paths):
        """A fontconfig file that shows the font files `paths` alone: links to them, in a
        folder of their own."""
        folder = os.path.join(self.runtime_dir, "fonts")
        os.mkdir(folder)
        for index, path in enumerate(paths):
            os.symlink(path, os.path.join(folder, "%d-%s" % (index, os.path.basename(path))))
        config = os.path.join(self.runtime_dir, "fonts.conf")
        with open(config, "w") as file:
            file.write(FONTS_FROM_ONE_FOLDER % (folder, os.path.join(self.runtime_dir,
                                                                     "font-cache")))
        return config

    def forget_fonts(self, paths):
        """Takes the font files `paths` out of the prefix's registry, where the prefix it was
        copied from recorded the host's fonts and Wine loads them from again."""
        hidden = ["Z:" + path.replace("/", "\\\\") for path in paths]
        for name in ("system.reg", "user.reg"):
            path = os.path.join(self.prefix, name)
            with open(path, errors="surrogateescape") as registry:
                lines = registry.readlines()
            with open(path, "w", errors="surrogateescape") as registry:
                registry.writelines(line for line in lines
                                    if not any(file in line for file in hidden))


class WineDesktop:
    """Wine's desktop for a module's tests: a WineSession of `settings`, once the files of the
    Windows build that they need exist; until then MissingTool, naming them as `missing`."""

    def __init__(self, missing, files, **settings):
        self.missing = missing
        self.files = files
        self.settings = settings

    def session(self):
        if not all(os.path.isfile(path) for path in self.files):
            raise MissingTool(self.missing)
        return WineSession(**self.settings)
