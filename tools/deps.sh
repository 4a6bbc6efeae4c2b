# Shared by ./run and ./test: the Debian packages the game needs to build, run and test, and the build step.
# shellcheck shell=bash

BR_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsqlite3-dev libglm-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core libgl1-mesa-dri libegl-mesa0 libegl1 xvfb xauth
  libgtest-dev libgmock-dev libbenchmark-dev strace python3
)

br_missing_packages() {
  local missing=()
  for p in "${BR_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

# Installs what is missing when we are root; otherwise prints the one line to run and fails.
br_install_packages() {
  local missing
  missing=$(br_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: $missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >&2
  else
    echo "Some packages are missing. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    return 1
  fi
}

# br_build DIR BUILD_TYPE [extra cmake args...]: configures when needed (always when extra args are given, so that
# CI's -DBR_WERROR=ON reaches a build folder made earlier without it) and builds everything, or only BR_TARGET when
# that is set. BR_JOBS caps the parallel compile jobs (default: every core); ccache is used when it is installed.
br_build() {
  local dir=$1 type=$2
  shift 2
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@" >&2
  fi
  local jobs=${BR_JOBS:-$(nproc)}
  if [ -n "${BR_TARGET:-}" ]; then
    cmake --build "$dir" -j "$jobs" --target "$BR_TARGET" >&2
  else
    cmake --build "$dir" -j "$jobs" >&2
  fi
}
