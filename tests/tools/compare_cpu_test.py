#!/usr/bin/env python3
"""tools/compare_cpu: what it refuses, and the X servers of a short run gone without a trace.

  compare_cpu_test.py GAME_PROGRAM
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "compare_cpu")


def run(*args):
    done = subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout + done.stderr


def main():
    game = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="compare-cpu-test-") as scratch:
        link = os.path.join(scratch, "same")
        os.symlink(game, link)
        refused = [
            # (args, what the refusal names)
            ((game, game, "1", "1"), "the same file"),
            ((game, link, "1", "1"), "the same file"),
            ((game, os.path.join(scratch, "missing"), "1", "1"), "is no program"),
        ]
        for args, named in refused:
            code, out = run(*args)
            if code == 0 or named not in out or "displays" in out:
                failures.append(f"{args[1]}: expected a refusal naming '{named}' before any X server; got {code}: {out}")

        if shutil.which("Xvfb"):
            copy = os.path.join(scratch, "copy")
            shutil.copy2(game, copy)
            code, out = run(game, copy, "1", "1")
            found = re.search(r"displays :(\d+) and :(\d+)", out)
            if code != 0 or not found:
                failures.append(f"a one-round run failed ({code}): {out}")
            else:
                for n in found.groups():
                    for left in (f"/tmp/.X{n}-lock", f"/tmp/.X11-unix/X{n}"):
                        if os.path.exists(left):
                            failures.append(f"left behind: {left}")
        else:
            print("no Xvfb: the run itself is not tried")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
