#!/usr/bin/env bash
# bench/run.sh NAME   runs bench/NAME.sh against its reference tool; the last line is the ratio.
# bench/run.sh all    runs every benchmark in turn.
# Expects a built tree (make build); BUILD_DIR overrides ./build.
here="$(cd "$(dirname "$0")" && pwd)"
QK_BUILD_DIR="${BUILD_DIR:-$here/../build}"
# shellcheck source=bench/lib.sh
. "$here/lib.sh"
export QK_BUILD_DIR="$qk_build"

# The benchmark names: every script here but this one and the shared lib.sh.
benchmarks() {
  local script name
  for script in "$here"/*.sh; do
    name="$(basename "$script" .sh)"
    case "$name" in run | lib) ;; *) echo "$name" ;; esac
  done
}

name="${1:-}"
if [ -z "$name" ]; then
  echo "usage: bench/run.sh NAME|all   (NAME: $(benchmarks | tr '\n' ' '))" >&2
  exit 2
fi
if [ "$name" = all ]; then
  for benchmark in $(benchmarks); do
    bash "$here/$benchmark.sh"
  done
  exit 0
fi
if ! benchmarks | grep -x -- "$name" >/dev/null; then
  echo "no benchmark named $name" >&2
  exit 2
fi
exec bash "$here/$name.sh"
