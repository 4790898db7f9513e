#!/usr/bin/env bash
# Real capture: a private PulseAudio daemon with a null sink as the default output, a 1 kHz
# tone played into it, and the companion's records must peak in the tone's band (13). Then the
# default output changes to a second null sink playing 2.5 kHz: the capture follows it (band 17).
# Skips (77) only where no daemon can start.
# usage: capture_check.sh MOSKERAL-AUDIO
set -euo pipefail
companion=$1
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

command -v pulseaudio >/dev/null || skip "pulseaudio is not installed (scripts/install-deps.sh)"
command -v paplay >/dev/null || skip "paplay is not installed (pulseaudio-utils)"
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch/run HOME=$scratch/home PULSE_RUNTIME_PATH=$scratch/run/pulse
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
unset PULSE_SERVER
cleanup() {
    [ -n "${dump_pid:-}" ] && kill "$dump_pid" 2>/dev/null || true
    pulseaudio --kill 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n \
    --load="module-native-protocol-unix" --load="module-null-sink sink_name=lights" \
    --log-target=file:"$scratch/pulse.log" 2>"$scratch/start.txt" ||
    skip "the PulseAudio daemon does not start here: $(cat "$scratch/start.txt")"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || skip "the PulseAudio daemon does not answer: $(tail -3 "$scratch/pulse.log")"
pactl set-default-sink lights
# A silent "microphone" as the default source: capturing it instead of the output's monitor fails.
pactl load-module module-null-source source_name=microphone >/dev/null ||
    fail "cannot load a null source"
pactl set-default-source microphone
pactl load-module module-null-sink sink_name=headphones >/dev/null ||
    fail "cannot load a second null sink"

python3 - "$scratch" <<'PY'
import math, struct, sys, wave
for hz, seconds in ((1000, 2), (2500, 1)):
    with wave.open("%s/tone%d.wav" % (sys.argv[1], hz), "wb") as out:
        out.setnchannels(2); out.setsampwidth(2); out.setframerate(48000)
        out.writeframes(b"".join(struct.pack("<hh", v, v) for v in
            (int(16000 * math.sin(2 * math.pi * hz * i / 48000)) for i in range(48000 * seconds))))
PY

"$companion" --dump >"$scratch/records.txt" 2>"$scratch/companion.txt" &
dump_pid=$!
sleep 0.5
paplay --device=lights "$scratch/tone1000.wav" || fail "paplay could not play into the null sink"
sleep 0.3
pactl set-default-sink headphones
sleep 0.3
paplay --device=headphones "$scratch/tone2500.wav" || fail "paplay could not play into the second sink"
sleep 0.3
kill "$dump_pid"
wait "$dump_pid" || true
dump_pid=

# Per record: the band (0-24) whose summary value (every fifth value) is the loudest.
read -r records loud hits followed < <(awk '{
    best = -1; band = -1
    for (g = 0; g < 25; g++) { v = $(g * 5 + 5); if (v > best) { best = v; band = g } }
    if (best > 1000) { loud++; if (band == 13) hits++; if (band == 17) followed++ }
} END { print NR, loud + 0, hits + 0, followed + 0 }' "$scratch/records.txt")
echo "records: $records, loud: $loud, peaking at 1 kHz: $hits, at 2.5 kHz: $followed"
[ "$records" -gt 50 ] || fail "too few records ($records); companion said: $(cat "$scratch/companion.txt")"
[ "$hits" -gt 100 ] || fail "the 1 kHz tone was not captured (records peaking there: $hits)"
[ "$followed" -gt 50 ] || fail "the capture did not follow the new default output ($followed)"
# Records that straddle a tone's start or end may smear; the steady tones must peak in their bands.
[ $(((hits + followed) * 100)) -ge $((loud * 95)) ] ||
    fail "$((loud - hits - followed)) of $loud loud records peak outside the tones' bands"
echo "capture check passed"
