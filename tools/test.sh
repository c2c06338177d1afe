#!/usr/bin/env bash
# Builds everything (installing what the build and the tests need) and runs all tests:
# once as built normally, once under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the input fuzzer (clang's libFuzzer) for about a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON >/dev/null
cmake --build build-asan --parallel "$jobs"
ctest --test-dir build-asan --output-on-failure --exclude-regex install_tree

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$jobs" --target fuzz_redraw
ctest --test-dir build-fuzz --verbose --tests-regex fuzz_redraw
