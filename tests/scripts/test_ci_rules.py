#!/usr/bin/env python3
"""The rules .ci/run enforces, each against a small tree that breaks it and against this repository.

Run by CTest (tests/scripts/CMakeLists.txt) or by hand: python3 -m unittest tests/scripts/test_ci_rules.py
"""

import os
import shutil
import subprocess
import tempfile
import textwrap
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPTS = os.path.join(TOP, "scripts")


def run(args, **kwargs):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kwargs)


class Tree:
    """A scratch repository: files written from a {path: text} map, removed afterwards."""

    def __init__(self, files):
        self.top = tempfile.mkdtemp(prefix="tessaly-ci-rules-")
        for path, text in files.items():
            full = os.path.join(self.top, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text))

    def __enter__(self):
        return self.top

    def __exit__(self, *_):
        shutil.rmtree(self.top)


class SourceRules(unittest.TestCase):
    def check(self, files):
        with Tree(files) as top:
            return run(["python3", os.path.join(SCRIPTS, "check_sources.py"), top])

    def test_platform_only_headers_and_conditions_outside_the_platform_fail(self):
        cases = [
            ("src/zip/A.cpp", "#include <unistd.h>\n", "POSIX/Linux"),
            ("src/zip/A.cpp", "#include <fcntl.h>\n", "POSIX/Linux"),
            ("src/app/A.h", "#include <dlfcn.h>\n", "POSIX/Linux"),
            ("src/firmware/A.cpp", "#include <poll.h>\n", "POSIX/Linux"),
            ("src/netupdate/A.cpp", "#include <pthread.h>\n", "POSIX/Linux"),
            ("src/ui/controls/A.cpp", "#include <sys/stat.h>\n", "POSIX/Linux"),
            ("src/components/device/A.cpp", "#include <linux/fs.h>\n", "POSIX/Linux"),
            ("src/app/A.cpp", "#if defined(__linux__)\nint a;\n#endif\n", "#if outside src/platform"),
            ("src/app/A.cpp", "#ifdef NDEBUG\nint a;\n#endif\n", "#ifdef outside src/platform"),
            ("src/zip/A.h", "#ifndef A_H\nint a;\n#endif\n", "#ifndef outside src/platform"),
            ("src/app/A.cpp", "#if 1\n#elif defined(X)\n#endif\n", "#elif outside src/platform"),
            # The deflate code's processor check is named for that file and that condition only.
            ("src/zip/ZVDeflate.cpp", "#if defined(__aarch64__)\n#endif\n", "#if outside src/platform"),
            ("src/zip/ZVInflate.cpp", "#if defined(__x86_64__)\n#endif\n", "#if outside src/platform"),
            ("src/app/A.cpp", "#define X 1\n", "#define in src"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                result = self.check({path: text})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"{path}:", result.stdout)
                self.assertIn(expected, result.stdout)

    def test_the_platform_the_tests_and_the_named_condition_pass(self):
        result = self.check({
            "src/platform/fs/A.cpp": "#include <unistd.h>\n#include <sys/stat.h>\n#if defined(__linux__)\n#endif\n",
            "src/zip/ZVDeflate.cpp": "#include <zlib.h>\n#if defined(__x86_64__)\n#include <immintrin.h>\n#endif\n",
            "src/app/A.cpp": "#include <string>\n#include \"platform/fs/A.h\"\nint a; // #if in a comment\n",
            "tests/zip/tst_A.cpp": "#include <unistd.h>\n#if defined(__clang__)\n#endif\n",
        })
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_class_over_its_members_or_friends_fails(self):
        def members(count, name="TBig"):
            return f"class {name} : public TBase {{\npublic:\n" + "".join(
                f"    int F{i};\n" if i % 2 else f"    void M{i}() {{ F1 = {i}; }}\n" for i in range(count)) + "};\n"
        friends = "class TBar {\n    friend class TBarPainting;\n    friend class TBarDocking;\n" \
                  "    friend struct TBarKeys;\n    int FState;\n};\n"
        cases = [
            ("src/ui/ribbon/A.h", members(101), "src/ui/ribbon/A.h:1: class TBig declares 101 members; at most 100"),
            # Nested classes count on their own, and as one member of the class around them.
            ("src/zip/A.h", "namespace z {\nstruct TOut {\n" + members(101, "TIn") + "};\n}\n",
             "src/zip/A.h:3: class TIn declares 101 members; at most 100"),
            ("src/ui/ribbon/A.h", friends, "src/ui/ribbon/A.h:1: class TBar names 3 friends; at most 2"),
            # A listed class keeps its own ceiling.
            ("src/ui/ribbon/toolbar/CustomToolBar.h", members(311, "TDizCustomToolBar"),
             "class TDizCustomToolBar declares 311 members; at most 310"),
            # Its friends are gone, and none may come back.
            ("src/ui/ribbon/toolbar/CustomToolBar.h",
             "class TDizCustomToolBar {\n    friend class TToolBarParts;\n    int FState;\n};\n",
             "class TDizCustomToolBar names 1 friends; at most 0"),
            ("src/app/A.h", "\n" * 801, "src/app/A.h:1: 801 lines; a header has at most 800"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, expected=expected):
                result = self.check({path: text})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)

    def test_a_listed_class_under_its_ceiling_fails(self):
        # The ceilings are exact: a class that shrank takes its ceiling down with it.
        ribbon = "class TDizCustomToolBar {\n" + "".join(f"    int F{i};\n" for i in range(309)) + "};\n"
        form = "class TForm {\n    friend class TA;\n    friend class TB;\n" + "".join(
            f"    int F{i};\n" for i in range(110)) + "};\n"
        cases = [
            ("src/ui/ribbon/toolbar/CustomToolBar.h", ribbon,
             "src/ui/ribbon/toolbar/CustomToolBar.h:1: class TDizCustomToolBar declares 309 members and names "
             "0 friends, under its ceiling (310, 0)"),
            ("src/platform/forms/Form.h", form,
             "src/platform/forms/Form.h:1: class TForm declares 110 members and names 2 friends, "
             "under its ceiling (110, 3)"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                result = self.check({path: text})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)

    def test_a_listed_class_gone_from_its_header_fails(self):
        # Renamed or moved away: the entry would otherwise wait there for any class of that name.
        result = self.check({"src/ui/ribbon/pager/RibbonPage.h": "class TDizRibbonPage {\n    int F0;\n};\n"})
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("src/ui/ribbon/pager/RibbonPage.h:1: declares no class TDizPage, which ALLOWED_CLASSES",
                      result.stdout)

    def test_a_cohesive_class_and_a_listed_class_at_its_ceiling_pass(self):
        lines = "".join(f"    // Why member {i} is there.\n    int F{i} = 0;\n" for i in range(100))
        ctor = "    TBig() : F0(1), F1{2} {}\n    using TBase::TBase;\n    static_assert(true);\n"
        result = self.check({
            # 100 members with their comments: over the old 400 lines, one class all the same.
            "src/ui/ribbon/A.h": f"class TBig {{\npublic:\n{lines}private:\n    friend class TTest;\n}};\n",
            "src/ui/ribbon/B.h": "class TSmall {\n" + ctor + "    int F0, F1;\n    enum class E { a, b };\n};\n",
            "src/ui/ribbon/toolbar/CustomToolBar.h": "class TDizCustomToolBar {\n" + "".join(
                f"    int F{i};\n" for i in range(310)) + "};\n",
        })
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_this_repository_passes(self):
        result = run(["python3", os.path.join(SCRIPTS, "check_sources.py"), TOP])
        self.assertEqual(result.returncode, 0, result.stdout)


class IncludeLayers(unittest.TestCase):
    # An exception the cases below rely on, whatever the repository's own list holds at the time.
    UPWARD = '    ("src/ui/ribbon/toolbar/ToolBarLayout.cpp", "ui/ribbon/dock"): "the cases\' reason",\n'

    def check(self, files):
        with open(os.path.join(TOP, "docs", "ARCHITECTURE.md"), encoding="utf-8") as f:
            files = dict(files, **{"docs/ARCHITECTURE.md": f.read()})
        with open(os.path.join(SCRIPTS, "check_link_graph.py"), encoding="utf-8") as f:
            script = f.read()
        listed = script.replace("UPWARD_INCLUDES = {\n", "UPWARD_INCLUDES = {\n" + self.UPWARD, 1)
        self.assertNotEqual(listed, script)
        with Tree(files) as top, Tree({"check_link_graph.py": listed}) as tools:
            return run(["python3", os.path.join(tools, "check_link_graph.py"), "--includes-only", "--top", top])

    def test_upward_and_sideways_includes_fail(self):
        cases = [
            ("src/zip/ZVA.h", '#include "app/Unit1.h"\n', "[zip] includes app/Unit1.h [app]: an upward include"),
            ("src/ui/foundation/A.cpp", '#include "ui/controls/B.h"\n', "an upward include"),
            ("src/platform/fs/A.cpp", '#include "zip/B.h"\n', "an upward include"),
            ("src/firmware/A.h", '#include "netupdate/B.h"\n',
             "[firmware] includes netupdate/B.h [netupdate]: a sideways include"),
            ("src/netupdate/A.cpp", '  #  include "firmware/B.h"\n', "a sideways include"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                result = self.check({path: text})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"src/{path[4:]}:1", result.stdout)
                self.assertIn(expected, result.stdout)

    def test_downward_own_layer_and_platform_includes_pass(self):
        result = self.check({
            "src/app/A.cpp": '#include "zip/B.h"\n#include "firmware/C.h"\n#include "app/D.h"\n#include <vector>\n',
            "src/platform/fs/A.cpp": '#include "platform/classes/B.h"\n',
            "src/platform/classes/B.h": '#include "platform/win/C.h"\n',
            "src/ui/controls/A.h": '#include "ui/foundation/B.h"\n#include "ui/support/C.h"\n',
            "src/zip/A.cpp": '#include "A.h"\n',
        })
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_upward_and_sideways_includes_between_ribbon_folders_fail(self):
        cases = [
            ("src/ui/ribbon/toolbar/A.cpp", '#include "ui/ribbon/pager/RibbonPager.h"\n',
             "[ui/ribbon/toolbar] includes ui/ribbon/pager/RibbonPager.h [ui/ribbon/pager]: an upward include"),
            ("src/ui/ribbon/unit/A.h", '#include "ui/ribbon/drawing/RibbonDrawing.h"\n', "an upward include"),
            ("src/ui/ribbon/pager/A.cpp", '#include "ui/ribbon/form/ZuzAdirAdoForm.h"\n', "an upward include"),
            ("src/ui/ribbon/dock/A.cpp", '#include "ui/ribbon/menubar/ToolBarMenuBar.h"\n',
             "[ui/ribbon/dock] includes ui/ribbon/menubar/ToolBarMenuBar.h [ui/ribbon/menubar]: a sideways include"),
            # A listed file may include only from the folders listed for it.
            ("src/ui/ribbon/toolbar/CustomToolBar.cpp", '#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"\n'
             '#include "ui/ribbon/dock/DockPanel.h"\n#include "ui/ribbon/dropdown/A.h"\n'
             '#include "ui/ribbon/menubar/A.h"\n#include "ui/ribbon/pager/A.h"\n',
             "[ui/ribbon/toolbar] includes ui/ribbon/quickaccess/QuickAccessToolBar.h [ui/ribbon/quickaccess]"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                result = self.check({path: text})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"{path}:1 [", result.stdout)
                self.assertIn(expected, result.stdout)

    def test_a_ribbon_source_outside_its_folders_and_a_stale_exception_fail(self):
        cases = [
            ("src/ui/ribbon/A.cpp", "int a;\n",
             "src/ui/ribbon/A.cpp:1 [ui/ribbon] sits in no folder of 'Layers inside ui/ribbon'"),
            ("src/ui/ribbon/extras/A.h", "int a;\n",
             "src/ui/ribbon/extras/A.h:1 [ui/ribbon] sits in no folder of 'Layers inside ui/ribbon'"),
            # The listed file no longer includes from the dock folder: its entry has to go.
            ("src/ui/ribbon/toolbar/ToolBarLayout.cpp", '#include "ui/ribbon/toolbar/CustomToolBar.h"\n',
             "src/ui/ribbon/toolbar/ToolBarLayout.cpp includes nothing from ui/ribbon/dock any more"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                result = self.check({path: text})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)

    def test_ribbon_includes_down_its_folders_pass(self):
        result = self.check({
            "src/ui/ribbon/pager/A.cpp": '#include "ui/ribbon/toolbar/CustomToolBar.h"\n'
                                         '#include "ui/ribbon/pager/B.h"\n#include "ui/ribbon/dock/DockPanel.h"\n',
            "src/ui/ribbon/form/A.cpp": '#include "ui/ribbon/pager/RibbonPager.h"\n'
                                        '#include "ui/ribbon/quickaccess/QuickAccessToolBar.h"\n',
            "src/ui/ribbon/demo/A.cpp": '#include "ui/ribbon/form/ZuzAdirAdoForm.h"\n#include "ui/ribbon/unit/B.h"\n',
            "src/ui/ribbon/drawing/A.cpp": '#include "ui/ribbon/unit/RibbonUnit.h"\n#include "ui/controls/B.h"\n',
            "src/ui/ribbon/toolbar/A.h": '#include "A.h"\n#include "ui/ribbon/toolbar/ToolBarHost.h"\n',
            # A listed upward include passes in the file it is listed for.
            "src/ui/ribbon/toolbar/ToolBarLayout.cpp": '#include "ui/ribbon/dock/DockPanel.h"\n',
            "src/app/A.cpp": '#include "ui/ribbon/pager/RibbonPager.h"\n',
        })
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_this_repository_passes(self):
        result = run(["python3", os.path.join(SCRIPTS, "check_link_graph.py"), "--includes-only"])
        self.assertEqual(result.returncode, 0, result.stdout)


class DefinitionLayers(unittest.TestCase):
    """A call goes down a library's folders as its includes do: no function declared in a lower folder is
    defined in a higher or sideways one, but for the listed part factories."""

    LISTED = '    ("probe::MakePart", "ui/ribbon/toolbar", "ui/ribbon/pager"): "the cases\' reason",\n'
    HEADER = "src/ui/ribbon/toolbar/ToolBarProbe.h"
    DECLARED = "#pragma once\nint ProbeWidth(int Rows);\nnamespace probe {\nvoid Run();\nint MakePart();\n}\n" \
               "class TProbe {\npublic:\n    void Paint();\n    static int Count(int A);\n};\n"

    def check(self, files):
        with open(os.path.join(TOP, "docs", "ARCHITECTURE.md"), encoding="utf-8") as f:
            files = dict(files, **{"docs/ARCHITECTURE.md": f.read(), self.HEADER: self.DECLARED})
        with open(os.path.join(SCRIPTS, "check_link_graph.py"), encoding="utf-8") as f:
            script = f.read()
        listed = script.replace("UPWARD_DEFINITIONS = {\n", "UPWARD_DEFINITIONS = {\n" + self.LISTED, 1)
        self.assertNotEqual(listed, script)
        with Tree(files) as top, Tree({"check_link_graph.py": listed}) as tools:
            return run(["python3", os.path.join(tools, "check_link_graph.py"), "--includes-only", "--top", top])

    def test_a_function_of_a_lower_folder_defined_higher_or_sideways_fails(self):
        include = '#include "ui/ribbon/toolbar/ToolBarProbe.h"\n'
        cases = [
            ("src/ui/ribbon/pager/Probe.cpp", include + "int ProbeWidth(int Rows)\n{\n    return Rows;\n}\n",
             "src/ui/ribbon/pager/Probe.cpp [ui/ribbon/pager] defines ProbeWidth, declared in "
             "src/ui/ribbon/toolbar/ToolBarProbe.h [ui/ribbon/toolbar]: an upward definition"),
            ("src/ui/ribbon/form/Probe.cpp", include + "void probe::Run() { }\n",
             "[ui/ribbon/form] defines probe::Run, declared in"),
            ("src/ui/ribbon/demo/Probe.cpp", include + "namespace probe {\nvoid Run()\n{\n}\n} // namespace probe\n",
             "[ui/ribbon/demo] defines probe::Run, declared in"),
            # A listed factory defined in another folder than the one listed for it.
            ("src/ui/ribbon/dock/Probe.cpp", include + "int probe::MakePart() { return 1; }\n",
             "[ui/ribbon/dock] defines probe::MakePart, declared in"),
            ("src/ui/ribbon/menubar/Probe.cpp", '#include "ui/ribbon/dock/Dock.h"\nstd::vector<int> DockRows(\n'
             "    int A, int B) {\n    return {};\n}\n",
             "src/ui/ribbon/menubar/Probe.cpp [ui/ribbon/menubar] defines DockRows, declared in "
             "src/ui/ribbon/dock/Dock.h [ui/ribbon/dock]: a sideways definition"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path):
                result = self.check({path: text, "src/ui/ribbon/dock/Dock.h": "std::vector<int> DockRows(int A, int B);\n",
                                     "src/ui/ribbon/pager/Part.cpp": include + "int probe::MakePart() { return 2; }\n"})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)

    def test_definitions_with_or_below_their_declaration_methods_and_local_functions_pass(self):
        include = '#include "ui/ribbon/toolbar/ToolBarProbe.h"\n'
        result = self.check({
            "src/ui/ribbon/toolbar/ToolBarProbe.cpp": include + "int ProbeWidth(int Rows) { return Rows; }\n"
                                                      "namespace probe {\nvoid Run() { }\n}\n",
            # A listed factory in the folder listed for it.
            "src/ui/ribbon/pager/Part.cpp": include + "int probe::MakePart() { return 2; }\n",
            # Members of a class, and functions of this file only that share a declared name.
            "src/ui/ribbon/pager/Probe.cpp": include + "void TProbe::Paint() { }\nint TProbe::Count(int A) { return A; }\n"
                                             "namespace {\nint ProbeWidth(int Rows) { return Rows + 1; }\n}\n"
                                             "static void Run() { if (ProbeWidth(2)) { } }\n",
            # Declared higher, defined lower: a call going down.
            "src/ui/ribbon/form/Form.h": "int FormWidth();\n",
            "src/ui/ribbon/pager/Width.cpp": "int FormWidth() { return 3; }\n",
        })
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_listed_factory_no_longer_defined_in_its_folder_fails(self):
        result = self.check({"src/ui/ribbon/pager/Other.cpp": "int Other() { return 0; }\n"})
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("no source of ui/ribbon/pager defines probe::MakePart of ui/ribbon/toolbar any more", result.stdout)


class ThreadedLabel(unittest.TestCase):
    """A test program that starts a thread carries the label threaded, which the TSan stage runs."""

    SUPPORT = {
        # Starts a thread only in the name it marks; the rest of the file starts none.
        "tests/support/TestEnv.h": "// Threads start in: BlockingCall\ntemplate <class T> class BlockingCall {\n"
                                   "    std::thread thread_;\n};\nbool waitUntil();\n",
        "tests/support/Worker.h": "void startWorker();\n",
        "tests/support/Worker.cpp": '#include "Worker.h"\nvoid startWorker() { std::thread([] {}).detach(); }\n',
        "src/zip/Pool.h": "class Pool { void Run(); };\n",
        "src/zip/Pool.cpp": "class Job : public plat::TThread {};\n",
        "src/zip/Plain.h": "#include <QThread>\nvoid Sleep() { QThread::msleep(1); }\n",
    }

    def check(self, program, labels=""):
        files = dict(self.SUPPORT, **program)
        files["tests/zip/CMakeLists.txt"] = (
            f"# one program\ntessaly_add_gtest(tst_zip_a\n  SOURCES tst_A.cpp\n  LIBS zip\n{labels})\n")
        with Tree(files) as top:
            return run(["python3", os.path.join(SCRIPTS, "check_test_labels.py"), top])

    def test_an_unlabelled_program_that_starts_a_thread_fails(self):
        cases = [
            ("std::thread t([] {});\nt.join();\n", "tests/zip/tst_A.cpp"),
            ("auto f = std::async(std::launch::async, [] { return 1; });\n", "tests/zip/tst_A.cpp"),
            ("pthread_create(&id, nullptr, run, nullptr);\n", "tests/zip/tst_A.cpp"),
            ("QtConcurrent::run([] {});\n", "tests/zip/tst_A.cpp"),
            ("auto* t = QThread::create([] {});\n", "tests/zip/tst_A.cpp"),
            ("class Reader : public QThread {};\n", "tests/zip/tst_A.cpp"),
            ("struct Job : plat::TThread {};\n", "tests/zip/tst_A.cpp"),
            ("class Job : public plat::TThread {};\n", "tests/zip/tst_A.cpp"),
            # Through the test support it uses: a marked name, a header whose .cpp starts one.
            ('#include "TestEnv.h"\nBlockingCall<int> call;\n', "tests/support/TestEnv.h"),
            ('#include "Worker.h"\nvoid f() { startWorker(); }\n', "tests/support/Worker.cpp"),
            # A product header whose .cpp starts a worker.
            ('#include "zip/Pool.h"\n', "src/zip/Pool.cpp"),
        ]
        for code, starter in cases:
            with self.subTest(code=code):
                result = self.check({"tests/zip/tst_A.cpp": code})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn("tests/zip/CMakeLists.txt:2: tst_zip_a starts a thread", result.stdout)
                self.assertIn(f"({starter}, reached from tests/zip/tst_A.cpp)", result.stdout)
                self.assertIn("lacks the label threaded", result.stdout)

    def test_labelled_programs_and_programs_without_threads_pass(self):
        starts = {"tests/zip/tst_A.cpp": "std::thread t([] {});\n"}
        cases = [
            (starts, "  LABELS threaded\n"),
            (starts, "  LABELS long threaded\n"),
            # Static calls, pointers, other names of a marked file, an include line and comments start none.
            ({"tests/zip/tst_A.cpp": '#include "TestEnv.h"\n#include "zip/Plain.h"\n#include <thread>\n'
                                     "// std::thread t;\nbool b = waitUntil();\nplat::TThread* t = nullptr;\n"
                                     "void f() { plat::TThread::Queue([] {}); QThread::currentThread(); }\n"}, ""),
            ({"tests/zip/tst_A.cpp": "int a;\n"}, "  LABELS long\n"),
        ]
        for program, labels in cases:
            with self.subTest(program=program, labels=labels):
                result = self.check(program, labels)
                self.assertEqual(result.returncode, 0, result.stdout)

    def test_this_repository_passes(self):
        result = run(["python3", os.path.join(SCRIPTS, "check_test_labels.py")])
        self.assertEqual(result.returncode, 0, result.stdout)


class ListedFolders(unittest.TestCase):
    def configure(self, listed):
        with Tree({
            "CMakeLists.txt": f"""\
                cmake_minimum_required(VERSION 3.25)
                project(fixture LANGUAGES NONE)
                include({TOP}/cmake/Tessaly.cmake)
                tessaly_add_subdirectories({listed})
                """,
            "present/CMakeLists.txt": "message(STATUS \"present is built\")\n",
            "bare/README": "a folder whose CMakeLists.txt went missing\n",
        }) as top:
            return run(["cmake", "-S", top, "-B", os.path.join(top, "build")])

    def test_a_listed_folder_without_a_build_file_stops_the_configure(self):
        result = self.configure("present bare")
        self.assertNotEqual(result.returncode, 0, result.stdout)
        self.assertIn("bare is listed for the build but has no CMakeLists.txt", " ".join(result.stdout.split()))

    def test_listed_folders_with_build_files_configure(self):
        result = self.configure("present")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("present is built", result.stdout)


class SkippedStages(unittest.TestCase):
    """.ci/run with some of its stages; a PATH without clang++ stands for a machine without clang."""

    @classmethod
    def setUpClass(cls):
        cls.bin = tempfile.mkdtemp(prefix="tessaly-ci-path-")
        for folder in os.environ["PATH"].split(os.pathsep):
            if not os.path.isdir(folder):
                continue
            for name in os.listdir(folder):
                target = os.path.join(cls.bin, name)
                if name.startswith("clang++") or os.path.lexists(target):
                    continue
                os.symlink(os.path.join(folder, name), target)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.bin)

    def ci(self, stages, ci=None, jobs=None):
        env = dict(os.environ, PATH=self.bin)
        env.pop("CI", None)
        if ci:
            env["CI"] = ci
        if jobs:
            env["TESSALY_CI_JOBS"] = str(jobs)
        result = run([os.path.join(TOP, ".ci", "run")] + stages, env=env, timeout=600)
        return result.returncode, result.stdout.rstrip("\n").splitlines()[-1]

    def test_the_last_line_names_what_was_skipped_and_a_missing_clang_fails_under_ci(self):
        cases = [
            (["fuzz"], None, None, 0, "==== passed, 1 stage skipped: fuzz"),
            (["fuzz"], "true", None, 1, "==== FAILED: fuzz"),
            (["asan", "tsan"], None, 2, 0, "==== passed, 2 stages skipped: asan, tsan"),
            # Too few cores stays a skip under CI; the missing clang does not.
            (["asan", "tsan"], "true", 2, 0, "==== passed, 2 stages skipped: asan, tsan"),
            (["tsan", "fuzz"], "true", 3, 1, "==== FAILED: fuzz; 1 stage skipped: tsan"),
            (["tsan", "fuzz"], None, 3, 0, "==== passed, 2 stages skipped: tsan, fuzz"),
        ]
        for stages, ci, jobs, status, last in cases:
            with self.subTest(stages=stages, ci=ci, jobs=jobs):
                self.assertEqual(self.ci(stages, ci, jobs), (status, last))

    def test_an_unknown_stage_is_refused(self):
        status, last = self.ci(["fuzzz"])
        self.assertEqual(status, 2)
        self.assertIn("no stage fuzzz", last)


if __name__ == "__main__":
    unittest.main()
