#!/usr/bin/env bash
# The launchers play the whole demo: ./play.sh (with its set-up and build stood
# in for, the program it would build being this one) and the desktop entry's
# command give 640 x 480 x 32, where the power-on screen's table keeps each
# label apart from its value; the program alone keeps 320 x 200 x 32.
set -u
velmora="$1"
source_dir=$(cd "$(dirname "$0")/.." && pwd)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failures=0 passed=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; passed=$((passed + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# play.sh as README gives it, in a copy whose set-up and build do nothing.
mkdir -p "$work/root/scripts" "$work/root/build" "$work/bin"
cp "$source_dir/play.sh" "$work/root/"
cp "$source_dir/scripts/steps.sh" "$work/root/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$work/root/scripts/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$work/root/scripts/install-deps.sh" "$work/bin/cmake"
ln -s "$velmora" "$work/root/build/velmora"
cd "$work"
PATH="$work/bin:$PATH" "$work/root/play.sh" --fps 60 --end 20000 --shot "20000:$work/play.png" >/dev/null
PATH="$work/bin:$PATH" "$work/root/play.sh" --fps 60 --end 1000 --shot "1000:$work/play-mode.png" 800 600 16 >/dev/null
"$velmora" --fps 60 --end 20000 --shot 20000:alone.png
exec_line=$(sed -n 's/^Exec=velmora//p' "$source_dir/doc/velmora.desktop")
# shellcheck disable=SC2086 # the entry's words, as the desktop splits them
"$velmora" $exec_line --fps 60 --end 1000 --shot 1000:entry.png

size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for want in play.png:640x480 play-mode.png:800x600 alone.png:320x200 entry.png:640x480; do
  file=${want%%:*}
  if [ -f "$file" ] && [ "$(size "$file")" = "${want##*:}" ]; then ok "$file is ${want##*:}"; else fail "$file is not ${want##*:}"; fi
done

# The table at 20 s: on each of its rows the eight columns before a value's
# colon are black, and the label before them has pixels (it was drawn, and
# ended before its value began).
table_apart() {
  ffmpeg -loglevel error -y -i "$1" -f rawvideo -pix_fmt gray "$1.gray" || return 1
  python3 - "$1.gray" "$(size "$1")" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
width, height = map(int, sys.argv[2].split('x'))
lit = lambda x0, x1, y: any(data[(y + dy) * width + x] > 40 for dy in range(16) for x in range(x0, x1))
values = (width // 4 + 5, width - width // 4 + 5)
for y in (51, 68, 102, 119, 136, 153, 170):
    for value in values:
        label = value - width // 4  # the label's column: 5, or the middle's
        if lit(value - 8, value, y) or not lit(label, value - 8, y):
            sys.exit(f'row {y}: the label before x {value} runs into its value')
EOF
}
if table_apart play.png; then ok "at 640 x 480 the table's labels end before their values"; else fail "play.png's table"; fi
if table_apart alone.png 2>/dev/null; then fail "at 320 x 200 the labels were apart (the check sees nothing)"; else ok "at 320 x 200 the check sees labels run into values"; fi

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
