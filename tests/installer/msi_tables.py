"""The package's tables, read with msitools' msiinfo, and its streams as stored, against what IT
and Windows Installer need.

  msi_tables.py check MSI EXE          MSI holds EXE as the package must: per machine, the file,
                                       folder, shortcut, version, upgrade and downgrade rules,
                                       its texts in Korean in code page 949
  msi_tables.py pair OLDER.msi NEWER.msi  NEWER is the next version of the same product
  msi_tables.py title                  the product's name, the window's title, as the package
                                       must give it

Prints one line per case, PASS or FAIL with what was found, and exits 1 if any failed.
"""
import filecmp
import os
import re
import subprocess
import sys
import tempfile

import pefile

import msi_streams

UPGRADE_CODE = "{776B4018-F01E-4174-B441-486B09A8C849}"
# The window's title, the form's caption: the product's name wherever IT and users see it.
TITLE = "Norvale Corp. PC 보안프로그램 설치 점검"
DOWNGRADE_MESSAGE = ("이 PC에는 [ProductName]의 새 버전이 이미 설치되어 있습니다. "
                     "이 버전으로 되돌리려면 먼저 새 버전을 제거하시기 바랍니다.")
PACKAGE_COMMENTS = "이 설치 패키지는 Norvale Corp. PC 보안프로그램 설치 점검을 이 PC에 설치합니다."
SHORTCUT_NAME = "PCSCHECK|" + TITLE
CODEPAGE, LANGUAGE = 949, "1042"
MANUFACTURER = "Norvale Corp."
ORGANISATION_FOLDER = "Norvale Corp"
# Upgrade table attributes.
ONLY_DETECT, VERSION_MIN_INCLUSIVE, VERSION_MAX_INCLUSIVE = 0x2, 0x100, 0x200
COMPONENT_64BIT, COMPONENT_PERMANENT = 0x100, 0x10
# The Word Count summary property: set, this bit says the package needs no elevation (per user).
NO_ELEVATION = 0x8
PER_USER_FOLDERS = {"AppDataFolder", "LocalAppDataFolder", "PersonalFolder", "DesktopFolder",
                    "StartMenuFolder", "StartupFolder", "FavoritesFolder", "TemplateFolder"}


def table(msi, name):
    """The rows of one table as dicts by column name."""
    # msiinfo writes the streams of a table it exports into the current folder.
    with tempfile.TemporaryDirectory() as work:
        text = subprocess.run(["msiinfo", "export", os.path.abspath(msi), name], check=True,
                              capture_output=True, text=True, encoding="utf-8", cwd=work).stdout
    lines = text.replace("\r\n", "\n").split("\n")
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def database_codepage(msi):
    """The code page the database's strings are in (0: none), as _ForceCodepage exports it."""
    with tempfile.TemporaryDirectory() as work:
        text = subprocess.run(["msiinfo", "export", os.path.abspath(msi), "_ForceCodepage"], check=True,
                              capture_output=True, text=True, cwd=work).stdout
    found = re.search(r"^(\d+)\t_ForceCodepage", text.replace("\r", ""), re.MULTILINE)
    return found.group(1) if found else None


# A short name as the Filename data type takes it: 8.3, none of the characters it forbids.
SHORT_NAME = re.compile(r'^[^\\?|><:/*"+,;=\[\] .]{1,8}(\.[^\\?|><:/*"+,;=\[\] .]{1,3})?$')


def unpaired_names(files, directories, shortcuts):
    """The names that are neither a valid short name nor a "short|long" pair with a valid short
    part (ICE03's Filename rule), in Latin letters. A folder's DefaultDir may add ":source"; "." keeps the parent's
    folder, and the root's is the word SourceDir."""
    names = [("File", row["File"], row["FileName"]) for row in files]
    names += [("Shortcut", row["Shortcut"], row["Name"]) for row in shortcuts]
    for row in directories.values():
        for name in row["DefaultDir"].split(":"):
            if name != "." and not (not row["Directory_Parent"] and name.lower() == "sourcedir"):
                names.append(("Directory", row["Directory"], name))
    return [f"{kind} {key}: {name!r}" for kind, key, name in names
            if not SHORT_NAME.match(name.split("|")[0]) or not name.split("|")[0].isascii() or name.count("|") > 1
            or ("|" in name and not name.split("|")[1])]


