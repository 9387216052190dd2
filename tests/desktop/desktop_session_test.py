#!/usr/bin/env python3
"""The desktop host on real desktops that need no screen: headless sway (as an unprivileged user,
screenshots with grim) and Xvfb (clicks with xdotool, hints with xprop).

    desktop_session_test.py PROGRAM SOURCE_DIR [--picture FILE]

Each surface's pixels are held to `render --scale S` of the version it shows, at scale 1 and 2;
a store change is redrawn, placements come and go through the API, a window covers a widget,
an output that comes takes the widget that names it; outputs that go and come (a sway nested in
the headless one, whose outputs are windows that can be closed) move the widgets to the first
output and back, and the host outlives every output going; on X11 a click taps, a drag
saves the position (the page told) and is no tap, the secondary button's menu removes a widget,
the windows carry their hints and their accessible names (over a private session bus) are the
page's alt texts. --picture also writes a
screenshot of the sway desktop for the README.
"""
import gettext
import http.client
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import headless_desktops

NOW = "2026-06-01T10:00:00Z"
BACKGROUND = (0x20, 0x40, 0x60)
problems = []


def check(ok, what):
    if not ok:
        problems.append(what)
        print("desktop_session_test: FAILED: " + what, file=sys.stderr)
    return ok


# --- PNG, as grim and cairo write it (8-bit RGB or RGBA, not interlaced) --------------------

def read_png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def pixel(image, x, y):
    width, height, channels, rows = image
    o = x * channels
    return tuple(rows[y][o:o + channels])


def mismatches(shot, picture, left, top, scale):
    """Pixels of the picture, laid on the screenshot at (left, top) points, that differ: opaque
    ones must match exactly (within 2), transparent ones must show the background."""
    width, height, _, _ = picture
    bad = 0
    for y in range(height):
        for x in range(width):
            r, g, b, a = pixel(picture, x, y)
            seen = pixel(shot, left * scale + x, top * scale + y)[:3]
            if a == 255:
                want = (r, g, b)
            elif a == 0:
                want = BACKGROUND
            else:
                continue
            if max(abs(p - q) for p, q in zip(seen, want)) > 2:
                bad += 1
    return bad


# --- the host --------------------------------------------------------------------------------

