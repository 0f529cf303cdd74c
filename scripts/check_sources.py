#!/usr/bin/env python3
"""House rules of the sources, checked fast and without a build.

- a .cpp file has at most 1,500 lines, a header at most 800, a function body at most 120;
- a class (or struct) declares at most 100 members and names at most 2 friends, but for the classes
  of ALLOWED_CLASSES, each at its own ceiling, which is its exact figures: the size of a class is the
  size of its concern, and a part split off into a friend still reads and writes the class's state,
  so it counts against it; an entry whose header no longer declares its class fails too;
- only src/platform includes Qt, POSIX and Linux headers, termios, sockets, libudev, libftdi,
  libcurl or libmspack (zlib.h also in src/zip);
- no #define and no conditional compilation (#if, #ifdef, #ifndef, #elif) in src outside
  src/platform, but for the conditions named in ALLOWED_CONDITIONS.

Prints one line per breach (file:line: what) and exits 1 when there is any.
Usage: check_sources.py [top folder]   (default: the repository holding this script)
"""

import os
import re
import sys

MAX_CPP_LINES = 1500
MAX_HEADER_LINES = 800
MAX_FUNCTION_LINES = 120
MAX_CLASS_MEMBERS = 100
MAX_CLASS_FRIENDS = 2
# Classes over the class limits, each with its ceiling (members, friends): its exact figures, so
# that nothing grows back. A ceiling above the class's figures fails too: lower it as the class
# shrinks, and drop the entry once the class fits the limits.
ALLOWED_CLASSES = {
    # The ribbon's toolbar, pager, page, button and quick access toolbar: published properties and
    # the accessors of the parts they hold, with no friend left.
    ("src/ui/ribbon/toolbar/CustomToolBar.h", "TDizCustomToolBar"): (310, 0),
    ("src/ui/ribbon/pager/RibbonPager.h", "TZuzAdirAdoPager"): (258, 0),
    ("src/ui/ribbon/toolbar/ToolBarButton.h", "TDizCustomToolBarButton"): (157, 0),
    ("src/ui/ribbon/pager/RibbonPage.h", "TDizPage"): (153, 0),
    ("src/ui/ribbon/quickaccess/QuickAccessToolBar.h", "TDizCustomQuickAccessToolBar"): (121, 0),
    # The published interfaces of the library's controls, the archiver, the updater and the forms:
    # their properties and events are what their users set, one member each.
    ("src/ui/controls/DizGlowButton.h", "TDizCustomGlowButton"): (254, 0),
    ("src/zip/ZVBaseArchiver.h", "TZVBaseArchiver"): (250, 0),
    ("src/netupdate/NUpdate/TNetUpdate.h", "TNetUpdate"): (200, 2),
    ("src/ui/menus_styles/ToolBarStyler.h", "TCustomZuzAdirAdoStyler"): (167, 0),
    ("src/ui/foundation/HTMLTextLabel.h", "THTMLTextLabel"): (146, 0),
    ("src/ui/controls/DizOfficeStatusBar.h", "TDizOfficeStatusBar"): (144, 0),
    ("src/ui/menus_styles/TabAppearance.h", "TCustomTabAppearance"): (134, 0),
    ("src/ui/controls/GlowButtonAppearance.h", "TGlowButtonAppearance"): (131, 0),
    ("src/ui/controls/DizGlassButton.h", "TDizCustomGlassButton"): (126, 0),
    ("src/platform/forms/Control.h", "TControl"): (126, 0),
    ("src/app/Unit1.h", "TForm1"): (120, 0),
    ("src/ui/controls/DizProgressBar.h", "TDizProgressBar"): (112, 0),
    ("src/firmware/QxBootLoad.h", "TQxBootload"): (108, 0),
    ("src/platform/forms/Form.h", "TForm"): (110, 3),
}
SOURCE_FOLDERS = ("src", "tests")
CPP_SUFFIXES = (".cpp", ".cc")
HEADER_SUFFIXES = (".h", ".hpp")

