#!/usr/bin/env bash
# Installs every Debian package the runner, its tools and its tests use.
# Idempotent: does nothing when all of them are present already.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config ccache
  # libraries
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev libfreetype-dev
  libogg-dev libvorbisidec-dev libalut-dev libopenal-dev libmpg123-dev
  libjson-c-dev libbox2d-dev libzip-dev zipcmp zipmerge ziptool
  libdouble-conversion-dev libutf8proc-dev libcurl4-openssl-dev
  # MD5 and SHA-1 digests through libcrypto
  libssl-dev
  # window, input, audio device and OpenGL
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libosmesa6-dev xvfb xauth
  # input through the virtual X server's test extension, for the tests that click a real window
  libxtst-dev
  # the X core fonts SDL's message box draws with (Xvfb has none of its own)
  xfonts-base
  # tests and benchmarks (xprop of x11-utils reads a window's title back from the X server)
  imagemagick libgtest-dev libgmock-dev libbenchmark-dev x11-utils
  # the built-in debug font and the editor's art and font are drawn from this typeface at
  # build time
  fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
