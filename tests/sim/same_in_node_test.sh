#!/usr/bin/env bash
# The web build's simulator under node plays a seed as the native one does: the same record and the
# same timing trace, byte for byte, for a few matches and a monkey run. Skipped (77) where the web
# build is absent (scripts/web builds it).   same_in_node_test.sh NATIVE_SIM WEB_SIM
set -euo pipefail
native=$1 web=$2
if [ ! -x "$web" ]; then
  echo "skipped: no web build at $web"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
same() {
  local name=$1
  shift
  "$native" "$@" --record "$work/$name.native.jsonl" --trace "$work/$name.native.trace" >/dev/null
  "$web" "$@" --record "$work/$name.web.jsonl" --trace "$work/$name.web.trace" >/dev/null
  for kind in jsonl trace; do
    local a=$work/$name.native.$kind b=$work/$name.web.$kind
    if ! cmp -s "$a" "$b"; then
      echo "FAIL: $name: the $kind differs: $(cmp "$a" "$b" 2>&1 || true)"
      local line
      line=$( (cmp "$a" "$b" 2>&1 || true) | sed -n 's/.*line \([0-9]*\)$/\1/p')
      if [ -n "$line" ]; then
        echo "  native: $(sed -n "${line}p" "$a" | cut -c1-200)"
        echo "  node:   $(sed -n "${line}p" "$b" | cut -c1-200)"
      fi
      status=1
    fi
  done
  [ -s "$work/$name.native.jsonl" ] || { echo "FAIL: $name: an empty record"; status=1; }
}
same matches --matches 3 --seed 7
same monkey --monkey --matches 1 --seed 11 --neg on --allowance 1
[ $status -eq 0 ] || echo "(a web build older than this one differs too: scripts/web builds it again)"
[ $status -eq 0 ] && echo "the same record and trace in node: $(wc -l <"$work/matches.native.jsonl") record lines"
exit $status
