#!/usr/bin/env bash
# Takes the pictures of the help (Help/images) anew from the program's windows
# under a virtual display, on a neutral background. Run after a change to the
# menus or the dialogs, and commit the pictures with it.
set -euo pipefail
cd "$(dirname "$0")/.."
FERNNEST_HELP_PICTURES=Help/images scripts/screenshots.sh
