"""What tools/package.sh takes from the exe and derives for the package: version, language and
link time from the exe's own headers, the product and package codes as name-based UUIDs, and
what the WiX source asks for and wixl 0.101 drops, as msibuild's queries and tables.

  package_facts.py exe EXE WXS          shell assignments: version, file_version, language,
                                        upgrade_code, product_code, summary_time, epoch, codepage
  package_facts.py neutral MSI          fails unless every string of MSI is ASCII, so that it
                                        reads the same in every code page
  package_facts.py fixups WXS MSI       the queries, one a line, that give the database what
                                        WXS asks for and wixl 0.101 drops: short names and the
                                        upgrade's place in the sequence
  package_facts.py texts WXS WXL MSI    the queries, one a line, that put WXL's strings in place
                                        of WXS's !(loc.Id) references in every table; fails
                                        unless the database's code page is already WXL's
  package_facts.py summary WXS WXL MSI CODE TIME
                                        MSI's summary as an .idt file, on stdout: WXL's strings
                                        in its references, in the summary's code page, the
                                        template's languages WXS's, CODE the package code and
                                        TIME its created and saved times
  package_facts.py package-code WXS MSI the package code of MSI's contents

Reads the PE file by hand and the databases through msitools' msiinfo (the standard library
only), so building the package needs nothing beyond python3 and msitools.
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
WXL = "{http://schemas.microsoft.com/wix/2006/localization}"
# A reference to a localization string, as WiX 3 writes it in any attribute.
LOC = re.compile(r"!\(loc\.([A-Za-z_][A-Za-z0-9_.]*)\)")
# A short name as the Filename data type takes it: 8.3, none of the characters it forbids.
SHORT_NAME = re.compile(r'^[^\\?|><:/*"+,;=\[\] .]{1,8}(\.[^\\?|><:/*"+,;=\[\] .]{1,3})?$')


def product(wxs):
    return ElementTree.parse(wxs).getroot().find(WIX + "Product")


def upgrade_code(wxs):
    return uuid.UUID(product(wxs).get("UpgradeCode"))


def export(msi, name):
    """One table as msiinfo exports it, as bytes: UTF-8 for the tables, the summary's strings
    as they are stored."""
    with tempfile.TemporaryDirectory() as work:  # msiinfo writes a table's streams here
        return subprocess.run(["msiinfo", "export", os.path.abspath(msi), name], check=True,
                              capture_output=True, cwd=work).stdout


def table(msi, name):
    """A table's columns, their types, its key columns and its rows (dicts by column)."""
    lines = export(msi, name).decode("utf-8").replace("\r", "").split("\n")
    columns, types, keys = lines[0].split("\t"), lines[1].split("\t"), lines[2].split("\t")[1:]
    return columns, types, keys, [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def table_names(msi):
    text = subprocess.run(["msiinfo", "tables", os.path.abspath(msi)], check=True,
                          capture_output=True, text=True).stdout
    return [name for name in text.split() if name not in ("_ForceCodepage", "_SummaryInformation")]


def database_codepage(msi):
    """The code page of the database's strings, "0" while none is set."""
    found = re.search(rb"^(\d+)\t_ForceCodepage", export(msi, "_ForceCodepage").replace(b"\r", b""), re.MULTILINE)
    return found.group(1).decode() if found else "0"


def sequence(msi, name):
    """The rows of one sequence table as action -> number."""
    return {row["Action"]: int(row["Sequence"]) for row in table(msi, name)[3]}


def neutral(msi):
    """Refuses a database with any string outside ASCII, in a table or in the summary: its code
    page is about to be set, and bytes written in another one would change their meaning."""
    for name in table_names(msi) + ["_SummaryInformation"]:
        data = export(msi, name)
        if any(byte >= 0x80 for byte in data):
            raise ValueError(f"wixl wrote a string outside ASCII in {name}: only the localization "
                             "file's strings may be, since they go in after the code page")


def localization(wxs, wxl):
    """The strings of the localization file WXL by Id, once its code page and language are
    checked to be those WXS gives the package."""
    root = ElementTree.parse(wxl).getroot()
    package = product(wxs).find(WIX + "Package")
    if root.tag != WXL + "WixLocalization":
        raise ValueError(f"{wxl} is no WiX localization file")
    wanted = {"Codepage": (product(wxs).get("Codepage"), package.get("SummaryCodepage")),
              "Language": (product(wxs).get("Language"), package.get("Languages"))}
    for name, values in wanted.items():
        if any(value != root.get(name) for value in values):
            raise ValueError(f"{wxl}: {name} {root.get(name)!r}, but the package's is {values}")
    strings = {}
    for element in root.iter(WXL + "String"):
        ident, text = element.get("Id"), element.text or ""
        if ident in strings:
            raise ValueError(f"{wxl}: the string {ident!r} is there twice")
        # msibuild's queries quote a string in apostrophes and know no way to write one inside.
        if "'" in text or LOC.search(text):
            raise ValueError(f"{wxl}: the string {ident!r} holds an apostrophe or a reference")
        strings[ident] = text
    return root.get("Codepage"), strings


def localized(text, strings, where):
    def replace(match):
        if match.group(1) not in strings:
            raise ValueError(f"{where}: the localization file has no string {match.group(1)!r}")
        return strings[match.group(1)]
    return LOC.sub(replace, text)


def width(kind):
    """The most characters a column of this type (s72, L255, l0, ...) holds; 0 for any."""
    return int(kind[1:]) if kind[:1] in "sSlL" and kind[1:].isdigit() else 0


def texts(wxs, wxl, msi):
    """The queries that put the localization's strings in place of the references, table by
    table and row by row. The database's code page must be the localization's by now: a string
    written in another one would not read back."""
    codepage, strings = localization(wxs, wxl)
    if database_codepage(msi) != codepage:
        raise ValueError(f"the database's code page is {database_codepage(msi)}, not {codepage}: "
                         "it must be set before any text goes in")
    queries = []
    for name in table_names(msi):
        columns, types, keys, rows = table(msi, name)
        kinds = dict(zip(columns, types))
        for row in rows:
            changed = {column: localized(value, strings, f"{name}.{column}")
                       for column, value in row.items() if LOC.search(value)}
            if not changed:
                continue
            for column, value in changed.items():
                if column in keys or 0 < width(kinds[column]) < len(value):
                    raise ValueError(f"{name}.{column}: {value!r} is a key or longer than {kinds[column]}")
            if any("'" in row[key] for key in keys):
                raise ValueError(f"{name}: a key with an apostrophe: {row}")
            where = " AND ".join(f"`{key}` = " + (row[key] if kinds[key][:1] in "iI" else f"'{row[key]}'")
                                 for key in keys)
            values = ", ".join(f"`{column}` = '{value}'" for column, value in changed.items())
            queries.append(f"UPDATE `{name}` SET {values} WHERE {where}")
    return queries


def summary(wxs, wxl, msi, code, saved):
    """The summary as an .idt file: its strings with the localization's in their references,
    written in the summary's code page (msibuild stores a summary string's bytes as they come);
    the template's languages the Package's (wixl writes 1033); CODE the package code (property
    9); SAVED the created and saved times (12, 13), read as local time."""
    _, strings = localization(wxs, wxl)
    languages = product(wxs).find(WIX + "Package").get("Languages")
    lines = export(msi, "_SummaryInformation").split(b"\r\n")
    rows = [line.split(b"\t", 1) for line in lines[3:] if line]
    # The code page comes first (property 1, a number); the strings are in it.
    encoding = "cp" + dict(rows)[b"1"].decode("ascii")
    values = {int(key): value.decode(encoding) for key, value in rows}
    values[7] = values[7].split(";")[0] + ";" + languages
    values.update({9: code, 12: saved, 13: saved})
    out = lines[:3] + [key + b"\t" + localized(values[int(key)], strings, f"summary {int(key)}").encode(encoding)
                       for key, _ in rows]
    return b"\r\n".join(out) + b"\r\n"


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
        elif len(argv) == 3 and argv[1] == "neutral":
            neutral(argv[2])
        elif len(argv) == 4 and argv[1] == "fixups":
            print("\n".join(fixups(argv[2], argv[3])))
        elif len(argv) == 5 and argv[1] == "texts":
            print("\n".join(texts(argv[2], argv[3], argv[4])))
        elif len(argv) == 7 and argv[1] == "summary":
            sys.stdout.buffer.write(summary(*argv[2:7]))
        elif len(argv) == 4 and argv[1] == "package-code":
            print(package_code(argv[2], argv[3]))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (OSError, ValueError, KeyError, UnicodeError, struct.error, ElementTree.ParseError,
            subprocess.CalledProcessError) as error:
        print(f"package_facts: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
