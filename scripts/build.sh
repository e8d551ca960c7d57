#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Configures and builds Vantquill into build/ (or $VQ_BUILD_DIR). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${VQ_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${VQ_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
