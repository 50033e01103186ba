# shellcheck shell=bash
# Sourced by every bench/*.sh: strict mode, the build folder, checks for the programs a benchmark
# needs, and cached generation of its input files.
#   qk_bench_dir  this folder          qk_build  the build folder (QK_BUILD_DIR, else ../build)
#   qk_bin        build/bench/bin      qk_data   build/bench-data, where generated inputs stay
set -euo pipefail

qk_bench_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
qk_build="${QK_BUILD_DIR:-$qk_bench_dir/../build}"
if [ ! -d "$qk_build" ]; then
  echo "no build folder at $qk_build (build first, or set BUILD_DIR)" >&2
  exit 2
fi
qk_build="$(cd "$qk_build" && pwd)"
# shellcheck disable=SC2034 # read by the scripts that source this file
qk_bin="$qk_build/bench/bin"
# shellcheck disable=SC2034
qk_data="$qk_build/bench-data"

# qk_require_program BENCH PATH WHAT: stops when a program of the build is missing.
qk_require_program() {
  [ -x "$2" ] || { echo "$1: $2 is missing; build $3 first" >&2; exit 2; }
}

# qk_require_tool BENCH COMMAND PACKAGE: stops when a reference tool is not installed.
qk_require_tool() {
  command -v "$2" >/dev/null || { echo "$1: $2 is not installed (apt-get install $3)" >&2; exit 2; }
}

# qk_ffmpeg ARGS...: ffmpeg ($QK_FFMPEG when set) as the generators run it: quiet, overwriting.
qk_ffmpeg() {
  "${QK_FFMPEG:-ffmpeg}" -nostdin -y -hide_banner -loglevel error "$@"
}
export -f qk_ffmpeg

# qk_cached_file FILE COMMAND...: unless FILE exists, runs COMMAND with a partial file (same
# extension) as its last argument and renames it to FILE, so a stopped run leaves no half file.
qk_cached_file() {
  local file="$1"
  shift
  [ -s "$file" ] && return 0
  mkdir -p "$(dirname "$file")"
  local partial
  partial="$(dirname "$file")/.partial.$(basename "$file")"
  "$@" "$partial"
  mv "$partial" "$file"
}

# qk_generate_set FOLDER COUNT MAKER: unless done before, fills FOLDER with `MAKER INDEX FOLDER`
# for INDEX 0..COUNT-1, six at a time. MAKER is a function exported with `export -f`.
qk_generate_set() {
  local data="$1" count="$2" maker="$3"
  local stamp="$data-$count-v1.complete"
  [ -f "$stamp" ] && return 0
  echo "$(basename "$data"): generating $count files in $data" >&2
  rm -rf "$data" "$stamp"
  mkdir -p "$data"
  seq 0 $((count - 1)) | xargs -P 6 -I{} bash -c "$maker \"\$1\" \"\$2\"" _ {} "$data"
  touch "$stamp"
}

# qk_print_ratio LABEL OURS THEIRS DECIMALS: the last line, "LABEL: <OURS / THEIRS>".
qk_print_ratio() {
  awk -v label="$1" -v a="$2" -v b="$3" -v digits="$4" \
    'BEGIN { printf "%s: %." digits "f\n", label, a / b }'
}
