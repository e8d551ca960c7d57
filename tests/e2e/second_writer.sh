#!/bin/bash

# SPDX-FileCopyrightText: 2026 Quillmark
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The running window and a second writer of its list that cannot reach it over the session
# bus (another session, another machine through a synced folder): run under dbus-run-session.
# The window notices the other writer's save, merges it in, and neither loses a watcher; an
# unreadable file put in place meanwhile is moved aside, never merged.
# Usage: second_writer.sh PATH/TO/vantquill
set -u
vantquill=$1
. "$(dirname "$0")/window_session.sh"
list=$XDG_DATA_HOME/Quillmark/Watchers

start_display 1024x768x24

# A writer on its own: no session bus, so it cannot hand its request to the window.
alone() {
    DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-such-bus "$vantquill" "$@"
}

"$vantquill" >"$work/app.log" 2>&1 &
app=$!
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.quillmark.Vantquill 2>/dev/null |
        grep -q 'boolean true' && break
    sleep 0.1
done
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Vantquill$' >/dev/null 2>&1 && break
    sleep 0.1
done

# 1. The window takes one watcher and saves it.
printf 'http://window.test/\n' | "$vantquill" --add-urls || fail "--add-urls answered $?"
expect_titles "http://window.test/|Apple Hotnews"
[ "$(stat -c %a "$list")" = 600 ] || fail "the list file is not private: $(stat -c %a "$list")"

# A request beyond the cap is refused over the bus too, and adds nothing.
for i in $(seq 0 10000); do echo "http://many.test/$i"; done >"$work/many"
if "$vantquill" --add-urls <"$work/many" 2>"$work/many.err"; then
    fail "10,001 addresses over the bus were not refused"
fi
grep -q "more than 10000 addresses" "$work/many.err" || fail "no clear refusal: $(cat "$work/many.err")"
expect_titles "http://window.test/|Apple Hotnews"

# 2. The second writer works on the file itself.
printf 'http://alone.test/\n' | alone --add-urls || fail "the second writer failed"
expect_titles "http://alone.test/|http://window.test/|Apple Hotnews"
# Give the window time to notice the new file.
sleep 2

# 3. The window adds another one at the top of its own list. Had it not merged the second
# writer's watcher in, that watcher would now come first (an addition of the other side).
printf 'http://window2.test/\n' | "$vantquill" --add-urls || fail "--add-urls answered $?"
expect_titles "http://window2.test/|http://alone.test/|http://window.test/|Apple Hotnews"

# 4. An unreadable file put in place: moved aside, never merged; the window's list stays.
echo "not a watcher list" >"$list.tmp" && mv "$list.tmp" "$list"
for _ in $(seq 50); do
    ls "$list".unreadable-* >/dev/null 2>&1 && break
    sleep 0.1
done
ls "$list".unreadable-* >/dev/null 2>&1 || fail "the unreadable file was not moved aside"
grep -q "not a watcher list" "$list".unreadable-* || fail "the moved file is not the one put there"
printf 'http://window3.test/\n' | "$vantquill" --add-urls || fail "--add-urls answered $?"
expect_titles "http://window3.test/|http://window2.test/|http://alone.test/|http://window.test/|Apple Hotnews"

# 5. Both write at the end: the window quits (and saves) after the other writer's save.
printf 'http://alone2.test/\n' | alone --add-urls || fail "the second writer failed"
kill -TERM "$app"
wait "$app" 2>/dev/null
app=""
expect_titles "http://alone2.test/|http://window3.test/|http://window2.test/|http://alone.test/|http://window.test/|Apple Hotnews"
echo "PASS"
