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
# A line "#standalone-server" plays against a veridane-server of the run's own (VT_SERVER names
# the program, VT_CONTENT_DIR the content it serves) instead of the embedded backend, and the
# script's "runner stop-server" and "runner start-server" steps stop it and start it again on the
# same address and data. A line "#check-log" has the run fail when the backend's stored log holds
# an entry twice for one account (a request applied twice).
standalone=false
grep -q '^#standalone-server[[:space:]]*$' "$2" && standalone=true
check_log=false
grep -q '^#check-log[[:space:]]*$' "$2" && check_log=true
if { $standalone || $check_log; } && [ ! -x "${VT_SERVER:-}" ]; then
  echo "run_play: $2 needs VT_SERVER to name veridane-server" >&2
  rm -rf "$dir"
  exit 2
fi
runner="$dir/runner"
if $standalone; then
  if [ -f "$settings" ] || grep -q '^#backend-faults[[:space:]]' "$2"; then
    echo "run_play: a standalone server takes no $settings and no #backend-faults" >&2
    rm -rf "$dir"
    exit 2
  fi
  mkdir -p "$runner"
  # The desktop's test accounts sign in with a key the server and the game share for the run.
  test_key=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  printf '{"test_provider_key": "%s", "signups_per_minute": 0, "calls_per_second": 0}\n' "$test_key" \
    > "$dir/server.json"
  # Starts the server on $1 (a port; 0 picks one) and waits for the line that names its address.
  start_server() {
    : > "$dir/server.out"
    "$VT_SERVER" --listen "127.0.0.1:$1" --db "$dir/server.db" --content "${VT_CONTENT_DIR:-}" \
      --config "$dir/server.json" >> "$dir/server.out" 2>> "$dir/server.err" &
    server_pid=$!
    tries=0
    until grep -q '^listening ' "$dir/server.out"; do
      tries=$((tries + 1))
      if [ $tries -gt 200 ] || ! kill -0 $server_pid 2>/dev/null; then
        cat "$dir/server.err" >&2
        return 1
      fi
      sleep 0.05
    done
  }
  stop_server() {
    kill -TERM $server_pid 2>/dev/null
    wait $server_pid 2>/dev/null
  }
  # Owns the server for the whole run and answers the script's requests, until "$runner/end".
  serve() {
    start_server 0 || { echo "run_play: the server did not start" >&2; : > "$runner/failed"; return; }
    grep '^listening ' "$dir/server.out" > "$runner/address"
    port=$(sed 's|.*127\.0\.0\.1:\([0-9]*\).*|\1|' "$runner/address")
    while [ ! -f "$runner/end" ]; do
      for request in "$runner"/*.request; do
        [ -f "$request" ] || continue
        name=$(basename "$request" .request)
        rm -f "$request"
        case $name in
          stop-server) stop_server; : > "$runner/answer" ;;
          start-server)
            if start_server "$port"; then : > "$runner/answer"; else echo "the server did not start again" > "$runner/answer"; fi ;;
          *) echo "run_play.sh takes stop-server and start-server" > "$runner/answer" ;;
        esac
        mv "$runner/answer" "$runner/$name.done"
      done
      sleep 0.05
    done
    stop_server
  }
  serve &
  serve_pid=$!
  until [ -f "$runner/address" ] || [ -f "$runner/failed" ]; do sleep 0.05; done
  if [ -f "$runner/failed" ]; then
    wait $serve_pid
    rm -rf "$dir"
    exit 2
  fi
  VT_BACKEND_URL=$(awk '{ print $2 }' "$runner/address")
  VT_BACKEND_API_KEY=$(awk '{ print $4 }' "$runner/address")
  VT_TEST_ACCOUNT_KEY=$test_key
  VT_PLAY_RUNNER_DIR=$runner
  export VT_BACKEND_URL VT_BACKEND_API_KEY VT_TEST_ACCOUNT_KEY VT_PLAY_RUNNER_DIR
fi
# A line "#backend-faults SPEC" gives the embedded backend those faults (the server's "faults"
# form, such as only=onUpdateUserData,fail=1) for the launch whose part holds it, over the settings
# file's: the backend can fail one launch and serve the next on the same data.
play() {
  faults=$(awk '/^#backend-faults[ \t]/ { print $2; exit }' "$2")
  VT_BACKEND_FAULTS="$faults" VT_CACHE_DIR="$dir/cache" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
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
if $standalone; then
  : > "$runner/end"
  wait $serve_pid
fi
if $check_log && [ $status -eq 0 ]; then
  db="$dir/data/backend/backend.db"
  $standalone && db="$dir/server.db"
  if ! "$VT_SERVER" --db "$db" --check-log >&2; then
    echo "run_play: $2 left a request applied twice in the backend's log" >&2
    status=1
  fi
fi
rm -rf "$dir"
exit $status
