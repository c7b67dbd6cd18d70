#!/usr/bin/env bash
# Installs what is missing, builds, and starts QZ5 Config with a simulated unit on COM1, in a
# settings profile of its own (build/demo-profile), so no hardware is needed.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc)" --target qz5config qz5sim

profile="$PWD/build/demo-profile"
unit_link="$profile/simulated-unit"
settings_file="$profile/Tavrin/QZ5Config.ini"
mkdir -p "$profile/Tavrin"

build/qz5sim --restart-into-loader --link "$unit_link" > "$profile/qz5sim.log" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$unit_link" ] && break; sleep 0.1; done

if ! grep -q '^\[ports\]' "$settings_file" 2>/dev/null; then
  printf '\n[ports]\nCOM1=%s\n' "$unit_link" >> "$settings_file"
fi

XDG_CONFIG_HOME="$profile" build/qz5config "$@"
