#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Every ELF file that the build makes, in the build tree and installed, searches for libraries
# only in absolute folders and in folders relative to its own ($ORIGIN): an empty or relative
# RUNPATH entry would load libraries from the current directory.
# Usage: tests/build/runpath.sh BUILD_DIR
# The build tree's binaries are those listed in BUILD_DIR/built-binaries.txt (written by CMake),
# so that files left from an older layout do not count.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
list=$build_dir/built-binaries.txt
[[ -s $list ]] || { echo "$list is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null

failures=0
checked=0
check_file() {
    local file=$1 entries entry
    checked=$((checked + 1))
    entries=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
    [[ -n $entries ]] || return 0
    # Split at every ":", so that an empty entry (a trailing ":" too) is seen.
    while IFS= read -r entry; do
        case $entry in
        '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'* | /*) ;;
        *)
            echo "$file: RUNPATH [$entries] has the entry '$entry'" >&2
            failures=$((failures + 1))
            ;;
        esac
    done < <(printf '%s\n' "${entries//:/$'\n'}")
}

while IFS= read -r file; do
    [[ -n $file ]] || continue
    [[ -f $file ]] || { echo "$file is listed but was not built" >&2; exit 1; }
    check_file "$file"
done <"$list"
while IFS= read -r -d '' file; do
    if [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == '177ELF' ]]; then
        check_file "$file"
    fi
done < <(find "$work/prefix" -type f -print0)

for needed in "$build_dir/app/vantquill" "$work/prefix/bin/vantquill"; do
    [[ -x $needed ]] || { echo "$needed was not built or installed" >&2; exit 1; }
    if ldd "$needed" | grep -E 'lib(KXFramework|VQPlatform).*not found'; then
        echo "$needed does not find its libraries" >&2
        failures=$((failures + 1))
    fi
done
echo "checked $checked ELF files, $failures bad RUNPATH entries"
[[ $failures -eq 0 ]]
