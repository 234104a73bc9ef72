#!/usr/bin/env bash
# Installs, idempotently, every Debian 12 package the build, the tools and the tests need.
# Safe to run again: packages already present are left alone and apt is not touched.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git python3
  libcairo2-dev libfreetype-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev
  libfftw3-dev libsndfile1-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-roboto-unhinted
  wine64 wine64-tools libwine-dev xvfb xauth x11-utils
  clang-22 libclang-rt-22-dev # RealtimeSanitizer and libFuzzer trees
  lv2-dev liblilv-dev lilv-utils sordi lv2file ecasound jalv jackd2 python3-jack-client python3-numpy ardour # LV2 bundle and its hosts
  libx11-dev libxtst-dev xdotool x11-apps imagemagick # the X11 editor, its LV2 UI and their tests
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "setup: all packages present"
fi
