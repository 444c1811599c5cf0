#!/usr/bin/env python3
"""Checks the program's hooks against what the program installs: every `Install...` function that a
library header declares and that takes functions is installed at start-up (called from the start-up
sequence in shell/, or from an Install or Register function that start-up calls, followed through
any depth) or by the program's own code elsewhere (a window's construction, a binding that opens,
a static registration), or stands in tools/uninstalled-hooks.txt with the reason that nothing of
the system fills it. A header comment does not count: a hook that a built part should fill cannot
be left empty by saying so. Tests' calls do not count either.

The same for the placeholders of virtual functions: a virtual member whose base body only answers
`return false;`, or only says "暂不可用", and that no class of the program overrides (tests do not
count) stands in the same list with the reason the base answer is the system's own.

It fails on a hook or placeholder that is neither, on a line of the list that names nothing that
needs it (a hook now installed, a name that is no hook or placeholder), and on a reason that puts
the work off ("later", "until", "yet", "when it comes"): the list names what no part fills, not
what a part has still to fill.

Read from the sources of the program's libraries (not tests, tools, benchmarks, the outside
libraries or the start-up probe).

Usage: tools/check-hooks.py [SOURCE_ROOT] [--list]
  --list  prints every hook with how it is installed, and every placeholder with its reason
"""
import os
import re
import sys

from sourcetree import block, sources, strip_comments