class Host:
    def __init__(self, program, store, layout, opener, env, scratch):
        self.program, self.store = program, store
        self.err = open(os.path.join(scratch, "host.err"), "w+")
        self.process = subprocess.Popen(
            [program, "--store", store, "--now", NOW, "desktop", "--port", "0", "--layout", layout,
             "--open-with", opener], stdout=subprocess.PIPE, stderr=self.err, env=env, text=True)
        line = self.process.stdout.readline()
        match = re.fullmatch(r"serving http://127\.0\.0\.1:(\d+)/\n", line)
        if not match:
            self.err.seek(0)
            raise SystemExit("the desktop host did not start: " + repr(line) + self.err.read())
        self.port = int(match.group(1))
        page = self.get("/").decode()
        self.token = re.search(r'name="orvane-token" content="([^"]+)"', page).group(1)

    def get(self, path):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}{path}", timeout=10) as r:
            return r.read()

    def widget(self, id):
        return json.loads(self.get(f"/api/widgets/{id}"))

    def layout(self):
        return json.loads(self.get("/api/layout"))

    def put_layout(self, layout):
        request = urllib.request.Request(
            f"http://127.0.0.1:{self.port}/api/layout", data=json.dumps(layout).encode(),
            method="PUT", headers={"X-Orvane-Token": self.token, "Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as r:
            return r.status

    def render(self, id, scale, scratch):
        state = self.widget(id)
        out = os.path.join(scratch, f"{id}@{scale}.png")
        subprocess.run([self.program, "--store", self.store, "--now", state["refreshedAt"],
                        "render", state["kind"], "--family", state["family"], "--entry",
                        "timeline", "--scale", str(scale), "-o", out], check=True)
        with open(out, "rb") as f:
            return read_png(f.read())

    def stop(self):
        started = time.monotonic()
        self.process.send_signal(signal.SIGTERM)
        status = self.process.wait(timeout=10)
        return status, time.monotonic() - started

    def stderr(self):
        self.err.seek(0)
        return self.err.read()

    def ends_on_sigterm(self):
        status, took = self.stop()
        check(status == 0 and took < 2, f"SIGTERM: status {status} after {took:.2f} s")

    def kill(self):
        """Ends a host a failed check left running, and shows what it said."""
        self.process.kill()
        print(self.stderr(), file=sys.stderr)


class EventStream:
    """The host's /events, read as they come on a thread of its own: (event, data) pairs."""

    def __init__(self, port):
        self.seen, self.lock = [], threading.Lock()
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
        connection.connect()
        self.socket = connection.sock  # kept: shutting it down ends a read that waits
        connection.request("GET", "/events")
        self.response = connection.getresponse()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        name = None
        try:
            for raw in self.response:
                line = raw.decode().rstrip("\n")
                if line.startswith("event: "):
                    name = line[len("event: "):]
                elif line.startswith("data: ") and name:
                    with self.lock:
                        self.seen.append((name, json.loads(line[len("data: "):])))
                    name = None
        except (OSError, ValueError):
            pass  # closed

    def events(self, name):
        with self.lock:
            return [data for kind, data in self.seen if kind == name]

    def close(self):
        self.socket.shutdown(socket.SHUT_RDWR)
        self.reader.join()
        self.response.close()


def page_alt_text(host, id):
    """The alt text the page gives the placement's picture: its display name and family, then the
    texts of its view tree in the tree's order."""
    state = host.widget(id)
    names = {w["kind"]: w["displayName"] for w in json.loads(host.get("/api/bundle"))}
    family = {"systemSmall": "small", "systemMedium": "medium", "systemLarge": "large"}
    label = f"{names.get(state['kind'], state['kind'])}, {family[state['family']]}"

    def texts(node, out):
        if isinstance(node, dict):
            if node.get("type") == "Text" and isinstance(node.get("text"), str) and \
                    node["text"].strip():
                out.append(node["text"].strip())
            for child in node.get("children") or []:
                texts(child, out)
        return out
    found = texts(json.loads(host.get(f"/api/widgets/{id}/view")), [])
    return f"{label}: {', '.join(found)}" if found else f"{label}, empty"


# The names of the host's top-level accessibles, as a screen reader sees them on the
# accessibility bus (Debian's python3 with python3-gi and gir1.2-atspi-2.0).
ACCESSIBLE_NAMES = """
import json, gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
desktop = Atspi.get_desktop(0)
names = []
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is not None and app.get_name() == "orvane-widgets":
        names += [app.get_child_at_index(j).get_name() for j in range(app.get_child_count())]
print(json.dumps(names))
"""


class SessionBus:
    """A private D-Bus session bus, over which the toolkit reaches the accessibility bus (started
    on demand by at-spi2-core's launcher)."""

    def __init__(self, scratch):
        self.log = open(os.path.join(scratch, "dbus.log"), "w")
        self.process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                        stdout=subprocess.PIPE, stderr=self.log, text=True)
        self.address = self.process.stdout.readline().strip()
        # The accessibility bus is started on demand, and a toolkit that asks while it is still
        # starting (a loaded machine) goes on without it: start it now and wait until it answers.
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
        for _ in range(100):
            if subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                               "--object-path", "/org/a11y/bus",
                               "--method", "org.a11y.Bus.GetAddress"], env=env,
                              capture_output=True, timeout=30).returncode == 0:
                break
            time.sleep(0.1)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def wait_for(condition, what, patience=5.0):
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return check(False, what)


# --- sway --------------------------------------------------------------------------------------

class Sway(headless_desktops.Sway):
    def __init__(self, scratch):
        super().__init__(scratch, BACKGROUND)

    def shot(self, output="HEADLESS-1", keep=None):
        data = self.screenshot(output)
        if keep:
            with open(keep, "wb") as f:
                f.write(data)
        return read_png(data)


