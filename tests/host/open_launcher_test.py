#!/usr/bin/env python3
"""The desktop entry's launcher (desktop/orvane-widgets-open), laid out as installed
(libexec/orvane-widgets beside bin), with a fake orvane-widgets beside it and fake systemctl and
xdg-open first on the search path. Each case says what answers on the port, whether the user unit
is installed, what the started host does, and what must follow: what was opened, what was
started, the exit status and what was said.

    open_launcher_test.py LAUNCHER
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import textwrap
import time

OURS = '<!doctype html><head><meta name="orvane-token" content="t0k"></head>'
OTHER = "<!doctype html><title>somebody else</title>"

SERVER = textwrap.dedent("""\
    import http.server, os, sys
    port, body = int(sys.argv[1]), sys.argv[2].encode()
    with open(os.environ["FAKE_DIR"] + "/pids", "a") as f:
        f.write(f"{os.getpid()}\\n")
    class Page(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        def log_message(self, *args):
            pass
    http.server.HTTPServer(("127.0.0.1", port), Page).serve_forever()
    """)

# The host and the unit: "serves" answers with our page on the port it is given, "silent" runs
# and never answers, "fails" ends at once.
PROGRAM = textwrap.dedent("""\
    #!/bin/sh
    echo "orvane-widgets $*" >> "$FAKE_DIR/calls"
    echo "the host starts"
    case $FAKE_HOST in
      serves) exec python3 "$FAKE_DIR/server.py" "$3" "$FAKE_PAGE" ;;
      silent) echo $$ >> "$FAKE_DIR/pids"; exec sleep 30 ;;
      *) exit 1 ;;
    esac
    """)
SYSTEMCTL = textwrap.dedent("""\
    #!/bin/sh
    echo "systemctl $*" >> "$FAKE_DIR/calls"
    case "$*" in
      *show*LoadState*) [ "$FAKE_UNIT" = installed ] && echo loaded || echo not-found ;;
      "--user start orvane-widgets.service")
        [ "$FAKE_HOST" = serves ] || exit 0
        python3 "$FAKE_DIR/server.py" "$FAKE_PORT" "$FAKE_PAGE" >/dev/null 2>&1 &
        ;;
      *is-failed*) exit 1 ;;
    esac
    """)
OPENER = '#!/bin/sh\necho "xdg-open $*" >> "$FAKE_DIR/calls"\n'

# name, what answers first, unit, started host, expected calls (beyond the unit queries), status,
# words said
CASES = [
    ("our host answers: only opened", OURS, "installed", "serves",
     ["xdg-open {url}"], 0, None),
    ("another program answers: nothing started", OTHER, "installed", "serves",
     [], 1, "another program"),
    ("none, unit installed: the unit started, then opened", None, "installed", "serves",
     ["systemctl --user start orvane-widgets.service", "xdg-open {url}"], 0, None),
    ("none, no unit: desktop started detached, then opened", None, "absent", "serves",
     ["orvane-widgets desktop --port {port}", "xdg-open {url}"], 0, None),
    ("none, no unit, the host fails: said at once", None, "absent", "fails",
     ["orvane-widgets desktop --port {port}"], 1, "ended without answering"),
    ("none, unit installed, never answers: said after waiting", None, "installed", "silent",
     ["systemctl --user start orvane-widgets.service"], 1, "did not answer"),
    ("none, no unit, never answers: said after waiting", None, "absent", "silent",
     ["orvane-widgets desktop --port {port}"], 1, "did not answer"),
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_listening(port):
    for _ in range(100):
        with socket.socket() as s:
            if s.connect_ex(("127.0.0.1", port)) == 0:
                return
        time.sleep(0.05)
    raise SystemExit(f"the fake page on {port} did not start")


def write(path, text, mode=0o755):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


def main(launcher):
    failures = []
    for name, answering, unit, host, want, status, said in CASES:
        root = tempfile.mkdtemp(prefix="orvane-open-")
        fake = os.path.join(root, "fake")
        os.makedirs(os.path.join(root, "libexec", "orvane-widgets"))
        os.makedirs(os.path.join(root, "bin"))
        os.makedirs(fake)
        installed = os.path.join(root, "libexec", "orvane-widgets", "orvane-widgets-open")
        shutil.copy(launcher, installed)
        write(os.path.join(root, "bin", "orvane-widgets"), PROGRAM)
        write(os.path.join(fake, "systemctl"), SYSTEMCTL)
        write(os.path.join(fake, "xdg-open"), OPENER)
        write(os.path.join(fake, "server.py"), SERVER, 0o644)
        port = free_port()
        url = f"http://127.0.0.1:{port}/"
        env = {"PATH": fake + ":/usr/bin:/bin", "HOME": root, "FAKE_DIR": fake,
               "XDG_STATE_HOME": os.path.join(root, "state"), "FAKE_UNIT": unit,
               "FAKE_HOST": host, "FAKE_PORT": str(port), "FAKE_PAGE": OURS}
        try:
            if answering:
                subprocess.Popen([sys.executable, os.path.join(fake, "server.py"), str(port),
                                  answering], env=env)
                wait_listening(port)
            run = subprocess.run([installed, "--port", str(port)], env=env, capture_output=True,
                                 text=True, timeout=30)
            calls_file = os.path.join(fake, "calls")
            calls = open(calls_file).read().splitlines() if os.path.exists(calls_file) else []
            calls = [c for c in calls if "LoadState" not in c and "is-failed" not in c]
            expected = [c.format(port=port, url=url) for c in want]
            problems = []
            if calls != expected:
                problems.append(f"calls {calls}, not {expected}")
            if run.returncode != status:
                problems.append(f"status {run.returncode}, not {status}")
            if said and said not in run.stderr:
                problems.append(f"said {run.stderr!r}, not {said!r}")
            if not said and run.stderr:
                problems.append(f"said {run.stderr!r}")
            if "orvane-widgets desktop" in "".join(expected):
                log = os.path.join(root, "state", "orvane-widgets", "desktop.log")
                if "the host starts" not in (open(log).read() if os.path.exists(log) else ""):
                    problems.append("the host's output is not in $XDG_STATE_HOME's desktop.log")
            if problems:
                failures.append(f"{name}: " + "; ".join(problems))
        finally:
            pids = os.path.join(fake, "pids")
            for pid in open(pids).read().split() if os.path.exists(pids) else []:
                try:
                    os.kill(int(pid), signal.SIGTERM)
                except ProcessLookupError:
                    pass
            shutil.rmtree(root, ignore_errors=True)

    # A port that is not a plain number reaches nothing.
    for port in ["7391;touch /tmp/x", "$(id)", "0", "70000", ""]:
        run = subprocess.run([launcher, "--port", port], capture_output=True, text=True,
                             env={"PATH": "/usr/bin:/bin", "HOME": "/nonexistent"}, timeout=10)
        if run.returncode != 2 or "--port" not in run.stderr:
            failures.append(f"--port {port!r}: status {run.returncode}, said {run.stderr!r}")

    for failure in failures:
        print("open_launcher_test: FAILED: " + failure, file=sys.stderr)
    if failures:
        return 1
    print("open_launcher_test: the launcher opens, starts and waits as it should")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
