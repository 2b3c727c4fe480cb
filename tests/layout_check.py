"""The shape of the code, checked: the include graph of src/ has no circle but the program's own
FUNCTION <-> GRAFICOS; only the program's modules and the program view include a program header;
no platform folder grows past fifteen files; the README's layout table names every platform folder,
every file in it and every page script, and nothing that is not there.

    python3 tests/layout_check.py SOURCE_DIR
"""
import collections
import os
import re
import sys

PROGRAM_HEADERS = {"FUNCTION.h", "GRAFICOS.h", "main.h"}
PROGRAM_MODULES = {"main", "FUNCTION", "GRAFICOS"}
# The program view is the one place outside the program's modules that reads their definitions.
MAY_INCLUDE_PROGRAM = ("platform/view/",)
MOST_FILES_PER_FOLDER = 15
# The README's cell holds names such as `display_sdl.*`, `sdl_keys.cpp` or `web/glue.js`.
NAMED = re.compile(r"`([\w/-]+\.[\w*]+)`")


def sources(src):
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, name), src)


def include_graph(src):
    """Module (a .h and its .cpp as one node) -> the modules it includes."""
    edges = collections.defaultdict(set)
    for path in sources(src):
        node = os.path.splitext(path)[0]
        with open(os.path.join(src, path), encoding="utf-8") as f:
            for inc in re.findall(r'#include "([^"]+)"', f.read()):
                target = os.path.splitext(inc)[0]
                if os.path.exists(os.path.join(src, inc)) and target != node:
                    edges[node].add(target)
    return edges


def circles(edges):
    """The strongly connected components of more than one module (Tarjan's algorithm)."""
    index, low, on, stack, found = {}, {}, set(), [], []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(set(edges) | {w for ws in edges.values() for w in ws}):
        if v not in index:
            visit(v)
    return found


def layout_rows(readme):
    """The first cell of each row of the README's layout table -> the names its second cell gives."""
    text = open(readme, encoding="utf-8").read()
    table = text.split("## Layout of the code", 1)[1].split("\n## ", 1)[0]
    rows = {}
    for line in table.splitlines():
        cells = line.split("|")
        if len(cells) >= 4 and cells[1].strip().startswith("`"):
            rows[cells[1].strip().strip("`")] = set(NAMED.findall(cells[2]))
    return rows


def named(folder_files, names):
    """Which files of a folder the row's names cover (`x.*` covers x.h and x.cpp)."""
    covered = set()
    for name in names:
        base = os.path.basename(name)
        if base.endswith(".*"):
            covered |= {f for f in folder_files if os.path.splitext(f)[0] == base[:-2]}
        elif base in folder_files:
            covered.add(base)
    return covered


def check(root):
    src = os.path.join(root, "src")
    faults = []

    for component in circles(include_graph(src)):
        if set(component) != {"FUNCTION", "GRAFICOS"}:
            faults.append("include circle among: " + ", ".join(component))

    for path in sources(src):
        if os.path.splitext(path)[0] in PROGRAM_MODULES or path.startswith(MAY_INCLUDE_PROGRAM):
            continue
        with open(os.path.join(src, path), encoding="utf-8") as f:
            for inc in re.findall(r'#include "([^"]+)"', f.read()):
                if inc in PROGRAM_HEADERS:
                    faults.append(f"src/{path} includes the program's {inc}")

    rows = layout_rows(os.path.join(root, "README.md"))
    platform = os.path.join(src, "platform")
    folders = sorted(d for d in os.listdir(platform) if os.path.isdir(os.path.join(platform, d)))
    loose = [f for f in os.listdir(platform) if os.path.isfile(os.path.join(platform, f))]
    if loose:
        faults.append("files outside a folder of src/platform/: " + ", ".join(sorted(loose)))
    for folder in folders:
        files = set(os.listdir(os.path.join(platform, folder)))
        if len(files) > MOST_FILES_PER_FOLDER:
            faults.append(f"src/platform/{folder}/ holds {len(files)} files "
                          f"(at most {MOST_FILES_PER_FOLDER})")
        row = rows.get(f"src/platform/{folder}/")
        if row is None:
            faults.append(f"README's layout table has no row for src/platform/{folder}/")
            continue
        for f in sorted(files - named(files, row)):
            faults.append(f"README's row for src/platform/{folder}/ does not name {f}")
        for name in sorted(row):
            if not named(files, {name}):
                faults.append(f"README's row for src/platform/{folder}/ names {name}, not there")
    for row in rows:
        if row.startswith("src/platform/") and row.strip("/").split("/")[-1] not in folders:
            faults.append(f"README's layout table has a row for {row}, which is not a folder")

    scripts = {f for f in os.listdir(os.path.join(root, "web")) if f.endswith(".js")}
    for f in sorted(scripts - named(scripts, rows.get("web/", set()))):
        faults.append(f"README's row for web/ does not name {f}")
    return faults


if __name__ == "__main__":
    faults = check(sys.argv[1] if len(sys.argv) > 1 else ".")
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)
