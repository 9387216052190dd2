#!/usr/bin/env bash
# Runs the manual page's examples that read the sample store, as a person who installed the
# package would type them, against an installed copy: the program and the sample store are taken
# from ROOT (the folder /usr stands for), the environment is clean. Each must end with status 0
# (check: 0 or 1, which only says that something is skipped) and print something.
# Usage: man_examples_run.sh ROOT PAGE (PAGE: the manual page, in roff, compressed or not)
set -euo pipefail
root=$1
page=$2
here=$(dirname "$0")
sample=/usr/share/doc/orvane-widgets/examples/store
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-man-examples-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "man_examples_run: $*" >&2; exit 1; }

zcat -f "$page" >"$work/page.1"
ran=0
while read -ra words; do
  [[ ${words[0]} == orvane-widgets && " ${words[*]} " == *" --store $sample "* ]] || continue
  words=("$root/bin/orvane-widgets" "${words[@]:1}")
  words=("${words[@]/#$sample/$root/share/doc/orvane-widgets/examples/store}")
  status=0
  env -i HOME="$work" PATH=/usr/bin:/bin "${words[@]}" >"$work/out" 2>"$work/err" || status=$?
  allowed=0
  [[ " ${words[*]} " == *" check "* ]] && allowed=1
  ((status <= allowed)) || fail "'${words[*]}' ended with $status: $(cat "$work/err")"
  [[ -s $work/out ]] || fail "'${words[*]}' printed nothing"
  ran=$((ran + 1))
done < <(python3 "$here/man_page_test.py" --examples "$work/page.1")
((ran > 0)) || fail "no example of the manual page reads the sample store $sample"
echo "man_examples_run: $ran examples ran against $root"
