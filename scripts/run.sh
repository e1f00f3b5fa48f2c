#!/usr/bin/env bash
# Installs what is missing, builds, and starts the back office on the embedded demo shop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec "${BUILD_DIR:-build}/src/app/qel-trgovina" "$@"
