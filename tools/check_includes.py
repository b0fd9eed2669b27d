#!/usr/bin/env python3
"""Checks the include direction of src/: a floor includes only floors below it (platform <
board < eval < search < shell), except for the agreed exceptions: making a move reads the
evaluation's piece-square tables and score pairs, and the search reaches the shell only through
its search-control header. Prints every include that goes up and exits 1 if there is one.

Usage: tools/check_includes.py [SRC_DIR]
"""
import pathlib
import re
import sys

FLOORS = ["platform", "board", "eval", "search", "shell"]
EXCEPTIONS = {
    ("board", "eval/psq_table.h"),
    ("board", "eval/score_pair.h"),
    ("search", "shell/search_control.h"),
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    wrong = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        floor = path.relative_to(root).parts[0]
        for number, line in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            target_floor = target.split("/")[0]
            if target_floor not in FLOORS or (floor, target) in EXCEPTIONS:
                continue
            if FLOORS.index(target_floor) > FLOORS.index(floor):
                wrong.append("%s:%d: %s includes %s (a higher floor)" % (path, number, floor, target))
    # The door itself must include nothing of the shell.
    door = root / "shell" / "search_control.h"
    for line in door.read_text().splitlines():
        match = INCLUDE.match(line)
        if match and match.group(1).startswith("shell/"):
            wrong.append("%s: includes %s; the door from the search may include nothing of the shell"
                         % (door, match.group(1)))
    for line in wrong:
        print(line)
    print("include direction: %s" % ("%d wrong" % len(wrong) if wrong else "every include goes down"))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
