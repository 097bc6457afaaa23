#!/bin/sh
# Installs the Debian packages Quillet needs to build, test and run.
set -e
PKGS="cmake ninja-build g++ clang pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev libqt6svg6 qt6-image-formats-plugins libgl-dev libsdl2-dev libsndfile1-dev libpugixml-dev librubberband-dev libaubio-dev libsamplerate0-dev libeigen3-dev praat libgtest-dev libgmock-dev libbenchmark-dev valgrind fonts-noto-core fonts-dejavu-core espeak-ng sox xvfb xauth xdg-utils desktop-file-utils appstream poppler-utils dpkg-dev file binutils man-db"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends $missing
fi
