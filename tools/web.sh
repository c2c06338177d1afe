#!/usr/bin/env bash
# Builds the web page (installing emscripten and what it needs) into build-web/index.html,
# the whole program in one file, and build-web/served/, the same as a page with the core's
# script and module beside it for a web server; serves both on 127.0.0.1:8000, or with
# --no-serve only builds.
#   tools/web.sh [--no-serve]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
ensure_packages "${WEB_PACKAGES[@]}"

# Debian's emscripten runs on the node installed here with Debian's own node modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -Wno-dev >/dev/null
cmake --build build-web --parallel "$(nproc)"
echo "built build-web/index.html and build-web/served/"

if [ "${1:-}" = "--no-serve" ]; then
    exit 0
fi
echo "serving http://127.0.0.1:8000/ and http://127.0.0.1:8000/served/ (Ctrl+C to stop)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web
