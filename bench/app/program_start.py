#!/usr/bin/env python3
"""Time from starting the program to its first completed device scan, with one simulated
keyboard on its cable (goal: < 300 ms). The program reports the end of its first scan with the
debug line "ProductMessage 0 0". Runs offscreen, in its own runtime and data folders.

usage: bench/app/program_start.py [PROGRAM] [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

program = sys.argv[1] if len(sys.argv) > 1 else "build/bin/dravun-moskeral"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
times = []
for _ in range(runs):
    with tempfile.TemporaryDirectory() as runtime, tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime,
                   XDG_DATA_HOME=data)
        started = time.monotonic()
        process = subprocess.Popen([program, "--simulate", "keyboard-wired", "--debug"],
                                   env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
        try:
            for line in process.stderr:
                if b"ProductMessage 0 0" in line:
                    times.append((time.monotonic() - started) * 1000)
                    break
        finally:
            process.terminate()
            process.wait(timeout=10)
if not times:
    sys.exit("the program never reported its first scan")
print("start to first completed scan: median %.1f ms, min %.1f ms, max %.1f ms over %d runs"
      % (statistics.median(times), min(times), max(times), len(times)))
