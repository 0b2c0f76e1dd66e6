#!/usr/bin/env python3
"""Makes status/StatusTexts949.h, the status texts in code page 949 as the program holds them,
from status/StatusTextsKorean.h, where they are written in UTF-8.

    python3 tools/status_texts_949.py          # writes the header anew
    python3 tools/status_texts_949.py --check  # fails if the header is not what it would write

The bytes are written out one by one, so that no compiler or editor setting can change what
reaches the label; each text's line above it says what it reads.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = ROOT / "status" / "StatusTextsKorean.h"
TARGET = ROOT / "status" / "StatusTexts949.h"

DEFINITION = re.compile(r'inline constexpr char (\w+)\[\] =((?:\s*u8"[^"\\]*")+);')
LITERAL = re.compile(r'u8"([^"\\]*)"')
WIDTH = 100


def texts(source):
    found = [(name, LITERAL.findall(body)) for name, body in DEFINITION.findall(source)]
    if not found:
        sys.exit(f"{SOURCE}: no texts found")
    return found


def literal_lines(data, indent):
    """The bytes as adjacent C string literals, as many to a line as fit: ASCII as it is, the
    rest as \\x escapes. A literal ends after an escape that a hex digit follows, which would
    otherwise become part of it."""
    lines, line, open_escape = [], "", False
    for byte in data:
        unit = chr(byte) if 0x20 <= byte < 0x7F and chr(byte) not in '"\\' else f"\\x{byte:02X}"
        if line and len(indent) + len(line) + len(unit) + 1 > WIDTH:
            lines.append(line + '"')
            line, open_escape = "", False
        if not line:
            line = '"'
        elif open_escape and unit in "0123456789abcdefABCDEF":
            line += '" "'
        line += unit
        open_escape = unit.startswith("\\x")
    lines.append(line + '"')
    return [indent + line for line in lines]


def header(source):
    out = [
        "// Made by tools/status_texts_949.py from StatusTextsKorean.h: the status texts in code page",
        "// 949, as the program holds them. Do not edit; change the texts there and run the tool.",
        "#pragma once",
        "",
        "#include <string_view>",
        "",
        "namespace cp949 {",
        "",
    ]
    for name, parts in texts(source):
        data = "".join(parts).encode("cp949")
        out.extend(f"// {part}" for part in parts)
        out.append(f"inline constexpr std::string_view {name} =")
        body = literal_lines(data, "    ")
        body[-1] += ";"
        out.extend(body)
        out.append("")
    out.append("}  // namespace cp949")
    return "\n".join(out) + "\n"


def main():
    wanted = header(SOURCE.read_text(encoding="utf-8"))
    if sys.argv[1:] == ["--check"]:
        if not TARGET.exists() or TARGET.read_text(encoding="utf-8") != wanted:
            sys.exit(f"{TARGET} is not what {SOURCE.name} gives: run tools/status_texts_949.py")
        return
    if sys.argv[1:]:
        sys.exit(__doc__)
    TARGET.write_text(wanted, encoding="utf-8")


if __name__ == "__main__":
    main()
