#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Sourced by scripts/play and scripts/test.
set -euo pipefail

CUMULO_PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  librsvg2-common nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core xvfb xauth
  clang libclang-rt-14-dev
)

cumulo_install_deps() {
  local missing=()
  local p
  for p in "${CUMULO_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

cumulo_jobs() {
  nproc 2>/dev/null || echo 2
}
