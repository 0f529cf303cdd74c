#!/usr/bin/env python3
"""Prints the link graph of the libraries under src/ as CMake sees it and fails on a link that
goes upward or sideways against the layer diagram of docs/ARCHITECTURE.md.

The diagram (the first fenced block under "## Layers") lists the layers top-down, one line each:
the folders of a layer come first, separated by two spaces, then the description after three or
more. A library belongs to the layer of the longest diagram folder its CMakeLists.txt sits in.
The platform layer's own libraries may link one another, and so may the targets of one folder (the
program and its library); every other link goes strictly down.

The #include lines of src/ follow the same rule, so a header used without a link cannot go around
it: a file includes only files of its own folder's layer (any platform folder from the platform) or
of layers below.

A library may order its own folders the same way: a block under a heading "Layers inside FOLDER"
(FOLDER a folder of the main diagram) lists its sub-folders top-down in the same form. Every source
of FOLDER then sits in one of them, and includes only files of its own sub-folder or of lower ones;
an include that goes up stays only where UPWARD_INCLUDES names it with its reason. Calls keep the same
order: a free function declared in a header of one of these sub-folders is defined in a source of the
same sub-folder or of a lower one, never of a higher or a sideways one (a call into the lower folder that
would run code of the higher one), but for the part factories UPWARD_DEFINITIONS names with its reason.

Usage: check_link_graph.py [--dot FILE] [--top FOLDER] [--includes-only]
(without --dot, configures a scratch folder with --graphviz; the tests are left out)
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Layers whose libraries may link each other (one layer made of several libraries).
SHARED_LAYERS = {"platform"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".cpp", ".cc", ".h", ".hpp")
# Includes that go up the layers inside a library, each with its reason: (file, folder it includes
# from) -> why. An entry leaves once its file no longer includes from that folder (this script then
# says so); none is added without a reason that a newcomer can check in the code.
UPWARD_INCLUDES = {
}
# Free functions declared in a lower folder of a library and defined in a higher one: (function, folder
# of its declaring header, folder of its definition) -> why. Each is a part's factory: the lower folder
# owns the part through an interface of its own and names only the function that makes it; the part,
# which needs the higher folder, is made there. An entry leaves once its folder no longer defines the
# function (this script then says so, while the lower folder still declares it).
UPWARD_DEFINITIONS = {
    ("toolbarparts::MakeDocking", "ui/ribbon/toolbar", "ui/ribbon/dock"):
        "the toolbar owns its docking part (IToolBarDocking), which needs the dock panels and floating windows",
    ("toolbarparts::MakeDropDown", "ui/ribbon/toolbar", "ui/ribbon/dropdown"):
        "the toolbar owns its option drop-down (IToolBarDropDown), which needs the drop-down windows",
    ("toolbarparts::MakeMenuBar", "ui/ribbon/toolbar", "ui/ribbon/menubar"):
        "the toolbar owns its menu bar part (IToolBarMenuBar), which needs the menu loop and MDI buttons",
    ("toolbarparts::MakeKeyTips", "ui/ribbon/toolbar", "ui/ribbon/pager"):
        "the toolbar owns its key-tips part (IToolBarKeyTips), which asks the page and the pager",
    ("toolbarparts::MakeCompactMode", "ui/ribbon/toolbar", "ui/ribbon/pager"):
        "the toolbar owns its compact mode (IToolBarCompact), which needs the compact window and the page",
    ("pagerhost::MakeFormSide", "ui/ribbon/pager", "ui/ribbon/form"):
        "the pager owns its form side (IPagerFormSide), which needs the ribbon form",
}


def diagram(block):
    layers = []
    for line in block.splitlines():
        if not line.strip():
            continue
        folders = re.split(r"\s{3,}", line.strip())[0].split()
        layers.append(folders)
    return layers  # top first


def ranks(layers, parent=""):
    rank = {}
    for index, folders in enumerate(layers):
        for folder in folders:
            rank[parent + folder] = len(layers) - index  # higher number, higher layer
    return rank


def read_layers(doc):
    text = open(doc, encoding="utf-8").read()
    m = re.search(r"^## Layers\s*\n+```[^\n]*\n(.*?)^```", text, re.S | re.M)
    if not m:
        sys.exit(f"check_link_graph: no layer diagram under '## Layers' in {doc}")
    return diagram(m.group(1))


def read_inner_layers(doc, rank):
    """Folder of the main diagram -> rank of its sub-folders (as paths under src/), from the blocks
    under the headings "Layers inside FOLDER"."""
    text = open(doc, encoding="utf-8").read()
    inner = {}
    for m in re.finditer(r"^#+ Layers inside `?([\w/]+)`?\s*\n+(?:[^`\n][^\n]*\n+)*?```[^\n]*\n(.*?)^```",
                         text, re.S | re.M):
        parent = m.group(1)
        if parent not in rank:
            sys.exit(f"check_link_graph: 'Layers inside {parent}' in {doc}: {parent} is no folder of the "
                     "main diagram")
        inner[parent] = ranks(diagram(m.group(2)), parent + "/")
    return inner


def folder_layer(folder, rank):
    """The longest diagram folder that holds folder (a path under src/), or None."""
    parts = folder.split("/")
    for n in range(len(parts), 0, -1):
        if "/".join(parts[:n]) in rank:
            return "/".join(parts[:n])
    return None


def sources_under(folder):
    """(path, path relative to src/ with forward slashes) of every source file below folder, each
    folder's names in order."""
    src = os.path.join(TOP, "src")
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(root, name)
                yield path, os.path.relpath(path, src).replace(os.sep, "/")


