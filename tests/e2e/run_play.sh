#!/bin/sh
# Plays a player script against the whole game, headless, on a fresh install of its own.
#   run_play.sh VERIDANE SCRIPT
# A line "#relaunch" ends one launch of the game and starts the next on the same install (the
# same data and cache folders), as a player who quits and comes back. Each launch is played from
# its own part of the script, written to the run's own folder; relative screenshot paths stay
# beside the script.
# When SCRIPT is NAME.play and NAME.backend.json sits beside it, the embedded backend starts with
# those settings (the server's format). A static file cannot know when the run happens, so a value
# "@LAUNCH_MS@", "@LAUNCH_MS-N@" or "@LAUNCH_MS+N@" (quotes included) becomes the launch time in
# epoch milliseconds, less or plus N: a stamp such as a heart's charging start that has to lie just
# before the player arrives, or a mail's end that comes while they play.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/vt-e2e-XXXXXX")
script_dir=$(cd "$(dirname "$2")" && pwd)
settings="${2%.play}.backend.json"
if [ -f "$settings" ]; then
  LAUNCH_MS=$(date +%s%3N) awk '{
      while (match($0, /"@LAUNCH_MS([-+][0-9]+)?@"/)) {
        token = substr($0, RSTART + 11, RLENGTH - 13)
        stamp = ENVIRON["LAUNCH_MS"] + (token == "" ? 0 : token)
        $0 = substr($0, 1, RSTART - 1) sprintf("%.0f", stamp) substr($0, RSTART + RLENGTH)
      }
      print
    }' "$settings" > "$dir/backend.json" || exit 2
  export VT_BACKEND_CONFIG="$dir/backend.json"
fi
# A line "#local-time HH:MM:SS" starts the run at that local time of day, through a time zone made
# for it: a script can let the game's clock pass midnight within a minute of game time.
local_time=$(awk '/^#local-time[ \t]/ { print $2; exit }' "$2")
if [ -n "$local_time" ]; then
  TZ=$(awk -v t="$local_time" -v now="$(date -u +%s)" 'BEGIN {
      if (split(t, p, ":") != 3) exit 1
      want = p[1] * 3600 + p[2] * 60 + p[3]
      off = ((want - now % 86400) % 86400 + 86400) % 86400
      if (off > 43200) off -= 86400
      sign = off > 0 ? "-" : "+"
      if (off < 0) off = -off
      printf "LOC%s%02d:%02d:%02d", sign, int(off / 3600), int((off % 3600) / 60), off % 60
    }') || exit 2
  export TZ
fi
play() {
  VT_CACHE_DIR="$dir/cache" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$1" --headless --data-dir "$dir/data" --play "$2"
}
if grep -q '^#relaunch[[:space:]]*$' "$2"; then
  base="$dir/launch"
  # Screenshots name the script's folder, since the parts are played from elsewhere.
  SCRIPT_DIR="$script_dir" awk -v base="$base" 'BEGIN { n = 0; f = base n
      d = ENVIRON["SCRIPT_DIR"]; gsub(/\\/, "\\\\", d); gsub(/"/, "\\\"", d) }
    /^#relaunch[[:space:]]*$/ { close(f); n++; f = base n; next }
    /^[ \t]*screenshot[ \t]/ {
      match($0, /^[ \t]*screenshot[ \t]+/)
      head = substr($0, 1, RLENGTH); rest = substr($0, RLENGTH + 1)
      if (rest !~ /^"?\//) {
        if (substr(rest, 1, 1) == "\"") rest = substr(rest, 2); else sub(/[ \t].*$/, "\"&", rest)
        if (rest !~ /"/) rest = rest "\""
        $0 = head "\"" d "/" rest
      }
    }
    { print > f }' "$2"
  n=0
  status=0
  while [ -f "$base$n" ]; do
    play "$1" "$base$n"
    status=$?
    [ $status -ne 0 ] && echo "run_play: launch $n of $2 failed" >&2 && break
    n=$((n + 1))
  done
else
  play "$1" "$2"
  status=$?
fi
rm -rf "$dir"
exit $status
