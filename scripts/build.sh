#!/usr/bin/env bash
# Incremental development build: compiles every extension module into the
# source tree (kestrix/...), keeping a persistent build folder and ccache.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${KX_BUILD_DIR:-build/dev}"
jobs="${KX_JOBS:-$(nproc)}"
if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -Dpybind11_DIR="$(python3 -m pybind11 --cmakedir)" \
    -DPython_EXECUTABLE="$(command -v python3)" ${KX_CMAKE_ARGS:-}
fi
cmake --build "$build_dir" -j "$jobs"
