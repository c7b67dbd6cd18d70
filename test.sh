#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once in a plain build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer, the Qt-free link and simulated-unit tests
# once more with ThreadSanitizer, and the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# A compiler cache, where the machine has one, makes a second run of this script (or a clone of
# the repository beside this one) build only what changed.
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi

run_suite() {  # name, build dir, cmake options...
  local name=$1 dir=$2; shift 2
  echo "=== $name ==="
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" > /dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite "plain build" build -DCMAKE_BUILD_TYPE=RelWithDebInfo

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite "AddressSanitizer + UndefinedBehaviorSanitizer" build-asan \
  -DCMAKE_BUILD_TYPE=Debug -DQZ5_SANITIZE=address,undefined

export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
run_suite "ThreadSanitizer (link and simulated unit)" build-tsan \
  -DCMAKE_BUILD_TYPE=Debug -DQZ5_CORE_ONLY=ON -DQZ5_SANITIZE=thread

echo "=== Windows (cross-built, under Wine) ==="
scripts/build-windows.sh
scripts/windows/test-under-wine.sh
