#!/usr/bin/env bash
# Builds everything (installing what the build and the tests need) and runs all tests:
# the web page with emscripten, then the desktop program and the core as built normally,
# the offscreen suite once more under a comma locale, everything under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the core alone built with clang for the input
# fuzzer (libFuzzer), run for about a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)

# The core with em++, into the page the browser tests load.
./tools/web.sh --no-serve

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure

# Results must not depend on the machine's locale: the offscreen suite and the window's
# tests that read numbers where a comma is the decimal separator and a point groups
# thousands.
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ctest --test-dir build --output-on-failure --label-regex 'offscreen|numbers'

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON >/dev/null
cmake --build build-asan --parallel "$jobs"
ctest --test-dir build-asan --output-on-failure --exclude-regex 'install_tree|^web_'

# The core alone, without Qt on the include path, with clang.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDESKTOP=OFF -DFUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$jobs"
ctest --test-dir build-fuzz --verbose --tests-regex fuzz_redraw
