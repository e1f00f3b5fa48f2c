#!/usr/bin/env bash
# Installs what is missing, builds the engine benchmark in Release into build-bench/ and runs it.
# Arguments go to the benchmark: --runs N, --articles N, --cold-heap, --engine-card, --uvoz (the import figure alone),
# --narudzbe (the order list figures alone).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target bench_engine --parallel "$(nproc)"
exec build-bench/bench/bench_engine "$@"
