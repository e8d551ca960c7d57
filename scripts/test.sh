#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds Vantquill with its tests and runs every test. Then builds the
# string search and page reduction tests once more with the portable code in place of the SIMD
# code (VQ_PORTABLE) and runs them, so that both paths are proven on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build_dir="${VQ_BUILD_DIR:-build}"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" "$@"

portable_dir="${build_dir}-portable"
cmake -S . -B "$portable_dir" -G Ninja -DCMAKE_BUILD_TYPE="${VQ_BUILD_TYPE:-RelWithDebInfo}" \
  -DVQ_PORTABLE=ON -DVQ_BENCH=OFF >/dev/null
cmake --build "$portable_dir" --parallel "$(nproc)" \
  --target tst_StringSearch tst_PageScanner tst_VQChangeCheck run_fuzz_reduction vantquill
ctest --test-dir "$portable_dir" --output-on-failure --parallel "$(nproc)" \
  -R '^(platform/tst_StringSearch|platform/tst_PageScanner|engine/tst_VQChangeCheck|fuzz/reduction-corpus)$'
