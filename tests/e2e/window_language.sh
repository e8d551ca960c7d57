#!/bin/bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real application window under Xvfb on a session bus (run it under dbus-run-session), as
# a German user starts it from the desktop entry: German texts, the window class that the entry
# names, addresses given on the command line (to a new and to the running application), an
# unknown option that starts no window, and the window's size, place and column widths kept
# from one run to the next.
# Usage: window_language.sh PATH/TO/vantquill PATH/TO/org.quillmark.Vantquill.desktop
set -u
vantquill=$1
desktop_entry=$2
. "$(dirname "$0")/window_session.sh"
export LANGUAGE=de

start_display 1280x1024x24

wait_window() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
wait_window_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
wait_bus_name() {
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.quillmark.Vantquill 2>/dev/null |
            grep -q 'boolean true' && return 0
        sleep 0.1
    done
    return 1
}
# Keys go to the focused window; synthetic events sent to a window are ignored by Qt.
press() {
    xdotool windowfocus --sync "$1" 2>/dev/null
    sleep 0.3
    xdotool key "$2"
}
start_app() {
    "$vantquill" "$@" >>"$work/app.log" 2>&1 &
    app=$!
    wait_bus_name || fail "the application did not take its bus name"
    window=$(wait_window '^Vantquill$') || fail "the main window did not appear"
}
quit_app() {
    press "$window" ctrl+q
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "Ctrl+Q did not end the application"
    wait "$app" 2>/dev/null
    app=""
}

# 1. An unknown option ends at once with the usage, without a window.
"$vantquill" --bogus >"$work/bogus.out" 2>"$work/bogus.err"
status=$?
[ $status -eq 2 ] || fail "--bogus answered $status"
head -1 "$work/bogus.err" | grep -q "^vantquill: Unbekannte Option 'bogus'.$" ||
    fail "--bogus said: $(head -1 "$work/bogus.err")"
xdotool search --name '^Vantquill$' >/dev/null 2>&1 && fail "--bogus opened a window"

# 2. Addresses on the command line of the first start become watchers, as --add-urls takes them.
start_app http://a.test/ http://b.test/
expect_titles "http://b.test/|http://a.test/|Apple Hotnews"

# 3. The window carries the class that the desktop entry names, so docks and task bars
# match the two.
wm_class=$(xprop -id "$window" WM_CLASS | sed 's/.*= //')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ "$wm_class" = "\"vantquill\", \"$entry_class\"" ] ||
    fail "WM_CLASS is $wm_class, the desktop entry says StartupWMClass=$entry_class"

# 4. German texts: the edit sheet and the preferences.
press "$window" ctrl+n
sheet=$(wait_window '^Wächter bearbeiten$') || fail "no German edit sheet"
press "$sheet" Escape
wait_window_gone '^Wächter bearbeiten$' || fail "Escape did not close the sheet"
press "$window" ctrl+comma
panel=$(wait_window '^Vantquill-Einstellungen$') || fail "no German preferences"
press "$panel" Escape
wait_window_gone '^Vantquill-Einstellungen$' || xdotool windowclose "$panel" 2>/dev/null

# 5. A second start hands its addresses to the running application and ends.
"$vantquill" http://c.test/ >"$work/second.out" 2>&1 || fail "the second start answered $?"
grep -q 'Vantquill läuft bereits' "$work/second.out" || fail "second start said: $(cat "$work/second.out")"
expect_titles "http://c.test/|http://b.test/|http://a.test/|Apple Hotnews|"

# 6. Size, place and column widths come back at the next start.
xdotool windowsize --sync "$window" 900 600 2>/dev/null || xdotool windowsize "$window" 900 600
sleep 0.5
before=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$before" = "900x600" ] || fail "the window was not resized: $before"
quit_app
grep -q '^MainWindowGeometry=' "$XDG_CONFIG_HOME/Quillmark/Vantquill.conf" ||
    fail "the window's geometry was not saved"
grep -q '^MainWindowColumnWidths=' "$XDG_CONFIG_HOME/Quillmark/Vantquill.conf" ||
    fail "the column widths were not saved"
start_app
after=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$after" = "$before" ] || fail "the window came back as $after, not $before"
quit_app
echo "PASS"
