#!/usr/bin/env bash
# The game players run starts no other program and carries none of the monkey that tests it (a
# program of its own, spadetricks-monkey): no import of fork, exec*, posix_spawn or the like, and
# none of the monkey's names or lines, which stay in a stripped program as its type names and
# texts.   check_game_binary.sh PROGRAM
set -euo pipefail
program=$1
[ -f "$program" ] || { echo "FAIL: no program at $program"; exit 1; }
imports=$(nm -D --undefined-only "$program" | awk '{print $NF}' | sed 's/@.*//')
[ -n "$imports" ] || { echo "FAIL: no imports read from $program"; exit 1; }
starts=$(grep -E '^(fork|vfork|_Fork|exec[a-z]*|fexecve|posix_spawnp?|system|popen)$' <<<"$imports" || true)
[ -z "$starts" ] || { echo "FAIL: $program imports $(echo $starts)"; exit 1; }
monkey=$(grep -a -o -E 'MatchChecker|PaceChecker|DesktopMonkey|monkey-run|every invariant held' "$program" | sort -u || true)
[ -z "$monkey" ] || { echo "FAIL: $program carries the monkey's $(echo $monkey)"; exit 1; }
echo "$(basename "$program"): $(wc -l <<<"$imports") imports, none that starts a program; nothing of the monkey"
