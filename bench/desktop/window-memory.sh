#!/usr/bin/env bash
# Plays the desktop game in a real window with each SDL renderer and reports
# how long it took to show its first frame and its resident memory (VmRSS,
# and the peak VmHWM) after some seconds of play. Without a display it starts
# a virtual X server (Xvfb) of its own. The game plays with --autoplay in a
# scratch data folder, so no player's save is touched.
#
#   bench/desktop/window-memory.sh [BINARY] [SECONDS]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BIN=${1:-$ROOT/build/release/apps/emberwing/emberwing}
SECONDS_OF_PLAY=${2:-30}
[ -x "$BIN" ] || { echo "window-memory: no game at $BIN (build the release tree first)" >&2; exit 1; }

SCRATCH=$(mktemp -d)
XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$SCRATCH"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "window-memory: no display and no Xvfb (apt-get install xvfb)" >&2; exit 1; }
  for n in $(seq 90 120); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NUMBER=$n; break; }; done
  Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$DISPLAY_NUMBER"
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break; sleep 0.05; done
fi

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

for renderer in auto software accelerated; do
  log="$SCRATCH/$renderer.log"
  start=$(now_ms)
  XDG_DATA_HOME="$SCRATCH/data-$renderer" EMBERWING_RENDERER=$renderer SDL_AUDIODRIVER=dummy \
    "$BIN" --autoplay --seed 1 --verbose 2>"$log" >/dev/null &
  pid=$!
  first=
  for _ in $(seq 4000); do
    if grep -q "first frame shown" "$log" 2>/dev/null; then first=$(( $(now_ms) - start )); break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  sleep "$SECONDS_OF_PLAY"
  if kill -0 "$pid" 2>/dev/null; then
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  else
    rss=; hwm=
  fi
  chosen=$( (grep -v "first frame" "$log" | grep -o "Renderer: [^(]*" || true) | head -1 | sed 's/Renderer: //; s/ *$//')
  printf '%-12s %-40s first frame %5s ms   VmRSS %6s kB   VmHWM %6s kB\n' \
    "$renderer" "${chosen:-?}" "${first:-?}" "${rss:-?}" "${hwm:-?}"
  [ -n "$rss" ] || { echo "window-memory: the game ended early:" >&2; tail -5 "$log" >&2; }
done
