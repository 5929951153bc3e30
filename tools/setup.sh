#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by ./play and ./test; safe to run again.
set -euo pipefail

EW_PACKAGES=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-nanum
  libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev libre2-dev libfmt-dev
  libcpp-httplib-dev libcli11-dev libcairo2-dev libgtest-dev libgmock-dev libbenchmark-dev
  postgresql libpq-dev libssl-dev
)

ew_missing_packages() {
  local missing=()
  for p in "${EW_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

ew_install_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "setup: this machine has no dpkg; install the packages of tools/setup.sh by hand." >&2
    return 0
  fi
  local missing
  missing=$(ew_missing_packages)
  [ -z "$missing" ] && return 0
  echo "setup: installing missing packages: $missing"
  # shellcheck disable=SC2086
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
  else
    echo "setup: these packages are missing and I cannot install them without root:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    echo "Run that command, then start me again." >&2
    exit 1
  fi
}

# Ccache is optional: it only makes repeated clean builds fast.
ew_cmake_launcher() {
  if command -v ccache >/dev/null 2>&1; then
    echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
  fi
}

# Builds one tree. $1 = build dir, $2 = build type, rest = extra cmake args.
ew_build() {
  local dir=$1 type=$2
  shift 2
  # shellcheck disable=SC2046
  cmake -S "$EW_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" $(ew_cmake_launcher) "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}
