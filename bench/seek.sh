#!/usr/bin/env bash
# Seek latency of the playback controller: on a 20 s 1080p H.264 file with a key frame every 2 s
# (as cameras and phones write) whose frames carry their number, the time from a seek request to
# the delivery of exactly that frame, at ten targets, against ffmpeg seeking to and decoding the
# same frame (`ffmpeg -ss T -i file -frames:v 1 -f null -`) and against a bare libavformat /
# libavcodec loop that seeks to the previous key frame and decodes up to the target. The last
# line is "seek: ratio R (ffmpeg/ours), limit L (ours/bare loop)" (goals: R >= 5, L <= 1.3).
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
program="$qk_bin/qk_bench_seek"
qk_require_program seek "$program" "the bench module (with player/controller)"
qk_require_tool seek ffmpeg ffmpeg

media="$qk_data/seek/1080p-20s-gop50-indexed.mp4"
# testsrc2 for real picture content, the frame number drawn in squares over its top-left corner.
qk_cached_file "$media" qk_ffmpeg \
  -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=20" \
  -f lavfi -i "color=black:s=640x64:r=25:d=20,format=gray,geq=lum='255*mod(floor(N/pow(2\,floor(X/64)))\,2)'" \
  -filter_complex "[0:v][1:v]overlay=0:0:shortest=1,format=yuv420p[v]" -map "[v]" \
  -c:v libx264 -preset veryfast -crf 20 -g 50 -keyint_min 50 -sc_threshold 0 -movflags +faststart

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
QK_FFMPEG="$(command -v "${QK_FFMPEG:-ffmpeg}")" "$program" "$media"
