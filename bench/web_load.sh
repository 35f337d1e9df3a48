#!/usr/bin/env bash
# quillby-web under load, on 127.0.0.1 only, every run bounded in time:
#   - chart PNGs and predictions per second and latency p50/p99 at 1, 16 and
#     200 keep-alive connections (wrk), for one repeated request (the answer
#     cache serves it) and for varied requests (random places and dates, on a
#     server without the cache: every answer is computed);
#   - varied charts with the server on one thread, for the parallel drawing;
#   - charts of random positions and dates at 64 connections in one year, in
#     a random year of 1900..2100, and in a random year and tz= of eight
#     zones: the clocks of different years and zones side by side (the last
#     two should reach at least 90% of the first);
#   - 100 slow clients holding connections open (one header byte every 2 s)
#     while varied charts are asked for on 16 connections;
#   - the same chart load through nginx (share/quillby-web-nginx.conf) in
#     front of two copies.
# usage: web_load.sh QUILLBY_WEB QUILLBY_PREDICT NGINX_CONF
# QB_BENCH_SECONDS (default 5) sets the length of each run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/web_copies.sh"

server=$1 tool=$2 nginx_conf=$3
seconds=${QB_BENCH_SECONDS:-5}
if ! command -v wrk >/dev/null; then
  echo "web_load: wrk is missing (scripts/install-deps); skipped"
  exit 0
fi

web_copies_init qb_web_load
# Starts a copy of the server with the given options; sets `port`.
start_server() { web_copy_start "$server" 0 "$@"; }

# Varied requests: random database places and dates of 1994.
"$tool" --list-places | awk -F, 'NR > 1 { printf "\"%s,%s,%s\",\n", $1, $2, $3 }' >"$work/ids.lua"
make_script() {   # PATH-AND-QUERY-PREFIX FILE
  {
    echo "local ids = {"
    cat "$work/ids.lua"
    echo "}"
    # Each wrk thread its own sequence (a shared seed would repeat requests).
    echo "local counter = 1"
    echo "function setup(thread) thread:set(\"id\", counter); counter = counter + 1 end"
    echo "function init(args) math.randomseed(os.time() * 100 + id) end"
    echo "request = function()"
    echo "  local id = ids[math.random(#ids)]"
    echo "  local path = string.format(\"$1?place-id=%s&date=%02d-%02d\", id, math.random(12), math.random(28))"
    echo "  return wrk.format(\"GET\", path)"
    echo "end"
  } >"$2"
}
make_script /chart.png "$work/charts.lua"
make_script /api/predict "$work/predict.lua"

# One wrk run; prints a row: what, connections, requests/s, p50, p99, errors.
run_wrk() {   # LABEL CONNECTIONS URL [LUA]
  local label=$1 connections=$2 url=$3 script=${4:-}
  local threads=$((connections < 4 ? connections : 4))
  local args=(-t"$threads" -c"$connections" -d"${seconds}s" --latency --timeout 5s)
  [[ -n "$script" ]] && args+=(-s "$script")
  local out
  out=$(wrk "${args[@]}" "$url")
  local rate p50 p99 bad
  rate=$(awk '/^Requests\/sec:/ { print $2 }' <<<"$out")
  p50=$(awk '$1 == "50%" { print $2 }' <<<"$out")
  p99=$(awk '$1 == "99%" { print $2 }' <<<"$out")
  bad=$(awk '/Non-2xx or 3xx responses:/ { n += $5 } /Socket errors:/ { n += $4 + $6 + $8 + $10 } END { print n + 0 }' \
        <<<"$out" | tr -d ,)
  printf '%-44s %5s %12s %10s %10s %8s\n' "$label" "$connections" "$rate" "$p50" "$p99" "$bad"
}

header() {
  echo
  echo "$1"
  printf '%-44s %5s %12s %10s %10s %8s\n' "" "conns" "requests/s" "p50" "p99" "errors"
}

cores=$(nproc)
echo "quillby-web load: $cores cores, ${seconds} s a run, wrk on the same machine, loopback; load average $(cut -d" " -f1-3 /proc/loadavg)"
start_server
base="http://127.0.0.1:$port"
one_chart="$base/chart.png?station=Reedy%20Point&date=06-21"
one_predict="$base/api/predict?place-id=7,4,6&date=06-21&what=events,labels,activity"
header "one server, --threads $cores (one per core), answer cache on"
for c in 1 16 200; do run_wrk "chart.png, one repeated request" "$c" "$one_chart"; done
for c in 1 16 200; do run_wrk "api/predict, one repeated request" "$c" "$one_predict"; done

start_server --cache-mib 0
computed="http://127.0.0.1:$port/"
header "one server, --threads $cores, --cache-mib 0 (every answer computed)"
for c in 1 16 200; do run_wrk "chart.png, varied places and dates" "$c" "$computed" "$work/charts.lua"; done
for c in 1 16 200; do run_wrk "api/predict, varied places and dates" "$c" "$computed" "$work/predict.lua"; done