def include_problems(rank, inner):
    """One line per #include under src/ that goes up or sideways against the layers (and the layers
    inside a library), per upward include that UPWARD_INCLUDES lists but no file has any more, and
    per source of a layered library outside its sub-folders."""
    problems = []
    excepted = set()
    src = os.path.join(TOP, "src")
    for path, rel in sources_under(src):
        here = folder_layer(os.path.dirname(rel), rank)
        if here is None:
            continue  # reported with its library
        inside = folder_layer(os.path.dirname(rel), inner[here]) if here in inner else None
        if here in inner and inside is None:
            problems.append(f"src/{rel}:1 [{here}] sits in no folder of 'Layers inside {here}'")
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                header = m.group(1)
                if os.path.exists(os.path.join(os.path.dirname(path), header)):
                    header = os.path.relpath(os.path.join(os.path.dirname(path), header), src).replace(os.sep, "/")
                there = folder_layer(os.path.dirname(header), rank)
                if there is None:
                    continue
                if there == here:
                    if inside is None:
                        continue
                    where = folder_layer(os.path.dirname(header), inner[here])
                    if where is None or where == inside or inner[here][where] < inner[here][inside]:
                        continue
                    if (f"src/{rel}", where) in UPWARD_INCLUDES:
                        excepted.add((f"src/{rel}", where))
                        continue
                    what = "an upward include" if inner[here][where] > inner[here][inside] else "a sideways include"
                    problems.append(f"src/{rel}:{number} [{inside}] includes {m.group(1)} [{where}]: {what}")
                    continue
                if rank[there] > rank[here]:
                    what = "an upward include"
                elif rank[there] == rank[here]:
                    what = "a sideways include"
                else:
                    continue
                problems.append(f"src/{rel}:{number} [{here}] includes {m.group(1)} [{there}]: {what}")
    for path, folder in sorted(UPWARD_INCLUDES):
        if (path, folder) not in excepted and os.path.exists(os.path.join(TOP, path)):
            problems.append(f"{path} includes nothing from {folder} any more: remove its entry from "
                            "UPWARD_INCLUDES of scripts/check_link_graph.py")
    return problems


KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype", "static_assert",
            "noexcept", "requires", "operator"}


def code_only(text):
    """The text without comments, string and character literals, and preprocessor lines."""
    text = re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', " ", text, flags=re.S)
    return re.sub(r"^\s*#[^\n]*", " ", text, flags=re.M)


