#!/usr/bin/env bash
# Takes the pictures of the help (Help/images) anew from the real program under
# a virtual display, through the end-to-end test. Run after a change to the menus
# or the dialogs, and commit the pictures with it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
FERNNEST_HELP_IMAGES=Help/images tests/e2e/run_e2e.sh build/fernNest build/e2e-pictures build/tests/secret_copy
