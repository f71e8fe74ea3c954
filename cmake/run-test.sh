#!/usr/bin/env bash
# Runs one test with a fresh HOME and XDG folders and the offscreen platform,
# so no test reads or writes the real user's settings or data.
#   cmake/run-test.sh [--bound=SECONDS] <program> [arguments...]
# With a bound, the test is stopped once it has run that long by the clock, not
# counting the time a busy machine kept it waiting for a processor.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bound=""
case "${1:-}" in
    --bound=*) bound="${1#--bound=}"; shift ;;
esac
tmp="$(mktemp -d "${TMPDIR:-/tmp}/pxtest.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home"
export XDG_CONFIG_HOME="$tmp/config"
export XDG_DATA_HOME="$tmp/data"
export XDG_CACHE_HOME="$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/runtime"
export TMPDIR="$tmp"
export QT_QPA_PLATFORM="${PX_TEST_PLATFORM:-offscreen}"
export LC_ALL="${LC_ALL:-C.UTF-8}"
if [ -n "$bound" ]; then
    python3 -S "$here/run-within-bound.py" "$bound" "$@"
else
    "$@"
fi
