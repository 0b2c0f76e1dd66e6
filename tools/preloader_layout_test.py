#!/usr/bin/env python3
"""Checks tools/preloader_layout.py on made-up executables: what it moves and what it leaves."""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "preloader_layout.py")
PT_LOAD, PT_NOTE, PT_GNU_STACK = 1, 4, 0x6474E551


def executable(segments, e_type=2, machine=3, elf_class=1):
    """An ELF file with these (type, offset, vaddr, size) program headers after the header."""
    phoff, phentsize = 52, 32
    header = bytearray(52)
    header[:7] = bytes([0x7F, ord("E"), ord("L"), ord("F"), elf_class, 1, 1])
    struct.pack_into("<HHI", header, 16, e_type, machine, 1)
    struct.pack_into("<III", header, 24, segments[-1][2], phoff, 0)
    struct.pack_into("<HHHHHH", header, 40, 52, phentsize, len(segments), 40, 0, 0)
    tables = b"".join(
        struct.pack("<IIIIIIII", kind, offset, vaddr, vaddr, size, size, 5, 0x1000)
        for kind, offset, vaddr, size in segments)
    body = bytes(header) + tables
    return body + bytes(0x5000 - len(body))


def vaddrs(data):
    phoff, = struct.unpack_from("<I", data, 28)
    count, = struct.unpack_from("<H", data, 44)
    return [struct.unpack_from("<II", data, phoff + 32 * i + 8) for i in range(count)]


def run(data):
    with tempfile.TemporaryDirectory() as folder:
        source, target = os.path.join(folder, "in"), os.path.join(folder, "out")
        with open(source, "wb") as f:
            f.write(data)
        done = subprocess.run([sys.executable, TOOL, source, target], capture_output=True)
        if done.returncode != 0:
            return done.returncode, None
        with open(target, "rb") as f:
            return 0, f.read()


# Debian's preloader: headers (and the build-id note in them) at 0x08048000, code at 0x7d400000.
FAR = [(PT_LOAD, 0, 0x08048000, 0x138), (PT_LOAD, 0x1000, 0x7D400000, 0x1606),
       (PT_LOAD, 0x3000, 0x7D402000, 0x628), (PT_NOTE, 0x114, 0x08048114, 0x24),
       (PT_GNU_STACK, 0, 0, 0)]
# A usual executable: headers in the page below the code.
NEAR = [(PT_LOAD, 0, 0x7D3FF000, 0x138), (PT_LOAD, 0x1000, 0x7D400000, 0x1606),
        (PT_NOTE, 0x114, 0x7D3FF114, 0x24)]

CASES = [
    # name, input, expected exit code, expected (vaddr, paddr) of each program header
    ("headers far below the code move next to it, with their note", executable(FAR), 0,
     [(0x7D3FF000,) * 2, (0x7D400000,) * 2, (0x7D402000,) * 2, (0x7D3FF114,) * 2, (0, 0)]),
    ("headers already next to the code stay", executable(NEAR), 0,
     [(0x7D3FF000,) * 2, (0x7D400000,) * 2, (0x7D3FF114,) * 2]),
    ("headers a few megabytes below the code stay",
     executable([(PT_LOAD, 0, 0x7D000000, 0x138), (PT_LOAD, 0x1000, 0x7D400000, 0x1606)]), 0,
     [(0x7D000000,) * 2, (0x7D400000,) * 2]),
    ("a single segment stays", executable([(PT_LOAD, 0, 0x08048000, 0x2000)]), 0,
     [(0x08048000,) * 2]),
    ("a shared object is refused", executable(FAR, e_type=3), 1, None),
    ("an x86-64 file is refused", executable(FAR, machine=62), 1, None),
    ("a 64-bit ELF class is refused", executable(FAR, elf_class=2), 1, None),
    ("a file that is no ELF is refused", b"#!/bin/sh\n" + bytes(100), 1, None),
]


def main():
    failures = 0
    for name, data, code, expected in CASES:
        got_code, out = run(data)
        problems = []
        if got_code != code:
            problems.append(f"exit code {got_code}, wanted {code}")
        if out is not None and expected is not None:
            if vaddrs(out) != expected:
                problems.append(f"addresses {[hex(v) for v, _ in vaddrs(out)]}")
            # Only the headers' addresses may change: bytes 8-15 of each program header.
            addresses = {52 + 32 * i + b for i in range(len(expected)) for b in range(8, 16)}
            if len(out) != len(data) or any(
                    out[i] != data[i] for i in range(len(data)) if i not in addresses):
                problems.append("more than the program headers' addresses changed")
            again_code, again = run(out)
            if again_code != 0 or again != out:
                problems.append("a second pass changes it again")
        print(("FAIL " if problems else "ok   ") + name + ("".join(": " + p for p in problems)))
        failures += bool(problems)
    print(f"preloader_layout: {failures} of {len(CASES)} cases failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
