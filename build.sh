#!/usr/bin/env bash
# Build the suite and run its tests or the test-authoring program.
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh run    install what is missing, build, start the test-authoring program
#   ./build.sh run editor   the same, then start the lesson editor
#   ./build.sh build  install what is missing, build only
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
BUILD_DIR="${BUILD_DIR:-$here/build}"

# Every Debian package the build, the tests and the benchmarks need.
PACKAGES=(
    g++ cmake ccache make pkg-config
    qtbase5-dev qttools5-dev-tools qttools5-dev libqt5svg5-dev libqt5webkit5-dev
    libqt5xmlpatterns5-dev
    libphonon4qt5-dev phonon4qt5-backend-null
    libqwtmathml-qt5-dev
    libzip-dev zlib1g-dev libxcb1-dev
    fonts-liberation fonts-dejavu-core
    python3 python3-docx unzip zip libxml2-utils xvfb xauth openbox locales time
    ca-certificates
)

# The packages' browser test needs these commands. A machine may already have
# them from elsewhere (Node.js from its own repository brings its own npm, which
# Debian's npm package conflicts with), so they are looked for as commands; the
# tests fail, naming what is missing, where they could not be installed.
BROWSER_TEST_COMMANDS=(node:nodejs npm:npm chromium:chromium)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

install_browser_test_commands() {
    local missing=() entry
    for entry in "${BROWSER_TEST_COMMANDS[@]}"; do
        command -v "${entry%%:*}" >/dev/null 2>&1 || missing+=("${entry#*:}")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing for the browser test: ${missing[*]}"
    { as_root apt-get update -q \
        && as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"; } \
        || echo "warning: ${missing[*]} could not be installed; the packages' browser tests will fail"
}

# The exported packages' browser tests drive Chromium through puppeteer-core,
# with scorm-again as the learning-management side.
install_browser_test_modules() {
    local dir="$here/projectsmanager/formats/scorm/tests/browser"
    [ -f "$dir/package.json" ] || return 0
    install_browser_test_commands
    [ -d "$dir/node_modules" ] && return 0
    command -v npm >/dev/null 2>&1 || return 0
    # npm also trusts the machine's own certificate authorities, as apt and curl do,
    # so a registry reached through a proxy signing with a local authority works.
    local ca=/etc/ssl/certs/ca-certificates.crt
    [ -f "$ca" ] && export NODE_EXTRA_CA_CERTS="${NODE_EXTRA_CA_CERTS:-$ca}"
    npm ci --prefix "$dir" --no-audit --no-fund \
        || echo "warning: the browser-test modules could not be installed; the packages' browser tests will fail"
}

configure_and_build() {
    export CCACHE_BASEDIR="$here"
    export CCACHE_NOHASHDIR=1
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
    local jobs
    jobs="$(nproc)"
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$here" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    fi
    cmake --build "$BUILD_DIR" --parallel "$jobs"
}

run_tests() {
    local jobs
    jobs="$(nproc)"
    (cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$jobs" --timeout 600)
}

# The storage libraries handle raw memory: their tests run a second time
# under AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZED_DIRS="testsupport;platform/storagebase;storage/tbuf;storage/tfile;storage/zip"
# The formatted-text rule and its fuzz corpus, replayed under the sanitizers too.
SANITIZED_DIRS+=";platform/xmlreadrules;platform/picturereader;platform/formattedtext;fuzz"
# So does one whole lesson-editor session driven by the mouse (closing, deleting and
# undoing lessons and items): the editor's folders are built only as far as the tests
# labelled "sanitized" need, and only those tests run.
SANITIZED_EDITOR_DIRS="testsupport;storage/tbuf;platform/storagebase;platform/xmlreadrules;platform/testlimits"
SANITIZED_EDITOR_DIRS+=";storage/tfile;storage/zip;platform/zip;platform/scenarioengine;platform/mml"
SANITIZED_EDITOR_DIRS+=";platform/documenttree;platform/graphicsrepresent;platform/picturereader;platform/formattedtext;platform/xwindow;utils"
SANITIZED_EDITOR_DIRS+=";network/queryprocessor;network/servernetwork;network/tcpclient;projectsmanager"
SANITIZED_EDITOR_DIRS+=";widgets;testtools;interface;mainform"
SANITIZED_EDITOR_TESTS=(tst_lessonclosing)

# sanitized_build <build folder> <folders> [targets...]: all targets when none are named.
sanitized_build() {
    local dir="$1" subdirs="$2"
    shift 2
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DPX_SANITIZE=ON \
            "-DPX_SUBDIRS=$subdirs" \
            -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    fi
    if [ $# -gt 0 ]; then
        cmake --build "$dir" --parallel "$(nproc)" --target "$@"
    else
        cmake --build "$dir" --parallel "$(nproc)"
    fi
}

run_sanitized_tests() {
    [ -f "$here/storage/tbuf/CMakeLists.txt" ] || return 0
    local jobs lsan
    jobs="$(nproc)"
    lsan="suppressions=$here/cmake/lsan.supp:print_suppressions=0"
    sanitized_build "$BUILD_DIR-asan" "$SANITIZED_DIRS"
    (cd "$BUILD_DIR-asan" && LSAN_OPTIONS="$lsan" \
        ctest --output-on-failure --parallel "$jobs" --timeout 600)
    [ -f "$here/mainform/CMakeLists.txt" ] || return 0
    sanitized_build "$BUILD_DIR-asan-editor" "$SANITIZED_EDITOR_DIRS" "${SANITIZED_EDITOR_TESTS[@]}"
    (cd "$BUILD_DIR-asan-editor" && ASAN_OPTIONS="suppressions=$here/cmake/asan.supp" LSAN_OPTIONS="$lsan" \
        ctest --output-on-failure --parallel "$jobs" -L '^sanitized$' --timeout 900)
}

# "./build.sh run" starts the test-authoring program, "./build.sh run editor"
# the lesson editor; both read their look and texts from resources/.
run_program() {
    local name="PlurexProQuizsmith"
    if [ "${1:-}" = "editor" ]; then
        name="PlurexProEditor"
        shift
    fi
    local prog="$BUILD_DIR/bin/$name"
    if [ ! -x "$prog" ]; then
        echo "$name was not built. Programs built:"
        ls "$BUILD_DIR/bin" 2>/dev/null | sed 's/^/  /' || true
        return 1
    fi
    cd "$here/resources"
    exec "$prog" "$@"
}

cmd="${1:-test}"
[ $# -gt 0 ] && shift
case "$cmd" in
    test)  install_missing; install_browser_test_modules; configure_and_build; run_tests; run_sanitized_tests ;;
    run)   install_missing; configure_and_build; run_program "$@" ;;
    build) install_missing; configure_and_build ;;
    deps)  install_missing ;;
    *) echo "usage: $0 test|run|build|deps" >&2; exit 2 ;;
esac
