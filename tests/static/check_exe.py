#!/usr/bin/python3
"""Static checks of the shipped exe and its 64-bit twin: the file as an IT department gets it.

Usage: check_exe.py NAME=PATH [NAME=PATH ...]   (NAME is win32 or win64)

Checks the PE headers (machine, GUI subsystem, hardening flags, no writable code), the imports
against allowed_imports.py, the manifest, the version block and the icon, the absence of build
folders in the file, and the size. Each failure names the build and the check; exit status 1
if any failed. The file is read with pefile (Debian's python3-pefile, for Debian's python3).
"""
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

import pefile

import allowed_imports

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# The window's caption, which the version block gives as the file's description.
CAPTION = "Norvale Corp. PC \ubcf4\uc548\ud504\ub85c\uadf8\ub7a8 \uc124\uce58 \uc810\uac80"
KIB = 1024

DLL = pefile.DLL_CHARACTERISTICS
HARDENED = (DLL["IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE"] | DLL["IMAGE_DLLCHARACTERISTICS_NX_COMPAT"]
            | DLL["IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE"])
BUILDS = {
    "win32": {"machine": pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"],
              "magic": pefile.OPTIONAL_HEADER_MAGIC_PE, "dll_flags": HARDENED,
              "target_size": 104 * KIB, "max_size": 136 * KIB},
    "win64": {"machine": pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"],
              "magic": pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS,
              "dll_flags": HARDENED | DLL["IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA"],
              "target_size": None, "max_size": None},
}
SCN_WRITE_EXECUTE = (pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_WRITE"]
                     | pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"])

NS = {
    "v1": "urn:schemas-microsoft-com:asm.v1",
    "v3": "urn:schemas-microsoft-com:asm.v3",
    "compat": "urn:schemas-microsoft-com:compatibility.v1",
    "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
    "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
}
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def project_version():
    with open(os.path.join(REPO, "CMakeLists.txt"), encoding="utf-8") as handle:
        match = re.search(r"project\(\s*PcSecurityCheck\s+VERSION\s+([0-9.]+)", handle.read())
    if not match:
        sys.exit("check_exe.py: no project(PcSecurityCheck VERSION ...) in CMakeLists.txt")
    parts = [int(p) for p in match.group(1).split(".")] + [0, 0, 0]
    return match.group(1), parts[:4]


class Report:
    def __init__(self):
        self.failures = []

    def check(self, build, what, ok, detail=""):
        if not ok:
            self.failures.append(f"{build}: {what}" + (f": {detail}" if detail else ""))
        return ok


def directory_size(image, name):
    return image.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY[name]].Size


def check_headers(r, build, image, expected):
    header, optional = image.FILE_HEADER, image.OPTIONAL_HEADER
    r.check(build, "machine", header.Machine == expected["machine"], f"{header.Machine:#06x}")
    r.check(build, "optional header magic", optional.Magic == expected["magic"],
            f"{optional.Magic:#x}")
    r.check(build, "GUI subsystem",
            optional.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
            f"subsystem {optional.Subsystem}")
    missing = expected["dll_flags"] & ~optional.DllCharacteristics
    r.check(build, "hardening flags", missing == 0,
            f"DllCharacteristics {optional.DllCharacteristics:#06x} lacks {missing:#06x}")
    # ASLR needs the relocations to move the image.
    r.check(build, "relocations kept",
            not header.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_RELOCS_STRIPPED"]
            and directory_size(image, "IMAGE_DIRECTORY_ENTRY_BASERELOC") > 0)
    for section in image.sections:
        name = section.Name.rstrip(b"\0").decode("ascii", "replace")
        r.check(build, f"section {name} not writable and executable",
                section.Characteristics & SCN_WRITE_EXECUTE != SCN_WRITE_EXECUTE)
    r.check(build, "no symbol table",
            header.PointerToSymbolTable == 0 and header.NumberOfSymbols == 0)
    r.check(build, "no debug directory", directory_size(image, "IMAGE_DIRECTORY_ENTRY_DEBUG") == 0)
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    allowed = {0} | ({int(epoch)} if epoch and epoch.isdigit() else set())
    r.check(build, "link time is 0 or SOURCE_DATE_EPOCH", header.TimeDateStamp in allowed,
            f"{header.TimeDateStamp}")


def imports_of(image):
    """{dll name in small letters: [function names, or '#ordinal']}, in file order."""
    return {entry.dll.decode("ascii").lower():
            [f.name.decode("ascii") if f.name else f"#{f.ordinal}" for f in entry.imports]
            for entry in getattr(image, "DIRECTORY_ENTRY_IMPORT", [])}


