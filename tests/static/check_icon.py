#!/usr/bin/env python3
"""The committed application icon is what resources/make_icon.py draws.

Compares image by image: bitmaps byte for byte, PNG images by their header and pixel rows, so
that another zlib compressing the same pixels differently does not count as a change.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ICON = os.path.join(REPO, "resources", "PcSecurityCheck.ico")
SCRIPT = os.path.join(REPO, "resources", "make_icon.py")


def images(data):
    """[(width, height, payload)], PNG payloads reduced to IHDR plus the inflated pixel rows."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if (reserved, kind) != (0, 1):
        raise ValueError("not an icon file")
    result = []
    for i in range(count):
        width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        payload = data[offset:offset + size]
        if payload.startswith(b"\x89PNG\r\n\x1a\n"):
            at, header, idat = 8, b"", b""
            while at < len(payload):
                length, chunk = struct.unpack_from(">I4s", payload, at)
                body = payload[at + 8:at + 8 + length]
                if chunk == b"IHDR":
                    header = body
                elif chunk == b"IDAT":
                    idat += body
                at += 12 + length
            payload = header + zlib.decompress(idat)
        result.append((width or 256, height or 256, payload))
    return result


def main():
    with tempfile.TemporaryDirectory() as work:
        fresh = os.path.join(work, "icon.ico")
        subprocess.run([sys.executable, SCRIPT, fresh], check=True)
        with open(fresh, "rb") as handle:
            drawn = images(handle.read())
    with open(ICON, "rb") as handle:
        committed = images(handle.read())
    failures = []
    if [(w, h) for w, h, _ in drawn] != [(w, h) for w, h, _ in committed]:
        failures.append(f"sizes differ: drawn {[w for w, _, _ in drawn]}, "
                        f"committed {[w for w, _, _ in committed]}")
    else:
        for (width, _, a), (_, _, b) in zip(drawn, committed):
            if a != b:
                failures.append(f"{width} px image differs from what make_icon.py draws")
    sizes = sorted(w for w, _, _ in committed)
    if not sizes or sizes[0] > 16 or sizes[-1] < 256:
        failures.append(f"icon sizes {sizes} do not span 16 to 256 pixels")
    for failure in failures:
        print("FAIL icon: " + failure)
    print(f"check_icon: sizes {sizes}, {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
