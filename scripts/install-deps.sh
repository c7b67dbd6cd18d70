#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing QZ5 Config need; skips what is
# already there. Runs apt-get as root, or through sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsodium-dev
  libgtest-dev libgmock-dev
  srecord binutils
  fonts-dejavu-core
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run the program on a desktop whose numbers have a decimal comma.
locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' || "${as_root[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