class VirtualPointer:
    """A pointer of the test's own on headless sway, which has no input devices: wlroots' virtual
    pointer protocol (zwlr_virtual_pointer_manager_v1), spoken on the Wayland socket directly.
    Positions are absolute within the output's extent (one output at the layout's origin)."""

    BUTTON_LEFT = 0x110  # linux/input-event-codes.h

    def __init__(self, sway, extent):
        self.extent, self.buffer, self.next_id = extent, b"", 2
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(os.path.join(sway.runtime, sway.display))
        registry = self.new_id()
        self.send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
        globals_ = {}

        def global_(body):
            name, length = struct.unpack("<II", body[:8])
            globals_[body[8:8 + length - 1].decode()] = name
        self.roundtrip({registry: global_})
        manager, interface = self.new_id(), "zwlr_virtual_pointer_manager_v1"
        if interface not in globals_:
            raise SystemExit("sway offers no " + interface)
        encoded = interface.encode() + b"\0"
        self.send(registry, 0, struct.pack("<I", globals_[interface]) +  # wl_registry.bind
                  struct.pack("<I", len(encoded)) + encoded + b"\0" * (-len(encoded) % 4) +
                  struct.pack("<II", 1, manager))
        self.pointer = self.new_id()
        self.send(manager, 0, struct.pack("<II", 0, self.pointer))  # create_virtual_pointer
        self.roundtrip()

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, object, opcode, body=b""):
        self.socket.sendall(struct.pack("<II", object, (8 + len(body)) << 16 | opcode) + body)

    def roundtrip(self, handlers={}):
        """Sends wl_display.sync and reads events until its callback is done."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))
        while True:
            while len(self.buffer) >= 8:
                object, word = struct.unpack("<II", self.buffer[:8])
                size = word >> 16
                if len(self.buffer) < size:
                    break
                body, self.buffer = self.buffer[8:size], self.buffer[size:]
                if object == callback:
                    return
                if object == 1 and word & 0xffff == 0:  # wl_display.error
                    raise SystemExit(f"Wayland error: {body!r}")
                if object in handlers and word & 0xffff == 0:
                    handlers[object](body)
            data = self.socket.recv(65536)
            if not data:
                raise SystemExit("sway closed the virtual pointer's connection")
            self.buffer += data

    def millis(self):
        return int(time.monotonic() * 1000) & 0xffffffff

    def frame(self):
        self.send(self.pointer, 4)  # frame
        self.roundtrip()

    def move_to(self, x, y):
        self.send(self.pointer, 1, struct.pack("<IIIII", self.millis(), x, y, *self.extent))
        self.frame()

    def button(self, pressed):
        self.send(self.pointer, 2, struct.pack("<III", self.millis(), self.BUTTON_LEFT,
                                                 1 if pressed else 0))
        self.frame()

    def close(self):
        self.socket.close()


def shows(sway, host, id, left, top, scale, scratch, output="HEADLESS-1"):
    """Whether the output shows the widget's current version at (left, top), retried a while
    (a new version or position takes a frame or two to reach the screen)."""
    picture = host.render(id, scale, scratch)
    bad = None
    keep = os.path.join(scratch, f"shot-{id}-{left}-{top}@{scale}-{output}.png")
    for _ in range(30):
        bad = mismatches(sway.shot(output, keep=keep), picture, left, top, scale)
        if bad == 0:
            os.remove(keep)
            return True
        time.sleep(0.1)
    return check(False, f"{id} at ({left}, {top}) scale {scale} on {output}: {bad} pixels differ")


def shows_background(sway, left, top, width, height, scale, output="HEADLESS-1"):
    for _ in range(30):
        shot = sway.shot(output)
        if all(pixel(shot, (left + x) * scale, (top + y) * scale)[:3] == BACKGROUND
               for y in range(0, height, 7) for x in range(0, width, 7)):
            return True
        time.sleep(0.1)
    return False


def sway_session(program, source, scratch, picture):
    store = os.path.join(scratch, "sway-store")
    shutil.copytree(os.path.join(source, "examples", "store"), store)
    layout = os.path.join(scratch, "sway-layout.json")
    with open(layout, "w") as f:
        json.dump({"widgets": [
            {"kind": "AgentStatusWidget", "family": "systemSmall", "x": 40, "y": 30},
            {"kind": "FeedHighlightsWidget", "family": "systemMedium"}]}, f)
    sway = Sway(scratch)
    host = None
    try:
        host = Host(program, store, layout, "/bin/true", sway.env(), scratch)
        agents, feed = "AgentStatusWidget-systemSmall", "FeedHighlightsWidget-systemMedium"
        # Scale 1: the positioned one where it says, the other in the first column, top right.
        shows(sway, host, agents, 40, 30, 1, scratch)
        shows(sway, host, feed, 1280 - 24 - 364, 24, 1, scratch)

        # A store change: the feed loses items and is drawn anew where it stands.
        version = host.widget(feed)["version"]
        summaries = os.path.join(store, "group.app.orvane", "AIFeedWidgetSummaries")
        for name in sorted(os.listdir(summaries))[:-1]:
            os.remove(os.path.join(summaries, name))
        wait_for(lambda: host.widget(feed)["version"] > version, "the feed got no new version")
        shows(sway, host, feed, 1280 - 24 - 364, 24, 1, scratch)

        # Added and removed through the API, the file's positions kept.
        placed = host.layout()
        placed["widgets"].append({"kind": "ToDoFocusWidget", "family": "systemSmall",
                                  "x": 40, "y": 300})
        check(host.put_layout(placed) == 200, "PUT of an added placement")
        shows(sway, host, "ToDoFocusWidget-systemSmall", 40, 300, 1, scratch)
        if picture:
            sway.shot(keep=picture)
        placed["widgets"].pop()
        check(host.put_layout(placed) == 200, "PUT of a removed placement")
        check(shows_background(sway, 40, 300, 170, 170, 1), "the removed widget still shows")

        # An output that comes takes the widget that names it. (Outputs that go are in
        # nested_outputs_session: this sway cannot turn a headless output off.)
        placed = host.layout()
        placed["widgets"].append({"kind": "ToDoFocusWidget", "family": "systemSmall",
                                  "x": 60, "y": 300, "output": "HEADLESS-2"})
        check(host.put_layout(placed) == 200, "PUT of a placement on a missing output")
        todo = "ToDoFocusWidget-systemSmall"
        sway.msg("create_output")
        wait_for(lambda: "HEADLESS-2" in sway.msg("-t", "get_outputs"), "no second output")
        sway.msg("output", "HEADLESS-2", "mode", "800x600", "bg", "#%02x%02x%02x" % BACKGROUND,
                 "solid_color")
        shows(sway, host, todo, 60, 300, 1, scratch, output="HEADLESS-2")
        check(shows_background(sway, 60, 300, 170, 170, 1), "the widget stayed on the first output")
        check(host.layout()["widgets"][-1].get("output") == "HEADLESS-2",
              "the layout lost the output's name")

        # Scale 2: the same pixels at twice the density, the columns placed on the smaller area.
        sway.msg("output", "HEADLESS-1", "scale", "2")
        shows(sway, host, agents, 40, 30, 2, scratch)
        shows(sway, host, feed, 640 - 24 - 364, 24, 2, scratch)
        sway.msg("output", "HEADLESS-1", "scale", "1")

        # A window over a widget covers it (sway tiles it over the whole output).
        if shutil.which("foot"):
            window = subprocess.Popen(["foot", "-o", "colors.background=ff0000"], env=sway.env(),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                covered = False
                for _ in range(50):
                    shot = sway.shot()
                    if pixel(shot, 40 + 85, 30 + 85)[:3] != pixel(host.render(agents, 1, scratch),
                                                                  85, 85)[:3]:
                        covered = pixel(shot, 40 + 85, 30 + 85)[:3] == (255, 0, 0)
                        if covered:
                            break
                    time.sleep(0.1)
                check(covered, "a window over a widget did not cover it")
            finally:
                window.terminate()
                window.wait()
            shows(sway, host, agents, 40, 30, 1, scratch)
        else:
            check(False, "foot (a Wayland terminal, installed with sway) is missing")

        host.ends_on_sigterm()
        host = None
    finally:
        if host:
            host.kill()
        sway.stop()


def shows_region(sway, host, id, left, top, scratch):
    """Whether the widget's current version stands at (left, top) at scale 1, from a screenshot of
    its rectangle alone (a whole output is slow to decode here), retried a while."""
    picture = host.render(id, 1, scratch)
    geometry = f"{left},{top} {picture[0]}x{picture[1]}"
    bad = None
    for _ in range(30):
        data = subprocess.run(["grim", "-g", geometry, "-"], env=sway.env(), check=True,
                              capture_output=True).stdout
        bad = mismatches(read_png(data), picture, 0, 0, 1)
        if bad == 0:
            return True
        time.sleep(0.1)
    return check(False, f"{id} at ({left}, {top}): {bad} pixels differ")


def sway_drag_session(program, source, scratch):
    """A drag on sway: the surface stands where it was dropped, the layout file and the API have
    its position, the page is told, and nothing is tapped."""
    store = os.path.join(scratch, "sway-drag-store")
    shutil.copytree(os.path.join(source, "examples", "store"), store)
    layout = os.path.join(scratch, "sway-drag-layout.json")
    with open(layout, "w") as f:
        json.dump({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall",
                                "x": 40, "y": 30}]}, f)
    opened = os.path.join(scratch, "sway-opened.txt")
    opener = os.path.join(scratch, "sway-opener")
    with open(opener, "w") as f:
        f.write(f"#!/bin/sh\necho \"$1\" >> {opened}\n")
    os.chmod(opener, 0o755)
    sway = Sway(scratch)
    host = events = pointer = None
    try:
        pointer = VirtualPointer(sway, (1280, 720))
        host = Host(program, store, layout, opener, sway.env(), scratch)
        agents = "AgentStatusWidget-systemSmall"
        pointer.move_to(1270, 710)  # the cursor is drawn into the screenshots: kept off the widget
        shows_region(sway, host, agents, 40, 30, scratch)
        events = EventStream(host.port)
        wait_for(lambda: len(events.events("widget")) >= 1, "/events sent no first widget")
        pointer.move_to(100, 100)
        pointer.button(True)
        for step in range(1, 11):
            pointer.move_to(100 + 6 * step, 100 + 4 * step)
            time.sleep(0.02)
        pointer.button(False)

        def saved():
            with open(layout) as f:
                entry = json.load(f)["widgets"][0]
            return (entry.get("x"), entry.get("y")) == (100, 70)
        wait_for(saved, f"the drag's position was not saved: {open(layout).read()}")
        wait_for(lambda: (host.layout()["widgets"][0].get("x"),
                          host.layout()["widgets"][0].get("y")) == (100, 70),
                 "GET /api/layout lacks the new x and y")
        wait_for(lambda: len(events.events("layout")) == 1, "/events sent no layout event for the drag")
        pointer.move_to(1270, 710)
        shows_region(sway, host, agents, 100, 70, scratch)
        check(not os.path.exists(opened), "the drag tapped")
    finally:
        if events:
            events.close()
        if pointer:
            pointer.close()
        if host:
            status, _ = host.stop()
            check(status == 0, f"SIGTERM: status {status}")
        sway.stop()


class NestedSway(Sway):
    """A sway whose outputs are windows of another (wlroots' wayland backend): closing such a
    window unplugs that output for real, and `create_output` plugs in a new one, named WL-N with
    N counting up. (Debian 12's wlroots cannot turn a headless output off: `output X disable`
    fails in the compositor while swaymsg still says success.) The outer sway floats those
    windows, so each output keeps its size while others come and go, as screens do."""

    def __init__(self, outer, scratch):
        prefix, user = headless_desktops.as_test_user()
        self.outer = outer
        outer.msg('for_window [app_id="wlroots"] floating enable')
        self.runtime = tempfile.mkdtemp(prefix="desk-nested-", dir="/tmp")
        if user:
            os.chown(self.runtime, user.pw_uid, user.pw_gid)
        os.chmod(self.runtime, 0o700)
        env = {"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": self.runtime, "HOME": self.runtime,
               "WAYLAND_DISPLAY": os.path.join(outer.runtime, outer.display),
               "WLR_BACKENDS": "wayland", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        self.log = open(os.path.join(scratch, "nested-sway.log"), "w")
        self.process = subprocess.Popen(prefix + ["env", "-i"] +
                                        [f"{k}={v}" for k, v in env.items()] +
                                        ["sway", "-c", os.path.join(outer.runtime, "config")],
                                        stdout=self.log, stderr=self.log, cwd="/tmp")
        deadline = time.monotonic() + 10
        while not self.sockets() and time.monotonic() < deadline:
            time.sleep(0.1)
        if not self.sockets():
            raise SystemExit("the nested sway did not start (see " + self.log.name + ")")
        self.display = next(n for n in os.listdir(self.runtime) if re.fullmatch(r"wayland-\d+", n))

    def outputs(self):
        """Name -> (width, height) of the outputs that are on."""
        return {o["name"]: (o["rect"]["width"], o["rect"]["height"])
                for o in json.loads(self.msg("-t", "get_outputs")) if o["active"]}

    def settled(self, names):
        """Waits until exactly `names` are on, each of the size wlroots gives a new output."""
        found = {}

        def ready():
            found.clear()
            found.update(self.outputs())
            return set(found) == set(names) and all(s == (1280, 720) for s in found.values())
        wait_for(ready, f"the nested outputs are {found}, not {sorted(names)} of 1280x720")

    def plug(self):
        before = set(self.outputs())
        self.msg("create_output")
        wait_for(lambda: set(self.outputs()) - before, "create_output made no output")
        return (set(self.outputs()) - before).pop()

    def unplug(self, name):
        self.outer.msg(f'[title="^wlroots - {name}$"]', "kill")


def nested_outputs_session(program, source, scratch):
    """Outputs that really go and come: a widget on an output that goes stands on the first one,
    clamped, and the layout keeps the output's name; every output gone, the host lives on and
    the widgets come back with the next output."""
    store = os.path.join(scratch, "nested-store")
    shutil.copytree(os.path.join(source, "examples", "store"), store)
    layout = os.path.join(scratch, "nested-layout.json")
    entries = [{"kind": "AgentStatusWidget", "family": "systemSmall", "x": 40, "y": 30},
               {"kind": "ToDoFocusWidget", "family": "systemSmall", "x": 1200, "y": 650,
                "output": "WL-3"}]
    with open(layout, "w") as f:
        json.dump({"widgets": entries}, f)
    agents, todo = "AgentStatusWidget-systemSmall", "ToDoFocusWidget-systemSmall"
    outer = Sway(scratch)
    nested, host = None, None
    try:
        nested = NestedSway(outer, scratch)
        nested.settled(["WL-1"])
        host = Host(program, store, layout, "/bin/true", nested.env(), scratch)
        # On every 1280x720 output the to-do widget, written at (1200, 650), is clamped.
        todo_at = (1280 - 170, 720 - 170)

        def stands(id, output, at):
            return shows(nested, host, id, at[0], at[1], 1, scratch, output=output)

        # Its output not there yet: on the first one; another output is not its own.
        stands(todo, "WL-1", todo_at)
        check(nested.plug() == "WL-2", "the second nested output is not WL-2")
        nested.settled(["WL-1", "WL-2"])
        stands(todo, "WL-1", todo_at)
        stands(agents, "WL-1", (40, 30))

        # Its output comes: the widget goes there and leaves the first output.
        check(nested.plug() == "WL-3", "the third nested output is not WL-3")
        nested.settled(["WL-1", "WL-2", "WL-3"])
        stands(todo, "WL-3", todo_at)
        check(shows_background(nested, *todo_at, 170, 170, 1, output="WL-1"),
              "the widget still shows on the first output after its own came")

        # Its output goes: back on the first output, clamped; the layout and the file keep
        # the name and the position written.
        nested.unplug("WL-3")
        nested.settled(["WL-1", "WL-2"])
        stands(todo, "WL-1", todo_at)
        stands(agents, "WL-1", (40, 30))
        check(host.layout()["widgets"][1].get("output") == "WL-3",
              "the layout lost the output's name")
        with open(layout) as f:
            check(json.load(f)["widgets"][1] == entries[1], "the layout file was changed")
        # The first output goes: the next one is first.
        nested.unplug("WL-1")
        nested.settled(["WL-2"])
        stands(agents, "WL-2", (40, 30))
        stands(todo, "WL-2", todo_at)

        # Every output gone: the host lives on and answers; with the next output, both are back.
        nested.unplug("WL-2")
        nested.settled([])
        time.sleep(0.5)
        check(host.process.poll() is None, "the host ended when every output went")
        check(len(host.layout()["widgets"]) == 2, "the host does not answer without outputs")
        output = nested.plug()
        nested.settled([output])
        stands(agents, output, (40, 30))
        stands(todo, output, todo_at)

        host.ends_on_sigterm()
        host = None
    finally:
        if host:
            host.kill()
        if nested:
            nested.stop()
        outer.stop()


# --- X11 -------------------------------------------------------------------------------------

def x11_desktop(source, scratch, name, widgets, environment={}):
    """An X server with a session bus, a copy of the sample store and a layout file of `widgets`:
    the server, the environment for the host, the bus, the store and the layout file."""
    server = headless_desktops.Xvfb(1280, 720)
    env = server.env()
    env.update(environment)
    bus = SessionBus(scratch)
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
    store = os.path.join(scratch, name + "-store")
    shutil.copytree(os.path.join(source, "examples", "store"), store)
    layout = os.path.join(scratch, name + "-layout.json")
    with open(layout, "w") as f:
        json.dump({"widgets": widgets}, f)
    return server, env, bus, store, layout


def x11_session(program, source, scratch):
    server, env, bus, store, layout = x11_desktop(source, scratch, "x11", [
        {"kind": "AgentStatusWidget", "family": "systemSmall", "x": 40, "y": 30},
        {"kind": "PipelineTriggerWidget", "family": "systemSmall"}])
    opened = os.path.join(scratch, "opened.txt")
    opener = os.path.join(scratch, "opener")
    with open(opener, "w") as f:
        f.write(f"#!/bin/sh\necho \"$1\" >> {opened}\n")
    os.chmod(opener, 0o755)
    host = events = None

    def xdo(*words):
        return subprocess.run(["xdotool"] + list(words), env=env, check=True,
                              capture_output=True, text=True).stdout

    def opened_lines():
        return open(opened).read().split() if os.path.exists(opened) else []

    try:
        host = Host(program, store, layout, opener, env, scratch)
        agents = "AgentStatusWidget-systemSmall"
        windows = xdo("search", "--name", "^" + agents + "$").split()
        check(len(windows) == 1, f"windows named {agents}: {windows}")
        window = windows[0]
        props = subprocess.run(["xprop", "-id", window], env=env, capture_output=True,
                               text=True).stdout
        for hint in ('WM_CLASS(STRING) = "orvane-widgets", "orvane-widgets"',
                     "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL",
                     "_NET_WM_DESKTOP(CARDINAL) = 4294967295"):
            check(hint in props, f"xprop lacks {hint!r}")
        state = re.search(r"_NET_WM_STATE\(ATOM\) = (.*)", props)
        check(state and {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY",
                         "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"} <=
              set(state.group(1).split(", ")), f"window state: {state and state.group(1)}")
        geometry = xdo("getwindowgeometry", window)
        check("Position: 40,30" in geometry and "Geometry: 170x170" in geometry, geometry)
        pipelines = xdo("search", "--name", "^PipelineTriggerWidget-systemSmall$").split()
        check(pipelines and f"Position: {1280 - 24 - 170},24" in xdo("getwindowgeometry",
                                                                    pipelines[0]),
              "the automatic one is not in the top-right corner")

        # A click taps where it lands.
        xdo("mousemove", "125", "115", "click", "1")
        wait_for(lambda: opened_lines() == ["orvane://agents"], f"click opened {opened_lines()}")

        # The window's accessible name is the page's alt text.
        want = page_alt_text(host, agents)
        names = []
        for _ in range(30):
            run = subprocess.run(["/usr/bin/python3", "-c", ACCESSIBLE_NAMES], env=env,
                                 capture_output=True, text=True, timeout=20)
            names = json.loads(run.stdout) if run.returncode == 0 else run.stderr
            if want in names:
                break
            time.sleep(0.1)
        check(want in names, f"accessible names {names}, not {want!r}")

        # A drag moves the window, saves the position, tells the page and opens nothing.
        events = EventStream(host.port)
        wait_for(lambda: len(events.events("widget")) >= 2, "/events sent no first widgets")
        xdo("mousemove", "100", "100", "mousedown", "1")
        for step in range(1, 11):
            xdo("mousemove", str(100 + 6 * step), str(100 + 4 * step))
            time.sleep(0.02)
        xdo("mouseup", "1")

        def saved():
            with open(layout) as f:
                entry = json.load(f)["widgets"][0]
            return (entry.get("x"), entry.get("y")) == (100, 70)
        wait_for(saved, "the drag's position was not saved")
        wait_for(lambda: (host.layout()["widgets"][0].get("x"),
                          host.layout()["widgets"][0].get("y")) == (100, 70),
                 "GET /api/layout lacks the new x and y")
        wait_for(lambda: len(events.events("layout")) == 1, "/events sent no layout event for the drag")
        check("Position: 100,70" in xdo("getwindowgeometry", window), "the window did not move")
        time.sleep(0.5)
        check(opened_lines() == ["orvane://agents"], f"the drag tapped: {opened_lines()}")

        # The secondary button's menu: "Remove widget" (the first item) takes the placement out of
        # the layout file and its window off the screen; the page is told.
        pipeline = "PipelineTriggerWidget-systemSmall"
        xdo("mousemove", str(1280 - 24 - 85), "100", "click", "3")
        visible = lambda: xdo("search", "--onlyvisible", "--class", "orvane-widgets").split()
        wait_for(lambda: len(visible()) == 3, f"no menu beside the widgets: {visible()}")
        xdo("key", "Down", "Return")

        def removed():
            with open(layout) as f:
                return [w["kind"] for w in json.load(f)["widgets"]] == ["AgentStatusWidget"]
        wait_for(removed, "Remove widget left the placement in the layout file")
        wait_for(lambda: not subprocess.run(["xdotool", "search", "--name", f"^{pipeline}$"],
                                            env=env, capture_output=True, text=True).stdout.split(),
                 "the removed widget's window is still there")
        wait_for(lambda: [e["widgets"] for e in events.events("layout")][-1:] == [[agents]],
                 f"/events after Remove widget: {events.events('layout')}")
        check([w["kind"] for w in host.layout()["widgets"]] == ["AgentStatusWidget"],
              "GET /api/layout still has the removed widget")
        events.close()
        events = None

        # The X server going away ends the host with one line and status 1.
        server.stop()
        status = host.process.wait(timeout=10)
        lines = [l for l in host.stderr().splitlines() if l.strip()]
        check(status == 1 and len(lines) == 1, f"display lost: status {status}, said {lines}")
        host = None
    finally:
        if host:
            host.kill()
        if events:
            events.close()
        server.stop()
        bus.stop()


# The labels of the host's menu items, as a screen reader sees them on the accessibility bus.
MENU_ITEM_NAMES = """
import json, gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
def items(node, out):
    if node.get_role() == Atspi.Role.MENU_ITEM:
        out.append(node.get_name())
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            items(child, out)
    return out
desktop = Atspi.get_desktop(0)
names = []
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is not None and app.get_name() == "orvane-widgets":
        names += items(app, [])
print(json.dumps(names))
"""


def german(program):
    """The German catalogue the program ships, as Python's gettext reads it."""
    folder = os.path.join(os.path.dirname(os.path.realpath(program)), "..", "share", "locale")
    return gettext.translation("orvane-widgets", localedir=folder, languages=["de"])


def x11_menu_in_german(program, source, scratch):
    """With LANGUAGE=de the secondary button's menu is in German."""
    server, env, bus, store, layout = x11_desktop(source, scratch, "german", [
        {"kind": "AgentStatusWidget", "family": "systemSmall", "x": 40, "y": 30}],
        {"LANGUAGE": "de"})
    host = None
    try:
        host = Host(program, store, layout, "true", env, scratch)
        subprocess.run(["xdotool", "mousemove", "125", "115", "click", "3"], env=env, check=True)
        de = german(program)
        want = [de.gettext(label) for label in ("Remove widget", "Widget gallery", "Quit")]
        check(want != ["Remove widget", "Widget gallery", "Quit"], "no German for the menu")
        names = []
        for _ in range(50):
            run = subprocess.run(["/usr/bin/python3", "-c", MENU_ITEM_NAMES], env=env,
                                 capture_output=True, text=True, timeout=20)
            names = json.loads(run.stdout) if run.returncode == 0 else run.stderr
            if names == want:
                break
            time.sleep(0.1)
        check(names == want, f"menu items {names}, not {want}")
        subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
        host.ends_on_sigterm()
        host = None
    finally:
        if host:
            host.kill()
        bus.stop()
        server.stop()


def no_display(program, source):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["WAYLAND_DISPLAY"] = "wayland-none-here"
    run = subprocess.run([program, "--store", os.path.join(source, "examples", "store"), "desktop",
                          "--port", "0"], env=env, capture_output=True, text=True, timeout=20)
    lines = run.stderr.splitlines()
    check(run.returncode == 1 and run.stdout == "" and len(lines) == 1 and
          all(w in lines[0] for w in ("WAYLAND_DISPLAY", "DISPLAY", "serve")),
          f"no display: status {run.returncode}, said {lines}")
    # The same line in the person's language.
    env["LANGUAGE"] = "de"
    run = subprocess.run([program, "--store", os.path.join(source, "examples", "store"), "desktop",
                          "--port", "0"], env=env, capture_output=True, text=True, timeout=20)
    english = ("no display to put the widgets on: neither WAYLAND_DISPLAY nor DISPLAY names one "
               "that answers (orvane-widgets serve shows them in a browser instead)")
    said = german(program).gettext(english)
    check(run.returncode == 1 and said != english and
          run.stderr == f"orvane-widgets: {said}\n", f"no display in German: said {run.stderr!r}")


def main(program, source, *rest):
    picture = rest[1] if len(rest) == 2 and rest[0] == "--picture" else None
    scratch = tempfile.mkdtemp(prefix="desk-test-")
    os.chmod(scratch, 0o755)
    try:
        no_display(program, source)
        x11_session(program, source, scratch)
        x11_menu_in_german(program, source, scratch)
        sway_session(program, source, scratch, picture)
        sway_drag_session(program, source, scratch)
        nested_outputs_session(program, source, scratch)
    finally:
        if not problems:
            shutil.rmtree(scratch, ignore_errors=True)
    if problems:
        print(f"desktop_session_test: {len(problems)} problems (files in {scratch})",
              file=sys.stderr)
        return 1
    print("desktop_session_test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
