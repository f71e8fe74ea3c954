#!/usr/bin/env bash
# Runs a command several times in a row with every core kept busy by one CPU-bound
# process each, the way a test run sees a busy machine. The busy processes end with the
# script, however it ends.
#   testsupport/run-under-load.sh [-n RUNS] [-b BUSY_PROCESSES] command [arguments...]
# Prints, for each run, its exit status, its time and the load average before and after;
# exits with the number of failed runs (0 when all passed).
set -uo pipefail

runs=1
busy="$(nproc)"
while getopts "n:b:" option; do
    case "$option" in
        n) runs="$OPTARG" ;;
        b) busy="$OPTARG" ;;
        *) echo "usage: $0 [-n RUNS] [-b BUSY_PROCESSES] command [arguments...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-n RUNS] [-b BUSY_PROCESSES] command [arguments...]" >&2; exit 2; }

pids=()
stop_busy() {
    [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null
    wait "${pids[@]}" 2>/dev/null
    pids=()
}
trap stop_busy EXIT
trap 'exit 130' INT TERM

for _ in $(seq "$busy"); do
    ( while :; do :; done ) &
    pids+=("$!")
done

load() { cut -d' ' -f1 /proc/loadavg; }

failed=0
for run in $(seq "$runs"); do
    before="$(load)"
    start="$(date +%s)"
    "$@"
    status=$?
    took=$(( $(date +%s) - start ))
    [ "$status" -eq 0 ] || failed=$((failed + 1))
    echo "run $run of $runs: exit $status, ${took} s, load ${before} before and $(load) after, ${busy} busy processes"
done
echo "$((runs - failed)) of $runs runs passed"
exit "$failed"
