#!/usr/bin/env python3
"""tools/check_layers over small source trees made for the case, and over the real one."""
import os
import subprocess
import sys
import tempfile

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers")


def run(tree):
    with tempfile.TemporaryDirectory(prefix="check-layers-") as src:
        for path, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, TOOL, src], capture_output=True, text=True)
        return done.returncode, done.stdout


CASES = [
    # (name, tree, passes, a line the report must hold)
    ("downward includes pass",
     {"rules/a.h": "", "match/b.cpp": '#include "rules/a.h"\n#include "platform/core/c.h"\n',
      "platform/core/c.h": '#include "rules/a.h"\n'}, True, "all downward"),
    ("an upward include fails",
     {"table/a.h": '#include "match/b.h"\n', "match/b.h": ""}, False,
     "table/a.h:1: table includes match, which is above it"),
    ("a sibling include fails",
     {"platform/store/a.cpp": '#include "platform/headless/b.h"\n', "platform/headless/b.h": ""}, False,
     "which is beside it"),
    ("a cycle is named",
     {"human/a.h": '#include "scores/b.h"\n', "scores/b.h": '#include "human/a.h"\n'}, False,
     "folder cycle: human -> scores -> human"),
    ("a folder out of the order fails",
     {"gadgets/a.h": ""}, False, "gadgets: not in the layer order"),
    ("rules stay pure",
     {"rules/a.h": '#include "platform/core/b.h"\n', "platform/core/b.h": ""}, False,
     "rules includes platform/core, which is above it"),
]


def main():
    failures = []
    for name, tree, passes, line in CASES:
        code, out = run(tree)
        if (code == 0) != passes or line not in out:
            failures.append(f"{name}: exit {code}, output:\n{out}")
    real = subprocess.run([sys.executable, TOOL], capture_output=True, text=True)
    if real.returncode != 0:
        failures.append("the real source tree: " + real.stdout)
    print("\n".join(failures) if failures else f"{len(CASES) + 1} cases passed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
