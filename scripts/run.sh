#!/usr/bin/env bash
# Installs what is missing, builds Vantquill and launches it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec "${VQ_BUILD_DIR:-build}/app/vantquill" "$@"
