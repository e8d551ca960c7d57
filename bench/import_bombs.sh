#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# `vantquill --import` over hostile lists just under the 16 MiB cap (YAML: document markers,
# unclosed flows, an anchor on an empty key, one huge document; OPML: 100 attributes per
# outline, 200,000 attributes on one, namespace declarations, deep nesting, many outlines).
# Prints wall time and peak memory of each run, and fails when one takes more than 2 s or
# 256 MB. Usage: bench/import_bombs.sh [BUILD_DIR]
set -euo pipefail
build="${1:-${VQ_BUILD_DIR:-build}}"
vantquill="$build/app/vantquill"
[[ -x "$vantquill" ]] || { echo "no $vantquill; build it first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
  LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"

python3 - "$work" <<'PY'
import sys
d = sys.argv[1]
cap = 16 * 1024 * 1024 - 64
def fill(name, head, unit, tail=''):
    n = (cap - len(head) - len(tail)) // len(unit)
    open(f'{d}/{name}', 'w').write(head + unit * n + tail)
fill('dashes.yaml', '', '---\n')
fill('brackets.yaml', '', '[')
fill('braces.yaml', '', '{a: b, ')
open(f'{d}/anchor.yaml', 'w').write(',&x : ')
fill('one-document.yaml', 'a:\n', '  - x\n')
fill('jobs.yaml', '', 'name: n\nurl: http://example.org/\n---\n')
attrs = ' '.join('a%d="1"' % i for i in range(99))
fill('attributes-100.opml', '<opml><body>', '<outline %s url="http://a/"/>\n' % attrs, '</body></opml>')
open(f'{d}/attributes-200k.opml', 'w').write(
    '<opml><body><outline %s/></body></opml>' % ' '.join('a%d="1"' % i for i in range(200000)))
ns = ' '.join('xmlns:a%d="u"' % i for i in range(99))
fill('namespaces.opml', '<opml xmlns:a0="u"><body>', '<a0:outline %s>\n' % ns)
fill('deep.opml', '<opml><body>', '<outline text="x">')
fill('outlines.opml', '<opml><body>', '<outline text="t" url="http://example.org/"/>\n',
     '</body></opml>')
PY

status=0
printf '%-24s %8s %10s  %s\n' file seconds 'peak KB' result
for file in "$work"/*.yaml "$work"/*.opml; do
  rm -rf "$XDG_DATA_HOME"
  /usr/bin/time -o "$work/time" -f '%e %M' "$vantquill" --import "$file" >/dev/null \
    2>"$work/err" || true
  read -r seconds kb <<<"$(tail -n 1 "$work/time")"
  line=$(sed "s|$work/||" "$work/err" | head -n 1 | cut -c1-70 || true)
  printf '%-24s %8s %10s  %s\n' "$(basename "$file")" "$seconds" "$kb" "${line:-imported}"
  if awk -v s="$seconds" -v k="$kb" 'BEGIN { exit !(s > 2 || k > 262144) }'; then
    status=1
  fi
done
exit $status
