# shellcheck shell=bash
# What each run of the project's scripts sets up for itself and ends again: the Wine
# environment, throwaway Wine prefixes and a private X display. Nothing here needs root or
# changes the machine; the 32-bit Wine it relies on is set up by tools/provision.sh. Sourced,
# never run: `source "$root/tools/wine-env.sh"`.
#
# Every function prints nothing when all is well and returns non-zero, after a line on stderr
# that says what failed, when it cannot do its job. None of them exits the caller.

# ---------------------------------------------------------------- Wine

# Debian's Wine. Its 64-bit loader starts 32-bit programs itself, through the 32-bit preloader
# and loader in its own folder. pcsc_wine_env points pcsc_wine64 at the loader folder below.
pcsc_wine_system=/usr/lib/wine
pcsc_wine64=$pcsc_wine_system/wine64
pcsc_wineserver=$pcsc_wine_system/wineserver
pcsc_env_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The 32-bit programs run under QEMU, which loads a program by reserving the whole span from its
# lowest segment to its highest (the kernel maps only the segments). Debian's 32-bit preloader
# has its headers at 0x08048000 and its code at 0x7d400000, so under QEMU the 1.9 GB between them
# stayed taken, QEMU put the stack below them, inside the area the preloader keeps for the
# Windows program (0x00110000-0x68000000), and the preloader gave that area up: a program had
# some 75 MB of room in holes, and a late shell32.dll (12.7 MB) did not always fit. So the
# project runs Debian's Wine from a folder of its own, build/wine-loader/<key>/, that mirrors
# /usr with links, but for a copy of the 64-bit loader (Wine finds its preloader next to the
# loader that runs, by /proc/self/exe) and the preloader with its headers moved next to its code
# (tools/preloader_layout.py). A 32-bit program then has the 2 GB of a 32-bit program on 64-bit
# Windows, tens of megabytes of it used; the e2e tier checks the room. <key> follows the files it
# is made from, so an upgraded Wine gets a folder of its own.
#
# pcsc_loader_folder: makes that folder unless it is there and prints the folder the loader runs
# from. Where no 32-bit Wine is installed, that is Debian's own.
pcsc_loader_folder() {
  local system=$pcsc_wine_system lib usr preloader key base folder temp entry
  preloader=$(readlink -f "$system/wine-preloader" 2>/dev/null) || preloader=
  if [[ ! -f $preloader || ! -f $system/wine64 ]]; then
    echo "$system"
    return 0
  fi
  lib=$(dirname "$system")
  usr=$(dirname "$lib")
  key=$(cat "$system/wine64" "$preloader" "$pcsc_env_root/tools/preloader_layout.py" | cksum |
    tr ' ' -)
  base=$pcsc_env_root/build/wine-loader
  folder=$base/$key
  if [[ ! -x $folder/${system#"$usr"/}/wine64 ]]; then
    if ! mkdir -p "$base" || ! temp=$(mktemp -d "$base/.new.XXXXXX"); then
      echo "set-up: cannot make a loader folder in $base" >&2
      return 1
    fi
    chmod 755 "$temp"
    for entry in "$usr"/*; do
      [[ $entry == "$lib" ]] || ln -s "$entry" "$temp/${entry##*/}"
    done
    mkdir -p "$temp/${lib##*/}/${system##*/}"
    for entry in "$lib"/*; do
      [[ $entry == "$system" ]] || ln -s "$entry" "$temp/${lib##*/}/${entry##*/}"
    done
    for entry in "$system"/*; do
      [[ ${entry##*/} == wine64 || ${entry##*/} == wine-preloader ]] ||
        ln -s "$entry" "$temp/${lib##*/}/${system##*/}/${entry##*/}"
    done
    if ! cp "$system/wine64" "$temp/${lib##*/}/${system##*/}/wine64" ||
      ! "${PCSC_PYTHON:-python3}" "$pcsc_env_root/tools/preloader_layout.py" "$preloader" \
        "$temp/${lib##*/}/${system##*/}/wine-preloader" ||
      ! chmod 755 "$temp/${lib##*/}/${system##*/}/wine-preloader"; then
      rm -rf "$temp"
      echo "set-up: the loader folder could not be made from $system" >&2
      return 1
    fi
    # Two runs making it at once: the first one's stays.
    mv -T "$temp" "$folder" 2>/dev/null || rm -rf "$temp"
  fi
  echo "$folder/${system#"$usr"/}"
}

# The environment every Wine call of the project runs in. wine64 starts 32-bit programs itself
# (with the loader of the same name without "64"), here from the loader folder above. Mono and
# Gecko are never offered, and winemenubuilder writes nothing into $HOME.
pcsc_wine_env() {
  local loader
  loader=$(pcsc_loader_folder) || return 1
  pcsc_wine64=$loader/wine64
  export WINELOADER=$pcsc_wine64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# Everything Wine starts in the background inherits the descriptors of the call that started
# it, so these calls get none of ours (nor the prefix lock, descriptor 9): a wineserver holding
# a test runner's pipe would make it wait for good.
pcsc_detached() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

# pcsc_end_prefix DIR: ends the prefix's wineserver and everything it started, and waits.
pcsc_end_prefix() {
  [[ -d $1 ]] || return 0
  WINEPREFIX=$(cd "$1" && pwd) pcsc_detached timeout 30 "$pcsc_wineserver" -k || true
  WINEPREFIX=$(cd "$1" && pwd) pcsc_detached timeout 30 "$pcsc_wineserver" -w || true
}

# pcsc_regedit DIR FILE: imports a REGEDIT4 file into the prefix.
pcsc_regedit() {
  WINEPREFIX=$(cd "$1" && pwd) pcsc_detached timeout 120 "$pcsc_wine64" regedit /S "$2" ||
    { echo "set-up: regedit $2 failed in $1" >&2; return 1; }
}

# A REG_MULTI_SZ in a REGEDIT4 file is hex(7) of the ANSI bytes, each string ending in a zero
# and the list in one more. (Wine 8's regedit misreads the UTF-16 of a version 5 file.)
pcsc_multi_sz() {
  printf '%s' "$1" | od -An -v -tx1 | tr -s ' \n' ' ' |
    sed -e 's/^ //' -e 's/ $//' -e 's/ /,/g' -e 's/$/,00,00/'
}

# pcsc_make_prefix DIR: a throwaway Wine prefix in which the Windows builds run with nobody at
# the screen. What callers rely on:
# - DIR is booted with `wineboot -i` after the 32-bit Wine is in place, so syswow64 is filled
#   and 32-bit programs run; it needs no display;
# - Wine's Tahoma (regular and bold), MS Sans Serif and Marlett are in its Fonts folder (Debian's
#   Wine does not load them by itself), and Tahoma, Tahoma Bold and MS Sans Serif are linked to
#   NanumGothic, so Hangul draws as text;
# - a crash shows no dialog and starts no debugger, in both registry views;
# - the first 32-bit program has run, so Wine's own first-run files are written before any test
#   looks at what a program writes;
# - on return its wineserver runs with the services booted, detached from the caller's
#   descriptors. It stays until pcsc_end_prefix, or PCSC_WINESERVER_LINGER seconds after its
#   last program when that is set.
# Running it again on a made prefix only warms it. Wine fills in font settings for the locale a
# prefix is made under: make it under the locale its programs will run in (LC_ALL).
pcsc_make_prefix() {
  local dir=$1
  mkdir -p "$dir" || return 1
  dir=$(cd "$dir" && pwd)
  WINEPREFIX=$dir pcsc_boot_prefix "$dir" && return 0
  # A full disk is the usual cause on a shared machine: Wine copies its DLLs into every prefix.
  echo "set-up: $(df -h --output=avail "$dir" | tail -n 1 | tr -d ' ') free where $dir is; a prefix takes about 1.3 GB" >&2
  return 1
}

# pcsc_boot_prefix DIR, with WINEPREFIX=DIR: pcsc_make_prefix's work, in a subshell so that the
# lock and Wine's environment end with it.
pcsc_boot_prefix() {
  local dir=$1 ready booted=0 fonts font reg nanum
  (
    pcsc_wine_env
    local linger=-p${PCSC_WINESERVER_LINGER:-}
    # Two callers making the same prefix at once would boot it twice.
    exec 9>"$dir.lock"
    flock 9
    ready=$dir/.pcsc-prefix-ready
    if [[ ! -f $ready ]]; then
      # A first boot can fail on a loaded machine: end that server and boot once more before
      # giving up, keeping Wine's words for the report.
      for _ in 1 2; do
        pcsc_detached "$pcsc_wineserver" "$linger" || true
        if timeout 300 "$pcsc_wine64" wineboot -i </dev/null >"$dir.boot.log" 2>&1 9>&-; then
          booted=1
          break
        fi
        pcsc_detached "$pcsc_wineserver" -k || true
        pcsc_detached "$pcsc_wineserver" -w || true
      done
      if ((!booted)); then
        echo "set-up: wineboot -i failed twice in $dir; its last words:" >&2
        tail -n 20 "$dir.boot.log" >&2
        exit 1
      fi
      rm -f "$dir.boot.log"
      if [[ ! -f $dir/drive_c/windows/syswow64/kernel32.dll ]]; then
        echo "set-up: $dir has no syswow64: the 32-bit Wine was missing when it was made" >&2
        exit 1
      fi
      fonts=$dir/drive_c/windows/Fonts
      mkdir -p "$fonts"
      for font in tahoma.ttf tahomabd.ttf ms_sans_serif.ttf marlett.ttf; do
        cp -f "/usr/share/wine/fonts/$font" "$fonts/" || exit 1
      done
      nanum=$(pcsc_multi_sz "NanumGothic.ttf,NanumGothic")
      reg=$dir/pcsc-prefix.reg
      cat >"$reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"=hex(7):$nanum
"MS Sans Serif"=hex(7):$nanum
"Tahoma Bold"=hex(7):$nanum

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]
"Auto"="0"
"Debugger"=""

[HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]
"Auto"="0"
"Debugger"=""
REG
      pcsc_regedit "$dir" "$reg" || exit 1
      rm -f "$reg"
      # The first 32-bit program makes Wine write its own files (C:\windows\inf\*.pnf).
      pcsc_detached timeout 300 "$pcsc_wine64" 'C:\windows\syswow64\cmd.exe' /c exit ||
        { echo "set-up: no 32-bit program runs in $dir" >&2; exit 1; }
      touch "$ready"
    fi
    # Warm: a server that outlives this call (this fails harmlessly when one runs already), and
    # the services booted now rather than during the caller's first program.
    pcsc_detached "$pcsc_wineserver" "$linger" || true
    pcsc_detached timeout 300 "$pcsc_wine64" wineboot
  )
}

# pcsc_windows_path PATH: the Linux path as Wine's Z: drive names it.
pcsc_windows_path() { local p=$1; printf 'Z:%s' "${p//\//\\}"; }

# ---------------------------------------------------------------- a private X display

# pcsc_start_xvfb [WxHxD]: starts an Xvfb of our own on a number it picks itself, exports
# DISPLAY and remembers the process in pcsc_xvfb_pid for pcsc_stop_xvfb.
pcsc_xvfb_pid=
pcsc_start_xvfb() {
  local screen=${1:-1024x768x24} fifo number=
  fifo=$(mktemp -u /tmp/pcsc-xvfb.XXXXXX)
  mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
  pcsc_xvfb_pid=$!
  read -r -t 30 number <"$fifo"
  rm -f "$fifo"
  if [[ -z $number ]] || ! kill -0 "$pcsc_xvfb_pid" 2>/dev/null; then
    echo "set-up: Xvfb did not start" >&2
    pcsc_stop_xvfb
    return 1
  fi
  export DISPLAY=:$number
}

pcsc_stop_xvfb() {
  [[ -n $pcsc_xvfb_pid ]] || return 0
  kill "$pcsc_xvfb_pid" 2>/dev/null
  wait "$pcsc_xvfb_pid" 2>/dev/null
  pcsc_xvfb_pid=
  return 0
}
