#!/usr/bin/env python3
"""Fails when an exe's link map shows the C++ runtime's prebuilt string and exception objects.

Usage: check_link_map.py MAPFILE [MAPFILE ...]

The program has its own string types and error class (core/String.h, core/Error.h) and its own
std::__throw_* helpers (core/ThrowHelpers.cpp) so that these objects stay out: each comes whole,
with unwind tables the linker keeps, and together they were over half of the 32-bit exe. One
std::string, std::runtime_error or std::__throw_* of the runtime's own brings them back; this
says which object asked for which, from the map's list of archive members and their reasons.
"""
import re
import sys

# Archive members of libstdc++ that must not be linked.
UNWANTED = re.compile(r"^(functexcept|string-inst|wstring-inst|cow-[^)]*)\.o$")
MEMBER = re.compile(r"^(\S*libstdc\+\+\.a)\(([^)]+)\)\s*$")


def unwanted_members(lines):
    """[(member, 'object (symbol)' that asked for it)] from the map's first section."""
    found = []
    for i, line in enumerate(lines):
        if line.startswith("Memory Configuration") or line.startswith("Discarded input sections"):
            break
        match = MEMBER.match(line.strip())
        if match and UNWANTED.match(match.group(2)):
            reason = lines[i + 1].strip() if i + 1 < len(lines) else ""
            found.append((match.group(2), reason))
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    failures = 0
    for path in sys.argv[1:]:
        try:
            with open(path, encoding="utf-8", errors="replace") as handle:
                lines = handle.read().splitlines()
        except OSError as error:
            print(f"FAIL link map: {error}")
            failures += 1
            continue
        if not any(line.startswith("Archive member included") for line in lines):
            print(f"FAIL link map: {path} is not a GNU ld map with its archive members")
            failures += 1
            continue
        found = unwanted_members(lines)
        for member, reason in found:
            print(f"FAIL link map: {path}: libstdc++.a({member}), for {reason}")
        failures += len(found)
        print(f"{path}: {len(found)} of the runtime's prebuilt string and exception objects")
    print(f"check_link_map: {failures} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
