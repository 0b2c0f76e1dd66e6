# shellcheck shell=bash
# What the project's scripts change on the machine, as root and only where it is missing: the
# Debian packages they need, and the 32-bit Wine that runs the shipped exe (the i386
# architecture, QEMU for i386 programs through binfmt_misc, wine32). Sourced, never run:
# `source "$root/tools/provision.sh"`. What each run sets up for itself (Wine prefixes, Xvfb) is
# in tools/wine-env.sh and touches nothing outside the build folder.
#
# Every function prints nothing when all is well and returns non-zero, after a line on stderr
# that says what failed, when it cannot do its job. None of them exits the caller.

pcsc_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# ---------------------------------------------------------------- packages

# The packages each script needs, by the names apt-get takes.
# shellcheck disable=SC2034  # the lists are for the scripts that source this file
pcsc_packages_build=(
  cmake ninja-build g++ python3 g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest
  wixl msitools
)
# shellcheck disable=SC2034
pcsc_packages_wine=(wine wine64 fonts-wine fonts-nanum xvfb imagemagick)
# shellcheck disable=SC2034
pcsc_packages_test=(
  libgtest-dev xdotool clang libclang-rt-14-dev clang-tidy osslsigncode openssl git
  python3-pefile python3-olefile locales
)

pcsc_log_dir=${pcsc_log_dir:-$pcsc_root/build/setup-logs}

pcsc_apt() {  # pcsc_apt LOGNAME apt-get-arguments...
  local log=$pcsc_log_dir/$1.log
  shift
  mkdir -p "$pcsc_log_dir"
  if ! DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "set-up: apt-get $* failed (log: $log)" >&2
    return 1
  fi
}

pcsc_updated=
pcsc_apt_update() {
  [[ -n $pcsc_updated ]] && return 0
  pcsc_apt apt-update update -qq && pcsc_updated=1
}

# pcsc_installed PACKAGE: whether dpkg has the package installed and wanted: a bare name of
# this machine's architecture or of none ("all"), "name:arch" of that one (wine32:i386). One
# removed with its configuration files left ("rc"), marked for removal, or half installed or
# half removed is not.
pcsc_installed() {
  local name=${1%%:*} arch line
  if [[ $1 == *:* ]]; then
    arch=${1#*:}
  else
    arch=$(dpkg --print-architecture)
  fi
  while IFS= read -r line; do
    case $line in
      "install installed $arch" | "hold installed $arch" | "install installed all" | "hold installed all")
        return 0 ;;
    esac
  done < <(dpkg-query -W -f='${db:Status-Want} ${db:Status-Status} ${Architecture}\n' "$name" 2>/dev/null)
  return 1
}

# pcsc_install PACKAGE...: installs those that are not installed.
pcsc_install() {
  local package missing=()
  for package in "$@"; do
    pcsc_installed "$package" || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  if ((EUID != 0)); then
    echo "set-up: run as root, or install these packages first: ${missing[*]}" >&2
    return 1
  fi
  echo "set-up: installing ${missing[*]}" >&2
  pcsc_apt_update && pcsc_apt apt-install install -y -qq --no-install-recommends "${missing[@]}"
}

# ---------------------------------------------------------------- the 32-bit Wine

# The shipped exe is 32-bit. This kernel runs no i386 ELF program by itself, so QEMU's user-mode
# emulator is registered for them through binfmt_misc, and then Debian's 32-bit Wine runs the exe
# under WOW64 in a 64-bit prefix, as 64-bit Windows does. Each step runs only when its result is
# missing, in this order (the wine32 package scripts themselves need step 4).
pcsc_binfmt=/proc/sys/fs/binfmt_misc
pcsc_i386_entry=':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F'

pcsc_setup_wow64() {
  local step
  if pcsc_installed wine32:i386 && pcsc_installed wine32-preloader:i386 &&
    [[ -e $pcsc_binfmt/qemu-i386 ]]; then
    return 0
  fi
  if ((EUID != 0)); then
    echo "set-up: the 32-bit Wine is missing; run as root so it can be set up" >&2
    return 1
  fi
  step="1 (add the i386 architecture)"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386 || { echo "set-up: step $step failed" >&2; return 1; }
    pcsc_updated=
  fi
  pcsc_apt_update || { echo "set-up: step $step failed: apt-get update" >&2; return 1; }
  step="2 (install qemu-user-static)"
  if ! pcsc_installed qemu-user-static; then
    echo "set-up: installing qemu-user-static" >&2
    pcsc_apt apt-install install -y -qq --no-install-recommends qemu-user-static ||
      { echo "set-up: step $step failed" >&2; return 1; }
  fi
  step="3 (mount binfmt_misc)"
  if [[ ! -e $pcsc_binfmt/register ]]; then
    mount -t binfmt_misc binfmt_misc "$pcsc_binfmt" ||
      { echo "set-up: step $step failed: this machine does not allow the mount" >&2; return 1; }
  fi
  step="4 (register QEMU for i386 ELF)"
  if [[ ! -e $pcsc_binfmt/qemu-i386 ]]; then
    printf '%s' "$pcsc_i386_entry" >"$pcsc_binfmt/register" ||
      { echo "set-up: step $step failed: the kernel refused the entry" >&2; return 1; }
  fi
  step="5 (install wine32 and wine32-preloader)"
  if ! pcsc_installed wine32:i386 || ! pcsc_installed wine32-preloader:i386; then
    echo "set-up: installing wine32:i386 wine32-preloader:i386" >&2
    pcsc_apt apt-install install -y -qq --no-install-recommends wine32:i386 wine32-preloader:i386 ||
      { echo "set-up: step $step failed" >&2; return 1; }
  fi
}
