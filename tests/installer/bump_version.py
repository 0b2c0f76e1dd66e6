"""Makes the next release's exe for the upgrade test: a copy of the shipped exe whose version
block says MAJOR.MINOR.BUILD+1, in its fixed part and in its strings. Nothing else changes.

  bump_version.py IN.exe OUT.exe
"""
import sys

import pefile


def version_block(pe):
    """The version resource's file offset and size."""
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != pefile.RESOURCE_TYPE["RT_VERSION"]:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                return pe.get_offset_from_rva(data.OffsetToData), data.Size
    raise SystemExit("bump_version: no version block")


def main(source, target):
    pe = pefile.PE(source)
    start, size = version_block(pe)
    fixed = pe.VS_FIXEDFILEINFO[0]
    old = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16)
    new = (old[0], old[1], old[2] + 1)
    for field in ("FileVersionLS", "ProductVersionLS"):
        setattr(fixed, field, (new[2] << 16) | (getattr(fixed, field) & 0xFFFF))
    data = bytearray(pe.write())
    # The strings hold the version as the project writes it, without a fourth field.
    before = ".".join(map(str, old)).encode("utf-16-le") + b"\0\0"
    after = ".".join(map(str, new)).encode("utf-16-le") + b"\0\0"
    if len(before) != len(after):
        raise SystemExit("bump_version: the new version string is longer than the old")
    block = bytes(data[start:start + size])
    if block.count(before) != 2:
        raise SystemExit(f"bump_version: expected FileVersion and ProductVersion strings {old}")
    data[start:start + size] = block.replace(before, after)
    with open(target, "wb") as handle:
        handle.write(data)
    print(".".join(map(str, new)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
