#!/usr/bin/env bash
# End-to-end tests of the real program in a headless Wayland session (Sway), with
# another program's window holding the keyboard as on a desktop:
#   run_wayland.sh <path to fernNest> <work folder> <path to wayland_secret_copy>
# Sway refuses to run as root, so it runs as a user of its own (made once); the
# test's programs connect to its socket by its full path.
set -uo pipefail

program="$(realpath "$1")"
work="$2"
secret_copy="$(realpath "$3")"
no_xvfb=1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM FERNNEST_CLIPBOARD
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
chmod 755 "$work"

for tool in sway wl-copy wl-paste foot swaymsg; do
    command -v "$tool" >/dev/null || { say "FAIL: $tool is not installed"; exit 1; }
done

sway_user=root
if [ "$(id -u)" -eq 0 ]; then
    sway_user=fernnest-sway
    id -u "$sway_user" >/dev/null 2>&1 \
        || useradd --system --no-create-home --shell /usr/sbin/nologin "$sway_user" \
        || { say "FAIL: cannot make the user that runs Sway"; exit 1; }
fi

# Starts Sway in a folder of its own; $1 names it, $2 is "enable" for XWayland.
start_sway() {
    session="$work/sway-$1"
    mkdir -p "$session"
    # Sway's programs learn XWayland's display; the test's programs, of another
    # user, are let in.
    printf 'xwayland %s\nexec sh -c '"'"'xhost +local: >/dev/null; echo "$DISPLAY" >%s/x-display'"'"'\n' \
        "$2" "$session" >"$session/config"
    [ "$sway_user" != root ] && chown "$sway_user" "$session"
    chmod 711 "$session"
    local command="env -i HOME=$session XDG_RUNTIME_DIR=$session WLR_BACKENDS=headless \
WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c $session/config"
    if [ "$sway_user" = root ]; then
        sh -c "$command" >"$session/sway.log" 2>&1 &
    else
        su -s /bin/sh "$sway_user" -c "$command" >"$session/sway.log" 2>&1 &
    fi
    sway_pid=$!
    children+=($sway_pid)
    wait_for 100 bash -c "ls '$session' | grep -q '^wayland-[0-9]*\$'" || { fail "Sway did not start"; return 1; }
    export WAYLAND_DISPLAY="$session/$(ls "$session" | grep '^wayland-[0-9]*$' | head -n 1)"
    export SWAYSOCK="$(ls "$session"/sway-ipc.*.sock | head -n 1)"
    # Another program has the keyboard, as on a desktop.
    foot -e sleep 600 >"$session/foot.log" 2>&1 &
    children+=($!)
    wait_for 100 bash -c "swaymsg -t get_tree | grep -q '\"app_id\": \"foot\"'" \
        || fail "the terminal did not open"
}
stop_sway() {
    pkill -TERM -u "$sway_user" -x sway 2>/dev/null || kill "$sway_pid" 2>/dev/null
    wait "$sway_pid" 2>/dev/null
    unset WAYLAND_DISPLAY SWAYSOCK DISPLAY
}

start_wayland_program() {
    "$program" "$@" >"$run/program.log" 2>&1 &
    program_pid=$!
    children+=($program_pid)
    # Answering the channel after start-up: the clipboard is watched from then on.
    wait_for 300 bash -c "'$program' --history" || fail "the program did not answer"
}
# Ends the program as a session's end does; its status must be 0.
end_program() {
    kill -TERM "$program_pid"
    wait "$program_pid"
    local status=$?
    [ $status -eq 0 ] || fail "the program ended with status $status"
}
in_history() { "$program" --history --json | grep -qF -- "\"text\": \"$1"; }
# Passes when --diagnose names the path $1; the message is $2.
diagnosis_is() {
    if "$program" --diagnose | grep -q "^clipboard: $1 "; then
        pass "$2"
    else
        fail "--diagnose says: $("$program" --diagnose)"
    fi
}
paste_is() { [ "$(timeout 5 wl-paste --no-newline 2>/dev/null)" = "$1" ]; }

# --- Data control: copies seen without a window, the clipboard written.
start_sway data-control disable
setup_run data-control
library="$HOME/work.fernNest"
printf '[Contents]\r\nCount=1\r\n1={S}\r\n[{S}]\r\nTitle=Signature\r\nGUID={S}\r\nClipCount=1\r\nClipLine0=Kind regards, #user#\r\n\r\n[AutoChange]\r\nCount=1\r\n1=teh|the|||\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\nAutoChange=1\r\nSaveURLS=1\r\n[Keywords]\r\nCount=1\r\n1=invoice\r\n' \
    "$library" >"$config"
