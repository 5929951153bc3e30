#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a higher layer.

The order of the layers is data (tools/layers.txt), so moving a folder or
allowing an exception is a one-line change there, with its reason beside it.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Third-party headers that only a backend (or an app) may see.
BACKEND_ONLY = re.compile(r'^(SDL|sqlite3|curl/|libpq|pqxx|httplib)')


def read_rules(path):
    order, backends, allowed = [], [], set()
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "backend" and len(words) == 2:
                backends.append(words[1])
            elif words[0] == "allow" and len(words) == 3:
                allowed.add((words[1], words[2]))
            elif len(words) == 1:
                order.append(words[0])
            else:
                sys.exit(f"{path}:{n}: cannot read '{raw.strip()}'")
    return order, backends, allowed


def layer_of(path_under_src, order, backends):
    """The layer a header path ("combat/Player.h") or source path belongs to."""
    for b in backends:
        if path_under_src.startswith(b + "/"):
            return b
    top = path_under_src.split("/", 1)[0]
    return top if top in order else None


def main():
    rules = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "tools", "layers.txt")
    src = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "src")
    order, backends, allowed = read_rules(rules)
    rank = {name: i for i, name in enumerate(order)}
    problems, used = [], set()
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            mine = layer_of(rel, order, backends)
            if mine is None:
                problems.append(f"src/{rel}: folder is not in {os.path.relpath(rules, ROOT)}")
                continue
            with open(full, encoding="utf-8") as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, header = m.groups()
                    where = f"src/{rel}:{n}"
                    if kind == "<":
                        if BACKEND_ONLY.match(header) and mine not in backends:
                            problems.append(f"{where}: <{header}> belongs behind a platform backend")
                        continue
                    theirs = layer_of(header, order, backends)
                    if theirs is None or theirs == mine:
                        continue
                    if (f"src/{rel}", header) in allowed:
                        used.add((f"src/{rel}", header))
                        continue
                    if theirs in backends:
                        problems.append(f"{where}: includes the backend header {header}; only the apps and tests may")
                    elif mine in backends:
                        if theirs != "platform":
                            problems.append(f"{where}: a backend includes {header}; backends see only the engine")
                    elif rank[theirs] > rank[mine]:
                        problems.append(f"{where}: {mine} includes {header} of the higher layer {theirs}")
    for stale in sorted(allowed - used):
        problems.append(f"{os.path.relpath(rules, ROOT)}: exception '{stale[0]} {stale[1]}' is no longer needed")
    for p in problems:
        print(p)
    if problems:
        print(f"layering: {len(problems)} problem(s); the order is in {os.path.relpath(rules, ROOT)}", file=sys.stderr)
        return 1
    print("layering: every include follows the order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
