#!/usr/bin/env bash
# Sets up the machine, builds, and runs the main job: analyse a chat
# screenshot (rendered here, or the file given) and print the pseudo tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
python3 scripts/demo.py "$@"
