#!/usr/bin/env bash
# Runs one test on a virtual X screen of 1366 x 768 managed by a real window manager
# (Openbox: it puts every window in a frame of its own, as a teacher's desktop does),
# and fails when the test printed anything of the X connection (lines of "qt.qpa.xcb"
# or "XCB error"): on a real display those reach the teacher's terminal.
#   cmake/run-with-window-manager.sh [--bound=SECONDS] <test program> [test functions...]
# (the bound goes to run-test.sh)
# Without Xvfb or Openbox the run fails, naming what is missing.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

missing=()
for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: ${missing[*]} missing: the session on a managed X screen can't run (apt-get install xvfb openbox)" >&2
    exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/pxwm.XXXXXX")"
pids=()
finish() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

# The server picks a free display and tells its number once it takes connections.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=("$!")
exec 5>&-
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    kill -0 "${pids[0]}" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start: the session on a managed X screen can't run" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

# Openbox runs its start-up command once it manages the screen: the test waits for that.
HOME="$work" openbox --sm-disable --startup "touch $work/managed" >"$work/openbox.log" 2>&1 &
pids+=("$!")
for _ in $(seq 600); do
    [ -e "$work/managed" ] && break
    kill -0 "${pids[1]}" 2>/dev/null || break
    sleep 0.1
done
if [ ! -e "$work/managed" ]; then
    echo "FAIL: openbox did not start on $DISPLAY: the session on a managed X screen can't run" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

# Qt Test writes the program's warnings to its own output: both are read.
PX_TEST_PLATFORM=xcb "$here/run-test.sh" "$@" >"$work/output" 2>&1
status=$?
cat "$work/output"
if grep -E "qt\.qpa\.xcb|XCB error" "$work/output" >"$work/noise"; then
    echo "FAIL: the session printed $(wc -l <"$work/noise") line(s) of the X connection on the terminal:" >&2
    cat "$work/noise" >&2
    exit 1
fi
exit "$status"
