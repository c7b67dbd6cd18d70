#!/usr/bin/env bash
# Runs the Windows build (build-windows/, made by scripts/build-windows.sh) under Wine, in a Wine
# prefix of its own: the test programs on the offscreen platform, the end-to-end run of the windows
# against the simulated unit (the Linux qz5sim of build/) on COM1, the installer, the program and
# the uninstaller; then checks that the settings landed in the prefix's registry.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work="$root/build-windows"
linux_build="${QZ5_LINUX_BUILD:-$root/build}"
e2e="$work/e2e"
com1="$e2e/com1"  # Wine's COM1: a symbolic link to the simulated unit's pseudo-terminal

export WINEPREFIX="$work/wine-prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine drops variables that start with QT_: Qt reads them back without the WINE in front.
export WINEQT_QPA_PLATFORM=offscreen WINEQT_FORCE_STDERR_LOGGING=1
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'

cmake --build "$linux_build" --target qz5sim > /dev/null
mkdir -p "$e2e"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i > /dev/null 2>&1
export WINEPATH="$(winepath -w "$work/qt-6.4.2-mingw64/bin")"
export WINEQT_PLUGIN_PATH="$(winepath -w "$work/qt-6.4.2-mingw64/plugins")"

unit_pid=
stop_unit() {
  [ -n "$unit_pid" ] && kill "$unit_pid" 2>/dev/null && wait "$unit_pid" 2>/dev/null
  wineserver -k 2>/dev/null || true
}
trap stop_unit EXIT

rm -f "$com1"
"$linux_build/qz5sim" --restart-into-loader --link "$com1" > "$e2e/qz5sim.log" &
unit_pid=$!
for _ in $(seq 100); do [ -L "$com1" ] && break; sleep 0.1; done
[ -L "$com1" ] || { echo "the simulated unit did not start"; exit 1; }

# COM1 through the registry: Wine rewrites a dosdevices/com1 link of its own when it starts.
wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$com1" /f > /dev/null
wineserver -k 2>/dev/null || true
wine cmd /c exit > /dev/null 2>&1
# No byte goes out before COM1 is known to be the simulated unit and nothing else.
mapped=$(readlink "$WINEPREFIX/dosdevices/com1" || true)
if [ "$mapped" != "$com1" ] || [ "$(readlink -f "$com1")" != "$(head -1 "$e2e/qz5sim.log")" ]; then
  echo "Wine's COM1 is $mapped, not the simulated unit: stopping before anything is written"
  exit 1
fi

printf 'S00600004844521B\r\nS107003000144ED492\r\nS9030000FC\r\n' > "$e2e/unit.m00"
export QZ5_E2E_FIRMWARE="$(winepath -w "$e2e/unit.m00")"
ctest --test-dir "$work/app" --output-on-failure -j "$(nproc)"

# The program itself starts and keeps running until it is closed: installed by the installer when
# there is one (so that a DLL missing from it shows), from the build otherwise.
program="$work/app/qz5config.exe"
installed="$WINEPREFIX/drive_c/Program Files/Tavrin/QZ5 Config"
installer=$(ls "$work"/QZ5Config-*-setup.exe 2>/dev/null | head -1 || true)
if [ -n "$installer" ]; then
  wine "$installer" /S && wineserver -w
  [ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/QZ5 Config.lnk" ] ||
    { echo "the installer made no Start-menu entry"; exit 1; }
  program="$installed/qz5config.exe"
  export WINEPATH=
fi
status=0
timeout 15 wine "$program" > "$e2e/qz5config.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { echo "qz5config.exe ended by itself (status $status):"; cat "$e2e/qz5config.log"; exit 1; }
if [ -n "$installer" ]; then
  wine "$installed/uninstall.exe" /S && wineserver -w
  [ ! -e "$installed/qz5config.exe" ] || { echo "the uninstaller left the program behind"; exit 1; }
fi

wine reg query 'HKCU\Software\Tavrin\QZ5Config' | tee "$e2e/registry.txt"
grep -qi 'spath' "$e2e/registry.txt" && grep -qi 'port.*REG_DWORD' "$e2e/registry.txt" ||
  { echo "the settings are not in the registry"; exit 1; }
echo "Windows suite: passed"
