#!/usr/bin/env bash
# Makes sure the Debian packages that Tavolix needs are installed.
# Usage: tools/deps.sh build|test|fuzz
#   build: what building and starting the program needs
#   test:  that, plus what the tests, the end-to-end run, the Debian package
#          and its test, the fuzzing and the benchmarks need
#   fuzz:  what building the fuzz targets needs
# As root, missing packages are installed with apt-get; otherwise they are
# named and the script fails.
set -euo pipefail

# The charts are drawn with QCustomPlot (its Qt 6 build, which needs Qt's
# PrintSupport from qt6-base-dev). Boost.Math's headers give the chi-square
# distribution.
build_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqcustomplot-dev
  libcli11-dev libsqlite3-dev libboost-math-dev
  fonts-liberation qt6-translations-l10n
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3
  xvfb openbox xdotool x11-utils imagemagick libxcb1-dev
  dpkg-dev file desktop-file-utils appstream librsvg2-bin icoutils groff-base man-db
  poppler-utils
)

fuzz_packages=(clang libclang-rt-14-dev)

case "${1:-test}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}") ;;
  fuzz) wanted=("${build_packages[@]}" "${fuzz_packages[@]}") ;;
  *) echo "usage: $0 build|test|fuzz" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
