#!/usr/bin/env bash
# The same conversion (a generated 1080p 10 s clip to H.264/AAC) through FFMpeg_StartConvert and
# through the ffmpeg program directly, alternating, a few rounds (ROUNDS, default 5).
# Last line: convert overhead: <ours/ffmpeg wall-clock ratio>   (goal: at most 1.03)
set -euo pipefail
build="${QK_BUILD_DIR:-$(cd "$(dirname "$0")/../build" && pwd)}"
bench="$build/bench/bin/qk_bench_convert"
[ -x "$bench" ] || { echo "missing $bench: build the bench module first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"${QK_FFMPEG:-ffmpeg}" -nostdin -hide_banner -loglevel error \
  -f lavfi -i testsrc2=size=1920x1080:rate=25:duration=10 \
  -f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -ac 2 -shortest "$work/source.mp4"
"$bench" "$work/source.mp4" "$work" "${ROUNDS:-5}"
