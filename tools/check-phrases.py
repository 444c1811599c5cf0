#!/usr/bin/env python3
"""Checks that no header or README promises a unit for later.

A header comment or README that says a unit is "not there yet", "comes later", belongs to "a later
part", is installed "when it comes" or is "not yet" built tells a newcomer something the code does
not do, and stays untrue when the unit lands. What the program does not do is said once, in
README.md's "What the terminal does not do" and docs/limits.md, as what it does instead.

"not yet" is also plain English for a state of data or of a window ("a window not yet created", "a
packet not yet built"): those uses pass when the words after it name such a state (STATES below).
The few other true uses are listed in ALLOWED with their reason.

Usage: tools/check-phrases.py [SOURCE_ROOT]
"""
import os
import re
import sys

ROOT = os.path.abspath(next((a for a in sys.argv[1:] if not a.startswith("--")),
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))

# Folders that hold no program text a newcomer reads as the program's description (the tests' own
# fixtures plant such phrases on purpose).
SKIPPED_TOP = {"build", ".git", "tests", "bench", "fuzz"}

PROMISES = [
    r"not there yet",
    r"not yet there",
    r"comes? later",
    r"a later part",
    r"later parts?\b",
    r"when (?:it|they) comes?",
    r"once (?:it|they) (?:is|are|comes?) there",
    r"until (?:it|they) (?:is|are|comes?) there",
    r"(?:available|installs? (?:one|any)|none does) yet",
    r"no start-up installs",
    r"not here yet",
    r"(?:opens?|shows?|reads?|offers?|store for|be made)\b[^.;,]{0,50}\byet\.",
    r"not yet",
]
PROMISE = re.compile(r"\b(?:" + "|".join(PROMISES) + r")", re.I)

# "not yet" followed by one of these words speaks of the state of data, a window or a worker.
STATES = (
    "created", "set", "shown", "believed", "taken", "running", "routed", "finished", "calculated",
    "in place", "audited", "a key", "present", "read", "sent", "answered", "received", "written",
    "loaded", "known", "drawn", "open", "opened", "started", "done", "chosen", "saved", "stored",
    "filled", "replay", "handled", "reached", "asked", "due", "valid", "full", "complete", "moved", "seen",
)
STATE = re.compile(r"not yet\s+(?:" + "|".join(re.escape(s) for s in STATES) + r")\b", re.I)
# A state word before "not yet": "the packets taken and not yet built", "an item not yet audited".
STATE_BEFORE = re.compile(r"\b(?:taken|started|queued|typed|received)\b[^.;]*\bnot yet\b", re.I)

# file (relative to the root) -> reason: true uses that the rules above do not see.
ALLOWED = {
}


def texts(root):
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if top in SKIPPED_TOP or top.startswith("."):
            continue
        if os.path.isfile(path):
            if top == "README.md":
                yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(".h") or name == "README.md" or (top == "docs" and name.endswith(".md")):
                    yield os.path.join(folder, name)


def comment_text(path, text):
    """The prose of the file: the whole of a README, the comments of a header (strings left out)."""
    if path.endswith(".md"):
        return text
    out = []
    for line in text.split("\n"):
        code = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', line)
        at = code.find("//")
        out.append(line[at:] if at >= 0 else "")
    # Block comments are kept whole, line by line.
    for match in re.finditer(r"/\*.*?\*/", text, flags=re.S):
        start = text.count("\n", 0, match.start())
        for i, piece in enumerate(match.group(0).split("\n")):
            out[start + i] = piece
    return "\n".join(out)


def main():
    problems = []
    files = 0
    for path in texts(ROOT):
        rel = os.path.relpath(path, ROOT)
        if rel in ALLOWED:
            continue
        files += 1
        with open(path, encoding="utf-8", errors="replace") as handle:
            prose = comment_text(path, handle.read())
        # Comments run over several lines: a phrase may break across two.
        lines = prose.split("\n")
        for number, line in enumerate(lines, 1):
            joined = line + " " + (lines[number].strip().lstrip("/*# ").strip() if number < len(lines) else "")
            for match in PROMISE.finditer(joined):
                if match.start() >= len(line):
                    break  # the next line's own
                phrase = match.group(0)
                if phrase.lower() == "not yet":
                    rest = joined[match.start():]
                    before = joined[:match.end()]
                    if STATE.match(rest) or STATE_BEFORE.search(before):
                        continue
                problems.append(f"{rel}:{number}: \"{phrase}\" promises a unit for later: {line.strip()}")
    for problem in problems:
        print(problem)
    print(f"check-phrases: {files} files, {len(problems)} promises")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
