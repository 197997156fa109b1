#!/usr/bin/env bash
# The clipboard watched through Wayland data control, in the real program in a
# headless Sway: how fast a copy is noticed, the CPU time of an accepted copy,
# and the CPU time and wake-ups of the idle program.
#   bench/wayland_watch.sh [build folder] [seconds of idle measurement]
# Needs sway, foot and wl-clipboard (Debian packages); as root, Sway runs as the
# user the end-to-end test makes (fernnest-sway).
set -uo pipefail
build="$(realpath "${1:-build}")"
idle_seconds="${2:-60}"
program="$build/fernNest"
owner="$build/tests/wayland_secret_copy"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
cleanup_more() { pkill -u fernnest-sway -x sway 2>/dev/null; }
unset DISPLAY

session="$work/sway"
mkdir -p "$session"
printf 'xwayland disable\n' >"$session/config"
command="env -i HOME=$session XDG_RUNTIME_DIR=$session WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c $session/config"
if [ "$(id -u)" -eq 0 ]; then
    id -u fernnest-sway >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin fernnest-sway
    chown fernnest-sway "$session"
    chmod 711 "$session"
    su -s /bin/sh fernnest-sway -c "$command" >/dev/null 2>&1 &
else
    sh -c "$command" >/dev/null 2>&1 &
fi
for _ in $(seq 100); do ls "$session" | grep -q '^wayland-[0-9]*$' && break; sleep 0.1; done
export WAYLAND_DISPLAY="$session/$(ls "$session" | grep '^wayland-[0-9]*$' | head -n 1)"
foot -e sleep 3600 >/dev/null 2>&1 &
sleep 1

private_env watch
library="$HOME/watch.fernNest"
printf '[Contents]\r\nCount=0\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\nNotify=0\r\nShowNotifiers=0\r\n' "$library" \
    >"$XDG_CONFIG_HOME/Fern/fernNest.cfg"
"$program" --diagnose
"$program" >/dev/null 2>&1 &
fern_pid=$!
for _ in $(seq 100); do "$program" --history >/dev/null 2>&1 && break; sleep 0.1; done
sleep 2
pid=$fern_pid # the client became the tray program (execv)

cpu_ms() { awk -v hz="$(getconf CLK_TCK)" '{printf "%d", ($14 + $15) * 1000 / hz}' "/proc/$pid/stat"; }
switches() { awk '/ctxt_switches/ {s += $2} END {print s}' "/proc/$pid/status"; }

# Milliseconds from another program taking the clipboard to fernNest asking for
# the text, over ten copies; the median.
times=()
for i in $(seq 10); do
    "$owner" --plain "latency trial $i $RANDOM" >"$work/owner.log" 2>/dev/null &
    owner_pid=$!
    for _ in $(seq 300); do grep -q "^asked for text" "$work/owner.log" && break; sleep 0.01; done
    times+=("$(awk '/^owned/ {o=$2} /^asked for text/ && !a {a=$NF} END {printf "%.1f", a-o}' "$work/owner.log")")
    kill "$owner_pid"; wait "$owner_pid" 2>/dev/null
    sleep 0.3
done
latency=$(printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')

# CPU per accepted copy: 50 copies, each waited for in the history.
before=$(cpu_ms)
for i in $(seq 50); do
    wl-copy "accepted copy $i $RANDOM"
    for _ in $(seq 100); do "$program" --history --json | grep -q "\"text\": \"accepted copy $i " && break; sleep 0.02; done
done
after=$(cpu_ms)
# The --history answers cost the program too: 50 of them alone, subtracted.
for i in $(seq 50); do "$program" --history --json >/dev/null; done
answers=$(( $(cpu_ms) - after ))
per_copy=$(awk -v d=$((after - before - answers)) 'BEGIN {printf "%.1f", d / 50}')

sleep 2
c0=$(cpu_ms); s0=$(switches)
sleep "$idle_seconds"
c1=$(cpu_ms); s1=$(switches)

echo "copy noticed after (median of 10): $latency ms"
echo "CPU per accepted copy: $per_copy ms (50 copies, the cost of the checks taken out)"
echo "idle $idle_seconds s: $((c1 - c0)) ms CPU, $(awk -v s=$((s1 - s0)) -v t="$idle_seconds" 'BEGIN {printf "%.2f", s / t}') wake-ups/s"
