#!/usr/bin/env python3
"""The tests' bound: a test that hangs is stopped at its bound and says so, a test's
exit status passes through, and a test kept from the processor by a busy machine far
beyond its bound by the clock is not stopped."""

import subprocess
import sys
import unittest

RUN_TEST = sys.argv[1]

# Pins itself to one processor beside twenty processes spinning there, uses 0.3 s of
# CPU time of its own (about six seconds by the clock) and ends them.
CROWDED = r"""
import os, signal, time
first = min(os.sched_getaffinity(0))
os.sched_setaffinity(0, {first})
crowd = []
for _ in range(20):
    pid = os.fork()
    if pid == 0:
        while True:
            pass
    crowd.append(pid)
until = time.process_time() + 0.3
while time.process_time() < until:
    pass
for pid in crowd:
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
"""


def run(bound, *command):
    return subprocess.run([RUN_TEST, "--bound=%d" % bound] + list(command),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=600)


class RunWithinBound(unittest.TestCase):
    def test_hanging_test_is_stopped_saying_why(self):
        done = run(2, "sleep", "500")
        self.assertEqual(done.returncode, 1)
        self.assertIn("ran longer than its bound of 2 s", done.stderr)

    def test_exit_status_passes_through(self):
        self.assertEqual(run(60, "sh", "-c", "exit 7").returncode, 7)
        self.assertEqual(run(60, "sh", "-c", "kill -SEGV $$").returncode, 128 + 11)

    def test_test_kept_from_the_processor_is_not_stopped(self):
        done = run(2, sys.executable, "-c", CROWDED)
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
