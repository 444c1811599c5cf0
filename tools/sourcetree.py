"""What the source checks (check-commands.py, check-hooks.py, check-probe.py) read of the tree: the C++ files of
the program's libraries, without comments, and the brace blocks of their functions and arrays."""
import os
import re

# Folders at the top of the tree that hold no library of the program.
SKIPPED_TOP = {"build", "tests", "bench", "cmake", "res", "tools", "outside", "probe", ".git"}


def sources(root):
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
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