def function_name(statement):
    """The name of the function a namespace-level statement declares or defines, with the qualifier
    written before it, or None (a variable, a type, a using, a friend...)."""
    statement = " ".join(statement.split())
    if re.match(r"(?:template\b|using\b|typedef\b|friend\b|namespace\b|class\b|struct\b|enum\b|union\b|"
                r"static\b|extern\s*$)", statement) or "(" not in statement:
        return None
    head = statement[:statement.index("(")]
    if "=" in head:
        return None
    m = re.search(r"((?:\w+\s*::\s*)*~?\w+)\s*$", head)
    if not m or not re.search(r"\w", head[:m.start()]):
        return None  # no return type: a call or a macro, not a declaration
    name = re.sub(r"\s+", "", m.group(1))
    return None if name.split("::")[-1] in KEYWORDS else name


def free_functions(text, definitions):
    """Qualified names of the free functions the text declares (definitions False: statements ending in
    ';') or defines (True: statements opening a body), outside classes and unnamed namespaces."""
    found = set()
    stack = []  # per open brace: the namespace's name, or None for any other brace
    statement = ""
    for ch in code_only(text):
        at_namespace = all(kind is not None for kind in stack)
        if ch == "{":
            m = re.match(r"\s*(?:inline\s+)?namespace\s*([\w:]*)\s*$", statement)
            if at_namespace and m:
                stack.append(m.group(1) or "")
            else:
                if at_namespace and definitions and "" not in stack:
                    name = function_name(statement)
                    if name:
                        found.add("::".join([n for n in stack] + [name]))
                stack.append(None)
            statement = ""
        elif ch == "}":
            if stack:
                stack.pop()
            statement = ""
        elif ch == ";":
            if at_namespace and not definitions and "" not in stack:
                name = function_name(statement)
                if name:
                    found.add("::".join([n for n in stack] + [name]))
            statement = ""
        elif at_namespace:
            statement += ch
    return found


def definition_problems(inner):
    """One line per free function declared in a header of a library's layered sub-folder and defined in
    a source of a higher or sideways one, but for UPWARD_DEFINITIONS, and per entry of that list whose
    function is still declared there but no longer defined in the folder listed."""
    problems = []
    excepted = set()
    src = os.path.join(TOP, "src")
    for parent, sub in sorted(inner.items()):
        declared, defined = {}, []
        for path, rel in sources_under(os.path.join(src, parent)):
            folder = folder_layer(os.path.dirname(rel), sub)
            if folder is None:
                continue  # reported by the include check
            text = open(path, encoding="utf-8", errors="replace").read()
            if path.endswith((".h", ".hpp")):
                for function in free_functions(text, False):
                    declared.setdefault(function, set()).add((folder, f"src/{rel}"))
            else:
                defined += [(function, folder, f"src/{rel}") for function in free_functions(text, True)]
        for function, folder, path in sorted(defined):
            for lower, header in sorted(declared.get(function, ())):
                if lower == folder or sub[lower] > sub[folder]:
                    continue
                if (function, lower, folder) in UPWARD_DEFINITIONS:
                    excepted.add((function, lower, folder))
                    continue
                what = "an upward definition" if sub[lower] < sub[folder] else "a sideways definition"
                problems.append(f"{path} [{folder}] defines {function}, declared in {header} [{lower}]: {what}")
        for function, lower, folder in sorted(UPWARD_DEFINITIONS):
            if (function, lower, folder) not in excepted and lower in sub \
                    and any(where == lower for where, _ in declared.get(function, ())):
                problems.append(f"no source of {folder} defines {function} of {lower} any more: remove its entry "
                                "from UPWARD_DEFINITIONS of scripts/check_link_graph.py")
    return problems


def read_targets():
    """target -> folder under src/, from add_library/add_executable in src/**/CMakeLists.txt."""
    targets = {}
    src = os.path.join(TOP, "src")
    for root, _, names in os.walk(src):
        if "CMakeLists.txt" not in names:
            continue
        text = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
        for m in re.finditer(r"^\s*add_(?:library|executable)\(\s*([A-Za-z0-9_]+)", text, re.M):
            targets[m.group(1)] = os.path.relpath(root, src).replace(os.sep, "/")
    return targets


def read_dot(path):
    labels, edges = {}, []
    for line in open(path, encoding="utf-8"):
        m = re.match(r'\s*"(node\d+)" \[ label = "([^"]+)"', line)
        if m:
            labels[m.group(1)] = m.group(2)
            continue
        m = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
        if m:
            edges.append((m.group(1), m.group(2)))
    return {(labels[a], labels[b]) for a, b in edges}


