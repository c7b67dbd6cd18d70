#!/usr/bin/env bash
# Cross-builds QZ5 Config for Windows (x86_64) with mingw-w64 and makes a self-contained folder and
# an installer in build-windows/.
#
#   scripts/build-windows.sh            # Qt, libsodium, GoogleTest, the program, folder, installer
#   scripts/build-windows.sh --no-package   # up to the program and the tests (what ./test.sh needs)
#
# Qt for Windows: the prebuilt tarball in ../shared/toolchains/ (beside the repository) when its
# checksum matches, otherwise built here from Debian's qt6-base source with scripts/windows/ (14-25
# minutes on 2 cores). libsodium comes from Debian's source package, GoogleTest from libgtest-dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/build-windows"
toolchains="${QZ5_TOOLCHAINS:-$root/../shared/toolchains}"
recipe="$root/scripts/windows"
qt_name=qt-6.4.2-mingw64
qt="$work/$qt_name"
deps="$work/deps"
host=x86_64-w64-mingw32
package=yes
[ "${1:-}" = "--no-package" ] && package=no

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

install_cross_tools() {
  "$root/scripts/install-deps.sh"
  local packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools nsis wine64 dpkg-dev
    autoconf automake libtool ccache zip) missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt-get source needs a deb-src entry; Debian's images often ship without one.
ensure_deb_src() {
  if ! grep -rqs '^\(Types:.*deb-src\|deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      "${as_root[@]}" tee /etc/apt/sources.list.d/qz5-deb-src.sources > /dev/null
    "${as_root[@]}" apt-get update -qq
  fi
}

# A Debian source package unpacked (with Debian's patches) into $work/src/$2.
debian_source() {  # package, folder
  mkdir -p "$work/src"
  [ -d "$work/src/$2" ] && return
  ensure_deb_src
  (cd "$work/src" && apt-get source --download-only "$1" > /dev/null &&
    dpkg-source -x "$(ls -t "$1"_*.dsc | head -1)" "$2" > /dev/null)
}

take_prebuilt_qt() {
  local tarball="$toolchains/$qt_name.tar.xz"
  [ -f "$tarball" ] && [ -f "$tarball.sha256" ] || return 1
  local expected
  expected=$(cut -d' ' -f1 "$tarball.sha256")
  [ "$(sha256sum "$tarball" | cut -d' ' -f1)" = "$expected" ] || { echo "$tarball: checksum differs"; return 1; }
  tar xJf "$tarball" -C "$work"
}

build_qt() {
  debian_source qt6-base qtbase
  local source="$work/src/qtbase" build="$work/src/qtbase-build"
  [ -f "$source/.qz5-patched" ] || { patch -d "$source" -p1 < "$recipe/qtbase-no-direct2d-directwrite3.patch"; touch "$source/.qz5-patched"; }
  cmake -G Ninja -S "$source" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$recipe/mingw-toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$qt" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_pkg_config=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_testlib=ON -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF
  cmake --build "$build" -j "$(nproc)"
  cmake --install "$build"
  local gcc_dir=/usr/lib/gcc/$host/12-posix
  for f in "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" "/usr/$host/lib/libwinpthread-1.dll"; do
    $host-strip --strip-unneeded -o "$qt/bin/$(basename "$f")" "$f"
  done
}

ensure_qt() {
  [ -x "$qt/bin/qt-cmake" ] && return
  mkdir -p "$work"
  take_prebuilt_qt || build_qt
}

build_sodium() {
  [ -f "$deps/lib/libsodium.a" ] && return
  debian_source libsodium libsodium
  (cd "$work/src/libsodium" && { [ -x configure ] || autoreconf -fi > /dev/null 2>&1; } &&
    CC="ccache $host-gcc-posix" ./configure -q --host=$host --prefix="$deps" --disable-shared --enable-static &&
    make -s -j "$(nproc)" && make -s install)
}

build_googletest() {
  [ -f "$deps/lib/libgtest.a" ] && return
  cmake -G Ninja -S /usr/src/googletest -B "$work/src/googletest-build" \
    -DCMAKE_TOOLCHAIN_FILE="$recipe/mingw-toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$deps" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
  cmake --build "$work/src/googletest-build" -j "$(nproc)"
  cmake --install "$work/src/googletest-build" > /dev/null
}

build_program() {
  "$qt/bin/qt-cmake" -G Ninja -S "$root" -B "$work/app" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$recipe/mingw-toolchain.cmake" \
    -DQT_ADDITIONAL_PACKAGES_PREFIX_PATH="$deps" -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
  cmake --build "$work/app" -j "$(nproc)"
}

# The program with the Qt DLLs, the mingw runtime and the platform and style plugins beside it.
make_folder() {
  local folder="$work/QZ5Config"
  rm -rf "$folder"
  mkdir -p "$folder/platforms" "$folder/styles"
  cp "$work/app/qz5config.exe" "$folder/"
  for dll in Qt6Core Qt6Gui Qt6Widgets libstdc++-6 libgcc_s_seh-1 libwinpthread-1; do
    cp "$qt/bin/$dll.dll" "$folder/"
  done
  cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
  cp "$qt/plugins/styles/"*.dll "$folder/styles/"
  $host-strip --strip-unneeded "$folder/qz5config.exe"
}

make_installer() {
  local version
  version=$(sed -n 's/^project(QZ5Config VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
  if makensis -V2 -DVERSION="$version" -DSOURCE="$work/QZ5Config" \
      -DOUTFILE="$work/QZ5Config-$version-setup.exe" "$recipe/installer.nsi"; then
    echo "Installer: $work/QZ5Config-$version-setup.exe"
  else
    (cd "$work" && rm -f "QZ5Config-$version.zip" && zip -qr "QZ5Config-$version.zip" QZ5Config)
    echo "The installer could not be made; zip: $work/QZ5Config-$version.zip"
  fi
}

install_cross_tools
ensure_qt
build_sodium
build_googletest
build_program
if [ "$package" = yes ]; then
  make_folder
  make_installer
fi
