#!/bin/sh
# Plays a player script against the whole game, headless, on a fresh install of its own.
#   run_play.sh VERIDANE SCRIPT
# A line "#relaunch" ends one launch of the game and starts the next on the same install (the
# same data and cache folders), as a player who quits and comes back. Each launch is played from
# its own part of the script, written beside it while it runs.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/vt-e2e-XXXXXX")
play() {
  VT_CACHE_DIR="$dir/cache" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$1" --headless --data-dir "$dir/data" --play "$2"
}
if grep -q '^#relaunch[[:space:]]*$' "$2"; then
  base="$2.launch"
  awk -v base="$base" 'BEGIN { n = 0; f = base n }
    /^#relaunch[[:space:]]*$/ { close(f); n++; f = base n; next }
    { print > f }' "$2"
  n=0
  status=0
  while [ -f "$base$n" ]; do
    play "$1" "$base$n"
    status=$?
    [ $status -ne 0 ] && echo "run_play: launch $n of $2 failed" >&2 && break
    n=$((n + 1))
  done
  rm -f "$base"*
else
  play "$1" "$2"
  status=$?
fi
rm -rf "$dir"
exit $status