def table_names(msi):
    text = subprocess.run(["msiinfo", "tables", os.path.abspath(msi)], check=True,
                          capture_output=True, text=True).stdout
    return [name for name in text.split() if name not in ("_ForceCodepage", "_SummaryInformation")]


def summary(msi):
    """The summary's properties by id, its strings read in its own code page (property 1)."""
    stored = msi_streams.summary(msi)
    encoding = f"cp{stored.get(1, 0)}"
    return {key: value.decode(encoding, errors="replace") if isinstance(value, bytes) else str(value)
            for key, value in stored.items()}


def pool_faults(msi):
    """What is wrong with the Korean texts as the string pool stores them: each must be there in
    code page 949, no string in UTF-8 or in any other code page, and nothing else outside ASCII."""
    codepage, strings = msi_streams.string_pool(msi)
    wanted = {text.encode(f"cp{CODEPAGE}") for text in (TITLE, DOWNGRADE_MESSAGE, SHORTCUT_NAME)}
    faults = [f"the pool's code page is {codepage}"] if codepage != CODEPAGE else []
    faults += [f"no {text.decode(f'cp{CODEPAGE}')!r} in code page {CODEPAGE}" for text in wanted if text not in strings]
    faults += [f"a string outside ASCII that is none of the texts: {text!r}" for text in strings
               if any(byte >= 0x80 for byte in text) and text not in wanted]
    return faults


def references_left(msi):
    """Every table cell that still holds a !(loc.Id) reference of the source."""
    found = []
    for name in table_names(msi):
        for row in table(msi, name):
            found += [f"{name}.{column}: {value}" for column, value in row.items() if "!(loc." in value]
    return found


def properties(msi):
    return {row["Property"]: row["Value"] for row in table(msi, "Property")}


def exe_version(exe):
    """FILEVERSION as four numbers, and the version resource's language."""
    pe = pefile.PE(exe)
    fixed = pe.VS_FIXEDFILEINFO[0]
    version = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
               fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id == pefile.RESOURCE_TYPE["RT_VERSION"]:
            return version, kind.directory.entries[0].directory.entries[0].id
    raise ValueError(f"{exe} has no version block")


def long_name(name):
    """The long part of a "short|long" name (or the name, when it has one part)."""
    return (name or "").split("|")[-1]


def next_action(sequence, action):
    """The action that comes right after ACTION in a sequence table, if any."""
    later = sorted((number, name) for name, number in sequence.items() if number > sequence.get(action, 1 << 30))
    return later[0][1] if later else None


def version_key(text):
    return tuple(int(part) for part in text.split("."))


def holds_exe(msi, exe):
    """Whether the package's cabinet holds EXE byte for byte (msiextract lays out its folders)."""
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["msiextract", "-C", work, msi], check=True, capture_output=True)
        found = [os.path.join(folder, name) for folder, _, names in os.walk(work) for name in names]
        return (len(found) == 1 and filecmp.cmp(found[0], exe, shallow=False)), \
            [os.path.relpath(path, work) for path in found]


