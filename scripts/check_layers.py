#!/usr/bin/env python3
"""Fails when a file of src/ includes a header from a folder its folder may not use.

The folders and what each may use directly are listed in src/layers.txt; a folder may also use
whatever those use. Also fails when layers.txt itself has a cycle or names an unknown folder.
Usage: check_layers.py [SRC_DIR]
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/[^"]+"', re.M)


def read_layers(path):
    deps = {}
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, _, rest = line.partition(":")
        deps[folder.strip()] = rest.split()
    return deps


def closure(deps):
    """Every folder each folder may use, itself included; exits on a cycle or an unknown name."""
    allowed, state = {}, {}

    def visit(f, chain):
        if f not in deps:
            sys.exit(f"layers.txt: {chain[-1]} uses {f}, which is not a folder of the list")
        if state.get(f) == "open":
            sys.exit("layers.txt: the folders form a cycle: " + " -> ".join(chain + [f]))
        if f in allowed:
            return allowed[f]
        state[f] = "open"
        reach = {f}
        for d in deps[f]:
            reach |= visit(d, chain + [f])
        state[f] = "done"
        allowed[f] = reach
        return reach

    for f in deps:
        visit(f, [])
    return allowed


def main():
    src = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src")
    deps = read_layers(src / "layers.txt")
    allowed = closure(deps)
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in deps:
            problems.append(f"{path.relative_to(src)}: the folder {folder} is not in layers.txt")
            continue
        text = path.read_text(errors="replace")
        for m in INCLUDE.finditer(text):
            used = m.group(1)
            if used in deps and used not in allowed[folder]:
                line = text.count("\n", 0, m.start()) + 1
                problems.append(f"{path.relative_to(src)}:{line}: {folder} may not include {m.group(0).strip()} "
                                f"({folder} uses {', '.join(sorted(allowed[folder] - {folder})) or 'nothing'})")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layers of src/layers.txt")
        return 1
    print(f"layers: {len(deps)} folders, every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
