"""The package's streams as its file stores them, read with olefile: the string pool's code page
and strings as bytes, and the summary's properties with its strings as bytes, so that a test
sees the code page they are written in rather than what a tool turns them into.
"""
import struct

import olefile

# A table's stream name is packed: two characters of this alphabet in one (0x3800 on), one alone
# from 0x4800, and 0x4840 before the name of a table's stream.
ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz._"
SUMMARY = "\x05SummaryInformation"


def stream_name(packed):
    name = ""
    for char in packed:
        code = ord(char)
        if 0x3800 <= code < 0x4800:
            name += ALPHABET[(code - 0x3800) & 0x3F] + ALPHABET[(code - 0x3800) >> 6]
        elif 0x4800 <= code < 0x4840:
            name += ALPHABET[code - 0x4800]
        elif code == 0x4840:
            name += "!"  # a table's stream
        else:
            name += char
    return name


def string_pool(msi):
    """The string pool's code page and its strings, as bytes, in the order of their ids (an
    unused id is an empty string). _StringPool holds the code page, then a length and a
    reference count for each string; _StringData the strings one after another."""
    with olefile.OleFileIO(msi) as storage:
        streams = {stream_name(path[0]): path for path in storage.listdir(streams=True) if len(path) == 1}
        pool = storage.openstream(streams["!_StringPool"]).read()
        data = storage.openstream(streams["!_StringData"]).read()
    header = struct.unpack_from("<I", pool, 0)[0]
    strings, at, offset = [], 4, 0
    while at + 4 <= len(pool):
        length, references = struct.unpack_from("<HH", pool, at)
        at += 4
        if length == 0 and references != 0:
            # A string of 64 KiB or more: the high word here, the low word in the next entry.
            high = references
            low, references = struct.unpack_from("<HH", pool, at)
            at += 4
            length = (high << 16) | low
        strings.append(data[offset:offset + length])
        offset += length
    return header & 0xFFFF, strings


def summary(msi):
    """The summary's properties by id: numbers as numbers, strings as their stored bytes."""
    with olefile.OleFileIO(msi) as storage:
        return storage.getproperties(SUMMARY, convert_time=False, no_conversion=[12, 13])
