"""A Wine prefix's files and registry, saved and compared: what a package left behind.

  prefix_state.py save PREFIX STATE.json
  prefix_state.py compare BEFORE.json AFTER.json NAME...
  prefix_state.py products PREFIX UPGRADE_CODE
  prefix_state.py entry PREFIX PRODUCT_CODE
  prefix_state.py packed GUID
  prefix_state.py exported FILE.reg NAME

The prefix's wineserver must have ended, so that its registry files are written. compare prints
every difference and exits 1 if any is the package's: anything new or changed, unless it is
one of the kinds listed in EXCUSED and does not name the package. NAME... are what names
it: product, upgrade and component codes (in the braced and in Windows Installer's packed form),
file and folder names. products prints the products installed under an upgrade code as Windows
Installer registers them, one "CODE VERSION NAME" line each (version and name from the entry in
Programs and Features); entry prints the product's entry in Programs and Features, "view=" the
registry views that hold it (32-bit, 64-bit) and one NAME=DATA line per value, data as the
registry file writes it; packed prints a GUID in Windows Installer's packed form; exported
prints the string value NAME of a key that regedit /E wrote to FILE.reg (UTF-16, as Windows'
regedit writes it).
"""
import json
import os
import re
import sys

REGISTRY_FILES = ("system.reg", "user.reg", "userdef.reg")
# Wine's own marks, and the registry files, compared as the registry.
SKIPPED_FILES = {".update-timestamp", ".pcsc-prefix-ready", *REGISTRY_FILES}

# What a clean uninstall may still leave: why, whether only while nothing is in it, which entries.
EXCUSED = (
    # Windows Installer's own cache folder and bookkeeping keys, and the 32-bit view's key of
    # Programs and Features, made at its first install and kept when the last product goes.
    # They exist on every Windows PC.
    ("Windows Installer's empty cache folder", True, re.compile(r"^dir drive_c/windows/Installer$")),
    ("Windows Installer's empty bookkeeping keys", True,
     re.compile(r"^key system:Software\\Classes\\Installer(\\[^\\]+)*$"
                r"|^key system:Software\\Microsoft\\Windows\\CurrentVersion\\Installer(\\[^\\]+)*$"
                r"|^key system:Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall$")),
    # Wine records its display adapter, monitor and network cards anew each time it starts.
    ("Wine's device records", False,
     re.compile(r"^(key|value) system:System\\CurrentControlSet\\Control\\Class"
                r"\\\{4D36E96[8E]-E325-11CE-BFC1-08002BE10318\}"
                r"|^(key|value) system:Software\\(Wow6432Node\\)?Microsoft\\Windows NT"
                r"\\CurrentVersion\\NetworkCards", re.IGNORECASE)),
)


def wine_string(data):
    """A string value as Wine's registry file writes it ("text", with \\xHHHH for every character
    outside ASCII), as text; other data as it is."""
    if not (len(data) >= 2 and data[0] == data[-1] == '"'):
        return data
    escapes = {"n": "\n", "r": "\r", "t": "\t", "0": "\0"}
    return re.sub(r'\\(x[0-9a-fA-F]{1,4}|.)', lambda match: chr(int(match.group(1)[1:], 16))
                  if match.group(1)[0] == "x" and len(match.group(1)) > 1
                  else escapes.get(match.group(1), match.group(1)), data[1:-1])


def read_registry(path, hive, entries):
    """Every key (its ancestors too: Wine writes only keys with values or no subkeys) and
    every value of one registry file, as "key HIVE:PATH" and "value HIVE:PATH\\NAME" -> data."""
    key = None
    pending = ""
    with open(path, encoding="utf-8", errors="surrogateescape") as handle:
        for raw in handle:
            line = pending + raw.rstrip("\n")
            pending = ""
            if key is not None and not line.startswith("[") and line.endswith("\\"):
                pending = line[:-1]
                continue
            header = re.match(r"^\[(.*)\](?: \d+)?$", line)
            if header:
                key = header.group(1)
                parts = key.split("\\\\")
                for depth in range(1, len(parts) + 1):
                    entries[f"key {hive}:" + "\\".join(parts[:depth])] = ""
                continue
            value = re.match(r'^("(?:[^"\\]|\\.)*"|@)=(.*)$', line)
            if key is not None and value:
                path_name = "\\".join(key.split("\\\\"))
                entries[f"value {hive}:{path_name}\\{value.group(1)}"] = value.group(2)


def save(prefix, target):
    entries = {}
    for folder, dirs, files in os.walk(prefix):
        relative = os.path.relpath(folder, prefix)
        if relative == ".":
            # Wine's drive and port links, which it makes anew as it likes.
            dirs[:] = [name for name in dirs if name != "dosdevices"]
        for name in dirs:
            entries["dir " + os.path.normpath(os.path.join(relative, name))] = ""
        for name in files:
            if relative == "." and name in SKIPPED_FILES:
                continue
            path = os.path.join(folder, name)
            info = os.lstat(path)
            entries["file " + os.path.normpath(os.path.join(relative, name))] = \
                f"{info.st_size} {info.st_mtime_ns}"
    for name in REGISTRY_FILES:
        path = os.path.join(prefix, name)
        if not os.path.exists(path):
            raise SystemExit(f"prefix_state: {path} is missing: end the prefix's wineserver first")
        read_registry(path, name[:-4], entries)
    with open(target, "w", encoding="utf-8", errors="surrogateescape") as handle:
        json.dump(entries, handle)


