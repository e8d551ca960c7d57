#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Brings the translation files (app/resources/translations/*.ts) up to date with the texts in
# the sources and interface files: new texts come in unfinished, texts no longer used go.
# Translate the unfinished entries afterwards (Qt Linguist, or by hand in the XML).
#   scripts/update-translations.sh           update the files in the repository
#   scripts/update-translations.sh --check   update copies and fail if any entry is unfinished
#                                            or no longer used (the test suite runs this)
# LUPDATE names the lupdate program (default: Qt 6's).
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-}
if [[ -z $lupdate ]]; then
    lupdate=/usr/lib/qt6/bin/lupdate
    [[ -x $lupdate ]] || lupdate=lupdate
fi
sources=(app framework)
folder=app/resources/translations

# English needs only the plural forms; every other language needs every text.
update() {
    local ts=$1
    shift
    local options=(-silent -locations none "$@")
    [[ $(basename "$ts") == vantquill_en.ts ]] && options+=(-pluralonly)
    "$lupdate" "${options[@]}" "${sources[@]}" -ts "$ts"
}

if [[ ${1:-} != --check ]]; then
    for ts in "$folder"/vantquill_*.ts; do
        update "$ts" -no-obsolete
    done
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$folder"/vantquill_*.ts; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    update "$copy"
    # What lupdate left unfinished (new or changed texts) or marked as no longer in the sources.
    problems=$(grep -c -E 'type="(unfinished|vanished|obsolete)"' "$copy" || true)
    if [[ $problems -ne 0 ]]; then
        echo "$ts: $problems entries are untranslated or no longer used:"
        grep -B3 -E 'type="(unfinished|vanished|obsolete)"' "$copy" | grep -E '<source>|<name>' |
            sed 's/^ *//'
        status=1
    fi
    if ! cmp -s "$ts" "$copy" && [[ $problems -eq 0 ]]; then
        echo "$ts is not as lupdate writes it; run scripts/update-translations.sh"
        diff -u "$ts" "$copy" | head -40
        status=1
    fi
done
[[ $status -eq 0 ]] && echo "translations complete"
exit $status
