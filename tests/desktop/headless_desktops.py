"""Desktops that need no screen, for the desktop host's tests and benchmark: headless sway (run as
an unprivileged user when this runs as root, since sway refuses root) and Xvfb."""
import os
import pwd
import re
import shutil
import subprocess
import tempfile
import time

TEST_USER = "orvane-desk"


def as_test_user():
    """The command prefix that runs sway unprivileged (sway refuses root), and that user."""
    if os.geteuid() != 0:
        return [], None
    try:
        pwd.getpwnam(TEST_USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                        TEST_USER], check=True)
    return ["runuser", "-u", TEST_USER, "--"], pwd.getpwnam(TEST_USER)


class Sway:
    """Headless sway with one output (HEADLESS-1) of a solid background, borders off; `mode`
    ("WIDTHxHEIGHT") sets the output's size."""

    def __init__(self, scratch, background, mode=None):
        prefix, user = as_test_user()
        self.runtime = tempfile.mkdtemp(prefix="desk-sway-", dir="/tmp")
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as f:
            f.write("output * bg #%02x%02x%02x solid_color\n" % background)
            f.write("default_border none\n")
        if user:
            for path in (self.runtime, config):
                os.chown(path, user.pw_uid, user.pw_gid)
        os.chmod(self.runtime, 0o700)
        env = {"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": self.runtime, "HOME": self.runtime,
               "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        self.log = open(os.path.join(scratch, "sway.log"), "w")
        self.process = subprocess.Popen(prefix + ["env", "-i"] +
                                        [f"{k}={v}" for k, v in env.items()] +
                                        ["sway", "-c", config], stdout=self.log, stderr=self.log,
                                        cwd="/tmp")
        deadline = time.monotonic() + 10
        while not self.sockets() and time.monotonic() < deadline:
            time.sleep(0.05)
        if not self.sockets():
            raise SystemExit("sway did not start (see " + self.log.name + ")")
        self.display = "wayland-1" if os.path.exists(os.path.join(self.runtime, "wayland-1")) \
            else next(n for n in os.listdir(self.runtime) if re.fullmatch(r"wayland-\d+", n))
        if mode:
            self.msg("output", "HEADLESS-1", "mode", mode)

    def sockets(self):
        return [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc")] and \
            [n for n in os.listdir(self.runtime) if re.fullmatch(r"wayland-\d+", n)]

    def env(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        ipc = next(n for n in os.listdir(self.runtime) if n.startswith("sway-ipc"))
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.display,
                   SWAYSOCK=os.path.join(self.runtime, ipc))
        return env

    def msg(self, *words):
        return subprocess.run(["swaymsg"] + list(words), env=self.env(), check=True,
                              capture_output=True, text=True, timeout=10).stdout

    def screenshot(self, output="HEADLESS-1"):
        """The output's pixels as PNG bytes (grim)."""
        return subprocess.run(["grim", "-o", output, "-"], env=self.env(), check=True,
                              capture_output=True).stdout

    def stop(self):
        # Asked to exit, sway ends at once; SIGTERM takes it two seconds.
        subprocess.run(["swaymsg", "exit"], env=self.env(), capture_output=True, timeout=10)
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.runtime, ignore_errors=True)


class Xvfb:
    """An X server of one screen of the given size, ready when made."""

    def __init__(self, width, height):
        self.display = ":%d" % (90 + os.getpid() % 500)
        self.process = subprocess.Popen(["Xvfb", self.display, "-screen", "0",
                                         f"{width}x{height}x24", "-nolisten", "tcp"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if subprocess.run(["xprop", "-root"], env=self.env(),
                              capture_output=True).returncode == 0:
                return
            time.sleep(0.05)
        self.stop()
        raise SystemExit("Xvfb did not start")

    def env(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["DISPLAY"] = self.display
        return env

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()
