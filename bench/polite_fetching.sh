#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs bench/polite_fetching.py with urlwatch installed (Debian's package).
# Usage: bench/polite_fetching.sh [BUILD_DIR [--repeat N]]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh urlwatch
build="${1:-${VQ_BUILD_DIR:-build}}"
cmake --build "$build" --target vantquill bench_conditional_server
exec python3 bench/polite_fetching.py "$build" "${@:2}"