# Includes that belong to the platform layer alone.
PLATFORM_ONLY = [
    (re.compile(r"^Q[A-Za-z]*(/|$)|^Qt[A-Za-z]*/"), "Qt"),
    (re.compile(r"^(sys/)?termios\.h$|^asm/termbits\.h$"), "termios"),
    (re.compile(r"^sys/socket\.h$|^netinet/|^arpa/inet\.h$|^netdb\.h$|^sys/un\.h$|^ifaddrs\.h$|^net/if"), "sockets"),
    (re.compile(r"^libudev\.h$"), "libudev"),
    (re.compile(r"^(libftdi1/)?ftdi\.h$"), "libftdi"),
    (re.compile(r"^curl/"), "libcurl"),
    (re.compile(r"^(libmspack/)?mspack\.h$"), "libmspack"),
    (re.compile(r"^(unistd|fcntl|dlfcn|poll|pthread)\.h$|^sys/|^linux/"), "POSIX/Linux"),
]
ZLIB = re.compile(r"^zlib\.h$")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
DEFINE = re.compile(r"^\s*#\s*define\b")
CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|elifdef|elifndef)\b(.*)$")
# Conditional compilation outside src/platform, each with its reason: (file, condition) -> why.
ALLOWED_CONDITIONS = {
    ("src/zip/ZVDeflate.cpp", "defined(__x86_64__)"): "the folded CRC's processor check (pclmul intrinsics)",
}


