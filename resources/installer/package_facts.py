"""What tools/package.sh takes from the exe and derives for the package: version, language and
link time from the exe's own headers, and the product and package codes as name-based UUIDs.

  package_facts.py exe EXE WXS          shell assignments: version, file_version, language,
                                        upgrade_code, product_code, summary_time, epoch, codepage
  package_facts.py fixups WXS MSI       the queries, one a line, that give the database what
                                        WXS asks for and wixl 0.101 drops: short names and the
                                        upgrade's place in the sequence
  package_facts.py package-code WXS MSI the package code of MSI's contents

Reads the PE file by hand (the standard library only), so building the package needs nothing
beyond python3.
"""
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import uuid
import xml.etree.ElementTree as ElementTree

RT_VERSION = 16
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD
# A cabinet stores a file's time as a DOS date, which starts in 1980; the exe's link time is 0
# when SOURCE_DATE_EPOCH was not set.
EARLIEST = 315532800  # 1980-01-01 00:00:00 UTC


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        sections, self.link_time = struct.unpack_from("<HI", data, pe + 6)
        optional_size = struct.unpack_from("<H", data, pe + 20)[0]
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        table = optional + optional_size
        for index in range(sections):
            virtual_size, rva, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * index + 8)
            self.sections.append((rva, max(virtual_size, raw_size), raw))

    def at(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} is in no section")

    def entries(self, directory):
        """A resource directory's entries: (id, offset of what it leads to from the resource
        section's start)."""
        base = self.at(self.resource_rva)
        named, numbered = struct.unpack_from("<HH", self.data, base + directory + 12)
        for index in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * index)
            yield name, target & 0x7FFFFFFF

    def version_resource(self):
        """The first RT_VERSION resource: its language and its bytes."""
        base = self.at(self.resource_rva)
        for kind, names in self.entries(0):
            if kind != RT_VERSION:
                continue
            for _, languages in self.entries(names):
                for language, entry in self.entries(languages):
                    rva, size = struct.unpack_from("<II", self.data, base + entry)
                    return language, self.data[self.at(rva):self.at(rva) + size]
        raise ValueError("the exe has no version block")


def fixed_file_version(block):
    """FILEVERSION of a VS_VERSIONINFO block, as four numbers."""
    key = "VS_VERSION_INFO\0".encode("utf-16-le")
    if block[6:6 + len(key)] != key:
        raise ValueError("the version block does not start with VS_VERSION_INFO")
    fixed = (6 + len(key) + 3) & ~3
    signature, _, most, least = struct.unpack_from("<IIII", block, fixed)
    if signature != FIXED_FILE_INFO_SIGNATURE:
        raise ValueError("the version block has no VS_FIXEDFILEINFO")
    return most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF


WIX = "{http://schemas.microsoft.com/wix/2006/wi}"
# A short name as the Filename data type takes it: 8.3, none of the characters it forbids.
SHORT_NAME = re.compile(r'^[^\\?|><:/*"+,;=\[\] .]{1,8}(\.[^\\?|><:/*"+,;=\[\] .]{1,3})?$')


def product(wxs):
    return ElementTree.parse(wxs).getroot().find(WIX + "Product")


def upgrade_code(wxs):
    return uuid.UUID(product(wxs).get("UpgradeCode"))


def sequence(msi, name):
    """The rows of one sequence table as action -> number."""
    with tempfile.TemporaryDirectory() as work:  # msiinfo writes a table's streams here
        text = subprocess.run(["msiinfo", "export", os.path.abspath(msi), name], check=True,
                              capture_output=True, text=True, cwd=work).stdout
    rows = [line.split("\t") for line in text.replace("\r", "").split("\n")[3:] if line]
    return {row[0]: int(row[2]) for row in rows}


