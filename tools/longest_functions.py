#!/usr/bin/env python3
"""The longest function bodies of the C++ sources, for planning a clean-up.

    tools/longest_functions.py [--most N] [DIR]

Reads every *.cpp and *.h that git tracks below DIR (default: the current
folder), skipping tests/ and bench/ unless --all is given, and lists the N
longest functions (default 10) as lines from the signature's first line to the
closing brace. A brace counter, not a parser: comments, strings, character
literals and preprocessor lines are blanked first; a block counts as a
function when the text before its brace at namespace or class level ends in a
parameter list (with qualifiers, a trailing return type or a constructor's
initialiser list). Lambdas and local classes count toward their function.
"""
import argparse
import os
import re
import subprocess
import sys

CONTROL = re.compile(r"\b(if|for|while|switch|catch|do|else|try)\s*$")
SCOPE = re.compile(r"\b(namespace|class|struct|union|enum)\b[^()]*$|extern\s+\"C\"\s*$")


def blank(text):
    """Comments, strings, character literals and # lines as spaces; newlines kept."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = i
            while j < n and not (text[j] == "\n" and text[j - 1] != "\\"):
                j += 1
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
            continue
        if c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        m = re.match(r'R"([^(\s]*)\(', text[i:i + 20]) if c == "R" else None
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('"' + re.sub(r"[^\n]", " ", text[i + 1:j - 1]) + '"')
            i = j
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator 1'000
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else c)
            i = j
            continue
        out.append(c)
        line_start = c == "\n" or (line_start and c in " \t")
        i += 1
    return "".join(out)


def functions(path, text):
    """(lines, name, path, first line) of each function defined in text."""
    src = blank(text)
    found = []
    # Stack of (kind, header start, header text) for open braces.
    stack = []
    header_start = 0
    i = 0
    while i < len(src):
        c = src[i]
        if c in ";":
            header_start = i + 1
        elif c == "{":
            inside_function = any(k == "function" for k, _, _ in stack)
            header = src[header_start:i]
            h = " ".join(header.split())
            kind = "block"
            if not inside_function:
                if SCOPE.search(h):
                    kind = "scope"
                elif re.search(r"\)\s*(const|noexcept|override|final|mutable|volatile|&|&&|\s)*"
                               r"(->\s*[\w:<>,\s*&]+)?$", h) and not CONTROL.search(h.split("(")[0]) \
                        and "=" not in h.split("(")[0]:
                    kind = "function"
                elif re.search(r"\)\s*(noexcept\s*)?:\s*[^:]", h) and re.search(r"[)}]\s*$", h):
                    kind = "function"  # constructor after its initialiser list
                elif re.search(r"\)\s*(noexcept\s*)?:\s*[^:]", h):
                    kind = "init"  # a member's braced initialiser in the list
            stack.append((kind, header_start, header))
            if kind != "init":
                header_start = i + 1
        elif c == "}":
            if stack:
                kind, start, header = stack.pop()
                if kind == "function":
                    name_part = " ".join(header.split("(")[0].split())
                    name = name_part.split()[-1] if name_part.split() else "?"
                    # The signature's first line: the header's first non-blank character.
                    first = start + (len(header) - len(header.lstrip()))
                    l0 = src.count("\n", 0, first) + 1
                    l1 = src.count("\n", 0, i) + 1
                    found.append((l1 - l0 + 1, name, path, l0))
                if kind != "init":
                    header_start = i + 1
        i += 1
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dir", nargs="?", default=".")
    ap.add_argument("--most", type=int, default=10)
    ap.add_argument("--all", action="store_true", help="tests and benchmarks too")
    args = ap.parse_args()
    files = subprocess.run(["git", "-C", args.dir, "ls-files", "--", "*.cpp", "*.h"],
                           capture_output=True, text=True, check=True).stdout.split()
    result = []
    for f in files:
        parts = f.split("/")
        if not args.all and ("tests" in parts or parts[0] == "bench"):
            continue
        with open(os.path.join(args.dir, f), encoding="utf-8", errors="replace") as fh:
            result += functions(f, fh.read())
    result.sort(key=lambda r: (-r[0], r[2], r[3]))
    for lines, name, path, line in result[:args.most]:
        print(f"{lines:5d}  {name}  {path}:{line}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
