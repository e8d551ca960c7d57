#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs bench/check_vs_urlwatch.py with urlwatch installed (Debian's package).
# Usage: bench/check_vs_urlwatch.sh [BUILD_DIR [--pages N] [--repeat N]]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh urlwatch
build="${1:-${VQ_BUILD_DIR:-build}}"
cmake --build "$build" --target vantquill bench_page_server
exec python3 bench/check_vs_urlwatch.py "$build" "${@:2}"