diagnosis_is data-control "--diagnose names data control"
start_wayland_program
wl-copy "see http://wayland.example.org Regards"
if wait_for 100 in_history "see http://wayland.example.org"; then
    pass "a copy made with wl-copy is in the history"
else
    fail "the copy is not in the history"
fi
wl-copy "Invoice 7 for ACME"
if file_holds "$library" "Title=Keyword: [invoice] Auto Added"; then
    pass "a keyword-caught entry was saved to the library"
else
    fail "the library lacks the caught entry"
fi
wl-copy "teh cat sat"
if wait_for 100 paste_is "the cat sat"; then
    pass "auto change rewrote the clipboard (read back with wl-paste)"
else
    fail "wl-paste reads '$(timeout 5 wl-paste --no-newline)' after auto change"
fi
"$program" --copy Signature || fail "--copy was not accepted"
if wait_for 100 paste_is "Kind regards, $(id -un)"; then
    pass "--copy put the expanded entry on the clipboard"
else
    fail "wl-paste reads '$(timeout 5 wl-paste --no-newline)' after --copy"
fi
if ! in_history "Kind regards"; then
    pass "the program's own write was not recorded"
else
    fail "the program recorded its own write"
fi
"$secret_copy" "hunter2-wayland" >"$run/secret.log" 2>&1 &
secret_pid=$!
children+=($secret_pid)
wait_for 50 grep -q "^asked for x-kde-passwordManagerHint" "$run/secret.log" \
    || fail "the program did not look at the secret's mark"
"$secret_copy" --plain "after the secret" >"$run/plain.log" 2>&1 &
plain_pid=$!
children+=($plain_pid)
if wait_for 100 in_history "after the secret" && ! in_history "hunter2" \
    && ! grep -q "^asked for text" "$run/secret.log"; then
    pass "a secret offer was neither read nor recorded"
else
    fail "the secret offer was read or recorded"
fi
kill "$secret_pid" "$plain_pid" 2>/dev/null
end_program
if grep -q "=http://wayland.example.org" "$config"; then
    pass "the address was collected"
else
    fail "the configuration lacks the collected address"
fi
stop_sway

# --- No data control for fernNest, XWayland running: the X11 path through it.
start_sway xwayland enable
wait_for 100 grep -q ':' "$session/x-display" || fail "Sway did not say XWayland's display"
export DISPLAY="$(cat "$session/x-display")"
setup_run xwayland
printf '[Options]\r\nNotify=0\r\n' >"$config"
export FERNNEST_CLIPBOARD=x11
diagnosis_is x11 "--diagnose names X11 when asked for it"
start_wayland_program
wl-copy "through xwayland"
if wait_for 100 in_history "through xwayland"; then
    pass "a wl-copy reached the program through XWayland"
else
    fail "the copy did not reach the program through XWayland"
fi
end_program
unset FERNNEST_CLIPBOARD
stop_sway

# --- Neither data control nor X for fernNest: a warning, and the rest works.
start_sway neither disable
setup_run neither
printf '[Options]\r\nNotify=0\r\n' >"$config"
# The compositor offers data control to every program; the user's choice of X11
# without an X display leaves fernNest with neither.
export FERNNEST_CLIPBOARD=x11
start_wayland_program
if file_holds "$run/program.log" "cannot see clipboard changes in this session" 100; then
    pass "the program says on stderr that it cannot see clipboard changes"
else
    fail "no word on stderr about the clipboard"
fi
# Two warnings: this one and the missing tray's (Sway runs no tray here).
if wait_for 100 bash -c "[ \$(swaymsg -t get_tree | grep -c '\"name\": \"fernNest\"') -ge 2 ]"; then
    pass "a warning window says so"
else
    fail "no warning window"
fi
"$program" --list >/dev/null && pass "the commands still work" || fail "--list failed"
end_program && pass "it ended with status 0"
unset FERNNEST_CLIPBOARD
stop_sway

if [ "$failures" -gt 0 ]; then
    say "$failures failure(s); see $log"
    exit 1
fi
say "all Wayland end-to-end checks passed"