def check_imports(r, build, image):
    imports = imports_of(image)
    r.check(build, "no delay-loaded imports",
            directory_size(image, "IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT") == 0)
    for dll, functions in imports.items():
        allowed = allowed_imports.ALLOWED.get(dll)
        if not r.check(build, "imports only from allowed Windows DLLs", allowed is not None, dll):
            continue
        for function in functions:
            r.check(build, "import on the allowlist", function in allowed, f"{dll}!{function}")
    for dll, functions in allowed_imports.FORBIDDEN.items():
        for function in sorted(functions & set(imports.get(dll, []))):
            r.check(build, "looked up at run time, not imported", False, f"{dll}!{function}")
    for dll, functions in allowed_imports.REQUIRED.items():
        for function in sorted(functions - set(imports.get(dll, []))):
            r.check(build, "required import present", False, f"{dll}!{function}")


def check_looked_up(r, build, data):
    """The DLLs the exe loads itself and the functions it asks them for, by the names it passes.

    A name counts only as a whole string: the function's ASCII name ends in a zero byte, and the
    DLL's UTF-16 file name (in any letter case) ends in a zero character.
    """
    for dll, functions in allowed_imports.REQUIRED_LOOKED_UP.items():
        wide = re.compile(b"".join(
            b"[" + re.escape(c.lower().encode("utf-16-le")[:1])
            + re.escape(c.upper().encode("utf-16-le")[:1]) + b"]\x00" for c in dll) + b"\x00\x00")
        r.check(build, "DLL loaded at run time named in the file", wide.search(data) is not None,
                dll)
        for function in sorted(functions):
            r.check(build, "function looked up at run time named in the file",
                    re.search(b"[^A-Za-z0-9_]" + function.encode("ascii") + b"\x00", data)
                    is not None, f"{dll}!{function}")


def find_resources(image, kind):
    """[(type, name, language, bytes)] of the resources of that type ("RT_ICON"...), with ids as
    ints and names as strings."""
    def key(entry):
        return entry.id if entry.name is None else str(entry.name)

    root = getattr(image, "DIRECTORY_ENTRY_RESOURCE", None)
    found = []
    for by_type in root.entries if root else []:
        if key(by_type) != pefile.RESOURCE_TYPE[kind]:
            continue
        for by_name in by_type.directory.entries:
            for by_language in by_name.directory.entries:
                data = by_language.data.struct
                found.append((key(by_type), key(by_name), key(by_language),
                              image.get_data(data.OffsetToData, data.Size)))
    return found


def check_manifest(r, build, image, version_quad):
    manifests = find_resources(image, "RT_MANIFEST")
    if not r.check(build, "one manifest, with id 1", [m[1] for m in manifests] == [1],
                   f"{[(m[1], m[2]) for m in manifests]}"):
        return
    try:
        root = ElementTree.fromstring(manifests[0][3])
    except ElementTree.ParseError as error:
        r.check(build, "manifest is XML", False, str(error))
        return
    identity = root.find("v1:assemblyIdentity", NS)
    r.check(build, "manifest version", identity is not None
            and identity.get("version") == version_quad,
            identity.get("version") if identity is not None else "no assemblyIdentity")
    level = root.find("v3:trustInfo/v3:security/v3:requestedPrivileges/"
                      "v3:requestedExecutionLevel", NS)
    r.check(build, "requestedExecutionLevel asInvoker", level is not None
            and level.get("level") == "asInvoker" and level.get("uiAccess", "false") == "false",
            str(level.attrib if level is not None else None))
    listed = {e.get("Id").lower() for e in
              root.findall("compat:compatibility/compat:application/compat:supportedOS", NS)}
    for guid, name in SUPPORTED_OS.items():
        r.check(build, f"supportedOS {name}", guid in listed)
    settings = "v3:application/v3:windowsSettings/"
    aware = root.find(settings + "ws2005:dpiAware", NS)
    r.check(build, "dpiAware true", aware is not None and aware.text.strip().lower() == "true")
    awareness = root.find(settings + "ws2016:dpiAwareness", NS)
    # Per-monitor v2 first, then the fallbacks for systems that do not know it, in that order.
    r.check(build, "dpiAwareness PerMonitorV2, PerMonitor, System",
            awareness is not None and [v.strip().lower() for v in awareness.text.split(",")]
            == ["permonitorv2", "permonitor", "system"],
            awareness.text if awareness is not None else None)
    controls = [a for a in root.findall("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity",
                                         NS)
                if a.get("name") == "Microsoft.Windows.Common-Controls"]
    r.check(build, "Common Controls 6", len(controls) == 1
            and controls[0].get("version") == "6.0.0.0"
            and controls[0].get("publicKeyToken") == "6595b64144ccf1df"
            and controls[0].get("type") == "win32")


