#!/usr/bin/env bash
# Builds PcSecurityCheck and shows its window under Wine: the shipped 32-bit exe itself,
# build/win32/PcSecurityCheck.exe, under Wine's WOW64 as on 64-bit Windows.
#
# Usage: ./run.sh
#
# On a fresh Debian 12 machine it first installs what is missing and sets up the 32-bit Wine
# (apt-get and binfmt_misc, as root; the README says what that changes). With a display
# ($DISPLAY set) the window opens there and the script waits until you close it. With none it
# starts a private Xvfb, shows the window in a Wine desktop, saves a screenshot to
# build/screenshot.png, closes the window and says where the picture is.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"
# shellcheck source=SCRIPTDIR/tools/provision.sh
source tools/provision.sh
# shellcheck source=SCRIPTDIR/tools/wine-env.sh
source tools/wine-env.sh

pcsc_install "${pcsc_packages_build[@]}" "${pcsc_packages_wine[@]}" ||
  { echo "run.sh: installing the packages failed" >&2; exit 1; }
pcsc_setup_wow64 || { echo "run.sh: the 32-bit Wine could not be set up" >&2; exit 1; }

echo "run.sh: building (win32 preset, the shipped exe)"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j2 >/dev/null
program=$root/build/win32/PcSecurityCheck.exe

export WINEPREFIX=$root/build/run-prefix
pcsc_make_prefix "$WINEPREFIX"
pcsc_wine_env

cleanup() {
  pcsc_end_prefix "$WINEPREFIX"
  pcsc_stop_xvfb
}
trap cleanup EXIT

if [[ -n ${DISPLAY:-} ]]; then
  echo "run.sh: showing $program on $DISPLAY; close it to finish"
  "$pcsc_wine64" "$program" || true
  exit 0
fi

pcsc_start_xvfb 1024x768x24 || exit 1

# No window manager runs on Xvfb: a Wine desktop draws the frame and caption.
"$pcsc_wine64" explorer /desktop=PcSecurityCheck,1024x768 "$program" </dev/null >/dev/null 2>&1 &

# The window is up once its client area (at 157,122 inside the frame at 154,100) is no
# longer one flat colour; the 32-bit side is emulated, so give it up to 60 seconds.
shot=$root/build/screenshot.png
shown=
for _ in $(seq 60); do
  sleep 1
  import -window root "$shot" 2>/dev/null || continue
  spread=$(convert "$shot" -crop 300x100+160+130 +repage -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
  if [[ $spread != 0 ]]; then
    sleep 2  # let the label finish painting
    import -window root "$shot"
    shown=1
    break
  fi
done
if [[ -z $shown ]]; then
  echo "run.sh: the window did not appear within 60 s (last screen in $shot)" >&2
  exit 1
fi
echo "run.sh: the window of $program is in build/screenshot.png"
