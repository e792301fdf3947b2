#!/usr/bin/env bash
# Installs what building and testing kestrix needs on a Debian machine
# (run as root): compilers' libraries from Debian, Python packages from PyPI.
set -euo pipefail
cd "$(dirname "$0")/.."

apt_packages=(
  g++ pkg-config ccache
  libopencv-core-dev libopencv-imgproc-dev   # image work in the C++ core
  libpcre2-dev                               # the regular-expression engine
  libzip-dev                                 # unpacking downloaded archives
  xvfb x11-utils                             # an X server for capture tests
  libtk8.6                                   # Tk windows that paint known pixels on it
  fonts-wqy-microhei fonts-noto-cjk          # CJK fonts for rendered test scenes
  fonts-wqy-zenhei                           # a third CJK face for the second scene renderer
)
missing=()
for p in "${apt_packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

python3 -m pip install -q --disable-pip-version-check -r requirements.txt