ROOT = os.path.abspath(next((a for a in sys.argv[1:] if not a.startswith("--")),
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
LISTING = "--list" in sys.argv
START_UP = "shell"
EXEMPTIONS = os.path.join(ROOT, "tools", "uninstalled-hooks.txt")

DECLARATION = re.compile(r"^(?:[\w:<>,*&]+[ \t]+)+(Install\w+)\s*\(([^;{]*)\)\s*;", re.M)
FUNCTION_TYPE = re.compile(r"\busing\s+(\w+)\s*=\s*(?:std::function<|[^;]*\(\s*\*\s*\))")
# The functions start-up reaches: the Install functions and the Register functions of the parts
# (a part's registration may install its hooks).
DEFINITION = re.compile(r"(?:^|\n)[ \t]*(?:[\w:<>,*&]+[ \t]+)+(?:\w+::)*((?:Install|Register)\w+)\s*\([^;{]*\)\s*(?:const\s*)?\{")
CALL = re.compile(r"\b((?:Install|Register)\w+)\s*\(")
ANY_CALL = re.compile(r"\b(Install\w+)\s*\(")
DECLARED_BEFORE = re.compile(r"^\s*(?:[\w:<>,*&]+\s+)+(?:\w+::)*$")
# A virtual member with its body in the class; an out-of-line member definition.
INLINE_VIRTUAL = re.compile(r"\bvirtual\s+[^;{}()]*?\b(\w+)\s*\(([^;{}]*)\)\s*(?:const\s*)?(?:noexcept\s*)?\{([^{}]*)\}")
MEMBER_DEFINITION = re.compile(r"\n[\w:<>,*& ]*?\b(\w+)::(\w+)\s*\([^;{]*\)\s*(?:const\s*)?\{")
CLASS_HEAD = re.compile(r"\b(?:class|struct)\s+(\w+)\b[^;{()]*\{")
# Words of a reason that puts the work off.
DEFERRING = re.compile(r"\blater\b|\buntil\b|\byet\b|when it comes|comes with", re.I)
LINE = re.compile(r"^(virtual\s+\w+::\w+|Install\w+)\s+(\S.*)$")


def is_placeholder(body):
    if re.fullmatch(r"\s*return\s+false\s*;\s*", body):
        return True
    statements = [part for part in body.split(";") if part.strip()]
    return "暂不可用" in body and len(statements) <= 2 and "{" not in body


def enclosing_class(text, position):
    """The innermost class or struct whose body holds the position."""
    owner = None
    for head in CLASS_HEAD.finditer(text[:position]):
        start = head.end() - 1
        if start + 1 + len(block(text, start)) >= position:
            owner = head.group(1)
    return owner


def placeholders(code):
    """The virtual members whose base body is a placeholder: {"Class::Name": path}."""
    found = {}
    headers = {path: text for path, text in code.items() if path.endswith(".h")}
    for path, text in headers.items():
        for match in INLINE_VIRTUAL.finditer(text):
            if not is_placeholder(match.group(3)):
                continue
            owner = enclosing_class(text, match.start())
            if owner:
                found.setdefault("%s::%s" % (owner, match.group(1)), path)
    # The headers that declare each class.
    declaring = {}
    for header in headers.values():
        for head in CLASS_HEAD.finditer(header):
            declaring.setdefault(head.group(1), []).append(header)
    for path, text in code.items():
        if not path.endswith(".cpp"):
            continue
        for match in MEMBER_DEFINITION.finditer(text):
            owner, name = match.group(1), match.group(2)
            if owner not in declaring or not is_placeholder(block(text, match.end() - 1)):
                continue
            declared = re.compile(r"\bvirtual\b[^;{}]*\b%s\s*\(" % re.escape(name))
            if any(declared.search(header) for header in declaring[owner]):
                found.setdefault("%s::%s" % (owner, name), path)
    return found


OVERRIDE = re.compile(r"\b(\w+)\s*\([^;{}()]*(?:\([^;{}()]*\)[^;{}()]*)*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override|final)\b")


def overridden_names(code):
    """The names of the members that a class of the program overrides."""
    return {name for text in code.values() for name in OVERRIDE.findall(text)}


def read_exemptions(problems):
    listed = {}
    if not os.path.exists(EXEMPTIONS):
        return listed
    for number, line in enumerate(open(EXEMPTIONS, encoding="utf-8"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        match = LINE.match(line)
        if match is None:
            problems.append("uninstalled-hooks.txt:%d: not \"InstallName reason\" or \"virtual Class::Name reason\": %s"
                            % (number, line))
            continue
        name, reason = re.sub(r"\s+", " ", match.group(1)), match.group(2)
        if DEFERRING.search(reason):
            problems.append("uninstalled-hooks.txt:%d: %s: the reason puts the work off (%s); name why no part of the "
                            "system fills it" % (number, name, reason))
        listed[name] = (number, reason)
    return listed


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
    for path, text in code.items():
        if not path.endswith(".h"):
            continue
        for match in DECLARATION.finditer(text):
            if takes_function(match.group(2)):
                hooks.setdefault(match.group(1), path)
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
    # Beyond start-up's sequence, a hook that the program's own code installs (a window's
    # construction, a binding that opens, a static registration) is installed too.
    for path, text in code.items():
        for match in ANY_CALL.finditer(text):
            name = match.group(1)
            if name not in hooks or name in installed:
                continue
            line_start = text.rfind("\n", 0, match.start()) + 1
            before = text[line_start:match.start()]
            if DECLARED_BEFORE.match(before) and before.strip() != "return":
                continue  # its declaration or definition
            installed[name] = "the program (%s)" % os.path.relpath(path, ROOT)
    problems = []
    listed = read_exemptions(problems)
    needed = set()
    for name, path in sorted(hooks.items()):
        how = installed.get(name)
        if how is None and name in listed:
            how = "listed: " + listed[name][1]
            needed.add(name)
        if LISTING:
            print("%s\t%s\t%s" % (name, os.path.relpath(path, ROOT), how or "-"))
        if how is None:
            problems.append("%s (%s) is not installed at start-up and not listed in tools/uninstalled-hooks.txt "
                            "with the reason that no part of the system fills it" % (name, os.path.relpath(path, ROOT)))
    overrides = overridden_names(code)
    unfilled = {member: path for member, path in placeholders(code).items() if member.split("::")[1] not in overrides}
    for member, path in sorted(unfilled.items()):
        key = "virtual " + member
        if key in listed:
            needed.add(key)
        if LISTING:
            print("%s\t%s\t%s" % (key, os.path.relpath(path, ROOT), "listed: " + listed[key][1] if key in listed else "-"))
        if key not in listed:
            problems.append("%s (%s) answers a placeholder, no class of the program overrides it, and it is not "
                            "listed in tools/uninstalled-hooks.txt with the reason that its answer is the system's"
                            % (member, os.path.relpath(path, ROOT)))
    for name, (number, _) in sorted(listed.items(), key=lambda item: item[1][0]):
        if name not in needed:
            problems.append("uninstalled-hooks.txt:%d: %s names no uninstalled hook or unfilled placeholder"
                            % (number, name))
    for problem in problems:
        print(problem)
    if problems:
        print("check-hooks: %d problem(s)" % len(problems))
        return 1
    print("check-hooks: %d hooks, %d installed by the program, %d listed; %d placeholders listed"
          % (len(hooks), len([name for name in hooks if name in installed]),
             len([name for name in hooks if name not in installed]), len(unfilled)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
