#!/usr/bin/env python3
"""Checks that the #include lines of the sources follow the program's layers.

    check-layering.py [ROOT]    checks the tree at ROOT (default: the repository)
    check-layering.py --self-test

Kinds of source file, by folder:
  engine    core/, analysis/, audio/, shell/, evaluation/..., patient/, media/,
            therapy/ and the platform interfaces in platform/ (plain C++)
  window    any folder named ui/ (Qt widgets)
  root      shell/app/, the composition root that knows every window
  adapter   platform/qt/, platform/mail/, platform/ffmpeg/ (the platform services)
  entry     a program entry (*Main.cpp) outside the composition root
Tests and benchmarks are not checked.

Rules, each reported with the file that breaks it:
  1. an engine file includes no Qt header, no window header and nothing of
     the composition root or of the adapters;
  2. only the composition root includes shell/app/;
  3. a window includes window headers of its own folder and of shell/ui/
     (the windows' foundation) only: it reaches other windows through the
     interfaces of its context;
  4. engine folders include each other one way: no cycle of folders.
Exits 1 and prints every fault when one rule is broken, 0 otherwise.
"""
import os
import re
import sys
import tempfile

SOURCE_FOLDERS = ("core", "analysis", "audio", "shell", "evaluation", "patient", "media", "therapy", "platform")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z]|^Qt[A-Za-z]*/")


def kind_of(path):
    parts = path.split("/")
    if "ui" in parts[:-1]:
        return "window"
    if path.startswith("shell/app/"):
        return "root"
    if path.startswith(("platform/qt/", "platform/mail/", "platform/ffmpeg/")):
        return "adapter"
    if path.endswith("Main.cpp"):
        return "entry"
    return "engine"


def ui_folder(path):
    parts = path.split("/")
    return "/".join(parts[: parts.index("ui") + 1])


def sources(root):
    for folder in SOURCE_FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def includes(root, path, known):
    """(line number, spelled include, resolved path or None, is_system) of a file."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            system, spelled = match.group(1) == "<", match.group(2)
            resolved = None
            if not system:
                local = os.path.normpath(os.path.join(os.path.dirname(path), spelled)).replace(os.sep, "/")
                resolved = local if local in known else spelled if spelled in known else None
            yield number, spelled, resolved, system


def find_cycles(edges):
    """The strongly connected components of more than one folder."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges.get(node, {})):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return result


def check(root):
    known = set(sources(root))
    faults = []
    edges = {}  # engine folder -> {engine folder: first "file:line" that includes it}
    for path in sorted(known):
        kind = kind_of(path)
        for number, spelled, target, system in includes(root, path, known):
            where = f"{path}:{number}"
            if system:
                if kind == "engine" and QT_HEADER.match(spelled):
                    faults.append(f"{where}: engine file includes the Qt header <{spelled}>")
                continue
            if target is None:
                continue
            target_kind = kind_of(target)
            if target_kind == "root" and kind != "root":
                faults.append(f'{where}: only the composition root includes "{spelled}"')
            if kind == "engine" and target_kind in ("window", "adapter"):
                faults.append(f'{where}: engine file includes the {target_kind} header "{spelled}"')
            if kind == "window" and target_kind == "window":
                own, other = ui_folder(path), ui_folder(target)
                if other not in (own, "shell/ui"):
                    faults.append(f'{where}: window includes "{spelled}", a window header of {other}/')
            if kind == "engine" and target_kind == "engine":
                source_folder, target_folder = os.path.dirname(path), os.path.dirname(target)
                if source_folder != target_folder:
                    edges.setdefault(source_folder, {}).setdefault(target_folder, where)
    for cycle in find_cycles(edges):
        members = set(cycle)
        links = [f"{edges[a][b]} ({a} -> {b})" for a in cycle for b in sorted(edges.get(a, {})) if b in members]
        faults.append("engine folders include each other: " + ", ".join(cycle) + "\n    " + "\n    ".join(links))
    return faults


def self_test():
    """Each rule catches a tree made to break it; a sound tree passes."""
    sound = {
        "core/Texts.h": "#pragma once\n#include <string>\n",
        "analysis/Engine.h": '#include "core/Texts.h"\n',
        "patient/Record.h": '#include "analysis/Engine.h"\n',
        "patient/ui/TFormPatient.cpp": '#include "TFormPatient.h"\n#include <QWidget>\n#include "shell/ui/Base.h"\n',
        "patient/ui/TFormPatient.h": "#pragma once\n",
        "shell/ui/Base.h": "#pragma once\n",
        "evaluation/ui/TFormTool.h": '#include "patient/Record.h"\n',
        "shell/app/Program.cpp": '#include "patient/ui/TFormPatient.h"\n#include "evaluation/ui/TFormTool.h"\n',
    }
    broken = {
        "an engine file with Qt": {"analysis/Bad.cpp": "#include <QString>\n"},
        "an engine file with a window header": {"patient/Bad.cpp": '#include "patient/ui/TFormPatient.h"\n'},
        "a window with the composition root": {"patient/ui/Bad.cpp": '#include "shell/app/Program.cpp"\n'},
        "a window with another subsystem's window": {"evaluation/ui/Bad.cpp": '#include "patient/ui/TFormPatient.h"\n'},
        "two engine folders including each other": {"analysis/Back.h": '#include "patient/Record.h"\n'},
        "a cycle of three engine folders": {"core/Back.h": '#include "patient/Record.h"\n'},
    }
    failures = []
    for name, extra in [("a sound tree", {})] + list(broken.items()):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**sound, **extra}.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            faults = check(root)
            if bool(faults) != bool(extra):
                failures.append(f"{name}: {faults or 'no fault found'}")
    for failure in failures:
        print("self-test:", failure)
    return 1 if failures else 0


def main(arguments):
    if arguments == ["--self-test"]:
        return self_test()
    root = arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers (see the top of scripts/check-layering.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