def fixups(wxs, msi):
    """What WXS asks for and wixl drops, as msibuild queries. Every File, Directory and Shortcut
    with a long name must give its ShortName, which goes in as the "short|long" pair."""
    queries = []
    tables = {"File": ("File", "FileName"), "Directory": ("Directory", "DefaultDir"),
              "Shortcut": ("Shortcut", "Name")}
    for element in product(wxs).iter():
        kind = element.tag[len(WIX):] if element.tag.startswith(WIX) else None
        if kind not in tables or element.get("Name") is None:
            continue
        key, column = tables[kind]
        name, short, ident = element.get("Name"), element.get("ShortName"), element.get("Id")
        # The root's DefaultDir is no file name but the word Windows Installer takes for it.
        if (SHORT_NAME.match(name) and short is None) or (ident == "TARGETDIR" and name == "SourceDir"):
            continue
        if short is None or not SHORT_NAME.match(short) or "'" in name + ident:
            raise ValueError(f"{kind} {ident}: the long name {name!r} needs a valid ShortName "
                             f"(8.3), not {short!r}")
        queries.append(f"UPDATE `{key}` SET `{column}` = '{short}|{name}' WHERE `{key}` = '{ident}'")
    upgrade = product(wxs).find(WIX + "MajorUpgrade")
    schedule = upgrade.get("Schedule", "afterInstallValidate") if upgrade is not None else None
    if schedule == "afterInstallInitialize":
        # Right after InstallInitialize, with nothing between (as ICE63 allows it there).
        after = sequence(msi, "InstallExecuteSequence")["InstallInitialize"]
        queries.append("UPDATE `InstallExecuteSequence` SET `Sequence` = "
                       f"{after + 1} WHERE `Action` = 'RemoveExistingProducts'")
    elif schedule not in (None, "afterInstallValidate"):
        raise ValueError(f"MajorUpgrade Schedule {schedule!r} is not one this build applies")
    return queries


def braced(value):
    return "{" + str(value).upper() + "}"


def exe_facts(exe, wxs):
    with open(exe, "rb") as handle:
        pe = Pe(handle.read())
    language, block = pe.version_resource()
    major, minor, build, revision = fixed_file_version(block)
    # Windows Installer compares three fields and ignores a fourth: a release that changed only
    # the fourth would never replace the one before.
    if revision != 0 or major > 255 or minor > 255:
        raise ValueError(f"version {major}.{minor}.{build}.{revision} cannot be a package's: "
                         "Windows Installer takes major and minor up to 255 and ignores a fourth field")
    version = f"{major}.{minor}.{build}"
    code = upgrade_code(wxs)
    epoch = max(pe.link_time, EARLIEST)
    return {
        "version": version,
        "file_version": f"{major}.{minor}.{build}.{revision}",
        "language": str(language),
        "upgrade_code": braced(code),
        # One product code per version, the same for every build of it.
        "product_code": braced(uuid.uuid5(code, "ProductCode " + version)),
        # The summary's times, as an .idt file writes them (read as local time: TZ=UTC).
        "summary_time": time.strftime("%Y/%m/%d %H:%M:%S", time.gmtime(epoch)),
        "epoch": str(epoch),
        # wixl writes no code page into the database; tools/package.sh applies this one.
        "codepage": product(wxs).get("Codepage", "0"),
    }


def package_code(wxs, msi):
    with open(msi, "rb") as handle:
        digest = hashlib.sha256(handle.read()).hexdigest()
    return braced(uuid.uuid5(upgrade_code(wxs), "PackageCode " + digest))


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "exe":
            for name, value in exe_facts(argv[2], argv[3]).items():
                print(f"{name}='{value}'")
        elif len(argv) == 4 and argv[1] == "fixups":
            print("\n".join(fixups(argv[2], argv[3])))
        elif len(argv) == 4 and argv[1] == "package-code":
            print(package_code(argv[2], argv[3]))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (OSError, ValueError, KeyError, struct.error, subprocess.CalledProcessError) as error:
        print(f"package_facts: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
