#!/usr/bin/env bash
# Loudness analysis of 50 generated music-like files (mp3, aac, wav, flac): our gain programs,
# one process per file as the normalizer runs them, against Debian's loudgain doing the same.
# Last line: "loudness: <our wall time / loudgain wall time>" (lower is better, goal <= 1.0).
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
helpers="${QK_HELPERS_DIR:-$qk_build/libexec/quillomar-kinetta}/wavAndAacGain"
for tool in "$helpers/WavGainApp" "$helpers/aacgain"; do
  qk_require_program loudness "$tool" "the helpers"
done
qk_require_tool loudness loudgain loudgain

data="$qk_data/loudness"
formats=(mp3 m4a wav flac)
files=()
for i in $(seq 0 49); do
  ext="${formats[$((i % 4))]}"
  file="$data/track$(printf %02d "$i").$ext"
  files+=("$file")
  # Chords with a slow swell, a beat and a little noise, 20 to 40 s, at varying levels.
  seconds=$((20 + (i * 7) % 21))
  f0=$((110 + (i * 37) % 220))
  level=$((-(i % 13)))
  source="aevalsrc=exprs='(0.25*sin(2*PI*${f0}*t)+0.15*sin(2*PI*${f0}*1.26*t)+0.1*sin(2*PI*${f0}*1.5*t))*(0.6+0.4*sin(2*PI*0.2*t))*(0.7+0.3*gt(mod(t,0.5),0.25))+0.02*(random(0)-0.5)|(0.2*sin(2*PI*${f0}*2*t)+0.15*sin(2*PI*${f0}*1.5*t))*(0.6+0.4*sin(2*PI*0.3*t))+0.02*(random(1)-0.5)':s=44100:d=${seconds},volume=${level}dB"
  case "$ext" in
    mp3) codec=(-c:a libmp3lame -b:a 192k) ;;
    m4a) codec=(-c:a aac -b:a 160k) ;;
    wav) codec=(-c:a pcm_s16le) ;;
    flac) codec=(-c:a flac) ;;
  esac
  qk_cached_file "$file" qk_ffmpeg -f lavfi -i "$source" "${codec[@]}"
done

ours() {
  for f in "${files[@]}"; do
    # The program the normalizer picks: the WAV program for ".wav", the other one otherwise.
    if [ "${f##*.}" = wav ]; then
      "$helpers/WavGainApp" -n -g 0.000000 "$f" 2>/dev/null
    else
      "$helpers/aacgain" -d 0.000000 "$f" >/dev/null
    fi
  done
}
reference() {
  for f in "${files[@]}"; do
    loudgain -q -s s "$f" >/dev/null 2>&1
  done
}
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", b - a }'; }
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
# Best of three rounds each, alternating, so a busy moment on the machine hits both alike.
best_ours=""
best_ref=""
for _ in 1 2 3; do
  t0=$(now); ours; t1=$(now); reference; t2=$(now)
  best_ours=$(smaller "$(elapsed "$t0" "$t1")" "$best_ours")
  best_ref=$(smaller "$(elapsed "$t1" "$t2")" "$best_ref")
done
printf 'ours:     %.3f s for %d files\n' "$best_ours" "${#files[@]}"
printf 'loudgain: %.3f s for %d files\n' "$best_ref" "${#files[@]}"
qk_print_ratio loudness "$best_ours" "$best_ref" 3