def check_version(r, build, image, version, version_parts):
    blocks = find_resources(image, "RT_VERSION")
    if not r.check(build, "one version block", len(blocks) == 1, f"{len(blocks)}"):
        return
    info = getattr(image, "VS_VERSIONINFO", [None])[0]
    fixed = getattr(image, "VS_FIXEDFILEINFO", [None])[0]
    r.check(build, "VS_VERSION_INFO", info is not None and info.Key == b"VS_VERSION_INFO"
            and info.ValueLength == 52 and fixed is not None and fixed.Signature == 0xFEEF04BD)
    if fixed is not None:
        want_ms = (version_parts[0] << 16) | version_parts[1]
        want_ls = (version_parts[2] << 16) | version_parts[3]
        r.check(build, "fixed file version",
                (fixed.FileVersionMS, fixed.FileVersionLS) == (want_ms, want_ls))
        r.check(build, "fixed product version",
                (fixed.ProductVersionMS, fixed.ProductVersionLS) == (want_ms, want_ls))
        r.check(build, "file type application", fixed.FileType == 1 and fixed.FileOS == 0x40004)
    children = {c.Key.decode("ascii"): c for c in getattr(image, "FileInfo", [[]])[0]}
    strings = children.get("StringFileInfo")
    tables = {t.LangID.decode("ascii"): t for t in strings.StringTable} if strings else {}
    r.check(build, "one string block, Korean Unicode (041204B0)",
            list(tables) == ["041204B0"], f"{list(tables)}")
    table = tables.get("041204B0")
    # pefile gives the strings in UTF-8.
    values = {k.decode("utf-8"): v.decode("utf-8") for k, v in table.entries.items()} if table else {}
    expected = {
        "CompanyName": "Norvale Corp.",
        "FileDescription": CAPTION,
        "OriginalFilename": "PcSecurityCheck.exe",
        "ProductVersion": version,
        "FileVersion": version,
    }
    for name, value in expected.items():
        r.check(build, f"version string {name}", values.get(name) == value,
                repr(values.get(name)))
    var = children.get("VarFileInfo")
    # pefile writes the language and code page as "0x0412 0x04b0".
    translation = next((v.entry[b"Translation"] for v in var.Var if b"Translation" in v.entry),
                       None) if var else None
    r.check(build, "Translation Korean, Unicode",
            translation is not None and [int(part, 16) for part in translation.split()]
            == [0x0412, 1200], repr(translation))


def check_icon(r, build, image):
    groups = find_resources(image, "RT_GROUP_ICON")
    if not r.check(build, "one application icon", len(groups) == 1, f"{len(groups)}"):
        return
    block = groups[0][3]
    count = struct.unpack_from("<H", block, 4)[0]
    icons = {entry[1] for entry in find_resources(image, "RT_ICON")}
    sizes = set()
    for i in range(count):
        width, _, _, _, _, _, _, icon_id = struct.unpack_from("<BBBBHHIH", block, 6 + 14 * i)
        sizes.add(width or 256)
        r.check(build, "icon image present", icon_id in icons, f"id {icon_id}")
    r.check(build, "icon from 16 to 256 pixels", {16, 32, 256} <= sizes, f"{sorted(sizes)}")


def check_no_build_folders(r, build, data, exe_path):
    folders = {REPO, os.path.dirname(os.path.abspath(exe_path))}
    for folder in sorted(folders):
        for encoding in ("utf-8", "utf-16-le"):
            r.check(build, "no build folder in the file", folder.encode(encoding) not in data,
                    f"{folder} ({encoding})")


def main():
    builds = [arg.split("=", 1) for arg in sys.argv[1:]]
    if not builds or any(len(b) != 2 or b[0] not in BUILDS for b in builds):
        sys.exit(__doc__)
    version, version_parts = project_version()
    version_quad = ".".join(str(p) for p in version_parts)
    r = Report()
    for name, path in builds:
        if not r.check(name, "exe exists", os.path.isfile(path), path):
            continue
        with open(path, "rb") as handle:
            data = handle.read()
        try:
            image = pefile.PE(data=data)
        except pefile.PEFormatError as error:
            r.check(name, "readable PE file", False, error.value)
            continue
        expected = BUILDS[name]
        check_headers(r, name, image, expected)
        check_imports(r, name, image)
        check_looked_up(r, name, data)
        check_manifest(r, name, image, version_quad)
        check_version(r, name, image, version, version_parts)
        check_icon(r, name, image)
        check_no_build_folders(r, name, data, path)
        limit = expected["max_size"]
        target = expected["target_size"]
        print(f"{name}: {path}: {len(data)} bytes ({len(data) / KIB:.1f} KiB)"
              + (f", target {target // KIB} KiB" if target else "")
              + (f", limit {limit // KIB} KiB" if limit else ""))
        # The limit fails the build; the smaller target is what to aim at, and is reported.
        # tests/static/map_sizes.py shows where the bytes go, check_link_map.py that the
        # runtime's prebuilt strings and exception classes stay out.
        if target and len(data) > target:
            print(f"NOTE {name}: {len(data) - target} bytes over the {target // KIB} KiB target")
        if limit:
            r.check(name, f"size at most {limit // KIB} KiB", len(data) <= limit,
                    f"{len(data)} bytes")
    for failure in r.failures:
        print("FAIL " + failure)
    print(f"check_exe: {len(r.failures)} failure(s)")
    return 1 if r.failures else 0


if __name__ == "__main__":
    sys.exit(main())
