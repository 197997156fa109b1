#!/usr/bin/env bash
# Two running programs, each with its own home, runtime folder and single-instance
# channel, on one library file, as if a sync engine kept it the same on two
# machines: entries are added on both sides, each round at the same moment; at the
# end both list the same entries and nothing added anywhere is missing.
#   run_two_machines.sh <path to fernNest> <work folder>
set -uo pipefail

program="$(realpath "$1")"
work="$(realpath -m "$2")"
rm -rf "$work"
mkdir -p "$work"
log="$work/e2e.log"
failures=0
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_tray

library="$work/synced/snippets.fernNest"
mkdir -p "$(dirname "$library")"
printf '[Contents]\r\nCount=1\r\n1={5B0C0000-0000-4000-8000-000000000001}\r\n\r\n[{5B0C0000-0000-4000-8000-000000000001}]\r\nTitle=Shared\r\nType=0\r\nGUID={5B0C0000-0000-4000-8000-000000000001}\r\nClipCount=1\r\nClipLine0=on both\r\n\r\n' >"$library"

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

# Each side's entry reaches the file before the other side adds: the two
# programs take turns, as two machines behind a sync engine do.
rounds=10
for ((i = 1; i <= rounds; i++)); do
    machine a
    echo "text a $i" | "$program" --add "From A $i" >/dev/null &
    from_a=$!
    machine b
    echo "text b $i" | "$program" --add "From B $i" >/dev/null &
    from_b=$!
    wait "$from_a" || fail "machine a did not take entry $i"
    wait "$from_b" || fail "machine b did not take entry $i"
done
expected=$((2 * rounds + 1))
count_is() { [ "$("$program" --list | wc -l)" -eq "$1" ]; }
for side in a b; do
    machine "$side"
    if wait_for 300 count_is "$expected"; then
        pass "machine $side lists all $expected entries"
    else
        fail "machine $side lists $("$program" --list | wc -l) entries, not $expected"
    fi
    "$program" --list | cut -f1 | sort >"$work/$side.titles"
done
if cmp -s "$work/a.titles" "$work/b.titles"; then
    pass "both machines list the same entries"
else
    fail "the machines list different entries: $(diff "$work/a.titles" "$work/b.titles" | tr '\n' ' ')"
fi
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
