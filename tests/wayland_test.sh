#!/usr/bin/env bash
# A Wayland desktop that also runs an X server, as GNOME and KDE sessions do:
# weston on its X11 backend inside the X server this runs under (xvfb-run),
# with WAYLAND_DISPLAY and DISPLAY both set. The program chooses the Wayland
# driver by itself, plays full screen and in a window with frames shown, and on
# weston's 200 % scale its window has the same logical size with twice the
# pixels each way, the picture drawn at those.
set -uo pipefail
velmora=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v weston >/dev/null || { echo "weston is not installed: skipped"; exit 77; }
unset SDL_VIDEODRIVER  # the suite runs on the offscreen driver otherwise
export SDL_AUDIODRIVER=dummy
# SDL unloads the Wayland libraries it loaded (libdecor and its plugin, Mesa's
# EGL) before a sanitizer build's leak check, which then finds what they kept
# for the life of the process without a name to tell it by; the program's own
# code is checked for leaks on the same paths by the rest of the suite.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
weston_pid=""
trap '[ -n "$weston_pid" ] && kill $weston_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# Weston's output is 640 x 400 logical pixels: 640 x 400 at scale 1, 1280 x 800 at 2.
start_weston() {
  [ -n "$weston_pid" ] && { kill $weston_pid; wait $weston_pid 2>/dev/null; }
  rm -f "$work"/velmora-wayland*
  weston --backend=x11-backend.so --use-pixman --width=640 --height=400 --scale="$1" --idle-time=0 \
    --socket=velmora-wayland --log="$work/weston.log" >/dev/null 2>&1 &
  weston_pid=$!
  for _ in $(seq 50); do
    [ -S "$work/velmora-wayland" ] && return
    sleep 0.1
  done
  fail "weston did not start: $(tail -3 "$work/weston.log")"
}

# A 3 s run of the twirl: its pacing report's line on where the frames went,
# the frames shown, and how colourful weston's screen (on the X screen, of
# $screen pixels) was at most while it ran: its grey desktop about 3, the
# twirl in a window 8, full screen 16.
play() {
  WAYLAND_DISPLAY=velmora-wayland "$velmora" --pacing-report --start 40000 --end 43000 "$@" >"$work/report" 2>&1 &
  local pid=$!
  local colour=0 now
  while kill -0 $pid 2>/dev/null; do
    now=$(ffmpeg -loglevel error -f x11grab -video_size "$screen" -i "$DISPLAY" -frames:v 1 \
      -vf signalstats,metadata=print:file=- -f null - 2>/dev/null | sed -n 's/.*signalstats.SATAVG=//p')
    [ "${now%.*}" -gt "${colour%.*}" ] 2>/dev/null && colour=$now
    sleep 0.3
  done
  wait $pid || fail "velmora $* ended with $?: $(cat "$work/report")"
  local report
  report=$(cat "$work/report")
  [ "${colour%.*}" -ge 5 ] 2>/dev/null || fail "velmora $*: the twirl did not show on weston's screen (colour ${colour})"
  colours+=" ${colour%.*}"
  shown=$(echo "$report" | sed -n 's/^pacing: \([0-9]*\) frames shown.*/\1/p')
  where=$(echo "$report" | grep "shown through")
  skipped=$(echo "$report" | sed -n 's/^pacing: [0-9]* frames shown, \([0-9]*\) skipped.*/\1/p')
  # Frames shown, and none lost for good: those a busy machine could not show
  # in time were passed over for the one then due (how many is the machine's).
  [ "${shown:-0}" -ge 1 ] && [ $((${shown:-0} + ${skipped:-0})) -ge 170 ] ||
    fail "velmora $*: ${shown:-no} frames shown and ${skipped:-no} skipped in 3 s: $report"
  echo "$where" | grep -q "the wayland video driver" || fail "velmora $* did not choose Wayland: $report"
}

colours=""
start_weston 1
screen=640x400
play
echo "$where" | grep -q "full screen 640 x 400 (640 x 400 pixels)" || fail "full screen: $where"
play --window
window_at_1=$(echo "$where" | sed -n 's/.*in a window of \([0-9]* x [0-9]*\) (\([0-9]*\) x \([0-9]*\) pixels).*/\1 \2 \3/p')
[ -n "$window_at_1" ] || fail "no window: $where"

start_weston 2
screen=1280x800
play --window
window_at_2=$(echo "$where" | sed -n 's/.*in a window of \([0-9]* x [0-9]*\) (\([0-9]*\) x \([0-9]*\) pixels).*/\1 \2 \3/p')
read -r w1 x1 h1 pw1 ph1 <<<"$window_at_1"
read -r w2 x2 h2 pw2 ph2 <<<"$window_at_2"
[ "$w1 $h1" = "$w2 $h2" ] || fail "the window is $w2 x $h2 at 200 %, $w1 x $h1 at 100 %"
[ "$pw2" -eq $((2 * pw1)) ] && [ "$ph2" -eq $((2 * ph1)) ] ||
  fail "the window has $pw2 x $ph2 pixels at 200 %, $pw1 x $ph1 at 100 %"
echo "wayland test passed (screen colour$colours): full screen, and a window of $w1 x $h1 with $pw1 x $ph1 pixels at 100 %, $pw2 x $ph2 at 200 %"
