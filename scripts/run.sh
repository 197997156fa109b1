#!/usr/bin/env bash
# Installs what is missing, builds, and starts fernNest in the system tray.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${FERNNEST_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat <<MSG
fernNest is built ($build/fernNest), but this session has no display to show
its tray icon on (neither DISPLAY nor WAYLAND_DISPLAY is set).

Start it from a desktop session with:
    $build/fernNest [library.fernNest]

Or watch it work on a virtual display, with a tray, a clipboard and a menu
opened by script (screenshots land in $build/e2e):
    $root/tests/e2e/run_e2e.sh $build/fernNest $build/e2e
MSG
    exit 0
fi
exec "$build/fernNest" "$@"
