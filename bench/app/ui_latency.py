#!/usr/bin/env python3
"""How long the program's UI thread takes to handle what a second start sends it, while its
receiver answers nothing (p50, p99 and max; goal: max < 100 ms; the first message, sent while
the window finishes starting, is reported apart). The program runs with
"--simulate keyboard-receiver,no-answer=N", offscreen, in its own runtime and data folders.
Every 100 ms the script hands "ProductMessage 0 1" to the running instance over its socket, as
a second start does, and times it until the program logs that it came to the front.

usage: bench/app/ui_latency.py [PROGRAM] [SECONDS] [NO_ANSWER]
"""
import os
import selectors
import socket
import statistics
import subprocess
import sys
import tempfile
import time

program = sys.argv[1] if len(sys.argv) > 1 else "build/bin/dravun-moskeral"
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
no_answer = sys.argv[3] if len(sys.argv) > 3 else "1000000"
MARK = b"ProductMessage 0 1: to the front"

with tempfile.TemporaryDirectory() as runtime, tempfile.TemporaryDirectory() as data:
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime,
               XDG_DATA_HOME=data)
    process = subprocess.Popen(
        [program, "--simulate", "keyboard-receiver,no-answer=" + no_answer, "--debug"],
        env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
    os.set_blocking(process.stderr.fileno(), False)
    selector = selectors.DefaultSelector()
    selector.register(process.stderr, selectors.EVENT_READ)
    pending = b""

    def wait_for(mark, deadline):
        global pending
        while time.monotonic() < deadline:
            if mark in pending:
                pending = pending[pending.index(mark) + len(mark):]
                return True
            for _ in selector.select(max(0.0, deadline - time.monotonic())):
                pending += process.stderr.read() or b""
        return False

    socket_path = os.path.join(runtime, "DRAVUN-MOSKERAL-Device.socket")
    try:
        if not wait_for(b"windowinit", time.monotonic() + 10):
            sys.exit("the program did not come up")
        latencies = []
        lost = 0
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            started = time.monotonic()
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
                client.connect(socket_path)
                client.sendall(b"ProductMessage 0 1\n")
                if wait_for(MARK, started + 30):
                    latencies.append((time.monotonic() - started) * 1000)
                else:
                    lost += 1
            time.sleep(max(0.0, 0.1 - (time.monotonic() - started)))
    finally:
        process.terminate()
        process.wait(10)

# The first message goes out as soon as the window says it is up, while it may still be building
# its device pages; it is shown on its own so that the start-up does not pass for a freeze.
if latencies:
    print(f"first message, sent at start-up: {latencies[0]:.1f} ms")
settled = sorted(latencies[1:])
print(f"messages: {len(latencies)} handled, {lost} not handled within 30 s")
if settled:
    p99 = settled[min(len(settled) - 1, int(0.99 * len(settled)))]
    print(f"latency ms after the first: p50 {statistics.median(settled):.1f}  p99 {p99:.1f}  "
          f"max {settled[-1]:.1f}")
