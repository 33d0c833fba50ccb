#!/usr/bin/env bash
# --look crt on a real X server's 1920 x 1080 screen (run under xvfb-run): the
# screen rows where two picture rows meet (every 5th to 6th) are darker than the
# rows beside them by a clear margin, and the picture's level stays within 10 %
# of the plain look's.
set -uo pipefail
velmora=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11  # the suite runs on the offscreen driver otherwise
export LSAN_OPTIONS="${LSAN_OPTIONS:-}:print_suppressions=0"

# The screen a few seconds into a loop of the bump at 64 s, in grey, taken five
# times. The loop shows one of two pictures at a time (the bump carries a little
# from one round to the next), and a busy machine may take a moment to show
# either: the brightest take of each look is the same picture.
grab() {
  "$velmora" --look "$1" --renderer cpu --no-osd --fps 60 --loop --start 64000 --end 64010 & local pid=$!
  sleep 3
  for take in 1 2 3 4 5; do
    ffmpeg -loglevel error -f x11grab -video_size 1920x1080 -i "$DISPLAY" -frames:v 1 -pix_fmt gray -y "$2.$take.pgm" ||
      fail "no screenshot"
    sleep 0.6
  done
  kill $pid
  wait $pid 2>/dev/null
}
grab plain "$work/plain"
grab crt "$work/crt"

python3 - "$work/plain" "$work/crt" <<'PY' || fail "see above"
import sys

def rows(path):
    data = open(path, "rb").read()
    header = data.split(b"\n", 3)  # P5, size, maximum, pixels
    width, height = map(int, header[1].split())
    pixels = header[3]
    # The picture: 1440 x 1080 at x = 240 (320 x 200 at 4:3).
    return [sum(pixels[y * width + 240:y * width + 1680]) / 1440 for y in range(height)]

def brightest(stem):
    return max((rows(f"{stem}.{take}.pgm") for take in range(1, 6)), key=sum)

plain, crt = brightest(sys.argv[1]), brightest(sys.argv[2])
# The last screen row of each picture row, and the rows two away on either side.
edges = [y for y in range(2, 1078) if int((y + 0.5) * 200 / 1080) != int((y + 1.5) * 200 / 1080)]
def contrast(m):
    return sum(m[y] for y in edges) / max(1e-9, sum((m[y - 2] + m[y + 2]) / 2 for y in edges))
level = sum(crt) / max(1e-9, sum(plain))
print(f"edge rows / rows beside: plain {contrast(plain):.2f}, crt {contrast(crt):.2f}; crt level / plain {level:.3f}")
ok = contrast(crt) < 0.6 and contrast(plain) > 0.9 and 0.9 <= level <= 1.1 and sum(plain) / 1080 > 20
sys.exit(0 if ok else 1)
PY
echo "look test passed"
