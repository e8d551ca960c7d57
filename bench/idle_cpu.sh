#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The desktop application at rest: 100 watchers, no check running, under Xvfb with a private
# session bus. Prints the CPU time the process used over a minute (one status-line update
# falls into it) and its resident memory after start.
# Usage: bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build="${1:-${VQ_BUILD_DIR:-build}}"
seconds="${2:-60}"
vantquill="$build/app/vantquill"
[[ -x "$vantquill" ]] || { echo "no $vantquill; build it first" >&2; exit 1; }

home="$(mktemp -d)"
xvfb_pid=""
app_pid=""
child=""
cleanup() {
  # The program first, then the bus and the X server.
  [[ -n "$child" ]] && kill "$child" 2>/dev/null || true
  [[ -n "$app_pid" ]] && wait "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_CACHE_HOME="$home/cache" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

# 100 watchers on a local port nobody serves (no check runs during the measurement anyway).
for n in $(seq 1 100); do echo "http://127.0.0.1:9/page/$n"; done | "$vantquill" --add-urls >/dev/null

exec 3< <(Xvfb -displayfd 1 -noreset -nolisten tcp -screen 0 1024x768x24 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r display <&3
export DISPLAY=":$display"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

dbus-run-session -- "$vantquill" 2>/dev/null &
app_pid=$!
# dbus-run-session forks the program: measure the program itself.
for _ in $(seq 1 50); do
  child="$(pgrep -P "$app_pid" -x vantquill || true)"
  [[ -n "$child" ]] && break
  sleep 0.1
done
[[ -n "$child" ]] || { echo "vantquill did not start" >&2; exit 1; }
sleep 5
rss_kb="$(rss "$child")"
start="$(ticks "$child")"
sleep "$seconds"
end="$(ticks "$child")"
hz="$(getconf CLK_TCK)"
echo "watchers: 100; idle for ${seconds} s"
echo "cpu: $((end - start)) ticks of 1/${hz} s ($(awk -v t=$((end - start)) -v h="$hz" 'BEGIN {printf "%.3f", t / h}') s)"
echo "resident memory after start: ${rss_kb} KB"
