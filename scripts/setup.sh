#!/usr/bin/env bash
# Shared by ./run and ./test: installs the Debian packages the build and the tests need when they
# are missing, then configures and builds into build/. With --packages it only installs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build ccache pkg-config xdotool
  qt6-base-dev qt6-image-formats-plugins libgl-dev
  zlib1g-dev libpcre2-dev libcurl4-openssl-dev libmspack-dev
  gcab cabextract mscompress
  libftdi1-dev libusb-1.0-0-dev libudev-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core fonts-dejavu-extra
  clang clang-format
  python3 python3-pil python3-pyftpdlib openssl
  libcrypto++-dev python3-pycryptodome ziptool
  simavr libsimavr-dev avrdude gcc-avr avr-libc binutils-avr
  p7zip-full zip unzip libarchive-tools socat binutils iproute2
  umockdev libumockdev-dev
  xvfb xauth x11-utils libx11-dev libxcb1-dev openbox strace
  pandoc unrtf
)

missing=()
# One query for the whole list (a query per package takes seconds).
installed=$(dpkg-query -W -f='${Package}\t${Status}\n' "${packages[@]}" 2>/dev/null \
  | awk -F'\t' '$2 == "install ok installed" { print $1 }' || true)
for p in "${packages[@]}"; do
  grep -qxF "$p" <<< "$installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq || true
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = "--packages" ] && exit 0

build=${TESSALY_BUILD_DIR:-$top/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel "$(nproc)"
