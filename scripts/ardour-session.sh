#!/usr/bin/env bash
# Puts a WAV file through Orvane in Ardour 7, headless, and writes Ardour's export of it.
#
#   scripts/ardour-session.sh IN.wav OUT.wav [--preset NAME] [--session DIR]
#
# Makes a new Ardour session at IN's sample rate with one track of IN's channel count (mono or
# stereo), inserts Orvane on it by URI, loads the factory preset labelled NAME ("Default" when
# not given), places IN on the track and exports the session with ardour7-export as 32-bit
# float WAV; OUT gets IN's channel count. Then it reopens the session in a new Ardour process and
# checks that every parameter and the plug-in's state are as saved, and that a second export
# gives the same bits. The track's pan law and the region's fades are off, so OUT is Orvane's
# own output: ardour7-export runs the plug-in in blocks of 1024 frames, like
# `orvane-render --block 1024 --tail 0`. With --session DIR the session is kept in DIR (which
# must not exist yet); otherwise it is made and removed in a temporary folder.
#
# Ardour runs with the None (Dummy) audio backend, no display, and a private HOME and
# configuration. Orvane.lv2 is looked for in LV2_PATH when it is set, else in this clone's
# build/native/lv2 when built there, else where LV2 hosts look: ~/.lv2, /usr/local/lib/lv2,
# /usr/lib/lv2. Needs Debian's ardour package (scripts/setup.sh installs it).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
HELPERS=$ROOT/scripts/ardour
PYTHON=/usr/bin/python3

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit 2
}
die() {
  echo "ardour-session: $*" >&2
  exit 1
}

IN="" OUT="" PRESET="Default" SESSION=""
while (($#)); do
  case $1 in
    --preset) PRESET=${2?--preset needs a name}; shift 2 ;;
    --session) SESSION=${2?--session needs a folder}; shift 2 ;;
    -h | --help) usage ;;
    -*) echo "ardour-session: unknown option $1" >&2; usage ;;
    *)
      if [[ -z $IN ]]; then IN=$1; elif [[ -z $OUT ]]; then OUT=$1; else usage; fi
      shift ;;
  esac
done
[[ -n $IN && -n $OUT ]] || usage
[[ -f $IN && -r $IN ]] || die "cannot read $IN"
[[ $(realpath -m "$IN") != $(realpath -m "$OUT") ]] || die "OUT is IN"
[[ -z $SESSION || ! -e $SESSION ]] || die "$SESSION exists already"
command -v ardour7-lua >/dev/null && command -v ardour7-export >/dev/null ||
  die "ardour7-lua and ardour7-export not found (apt install ardour)"

read -r CHANNELS RATE FRAMES < <("$PYTHON" "$HELPERS/session_files.py" info "$IN") || die "cannot read $IN"
case $CHANNELS in
  1) URI=urn:quenmark-audio:orvane:mono ;;
  2) URI=urn:quenmark-audio:orvane:stereo ;;
  *) die "$IN has $CHANNELS channels; Orvane takes mono or stereo" ;;
esac
((FRAMES > 0)) || die "$IN holds no audio"

if [[ -z ${LV2_PATH:-} ]]; then
  if [[ -d $ROOT/build/native/lv2/Orvane.lv2 ]]; then
    LV2_PATH=$ROOT/build/native/lv2
  else
    LV2_PATH=$HOME/.lv2:/usr/local/lib/lv2:/usr/lib/lv2
  fi
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvane-ardour-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home" "$WORK/tmp"
SESSION=${SESSION:-$WORK/session}
SESSION=$(realpath -m "$SESSION")
NAME=orvane
# Ardour writes its configuration and caches under HOME; nothing may reach the user's own.
run_ardour() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$WORK/home" TMPDIR="$WORK/tmp" XDG_CONFIG_HOME="$WORK/home/.config" \
    XDG_CACHE_HOME="$WORK/home/.cache" XDG_DATA_HOME="$WORK/home/.local/share" LV2_PATH="$LV2_PATH" \
    timeout 300 "$@"
}

# session.lua ACTION LOG: PARAM lines go to LOG.params
session_lua() {
  local action=$1 log=$2
  ORVANE_ACTION=$action ORVANE_SESSION_DIR=$SESSION ORVANE_SESSION_NAME=$NAME ORVANE_URI=$URI \
    ORVANE_PRESET=$PRESET ORVANE_CHANNELS=$CHANNELS ORVANE_RATE=$RATE \
    run_ardour ardour7-lua "$HELPERS/session.lua" >"$log" 2>&1 || true
  if grep -q '^ERROR ' "$log" || ! grep -q '^DONE$' "$log"; then
    grep '^ERROR ' "$log" | sed 's/^ERROR /ardour-session: /' >&2 || tail -n 20 "$log" >&2
    die "ardour7-lua ($action) failed; its log: see above"
  fi
  grep '^PARAM ' "$log" >"$log.params"
}

# export_to FILE: ardour7-export has been seen to abort after writing a complete file, and to
# crash now and then; a run counts only when it says it is done and the file is complete. One
# retry.
export_to() {
  local file=$1 log=$WORK/export.log
  for attempt in 1 2; do
    rm -f "$WORK/export.wav"
    if run_ardour ardour7-export -b float -o "$WORK/export.wav" "$SESSION" "$NAME" >"$log" 2>&1 &&
      grep -q '^\* Done\.' "$log" &&
      "$PYTHON" "$HELPERS/session_files.py" deliver "$WORK/export.wav" "$CHANNELS" "$FRAMES" "$file" 2>>"$log"; then
      return 0
    fi
    echo "ardour-session: export attempt $attempt failed" >&2
  done
  tail -n 20 "$log" >&2
  die "ardour7-export failed twice"
}

session_lua create "$WORK/create.log"
"$PYTHON" "$HELPERS/session_files.py" place "$SESSION" "$NAME" Orvane "$IN" >/dev/null
export_to "$WORK/first.wav"

# A new process reopens the session and saves it as the snapshot "reopened": ports and state
# must come back as saved, and the session must export the same bits again.
"$PYTHON" "$HELPERS/session_files.py" state "$SESSION" "$NAME" "$WORK/saved.chunk" >"$WORK/saved.ports"
session_lua reopen "$WORK/reopen.log"
"$PYTHON" "$HELPERS/session_files.py" state "$SESSION" reopened "$WORK/reopened.chunk" >"$WORK/reopened.ports"
diff -u "$WORK/create.log.params" "$WORK/reopen.log.params" >&2 || die "parameters differ after reopening"
diff -u "$WORK/saved.ports" "$WORK/reopened.ports" >&2 || die "saved port values differ after reopening"
cmp -s "$WORK/saved.chunk" "$WORK/reopened.chunk" || die "the plug-in's state differs after reopening"
export_to "$WORK/second.wav"
cmp -s "$WORK/first.wav" "$WORK/second.wav" || die "the second export differs from the first"

cp "$WORK/first.wav" "$OUT"
layout=$([[ $CHANNELS == 1 ]] && echo mono || echo stereo)
echo "ardour-session: wrote $OUT ($FRAMES frames, $layout, $RATE Hz, preset \"$PRESET\")"
echo "ardour-session: reopened: $(wc -l <"$WORK/reopen.log.params") parameters and the state as saved; the second export is identical"
[[ $SESSION == "$WORK/session" ]] || echo "ardour-session: session kept in $SESSION"
