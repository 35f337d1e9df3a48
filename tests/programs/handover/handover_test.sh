#!/usr/bin/env bash
# Two copies of quillby-web behind nginx with the shipped configuration
# (share/quillby-web-nginx.conf) under 64 clients on keep-alive connections
# (wrk, varied charts that the copies draw): each copy in turn is stopped
# with SIGTERM and started again on its port while the load runs. No client
# may see an error or an answer other than 200, and each copy must exit 0.
# Everything on 127.0.0.1, bounded in time.
# usage: handover_test.sh QUILLBY_WEB NGINX_CONF [SECONDS]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/web_copies.sh"

server=$1 nginx_conf=$2 seconds=${3:-8}
for tool in nginx wrk ss; do
  command -v "$tool" >/dev/null || { echo "handover: $tool is missing (scripts/install-deps)"; exit 1; }
done
web_copies_init qb_handover
# A copy on 127.0.0.1:PORT (0: any); sets `pid` and `port`.
start_copy() { web_copy_start "$server" "$1" --threads 2; }

# Stops a copy with SIGTERM (its exit status must be 0), then starts it
# again on the same port.
hand_over() {   # PID PORT
  kill -TERM "$1"
  local status=0
  wait "$1" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "handover: a copy exited $status after SIGTERM" >&2
    failed=1
  fi
  start_copy "$2"
}

start_copy 0; pid1=$pid port1=$port
start_copy 0; pid2=$pid port2=$port
nginx_front_start "$work" "$nginx_conf" "$port1" "$port2" 2 1024

# Charts of varied dates and years: each drawn by a copy (few repeats for nginx's cache).
cat >"$work/charts.lua" <<'LUA'
local counter = 1
function setup(thread) thread:set("id", counter); counter = counter + 1 end
function init(args) math.randomseed(os.time() * 100 + id) end
request = function()
  local path = string.format("/chart.png?place-id=7,4,6&date=%02d-%02d&year=%d",
                             math.random(12), math.random(28), 1900 + math.random(200))
  return wrk.format("GET", path)
end
LUA
failed=0
wrk -t4 -c64 -d"${seconds}s" --timeout 5s -s "$work/charts.lua" "http://127.0.0.1:$nginx_port/" >"$work/wrk.out" &
wrk_pid=$!
# The second copy is stopped 0.2 s after the first is back, as a script
# restarting them one after the other would.
step=$(awk -v s="$seconds" 'BEGIN { print s / 4 }')
sleep "$step"
hand_over "$pid1" "$port1"
sleep 0.2
hand_over "$pid2" "$port2"
wait "$wrk_pid"

requests=$(awk '/requests in/ { print $1 }' "$work/wrk.out")
bad=$(awk '/Non-2xx or 3xx responses:/ { n += $5 } /Socket errors:/ { gsub(",", ""); n += $4 + $6 + $8 + $10 } END { print n + 0 }' \
      "$work/wrk.out")
echo "handover: $requests requests through nginx, 2 copies stopped and started again, $bad errors"
if [[ "$bad" -ne 0 || "${requests:-0}" -lt 100 || $failed -ne 0 ]]; then
  cat "$work/wrk.out"
  grep -v "^\s*$" "$work/nginx/error.log" | tail -20 || true
  echo "0 passed, 1 failed"
  exit 1
fi
echo "1 passed, 0 failed"
