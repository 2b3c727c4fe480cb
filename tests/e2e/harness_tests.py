#!/usr/bin/env python3
"""The end-to-end bench's own rules, with no X server: a step's deadline and a termination end
the test wherever they come, even inside a call whose failures the bench takes in its stride."""

import os
import signal
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402


class SlowCapture:
    """A bench whose capture takes its time (a server slow to answer)."""

    def capture(self):
        time.sleep(5)


class UnfitCapture:
    def capture(self):
        raise e2e.Failure("colour in the margin")


class Deadlines(unittest.TestCase):
    def test_a_deadline_during_a_capture_ends_the_step(self):
        start = time.monotonic()
        with self.assertRaises(e2e.Interrupted) as caught:
            with e2e.step("a capture", 0.2):
                e2e.look(SlowCapture())
        self.assertIn("a capture", str(caught.exception))
        self.assertLess(time.monotonic() - start, 2)

    def test_a_termination_during_a_capture_ends_the_test(self):
        def terminated(signum, frame):
            raise e2e.Interrupted(f"ended by signal {signum}")

        previous = signal.signal(signal.SIGTERM, terminated)
        kill = threading.Timer(0.1, os.kill, (os.getpid(), signal.SIGTERM))
        try:
            kill.start()
            with self.assertRaises(e2e.Interrupted):
                e2e.look(SlowCapture())
        finally:
            kill.cancel()
            signal.signal(signal.SIGTERM, previous)

    def test_a_picture_not_yet_fit_is_only_not_a_screen_yet(self):
        shot, why = e2e.look(UnfitCapture())
        self.assertIsNone(shot)
        self.assertIn("margin", str(why))


if __name__ == "__main__":
    unittest.main()