def strip_code(text):
    """Comments, string and character literals and preprocessor lines blanked, line breaks kept."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # Preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 20])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
            continue
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def drop_templates(prelude):
    """template <...> heads removed, so that "template <class T> void f()" is no class."""
    while True:
        m = re.search(r"\btemplate\s*<", prelude)
        if not m:
            return prelude
        depth, j = 0, m.end() - 1
        while j < len(prelude):
            if prelude[j] == "<":
                depth += 1
            elif prelude[j] == ">":
                depth -= 1
                if depth == 0:
                    break
            j += 1
        prelude = prelude[: m.start()] + prelude[j + 1:]


SCOPE = re.compile(r"^\s*(?:typedef\s+)?(?:class|struct|union|enum|namespace)\b|^\s*extern\s*\"\"\s*$")


def long_functions(code):
    """(first line, lines) of every function body longer than the limit."""
    found = []
    stack = []  # (kind, line of '{', prelude start line)
    prelude, prelude_line = "", 1
    line = 1
    for pos, c in enumerate(code):
        if c == "\n":
            line += 1
        if c in ";{}":
            inside_function = any(kind == "function" for kind, _, _ in stack)
            if c == "{":
                if inside_function or (stack and stack[-1][0] == "data"):
                    kind = "block" if inside_function else "data"
                else:
                    p = drop_templates(prelude)
                    if SCOPE.search(p):
                        kind = "scope"
                    elif "(" in p:
                        kind = "function"
                    else:
                        kind = "data"
                stack.append((kind, line, prelude_line))
            elif c == "}" and stack:
                kind, opened, _ = stack.pop()
                if kind == "function" and not any(k == "function" for k, _, _ in stack):
                    rest = code[pos + 1:pos + 200].lstrip()
                    if rest[:1] in (",", "{"):
                        # A braced member initializer: the constructor's body follows.
                        prelude += "()"
                        continue
                    if line - opened + 1 > MAX_FUNCTION_LINES:
                        found.append((opened, line - opened + 1))
            prelude, prelude_line = "", line
        else:
            if not prelude.strip():
                prelude_line = line
            prelude += c
    return found


CLASS_HEAD = re.compile(r"\b(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)(?:\s+final)?\s*(?::[^{;]*)?$")
ACCESS = re.compile(r"^(?:\s*(?:public|protected|private)\s*:)+")


def classes(code):
    """(name, line, members, friends) of every named class body, nested ones on their own. A member is
    a declaration in the body (a function, a data member, a nested type; several names in one
    declaration count once); access labels, using, typedef and static_assert are none."""
    found = []
    stack = []  # [kind, name, members, friends, line]
    prelude, line = "", 1
    for pos, c in enumerate(code):
        if c == "\n":
            line += 1
        if c not in ";{}":
            prelude += c
            continue
        top = stack[-1] if stack else None
        head = ACCESS.sub("", drop_templates(prelude)).strip()
        if c == "{":
            named = CLASS_HEAD.search(head) if top is None or top[0] != "block" else None
            if named and not re.search(r"\benum\b", head):
                if top and top[0] == "class":
                    top[2] += 1
                stack.append(["class", named.group(1), 0, 0, line])
            else:
                if top and top[0] == "class" and not head.startswith("friend"):
                    top[2] += 1  # an inline function, a nested enum or a braced initializer
                stack.append(["scope" if SCOPE.search(head) and not top else "block", None, 0, 0, line])
        elif c == "}" and stack:
            kind, name, members, friends, opened = stack.pop()
            if kind == "class":
                found.append((name, opened, members, friends))
            elif stack and stack[-1][0] == "class" and code[pos + 1:pos + 200].lstrip()[:1] in (",", "{"):
                stack[-1][2] -= 1  # a braced member initializer: the constructor's body follows
        elif c == ";" and top and top[0] == "class" and head:
            if head.startswith("friend"):
                top[3] += 1
            elif not re.match(r"(?:using|typedef|static_assert)\b", head):
                top[2] += 1
        prelude = ""
    return found


def check_classes(rel, code, problems):
    found = set()
    for name, line, members, friends in classes(code):
        found.add(name)
        most_members, most_friends = ALLOWED_CLASSES.get((rel, name), (MAX_CLASS_MEMBERS, MAX_CLASS_FRIENDS))
        if members > most_members:
            problems.append(f"{rel}:{line}: class {name} declares {members} members; at most {most_members}")
        if friends > most_friends:
            problems.append(f"{rel}:{line}: class {name} names {friends} friends; at most {most_friends}")
        if (rel, name) in ALLOWED_CLASSES and (members < most_members or friends < most_friends):
            problems.append(f"{rel}:{line}: class {name} declares {members} members and names {friends} friends, "
                            f"under its ceiling ({most_members}, {most_friends}) in ALLOWED_CLASSES of "
                            "scripts/check_sources.py; lower the ceiling to its figures, or drop the entry "
                            "once the class fits the limits")
    for listed_rel, listed_name in ALLOWED_CLASSES:
        if listed_rel == rel and listed_name not in found:
            problems.append(f"{rel}:1: declares no class {listed_name}, which ALLOWED_CLASSES of "
                            "scripts/check_sources.py lists for it; move the entry with the class, or drop it")


def check_file(top, rel, problems):
    path = os.path.join(top, rel)
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    lines = text.count("\n") + (0 if text.endswith("\n") or not text else 1)
    if rel.endswith(CPP_SUFFIXES) and lines > MAX_CPP_LINES:
        problems.append(f"{rel}:1: {lines} lines; a .cpp file has at most {MAX_CPP_LINES}")
    if rel.endswith(HEADER_SUFFIXES) and lines > MAX_HEADER_LINES:
        problems.append(f"{rel}:1: {lines} lines; a header has at most {MAX_HEADER_LINES}")
    code = strip_code(text)
    for first, count in long_functions(code):
        problems.append(f"{rel}:{first}: function body of {count} lines; at most {MAX_FUNCTION_LINES}")
    if rel.endswith(HEADER_SUFFIXES):
        check_classes(rel, code, problems)
    if not rel.startswith("src/"):
        return
    in_platform = rel.startswith("src/platform/")
    for number, source_line in enumerate(text.splitlines(), 1):
        if DEFINE.match(source_line):
            problems.append(f"{rel}:{number}: #define in src; use constexpr, an inline function or a template")
        condition = CONDITION.match(source_line)
        if condition and not in_platform and (rel, condition.group(2).strip()) not in ALLOWED_CONDITIONS:
            problems.append(f"{rel}:{number}: #{condition.group(1)} outside src/platform; ask the platform layer, "
                            "or name the condition in ALLOWED_CONDITIONS of scripts/check_sources.py")
        m = INCLUDE.match(source_line)
        if not m or in_platform:
            continue
        header = m.group(1)
        for pattern, what in PLATFORM_ONLY:
            if pattern.search(header):
                problems.append(f"{rel}:{number}: includes <{header}> ({what}); only src/platform may")
        if ZLIB.search(header) and not rel.startswith("src/zip/"):
            problems.append(f"{rel}:{number}: includes <{header}>; only src/zip and src/platform may")


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = []
    files = 0
    for folder in SOURCE_FOLDERS:
        for root, _, names in os.walk(os.path.join(top, folder)):
            for name in sorted(names):
                if name.endswith(CPP_SUFFIXES + HEADER_SUFFIXES):
                    files += 1
                    check_file(top, os.path.relpath(os.path.join(root, name), top), problems)
    for p in problems:
        print(p)
    if problems:
        print(f"check_sources: {len(problems)} breach(es) of the source rules in {files} files", file=sys.stderr)
        return 1
    print(f"check_sources: {files} files follow the source rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
