#!/usr/bin/env bash
# The player engine against ffplay: both play the same 10 s 1080p H.264 + AAC file to its end
# under SDL's dummy video and audio drivers; the engine delivers every picture to a callback
# that counts it. Prints the CPU seconds (user + system) of each; the last line is
# "player: <ours / ffplay>" (goal: at most 1.0).
set -euo pipefail
build="${QK_BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build}"
ours="$build/bin/qk_bench_player"
[ -x "$ours" ] || { echo "build qk_bench_player first (modules player and bench)" >&2; exit 2; }
command -v ffplay >/dev/null || { echo "ffplay is not installed" >&2; exit 2; }

media_dir="$build/bench-media"
mkdir -p "$media_dir"
media="$media_dir/player-1080p-10s.mp4"
if [ ! -f "$media" ]; then
  ffmpeg -y -hide_banner -loglevel error \
    -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=10" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=10" -ac 2 \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -shortest "$media.tmp.mp4"
  mv "$media.tmp.mp4" "$media"
fi

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# CPU seconds of one run: user + system of the process and its threads.
cpu_seconds() {
  local out
  out="$(mktemp)"
  /usr/bin/time -f "%U %S" -o "$out" "$@" >/dev/null 2>&1
  awk '{ printf "%.2f\n", $1 + $2 }' "$out"
  rm -f "$out"
}

ours_cpu="$(cpu_seconds "$ours" "$media")"
ffplay_cpu="$(cpu_seconds ffplay -autoexit -loglevel error "$media")"
echo "engine: ${ours_cpu} s CPU, ffplay: ${ffplay_cpu} s CPU (10 s of 1080p30 H.264 + AAC)"
awk -v a="$ours_cpu" -v b="$ffplay_cpu" 'BEGIN { printf "player: %.2f\n", a / b }'
