#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
KX_CMAKE_ARGS="-DKESTRIX_WERROR=ON" bash scripts/build.sh
python3 -m pytest -q "$@"
