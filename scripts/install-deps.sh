#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Idempotent: packages already present are skipped; runs as root or through sudo.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang-format
  # Qt 6
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-multimedia-dev libgl-dev libglx-dev
  # FFmpeg libraries and the encoding program
  ffmpeg libavformat-dev libavcodec-dev libavutil-dev libavfilter-dev libswscale-dev
  libswresample-dev libavdevice-dev
  # player audio and events
  libsdl1.2-dev
  # small libraries
  libsimpleini-dev libplist-dev libuchardet-dev libfontconfig-dev libspdlog-dev libebur128-dev
  libudev-dev libxcb1-dev libxcb-keysyms1-dev
  # effects, lossless MP3 gain
  frei0r-plugins mp3gain
  # desktop: opening the output folder in the file manager
  xdg-utils
  # tests
  libgtest-dev libgmock-dev xvfb xauth locales
  # benchmarks' reference tools
  loudgain ffmpegthumbnailer
  # start-up benchmark: waits for the first window under Xvfb
  xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
