#!/usr/bin/env python3
"""The size guard (tools/check-sizes.py) on made-up product folders."""

import contextlib
import io
import os
import runpy
import sys
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "check-sizes.py")

# The script's functions, read without running its command line.
check_sizes = types.SimpleNamespace(**runpy.run_path(SCRIPT, run_name="check_sizes"))


def function(signature, body_lines, indent=""):
    body = [f"{indent}    call({i});" for i in range(body_lines)]
    return [f"{indent}{signature}", f"{indent}{{", *body, f"{indent}}}", ""]


class CheckSizesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        os.makedirs(os.path.join(self.root, "game", "play"))
        self.allowlist = os.path.join(self.root, "allow.txt")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, lines, folder=os.path.join("game", "play")):
        os.makedirs(os.path.join(self.root, folder), exist_ok=True)
        with open(os.path.join(self.root, folder, name), "w") as source:
            source.write("\n".join(lines) + "\n")

    def run_guard(self, allowed="", folders=()):
        with open(self.allowlist, "w") as listing:
            listing.write(allowed)
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            code = check_sizes.main(["--root", self.root, "--allowlist", self.allowlist, *folders])
        return code, out.getvalue(), err.getvalue()

    def test_functions_are_measured_from_brace_to_brace_whatever_their_signature(self):
        lines = ["namespace NoNo {", ""]
        cases = [
            ("void TLevelPlay::Long(int32_t x)", "TLevelPlay::Long", 79),
            ("bool TLevelPlay::Qualified() const override", "TLevelPlay::Qualified", 79),
            ("auto Trailing(int a,\n           int b) -> std::pair<int, int>", "Trailing", 79),
            ("TBoard::TBoard(int32_t side)\n    : m_side(side), m_cells(side * side)", "TBoard::TBoard", 79),
            ("bool operator==(const TA& a, const TA& b)", "operator==", 79),
            ("int32_t Short(int a)", None, 78),
        ]
        for signature, _, body in cases:
            lines += function(signature, body)
        # A class body, an enum and a control statement are no functions; a member defined inside its
        # class is one.
        lines += ["class TBig", "{", "public:", *function("void Member()", 79, "    "),
                  *[f"    int m_{i};" for i in range(90)], "};", "",
                  "enum class TKind", "{", *[f"    Kind{i}," for i in range(90)], "};", "}"]
        self.write("Sample.cpp", lines)
        code, out, _ = self.run_guard()
        self.assertEqual(code, 1)
        for _, name, _ in cases:
            if name:
                self.assertIn(f": {name}: 81 lines (over 80)", out)
        self.assertIn(": Member: 81 lines (over 80)", out)
        self.assertNotIn("Short", out)
        self.assertNotIn("TBig:", out)
        self.assertNotIn("TKind", out)

    def test_a_file_over_600_lines_is_named_with_its_length(self):
        self.write("Long.h", ["#pragma once"] + [f"int g_{i};" for i in range(600)])
        self.write("Fits.h", ["#pragma once"] + [f"int g_{i};" for i in range(599)])
        code, out, _ = self.run_guard()
        self.assertEqual(code, 1)
        self.assertIn(os.path.join("game", "play", "Long.h") + ":1: 601 lines (over 600)", out)
        self.assertNotIn("Fits.h", out)

    def test_every_product_folder_is_measured_and_nothing_else(self):
        long_function = function("void Long()", 81)
        product = ["platform", os.path.join("engine", "render"), os.path.join("game", "model"), "crashreport",
                   os.path.join("tools", "imagegen")]
        for folder in product:
            self.write("Long.cpp", long_function, folder)
        for folder in ["tests", "bench", "fuzz", os.path.join("build", "tools")]:
            self.write("Long.cpp", long_function, folder)
        self.write("long.py", long_function, "tools")
        code, out, _ = self.run_guard()
        self.assertEqual(code, 1)
        named = sorted(line.split(":")[0] for line in out.splitlines() if ": Long: 83 lines" in line)
        self.assertEqual(named, sorted(os.path.join(folder, "Long.cpp") for folder in product))

    def test_a_folder_given_that_is_not_there_fails(self):
        code, _, err = self.run_guard(folders=["engine"])
        self.assertEqual(code, 2)
        self.assertIn("no such folder: engine", err)

    def test_the_allow_list_lets_tables_of_data_stand_and_names_what_is_no_longer_over(self):
        self.write("Texts.cpp", function("std::string TTexts::Get(int label)", 100))
        path = os.path.join("game", "play", "Texts.cpp")
        code, out, _ = self.run_guard(f"# tables\n{path}:TTexts::Get a table of texts\n{path}:Gone it was once\n")
        self.assertEqual(code, 0)
        self.assertNotIn("TTexts::Get: ", out)
        self.assertIn(f"note: {path}:Gone is in the allow-list but not over any more", out)

    def test_an_allow_list_entry_without_a_reason_fails(self):
        self.write("Texts.cpp", function("std::string TTexts::Get(int label)", 100))
        path = os.path.join("game", "play", "Texts.cpp")
        code, _, err = self.run_guard(f"{path}:TTexts::Get\n")
        self.assertEqual(code, 1)
        self.assertIn("gives no reason", err)

    def test_nothing_over_passes(self):
        self.write("Small.cpp", function("void Small()", 10))
        code, out, _ = self.run_guard()
        self.assertEqual(code, 0)
        self.assertIn("check-sizes: no file over 600 lines, no function over 80", out)


if __name__ == "__main__":
    sys.exit(unittest.main())
