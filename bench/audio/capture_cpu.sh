#!/usr/bin/env bash
# The companion's CPU while it really captures: a private PulseAudio daemon with a null sink as
# the default output plays music-like sound for SECONDS; the companion captures its monitor,
# analyses it and sends every record to a socket that stands in for the program. Reports the
# share of one core the companion used.
# The goal is at most 1 %.
# usage: bench/audio/capture_cpu.sh [BUILD-DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
companion=$(cd "$build" && pwd)/bin/moskeral-audio
[ -x "$companion" ] || { echo "no $companion: build the target moskeral-audio first" >&2; exit 1; }
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch/run HOME=$scratch/home PULSE_RUNTIME_PATH=$scratch/run/pulse
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
unset PULSE_SERVER
cleanup() {
    [ -n "${companion_pid:-}" ] && kill "$companion_pid" 2>/dev/null || true
    [ -n "${sink_pid:-}" ] && kill "$sink_pid" 2>/dev/null || true
    pulseaudio --kill 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load="module-native-protocol-unix" \
    --load="module-null-sink sink_name=lights" --log-target=file:"$scratch/pulse.log"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink lights
python3 - "$scratch/music.wav" "$seconds" <<'PY'
import math, struct, sys, wave
rate, seconds = 48000, float(sys.argv[2]) + 2
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(2); out.setsampwidth(2); out.setframerate(rate)
    frames = bytearray()
    for i in range(int(rate * seconds)):
        t = i / rate
        beat = 0.5 + 0.5 * math.sin(2 * math.pi * 2 * t)
        v = int(20000 * beat * (0.5 * math.sin(2 * math.pi * 110 * t) + 0.3 * math.sin(2 * math.pi * 880 * t)))
        frames += struct.pack("<hh", v, v)
    out.writeframes(bytes(frames))
PY
paplay --device=lights "$scratch/music.wav" 2>/dev/null &
python3 - "$scratch/program.socket" <<'PY' &
import socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1]); server.listen(1)
connection, _ = server.accept()
while connection.recv(65536):
    pass
PY
sink_pid=$!
for _ in $(seq 50); do [ -S "$scratch/program.socket" ] && break; sleep 0.1; done
"$companion" --socket "$scratch/program.socket" &
companion_pid=$!
sleep 1  # past start-up
ticks() { awk '{print $14 + $15}' "/proc/$companion_pid/stat"; }
start=$(ticks)
sleep "$seconds"
used=$(( $(ticks) - start ))
hz=$(getconf CLK_TCK)
awk -v used="$used" -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "moskeral-audio capturing at 48 kHz: %.2f %% of one core (%d ticks in %d s)\n", 100 * used / hz / s, used, s }'
