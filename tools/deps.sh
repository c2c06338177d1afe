# Sourced by the run and test commands: installs the Debian packages named in the
# arguments that are not installed yet, as root or through sudo. Quick when all are there.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(g++ cmake make libfast-float-dev qt6-base-dev qt6-svg-dev zlib1g-dev libx11-dev fonts-dejavu-core
                fonts-liberation2)
# esbuild bundles and minifies the page's script.
WEB_PACKAGES=(cmake make libfast-float-dev emscripten node-acorn esbuild python3)
TEST_PACKAGES=(xvfb desktop-file-utils clang libclang-rt-14-dev libbenchmark-dev poppler-utils
               dbus-daemon at-spi2-core python3-pyatspi dpkg-dev lintian appstream locales-all
               chromium chromium-driver python3-selenium "${WEB_PACKAGES[@]}")
