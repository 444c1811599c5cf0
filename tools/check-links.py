#!/usr/bin/env python3
"""Compares the #include edges between the libraries of the source tree with the links that their
CMakeLists.txt files declare, and fails on any difference: a library must link every library whose
headers its own files include, and nothing more. Test and benchmark folders are not checked.

It also checks the layers: TERMINAL_FOLDERS in the top CMakeLists.txt lists the source folders bottom
to top, and a file may include only headers of its own folder and of the folders listed before it.
An include that points up is reported with its file and line. Each top-level folder holds one
contiguous run of the layers, no two top-level folders include each other, and the README's folder
table has one row per top-level folder in the same order.

Usage: tools/check-links.py [SOURCE_ROOT]
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
SKIPPED_TOP = {"build", "tests", "bench", "cmake", "res", ".git"}
CODE_SUFFIXES = (".cpp", ".h")
# "# include-only: TARGET LIBRARY..." in a CMakeLists.txt: TARGET includes headers of LIBRARY but
# finds its symbols at run time in the program that loads it, so it must not link it.
INCLUDE_ONLY = re.compile(r"^[ \t]*#[ \t]*include-only:[ \t]*(\S+)((?:[ \t]+\S+)+)[ \t]*$", re.M)
# "# links-every-layer: TARGET" in a CMakeLists.txt: TARGET (the program) links every library of
# the layers (every library outside tools/ and outside/), whether its own files include it or not.
EVERY_LAYER = re.compile(r"^[ \t]*#[ \t]*links-every-layer:[ \t]*(\S+)[ \t]*$", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SET = re.compile(r"\bset\s*\(\s*(\w+)([^)]*)\)", re.S)
CALL = re.compile(r"\b(terminal_folder_library|terminal_library|add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)", re.S)
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED", "MODULE", "OBJECT", "SOURCES", "DEPS", "QT",
            "PCH", "APART", "LABELS", "SHARDS"}


def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def cmake_files():
    for top in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, top)
        if top in SKIPPED_TOP or top.startswith(".") or not os.path.isdir(path):
            continue
        for folder, dirs, files in os.walk(path):
            dirs.sort()
            if "CMakeLists.txt" in files:
                yield folder


class Target:
    def __init__(self, name, folder, kind):
        self.name, self.folder, self.kind = name, folder, kind
        self.files = set()      # explicitly listed sources (absolute paths)
        self.globbed = None     # None, "folder" or "recursive"
        self.links = set()


def read_targets():
    targets = {}
    include_only = {}
    every_layer = set()
    folders = set(cmake_files())
    for folder in sorted(folders):
        raw = open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8").read()
        for name, libraries in INCLUDE_ONLY.findall(raw):
            include_only.setdefault(name, set()).update(libraries.split())
        every_layer.update(EVERY_LAYER.findall(raw))
        text = strip_comments(raw)
        recursive_glob = "GLOB_RECURSE" in text
        for variable, value in SET.findall(text):
            text = text.replace("${" + variable + "}", value)
        for call, body in CALL.findall(text):
            words = body.split()
            if not words:
                continue
            name, rest = words[0], words[1:]
            if call == "target_link_libraries":
                if name in targets:
                    targets[name].links.update(w for w in rest if w not in KEYWORDS)
                continue
            kind = "executable" if call == "add_executable" else "library"
            target = targets.setdefault(name, Target(name, folder, kind))
            section = "SOURCES" if call in ("add_library", "add_executable") else None
            for word in rest:
                if word in ("STATIC", "SHARED", "MODULE", "OBJECT") and call == "add_library":
                    target.kind = "module" if word == "MODULE" else "library"
                    continue
                if word in KEYWORDS:
                    section = word
                    continue
                if section == "DEPS":
                    target.links.add(word)
                elif section == "SOURCES" and word.endswith(".cpp"):
                    if word.startswith("${"):
                        if "CMAKE_CURRENT_SOURCE_DIR" in word:
                            target.files.add(os.path.join(folder, word.split("}/", 1)[1]))
                        else:
                            target.globbed = "recursive" if recursive_glob else "folder"
                    else:
                        target.files.add(os.path.join(folder, word))
                elif section == "SOURCES" and word.startswith("${"):
                    target.globbed = "recursive" if recursive_glob else "folder"
            if call == "terminal_folder_library":
                target.globbed = "folder"
    # Only links to the tree's own targets are compared.
    for target in targets.values():
        target.links &= set(targets)
        target.include_only = include_only.get(target.name, set())
        target.every_layer = target.name in every_layer
    return targets, folders


def layer_libraries(targets):
    outside = {os.path.join(ROOT, "tools"), os.path.join(ROOT, "outside")}
    return {t.name for t in targets.values() if t.kind == "library" and
            not any(t.folder == o or t.folder.startswith(o + os.sep) for o in outside)}


def owners(targets, folders):
    """The target that owns each source file of the tree."""
    owner = {}
    for target in targets.values():
        for path in target.files:
            owner[path] = target.name
    for target in targets.values():
        if target.globbed is None:
            continue
        for folder, dirs, files in os.walk(target.folder):
            if folder != target.folder and (folder in folders or target.globbed == "folder"):
                dirs[:] = []
                continue
            for f in files:
                path = os.path.join(folder, f)
                if f.endswith(".cpp") and path not in owner:
                    owner[path] = target.name
    # A header belongs to the owner of its source file, else to the folder's globbed library,
    # else to the folder's first library.
    for folder, dirs, files in os.walk(ROOT):
        rel = os.path.relpath(folder, ROOT)
        if rel.split(os.sep)[0] in SKIPPED_TOP:
            dirs[:] = []
            continue
        for f in files:
            if not f.endswith(".h"):
                continue
            path = os.path.join(folder, f)
            source = path[:-2] + ".cpp"
            if source in owner:
                owner[path] = owner[source]
                continue
            here = [o for p, o in owner.items() if os.path.dirname(p) == folder]
            globbed = [t.name for t in targets.values() if t.globbed and t.folder == folder]
            libraries = [t.name for t in targets.values() if t.kind == "library" and t.folder == folder]
            choice = (globbed or libraries or here or [None])[0]
            if choice is None:
                parent = folder
                while choice is None and parent != ROOT:
                    parent = os.path.dirname(parent)
                    choice = next((t.name for t in targets.values()
                                   if t.globbed == "recursive" and t.folder == parent), None)
            if choice is not None:
                owner[path] = choice
    return owner


def declared_layers():
    """TERMINAL_FOLDERS of the top CMakeLists.txt, bottom to top; empty when the tree declares none."""
    path = os.path.join(ROOT, "CMakeLists.txt")
    if not os.path.exists(path):
        return []
    found = re.search(r"\bset\s*\(\s*TERMINAL_FOLDERS\b([^)]*)\)", strip_comments(open(path, encoding="utf-8").read()))
    return found.group(1).split() if found else []


def layer_problems(layers):
    """Every include of a header in a folder listed after the including file's own folder."""
    rank = {folder: i for i, folder in enumerate(layers)}

    def layer_of(relative):
        parts = relative.replace(os.sep, "/").split("/")
        for n in range(len(parts) - 1, 0, -1):
            folder = "/".join(parts[:n])
            if folder in rank:
                return folder
        return None

    problems = []
    for folder in layers:
        top = os.path.join(ROOT, folder)
        for here, dirs, files in os.walk(top):
            dirs.sort()
            for f in sorted(files):
                if not f.endswith(CODE_SUFFIXES):
                    continue
                path = os.path.join(here, f)
                relative = os.path.relpath(path, ROOT)
                own = layer_of(relative)
                if own != folder:
                    continue  # a deeper listed folder checks it
                lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
                for number, line in enumerate(lines, 1):
                    found = INCLUDE.match(line)
                    if not found:
                        continue
                    other = layer_of(found.group(1))
                    if other is not None and rank[other] > rank[own]:
                        problems.append(f"{relative}:{number}: {own} includes {found.group(1)} of the higher layer {other}")
    return problems