def graphviz():
    scratch = tempfile.mkdtemp(prefix="tessaly-graph-")
    dot = os.path.join(scratch, "graph", "libs.dot")
    cmd = ["cmake", "-S", TOP, "-B", scratch, "-DTESSALY_BUILD_TESTS=OFF", f"--graphviz={dot}"]
    if subprocess.call(["which", "ninja"], stdout=subprocess.DEVNULL) == 0:
        cmd += ["-G", "Ninja"]
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        print(result.stdout)
        sys.exit("check_link_graph: cmake could not configure the scratch folder")
    return read_dot(dot), scratch


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dot", help="a graph written by cmake --graphviz")
    parser.add_argument("--top", help="the repository to check (default: the one holding this script)")
    parser.add_argument("--includes-only", action="store_true", help="check the #include lines only")
    args = parser.parse_args()
    if args.top:
        global TOP
        TOP = os.path.abspath(args.top)

    doc = os.path.join(TOP, "docs", "ARCHITECTURE.md")
    rank = ranks(read_layers(doc))
    inner = read_inner_layers(doc, rank)
    includes = include_problems(rank, inner)
    for p in includes:
        print(f"check_link_graph: {p}", file=sys.stderr)
    if includes:
        print("check_link_graph: each file includes only files of its own layer or of lower layers, and inside "
              "a library only files of its own folder or of lower ones (docs/ARCHITECTURE.md), but for the "
              "includes UPWARD_INCLUDES names", file=sys.stderr)
    definitions = definition_problems(inner)
    for p in definitions:
        print(f"check_link_graph: {p}", file=sys.stderr)
    if definitions:
        print("check_link_graph: a function declared in a folder of a library is defined in that folder or a "
              "lower one (docs/ARCHITECTURE.md), but for the part factories UPWARD_DEFINITIONS names",
              file=sys.stderr)
        includes = includes + definitions
    if args.includes_only:
        if not includes:
            print("check_link_graph: every #include goes down the layers, and every definition stays with or below "
                  "its declaration")
        return 1 if includes else 0
    targets = read_targets()
    if args.dot:
        links = read_dot(args.dot)
    else:
        links, scratch = graphviz()
        subprocess.call(["rm", "-rf", scratch])

    problems = []

    def layer_of(target):
        return folder_layer(targets[target], rank)

    for target in sorted(targets):
        if layer_of(target) is None:
            problems.append(f"{target} (src/{targets[target]}) sits in no layer of docs/ARCHITECTURE.md")

    ours = [t for t in targets if layer_of(t) is not None]
    ours.sort(key=lambda t: (-rank[layer_of(t)], t))
    print("Library link graph (top layer first; links to libraries of this project only):")
    for target in ours:
        deps = sorted(b for a, b in links if a == target and b in targets)
        print(f"  {target:<20} [{layer_of(target)}] -> {', '.join(deps) if deps else '(none)'}")
        for dep in deps:
            if layer_of(dep) is None or targets[dep] == targets[target]:
                continue  # the program links its own folder's library
            here, there = layer_of(target), layer_of(dep)
            if rank[there] > rank[here]:
                problems.append(f"{target} [{here}] links {dep} [{there}]: an upward link")
            elif rank[there] == rank[here] and not (here == there and here in SHARED_LAYERS):
                problems.append(f"{target} [{here}] links {dep} [{there}]: a sideways link")

    # No cycle, also inside a shared layer.
    graph = {t: [b for a, b in links if a == t and b in targets] for t in targets}
    state = {}

    def visit(node, path):
        state[node] = 1
        for nxt in graph[node]:
            if state.get(nxt) == 1:
                problems.append("link cycle: " + " -> ".join(path[path.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = 2

    for t in sorted(graph):
        if t not in state:
            visit(t, [t])

    for p in problems:
        print(f"check_link_graph: {p}", file=sys.stderr)
    if problems:
        print("check_link_graph: each library links only libraries of lower layers (docs/ARCHITECTURE.md)",
              file=sys.stderr)
        return 1
    if includes:
        return 1
    print("check_link_graph: every link and every #include goes down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
