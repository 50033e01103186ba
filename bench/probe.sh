#!/usr/bin/env bash
# Probe benchmark: 200 generated files of mixed containers, probed with FFMpeg_AVInfo in one
# process and with ffprobe once per file, in one run.
# Last line: "probe: <ratio>x faster than ffprobe".
set -euo pipefail
build="${QK_BUILD_DIR:-$(cd "$(dirname "$0")/../build" && pwd)}"
program="$build/bench/bin/qk_bench_probe"
if [ ! -x "$program" ]; then
  echo "probe: $program is missing; build the bench module (with libs/fflib) first" >&2
  exit 2
fi

data="$build/bench-data/probe"
count=200
stamp="$build/bench-data/probe-$count-v1.complete"

# One file per index: the container cycles, duration and picture size vary.
make_one() {
  local i="$1" data="$2"
  local seconds=$((1 + i % 5))
  local sizes=(320x240 640x360 1280x720)
  local size="${sizes[$((i % 3))]}"
  local video=(-f lavfi -i "testsrc=size=$size:rate=25:duration=$seconds")
  local audio=(-f lavfi -i "sine=frequency=$((300 + i)):sample_rate=44100:duration=$seconds")
  local x264=(-c:v libx264 -preset ultrafast -pix_fmt yuv420p)
  local name
  name=$(printf 'clip-%03d' "$i")
  local ff=(ffmpeg -nostdin -y -hide_banner -loglevel error)
  case $((i % 10)) in
    0) "${ff[@]}" "${video[@]}" "${audio[@]}" "${x264[@]}" -c:a aac -ac 2 "$data/$name.mp4" ;;
    1) "${ff[@]}" "${video[@]}" "${audio[@]}" "${audio[@]}" -map 0 -map 1 -map 2 "${x264[@]}" \
         -c:a aac -metadata:s:a:0 language=fre -metadata:s:a:1 language=eng "$data/$name.mkv" ;;
    2) "${ff[@]}" "${video[@]}" "${audio[@]}" "${x264[@]}" -c:a aac "$data/$name.ts" ;;
    3) "${ff[@]}" "${video[@]}" "${audio[@]}" -c:v mpeg4 -c:a libmp3lame "$data/$name.avi" ;;
    4) "${ff[@]}" "${video[@]}" "${audio[@]}" -c:v mjpeg -c:a pcm_s16le "$data/$name.mov" ;;
    5) "${ff[@]}" "${video[@]}" "${audio[@]}" -c:v libvpx -deadline realtime -cpu-used 8 \
         -c:a libvorbis "$data/$name.webm" ;;
    6) "${ff[@]}" "${audio[@]}" -ac 2 -c:a pcm_s16le "$data/$name.wav" ;;
    7) "${ff[@]}" "${audio[@]}" -f lavfi -i "testsrc=size=300x300:rate=1:duration=1" \
         -map 0:a -map 1:v -c:a libmp3lame -c:v mjpeg -frames:v 1 \
         -disposition:v:0 attached_pic "$data/$name.mp3" ;;
    8) "${ff[@]}" "${audio[@]}" -c:a flac "$data/$name.flac" ;;
    9) "${ff[@]}" "${audio[@]}" -ac 2 -c:a aac "$data/$name.m4a" ;;
  esac
}
export -f make_one

if [ ! -f "$stamp" ]; then
  echo "probe: generating $count files in $data" >&2
  rm -rf "$data" "$stamp"
  mkdir -p "$data"
  seq 0 $((count - 1)) | xargs -P 6 -I{} bash -c 'make_one "$1" "$2"' _ {} "$data"
  touch "$stamp"
fi

"$program" "$data" "${PROBE_ROUNDS:-3}"
