#!/usr/bin/env bash
# Takes a picture of the tray menu with its submenus and of every dialog and page,
# under a virtual display, in the desktop's look and with a dark palette, into
# build/screenshots/ with an index.html that shows them all on one page.
#   scripts/screenshots.sh [folder]
# With FERNNEST_HELP_PICTURES set to a folder, the pictures the help shows are
# written there too (scripts/help-pictures.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FERNNEST_BUILD_DIR:-$root/build}"
out="$(realpath -m "${1:-$build/screenshots}")"
"$root/scripts/build.sh" >/dev/null
rm -rf "$out"
mkdir -p "$out"

work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
for _ in $(seq 100); do grep -q '[0-9]' "$work/display" && break; sleep 0.1; done
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# A window manager, as on a desktop: windows get their frames and their place.
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & fi
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

help_pictures=()
if [ -n "${FERNNEST_HELP_PICTURES:-}" ]; then
    help_pictures=(--help-pictures "$(realpath -m "$FERNNEST_HELP_PICTURES")")
fi
"$build/tests/screenshots" "$out" --help "$root/Help/index.html" "${help_pictures[@]}"
"$build/tests/screenshots" "$out" --dark --help "$root/Help/index.html"
{
    echo '<!doctype html><html><head><meta charset="utf-8"><title>fernNest: every window</title>'
    echo '<style>body{font-family:sans-serif;margin:1em} figure{display:inline-block;margin:1em;vertical-align:top}'
    echo 'figcaption{text-align:center;color:#555} img{border:1px solid #ccc} section{background:#444;color:#eee;padding:1em}</style></head><body>'
    echo '<h1>fernNest: every window</h1><h2>The desktop look</h2>'
    cat "$out/index-light.html"
    echo '<section><h2>Dark palette</h2>'
    cat "$out/index-dark.html"
    echo '</section></body></html>'
} >"$out/index.html"
rm -f "$out/index-light.html" "$out/index-dark.html"
echo "open $out/index.html"
