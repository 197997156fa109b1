#!/usr/bin/env bash
# End-to-end tests of the real program under Xvfb with an XEmbed tray host.
#   run_e2e.sh <path to fernNest> <work folder> [<path to secret_copy> [<path to screenshots>]]
# Every run gets its own HOME, XDG folders and TMPDIR. Screenshots of the open
# menus are left in the work folder for review.
set -uo pipefail

program="$(realpath "$1")"
work="$2"
secret_copy="${3:+$(realpath "$3")}"
screenshots="${4:+$(realpath "$4")}"

# Shared with the package test: logging, waiting, the display, the tray and runs.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"


clipboard_is() { [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }

# Another program takes the clipboard with the text; returns once it owns it.
# xclip serves the clipboard until another program takes it (the program itself,
# when it rewrites the text at once), and then ends.
copy_text() {
    printf '%s' "$1" | xclip -selection clipboard >/dev/null 2>&1 &
    local xclip_pid=$!
    wait_for 100 bash -c "[ \"\$(timeout 5 xclip -o -selection clipboard 2>/dev/null)\" = \"\$1\" ] \
        || ! kill -0 $xclip_pid 2>/dev/null" _ "$1" || fail "xclip did not take the clipboard"
}


# Clicks the last item of the open menu (Exit), by its place on screen: keys sent
# at once after the menu maps may arrive before it has the keyboard.
click_last_item() {
    local geometry w h x y
    geometry=$(xwininfo -root -tree | grep -E '^     0x[0-9a-f]+ "fernNest": \("fernNest"' | head -n 1 \
        | grep -oE '[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+' | head -n 1)
    IFS='x+' read -r w h x y <<<"$geometry"
    xdotool mousemove $((x + w / 2)) $((y + h - 10)) click 1
}

program_ended() {
    ! kill -0 "$program_pid" 2>/dev/null || [ "$(ps -o stat= -p "$program_pid" | cut -c1)" = "Z" ]
}

# Exit through the program's own menu: the last item. A click that reached the
# menu before it was ready leaves it closed or open with the program running:
# then the user tries again.
exit_program() {
    for ((try = 0; try < 3; try++)); do
        open_menu
        click_last_item
        wait_for 100 program_ended && break
        xdotool key Escape
    done
    if ! program_ended; then
        fail "the program did not end after Exit"
        kill "$program_pid"
    fi
    wait "$program_pid" 2>/dev/null
}

start_tray

# --- Run 1: first start, an address copied, the menu with its History submenu,
# then Exit: the configuration holds the collected address.
# The texts hold a keyword, so each is caught into the library: that file shows
# when the program has seen a copy.
setup_run first
library="$HOME/first.fernNest"
printf '[Contents]\r\nCount=0\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\n[Keywords]\r\nCount=1\r\n1=e2e\r\n' "$library" >"$config"
start_program
copy_text "Read this: http://example.org/page and more e2e"
file_holds "$library" "ClipLine0=Read this" || fail "the first copy was not seen"
copy_text "a second text e2e"
file_holds "$library" "ClipLine0=a second text" || fail "the second copy was not seen"
open_menu || fail "the tray menu did not open"
xdotool key h # the History submenu, by its access key
if wait_for 50 menus_open 2; then
    /usr/bin/import -window root "$work/menus.png"
    colours=$(/usr/bin/identify -format '%k' "$work/menus.png" 2>/dev/null || echo 0)
    if [ "${colours:-0}" -gt 16 ]; then
        pass "screenshot of the open menus ($colours colours): $work/menus.png"
    else
        fail "the screenshot of the menus is blank ($colours colours)"
    fi
else
    fail "the History submenu did not open"
fi
xdotool key Escape Escape Escape
wait_for 30 menus_open 0 || fail "the menus did not close"
exit_program
if grep -q "^1=http://example.org/page" "$config" 2>/dev/null; then
    pass "the address was collected and written at Exit"
else
    fail "the configuration lacks the collected address"
fi

# --- Run 1b: Launch URL opens the collected address with the desktop's browser
# (xdg-open hands it to $BROWSER, here a script that writes it down).
setup_run launch
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$run" >"$run/browser.sh"
chmod +x "$run/browser.sh"
printf '[Options]\r\nNotify=0\r\n[URLList]\r\nCount=1\r\n1=https://example.org/launched\r\n' >"$config"
BROWSER="$run/browser.sh" start_program
open_menu || fail "the tray menu did not open"
# R: "&Recent" is disabled without recent files, so the key opens Launch URL,
# its first address selected.
xdotool key r
wait_for 50 menus_open 2 || fail "the Launch URL submenu did not open"
xdotool key Return
if file_holds "$run/opened" "https://example.org/launched" 100; then
    pass "Launch URL opened the address with the desktop's browser"
else
    fail "Launch URL did not open the address"
fi
exit_program

# --- Run 2: a keyword caught into the library (auto-save on), an auto change
# rewrite read back from the clipboard, and a second start handing over its library.
setup_run second
library="$HOME/work.fernNest"
other="$HOME/other.fernNest"
printf '[Contents]\r\nCount=0\r\n\r\n[AutoChange]\r\nCount=1\r\n1=teh|the|||\r\n' >"$library"
printf '[Contents]\r\nCount=0\r\n' >"$other"
printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\nAutoChange=1\r\n[Keywords]\r\nCount=1\r\n1=invoice\r\n' \
    "$library" >"$config"
start_program
copy_text "Invoice 42 for ACME"
if file_holds "$library" "Title=Keyword: [invoice] Auto Added"; then
    pass "a keyword-caught entry was saved to the library"
else
    fail "the library lacks the caught entry"
fi
copy_text "teh cat sat"
if wait_for 300 clipboard_is "the cat sat"; then
    pass "auto change rewrote the clipboard"
else
    fail "the clipboard reads '$(timeout 5 xclip -o -selection clipboard)' after auto change"
fi
started=$(date +%s%N)
timeout 10 "$program" "$other" >"$run/second.log" 2>&1
status=$?
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
if [ $status -eq 0 ]; then
    pass "a second start handed over and ended (${elapsed} ms)"
else
    fail "the second start ended with status $status"
fi
# A load puts the file at the top of the recent-files list at once.
if file_holds "$config" "1=$other"; then
    pass "the running instance loaded the handed-over library"
else
    fail "the handed-over library was not loaded"
fi
exit_program
grep -q "^LastFile=$other" "$config" || fail "the configuration does not name the handed-over library"

# --- Run 3: no tray at first: a warning, the clipboard still watched, and the
# icon shows once a tray appears.
kill "$tray_pid" 2>/dev/null
wait "$tray_pid" 2>/dev/null
wait_for 50 bash -c '! xwininfo -name panel' || fail "the tray host did not go"
setup_run notray
library="$HOME/notray.fernNest"
printf '[Contents]\r\nCount=0\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\n[Keywords]\r\nCount=1\r\n1=no-tray\r\n' "$library" >"$config"
"$program" >"$run/program.log" 2>&1 &
program_pid=$!
children+=($program_pid)
if wait_for 100 xdotool search --onlyvisible --name '^fernNest$'; then
    pass "a warning says that there is no tray"
else
    fail "no warning about the missing tray"
fi
copy_text "http://no-tray.example.org"
file_holds "$library" "ClipLine0=http://no-tray.example.org" || fail "no copy was seen without a tray"
# Dismiss the warning: focus it (there is no window manager) and press its Close button.
warning=$(xdotool search --onlyvisible --name '^fernNest$' | head -n 1)
[ -n "$warning" ] && xdotool windowfocus --sync "$warning" key Return
wait_for 30 bash -c '! xdotool search --onlyvisible --name "^fernNest\$"' || fail "the warning did not close"
start_tray
if wait_for 300 icon_shown; then
    pass "the icon appeared with the tray"
    exit_program
    grep -q "^1=http://no-tray.example.org" "$config" && pass "the clipboard was watched without a tray" \
        || fail "the address copied without a tray was not collected"
else
    fail "the icon did not appear when the tray came"
    kill "$program_pid"
fi

# --- Run 4: the configuration folder cannot be made (a file is in its way): Exit
# says so in a warning, asks, and ends when told to, without a crash.
setup_run noconfig
rm -rf "$XDG_CONFIG_HOME/Fern"
printf 'in the way' >"$XDG_CONFIG_HOME/Fern"
start_program
open_menu
click_last_item
if wait_for 50 xdotool search --onlyvisible --name '^fernNest$'; then
    pass "Exit warns that the configuration cannot be written"
    warning=$(xdotool search --onlyvisible --name '^fernNest$' | head -n 1)
    xdotool windowfocus --sync "$warning" key Return
else
    fail "no warning when the configuration cannot be written"
fi
if wait_for 50 xdotool search --onlyvisible --name '^Question$'; then
    question=$(xdotool search --onlyvisible --name '^Question$' | head -n 1)
    xdotool windowfocus --sync "$question" key Return # Yes: exit anyway
else
    fail "no question whether to exit anyway"
fi
wait_for 50 bash -c "! kill -0 $program_pid 2>/dev/null || [ \"\$(ps -o stat= -p $program_pid | cut -c1)\" = Z ]" \
    || fail "the program did not end after the question"
wait "$program_pid"
status=$?
[ $status -eq 0 ] && pass "it ended normally" || fail "it ended with status $status"

# --- Run 5: the entry commands. A left click adds the clipboard's text through the
# editor; Copy To puts an entry's expanded text on the clipboard, which the poll
# then leaves alone; Delete asks and the saved library no longer holds the text;
# a multi-line text with a keyword copied twice is filed once.
setup_run entries
library="$HOME/entries.fernNest"
printf '[Contents]\r\nCount=1\r\n1={E}\r\n[{E}]\r\nTitle=Signature\r\nClipCount=1\r\nClipLine0=see http://copied.example.org #sig#\r\n[MojoTags]\r\nCount=1\r\n1=sig\r\n[Mojo_sig]\r\nCount=1\r\n1=Regards\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\n[Keywords]\r\nCount=1\r\n1=kw5\r\n' "$library" >"$config"
start_program
copy_text "clicked into the library"
xdotool mousemove --window "$(tray_window)" 11 15 click 1
if wait_for 100 xdotool search --onlyvisible --name '^fernNest :: Edit Entry'; then
    editor=$(xdotool search --onlyvisible --name '^fernNest :: Edit Entry' | head -n 1)
    xdotool windowfocus --sync "$editor" key Return
    if file_holds "$library" "Title=clicked into the library"; then
        pass "a left click added the clipboard's text through the editor"
    else
        fail "the library lacks the entry added by a left click"
    fi
else
    fail "a left click on the icon opened no entry editor"
fi

open_menu || fail "the tray menu did not open for Copy To"
xdotool key c # the Copy to submenu: its first item is the first entry
wait_for 50 menus_open 2 || fail "the Copy to submenu did not open"
xdotool key Return
if wait_for 100 clipboard_is "see http://copied.example.org Regards"; then
    pass "Copy To put the expanded text on the clipboard"
else
    fail "the clipboard reads '$(timeout 5 xclip -o -selection clipboard)' after Copy To"
fi
# A copy after it shows that the poll went on; it must not have taken the address.
copy_text "multi kw5
line"
file_holds "$library" "ClipLine1=line" || fail "the multi-line text was not caught"
copy_text "between kw5"
file_holds "$library" "ClipLine0=between kw5" || fail "the text in between was not caught"
copy_text "multi kw5
line"
copy_text "last kw5"
file_holds "$library" "ClipLine0=last kw5" || fail "the last text was not caught"
multi=$(grep -c '^ClipLine0=multi kw5' "$library")
[ "$multi" -eq 1 ] && pass "a multi-line text copied twice was filed once" \
    || fail "a multi-line text copied twice was filed $multi times"

open_menu || fail "the tray menu did not open for Delete"
xdotool key d d Right # "Ad&d New Entry" comes first with the same access key
wait_for 50 menus_open 2 || fail "the Delete submenu did not open"
xdotool key Return
if wait_for 100 xdotool search --onlyvisible --name '^Question$'; then
    question=$(xdotool search --onlyvisible --name '^Question$' | head -n 1)
    xdotool windowfocus --sync "$question" key Return # Yes
    if wait_for 100 bash -c "! grep -q 'Title=Signature' '$library'"; then
        pass "Delete asked and the saved library no longer holds the entry"
    else
        fail "the library still holds the deleted entry"
    fi
else
    fail "Delete did not ask"
fi
exit_program
if grep -q "copied.example.org" "$config"; then
    fail "the poll recorded what Copy To put on the clipboard"
else
    pass "the poll left the text of Copy To alone"
fi

# --- Run 6: a password manager's copy, marked secret, is neither recorded nor
# caught; the ordinary copy after it is.
if [ -n "$secret_copy" ]; then
    setup_run secret
    library="$HOME/secret.fernNest"
    printf '[Contents]\r\nCount=0\r\n' >"$library"
    printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\n[Keywords]\r\nCount=1\r\n1=kw6\r\n' \
        "$library" >"$config"
    start_program
    "$secret_copy" "hunter2 kw6 http://secret.example.org/token" >"$run/secret.log" 2>&1 &
    secret_pid=$!
    children+=($secret_pid)
    wait_for 100 clipboard_is "hunter2 kw6 http://secret.example.org/token" \
        || fail "the secret was not put on the clipboard"
    # Only the program asks for the mark: then it has seen the secret.
    if file_holds "$run/secret.log" "asked for the mark"; then
        pass "the program looked at the secret's mark"
    else
        fail "the program never looked at the secret"
    fi
    copy_text "after the secret kw6"
    kill "$secret_pid" 2>/dev/null
    if file_holds "$library" "ClipLine0=after the secret kw6"; then
        pass "the copy after the secret was caught"
    else
        fail "the copy after the secret was not caught"
    fi
    exit_program
    if grep -q "hunter2\|secret.example.org" "$library" "$config"; then
        fail "the secret reached the library or the configuration"
    else
        pass "the secret reached neither the library nor the URL list"
    fi
fi

# --- Run 7: Settings from the tray menu; a changed option is in the
# configuration file as soon as the dialog's OK is pressed.
setup_run settings
library="$HOME/settings.fernNest"
printf '[Contents]\r\nCount=0\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\nLastDir=%s/\r\n' "$library" "$HOME" >"$config"
start_program
open_menu || fail "the tray menu did not open for Settings"
xdotool key t # the Tools submenu
wait_for 50 menus_open 2 || fail "the Tools submenu did not open"
xdotool key s # Settings
if wait_for 100 xdotool search --onlyvisible --name '^fernNest :: Settings$'; then
    settings=$(xdotool search --onlyvisible --name '^fernNest :: Settings$' | head -n 1)
    # From the page tree to the General page's folder box.
    xdotool windowfocus --sync "$settings" key Tab ctrl+a
    xdotool type --delay 20 "/e2e/chosen folder"
    xdotool key Return
    if file_holds "$config" "LastDir=/e2e/chosen folder/"; then
        pass "an option changed in Settings reached the configuration file on OK"
    else
        fail "the configuration lacks the option changed in Settings"
    fi
else
    fail "Settings did not open from the tray menu"
fi
exit_program

# --- Run 8: the command line. A script adds an entry through the running
# program, finds it with --search --json, copies it with --copy, and the X
# clipboard holds its text; --menu opens the tray menu.
setup_run commands
library="$HOME/commands.fernNest"
printf '[Contents]\r\nCount=0\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\n' "$library" >"$config"
start_program
if printf 'scripted text\nsecond line\n' | "$program" --add "From a script" --tags e2e >"$run/add.out"; then
    pass "--add was accepted by the running program"
else
    fail "--add ended with status $?"
fi
file_holds "$library" "Title=From a script" || fail "the added entry is not in the library file"
found=$("$program" --search "second line" --json)
if echo "$found" | grep -q '"title": "From a script"' && echo "$found" | grep -q '"tags": "e2e"'; then
    pass "--search --json found the added entry"
else
    fail "--search --json printed: $found"
fi
"$program" --copy "From a script" || fail "--copy ended with status $?"
if wait_for 100 clipboard_is "scripted text
second line"; then
    pass "--copy put the entry's text on the clipboard"
else
    fail "the clipboard reads '$(timeout 5 xclip -o -selection clipboard)' after --copy"
fi
"$program" --copy "Nobody" 2>"$run/copy.err"
status=$?
[ $status -eq 1 ] && grep -q "Nobody" "$run/copy.err" && pass "--copy of a missing entry ended with 1 and said why" \
    || fail "--copy of a missing entry ended with $status"
"$program" --menu || fail "--menu ended with status $?"
if wait_for 50 menu_is_open; then
    pass "--menu opened the tray menu"
    xdotool key Escape
else
    fail "--menu opened no menu"
fi
exit_program
# Without the program running, the read commands still answer from the library.
if "$program" --list | grep -q "^From a script"; then
    pass "--list answered without a running program"
else
    fail "--list found nothing without a running program"
fi
"$program" --add "x" </dev/null 2>/dev/null
[ $? -eq 1 ] && pass "--add without a running program ended with 1" || fail "--add without a running program did not end with 1"

# --- Run 8b: copies each followed at once by a right click on the icon, with
# auto change and the catcher on (the program owns the clipboard after each of
# its rewrites): every copy is in the history, even though the menu read the
# clipboard before the poll did.
setup_run menu_race
library="$HOME/race.fernNest"
printf '[Contents]\r\nCount=0\r\n\r\n[AutoChange]\r\nCount=1\r\n1=teh|the|||\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\nNotify=0\r\nAutoChange=1\r\n[Keywords]\r\nCount=1\r\n1=race\r\n' \
    "$library" >"$config"
start_program
race_copies=20
for ((copy = 1; copy <= race_copies; copy++)); do
    copy_text "teh copy $copy of the race"
    xdotool mousemove --window "$(tray_window)" 11 15 click 3
    wait_for 50 menu_is_open
    xdotool key Escape
    wait_for 50 menus_open 0
done
history_holds_all() {
    local history copy
    history=$("$program" --history --json) || return 1
    for ((copy = 1; copy <= race_copies; copy++)); do
        grep -qF "\"teh copy $copy of the race\"" <<<"$history" || return 1
    done
}
if wait_for 100 history_holds_all; then
    pass "all $race_copies copies made just before the menu opened are in the history"
else
    recorded=$("$program" --history --json | grep -c '"text": "teh copy')
    fail "only $recorded of $race_copies copies made just before the menu opened were recorded"
fi
exit_program

# --- Run 8c: what a script was told is kept survives the end of the program
# by a signal (logout) right after the answer; a warning at start-up does not
# keep scripts and second starts out.
setup_run durable
library="$HOME/durable.fernNest"
printf '[Contents]\r\nCount=0\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\nNotify=0\r\n' "$library" >"$config"
start_program
kept=0
for n in 1 2 3 4 5 6 7 8; do
    echo "durable $n" | "$program" --add "Durable $n" >/dev/null || fail "--add $n ended with $?"
done
kill -TERM "$program_pid"
wait_for 100 program_ended || fail "the program did not end on SIGTERM"
wait "$program_pid" 2>/dev/null
for n in 1 2 3 4 5 6 7 8; do
    "$program" --list | grep -q "^Durable $n" && kept=$((kept + 1))
done
[ $kept -eq 8 ] && pass "8 of 8 acknowledged adds survived SIGTERM right after the answer" \
    || fail "$kept of 8 acknowledged adds survived SIGTERM right after the answer"
printf '\xff\xfe[\0C\0' >"$library"
start_program
if wait_for 100 menus_open 1; then # the warning is a top-level window of the program
    if timeout 10 "$program" --list >/dev/null; then
        pass "--list was answered while the start-up warning was open"
    else
        fail "--list was not answered while the start-up warning was open"
    fi
    timeout 10 "$program" "$HOME/other.fernNest" && pass "a second start handed over during the start-up warning" \
        || fail "a second start was not taken during the start-up warning"
else
    fail "no start-up warning for a UTF-16 library"
fi
kill -TERM "$program_pid"
wait_for 100 program_ended || fail "the program did not end on SIGTERM during a warning"
[ "$(head -c 2 "$library" | od -An -tx1 | tr -d ' ')" = "fffe" ] && pass "the UTF-16 file was left as it was" \
    || fail "the UTF-16 file was changed"

# --- Run 9: the Tools dialogs and the help open from the tray menu.
setup_run tools
library="$HOME/tools.fernNest"
printf '[Contents]\r\nCount=1\r\n1={T}\r\n[{T}]\r\nTitle=Signature\r\nGUID={T}\r\nClipCount=1\r\nClipLine0=Kind regards, #sig#\r\n[MojoTags]\r\nCount=2\r\n1=sig\r\n2=addr\r\n[Mojo_sig]\r\nCount=1\r\n1=Alex\r\n[Mojo_addr]\r\nCount=1\r\n1=1 Fern Lane\r\n[AutoChange]\r\nCount=2\r\n1=teh|the|||\r\n2=recieve|receive|||\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\n[Keywords]\r\nCount=2\r\n1=invoice\r\n2=password reset\r\n' "$library" >"$config"
start_program
# Opens a Tools item by its keys, waits for its window and closes it.
tools_dialog() {
    local keys="$1" title="$2" window
    open_menu || { fail "the tray menu did not open for $title"; return; }
    xdotool key t
    wait_for 50 menus_open 2 || { fail "the Tools submenu did not open for $title"; return; }
    xdotool key $keys
    if wait_for 100 xdotool search --onlyvisible --name "^$title"; then
        window=$(xdotool search --onlyvisible --name "^$title" | head -n 1)
        pass "$title opened from the tray menu"
        xdotool windowfocus --sync "$window" key Escape
        wait_for 50 bash -c "! xdotool search --onlyvisible --name '^$title'" || fail "$title did not close"
    else
        fail "$title did not open from the tray menu"
    fi
}
tools_dialog "m m Return" "fernNest :: Custom MojoTag Editor"
tools_dialog g "fernNest :: Auto Change Manager"
tools_dialog k "fernNest :: Keyword Manager"
tools_dialog e "fernNest :: Search"
tools_dialog c "fernNest :: Help"
exit_program

# --- Run 11: the picker pastes into the window that had the keyboard, as on a
# desktop: a window manager runs and a program of ours has the keyboard.
paste_target="${secret_copy:+$(dirname "$secret_copy")/paste_target}"
if [ -n "$paste_target" ] && [ -x "$paste_target" ] && command -v openbox >/dev/null; then
    setup_run picker
    library="$HOME/picker.fernNest"
    printf '[Contents]\r\nCount=2\r\n1={S}\r\n2={A}\r\n[{S}]\r\nTitle=Signature\r\nGUID={S}\r\nClipCount=2\r\nClipLine0=Kind regards,\r\nClipLine1=#user#\r\n[{A}]\r\nTitle=Postal address\r\nGUID={A}\r\nClipCount=1\r\nClipLine0=1 Fern Lane\r\n' >"$library"
    printf '[Options]\r\nLastFile=%s\r\nNotify=0\r\nKeepHistory=1\r\n' "$library" >"$config"
    openbox >/dev/null 2>&1 &
    wm_pid=$!
    start_program
    # Starts the window to paste into and waits until it has the keyboard.
    start_target() {
        "$paste_target" "$@" >"$run/target.out" 2>&1 &
        target_pid=$!
        local title="paste target"
        [ "${1:-}" = "--terminal" ] && title="paste target terminal"
        wait_for 100 xdotool search --onlyvisible --name "^$title\$" || fail "the paste target did not open"
        wait_for 50 target_active || fail "the paste target did not get the keyboard"
    }
    # Looked up again at each try: a search that walks the window tree while the
    # last target's window goes away fails with BadWindow and finds nothing.
    target_active() {
        local window
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] || return 1
        xdotool windowactivate --sync "$window" >/dev/null 2>&1
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]
    }
    stop_target() { kill "$target_pid" 2>/dev/null; wait "$target_pid" 2>/dev/null; }
    # grep reads all: with -q it could end first, and pipefail would count the
    # writer's broken pipe as a failure.
    picker_open() { xwininfo -root -tree | grep '"fernNest :: Pick and Paste"' >/dev/null; }
    picker_closed() { ! picker_open; }
    # Opens the picker from the command line, types, and ends with the keys.
    pick() {
        "$program" --pick || fail "--pick was not accepted"
        wait_for 100 picker_open || { fail "the picker did not open"; return 1; }
        # The keys arrive in order: the list is filtered before the last one.
        xdotool type --delay 30 "$1"
        xdotool key "$2"
        wait_for 100 picker_closed || fail "the picker did not close"
    }

    start_target
    pick "sig" Return
    if file_holds "$run/target.out" "text:Kind regards," 100; then
        pass "the picker pasted the entry into the window that had the keyboard"
    else
        fail "the picker's Enter did not paste into the window"
    fi
    stop_target

    start_target --terminal
    pick "postal" Return
    if file_holds "$run/target.out" "text:1 Fern Lane" 100 && ! grep -q "key:ctrl+v" "$run/target.out"; then
        pass "a terminal got Ctrl+Shift+V"
    else
        fail "the terminal did not get its paste keystroke"
    fi
    stop_target

    start_target
    copy_text "copied for the picker"
    wait_for 50 bash -c "'$program' --history | grep -q 'copied for the picker'"
    copy_text "copied after it"
    wait_for 50 bash -c "'$program' --history | grep -q 'copied after it'"
    pick "for the pick" shift+Return
    if wait_for 50 clipboard_is "copied for the picker" && ! grep -q "text:copied" "$run/target.out"; then
        pass "Shift+Enter copied the history text without pasting it"
    else
        fail "Shift+Enter did not only copy"
    fi
    stop_target
    exit_program

    # The history kept across a restart; Clear History empties the kept file.
    start_program
    if "$program" --history | grep -q "copied for the picker"; then
        pass "the history survived an Exit and a start"
    else
        fail "the kept history was not read at start-up"
    fi
    # History, then its "Clear &History".
    open_menu && xdotool key h && wait_for 50 menus_open 2 && xdotool key h
    if wait_for 100 xdotool search --onlyvisible --name "^Question\$"; then
        xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "^Question\$" | head -n 1)" key Return
        if wait_for 100 bash -c "! grep -q 'copied for the picker' '$HOME/.local/state/fernNest/history'"; then
            pass "Clear History emptied the kept history file"
        else
            fail "Clear History left the kept history on disk"
        fi
    else
        fail "Clear History did not ask"
    fi
    exit_program
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
fi

# --- Run 10: every window and page opens with sample content and has its picture
# taken (the pictures are for looking at, not compared).
if [ -n "$screenshots" ]; then
    setup_run screenshots
    if "$screenshots" "$run/pictures" >"$run/program.log" 2>&1; then
        pass "every window opened for its picture ($(ls "$run/pictures" | grep -c png) pictures)"
    else
        fail "a window did not open for its picture: $(grep 'did not open' "$run/program.log" | head -n 3)"
    fi
fi

say "$failures failure(s)"
[ $failures -eq 0 ]
