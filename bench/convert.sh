#!/usr/bin/env bash
# The same conversion (a generated 1080p 10 s clip to H.264/AAC) through FFMpeg_StartConvert and
# through the ffmpeg program directly, alternating, a few rounds (ROUNDS, default 5).
# Last line: convert overhead: <ours/ffmpeg wall-clock ratio>   (goal: at most 1.03)
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
program="$qk_bin/qk_bench_convert"
qk_require_program convert "$program" "the bench module (with libs/fflib)"

source="$qk_data/convert/source-1080p-10s.mp4"
qk_cached_file "$source" qk_ffmpeg \
  -f lavfi -i testsrc2=size=1920x1080:rate=25:duration=10 \
  -f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -ac 2 -shortest
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$program" "$source" "$work" "${ROUNDS:-5}"