def top_of(folder):
    return folder.replace(os.sep, "/").split("/")[0]


def top_level_order(layers):
    """The top-level folders of the declared layers, in the order they first come, bottom to top."""
    order = []
    for folder in layers:
        if top_of(folder) not in order:
            order.append(top_of(folder))
    return order


def contiguity_problems(layers):
    """Each top-level folder holds one contiguous run of the declared layers."""
    problems = []
    seen = set()
    previous = None
    for folder in layers:
        top = top_of(folder)
        if top != previous and top in seen:
            problems.append(f"CMakeLists.txt: TERMINAL_FOLDERS lists {folder} apart from the other folders of {top}/")
        seen.add(top)
        previous = top
    return problems


def mutual_problems():
    """No two top-level folders include each other (the tree outside tests, benchmarks and tools)."""
    skipped = SKIPPED_TOP | {"tools"}
    tops = {t for t in os.listdir(ROOT) if os.path.isdir(os.path.join(ROOT, t)) and not t.startswith(".")}
    first = {}  # (from, to) -> "file:line includes header"
    for top in sorted(tops - skipped):
        for here, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            for f in sorted(files):
                if not f.endswith(CODE_SUFFIXES):
                    continue
                path = os.path.join(here, f)
                lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
                for number, line in enumerate(lines, 1):
                    found = INCLUDE.match(line)
                    if not found or "/" not in found.group(1):
                        continue
                    other = found.group(1).split("/")[0]
                    if other == top or other not in tops or other in skipped:
                        continue
                    first.setdefault((top, other), f"{os.path.relpath(path, ROOT)}:{number} includes {found.group(1)}")
    problems = []
    for (a, b), where in sorted(first.items()):
        if a < b and (b, a) in first:
            problems.append(f"{a}/ and {b}/ include each other: {where}; {first[(b, a)]}")
    return problems


