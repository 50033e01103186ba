#!/usr/bin/env bash
# Thumbnail benchmark: first-frame thumbnails of 100 generated 1080p files through qxdec in one
# process and with ffmpegthumbnailer once per file, in one run.
# Last line: "thumb: <ratio>x faster than ffmpegthumbnailer".
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
program="$qk_bin/qk_bench_thumb"
qk_require_program thumb "$program" "the bench module (with libs/qxdec)"
qk_require_tool thumb ffmpegthumbnailer ffmpegthumbnailer

# One 1080p clip per index; the container and the picture cycle.
make_one() {
  local i="$1" data="$2"
  local sources=(testsrc2 smptehdbars testsrc rgbtestsrc)
  local source="${sources[$((i % 4))]}=size=1920x1080:rate=25:duration=1"
  local containers=(mp4 mp4 mkv ts mov)
  local name
  name=$(printf 'clip-%03d.%s' "$i" "${containers[$((i % 5))]}")
  qk_ffmpeg -f lavfi -i "$source" -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$data/$name"
}
export -f make_one

data="$qk_data/thumb"
qk_generate_set "$data" 100 make_one
"$program" "$data" "${THUMB_ROUNDS:-3}"
