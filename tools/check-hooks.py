#!/usr/bin/env python3
"""Checks the program's hooks against what start-up installs: every `Install...` function that a
library header declares is either installed at start-up (called from the start-up sequence in shell/,
or from an Install or Register function that start-up calls, followed through any depth), or its header
says who installs it: the comment just above its declaration (the hook's type may stand between)
names the window or part that installs it, in a sentence with "install" in it.

It fails on a hook that is neither, so a hook that a built part should install cannot be left
empty without a word.

Read from the sources of the program's libraries (not tests, tools, benchmarks, the outside
libraries or the start-up probe).

Usage: tools/check-hooks.py [SOURCE_ROOT] [--list]
  --list  prints every hook with how it is installed
"""
import os
import re
import sys

from sourcetree import block, sources, strip_comments

ROOT = os.path.abspath(next((a for a in sys.argv[1:] if not a.startswith("--")),
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
LISTING = "--list" in sys.argv
START_UP = "shell"

DECLARATION = re.compile(r"^(?:[\w:<>,*&]+[ \t]+)+(Install\w+)\s*\(([^;{]*)\)\s*;", re.M)
FUNCTION_TYPE = re.compile(r"\busing\s+(\w+)\s*=\s*(?:std::function<|[^;]*\(\s*\*\s*\))")
# The functions start-up reaches: the Install functions and the Register functions of the parts
# (a part's registration may install its hooks).
DEFINITION = re.compile(r"(?:^|\n)[ \t]*(?:[\w:<>,*&]+[ \t]+)+(?:\w+::)*((?:Install|Register)\w+)\s*\([^;{]*\)\s*(?:const\s*)?\{")
CALL = re.compile(r"\b((?:Install|Register)\w+)\s*\(")
INSTALLER_WORD = re.compile(r"install", re.I)


def header_note(text, position):
    """The comment lines just above the declaration at position; `using` and other declaration
    lines of the hook's type may stand between them and the declaration."""
    lines = text[:position].split("\n")[:-1]
    note = []
    for line in reversed(lines):
        stripped = line.strip()
        if stripped.startswith("//"):
            note.append(stripped)
        elif stripped and not note and not stripped.endswith(("}", "};", "{")):
            continue  # the hook's type, declared right above
        else:
            break
    return " ".join(reversed(note))


def main():
    texts = {path: open(path, encoding="utf-8").read() for path in sources(ROOT)}
    code = {path: strip_comments(text) for path, text in texts.items()}
    # A hook is set through a function: its installer takes a std::function, a function pointer or
    # a type declared as one.
    function_types = {name for text in code.values() for name in FUNCTION_TYPE.findall(text)}
    def is_function(parameter):
        if "std::function<" in parameter or re.search(r"\(\s*\*", parameter):
            return True
        return any(re.search(r"\b%s\b" % re.escape(name), parameter) for name in function_types)
    def takes_function(parameters):
        # Every parameter a function (a data installer that reports through a function is no hook).
        parts, depth, current = [], 0, ""
        for char in parameters:
            depth += char in "<(" and 1 or (char in ">)" and -1 or 0)
            if char == "," and depth == 0:
                parts.append(current)
                current = ""
            else:
                current += char
        parts.append(current)
        parts = [part for part in parts if part.strip()]
        return bool(parts) and all(is_function(part) for part in parts)
    hooks = {}
    for path, text in texts.items():
        if not path.endswith(".h"):
            continue
        for match in DECLARATION.finditer(text):
            if takes_function(match.group(2)):
                hooks.setdefault(match.group(1), (path, header_note(text, match.start(1))))
    bodies = {}
    for path, text in code.items():
        for match in DEFINITION.finditer(text):
            bodies.setdefault(match.group(1), []).append(block(text, match.end() - 1))
    installed = {}
    pending = []
    for path, text in code.items():
        if os.path.relpath(path, ROOT).split(os.sep)[0] != START_UP:
            continue
        stripped = DEFINITION.sub("\n", text)  # a definition in shell/ is not a call
        for name in CALL.findall(stripped):
            if name not in installed:
                installed[name] = "start-up (%s)" % os.path.relpath(path, ROOT)
                pending.append(name)
    # What the Install and Register functions that start-up calls install in turn, hooks or not.
    while pending:
        name = pending.pop()
        for body in bodies.get(name, []):
            for called in CALL.findall(body):
                if called not in installed:
                    installed[called] = "start-up through " + name
                    pending.append(called)
    problems = []
    for name, (path, note) in sorted(hooks.items()):
        how = installed.get(name)
        if how is None and INSTALLER_WORD.search(note):
            how = "header: " + note
        if LISTING:
            print("%s\t%s\t%s" % (name, os.path.relpath(path, ROOT), how or "-"))
        if how is None:
            problems.append("%s (%s) is not installed at start-up, and its header does not say what installs it"
                            % (name, os.path.relpath(path, ROOT)))
    for problem in problems:
        print(problem)
    if problems:
        print("check-hooks: %d problem(s)" % len(problems))
        return 1
    print("check-hooks: %d hooks, %d installed at start-up, the others say what installs them"
          % (len(hooks), len([name for name in hooks if name in installed])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
