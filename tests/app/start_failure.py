#!/usr/bin/python3
"""The built program started where no window can be opened.

Usage: start_failure.py BREVANOR [unittest options]

Each case starts the program with no display it can reach, or no platform
plugin it can use, and checks what a user sees: exit code 1 (not a signal,
so no abort and no core dump), nothing on standard output, and exactly two
lines on standard error, the first naming what is missing, the second how to
get it. Every start also passes "-platform offscreen": were the command line
not ignored, Qt would open its offscreen platform and the program would run
until the case's time limit.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
PREFIX = "brevanor: cannot open a window: "
OPEN_DISPLAY = ("Start it from a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) "
                "to a running display.")
# Settings that choose Qt's platform plugin or where it is looked for.
CHOOSERS = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH",
            "XDG_SESSION_TYPE", "QT_DEBUG_PLUGINS", "QT_FATAL_WARNINGS")


def free_display():
    """An X display name that no server on this machine answers to."""
    number = 600
    while (os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock")):
        number += 1
    return f":{number}"


class StartFailure(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="brevanor-start-")
        os.chmod(self.scratch, 0o700)
        self.addCleanup(shutil.rmtree, self.scratch)

    def start(self, program=None, **settings):
        """Runs the program without a display and with settings; returns its two stderr lines."""
        environment = {key: value for key, value in os.environ.items() if key not in CHOOSERS}
        # A private runtime folder, as a desktop session has one, and a home
        # of the test's own, so that nothing is written to the user's.
        environment["XDG_RUNTIME_DIR"] = self.scratch
        environment["HOME"] = self.scratch
        environment.pop("XDG_CONFIG_HOME", None)
        environment.update(settings)
        try:
            done = subprocess.run([program or PROGRAM, "-platform", "offscreen"], env=environment,
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
        except subprocess.TimeoutExpired:
            self.fail("the program ran on: it opened a window, or Qt read its command line")
        self.assertGreaterEqual(done.returncode, 0, f"ended by signal {-done.returncode}: {done.stderr}")
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(done.stdout, "")
        lines = done.stderr.splitlines()
        self.assertEqual(len(lines), 2, done.stderr)
        self.assertTrue(lines[0].startswith(PREFIX), lines[0])
        return lines[0][len(PREFIX):], lines[1]

    def test_no_display_set(self):
        self.assertEqual(self.start(), ("neither DISPLAY nor WAYLAND_DISPLAY names a display.", OPEN_DISPLAY))

    def test_x_display_that_does_not_exist(self):
        display = free_display()
        self.assertEqual(self.start(DISPLAY=display),
                         (f'the X display "{display}" (DISPLAY) cannot be opened.', OPEN_DISPLAY))

    def test_wayland_display_that_does_not_exist(self):
        missing, how = self.start(WAYLAND_DISPLAY="brevanor-nowhere")
        # Qt tries Wayland first, then X11; with qt6-wayland missing it says so instead.
        if "qt6-wayland" in how:
            self.assertEqual(missing, "Qt's Wayland platform plugin (wayland) is not installed; "
                                      "no X display is set (DISPLAY).")
        else:
            self.assertEqual((missing, how), ('the Wayland display "brevanor-nowhere" (WAYLAND_DISPLAY) cannot be '
                                              'opened; no X display is set (DISPLAY).', OPEN_DISPLAY))

    def test_unknown_platform_plugin(self):
        self.assertEqual(self.start(QT_QPA_PLATFORM="bogus", DISPLAY=free_display()),
                         ('Qt has no platform plugin "bogus" (named by QT_QPA_PLATFORM).',
                          "Unset QT_QPA_PLATFORM, or set it to xcb (X11) or wayland (Wayland)."))

    def test_x11_plugin_not_installed(self):
        # A copy of the program whose qt.conf points Qt at an empty plugin folder,
        # as on a machine without qt6-qpa-plugins.
        program = os.path.join(self.scratch, "brevanor")
        shutil.copy(PROGRAM, program)
        os.mkdir(os.path.join(self.scratch, "plugins"))
        with open(os.path.join(self.scratch, "qt.conf"), "w") as conf:
            conf.write("[Paths]\nPlugins = plugins\n")
        self.assertEqual(self.start(program, DISPLAY=free_display()),
                         ("Qt's X11 platform plugin (xcb) is not installed.",
                          "Install qt6-qpa-plugins (run \"apt install qt6-qpa-plugins\" as root)."))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
