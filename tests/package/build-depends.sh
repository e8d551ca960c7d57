#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package builds with what scripts/install-deps.sh installs: every build
# dependency in debian/control is installed by the script, and every development package the
# script installs for the build is a build dependency (those only the tests and benchmarks
# need are listed below).
set -euo pipefail
cd "$(dirname "$0")/../.."
only_for_tests=(libgtest-dev libbenchmark-dev)

script=$(sed -n '/^packages=(/,/^)/p' scripts/install-deps.sh | tr -s ' \t' '\n' | grep -v -e '^packages=(' -e '^)' -e '^$')
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z][A-Za-z-]*:/p' debian/control | sed '$d' |
    sed 's/^Build-Depends://' | tr ',' '\n' | sed 's/(.*)//; s/\[.*\]//; s/^ *//; s/ *$//' | grep -v '^$')

status=0
for package in $build_depends; do
    [[ $package == debhelper-compat ]] && continue
    if ! grep -qx -- "$package" <<<"$script"; then
        echo "debian/control builds with $package, which scripts/install-deps.sh does not install"
        status=1
    fi
done
for package in $(grep -E -- '-dev$' <<<"$script"); do
    [[ " ${only_for_tests[*]} " == *" $package "* ]] && continue
    if ! grep -qx -- "$package" <<<"$build_depends"; then
        echo "scripts/install-deps.sh installs $package, which debian/control's Build-Depends lacks"
        status=1
    fi
done
[[ $status -eq 0 ]] && echo "build dependencies agree"
exit $status
