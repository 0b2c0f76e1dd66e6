#!/usr/bin/env python3
"""Copies Wine's 32-bit preloader with its headers' segment moved next to its code.

Usage: preloader_layout.py SOURCE TARGET

Debian's wine-preloader (i386) maps its ELF headers at 0x08048000 and its code and data at
0x7d400000. The kernel maps just those segments. QEMU's user-mode loader reserves the whole span
from the lowest segment to the highest one, so under emulation the 1.9 GB between them is taken
for the life of every 32-bit Wine process. The copy maps the headers in the page below the code,
with the code's load bias; nothing else changes, and the kernel runs it as it runs the original.
A file that is not such a preloader (headers far below the rest) is copied unchanged.
"""
import struct
import sys

PT_LOAD, PT_NOTE, PT_PHDR = 1, 4, 6
PAGE = 0x1000
# Below this distance the headers are taken to be where the linker meant them.
FAR_APART = 16 << 20


def moved(data):
    if data[:4] != b"\x7fELF" or data[4] != 1 or data[5] != 1:
        raise ValueError("not a 32-bit little-endian ELF file")
    e_type, e_machine = struct.unpack_from("<HH", data, 16)
    if e_type != 2 or e_machine != 3:
        raise ValueError("not an i386 executable")
    e_phoff, = struct.unpack_from("<I", data, 28)
    e_phentsize, e_phnum = struct.unpack_from("<HH", data, 42)
    headers = []
    for index in range(e_phnum):
        at = e_phoff + index * e_phentsize
        p_type, p_offset, p_vaddr, _, _, p_memsz = struct.unpack_from("<IIIIII", data, at)
        headers.append((at, p_type, p_offset, p_vaddr, p_memsz))
    loads = sorted((h for h in headers if h[1] == PT_LOAD), key=lambda h: h[3])
    if len(loads) < 2:
        return data
    first, code = loads[0], loads[1]
    first_end = first[3] + first[4]
    if first[2] != 0 or code[3] - first_end < FAR_APART:
        return data
    # The same load bias as the code's: offset 0 lands (code's offset) bytes below the code.
    delta = (code[3] - code[2]) - (first[3] - first[2])
    if delta % PAGE or first_end + delta > code[3] - code[3] % PAGE:
        raise ValueError("the headers do not fit below the code")
    copy = bytearray(data)
    for at, p_type, _, p_vaddr, _ in headers:
        if p_type in (PT_LOAD, PT_NOTE, PT_PHDR) and first[3] <= p_vaddr < first_end:
            struct.pack_into("<II", copy, at + 8, p_vaddr + delta, p_vaddr + delta)
    return bytes(copy)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    with open(argv[1], "rb") as source:
        data = source.read()
    try:
        result = moved(data)
    except ValueError as error:
        print(f"preloader_layout.py: {argv[1]}: {error}", file=sys.stderr)
        return 1
    with open(argv[2], "wb") as target:
        target.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
