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
    ("includes the map allows pass",
     {"rules/a.h": "", "match/b.cpp": '#include "rules/a.h"\n#include "platform/core/c.h"\n',
      "platform/core/c.h": "", "platform/sdl/d.cpp": '#include "platform/store/e.h"\n', "platform/store/e.h": ""},
     True, "all in the map"),
    ("an include of a higher subsystem fails",
     {"table/a.h": '#include "match/b.h"\n', "match/b.h": ""}, False,
     "table/a.h:1: table includes match; table may include platform/core, rules, players, expert, shell"),
    ("a sibling include fails",
     {"platform/store/a.cpp": '#include "platform/headless/b.h"\n', "platform/headless/b.h": ""}, False,
     "platform/store includes platform/headless; platform/store may include platform/core"),
    ("a cycle is named",
     {"human/a.h": '#include "scores/b.h"\n', "scores/b.h": '#include "human/a.h"\n'}, False,
     "folder cycle: human -> scores -> human"),
    ("a folder out of the map fails",
     {"gadgets/a.h": ""}, False, "gadgets: not in the layer map"),
    ("an include of a folder out of the map fails",
     {"match/a.cpp": '#include "gadgets/b.h"\n', "gadgets/b.h": ""}, False,
     "match/a.cpp:1: match includes gadgets;"),
    ("rules stay pure",
     {"rules/a.h": '#include "platform/core/b.h"\n', "platform/core/b.h": ""}, False,
     "rules/a.h:1: rules includes platform/core; rules may include no other folder"),
    ("the engine knows nothing of the game",
     {"platform/core/a.cpp": '#include <vector>\n#include "rules/b.h"\n', "rules/b.h": ""}, False,
     "platform/core/a.cpp:2: platform/core includes rules; platform/core may include no other folder"),
    ("the services know only the engine",
     {"services/a.cpp": '#include "platform/core/b.h"\n#include "match/c.h"\n', "platform/core/b.h": "",
      "match/c.h": ""}, False,
     "services/a.cpp:2: services includes match; services may include platform/core"),
    ("no game subsystem knows a backend",
     {"scenes/a.cpp": '#include "platform/headless/b.h"\n', "platform/headless/b.h": ""}, False,
     "scenes/a.cpp:1: scenes includes platform/headless;"),
    ("the stored keys know only the engine, and the desktop backend may read them",
     {"prefs/a.h": '#include "platform/core/b.h"\n#include "shell/c.h"\n', "platform/core/b.h": "", "shell/c.h": "",
      "platform/sdl/d.cpp": '#include "prefs/a.h"\n'}, False,
     "prefs/a.h:2: prefs includes shell; prefs may include platform/core\n"),
    ("the software renderer knows no backend, and a backend draws with it",
     {"platform/soft/a.cpp": '#include "platform/core/b.h"\n#include "platform/sdl/c.h"\n', "platform/core/b.h": "",
      "platform/sdl/c.h": '#include "platform/soft/d.h"\n', "platform/soft/d.h": ""}, False,
     "platform/soft/a.cpp:2: platform/soft includes platform/sdl; platform/soft may include platform/core\n"),
    ("headers from outside the tree are left alone",
     {"rules/a.cpp": '#include "CLI/CLI.hpp"\n#include "config.h"\n#include <nlohmann/json.hpp>\n'}, True,
     "1 folders, 0 folder includes, all in the map"),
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
