#!/usr/bin/env bash
# How soon the companion's records show a sound that starts: a private PulseAudio daemon with a
# null sink as the default output; the companion captures its monitor (--dump) while paplay
# plays a second of silence and then a 1 kHz tone. Reports the time from the tone's onset (the
# player's start plus the silence) to the first record whose 1 kHz band is loud, over RUNS
# onsets: an upper bound, since the player's own start-up counts too. The goal from sound to
# light is at most 50 ms.
# usage: bench/audio/capture_latency.sh [BUILD-DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
companion=$(cd "$build" && pwd)/bin/moskeral-audio
[ -x "$companion" ] || { echo "no $companion: build the target moskeral-audio first" >&2; exit 1; }
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch/run HOME=$scratch/home PULSE_RUNTIME_PATH=$scratch/run/pulse
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
unset PULSE_SERVER
trap 'pulseaudio --kill 2>/dev/null || true; rm -rf "$scratch"' EXIT

pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load="module-native-protocol-unix" \
    --load="module-null-sink sink_name=lights rate=48000" --log-target=file:"$scratch/pulse.log"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink lights

python3 - "$companion" "$runs" "$scratch/onset.wav" <<'PY'
import math, os, select, statistics, struct, subprocess, sys, time, wave
companion, runs, wav = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rate, silence = 48000, 1.0
with wave.open(wav, "wb") as out:
    out.setnchannels(1); out.setsampwidth(2); out.setframerate(rate)
    out.writeframes(bytes(2 * int(rate * silence)) + b"".join(
        struct.pack("<h", int(12000 * math.sin(2 * math.pi * 1000 * i / rate)))
        for i in range(rate // 2)))
dump = subprocess.Popen([companion, "--dump"], stdout=subprocess.PIPE)
pending = b""
def lines(timeout):
    # Every complete line the companion wrote so far (reads the pipe directly, no buffering).
    global pending
    ready, _, _ = select.select([dump.stdout], [], [], timeout)
    if ready:
        pending += os.read(dump.stdout.fileno(), 1 << 20)
    *complete, pending = pending.split(b"\n")
    return complete
def loud(line):
    values = line.split()
    return len(values) >= 70 and int(values[13 * 5 + 4]) > 1500
delays = []
for run in range(runs):
    lines(0.5)
    start = time.monotonic()
    player = subprocess.Popen(["paplay", "--device=lights", wav])
    seen = None
    while seen is None and time.monotonic() - start < 3:
        for line in lines(0.002):
            if loud(line):
                seen = time.monotonic()
                break
    if seen is None:
        print("run %d: the tone never showed" % run)
    else:
        delays.append((seen - start - silence) * 1000)
    player.wait()
dump.terminate()
if delays:
    print("tone onset to its first loud record, %d onsets: median %.0f ms, worst %.0f ms "
          "(includes the player's start-up)" % (len(delays), statistics.median(delays), max(delays)))
PY
