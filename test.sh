#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh             the Release build in build/
#   ./test.sh --sanitize  the same suite built with AddressSanitizer and
#                         UndefinedBehaviorSanitizer in build-sanitize/ (the windows too)
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure_packages.sh
if [ "${1:-}" = "--sanitize" ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLARY_WERROR=ON \
        -DQUILLARY_SANITIZE=ON -DQUILLARY_BENCHMARKS=OFF >/dev/null
  cmake --build build-sanitize -j "$(nproc)"
  export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/lsan.supp"
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
  exit
fi
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
