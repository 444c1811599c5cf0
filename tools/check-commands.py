#!/usr/bin/env python3
"""Checks that every menu command the program handles can be reached by the user: each command id
that a command target handles is offered by a menu, a tool bar, an accelerator, a key table, a page
menu or a tab strip, or stands in tools/unoffered-commands.txt with the reason it has no entry.
It fails on a handled id that is neither, and on a line of that list that no longer names such an
id (so the list cannot go stale).

What counts, read from the sources of the program's libraries (not tests, tools, benchmarks, the
outside libraries or the start-up probe):

handled  - a `case` label or an `ID == X` comparison (ID one of the usual names of a command
           variable) inside a command handler, a function whose name begins with On, Route, Run
           or Do and contains "Command";
         - `InstallCommandTarget(X, ...)`;
         - the rows of a command table (an array whose name holds "Command", "Commands" or
           "CommandRows"): the first number of a row, or its first two as a range;
offered  - a menu item: a `{"text", X}` pair, a `{X, "text"}` pair whose text is not plain ASCII,
           `SetCommandId(..., X)`, `setData(X)`, `AppendMenu(flags, X, ...)`,
           `InsertMenu(position, flags, X, ...)`;
         - an accelerator or shortcut: a brace group that holds a `Qt::Key_` name and X;
         - a tool bar or tab strip: the numbers of an array whose name holds "ToolBar", "Buttons"
           or "Tabs";
         - a key table: a command sent (`kMsgCommand, X`) inside a function whose name holds "Key".

X is a number or a named constant (`kName = 12345`, looked up in the same file first, then in the
whole tree). Only ids from 20000 to 65000 are commands; ranges that route a block of ids on to
another target (`id >= A && id <= B`) are not counted: the target they route to is.

Usage: tools/check-commands.py [SOURCE_ROOT] [--list]
  --list  prints every handled id with where it is handled and how it is offered
"""
import os
import re
import sys

