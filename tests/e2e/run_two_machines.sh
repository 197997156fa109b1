#!/usr/bin/env bash
# Two running programs, each with its own home, runtime folder and single-instance
# channel, on one library file, as if a sync engine kept it the same on two
# machines: entries are added on both sides, each round at the same moment, one
# entry is edited on both sides at once and one deleted on one side; at the end
# both list the same entries, nothing added anywhere is missing, the deleted one
# is gone and no edit is lost.
#   run_two_machines.sh <path to fernNest> <work folder>
set -uo pipefail

program="$(realpath "$1")"
work="$2"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_tray

library="$work/synced/snippets.fernNest"
mkdir -p "$(dirname "$library")"
entry() { # GUID TITLE TEXT
    printf '[%s]\r\nTitle=%s\r\nType=0\r\nGUID=%s\r\nClipCount=1\r\nClipLine0=%s\r\n\r\n' "$1" "$2" "$1" "$3"
}
{
    printf '[Contents]\r\nCount=3\r\n1={5B0C0000-0000-4000-8000-000000000001}\r\n'
    printf '2={5B0C0000-0000-4000-8000-000000000002}\r\n3={5B0C0000-0000-4000-8000-000000000003}\r\n\r\n'
    entry '{5B0C0000-0000-4000-8000-000000000001}' 'Shared' 'on both'
    entry '{5B0C0000-0000-4000-8000-000000000002}' 'Edited on both' 'before the edits'
    entry '{5B0C0000-0000-4000-8000-000000000003}' 'Deleted on B' 'soon gone'
} >"$library"

# Switches this shell to one machine's environment.
machine() { setup_run "$1"; }
answers() { "$program" --history >/dev/null 2>&1; }

for side in a b; do
    machine "$side"
    printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\nNotify=0\r\nShowNotifiers=0\r\n' "$library" >"$config"
    "$program" >"$run/program.log" 2>&1 &
    children+=($!)
    wait_for 300 answers || fail "the program of machine $side did not answer"
done

rounds=10
for ((i = 1; i <= rounds; i++)); do
    at_once "text @side@ $i" --add "From @side@ $i" || fail "entry $i was not taken on both sides"
done
# One entry edited on both machines at once, another deleted on one.
at_once "edited on @side@" --set "Edited on both" || fail "the edit was not taken on both sides"
machine b
"$program" --delete "Deleted on B" >/dev/null || fail "machine b did not delete"

# The edit made last wins where one machine had seen the other's; where both
# edited the same version, both are kept, one titled as a conflict.
edits() { grep -c '^ClipLine0=edited on [AB]' "$library"; }
conflicts() { grep -c '^Title=Edited on both (conflict ' "$library"; }
settled() {
    ! grep -qF 'Title=Deleted on B' "$library" && [ "$(edits)" -ge 1 ] \
        && [ "$(edits)" -eq $((1 + $(conflicts))) ]
}
wait_for 300 settled || fail "the edits and the deletion did not settle in the file"
! grep -qF 'ClipLine0=before the edits' "$library" && pass "no edit was lost ($(conflicts) conflict)" \
    || fail "an edit was lost"
expected=$((2 * rounds + 2 + $(conflicts)))
# Both programs have taken in the file's last version: they list what it holds.
titles_of() { machine "$1"; "$program" --list | cut -f1 | sort; }
file_titles() { grep '^Title=' "$library" | tr -d '\r' | cut -d= -f2- | sort; }
agree() {
    [ "$(file_titles | wc -l)" -eq "$expected" ] && [ "$(titles_of a)" = "$(file_titles)" ] \
        && [ "$(titles_of b)" = "$(file_titles)" ]
}
if wait_for 300 agree; then
    pass "both machines list the file's $expected entries"
else
    fail "the machines and the file disagree: a $(titles_of a | wc -l), b $(titles_of b | wc -l), file $(file_titles | wc -l); $(diff <(titles_of a) <(titles_of b) | tr '\n' ' ')"
fi
file_titles >"$work/a.titles"
for ((i = 1; i <= rounds; i++)); do
    for side in A B; do
        grep -qxF "From $side $i" "$work/a.titles" || fail "From $side $i is missing"
        file_holds "$library" "Title=From $side $i" 50 || fail "the file lacks From $side $i"
    done
done
[ "$(grep -c '^Title=' "$library")" -eq "$expected" ] \
    && pass "the file holds every entry once" || fail "the file holds $(grep -c '^Title=' "$library") entries"

say "$failures failure(s)"
[ "$failures" -eq 0 ]
