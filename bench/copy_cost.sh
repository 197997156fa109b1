#!/usr/bin/env bash
# CPU time a clipboard manager spends per copy it records, in the real program
# under a virtual display, balloons off; a reference manager in the same run.
#   bench/copy_cost.sh <fernNest> [copies]
# Needs Xvfb, xclip and copyq (Debian packages).
set -uo pipefail
program="$(realpath "$1")"
copies="${2:-100}"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
start_xvfb

cpu_ms() { # utime + stime of the processes, in milliseconds
    local total=0 hz
    hz=$(getconf CLK_TCK)
    for pid in "$@"; do total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat"))); done
    echo $((total * 1000 / hz))
}

# CPU per copy over the copies, each a new text, 100 ms apart so each is seen;
# into $cost (not through a subshell, which would run the session's cleanup).
per_copy() {
    local before after
    before=$(cpu_ms "$@")
    for i in $(seq "$copies"); do
        printf 'copy %s of the cost run %s' "$i" "$RANDOM" | xclip -selection clipboard
        sleep 0.1
    done
    sleep 1
    after=$(cpu_ms "$@")
    cost=$(awk -v b="$before" -v a="$after" -v n="$copies" 'BEGIN {printf "%.2f", (a - b) / n}')
}

private_env fern
library="$HOME/cost.fernNest"
printf '[Contents]\r\nCount=0\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\nNotify=0\r\nShowNotifiers=0\r\n' "$library" \
    >"$XDG_CONFIG_HOME/Fern/fernNest.cfg"
"$program" >/dev/null 2>&1 & # becomes the program itself
fern_pid=$!
for _ in $(seq 100); do compgen -G "$XDG_RUNTIME_DIR/fernNest-*" >/dev/null && break; sleep 0.1; done
sleep 1
per_copy "$fern_pid"
fern_cost=$cost
fern_kept=$("$program" --history | grep -c "copy .* of the cost run")
kill "$fern_pid"

private_env reference
copyq >/dev/null 2>&1 &
for _ in $(seq 100); do copyq read 0 >/dev/null 2>&1 && break; sleep 0.1; done
sleep 2
ref_pids=$(pgrep -u "$(id -u)" -f '^copyq' | tr '\n' ' ')
# shellcheck disable=SC2086
per_copy $ref_pids
ref_cost=$cost
ref_kept=$(copyq count 2>/dev/null)
copyq exit >/dev/null 2>&1

printf '%-24s %-16s %-16s\n' "" "fernNest" "reference"
printf '%-24s %-16s %-16s\n' "CPU per copy" "${fern_cost} ms" "${ref_cost} ms"
printf '%-24s %-16s %-16s\n' "copies recorded" "${fern_kept} of ${copies}" "${ref_kept} of ${copies}"
