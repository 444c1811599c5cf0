#!/usr/bin/env python3
"""Checks that the start-up probe (probe/) gives the program only user input and reads reports.

The probe may press keys, type, click, drag and turn the wheel through the window system's entry
points (probe/ProbeInput.cpp alone), choose main-menu items and pop-up items by their text, and
read what the windows show. It fails on a probe source that
  - calls into a page, cut, view or frame the way a command or a message would reach it: a handler
    (`OnSomething(...)`), a message or command sender (`DispatchMessage`, `SendMessage`,
    `PostMessage`, `...Command(...)` of the program's command tables) or a page or panel switch
    (`Select...`, `Choose...`, `Activate...`, `OpenPage...`, `ShowPage...`, `ReloadPage`,
    `SetStockRecord`, `ChangeStock`);
  - sends or posts a Qt event outside the input file (`sendEvent`, `postEvent`, `sendPostedEvents`);
  - casts the constness off a page, cut, view or frame (`const_cast<pages::...*>` and the like)
    to call more than what it reads: such a cast is allowed only for reading the side pane's
    bottom panel and the panel tables, whose getters are not const (listed below by type).

Usage: tools/check-probe.py [SOURCE_ROOT]
"""
import os
import re
import sys

from sourcetree import strip_comments

ROOT = os.path.abspath(next((a for a in sys.argv[1:] if not a.startswith("--")),
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
PROBE = "probe"
INPUT_FILE = "ProbeInput.cpp"

# The probe's own functions whose names look like program calls; they only read or give input.
OWN = {"OpenMainMenu", "ChooseMenu", "OpenEditor", "OpenPageFrames"}
CALL = re.compile(
    r"\b(On[A-Z]\w*|DispatchMessage|SendMessage|PostMessage|\w*Command|Select[A-Z]\w*|Choose[A-Z]\w*|"
    r"Activate\w*|OpenPage\w*|ShowPage\w*|ReloadPage|SetStockRecord|ChangeStock)\s*\(")
DECLARED = re.compile(r"^\s*(?:static\s+)?(?:[\w:<>,]+[*&]?\s+)+(?:\w+::)*$")
EVENT = re.compile(r"\b(sendEvent|postEvent|sendPostedEvents)\s*\(")
CAST = re.compile(r"const_cast<\s*([\w:]+)\s*[*&]\s*>")
# The program's namespaces whose objects a command reaches.
TARGETS = ("pages::", "charts::", "views::", "childframe::", "commands::", "shell::", "frame::", "html::",
           "info::", "grids::", "listkits::", "news::")
# Readers behind getters that are not const.
READ_CASTS = {"charts::CCutRBottom", "charts::CDrawRTable"}
# Getters that only read, though their names end in "Command": the last function command of a frame,
# the colour command the hypertext tool bar holds.
READERS = {"LastFunctionCommand", "PendingColourCommand"}


def strip_strings(text):
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def main():
    folder = os.path.join(ROOT, PROBE)
    problems = []
    files = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith((".cpp", ".h")):
            continue
        files += 1
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as source:
            text = strip_strings(strip_comments(source.read()))
        for match in CALL.finditer(text):
            called = match.group(1)
            if called in OWN or called in READERS:
                continue
            # A declaration or definition of a function of the probe's own is no call.
            if DECLARED.match(text[:match.start()].rsplit("\n", 1)[-1]):
                continue
            line = text.count("\n", 0, match.start()) + 1
            problems.append("%s/%s:%d: calls %s: the probe gives input and reads, it calls no page, cut or "
                            "command target" % (PROBE, name, line, called))
        if name != INPUT_FILE:
            for match in EVENT.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                problems.append("%s/%s:%d: %s outside %s: input goes through the window system's entry points"
                                % (PROBE, name, line, match.group(1), INPUT_FILE))
        for match in CAST.finditer(text):
            cast = match.group(1)
            if cast.startswith(TARGETS) and cast not in READ_CASTS:
                line = text.count("\n", 0, match.start()) + 1
                problems.append("%s/%s:%d: casts the constness off %s" % (PROBE, name, line, cast))
    for problem in problems:
        print(problem)
    if problems:
        print("check-probe: %d problem(s)" % len(problems))
        return 1
    print("check-probe: %d probe files give input and read reports only" % files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
