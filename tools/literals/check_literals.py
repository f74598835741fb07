#!/usr/bin/env python3
"""check_literals.py <root>: the program's texts are Windows-1252 bytes
written in C++ literals as escapes ("\\xE8"); a raw byte of 0x80 or more in
a string or character literal (UTF-8 typed by an editor, above all) would
reach the screen as two wrong characters. Prints one line per such literal,
"path:line: <literal>", and exits 1 when there is any, 0 otherwise.
Comments may hold any text. Sources: every .cpp and .h of the program's
folders under the root (platform, vorlan, books, app); the tools, benches
and tests print to a UTF-8 terminal or compare UTF-8 screen dumps."""
import os
import sys

PROGRAM_DIRS = ("platform", "vorlan", "books", "app")


def literals(data):
    """Yields (line, literal bytes) of every string and character literal."""
    i, n, line = 0, len(data), 1
    while i < n:
        c = data[i]
        if c == 0x0A:
            line += 1
            i += 1
        elif data.startswith(b"//", i):
            end = data.find(b"\n", i)
            i = n if end < 0 else end
        elif data.startswith(b"/*", i):
            end = data.find(b"*/", i + 2)
            end = n if end < 0 else end + 2
            line += data.count(b"\n", i, end)
            i = end
        elif c == ord("R") and data.startswith(b'R"', i) and (i == 0 or not _ident(data[i - 1]) or _prefix(data, i)):
            open_end = data.find(b"(", i + 2)
            delim = b")" + data[i + 2:open_end] + b'"'
            end = data.find(delim, open_end)
            end = n if end < 0 else end + len(delim)
            yield line, data[i:end]
            line += data.count(b"\n", i, end)
            i = end
        elif c in (ord('"'), ord("'")) and not (c == ord("'") and i > 0 and _digit_separator(data, i)):
            j = i + 1
            while j < n and data[j] != c and data[j] != 0x0A:
                j += 2 if data[j] == ord("\\") else 1
            yield line, data[i:j + 1]
            i = j + 1
        else:
            i += 1


def _ident(b):
    return chr(b).isalnum() or b == ord("_")


def _prefix(data, i):
    """R" preceded by an encoding prefix (u8R", LR", uR", UR")."""
    return data[max(0, i - 2):i] in (b"u8",) or chr(data[i - 1]) in "LuU"


def _digit_separator(data, i):
    """A ' between digits (1'000) is a digit separator, not a literal."""
    return chr(data[i - 1]).isalnum() and i + 1 < len(data) and chr(data[i + 1]).isalnum() and \
        chr(data[i - 1]).isdigit()


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("uso: check_literals.py <cartella sorgenti>\n")
        return 2
    found = 0
    for folder, dirs, files in (w for d in PROGRAM_DIRS for w in os.walk(os.path.join(argv[1], d))):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            for line, lit in literals(data):
                if any(b >= 0x80 for b in lit):
                    found += 1
                    text = lit.decode("utf-8", "replace")
                    print("%s:%d: %s" % (os.path.relpath(path, argv[1]), line, text[:80]))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