def readme_problems(layers):
    """The README's folder table has one row per top-level folder of the declared layers, in their order."""
    path = os.path.join(ROOT, "README.md")
    if not layers or not os.path.exists(path):
        return []
    wanted = [top for top in top_level_order(layers) if os.path.isdir(os.path.join(ROOT, top))]
    listed = re.findall(r"^\|\s*`([^`]+?)/?`\s*\|", open(path, encoding="utf-8").read(), re.M)
    listed = [folder for folder in listed if folder in wanted]
    if listed == wanted:
        return []
    return ["README.md: the folder table lists " + " ".join(listed) + "; the declared top-level folders are " + " ".join(wanted)]


def main():
    targets, folders = read_targets()
    owner = owners(targets, folders)
    included = {name: {} for name in targets}
    for path, name in owner.items():
        text = open(path, encoding="utf-8", errors="replace").read()
        for header in INCLUDE.findall(text):
            beside = os.path.join(os.path.dirname(path), header)
            other = owner.get(beside if os.path.exists(beside) else os.path.join(ROOT, header))
            if other is None or other == name:
                continue
            included[name].setdefault(other, os.path.relpath(path, ROOT) + " includes " + header)
    problems = []
    layers = layer_libraries(targets)
    for name in sorted(targets):
        target = targets[name]
        if target.every_layer:
            for other in sorted(layers - target.links):
                problems.append(f"{name} links every layer but not {other}")
            for other in sorted(set(included[name]) - target.links - target.include_only):
                problems.append(f"{name} does not link {other}: {included[name][other]}")
            continue
        for other in sorted(set(included[name]) - target.links - target.include_only):
            problems.append(f"{name} does not link {other}: {included[name][other]}")
        for other in sorted(target.links - set(included[name])):
            problems.append(f"{name} links {other} but includes none of its headers")
    declared = declared_layers()
    upward = layer_problems(declared) + contiguity_problems(declared) + readme_problems(declared) + mutual_problems()
    for line in problems + upward:
        print(line)
    if os.environ.get("CHECK_LINKS_VERBOSE"):
        for name in sorted(targets):
            print(name, "includes", " ".join(sorted(included[name])))
    print(f"include-versus-link check: {len(targets)} targets, {len(problems)} differences")
    if declared:
        print(f"layer check: {len(declared)} folders bottom to top in {len(top_level_order(declared))} top-level folders, "
              f"{len(upward)} upward or mutual includes")
    return 1 if problems or upward else 0


if __name__ == "__main__":
    sys.exit(main())
