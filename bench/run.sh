#!/usr/bin/env bash
# bench/run.sh NAME   runs bench/NAME.sh against its reference tool; the last line is the ratio.
# bench/run.sh all    runs every benchmark in turn.
# Expects a built tree (make build); BUILD_DIR overrides ./build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export QK_BUILD_DIR="${BUILD_DIR:-$here/../build}"
QK_BUILD_DIR="$(cd "$QK_BUILD_DIR" && pwd)"
name="${1:-}"
if [ -z "$name" ]; then
  echo "usage: bench/run.sh NAME|all   (NAME: $(cd "$here" && ls *.sh | grep -v '^run.sh$' | sed 's/\.sh$//' | tr '\n' ' '))" >&2
  exit 2
fi
if [ "$name" = all ]; then
  for script in "$here"/*.sh; do
    [ "$(basename "$script")" = run.sh ] && continue
    bash "$script"
  done
  exit 0
fi
[ -f "$here/$name.sh" ] || { echo "no benchmark named $name" >&2; exit 2; }
exec bash "$here/$name.sh"
