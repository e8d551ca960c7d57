#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The systemd user units of the check without the window: installed where the user's systemd
# finds them, starting the installed program, accepted by systemd-analyze (where installed),
# shipped in the Debian package and not enabled by it.
# Usage: tests/package/systemd-units.sh BUILD_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

status=0
units=$prefix/lib/systemd/user
for unit in vantquill-check.service vantquill-check.timer; do
    if [[ ! -f $units/$unit ]]; then
        echo "$unit is not installed in lib/systemd/user"
        status=1
    fi
    if ! grep -qx "usr/lib/systemd/user/$unit" debian/vantquill.install; then
        echo "debian/vantquill.install does not ship $unit"
        status=1
    fi
done
[[ $status -eq 0 ]] || exit 1

if ! grep -qx "ExecStart=$prefix/bin/vantquill --check --notify" "$units/vantquill-check.service"; then
    echo "the service does not run the installed vantquill --check --notify:"
    grep '^ExecStart' "$units/vantquill-check.service"
    status=1
fi
grep -qx 'OnCalendar=\*:0/30' "$units/vantquill-check.timer" || { echo "the timer does not run every 30 minutes"; status=1; }
grep -qx 'Persistent=true' "$units/vantquill-check.timer" || { echo "the timer is not persistent"; status=1; }
# Off until the user enables the timer.
if ! grep -Eq '^[[:space:]]*dh_installsystemduser.*--no-enable' debian/rules; then
    echo "debian/rules lets the package enable the user units"
    status=1
fi

if command -v systemd-analyze >/dev/null; then
    mkdir -m 700 "$work/runtime"
    if ! report=$(XDG_RUNTIME_DIR=$work/runtime systemd-analyze --user --man=no verify \
            "$units/vantquill-check.timer" "$units/vantquill-check.service" 2>&1) || [[ -n $report ]]; then
        echo "systemd-analyze verify: $report"
        status=1
    fi
else
    echo "systemd-analyze is not installed: the units are not verified"
fi
[[ $status -eq 0 ]] && echo "the systemd user units are installed, valid and off by default"
exit $status
