#!/usr/bin/env bash
# spadetricks-sim prints progress lines on a terminal (script gives it one) and none into a pipe;
# its summary (but the wall time) is the same either way.   progress_test.sh SIM
set -euo pipefail
sim=$1
run=("$sim" --monkey --matches 1 --seed 3 --progress-every 0.01)
on_terminal=$(script -qec "$(printf '%q ' "${run[@]}")" /dev/null | tr -d '\r')
piped=$("${run[@]}" 2>&1)
grep -q ' of 1 matches, .* every invariant held$' <<<"$on_terminal" ||
  { echo "FAIL: no progress line on a terminal:"; echo "$on_terminal" | tail -5; exit 1; }
if grep -q ' of 1 matches, ' <<<"$piped"; then echo "FAIL: progress lines in a pipe:"; echo "$piped" | head -3; exit 1; fi
summary() { grep -v -e ' of 1 matches, ' -e 'wall time'; }
[ "$(summary <<<"$on_terminal")" = "$(summary <<<"$piped")" ] ||
  { echo "FAIL: the summary differs:"; diff <(summary <<<"$on_terminal") <(summary <<<"$piped"); exit 1; }
echo "progress: $(grep -c ' of 1 matches, ' <<<"$on_terminal") lines on a terminal, none in a pipe"
