#!/usr/bin/env bash
# The user unit and the desktop entry, as `cmake --install` writes them into a prefix: systemd
# reads the unit without a word to say (its ExecStart names the program installed beside it and
# its Documentation the manual page installed with it), desktop-file-validate accepts the entry,
# and the entry runs the launcher installed beside the programs, which opens the page on the port
# `desktop` listens on by default.
# Usage: session_files_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-session-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "session_files_test: $*" >&2; exit 1; }

unit=$prefix/share/systemd/user/orvane-widgets.service
entry=$prefix/share/applications/orvane-widgets.desktop
[[ -f $unit ]] || fail "no user unit in share/systemd/user"
[[ -f $entry ]] || fail "no desktop entry in share/applications"
grep -qx "ExecStart=$prefix/bin/orvane-widgets desktop" "$unit" ||
  fail "the unit does not run the installed program's desktop: $(grep ExecStart "$unit")"

# systemd-analyze reports a line it cannot read on standard error and still exits with 0.
mkdir -m 700 "$work/runtime"
said=$(cd "$work" && XDG_RUNTIME_DIR=$work/runtime MANPATH=$prefix/share/man \
  systemd-analyze verify --user "$unit" 2>&1) || fail "systemd-analyze verify: $said"
[[ -z $said ]] || fail "systemd-analyze verify: $said"

said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $said"
[[ -z $said ]] || fail "desktop-file-validate: $said"
launcher=$prefix/libexec/orvane-widgets/orvane-widgets-open
grep -qx "Exec=$launcher" "$entry" || fail "the entry does not run $launcher: $(grep '^Exec=' "$entry")"
[[ -x $launcher ]] || fail "no executable $launcher"
port=$("$build/src/host/orvane-widgets" serve --help | sed -n 's/.*--port.*default: \([0-9]*\).*/\1/p')
[[ -n $port ]] || fail "serve --help names no default port"
grep -qx "port=$port" "$launcher" || fail "the launcher does not ask port $port by default"
echo "session_files_test: the unit and the desktop entry in $prefix are valid"
