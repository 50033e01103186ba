#!/usr/bin/env bash
# The player engine against ffplay: both play the same 10 s 1080p H.264 + AAC file to its end
# under SDL's dummy video and audio drivers; the engine delivers every picture to a callback
# that counts it. Prints the CPU seconds (user + system) of each; the last line is
# "player: <ours / ffplay>" (goal: at most 1.0).
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
program="$qk_bin/qk_bench_player"
qk_require_program player "$program" "the bench module (with player)"
qk_require_tool player ffplay ffmpeg

media="$qk_data/player/1080p-10s.mp4"
qk_cached_file "$media" qk_ffmpeg \
  -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=10" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=10" -ac 2 \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -shortest

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# CPU seconds of one run: user + system of the process and its threads. A run that fails gives
# no figure, so it cannot pass for a cheap one.
cpu_seconds() {
  local out
  out="$(mktemp)"
  /usr/bin/time -f "%U %S" -o "$out" "$@" >/dev/null 2>&1 ||
    { echo "player: $1 failed" >&2; rm -f "$out"; return 1; }
  awk '{ printf "%.2f\n", $1 + $2 }' "$out"
  rm -f "$out"
}

ours_cpu="$(cpu_seconds "$program" "$media")"
ffplay_cpu="$(cpu_seconds ffplay -autoexit -loglevel error "$media")"
echo "engine: ${ours_cpu} s CPU, ffplay: ${ffplay_cpu} s CPU (10 s of 1080p30 H.264 + AAC)"
qk_print_ratio player "$ours_cpu" "$ffplay_cpu" 2