# Charts of random positions and dates (every request another), in one year
# (the program's), in a random year, or in a random year and a random zone.
make_position_script() {   # QUERY-SUFFIX-KIND FILE
  {
    echo "local zones = {\"America/New_York\", \"America/Chicago\", \"America/Denver\", \"America/Los_Angeles\","
    echo "               \"Europe/London\", \"Europe/Berlin\", \"Asia/Tokyo\", \"Australia/Sydney\"}"
    echo "local counter = 1"
    echo "function setup(thread) thread:set(\"id\", counter); counter = counter + 1 end"
    echo "function init(args) math.randomseed(os.time() * 100 + id) end"
    echo "local function ddmm(max_degrees)"
    echo "  local v = math.random(0, max_degrees - 1) * 100 + math.random(0, 59)"
    echo "  if math.random(2) == 1 then return -v end"
    echo "  return v"
    echo "end"
    echo "request = function()"
    echo "  local path = string.format(\"/chart.png?at=%d,%d&date=%02d-%02d\", ddmm(60), ddmm(180), math.random(12), math.random(28))"
    case $1 in
      years) echo "  path = path .. string.format(\"&year=%d\", math.random(1900, 2100))" ;;
      zones) echo "  path = path .. string.format(\"&year=%d&tz=%s\", math.random(1900, 2100), zones[math.random(#zones)])" ;;
    esac
    echo "  return wrk.format(\"GET\", path)"
    echo "end"
  } >"$2"
}
for kind in one-year years zones; do make_position_script "$kind" "$work/clock-$kind.lua"; done
header "--cache-mib 0, 64 connections, random positions and dates: the clock's year and zone (three rounds)"
declare -A clock_rates=()
for round in 1 2 3; do
  for kind in one-year years zones; do
    case $kind in
      one-year) label="chart.png, 1994 (a)" ;;
      years) label="chart.png, a random year 1900..2100 (b)" ;;
      zones) label="chart.png, random year and tz= of 8 (c)" ;;
    esac
    row=$(run_wrk "$label" 64 "$computed" "$work/clock-$kind.lua")
    echo "$row"
    clock_rates[$kind]+="$(awk '{ print $(NF - 3) }' <<<"$row") "
  done
done
# Each kind's median of the three rounds, and (b) and (c) against (a).
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | sed -n 2p; }
a=$(median "${clock_rates[one-year]}") b=$(median "${clock_rates[years]}") c=$(median "${clock_rates[zones]}")
awk -v a="$a" -v b="$b" -v c="$c" 'BEGIN {
  printf "medians: (a) %.0f/s, (b) %.0f/s = %.0f%% of (a), (c) %.0f/s = %.0f%% of (a)%s\n",
         a, b, 100 * b / a, c, 100 * c / a, (b >= 0.9 * a && c >= 0.9 * a) ? "" : "  BELOW 90%"
}'

start_server --threads 1 --cache-mib 0
header "one server, --threads 1, --cache-mib 0"
run_wrk "chart.png, varied places and dates" 16 "http://127.0.0.1:$port/" "$work/charts.lua"

# 100 slow clients on the first server: each sends a request's line, then one
# header byte every 2 s, for the length of the run.
header "100 slow clients holding connections (a header byte every 2 s)"
slow_client() {
  exec 3<>"/dev/tcp/127.0.0.1/$1" || return 0
  printf 'GET /api/printers HTTP/1.1\r\nHost: localhost\r\nX-Slow: ' >&3 || return 0
  for _ in $(seq $(($2 / 2 + 2))); do
    printf 'a' >&3 || return 0
    sleep 2
  done
  exec 3>&-
}
slow_port=${base##*:}
slow=()
for _ in $(seq 100); do
  slow_client "$slow_port" "$((seconds + 2))" &
  slow+=($!)
done
pids+=("${slow[@]}")
sleep 1
held=$(ss -Htn state established "( sport = :$slow_port )" | wc -l)
run_wrk "chart.png, varied, beside the slow clients" 16 "$base/" "$work/charts.lua"
# 150 beside the 100: all come from 127.0.0.1, and the server takes 256
# connections of one address (more would measure its refusals).
run_wrk "chart.png, varied, beside the slow clients" 150 "$base/" "$work/charts.lua"
run_wrk "chart.png, repeated, beside the slow clients" 150 "$one_chart"
echo "(connections held open by the slow clients during the runs: $held)"

# nginx in front of two copies, with the shared configuration.
if ! command -v nginx >/dev/null; then
  echo
  echo "nginx is missing (scripts/install-deps); the balanced runs skipped"
  exit 0
fi
start_server --threads $(((cores + 1) / 2))
copy1=$port
start_server --threads $(((cores + 1) / 2))
copy2=$port
nginx_front_start "$work" "$nginx_conf" "$copy1" "$copy2" 4 4096
front="http://127.0.0.1:$nginx_port"
header "nginx (4 workers, the share/ configuration) in front of two copies of --threads $(((cores + 1) / 2))"
for c in 1 16 200; do run_wrk "chart.png, one repeated request" "$c" "$front/chart.png?station=Reedy%20Point&date=06-21"; done
for c in 1 16 200; do run_wrk "chart.png, varied places and dates" "$c" "$front/" "$work/charts.lua"; done
