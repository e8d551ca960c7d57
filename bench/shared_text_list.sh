#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# A list of 5,000 watchers whose records all point at one 1 MiB page text (a 1.5 MB binary
# file): wall time and peak memory of `vantquill --list` and of `--add-urls`, which saves the
# whole list. Fails when the listing takes a second or more, or the save 2 s or 512 MB.
# Usage: bench/shared_text_list.sh [BUILD_DIR]
set -euo pipefail
build="${1:-${VQ_BUILD_DIR:-build}}"
vantquill="$build/app/vantquill"
[[ -x "$vantquill" ]] || { echo "no $vantquill; build it first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" LC_ALL=C.UTF-8 \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
mkdir -p "$XDG_DATA_HOME/Quillmark"
python3 - "$XDG_DATA_HOME/Quillmark/Watchers" <<'PY'
import plistlib, sys
UID = plistlib.UID
objects = ['$null', None, 'x' * (1 << 20),
           {'$classname': 'NSArray', '$classes': ['NSArray', 'NSObject']},
           {'$classname': 'VQWatcher', '$classes': ['VQWatcher', 'NSObject']}]
refs = []
for i in range(5000):
    refs.append(UID(len(objects)))
    objects.append({'VQ_url': UID(len(objects) + 1), 'VQ_title': UID(len(objects) + 1),
                    'VQ_lastContent': UID(2), 'VQ_status': 0, '$class': UID(4)})
    objects.append('http://example.org/%d' % i)
objects[1] = {'NS.objects': refs, '$class': UID(3)}
top = {'$archiver': 'NSKeyedArchiver', '$version': 100000,
       '$top': {'MR_watchersArray': UID(1)}, '$objects': objects}
open(sys.argv[1], 'wb').write(plistlib.dumps(top, fmt=plistlib.FMT_BINARY))
PY

status=0
run() {
  local name=$1 seconds_max=$2 kb_max=$3
  shift 3
  "$@" >/dev/null 2>"$work/err" || { echo "$name failed: $(head -n 1 "$work/err")"; status=1; }
  read -r seconds kb <<<"$(tail -n 1 "$work/time")"
  printf '%-10s %6s s %9s KB\n' "$name" "$seconds" "$kb"
  if awk -v s="$seconds" -v k="$kb" -v ms="$seconds_max" -v mk="$kb_max" \
    'BEGIN { exit !(s >= ms || k > mk) }'; then
    status=1
  fi
}
run --list 1 524288 /usr/bin/time -o "$work/time" -f '%e %M' "$vantquill" --list
echo http://a.example/ >"$work/in"
run --add-urls 2 524288 /usr/bin/time -o "$work/time" -f '%e %M' "$vantquill" --add-urls \
  <"$work/in"
ls -l "$XDG_DATA_HOME/Quillmark/Watchers" | awk '{ print "list file", $5, "bytes" }'
exit $status
