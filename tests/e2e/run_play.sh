#!/bin/sh
# Plays a player script against the whole game, headless, on a fresh install of its own.
#   run_play.sh VERIDANE SCRIPT
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/vt-e2e-XXXXXX")
VT_CACHE_DIR="$dir/cache" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$1" --headless --data-dir "$dir/data" --play "$2"
status=$?
rm -rf "$dir"
exit $status
