#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with, when any is missing
# (with --fuzz, also those of the fuzz targets).
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libegl-dev libgles-dev libgl1-mesa-dri
  libfreetype-dev fonts-dejavu-core
  libbox2d-dev
  libpng-dev libjpeg-dev libgif-dev zlib1g-dev
  libvorbisidec-dev libogg-dev
  libvorbis-dev  # the tone writer: stand-in game sounds and the Ogg test fixtures
  libjson-c-dev libzip-dev libpcre2-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

# --fuzz: also the compiler of the fuzz targets (clang with libFuzzer and the sanitizer runtimes).
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
  # A fresh machine's package lists may be empty: refresh them once and try again.
  $sudo apt-get update -q >/dev/null
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi
