#!/usr/bin/env bash
# Thumbnail benchmark: first-frame thumbnails of 100 generated 1080p files through qxdec in one
# process and with ffmpegthumbnailer once per file, in one run.
# Last line: "thumb: <ratio>x faster than ffmpegthumbnailer".
set -euo pipefail
build="${QK_BUILD_DIR:-$(cd "$(dirname "$0")/../build" && pwd)}"
program="$build/bench/bin/qk_bench_thumb"
if [ ! -x "$program" ]; then
  echo "thumb: $program is missing; build the bench module (with libs/qxdec) first" >&2
  exit 2
fi
command -v ffmpegthumbnailer > /dev/null || {
  echo "thumb: ffmpegthumbnailer is not installed (apt-get install ffmpegthumbnailer)" >&2
  exit 2
}

data="$build/bench-data/thumb"
count=100
stamp="$build/bench-data/thumb-$count-v1.complete"

# One 1080p clip per index; the container and the picture cycle.
make_one() {
  local i="$1" data="$2"
  local sources=(testsrc2 smptehdbars testsrc rgbtestsrc)
  local source="${sources[$((i % 4))]}=size=1920x1080:rate=25:duration=1"
  local containers=(mp4 mp4 mkv ts mov)
  local name
  name=$(printf 'clip-%03d.%s' "$i" "${containers[$((i % 5))]}")
  ffmpeg -nostdin -y -hide_banner -loglevel error -f lavfi -i "$source" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$data/$name"
}
export -f make_one

if [ ! -f "$stamp" ]; then
  echo "thumb: generating $count files in $data" >&2
  rm -rf "$data" "$stamp"
  mkdir -p "$data"
  seq 0 $((count - 1)) | xargs -P 6 -I{} bash -c 'make_one "$1" "$2"' _ {} "$data"
  touch "$stamp"
fi

"$program" "$data" "${THUMB_ROUNDS:-3}"
