#!/usr/bin/env python3
"""Checks that every test program that starts a thread carries the CTest label threaded.

The TSan stage of .ci/run builds and runs only the programs labelled threaded, so an unlabelled one
would never meet the thread sanitizer. A program is read from its tessaly_add_gtest call in
tests/**/CMakeLists.txt. It starts a thread when its code names a thread starter, where
- its code is its SOURCES, every file of tests/ or src/ they include (followed on through tests/, one
  step into src/), and the .cpp beside each header met in tests/ (the test support it links);
- a thread starter is std::thread, std::jthread, std::async, pthread_create, QThread (a subclass,
  an object or QThread::create; its static sleeps and queries start nothing), QtConcurrent,
  QThreadPool, or the class library's TThread (a subclass or an object; its static Queue and
  Synchronize start nothing);
- a product header counts when it or the .cpp beside it names a starter: a test that includes the
  header of a component with a worker thread drives that worker.
A file whose threads start in some of its names only says so in a comment line
"Threads start in: Name, Name" (tests/support/TestEnv.h, src/platform/classes/Thread.h): then only a
program source that names one of those counts. A worker the product starts further down (a header
the test reaches through other product headers) is not seen: its tests take the label by judgment,
as the programs of src/zip's engine and the update's installer do.

Usage: check_test_labels.py [top]   (default: this repository)
"""

import glob
import os
import re
import sys

THREAD_CLASS = r"(?:\w+::)*(?:QThread|TThread)\b"
STARTER = re.compile(
    r"\bstd::(?:thread|jthread|async)\b|\bpthread_create\b|\bQtConcurrent\b|\bQThreadPool\b|\bQThread::create\b"
    # A subclass, a new object or an object of a thread class; a pointer or a static call starts none.
    rf"|(?:(?<!:):(?!:)|,|\bpublic|\bprotected|\bprivate)\s*{THREAD_CLASS}(?!::|\s*[*&])|\bnew\s+{THREAD_CLASS}"
    r"|\b(?:QThread|TThread)\s+\w+\s*[;({=]")
MARKED = re.compile(r"//\s*Threads start in:\s*(\w+(?:\s*,\s*\w+)*)")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/|^\s*#\s*include[^\n]*", re.S | re.M)
KEYWORDS = {"SOURCES", "LIBS", "LABELS", "TIMEOUT", "RUN_SERIAL", "UMOCKDEV", "EMULATOR", "LONG_CASES"}


class Files:
    """Reads each file once; answers what a file includes and how it starts threads."""

    def __init__(self, top):
        self.top = top
        self.texts = {}
        self.tests = [p for p in glob.glob(os.path.join(top, "tests", "**", "*"), recursive=True)
                      if p.endswith((".h", ".cpp"))]

    def text(self, path):
        if path not in self.texts:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    self.texts[path] = f.read()
            except OSError:
                self.texts[path] = ""
        return self.texts[path]

    def starts(self, path):
        """None when the file starts no thread, [] when any use of it does, else the names that do."""
        text = self.text(path)
        marked = MARKED.search(text)
        if marked:
            return [n.strip() for n in marked.group(1).split(",") if n.strip()]
        return [] if STARTER.search(self.code(path)) else None

    def code(self, path):
        """The file without its comments and include lines."""
        return COMMENT.sub("", self.text(path))

    def resolve(self, including, name):
        """The files an include names: beside the includer, else in tests/ by its path, else in src/."""
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if os.path.isfile(beside):
            return [beside]
        tail = os.sep + os.path.normpath(name)
        found = [p for p in self.tests if p.endswith(tail)]
        if found:
            return found
        product = os.path.join(self.top, "src", name)
        return [product] if os.path.isfile(product) else []


def partner(path):
    stem, ext = os.path.splitext(path)
    return stem + ".cpp" if ext == ".h" and os.path.isfile(stem + ".cpp") else None


def starts_thread(files, sources):
    """The file whose code starts a thread (and the program file that reached it), or None."""
    tests = os.path.join(files.top, "tests") + os.sep
    seen = set()
    queue = [(s, s) for s in sources]
    while queue:
        path, via = queue.pop()
        if path in seen:
            continue
        seen.add(path)
        candidates = [path] + ([partner(path)] if partner(path) else [])
        # A header's mark of the names that start its threads holds for the .cpp beside it.
        for c in candidates[:1] if MARKED.search(files.text(path)) else candidates:
            names = files.starts(c)
            if names == []:
                return c, via
            if names and any(re.search(rf"\b{re.escape(n)}\b(?!::|\s*[*&])", files.code(s))
                             for n in names for s in sources):
                return c, via
        if not path.startswith(tests):
            continue  # a product header: its own includes are the product's business
        for c in candidates:
            for name in INCLUDE.findall(files.text(c)):
                queue += [(p, via) for p in files.resolve(c, name)]
    return None


def calls(cmake_file, top):
    """The tessaly_add_gtest calls of one CMakeLists.txt: (name, sources, labels, line)."""
    with open(cmake_file, encoding="utf-8") as f:
        text = f.read()
    here = os.path.dirname(cmake_file)
    text = re.sub(r"#[^\n]*", "", text)
    variables = {"CMAKE_CURRENT_SOURCE_DIR": here, "PROJECT_SOURCE_DIR": top}

    def expand(word):
        return re.sub(r"\$\{(\w+)\}", lambda m: variables.get(m.group(1), ""), word)

    for m in re.finditer(r"\b(set|file|tessaly_add_gtest)\s*\(([^()]*)\)", text):
        command, words = m.group(1), m.group(2).split()
        if command == "set" and words:
            variables[words[0]] = " ".join(expand(w) for w in words[1:])
        elif command == "file" and len(words) > 2 and words[0] == "GLOB":
            patterns = [expand(w) for w in words[2:] if w != "CONFIGURE_DEPENDS"]
            variables[words[1]] = " ".join(sorted(p for pat in patterns for p in glob.glob(
                pat if os.path.isabs(pat) else os.path.join(here, pat))))
        elif command == "tessaly_add_gtest":
            part, parts = None, {"SOURCES": [], "LABELS": []}
            for w in words[1:]:
                if w in KEYWORDS:
                    part = w
                elif part in parts:
                    parts[part] += expand(w).split()
            sources = [s if os.path.isabs(s) else os.path.join(here, s) for s in parts["SOURCES"]]
            line = text.count("\n", 0, m.start()) + 1
            yield words[0], [os.path.normpath(s) for s in sources], parts["LABELS"], line


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    files = Files(top)
    problems = []
    for cmake_file in sorted(glob.glob(os.path.join(top, "tests", "**", "CMakeLists.txt"), recursive=True)):
        for name, sources, labels, line in calls(cmake_file, top):
            if "threaded" in labels:
                continue
            found = starts_thread(files, sources)
            if found:
                starter, via = (os.path.relpath(p, top) for p in found)
                problems.append(f"{os.path.relpath(cmake_file, top)}:{line}: {name} starts a thread "
                                f"({starter}, reached from {via}) but lacks the label threaded")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
