#!/usr/bin/env bash
# One library kept on two "machines" by a real sync engine: two Syncthing
# instances on this machine share one folder over the loopback interface only,
# and a fernNest on each side uses the library in its copy of the folder.
# Entries are added on both sides (some at the same moment), ten entries are
# edited on both sides at once; once both engines report the folder in sync,
# both libraries hold every entry, and every conflict as two entries.
#   run_syncthing.sh <path to fernNest> <work folder> [entries added on each side, 500]
# Syncthing never reaches beyond this machine: discovery (global and local),
# relays, NAT traversal, usage and crash reporting and upgrades are off in its
# configuration before its first start, and it listens on 127.0.0.1 only.
set -uo pipefail

program="$(realpath "$1")"
work="$2"
adds="${3:-500}"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
command -v syncthing >/dev/null || { say "syncthing is not installed"; exit 1; }
start_tray
started=$(date +%s)

# A port nobody listens on now.
free_port() {
    local port
    for ((;;)); do
        port=$((20000 + RANDOM % 30000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
    done
}

declare -A id gui key listen folder
for side in a b; do
    syncthing generate --home="$work/st-$side" --no-default-folder --skip-port-probing \
        >>"$work/st-$side.log" 2>&1 || { fail "syncthing could not make its keys"; exit 1; }
    id[$side]=$(syncthing serve --home="$work/st-$side" --device-id)
    gui[$side]=$(free_port)
    listen[$side]=$(free_port)
    key[$side]="fernnest-test-$side-$RANDOM$RANDOM"
    folder[$side]="$work/synced-$side"
    mkdir -p "${folder[$side]}"
    # fernNest's own half-written files never travel.
    printf '*.fernNest-write-*\n' >"${folder[$side]}/.stignore"
done

# The whole configuration, written before the first start.
for side in a b; do
    cat >"$work/st-$side/config.xml" <<EOF
<configuration version="36">
    <folder id="snippets" label="snippets" path="${folder[$side]}" type="sendreceive" rescanIntervalS="3600" fsWatcherEnabled="true" fsWatcherDelayS="1">
        <device id="${id[a]}"></device>
        <device id="${id[b]}"></device>
        <maxConflicts>-1</maxConflicts>
    </folder>
    <device id="${id[a]}" name="a" compression="metadata"><address>tcp://127.0.0.1:${listen[a]}</address></device>
    <device id="${id[b]}" name="b" compression="metadata"><address>tcp://127.0.0.1:${listen[b]}</address></device>
    <gui enabled="true" tls="false"><address>127.0.0.1:${gui[$side]}</address><apikey>${key[$side]}</apikey></gui>
    <options>
        <listenAddress>tcp://127.0.0.1:${listen[$side]}</listenAddress>
        <globalAnnounceServer></globalAnnounceServer>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <stunServer></stunServer>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <urAccepted>-1</urAccepted>
        <urURL></urURL>
        <crashReportingEnabled>false</crashReportingEnabled>
        <crashReportingURL></crashReportingURL>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <releasesURL></releasesURL>
        <startBrowser>false</startBrowser>
        <reconnectionIntervalS>1</reconnectionIntervalS>
    </options>
</configuration>
EOF
done

rest() { # SIDE PATH
    curl -sf -H "X-API-Key: ${key[$1]}" "http://127.0.0.1:${gui[$1]}/rest/$2"
}
for side in a b; do
    STNOUPGRADE=1 STNODEFAULTFOLDER=1 syncthing serve --home="$work/st-$side" --no-browser \
        --logfile="$work/st-$side.log" --gui-address="127.0.0.1:${gui[$side]}" >/dev/null 2>&1 &
    children+=($!)
done
for side in a b; do
    wait_for 300 rest "$side" system/ping || { fail "syncthing $side did not start"; exit 1; }
done
connected() { rest a system/connections | jq -e ".connections[\"${id[b]}\"].connected" >/dev/null; }
wait_for 300 connected || { fail "the two syncthing instances did not connect"; exit 1; }
pass "two syncthing instances connected over 127.0.0.1"

# The library starts on one side and reaches the other through the engine.
name="snippets.fernNest"
{
    printf '[Contents]\r\nCount=10\r\n'
    for k in $(seq 1 10); do printf '%d={5B0C0000-0000-4000-8000-0000000000%02d}\r\n' "$k" "$k"; done
    printf '\r\n'
    for k in $(seq 1 10); do
        printf '[{5B0C0000-0000-4000-8000-0000000000%02d}]\r\nTitle=Edit %d\r\nType=0\r\n' "$k" "$k"
        printf 'GUID={5B0C0000-0000-4000-8000-0000000000%02d}\r\nClipCount=1\r\nClipLine0=before the edits\r\n\r\n' "$k"
    done
} >"${folder[a]}/$name"
wait_for 300 cmp -s "${folder[a]}/$name" "${folder[b]}/$name" || { fail "the library did not reach b"; exit 1; }

machine() { setup_run "fernnest-$1"; }
answers() { "$program" --history >/dev/null 2>&1; }
for side in a b; do
    machine "$side"
    printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\nNotify=0\r\nShowNotifiers=0\r\n' \
        "${folder[$side]}/$name" >"$config"
    "$program" >"$run/program.log" 2>&1 &
    children+=($!)
    wait_for 300 answers || fail "the fernNest of $side did not answer"
done

# Both sides add at once, each as fast as its program answers.
adding=$(date +%s.%N)
for side in a b; do
    (
        machine "$side"
        for ((i = 1; i <= adds; i++)); do
            echo "text $side $i" | "$program" --add "From ${side^^} $i" >/dev/null \
                || echo "not taken: From ${side^^} $i" >>"$work/add-failures"
        done
    ) &
    adders+=($!)
done
wait "${adders[@]}"
added=$(date +%s.%N)
[ -s "$work/add-failures" ] && fail "$(wc -l <"$work/add-failures") adds were not taken"
say "added $adds entries on each side in $(awk "BEGIN { printf \"%.1f\", $added - $adding }") s"

# Ten entries edited on both sides at the same moment.
for k in $(seq 1 10); do
    at_once "edited on @side@" --set "Edit $k" || fail "Edit $k was not taken on both sides"
done

# In sync: both engines idle with nothing to pull and the other complete, no
# conflict copy left, both files the same, both programs listing what they hold.
titles_in() { grep '^Title=' "$1" | tr -d '\r' | cut -d= -f2- | sort; }
titles_of() { machine "$1"; "$program" --list | cut -f1 | sort; }
engine_done() { # SIDE OTHER
    rest "$1" "db/status?folder=snippets" | jq -e '.state == "idle" and .needTotalItems == 0' >/dev/null \
        && rest "$1" "db/completion?folder=snippets&device=${id[$2]}" | jq -e '.completion == 100' >/dev/null
}
in_sync() {
    engine_done a b && engine_done b a \
        && [ -z "$(find "${folder[a]}" "${folder[b]}" -name '*sync-conflict*' -print -quit)" ] \
        && cmp -s "${folder[a]}/$name" "${folder[b]}/$name" \
        && [ "$(titles_of a)" = "$(titles_in "${folder[a]}/$name")" ] \
        && [ "$(titles_of b)" = "$(titles_in "${folder[a]}/$name")" ]
}
settled() { in_sync && sleep 3 && in_sync; }
if wait_for 600 settled; then
    pass "both engines report the folder in sync; both programs list what the file holds"
else
    fail "not in sync after three minutes"
    {
        for side in a b; do
            echo "--- $side: $(rest "$side" "db/status?folder=snippets" | jq -c '{state, needTotalItems}')"
            find "${folder[$side]}" -name '*sync-conflict*'
            titles_of "$side" | wc -l
        done
        titles_in "${folder[a]}/$name" | wc -l
        titles_in "${folder[b]}/$name" | wc -l
        diff <(titles_of a) <(titles_in "${folder[a]}/$name") | head
        diff <(titles_of b) <(titles_in "${folder[b]}/$name") | head
    } >>"$log" 2>&1
fi
synced=$(date +%s.%N)
say "in sync $(awk "BEGIN { printf \"%.1f\", $synced - $added }") s after the last add"

library="${folder[a]}/$name"
titles_in "$library" >"$work/titles"
missing=0
for side in A B; do
    for ((i = 1; i <= adds; i++)); do
        grep -qxF "From $side $i" "$work/titles" || missing=$((missing + 1))
    done
done
[ "$missing" -eq 0 ] && pass "all $((2 * adds)) added entries are in both libraries" \
    || fail "$missing added entries are missing"
conflicts=$(grep -c '^Edit [0-9]* (conflict ' "$work/titles")
edits=$(grep -c '^ClipLine0=edited on [AB]' "$library")
if ! grep -qF 'ClipLine0=before the edits' "$library" && [ "$edits" -eq $((10 + conflicts)) ]; then
    pass "no edit lost: $conflicts of the ten edits kept as two entries, the rest as the later edit"
else
    fail "edits: $edits texts for 10 entries and $conflicts conflicts"
fi
total=$(wc -l <"$work/titles")
[ "$total" -eq $((2 * adds + 10 + conflicts)) ] && pass "the library holds each entry once ($total)" \
    || fail "the library holds $total entries, not $((2 * adds + 10 + conflicts))"
trashed=$(find "$work" -path '*Trash/files/*' -name '*sync-conflict*' | wc -l)
say "conflict copies merged and moved to the trash: $trashed; whole scenario $(($(date +%s) - started)) s"

say "$failures failure(s)"
[ "$failures" -eq 0 ]
