#!/usr/bin/env bash
# An installed copy moved away from the prefix it was installed for still finds its drawing
# program and its catalogues from its own folder, never through PATH: `cmake --install` into a
# staging folder, the tree moved, then `list`, `view` in German and `render` run from there; and a
# copy installed where it was installed for draws too. The copy carries the store's format, its
# schemas and the sample store in its documentation folder, and the manual page's examples run on
# that sample store.
# Usage: installed_copy_test.sh BUILD_DIR
set -euo pipefail
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-installed-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_copy_test: $*" >&2; exit 1; }
# A clean environment: no build folder on PATH, and no language unless given.
run() { env -i HOME="$work" PATH=/usr/bin:/bin "$@"; }
store=(--store "$work/store" --now 2026-03-01T09:00:00Z)
mkdir -p "$work/store/group.app.orvane"

# Installed where it was installed for: the drawing program found in that prefix's libexec.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
run "$work/prefix/bin/orvane-widgets" "${store[@]}" render AgentStatusWidget \
  --family systemSmall -o "$work/in-place.png"
[[ $(head -c 4 "$work/in-place.png" | od -An -c | tr -d ' ') == '211PNG' ]] ||
  fail "the copy installed in place wrote no PNG"

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/orvane-widgets >/dev/null
mv "$work/stage/opt/orvane-widgets" "$work/moved"
root=$work/moved

[[ -x $root/bin/orvane-widgets ]] || fail "bin/orvane-widgets is missing"
[[ -x $root/libexec/orvane-widgets/orvane-widgets-draw ]] || fail "the drawing program is missing"
[[ ! -e $root/bin/orvane-widgets-draw ]] || fail "the drawing program is installed in bin/"
while read -r language; do
  [[ -n $language && $language != \#* ]] || continue
  [[ -f $root/share/locale/$language/LC_MESSAGES/orvane-widgets.mo ]] ||
    fail "the $language catalogue is missing"
done <"$(dirname "$0")/../../po/LINGUAS"

run "$root/bin/orvane-widgets" "${store[@]}" list | grep -q '"displayName":"Agent Status"' ||
  fail "list does not run"
view=(view FeedHighlightsWidget --family systemMedium)
english=$(run "$root/bin/orvane-widgets" "${store[@]}" "${view[@]}")
german=$(run LANGUAGE=de "$root/bin/orvane-widgets" "${store[@]}" "${view[@]}")
from_build=$(run LANGUAGE=de "$build/src/host/orvane-widgets" "${store[@]}" "${view[@]}")
[[ $german != "$english" ]] || fail "LANGUAGE=de shows the untranslated texts"
[[ $german == "$from_build" ]] || fail "the installed copy and the build tree differ in German"
grep -q '"key":"No recent updates"' <<<"$german" || fail "the German view lost its keys"

run LANGUAGE=de "$root/bin/orvane-widgets" "${store[@]}" render NewsDigestWidget \
  --family systemMedium -o "$work/digest.png"
[[ $(head -c 4 "$work/digest.png" | od -An -c | tr -d ' ') == '211PNG' ]] ||
  fail "render wrote no PNG"
docs=$root/share/doc/orvane-widgets
cmp -s "$source/docs/store-format.md" "$docs/store-format.md" || fail "no store-format.md in $docs"
diff -r "$source/docs/schemas" "$docs/schemas" >&2 || fail "the schemas in $docs differ"
diff -r "$source/examples/store" "$docs/examples/store" >&2 || fail "the sample store in $docs differs"
"$source/tests/host/man_examples_run.sh" "$root" "$root/share/man/man1/orvane-widgets.1.gz"
echo "installed copy at $root: list, view and render run"
