#!/usr/bin/env bash
# Builds PcSecurityCheck and shows its window under Wine.
#
# Usage: ./run.sh
#
# On a fresh Debian 12 machine it first installs what is missing (apt-get, as root). With a
# display ($DISPLAY set) the window opens there and the script waits until you close it. With
# none it starts a private Xvfb, shows the window in a Wine desktop, saves a screenshot to
# build/screenshot.png, closes the window and says where the picture is.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

packages=(cmake ninja-build g++-mingw-w64-x86-64 googletest python3
          wine wine64 fonts-wine fonts-nanum xvfb imagemagick)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "run.sh: installing ${missing[*]}"
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

echo "run.sh: building (win64 preset)"
cmake --preset win64 >/dev/null
cmake --build build/win64 --target PcSecurityCheck -j2 >/dev/null
program=$root/build/win64/PcSecurityCheck.exe

export WINEPREFIX=$root/build/run-prefix
export WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
tools/wine-prefix.sh "$WINEPREFIX"

xvfb_pid=
cleanup() {
  timeout 20 "$wineserver" -k >/dev/null 2>&1 || true
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

if [[ -n ${DISPLAY:-} ]]; then
  echo "run.sh: showing the window on $DISPLAY; close it to finish"
  "$wine64" "$program" || true
  exit 0
fi

for n in $(seq 90 140); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X$n ]] && break
    sleep 0.1
  done
  if [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
    export DISPLAY=:$n
    break
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
[[ -n ${DISPLAY:-} ]] || { echo "run.sh: could not start Xvfb" >&2; exit 1; }

# No window manager runs on Xvfb: a Wine desktop draws the frame and caption.
"$wine64" explorer /desktop=PcSecurityCheck,1024x768 "$program" </dev/null >/dev/null 2>&1 &

# The window is up once its client area (at 157,122 inside the frame at 154,100) is no
# longer one flat colour; give it up to 30 seconds.
shot=$root/build/screenshot.png
shown=
for _ in $(seq 30); do
  sleep 1
  import -window root "$shot" 2>/dev/null || continue
  spread=$(convert "$shot" -crop 300x100+160+130 +repage -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)
  if [[ $spread != 0 ]]; then
    sleep 1  # let the label finish painting
    import -window root "$shot"
    shown=1
    break
  fi
done
if [[ -z $shown ]]; then
  echo "run.sh: the window did not appear within 30 s (last screen in $shot)" >&2
  exit 1
fi
echo "run.sh: the window is in build/screenshot.png"
