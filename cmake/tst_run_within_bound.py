#!/usr/bin/env python3
"""The tests' bound: a test that hangs, asleep or spinning in several processes, is
stopped at its bound and says so, a test's exit status passes through, and a test kept
from the processor by a busy machine far beyond its bound by the clock is not stopped."""

import os
import signal
import subprocess
import sys
import unittest

RUN_TEST = sys.argv[1]
PROCESSOR = min(os.sched_getaffinity(0))

# Pins itself to one processor and uses 0.3 s of CPU time there.
SHORT_WORK = r"""
import os, time
os.sched_setaffinity(0, {%d})
until = time.process_time() + 0.3
while time.process_time() < until:
    pass
""" % PROCESSOR

# Pins itself to one processor and spins there in itself and in <n> - 1 more
# processes of its own, for ever.
SPINNING = r"""
import os, sys
os.sched_setaffinity(0, {%d})
for _ in range(int(sys.argv[1]) - 1):
    if os.fork() == 0:
        break
while True:
    pass
""" % PROCESSOR

# The same in threads of one process (they take turns, but it never ends).
SPINNING_THREADS = r"""
import os, sys, threading
os.sched_setaffinity(0, {%d})
def spin():
    while True:
        pass
for _ in range(int(sys.argv[1])):
    threading.Thread(target=spin, daemon=True).start()
threading.Event().wait()
""" % PROCESSOR

# Stops what has not ended in this long: only a bound that never stops the test
# under test lets it run out.
OUTER_LIMIT = 120


def run(bound, *command):
    return subprocess.run([RUN_TEST, "--bound=%d" % bound] + list(command),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          timeout=OUTER_LIMIT)


def crowd(count):
    """Processes of the machine, not of the test, spinning on the test's processor."""
    code = "import os\nos.sched_setaffinity(0, {%d})\nwhile True:\n    pass\n" % PROCESSOR
    return [subprocess.Popen([sys.executable, "-c", code]) for _ in range(count)]


class RunWithinBound(unittest.TestCase):
    def test_hanging_test_is_stopped_saying_why(self):
        done = run(2, "sleep", "500")
        self.assertEqual(done.returncode, 1)
        self.assertIn("ran longer than its bound of 2 s", done.stderr)

    def test_spinning_test_is_stopped_at_its_bound(self):
        cases = [(SPINNING, 1), (SPINNING, 2), (SPINNING, 3), (SPINNING_THREADS, 3)]
        for program, count in cases:
            with self.subTest(threads=program is SPINNING_THREADS, count=count):
                done = run(2, sys.executable, "-c", program, str(count))
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn("ran longer than its bound of 2 s", done.stderr)

    def test_exit_status_passes_through(self):
        self.assertEqual(run(60, "sh", "-c", "exit 7").returncode, 7)
        self.assertEqual(run(60, "sh", "-c", "kill -SEGV $$").returncode, 128 + 11)

    def test_test_kept_from_the_processor_is_not_stopped(self):
        others = crowd(20)
        try:
            done = run(2, sys.executable, "-c", SHORT_WORK)
        finally:
            for other in others:
                other.send_signal(signal.SIGKILL)
                other.wait()
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
