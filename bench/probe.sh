#!/usr/bin/env bash
# Probe benchmark: 200 generated files of mixed containers, probed with FFMpeg_AVInfo in one
# process and with ffprobe once per file, in one run.
# Last line: "probe: <ratio>x faster than ffprobe".
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
program="$qk_bin/qk_bench_probe"
qk_require_program probe "$program" "the bench module (with libs/fflib)"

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
  case $((i % 10)) in
    0) qk_ffmpeg "${video[@]}" "${audio[@]}" "${x264[@]}" -c:a aac -ac 2 "$data/$name.mp4" ;;
    1) qk_ffmpeg "${video[@]}" "${audio[@]}" "${audio[@]}" -map 0 -map 1 -map 2 "${x264[@]}" \
         -c:a aac -metadata:s:a:0 language=fre -metadata:s:a:1 language=eng "$data/$name.mkv" ;;
    2) qk_ffmpeg "${video[@]}" "${audio[@]}" "${x264[@]}" -c:a aac "$data/$name.ts" ;;
    3) qk_ffmpeg "${video[@]}" "${audio[@]}" -c:v mpeg4 -c:a libmp3lame "$data/$name.avi" ;;
    4) qk_ffmpeg "${video[@]}" "${audio[@]}" -c:v mjpeg -c:a pcm_s16le "$data/$name.mov" ;;
    5) qk_ffmpeg "${video[@]}" "${audio[@]}" -c:v libvpx -deadline realtime -cpu-used 8 \
         -c:a libvorbis "$data/$name.webm" ;;
    6) qk_ffmpeg "${audio[@]}" -ac 2 -c:a pcm_s16le "$data/$name.wav" ;;
    7) qk_ffmpeg "${audio[@]}" -f lavfi -i "testsrc=size=300x300:rate=1:duration=1" \
         -map 0:a -map 1:v -c:a libmp3lame -c:v mjpeg -frames:v 1 \
         -disposition:v:0 attached_pic "$data/$name.mp3" ;;
    8) qk_ffmpeg "${audio[@]}" -c:a flac "$data/$name.flac" ;;
    9) qk_ffmpeg "${audio[@]}" -ac 2 -c:a aac "$data/$name.m4a" ;;
  esac
}
export -f make_one

data="$qk_data/probe"
qk_generate_set "$data" 200 make_one
"$program" "$data" "${PROBE_ROUNDS:-3}"