def check(msi, exe):
    props = properties(msi)
    info = summary(msi)
    files = table(msi, "File")
    components = {row["Component"]: row for row in table(msi, "Component")}
    directories = {row["Directory"]: row for row in table(msi, "Directory")}
    shortcuts = table(msi, "Shortcut")
    upgrades = table(msi, "Upgrade")
    conditions = table(msi, "LaunchCondition")
    execute = {row["Action"]: int(row["Sequence"]) for row in table(msi, "InstallExecuteSequence")}
    interface = {row["Action"]: int(row["Sequence"]) for row in table(msi, "InstallUISequence")}
    (major, minor, build, revision), language = exe_version(exe)
    version = f"{major}.{minor}.{build}"
    the_file = files[0] if len(files) == 1 else {}
    component = components.get(the_file.get("Component_"), {})
    folder = directories.get(component.get("Directory_"), {})
    shortcut = shortcuts[0] if len(shortcuts) == 1 else {}
    features = table(msi, "Feature")
    with open(exe, "rb") as handle:
        caption_in_exe = (TITLE + "\0").encode("utf-16-le") in handle.read()
    stored = msi_streams.summary(msi)
    pool = pool_faults(msi)
    left = references_left(msi)
    older = [row for row in upgrades if row["ActionProperty"] == "WIX_UPGRADE_DETECTED"]
    newer = [row for row in upgrades if row["ActionProperty"] == "WIX_DOWNGRADE_DETECTED"]
    older = older[0] if len(older) == 1 else {}
    newer = newer[0] if len(newer) == 1 else {}
    secure = props.get("SecureCustomProperties", "").split(";")
    held, extracted = holds_exe(msi, exe)
    used_folders = {row["Directory_"] for row in components.values()} | \
        {row["Directory_"] for row in shortcuts}

    # name | passed | what was found
    cases = [
        ("per machine: ALLUSERS is 1", props.get("ALLUSERS") == "1" and "MSIINSTALLPERUSER" not in props,
         f"ALLUSERS={props.get('ALLUSERS')!r} MSIINSTALLPERUSER={props.get('MSIINSTALLPERUSER')!r}"),
        ("per machine: the package asks for elevation", not int(info.get(15, "0")) & NO_ELEVATION,
         f"word count {info.get(15)}"),
        ("no per-user parts: no registry values, no per-user folder",
         not table(msi, "Registry") and not PER_USER_FOLDERS & set(directories),
         f"{len(table(msi, 'Registry'))} registry rows, folders {sorted(directories)}"),
        ("a 32-bit package", info.get(7, "").split(";")[0] == "Intel" and not
         any(int(row["Attributes"] or 0) & COMPONENT_64BIT for row in components.values()),
         f"template {info.get(7)!r}"),
        ("Korean: ProductLanguage 1042, and the template's one language", props.get("ProductLanguage") == LANGUAGE
         and info.get(7) == f"Intel;{LANGUAGE}", f"ProductLanguage {props.get('ProductLanguage')!r}, template {info.get(7)!r}"),
        ("the product's name is the window's title, by the organisation", props.get("ProductName") == TITLE and
         props.get("Manufacturer") == MANUFACTURER, f"{props.get('ProductName')!r} by {props.get('Manufacturer')!r}"),
        ("the window's title is the shipped exe's caption", caption_in_exe,
         f"the exe holds no UTF-16 {TITLE!r}"),
        ("the feature's title is the window's title", [row["Title"] for row in features] == [TITLE], f"{features}"),
        ("the summary's subject is the product's name, its comments Korean, in code page 949",
         stored.get(1) == CODEPAGE and stored.get(3) == TITLE.encode(f"cp{CODEPAGE}")
         and stored.get(6) == PACKAGE_COMMENTS.encode(f"cp{CODEPAGE}"),
         f"code page {stored.get(1)}, subject {stored.get(3)!r}, comments {stored.get(6)!r}"),
        ("the string pool holds the Korean texts in code page 949, and nothing else outside ASCII", not pool,
         f"{pool}"),
        ("no text is left a reference to the localization file", not left, f"{left}"),
        ("one file, PcSecurityCheck.exe, the exe's size", long_name(the_file.get("FileName")) == "PcSecurityCheck.exe"
         and the_file.get("FileSize") == str(os.path.getsize(exe)), f"{files}"),
        ("the file's version and language are the exe's",
         the_file.get("Version") == f"{major}.{minor}.{build}.{revision}" and the_file.get("Language") == str(language),
         f"{the_file.get('Version')!r} {the_file.get('Language')!r}, exe {major}.{minor}.{build}.{revision} {language}"),
        ("no file hash for the versioned exe", not table(msi, "MsiFileHash"), f"{table(msi, 'MsiFileHash')}"),
        ("the cabinet holds the exe byte for byte", held, f"extracted {extracted}"),
        ("the exe's component keys on it, removable, 32-bit",
         component.get("KeyPath") == the_file.get("File") and component.get("ComponentId", "").startswith("{")
         and not int(component.get("Attributes") or 0) & (COMPONENT_PERMANENT | COMPONENT_64BIT),
         f"{component}"),
        ("the folder: the organisation's, in the 32-bit Program Files", long_name(folder.get("DefaultDir")) == ORGANISATION_FOLDER
         and folder.get("Directory_Parent") == "ProgramFilesFolder", f"{folder}"),
        ("only that folder and the Start menu are used", used_folders == {folder.get("Directory"), "ProgramMenuFolder"},
         f"{sorted(used_folders)}"),
        ("one Start-menu shortcut, named and described by the window's title, its short name Latin",
         shortcut.get("Directory_") == "ProgramMenuFolder" and shortcut.get("Name") == SHORTCUT_NAME
         and shortcut.get("Description") == TITLE, f"{shortcuts}"),
        ("every file, folder and shortcut name is short or a short|long pair",
         not unpaired_names(files, directories, shortcuts), f"{unpaired_names(files, directories, shortcuts)}"),
        ("the database's code page is 949, as the summary's", database_codepage(msi) == str(CODEPAGE)
         and info.get(1) == str(CODEPAGE), f"_ForceCodepage {database_codepage(msi)}, summary {info.get(1)}"),
        ("the shortcut's target is the exe (not advertised)", shortcut.get("Target") == f"[#{the_file.get('File')}]"
         and shortcut.get("Component_") == the_file.get("Component_")
         and shortcut.get("WkDir") == folder.get("Directory"), f"{shortcut}"),
        ("the product version is the exe's", props.get("ProductVersion") == version and revision == 0,
         f"{props.get('ProductVersion')!r}, exe {major}.{minor}.{build}.{revision}"),
        ("the upgrade code is the product's fixed one", props.get("UpgradeCode") == UPGRADE_CODE,
         f"{props.get('UpgradeCode')!r}"),
        ("the product and package codes are GUIDs", all(
            len(code) == 38 and code.startswith("{") and code.upper() == code and code != "{" + "0" * 8 + "-0000-0000-0000-" + "0" * 12 + "}"
            for code in (props.get("ProductCode", ""), info.get(9, ""))), f"{props.get('ProductCode')} {info.get(9)}"),
        ("older versions are found to be replaced", older.get("UpgradeCode") == UPGRADE_CODE and not older.get("VersionMin")
         and older.get("VersionMax") == version and not int(older.get("Attributes") or 0) & (ONLY_DETECT | VERSION_MAX_INCLUSIVE),
         f"{older}"),
        ("newer versions are found, only to stop", newer.get("UpgradeCode") == UPGRADE_CODE and newer.get("VersionMin") == version
         and not newer.get("VersionMax") and int(newer.get("Attributes") or 0) & ONLY_DETECT
         and not int(newer.get("Attributes") or 0) & VERSION_MIN_INCLUSIVE, f"{newer}"),
        ("both findings reach the server side", {"WIX_UPGRADE_DETECTED", "WIX_DOWNGRADE_DETECTED"} <= set(secure),
         f"{secure}"),
        ("a newer version stops the install with the Korean message, naming the product",
         [row["Description"] for row in conditions if row["Condition"] == "NOT WIX_DOWNGRADE_DETECTED"]
         == [DOWNGRADE_MESSAGE], f"{conditions}"),
        # Inside the install's transaction, so that Windows Installer rolls the removal back when
        # the new version fails: right after InstallInitialize, with no action between (ICE63).
        ("the old version goes inside the install's transaction, right after InstallInitialize",
         {"FindRelatedProducts", "RemoveExistingProducts"} <= set(execute) and "FindRelatedProducts" in interface
         and execute.get("InstallValidate", 0) < execute.get("InstallInitialize", 0)
         and next_action(execute, "InstallInitialize") == "RemoveExistingProducts",
         f"InstallInitialize at {execute.get('InstallInitialize')}, RemoveExistingProducts at "
         f"{execute.get('RemoveExistingProducts')}, after it {next_action(execute, 'InstallInitialize')}"),
        ("the summary's times are fixed", info.get(12) == info.get(13) and info.get(12) is not None,
         f"created {info.get(12)}, saved {info.get(13)}"),
    ]
    return report(cases)


def pair(older, newer):
    old, new = properties(older), properties(newer)
    old_code, new_code = summary(older).get(9), summary(newer).get(9)
    cases = [
        ("the same upgrade code", old.get("UpgradeCode") == new.get("UpgradeCode") == UPGRADE_CODE,
         f"{old.get('UpgradeCode')} {new.get('UpgradeCode')}"),
        ("a higher version", version_key(new["ProductVersion"]) > version_key(old["ProductVersion"]),
         f"{old['ProductVersion']} -> {new['ProductVersion']}"),
        ("another product code", old["ProductCode"] != new["ProductCode"], f"{old['ProductCode']} -> {new['ProductCode']}"),
        ("another package code", old_code != new_code, f"{old_code} -> {new_code}"),
    ]
    return report(cases)


def report(cases):
    failed = 0
    for name, passed, found in cases:
        print(f"{'PASS' if passed else 'FAIL'} {name}" + ("" if passed else f"\n       found: {found}"))
        failed += not passed
    return 1 if failed else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "check":
        return check(argv[2], argv[3])
    if len(argv) == 4 and argv[1] == "pair":
        return pair(argv[2], argv[3])
    if len(argv) == 2 and argv[1] == "title":
        print(TITLE)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