def load(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as handle:
        return json.load(handle)


def holds(entries, entry):
    """Whether the folder or key ENTRY names holds a file or value, however deep."""
    inside = entry.split(" ", 1)[1] + ("/" if entry.startswith("dir ") else "\\")
    return any(other.startswith(("file ", "value ")) and other.split(" ", 1)[1].startswith(inside)
               for other in entries)


def compare(before_path, after_path, names):
    before, after = load(before_path), load(after_path)
    faults = 0
    for entry in sorted(set(before) | set(after)):
        old, new = before.get(entry), after.get(entry)
        if old == new:
            continue
        change = "gone" if new is None else "new" if old is None else "changed"
        text = f"{entry} {new if new is not None else old}".lower()
        named = next((name for name in names if name.lower() in text), None)
        excuse = next((why for why, empty, pattern in EXCUSED
                       if pattern.search(entry) and not (empty and holds(after, entry))), None)
        if named is None and excuse is not None:
            print(f"  excused {change}: {entry} ({excuse})")
            continue
        print(f"  FAIL {change}: {entry}" + (f" (names {named})" if named else ""))
        faults += 1
    return 1 if faults else 0


def packed(guid):
    """A GUID as Windows Installer's registry keys name it: the first three groups reversed,
    the nibbles of every later byte swapped."""
    digits = guid.strip("{}").replace("-", "").upper()
    tail = "".join(digits[i + 1] + digits[i] for i in range(16, 32, 2))
    return digits[7::-1] + digits[11:7:-1] + digits[15:11:-1] + tail


def unpacked(text):
    digits = packed("{" + text + "}")  # the same swaps undo themselves
    return "{%s-%s-%s-%s-%s}" % (digits[:8], digits[8:12], digits[12:16], digits[16:20], digits[20:])


def products(prefix, upgrade_code):
    entries = {}
    read_registry(os.path.join(prefix, "system.reg"), "system", entries)
    registered = f"value system:Software\\Classes\\Installer\\UpgradeCodes\\{packed(upgrade_code)}\\"
    for entry in sorted(entries):
        if not entry.startswith(registered):
            continue
        code = unpacked(entry[len(registered):].strip('"'))
        facts = {"DisplayVersion": None, "DisplayName": None}
        for view in ("", "Wow6432Node\\"):
            key = f"value system:Software\\{view}Microsoft\\Windows\\CurrentVersion\\Uninstall\\{code}\\"
            for name in facts:
                facts[name] = facts[name] or entries.get(key + f'"{name}"')
        print(code, *(wine_string(value) if value else "(none)" for value in facts.values()))


def entry(prefix, code):
    entries = {}
    read_registry(os.path.join(prefix, "system.reg"), "system", entries)
    views = {"32-bit": "Wow6432Node\\", "64-bit": ""}
    found = [name for name, view in views.items()
             if f"key system:Software\\{view}Microsoft\\Windows\\CurrentVersion\\Uninstall\\{code}" in entries]
    print("view=" + ",".join(found))
    for name in found[:1]:
        key = f"value system:Software\\{views[name]}Microsoft\\Windows\\CurrentVersion\\Uninstall\\{code}\\"
        for item, data in sorted(entries.items()):
            if item.startswith(key):
                print(f"{item[len(key):].strip(chr(34))}={data}")


def exported(path, name):
    """The data of the string value NAME in a file of regedit /E."""
    with open(path, "rb") as handle:
        raw = handle.read()
    if not raw.startswith(b"\xff\xfe"):
        raise SystemExit(f"prefix_state: {path} is not UTF-16 with its byte order mark")
    text = raw[2:].decode("utf-16-le")
    found = re.search(r'^"' + re.escape(name) + r'"="((?:[^"\\]|\\.)*)"\r?$', text, re.MULTILINE)
    if not found:
        raise SystemExit(f"prefix_state: no string value {name} in {path}")
    print(re.sub(r"\\(.)", r"\1", found.group(1)))


def main(argv):
    if len(argv) == 4 and argv[1] == "save":
        save(argv[2], argv[3])
        return 0
    if len(argv) >= 4 and argv[1] == "compare":
        return compare(argv[2], argv[3], argv[4:])
    if len(argv) == 4 and argv[1] == "products":
        products(argv[2], argv[3])
        return 0
    if len(argv) == 4 and argv[1] == "entry":
        entry(argv[2], argv[3])
        return 0
    if len(argv) == 4 and argv[1] == "exported":
        exported(argv[2], argv[3])
        return 0
    if len(argv) == 3 and argv[1] == "packed":
        print(packed(argv[2]))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
