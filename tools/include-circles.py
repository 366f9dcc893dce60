#!/usr/bin/env python3
"""Finds include circles among the files of a source folder.

A unit is a header with its .cpp files of the same stem (Foo.h, Foo.cpp); a
unit uses another when any of its files includes the other's header. Two
units that use each other, directly or round a longer loop, form a circle:
neither can be read, built or tested without the other. Prints each circle
and exits 1 when there is one.

    python3 tools/include-circles.py source
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def units(root):
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                files[path] = os.path.splitext(os.path.relpath(path, root))[0]
    return files


def resolve(root, including, target):
    for base in (os.path.dirname(including), root):
        path = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(path):
            return path
    return None


def graph(root):
    files = units(root)
    uses = {unit: set() for unit in files.values()}
    for path, unit in files.items():
        with open(path, encoding="utf-8") as f:
            for target in INCLUDE.findall(f.read()):
                found = resolve(root, path, target)
                if found in files and files[found] != unit:
                    uses[unit].add(files[found])
    return uses


def circles(uses):
    """Strongly connected parts of more than one unit (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(uses[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                out.append(sorted(part))

    sys.setrecursionlimit(10000)
    for v in sorted(uses):
        if v not in index:
            visit(v)
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "source"
    found = circles(graph(root))
    for part in found:
        print("include circle: " + " -> ".join(part))
    if not found:
        print("no include circle among %d units under %s" % (len(graph(root)), root))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
