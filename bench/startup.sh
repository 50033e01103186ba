#!/usr/bin/env bash
# Start-up time: from exec until the first window of the process is mapped, the application
# against a bare Qt program that shows one 1028 x 712 window. Runs under Xvfb (started here when
# there is no display); xdotool is asked for the window until it is there. Rounds alternate between the two; every
# round has its own runtime and temporary folders, so no earlier instance answers. The data
# folder is prepared once (first launch) and shared. Prints the median of each; the last line is
# "startup: <ours / bare Qt>" (goal: at most 2.0).
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"
app="$qk_build/bin/quillomar-kinetta"
bare="$qk_bin/qk_bench_bare_window"
qk_require_program startup "$app" "the application"
qk_require_program startup "$bare" "the bench module"
qk_require_tool startup xdotool xdotool

if [ -z "${DISPLAY:-}" ]; then
  qk_require_tool startup xvfb-run xvfb
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

rounds="${QK_STARTUP_ROUNDS:-9}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
mkdir -p "$HOME/Videos" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

# Milliseconds from exec of the program until a window of its process is mapped.
time_to_window() {
  local round="$1"
  shift
  local runtime="$work/run-$round"
  mkdir -p "$runtime/tmp"
  chmod 700 "$runtime"
  local start end pid
  start="$(date +%s%N)"
  XDG_RUNTIME_DIR="$runtime" TMPDIR="$runtime/tmp" "$@" >/dev/null 2>&1 &
  pid=$!
  # xdotool's own --sync waits in half-second steps, too coarse here: ask every 5 ms.
  local deadline=$((start + 60000000000))
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    if [ "$(date +%s%N)" -gt "$deadline" ] || ! kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      echo "startup: no window from $1" >&2
      return 1
    fi
    sleep 0.005
  done
  end="$(date +%s%N)"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The first launch installs the profiles and makes the output folder; it is not measured.
time_to_window warmup "$app" >/dev/null
ours=()
theirs=()
for round in $(seq 1 "$rounds"); do
  ours+=("$(time_to_window "ours-$round" "$app")")
  theirs+=("$(time_to_window "bare-$round" "$bare")")
done
ours_ms="$(printf '%s\n' "${ours[@]}" | median)"
bare_ms="$(printf '%s\n' "${theirs[@]}" | median)"
echo "application: ${ours_ms} ms to its first window, bare Qt: ${bare_ms} ms (median of $rounds)"
qk_print_ratio startup "$ours_ms" "$bare_ms" 2
