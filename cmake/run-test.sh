#!/usr/bin/env bash
# Runs one test with a fresh HOME and XDG folders and the offscreen platform,
# so no test reads or writes the real user's settings or data.
set -u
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
"$@"
