"""A small reader for the parts of a PE file that the static checks look at.

Headers, sections, imports, resources and version blocks; nothing is executed and no Windows
or third-party module is needed.
"""
import struct

MACHINE_I386 = 0x014C
MACHINE_AMD64 = 0x8664
MAGIC_PE32 = 0x10B
MAGIC_PE32_PLUS = 0x20B
SUBSYSTEM_WINDOWS_GUI = 2

DLL_HIGH_ENTROPY_VA = 0x0020
DLL_DYNAMIC_BASE = 0x0040
DLL_NX_COMPAT = 0x0100
DLL_TERMINAL_SERVER_AWARE = 0x8000

FILE_RELOCS_STRIPPED = 0x0001

SCN_MEM_EXECUTE = 0x20000000
SCN_MEM_WRITE = 0x80000000

DIR_IMPORT = 1
DIR_RESOURCE = 2
DIR_SECURITY = 4
DIR_BASERELOC = 5
DIR_DEBUG = 6
DIR_DELAY_IMPORT = 13

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24


class PeError(Exception):
    pass


class Section:
    def __init__(self, name, virtual_size, virtual_address, raw_size, raw_offset, flags):
        self.name = name
        self.virtual_size = virtual_size
        self.virtual_address = virtual_address
        self.raw_size = raw_size
        self.raw_offset = raw_offset
        self.flags = flags


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError("no PE signature")
        (self.machine, sections, self.timestamp, self.symbol_table, self.symbol_count,
         optional_size, self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = self.u16(optional)
        if self.magic not in (MAGIC_PE32, MAGIC_PE32_PLUS):
            raise PeError(f"unknown optional header magic {self.magic:#x}")
        self.is64 = self.magic == MAGIC_PE32_PLUS
        self.subsystem = self.u16(optional + 68)
        self.dll_characteristics = self.u16(optional + 70)
        count_at = optional + (108 if self.is64 else 92)
        directory_count = self.u32(count_at)
        self.directories = [struct.unpack_from("<II", data, count_at + 4 + 8 * i)
                            for i in range(directory_count)]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            name = data[at:at + 8].rstrip(b"\0").decode("ascii", "replace")
            vsize, vaddr, rsize, roff = struct.unpack_from("<IIII", data, at + 8)
            flags = self.u32(at + 36)
            self.sections.append(Section(name, vsize, vaddr, rsize, roff, flags))

    def u16(self, offset):
        return struct.unpack_from("<H", self.data, offset)[0]

    def u32(self, offset):
        return struct.unpack_from("<I", self.data, offset)[0]

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def offset_of(self, rva):
        for section in self.sections:
            if section.virtual_address <= rva < section.virtual_address + max(
                    section.virtual_size, section.raw_size):
                return rva - section.virtual_address + section.raw_offset
        raise PeError(f"RVA {rva:#x} lies in no section")

    def c_string(self, rva):
        start = self.offset_of(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        """{dll name as written: [function names, or '#ordinal']}, in file order."""
        rva, size = self.directory(DIR_IMPORT)
        result = {}
        if rva == 0:
            return result
        at = self.offset_of(rva)
        thunk_size, ordinal_flag = (8, 1 << 63) if self.is64 else (4, 1 << 31)
        while True:
            lookup, _, _, name_rva, address = struct.unpack_from("<IIIII", self.data, at)
            if name_rva == 0:
                break
            functions = []
            thunk = self.offset_of(lookup or address)
            while True:
                value = struct.unpack_from("<Q" if self.is64 else "<I", self.data, thunk)[0]
                if value == 0:
                    break
                if value & ordinal_flag:
                    functions.append(f"#{value & 0xFFFF}")
                else:
                    functions.append(self.c_string((value & 0x7FFFFFFF) + 2))
                thunk += thunk_size
            result[self.c_string(name_rva)] = functions
            at += 20
        return result

    def resources(self):
        """[(type, name, language, bytes)] with ids as ints and names as strings."""
        rva, _ = self.directory(DIR_RESOURCE)
        if rva == 0:
            return []
        base = self.offset_of(rva)
        found = []

        def key(value):
            if value & 0x80000000:
                at = base + (value & 0x7FFFFFFF)
                length = self.u16(at)
                return self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            return value

        def walk(offset, path):
            named, ids = struct.unpack_from("<HH", self.data, base + offset + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * i)
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, path + [key(name)])
                else:
                    data_rva, size = struct.unpack_from("<II", self.data, base + target)
                    start = self.offset_of(data_rva)
                    entry = path + [key(name)]
                    found.append((entry[0], entry[1], entry[2], self.data[start:start + size]))

        walk(0, [])
        return found


def version_tree(block):
    """Parses a VS_VERSIONINFO block into (key, value, children) tuples.

    Text values (type 1) come back as str without their final NUL, binary ones as bytes.
    """
    def parse(at, end):
        length, value_length, kind = struct.unpack_from("<HHH", block, at)
        stop = at + length
        key_start = at + 6
        key_end = key_start
        while block[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = block[key_start:key_end].decode("utf-16-le")
        cursor = (key_end + 2 + 3) & ~3
        if kind == 1:
            raw = block[cursor:cursor + 2 * value_length]
            value = raw.decode("utf-16-le").rstrip("\0")
            cursor += 2 * value_length
        else:
            value = block[cursor:cursor + value_length]
            cursor += value_length
        cursor = (cursor + 3) & ~3
        children = []
        while cursor < min(stop, end):
            child, cursor = parse(cursor, stop)
            children.append(child)
        return (key, value, children), (stop + 3) & ~3

    tree, _ = parse(0, len(block))
    return tree
