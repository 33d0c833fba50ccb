#!/usr/bin/env bash
# The player's keys and mouse as a viewer uses them: a live window under a real
# X server with a window manager, driven by xdotool, each action checked by
# what the viewer sees (screenshots, the window's size, frames saved by F12
# against the --fps 60 frames of the move's target) and hears (SDL's disk
# audio driver's output). Exits 77 (skipped) without X, a window manager or
# xdotool.
set -u
velmora="$1"
command -v xdotool >/dev/null && command -v openbox >/dev/null && command -v import >/dev/null &&
  [ -n "${DISPLAY:-}" ] || { echo "skipped: needs X, openbox, xdotool and ImageMagick"; exit 77; }
failures=0 passed=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; passed=$((passed + 1)); }
check() { if eval "$2"; then ok "$1"; else fail "$1"; fi; }
work=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
program=""
trap 'kill $program $wm 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
sleep 1

start() {  # the program in a window, its arguments given; sets $window
  env -u SDL_VIDEODRIVER "$velmora" --window "$@" >"$work/out.txt" 2>&1 &
  program=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velmora$' | tail -1)
  [ -n "$window" ] || { echo "FAIL: no window appeared: $(cat "$work/out.txt")"; exit 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null
  sleep 1
}
key() { xdotool key --window "$window" "$@"; sleep 0.4; }
shot() { import -window root "$work/$1.png"; }
same() { cmp -s "$work/$1.png" "$work/$2.png"; }
geometry() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
# The frame F12 saved last, against the --fps 60 frames at or after the times given.
saved() { ls -t velmora-*.png 2>/dev/null | head -1; }
lands_on() {  # description, the frames' times
  local description=$1 file found=no
  shift
  key F12
  file=$(saved)
  for t in "$@"; do cmp -s "$file" "reference-$t.png" && found=yes; done
  check "$description lands on the --fps 60 frame of its target" "[ $found = yes ]"
}

# The frames the moves below must show: the first at or after each target.
references=()
for t in 53000 36001 46016 36016 41016; do references+=(--shot "$t:reference-$t.png"); done
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$velmora" --fps 60 --end 53000 "${references[@]}"

# Pause and play, full screen, the mouse, the moves.
export SDL_AUDIODRIVER=dummy
start --start 40000
# The console types what the desktop's layout gives: a US keyboard's / in a path.
mkdir shots
key grave
xdotool type --window "$window" --delay 30 'shot shots/typed.png'
key Return
key Escape
check "the console types / as the layout gives it" "[ -s shots/typed.png ]"
key space
shot paused1
sleep 0.5
shot paused2
check "Space pauses: the picture stands" "same paused1 paused2"
key k
shot playing1
sleep 0.3
shot playing2
check "K plays again" "! same playing1 playing2"
windowed=$(geometry)
key f
sleep 0.5
full=$(geometry)
check "F takes the window full screen ($windowed, then $full)" "[ '$full' = '1280x1024' ]"
key f
sleep 0.5
check "F again gives the window back" "[ '$(geometry)' = '$windowed' ]"
xdotool mousemove --window "$window" 50 50 click 1
sleep 0.5
shot clicked1
sleep 0.5
shot clicked2
check "a click pauses" "same clicked1 clicked2"
xdotool click --repeat 2 --delay 120 1
sleep 0.8
check "a double-click takes the window full screen" "[ '$(geometry)' = '1280x1024' ]"
shot double1
sleep 0.5
shot double2
check "a double-click leaves the pause as it was" "same double1 double2"
key 5
lands_on "5 (to 53 s) while paused" 53000
key Prior
lands_on "Page Up 17 s into the twirl" 36001
key l
lands_on "L (10 s on from the frame shown)" 46016
key j
lands_on "J" 36016
xdotool click 4
sleep 0.4
lands_on "the wheel (away: 5 s on)" 41016
key End
for _ in $(seq 20); do kill -0 $program 2>/dev/null || break; sleep 0.25; done
wait $program
status=$?
check "End ends the demo, with status 0 (not $status)" "[ $status -eq 0 ]"
[ $status -eq 0 ] || tail -n 20 "$work/out.txt"
check "no warning said twice" "[ -z \"\$(grep '^velmora:' '$work/out.txt' | sort | uniq -d)\" ]"

# What is heard: SDL's disk driver writes what the device would play. One run
# plays as it is; the other turns the volume down four steps and up one, then mutes.
export SDL_AUDIODRIVER=disk
SDL_DISKAUDIOFILE="$work/as-is.raw" start --start 40000 --end 45500
wait $program
SDL_DISKAUDIOFILE="$work/turned.raw" start --start 40000 --end 45500
key minus
key minus
key minus
key KP_Subtract
key plus
sleep 0.6
size_at_mute=$(stat -c %s "$work/turned.raw")
key m
wait $program
python3 - "$work/as-is.raw" "$work/turned.raw" "$size_at_mute" <<'EOF'
import array, sys
def samples(path):
    a = array.array('h')
    a.frombytes(open(path, 'rb').read())
    return a
plain, turned, mute_at = samples(sys.argv[1]), samples(sys.argv[2]), int(sys.argv[3]) // 2
# Both begin where the music does at 40 s, after the silence of the way there.
p0 = next(i for i, v in enumerate(plain) if v)
t0 = next(i for i, v in enumerate(turned) if v)
span = range(mute_at - t0 - 30000, mute_at - t0 - 6000)  # after the five steps, before M
num = sum(abs(turned[t0 + i]) for i in span)
den = sum(abs(plain[p0 + i]) for i in span)
ratio = num / den
print(f'four steps down and one up: {ratio:.4f} of the sound as it is')
if abs(ratio - 0.7) > 0.007: sys.exit('not 0.7 within 1 %')
# Silent after M: within a buffer of the key's arrival (the mixer's own test
# holds it to that); here within half a second, as a busy machine may take
# that long to hand the key over.
after = turned[mute_at + 44100:]
if len(after) < 20000 or any(after): sys.exit('sound after M')
if not any(turned[mute_at - 6000:mute_at]): sys.exit('silent before M')
EOF
check "-, the keypad's - and + set 0.7 of the sound, and M silences it" "[ $? -eq 0 ]"

# A recording is never turned down.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
sound_of() { ffmpeg -loglevel error -i "$1" -map 0:a -f s16le - | md5sum; }
"$velmora" --record plain.mkv --lossless --end 1500 >/dev/null 2>&1
"$velmora" --record quiet.mkv --lossless --end 1500 --volume 30 >/dev/null 2>&1
check "a recording with --volume 30 has the samples of one without" \
  "[ -s plain.mkv ] && [ '$(sound_of plain.mkv)' = '$(sound_of quiet.mkv)' ]"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
