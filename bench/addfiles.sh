#!/usr/bin/env bash
# Adding files to the converter: 40 generated clips through the converter's intake into its task
# list, against ffprobe plus one ffmpeg thumbnail per file, in one run; the longest stall of the
# GUI thread while ours runs.
# Last line: "addfiles: ratio R (reference/ours), stall S ms".
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
program="$qk_bin/qk_bench_addfiles"
qk_require_program addfiles "$program" "the bench module (with app/converter)"
qk_require_tool addfiles ffprobe ffmpeg

# Small clips with sound; the container cycles.
make_one() {
  local i="$1" data="$2"
  local containers=(mp4 mkv mov avi)
  local name
  name=$(printf 'clip-%03d.%s' "$i" "${containers[$((i % 4))]}")
  qk_ffmpeg -f lavfi -i "testsrc=size=640x360:rate=25:duration=2" \
    -f lavfi -i "sine=frequency=$((300 + i * 10)):sample_rate=44100:duration=2" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest "$data/$name"
}
export -f make_one

data="$qk_data/addfiles"
qk_generate_set "$data" 40 make_one
# The shipped profiles of the build (the program is not beside share/).
QK_RESOURCES_DIR="${QK_RESOURCES_DIR:-$qk_build/share/quillomar-kinetta}" \
  "$program" "$data" "${ADDFILES_ROUNDS:-3}"
