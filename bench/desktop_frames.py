#!/usr/bin/env python3
"""Measures a whole `desktop` process on a store: how long after one feed file is written the
medium feed placement's surface has painted and handed over the new version's frame, the CPU time
it takes while nothing changes, and its peak resident memory.

    desktop_frames.py --host PROGRAM --store ROOT --display sway|x11 [--app-group ID]
                      [--changes N] [--idle SECONDS] [--pause MS]

The display is started here and needs no screen: headless sway (as an unprivileged user when this
runs as root, since sway refuses root) or Xvfb, 2560x1440 so that every placement shows (a
covered surface gets no frames). Every widget is placed in each of its families (13 placements).
Each change writes one feed item newer than every other into AIFeedWidgetSummaries, to a
temporary file renamed over `bench-desktop.json` (as the host application writes); the file is
removed at the end. The host stamps each painted frame (ORVANE_DESKTOP_FRAME_STAMPS); the time
runs from just before the write to the first stamp of a newer version of
FeedHighlightsWidget-systemMedium, both on CLOCK_MONOTONIC. Prints one line of name=value pairs:
display, changes, p50_ms, p95_ms, max_ms, ready_s, idle_s, idle_cpu_pct, peak_rss_kib.
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "desktop"))
from headless_desktops import Sway, Xvfb  # noqa: E402

WIDTH, HEIGHT = 2560, 1440
FEED = "FeedHighlightsWidget-systemMedium"
EVERY_FAMILY = [
    ("AgentStatusWidget", "systemSmall"), ("AgentStatusWidget", "systemMedium"),
    ("FeedHighlightsWidget", "systemMedium"), ("FeedHighlightsWidget", "systemLarge"),
    ("NewsDigestWidget", "systemMedium"), ("NewsDigestWidget", "systemLarge"),
    ("PipelineTriggerWidget", "systemSmall"), ("PipelineTriggerWidget", "systemMedium"),
    ("ToDoFocusWidget", "systemSmall"), ("ToDoFocusWidget", "systemMedium"),
    ("CustomizableWidget", "systemSmall"), ("CustomizableWidget", "systemMedium"),
    ("CustomizableWidget", "systemLarge")]


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def feed_item(round):
    """A feed item newer than every generated one, at the size of a real summary."""
    excerpt = ""
    while len(excerpt) < 900:
        excerpt += "summary of the agent's weekly research findings. "
    when = time.gmtime(1772323200 + 100000000 + round)
    return json.dumps({"id": "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11", "title": f"Round {round}",
                       "isFavorite": False, "createdAt": time.strftime("%Y-%m-%dT%H:%M:%SZ", when),
                       "excerpt": excerpt})


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p * len(values)))] if values else 0.0


class Stamps:
    """The host's frame stamps, read as they come: the newest version painted per placement."""

    def __init__(self, path):
        self.path, self.offset, self.painted = path, 0, {}

    def poll(self):
        with open(self.path) as f:
            f.seek(self.offset)
            text = f.read()
        whole = text[:text.rfind("\n") + 1]
        self.offset += len(whole.encode())
        for line in whole.splitlines():
            id, version, ns = line.split()
            self.painted[id] = (int(version), int(ns))

    def until(self, condition, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.poll()
            if condition():
                return True
            time.sleep(0.001)
        return False


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--host", required=True)
    parser.add_argument("--store", required=True)
    parser.add_argument("--app-group", default="group.app.orvane")
    parser.add_argument("--display", choices=("sway", "x11"), required=True)
    parser.add_argument("--changes", type=int, default=60)
    parser.add_argument("--idle", type=float, default=0)
    parser.add_argument("--pause", type=int, default=300, help="milliseconds between changes")
    args = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="orvane-bench-desktop-")
    os.chmod(scratch, 0o755)
    layout = os.path.join(scratch, "layout.json")
    with open(layout, "w") as f:
        json.dump({"widgets": [{"kind": k, "family": f} for k, f in EVERY_FAMILY]}, f)
    stamps_path = os.path.join(scratch, "frames.txt")
    open(stamps_path, "w").close()
    folder = os.path.join(args.store, args.app_group, "AIFeedWidgetSummaries")
    written = os.path.join(folder, "bench-desktop.json")
    display = host = None
    try:
        display = (Sway(scratch, (0x20, 0x40, 0x60), f"{WIDTH}x{HEIGHT}") if args.display == "sway"
                   else Xvfb(WIDTH, HEIGHT))
        env = display.env()
        env["ORVANE_DESKTOP_FRAME_STAMPS"] = stamps_path
        started = time.monotonic()
        host = subprocess.Popen([args.host, "--store", args.store, "--app-group", args.app_group,
                                 "--now", "2026-03-01T00:00:00Z", "desktop", "--port", "0",
                                 "--layout", layout], env=env, stdout=subprocess.PIPE,
                                stderr=open(os.path.join(scratch, "host.err"), "w"), text=True)
        line = host.stdout.readline()
        if not re.fullmatch(r"serving http://127\.0\.0\.1:\d+/\n", line):
            raise SystemExit("desktop_frames: the desktop host did not start: " + repr(line))
        stamps = Stamps(stamps_path)
        if not stamps.until(lambda: len(stamps.painted) >= len(EVERY_FAMILY), 600):
            raise SystemExit(f"desktop_frames: painted only {sorted(stamps.painted)}")
        ready = time.monotonic() - started
        idle_cpu = 0.0
        if args.idle > 0:
            cpu, wall = cpu_seconds(host.pid), time.monotonic()
            time.sleep(args.idle)
            idle_cpu = 100 * (cpu_seconds(host.pid) - cpu) / (time.monotonic() - wall)
        latencies = []
        for round in range(1, args.changes + 1):
            stamps.poll()
            before = stamps.painted[FEED][0]
            temporary = os.path.join(folder, ".bench-desktop.json.tmp")
            t0 = now_ns()
            with open(temporary, "w") as f:
                f.write(feed_item(round))
            os.rename(temporary, written)
            if not stamps.until(lambda: stamps.painted[FEED][0] > before, 30):
                raise SystemExit("desktop_frames: no new frame within 30 s of a change")
            latencies.append((stamps.painted[FEED][1] - t0) / 1e6)
            time.sleep(args.pause / 1000)
        peak = peak_kib(host.pid)
        print(f"display={args.display} changes={len(latencies)} "
              f"p50_ms={percentile(latencies, 0.5):.1f} p95_ms={percentile(latencies, 0.95):.1f} "
              f"max_ms={percentile(latencies, 1.0):.1f} ready_s={ready:.2f} idle_s={args.idle:.0f} "
              f"idle_cpu_pct={idle_cpu:.3f} peak_rss_kib={peak}")
        host.send_signal(signal.SIGTERM)
        host.wait(timeout=10)
        host = None
    finally:
        if host:
            host.kill()
            host.wait()
        if display:
            display.stop()
        if os.path.exists(written):
            os.remove(written)
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
