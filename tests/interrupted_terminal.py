#!/usr/bin/env python3
"""SIGINT, SIGTERM and SIGHUP during the start-up failure's key wait, on a terminal.

The wait holds the terminal raw (no line editing, no echo); a signal must end the program by that
signal (the shell's 130, 143, 129) with the terminal's settings put back as they were.
Usage: interrupted_terminal.py CURVANA (run with no display in the environment)."""

import os
import pty
import select
import signal
import subprocess
import sys
import termios
import time


def read_until(fd, text, seconds):
    seen = b""
    deadline = time.monotonic() + seconds
    while text not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise AssertionError(f"no {text!r} on the terminal, only {seen!r}")
        try:
            seen += os.read(fd, 1024)
        except OSError:
            raise AssertionError(f"the terminal closed before {text!r}: {seen!r}")
    return seen


def cooked(attrs):
    return bool(attrs[3] & termios.ICANON) and bool(attrs[3] & termios.ECHO)


def check(curvana, sig):
    master, slave = pty.openpty()
    before = termios.tcgetattr(slave)
    assert cooked(before), "a new terminal starts with line editing and echo"
    program = subprocess.Popen([curvana], stdin=slave, stdout=slave, stderr=slave,
                               start_new_session=True)
    try:
        read_until(master, b"Pressione qualquer tecla para finalizar o sistema.", 20)
        # The prompt is written just before the terminal goes raw: wait until it has.
        deadline = time.monotonic() + 10
        while cooked(termios.tcgetattr(slave)):
            if time.monotonic() > deadline:
                raise AssertionError("the key wait never made the terminal raw")
            time.sleep(0.01)
        program.send_signal(sig)
        status = program.wait(10)
    finally:
        if program.poll() is None:
            os.killpg(program.pid, signal.SIGKILL)
            program.wait()
    after = termios.tcgetattr(slave)
    os.close(master)
    os.close(slave)
    problems = []
    if status != -sig:
        problems.append(f"exit status {status}, expected death by signal {sig} "
                        f"(shell status {128 + sig})")
    if after != before:
        problems.append("the terminal was left changed: "
                        + ("raw" if not cooked(after) else "other settings differ"))
    return problems


def main():
    failed = False
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        problems = check(sys.argv[1], sig)
        print(f"{sig.name}: " + ("; ".join(problems) if problems else
                                 f"ended by the signal (shell status {128 + sig}), terminal as it was"))
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
