# shellcheck shell=bash
# The Wine prefix a user-driven run needs, as the e2e tier makes it and the installer tier too.
# Sourced after tools/wine-env.sh: `source "$root/tests/e2e/prefix.sh"`.

# e2e_make_prefix DIR DPI LOCALE OPENED RECORDER REG: a prefix as the project makes them, then
# a user's settings: every program in a 1024x768 virtual desktop (Wine draws the frames; no
# window manager runs), the screen density, and RECORDER (e2e_recorder.exe) as the http
# handler, writing what it is given into the folder OPENED. REG keeps the settings file. The
# desktop process started while the prefix was warmed knows nothing of the virtual desktop
# yet, so the prefix is ended and warmed again after.
e2e_make_prefix() {
  local dir=$1 dpi=$2 locale=$3 opened=$4 recorder=$5 reg=$6
  mkdir -p "$opened"
  cat >"$reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$(printf '%08x' "$dpi")

[HKEY_LOCAL_MACHINE\\Software\\Classes\\http\\shell\\open\\command]
@="\\"$(e2e_regpath "$recorder")\\" \\"$(e2e_regpath "$opened")\\" \\"%1\\""
REG
  LC_ALL=$locale LANG=$locale pcsc_make_prefix "$dir" &&
    LC_ALL=$locale LANG=$locale pcsc_regedit "$dir" "$reg" &&
    pcsc_end_prefix "$dir" &&
    LC_ALL=$locale LANG=$locale pcsc_make_prefix "$dir"
}

# A Linux path as a string in a REGEDIT4 file: its Windows form with the backslashes doubled.
e2e_regpath() { local p; p=$(pcsc_windows_path "$1"); printf '%s' "${p//\\/\\\\}"; }
