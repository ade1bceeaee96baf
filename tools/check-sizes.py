#!/usr/bin/env python3
"""Lists the product's source files over 600 lines and its functions over 80 lines.

The product is every folder that builds into what a player or a developer runs: the platform layer, the
engine, the game, the crash-report program and the tools' C++ sources (PRODUCT_FOLDERS).

A function is found by its body: the code is laid out by .clang-format, so a function's opening
brace stands alone on a line after its signature (control statements keep theirs on their own
line), and its closing brace is the next one alone at the same indentation. A function's length
counts its lines from the opening to the closing brace.

What is long because it is a table of data is named in tools/size-allowlist.txt, one
`path` or `path:Function` a line followed by the reason. Exits 1 when something is over and not
allowed; entries that match nothing any more are named so they can go.
"""

import argparse
import os
import re
import sys
from dataclasses import dataclass

FILE_LIMIT = 600
FUNCTION_LIMIT = 80

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_ALLOWLIST = os.path.join(ROOT, "tools", "size-allowlist.txt")
PRODUCT_FOLDERS = ["platform", "engine", "game", "crashreport", "tools"]

OPENING_BRACE = re.compile(r"^(\s*)\{\s*$")
# How a signature's last line ends: its parameter list with qualifiers, a trailing return type, or a
# constructor's initializer list.
SIGNATURE_END = re.compile(
    r"\)\s*(const|override|final|noexcept|volatile|&|&&|\s)*$"
    r"|\)\s*(const\s*)?(noexcept\s*)?->\s*[\w:<>,\s*&]+$"
    r"|^\s*[:,]\s"
)
TYPE_HEAD = re.compile(r"^\s*(template\s*<.*>\s*)?(class|struct|union|enum|namespace)\b")
FUNCTION_NAME = re.compile(r"((?:[\w~]+(?:<[^()]*>)?::)*(?:operator\s*\(\)|operator\s*[^\s(]+|~?\w+))\s*\(")


@dataclass
class Finding:
    path: str
    line: int
    name: str
    lines: int

    def key(self):
        return self.path if not self.name else f"{self.path}:{self.name}"


def indent(line):
    return len(line) - len(line.lstrip())


def signature_start(lines, brace):
    """The line a function's signature begins on: the nearest one above its body at the body's indentation."""
    depth = indent(lines[brace])
    k = brace - 1
    while k > 0 and (not lines[k].strip() or indent(lines[k]) > depth):
        k -= 1
    return k


def find_functions(lines):
    """(first line of the signature, name, lines from brace to brace) of every function body."""
    functions = []
    i = 1
    while i < len(lines):
        opening = OPENING_BRACE.match(lines[i])
        if not opening or not SIGNATURE_END.search(lines[i - 1]):
            i += 1
            continue
        head = signature_start(lines, i)
        if TYPE_HEAD.match(lines[head]):
            i += 1
            continue
        closing = re.compile("^" + re.escape(opening.group(1)) + r"\}")
        j = i + 1
        while j < len(lines) and not closing.match(lines[j]):
            j += 1
        signature = " ".join(line.strip() for line in lines[head:i])
        named = FUNCTION_NAME.search(signature)
        functions.append((head + 1, named.group(1).replace(" ", "") if named else "?", j - i + 1))
        i = j + 1
    return functions


def scan(root, folders, file_limit, function_limit):
    findings = []
    for folder in folders:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as source:
                    lines = source.read().split("\n")
                if lines and lines[-1] == "":
                    lines.pop()
                if len(lines) > file_limit:
                    findings.append(Finding(relative, 1, "", len(lines)))
                for line, function, length in find_functions(lines):
                    if length > function_limit:
                        findings.append(Finding(relative, line, function, length))
    return findings


def read_allowlist(path):
    """Entry -> reason; a line without a reason is an error."""
    allowed = {}
    errors = []
    if not os.path.exists(path):
        return allowed, errors
    with open(path, encoding="utf-8") as listing:
        for number, text in enumerate(listing, 1):
            text = text.strip()
            if not text or text.startswith("#"):
                continue
            parts = text.split(None, 1)
            if len(parts) < 2:
                errors.append(f"{os.path.relpath(path, ROOT)}:{number}: '{parts[0]}' gives no reason")
                continue
            allowed[parts[0]] = parts[1]
    return allowed, errors


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=ROOT, help="the repository (default: this script's)")
    parser.add_argument("--allowlist", default=DEFAULT_ALLOWLIST)
    parser.add_argument("--file-limit", type=int, default=FILE_LIMIT)
    parser.add_argument("--function-limit", type=int, default=FUNCTION_LIMIT)
    parser.add_argument("--verbose", action="store_true", help="name the allowed ones as well")
    parser.add_argument("folders", nargs="*", default=PRODUCT_FOLDERS,
                        help=f"folders below the root (default: {' '.join(PRODUCT_FOLDERS)})")
    options = parser.parse_args(argv)

    # A folder named on the command line must be there; of the product's, what a tree lacks is skipped.
    if options.folders is not PRODUCT_FOLDERS:
        missing = [folder for folder in options.folders if not os.path.isdir(os.path.join(options.root, folder))]
        if missing:
            print(f"check-sizes: no such folder: {' '.join(missing)}", file=sys.stderr)
            return 2

    allowed, errors = read_allowlist(options.allowlist)
    findings = scan(options.root, options.folders, options.file_limit, options.function_limit)
    over = [finding for finding in findings if finding.key() not in allowed]
    used = {finding.key() for finding in findings}

    for finding in findings:
        if finding in over or options.verbose:
            limit = options.function_limit if finding.name else options.file_limit
            what = f"{finding.name}: " if finding.name else ""
            mark = "" if finding in over else f" allowed: {allowed[finding.key()]}"
            print(f"{finding.path}:{finding.line}: {what}{finding.lines} lines (over {limit}){mark}")
    scanned = tuple(folder.rstrip("/") + "/" for folder in options.folders)
    for entry in sorted(set(allowed) - used):
        if entry.startswith(scanned):
            print(f"note: {entry} is in the allow-list but not over any more")
    for error in errors:
        print(error, file=sys.stderr)
    if over or errors:
        print(f"check-sizes: {len(over)} over and not allowed", file=sys.stderr)
        return 1
    print(f"check-sizes: no file over {options.file_limit} lines, no function over {options.function_limit} "
          f"({len(findings)} allowed)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