ROOT = os.path.abspath(next((a for a in sys.argv[1:] if not a.startswith("--")),
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
LISTING = "--list" in sys.argv
SKIPPED_TOP = {"build", "tests", "bench", "cmake", "res", "tools", "outside", "probe", ".git"}
EXEMPTIONS = os.path.join(ROOT, "tools", "unoffered-commands.txt")
LOW, HIGH = 20000, 65000

CONSTANT = re.compile(r"\b(k\w+)\s*=\s*(\d+)u?\s*[;,]")
HANDLER = re.compile(r"\b((?:\w+::)*(?:On|Route|Run|Do)\w*Command\w*)\s*\([^;{)]*\)\s*(?:const\s*)?(?:override\s*)?\{")
CASE = re.compile(r"\bcase\s+([\w:]+)\s*:")
COMPARED = re.compile(r"\b(?:id|command|cmd|ucommand|nID|commandId|choice|chosen)\s*==\s*([\w:]+)")
TARGET = re.compile(r"\bInstallCommandTarget\(\s*([\w:]+)")
TABLE = re.compile(r"\b(k\w*Command\w*)\s*(?:\[\s*\w*\s*\])?\s*=\s*\{")
ENTRY_ARRAY = re.compile(r"\b(k\w*(?:ToolBar|Toolbar|Buttons|Tabs)\w*)\s*(?:\[\s*\w*\s*\])?\s*=\s*\{")
TEXT_FIRST = re.compile(r'\{\s*"([^"]*)"\s*,\s*([\w:]+)\s*[,}]')
ID_FIRST = re.compile(r'\{\s*([\w:]+)\s*,\s*(?:u8)?"([^"]*)"')
SET_ID = re.compile(r"\bSetCommandId\([^;]*?,\s*(?:static_cast<[^>]*>\()?\s*([\w:]+)\s*\)*\s*;")
SET_DATA = re.compile(r"\bsetData\(\s*(?:static_cast<[^>]*>\()?\s*([\w:]+)")
APPEND = re.compile(r"\bAppendMenu\(\s*[^,;()]*,\s*([\w:]+)\s*[,)]")
INSERT = re.compile(r"\bInsertMenu\(\s*[^,;()]*,\s*[^,;()]*,\s*([\w:]+)\s*[,)]")
KEY_FUNCTION = re.compile(r"\b((?:\w+::)*\w*Key\w*)\s*\([^;{)]*\)\s*(?:const\s*)?(?:override\s*)?\{")
SENT_COMMAND = re.compile(r"kMsgCommand\s*,\s*(?:static_cast<[^>]*>\()?\s*([\w:]+)")


def sources():
    for top in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, top)
        if top in SKIPPED_TOP or top.startswith(".") or not os.path.isdir(path):
            continue
        for folder, dirs, files in os.walk(path):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(folder, name)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def block(text, start):
    """The text of the brace block that opens at start (the braces left out)."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[start + 1:i]
    return text[start + 1:]


class Tree:
    def __init__(self):
        self.texts = {}
        self.local = {}
        self.everywhere = {}
        for path in sources():
            text = strip_comments(open(path, encoding="utf-8").read())
            self.texts[path] = text
            names = {}
            for name, value in CONSTANT.findall(text):
                names.setdefault(name, set()).add(int(value))
                self.everywhere.setdefault(name, set()).add(int(value))
            self.local[path] = names
        self.handled = {}
        self.offered = {}

    def values(self, path, token):
        token = re.sub(r"^(?:\w+::)+", "", token.strip())
        if re.fullmatch(r"\d+u?", token):
            return {int(token.rstrip("u"))}
        if token in self.local[path]:
            return self.local[path][token]
        return self.everywhere.get(token, set())

    def note(self, table, path, token, where):
        for value in self.values(path, token):
            if LOW <= value <= HIGH:
                table.setdefault(value, set()).add(os.path.relpath(path, ROOT) + ": " + where)

    def read_handlers(self):
        for path, text in self.texts.items():
            for match in HANDLER.finditer(text):
                body = block(text, match.end() - 1)
                for token in CASE.findall(body) + COMPARED.findall(body):
                    self.note(self.handled, path, token, match.group(1))
            for token in TARGET.findall(text):
                self.note(self.handled, path, token, "InstallCommandTarget")
            for match in TABLE.finditer(text):
                for row in re.findall(r"\{([^{}]*)\}", block(text, match.end() - 1)):
                    parts = [part.strip() for part in row.split(",")]
                    first = sorted(self.values(path, parts[0])) if parts else []
                    last = sorted(self.values(path, parts[1])) if len(parts) > 1 else []
                    if len(first) != 1 or not LOW <= first[0] <= HIGH:
                        continue
                    end = last[0] if len(last) == 1 and first[0] <= last[0] <= first[0] + 64 else first[0]
                    for value in range(first[0], end + 1):
                        self.handled.setdefault(value, set()).add(os.path.relpath(path, ROOT) + ": " + match.group(1))

    def read_entries(self):
        for path, text in self.texts.items():
            for _, token in TEXT_FIRST.findall(text):
                self.note(self.offered, path, token, "menu item")
            for token, caption in ID_FIRST.findall(text):
                if re.search(r"[^\x00-\x7f]", caption):
                    self.note(self.offered, path, token, "menu item")
            for pattern in (SET_ID, SET_DATA, APPEND, INSERT):
                for token in pattern.findall(text):
                    self.note(self.offered, path, token, "menu item")
            for group in re.findall(r"\{[^{}]*Qt::Key_[^{}]*\}", text):
                for token in re.findall(r"[\w:]+", group):
                    if not token.startswith("Qt::"):
                        self.note(self.offered, path, token, "accelerator")
            for match in ENTRY_ARRAY.finditer(text):
                for token in re.findall(r"[\w:]+", block(text, match.end() - 1)):
                    self.note(self.offered, path, token, match.group(1))
            for match in KEY_FUNCTION.finditer(text):
                for token in SENT_COMMAND.findall(block(text, match.end() - 1)):
                    self.note(self.offered, path, token, "key of " + match.group(1))


def read_exemptions():
    entries = []
    if not os.path.exists(EXEMPTIONS):
        return entries
    for number, line in enumerate(open(EXEMPTIONS, encoding="utf-8"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        match = re.fullmatch(r"(\d+)(?:-(\d+))?\s+(\S.*)", line)
        if match is None:
            entries.append((number, None, None, line))
            continue
        first = int(match.group(1))
        last = int(match.group(2) or first)
        entries.append((number, first, last, match.group(3)))
    return entries


def main():
    tree = Tree()
    tree.read_handlers()
    tree.read_entries()
    exemptions = read_exemptions()
    problems = []
    unoffered = sorted(set(tree.handled) - set(tree.offered))
    covered = set()
    for number, first, last, reason in exemptions:
        if first is None:
            problems.append("unoffered-commands.txt:%d: not \"ID[-ID] reason\": %s" % (number, reason))
            continue
        ids = [value for value in unoffered if first <= value <= last]
        if not ids:
            problems.append("unoffered-commands.txt:%d: %s names no handled command without an entry"
                            % (number, first if first == last else "%d-%d" % (first, last)))
        covered.update(ids)
    for value in unoffered:
        if value not in covered:
            problems.append("command %d is handled (%s) but no menu, tool bar, accelerator, key or tab offers it"
                            % (value, "; ".join(sorted(tree.handled[value]))))
    if LISTING:
        for value in sorted(tree.handled):
            how = "; ".join(sorted(tree.offered.get(value, ()))) or ("listed" if value in covered else "-")
            print("%d\thandled: %s\toffered: %s" % (value, "; ".join(sorted(tree.handled[value])), how))
    for problem in problems:
        print(problem)
    if problems:
        print("check-commands: %d problem(s)" % len(problems))
        return 1
    print("check-commands: %d handled commands, each offered or listed" % len(tree.handled))
    return 0


if __name__ == "__main__":
    sys.exit(main())
