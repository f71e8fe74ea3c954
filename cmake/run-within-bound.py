#!/usr/bin/env python3
"""Runs a test program and stops it once it has run longer than its bound by the
clock, not counting the time a busy machine kept it, and the processes it started,
waiting for a processor.

    run-within-bound.py <seconds> <program> [arguments...]

What is left out of each second of the clock is the time the test's busiest thread
(the one that ran and stood ready to run longest in it) spent waiting for a
processor. A thread that sleeps wants none, so a test that hangs (a modal loop nobody
closes, a wait for something that never comes) is stopped after its bound, as by a
plain clock. Threads of the test that only wait for one another's processor are
still working: a second in which the test's threads and processes ran on a processor
for a second between them counts whole, so a test spinning in several threads or
processes on one processor is stopped at its bound too. A test that only shares its
processors with others is given what the others took. Where the kernel does not tell
how long a thread ran or stood ready to run, the bound is the plain clock's.
The exit status is the program's, or 1 when it was stopped.
"""

import os
import signal
import subprocess
import sys
import time

TICK = 1.0
# After the abort signal (which makes Qt Test say where it was), how long the test
# has before it and what it started are killed.
GRACE = 10.0


def parents():
    """The parent of every process, by process id."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry, "rb") as stat:
                fields = stat.read()
        except OSError:
            continue
        # The command name may hold blanks and brackets: the fields follow its last ")".
        rest = fields[fields.rfind(b")") + 2:].split()
        if len(rest) > 1:
            found[int(entry)] = int(rest[1])
    return found


def process_tree(root):
    """The root and every process below it."""
    children = {}
    for pid, parent in parents().items():
        children.setdefault(parent, []).append(pid)
    tree = [root]
    for pid in tree:
        tree.extend(children.get(pid, []))
    return tree


def thread_times(pids):
    """Seconds each thread of the processes has run and stood ready to run, by
    thread id."""
    times = {}
    for pid in pids:
        try:
            threads = os.listdir("/proc/%d/task" % pid)
        except OSError:
            continue
        for thread in threads:
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, thread)) as stat:
                    fields = stat.read().split()
                times[(pid, thread)] = (int(fields[0]) / 1e9, int(fields[1]) / 1e9)
            except (OSError, ValueError, IndexError):
                pass
    return times


def counted_part(tick, before, after):
    """How much of a tick of the clock counts towards the bound, from each thread's
    times before and after it. A thread first seen in the tick counts from zero."""
    ran = 0.0
    busiest = (0.0, 0.0)  # (ran and waited, waited) of the busiest thread
    for thread, (run, wait) in after.items():
        run_before, wait_before = before.get(thread, (0.0, 0.0))
        ran_now = max(0.0, run - run_before)
        waited_now = max(0.0, wait - wait_before)
        ran += ran_now
        busiest = max(busiest, (ran_now + waited_now, waited_now))
    return min(tick, max(tick - busiest[1], ran, 0.0))


def stop(test, pids):
    try:
        test.send_signal(signal.SIGABRT)
        test.wait(GRACE)
    except subprocess.TimeoutExpired:
        pass
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    test.wait()


def main():
    if len(sys.argv) < 3:
        sys.stderr.write("usage: run-within-bound.py <seconds> <program> [arguments...]\n")
        return 2
    bound = float(sys.argv[1])
    test = subprocess.Popen(sys.argv[2:])
    for ending in (signal.SIGTERM, signal.SIGINT):
        signal.signal(ending, lambda number, frame: test.send_signal(number))

    counted = 0.0
    last = time.monotonic()
    times = {}
    while True:
        try:
            status = test.wait(TICK)
            # Ended by a signal: the status a shell would give.
            return status if status >= 0 else 128 - status
        except subprocess.TimeoutExpired:
            pass
        now = time.monotonic()
        pids = process_tree(test.pid)
        now_times = thread_times(pids)
        counted += counted_part(now - last, times, now_times)
        times = now_times
        last = now
        if counted > bound:
            sys.stderr.write("FAIL: the test ran longer than its bound of %d s by the clock, "
                             "not counting time spent waiting for a processor: stopped\n" % bound)
            stop(test, pids)
            return 1


if __name__ == "__main__":
    sys.exit(main())
