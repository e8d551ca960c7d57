#!/bin/bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Drives the real application window under Xvfb on a session bus (run it under
# dbus-run-session): adds watchers with `vantquill --add-urls` while it runs, reorders one by
# dragging it, edits one through the sheet, adds the X11 selection, kills the application and reads the list file.
# Usage: shell_window.sh PATH/TO/vantquill
set -u
vantquill=$1
. "$(dirname "$0")/window_session.sh"

start_display 1024x768x24

# Waits until the list file, as `vantquill --list` prints it (index, status, date, title,
# address), shows the titles given, in order.

# Waits until a window with this title is mapped; answers its id.
wait_window() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# Waits until no window with this title is mapped.
wait_window_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

"$vantquill" >"$work/app.log" 2>&1 &
app=$!
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.quillmark.Vantquill 2>/dev/null |
        grep -q 'boolean true' && break
    sleep 0.1
done
window=$(wait_window '^Vantquill$') || fail "the main window did not appear"

# 1. The service while the application runs: the "http://" lines go to the top, last first;
# a line that holds "http://" but is no web address is refused, and the command says so.
printf 'http://a.test/\nnot an address\nhttp://b.test/\nfile:///etc/passwd#http://\nhttp://c.test/\n' |
    "$vantquill" --add-urls 2>"$work/add-urls.err" || fail "--add-urls answered $?"
grep -q "1 line not added" "$work/add-urls.err" || fail "--add-urls did not count the refused line"
expect_titles "http://c.test/|http://b.test/|http://a.test/|Apple Hotnews"

# 2. Drag row 0 down between rows 2 and 3: it lands at index 2. Rows are 30 pixels high
# under a header of 130 (menus, toolbar and the filter field, in Qt's default style and
# fonts); the drop point is just above the boundary, inside the drop-between margin.
xdotool mousemove --window "$window" 150 145 mousedown 1
sleep 0.2
for y in 153 163 178 198 213 218; do
    xdotool mousemove --window "$window" 150 $y
    sleep 0.1
done
sleep 0.3
xdotool mouseup 1
expect_titles "http://b.test/|http://a.test/|http://c.test/|Apple Hotnews"

# 3. Edit row 1 through the sheet: a new address without a scheme gets "http://".
xdotool mousemove --window "$window" 150 175 click 1
sleep 0.3
xdotool key ctrl+e
sheet=$(wait_window '^Edit Watcher') || fail "the edit sheet did not appear"
xdotool windowfocus --sync "$sheet" 2>/dev/null
sleep 0.3
xdotool key ctrl+a type --delay 20 "edited.test"
xdotool key Tab
sleep 0.2
xdotool key ctrl+a type --delay 20 "Edited page"
xdotool key Return
wait_window_gone '^Edit Watcher' || fail "OK did not close the sheet"
expect_titles "http://b.test/|Edited page|http://c.test/|Apple Hotnews"
"$vantquill" --list | sed -n 2p | grep -q $'\tEdited page\thttp://edited.test$' ||
    fail "the edited address is not http://edited.test"

# 4. The selection of another application (here the sheet's own address field, selected
# with the keyboard, which sets the X11 primary selection) becomes a watcher at the top.
xdotool mousemove --window "$window" 150 205 click 1
sleep 0.3
xdotool key ctrl+e
sheet=$(wait_window '^Edit Watcher') || fail "the edit sheet did not appear again"
xdotool windowfocus --sync "$sheet" 2>/dev/null
sleep 0.3
xdotool key ctrl+a type --delay 20 "http://selected.test/x"
xdotool key ctrl+a
sleep 0.3
"$vantquill" --add-selection || fail "--add-selection answered $?"
xdotool key Escape
wait_window_gone '^Edit Watcher' || fail "Escape did not close the sheet"
expect_titles "http://selected.test/x|http://b.test/|Edited page|http://c.test/|Apple Hotnews"

# 5. Killed without warning, the application loses nothing: every change was saved.
kill -9 "$app"
wait "$app" 2>/dev/null
app=""
expect_titles "http://selected.test/x|http://b.test/|Edited page|http://c.test/|Apple Hotnews"

# 6. Without a running application --add-urls works on the file.
printf 'http://d.test/\n' | "$vantquill" --add-urls || fail "--add-urls without the application"
expect_titles "http://d.test/|http://selected.test/x|http://b.test/|Edited page|http://c.test/|Apple Hotnews"
echo "PASS"
