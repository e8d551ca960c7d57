#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds Vantquill and launches it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "${VQ_BUILD_DIR:-build}/app/vantquill" "$@"
