#!/usr/bin/env bash
# Captures Orvane's editor inside jalv.gtk3's window (Debian's jalv: the LV2 UI embedded through
# suil) while a plucked chord plays through the running plug-in, on a private Xvfb display with a
# private JACK server (dummy driver), and writes docs/editor-in-jalv.png (or the file given).
# Needs the native tree's bundle: cmake --build build/native --target orvane_lv2 orvane_lv2_ui
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
OUT=$(realpath -m "${1:-$ROOT/docs/editor-in-jalv.png}")
LV2=$BUILD_DIR/native/lv2
URI=urn:quenmark-audio:orvane:mono
if [[ ! -f $LV2/Orvane.lv2/OrvaneUI.so ]]; then
  echo "editor-in-host.sh: no $LV2/Orvane.lv2 with its UI: build orvane_lv2 and orvane_lv2_ui first" >&2
  exit 1
fi

# Everything private: home, temporary files, display, JACK server name.
TMP=$(mktemp -d)
export HOME=$TMP TMPDIR=$TMP JACK_DEFAULT_SERVER=orvane_shot_$$ JACK_NO_AUDIO_RESERVATION=1 NO_AT_BRIDGE=1
export LV2_PATH=$LV2
pids=()
cleanup() {
  # Clients before the server (jackd leaves its files in /dev/shm when it goes first).
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -f /dev/shm/*"$JACK_DEFAULT_SERVER"* 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$TMP/display" >"$TMP/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q . "$TMP/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$TMP/display")

jackd -n "$JACK_DEFAULT_SERVER" -S -d dummy -r 48000 -p 256 >"$TMP/jackd.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

# jalv ends when its input closes: a pipe held open by this script.
mkfifo "$TMP/jalv.in"
jalv.gtk3 -n orvane "$URI" <"$TMP/jalv.in" >"$TMP/jalv.log" 2>&1 &
pids+=($!)
exec 4>"$TMP/jalv.in"
window=$(timeout 20 xdotool search --sync --name '^Orvane$' | head -n1)
for _ in $(seq 100); do jack_lsp | grep -q '^orvane:in$' && break; sleep 0.1; done

# A plucked A minor chord, again every 1.5 s, into the plug-in's input.
/usr/bin/python3 - <<'EOF' &
import time, jack, numpy as np
rate, period = 48000, int(1.5 * 48000)
t = np.arange(period) / rate
chord = sum(np.sin(2 * np.pi * f * t) * np.exp(-3 * t) for f in (220.0, 261.63, 329.63, 440.0))
chord = (0.2 * chord).astype(np.float32)
client = jack.Client('orvane_chord', no_start_server=True)
out = client.outports.register('out')
position = [0]
@client.set_process_callback
def process(frames):
    i = np.arange(position[0], position[0] + frames) % period
    out.get_array()[:] = chord[i]
    position[0] += frames
client.activate()
client.connect(out, 'orvane:in')
time.sleep(30)
EOF
pids+=($!)
sleep 2.2 # into the second chord: the keys glow, the detector's lamp is lit

mkdir -p "$(dirname "$OUT")"
import -window "$window" "$OUT"
echo "wrote $OUT ($(identify -format '%wx%h' "$OUT"), jalv.gtk3's window $window on $DISPLAY)"
