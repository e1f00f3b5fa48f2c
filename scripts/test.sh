#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/setup.sh
start=$(date +%s)
bash scripts/build.sh
built=$(date +%s)
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" || status=$?
echo "build $((built - start)) s, tests $(($(date +%s) - built)) s on $(nproc) cores; build folder $(du -sh "$BUILD_DIR" | cut -f1)"
exit $status
