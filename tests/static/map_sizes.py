#!/usr/bin/env python3
"""Where the bytes of an exe go: sums a GNU ld map file's input sections by the file they came from.

Usage: map_sizes.py MAPFILE [TOP]
Prints the output sections' sizes, then the TOP biggest contributors (object or archive member)
and the totals per archive. Only sections that take room in the file count (.bss does not).
"""
import collections
import os
import re
import sys

# Output sections that occupy no bytes in the file, or are dropped by -s.
NOT_IN_FILE = {".bss", ".debug", ".stab", ".stabstr", ".comment"}

# " .text$foo  0x00401000  0x4e0 /path/lib.a(member.o)" or the name alone on one line and the
# rest on the next, when the name is long.
INPUT_LINE = re.compile(r"^ (\S+)?\s+0x([0-9a-fA-F]+)\s+0x([0-9a-fA-F]+)\s+(\S.*)$")
OUTPUT_LINE = re.compile(r"^(\.\S+)\s+0x([0-9a-fA-F]+)\s+0x([0-9a-fA-F]+)")


def short_name(path):
    """'/usr/lib/.../libstdc++.a(cp-demangle.o)' -> 'libstdc++.a(cp-demangle.o)'."""
    match = re.match(r"^(.*\.a)\((.*)\)$", path)
    if match:
        return os.path.basename(match.group(1)) + "(" + match.group(2) + ")"
    return os.path.basename(path)


def archive_of(path):
    match = re.match(r"^(.*\.a)\((.*)\)$", path)
    if match:
        return os.path.basename(match.group(1))
    if path.endswith((".obj", ".o", ".res")):
        return "(project objects and resources)"
    return os.path.basename(path)


def parse(lines):
    outputs = collections.OrderedDict()
    by_file = collections.Counter()
    by_archive = collections.Counter()
    current = None
    pending = None
    in_memory_map = False
    for line in lines:
        if line.startswith("Linker script and memory map"):
            in_memory_map = True
            continue
        if not in_memory_map:
            continue
        line = line.rstrip("\n")
        out = OUTPUT_LINE.match(line)
        if out:
            current = out.group(1)
            outputs[current] = int(out.group(3), 16)
            pending = None
            continue
        if re.match(r"^\.\S+$", line):
            current = line.strip()
            continue
        if re.match(r"^ \S+$", line):
            pending = line.strip()
            continue
        match = INPUT_LINE.match(line)
        if not match or current is None or current in NOT_IN_FILE:
            pending = None
            continue
        name = match.group(1) or pending
        pending = None
        if name is None or name.startswith("*"):
            continue
        size = int(match.group(3), 16)
        source = match.group(4).strip()
        if size == 0 or source.startswith("0x") or " " in source:
            continue
        by_file[short_name(source)] += size
        by_archive[archive_of(source)] += size
    return outputs, by_file, by_archive


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    with open(sys.argv[1], encoding="utf-8", errors="replace") as handle:
        outputs, by_file, by_archive = parse(handle)
    print("output sections (bytes):")
    for name, size in outputs.items():
        if size and name not in NOT_IN_FILE:
            print(f"  {name:<12} {size:>8}")
    print(f"biggest contributors (bytes, of {sum(by_file.values())} in input sections):")
    for name, size in by_file.most_common(top):
        print(f"  {size:>8}  {name}")
    print("per archive (bytes):")
    for name, size in by_archive.most_common():
        print(f"  {size:>8}  {name}")


if __name__ == "__main__":
    main()
