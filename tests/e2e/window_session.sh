# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the window tests, after they set $vantquill: a temporary home that is removed on
# exit with the application and the display, fail() with the list and the application's log,
# start_display to start Xvfb, and expect_titles to wait for the list file.
work=$(mktemp -d)
app=""
xvfb=""
cleanup() {
    [ -n "$app" ] && kill -9 "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- list:"; "$vantquill" --list
    echo "--- application log:"; cat "$work/app.log"
    exit 1
}

export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_FONT_DPI

# Starts Xvfb with the screen given (WIDTHxHEIGHTxDEPTH) and points DISPLAY at it.
start_display() {
    Xvfb -displayfd 3 -noreset -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=:$(cat "$work/display")
}

# Waits until the list file, as `vantquill --list` prints it (index, status, date, title,
# address), shows the titles given, in order ("a|b|c").
expect_titles() {
    local want=$1 got=""
    for _ in $(seq 100); do
        got=$("$vantquill" --list 2>/dev/null | cut -f4 | paste -sd '|')
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    fail "expected titles '$want', the file holds '$got'"
}
