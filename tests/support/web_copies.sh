# Copies of quillby-web on loopback and nginx with the shipped configuration
# in front of two of them, for the hand-over test and the load benchmark.
# Sourced by bash scripts: web_copies_init makes their work folder `work`
# and stops everything they started (kept in `pids`) when they exit.

# web_copies_init NAME: the folder /tmp/NAME.XXXXXX as `work`, removed at exit.
web_copies_init() {
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  pids=()
  trap web_copies_cleanup EXIT
}
web_copies_cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

# web_copy_start SERVER PORT [OPTION ...]: a copy on 127.0.0.1:PORT (0: any
# free port) with TZ unset; sets `pid` and `port` once it listens.
web_copy_start() {
  local server=$1 listen=$2 out="$work/copy.$RANDOM.out"
  shift 2
  env -u TZ "$server" --listen "127.0.0.1:$listen" "$@" >"$out" 2>&1 &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 500); do
    if grep -q "listening on" "$out"; then
      port=$(sed -n 's|.*http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$out")
      return 0
    fi
    sleep 0.01
  done
  echo "a copy of the server did not start: $(cat "$out")" >&2
  exit 1
}

# nginx_front_start WORK NGINX_CONF PORT1 PORT2 WORKERS CONNECTIONS
# starts nginx on a free loopback port (another one if a run beside took that
# port meanwhile), its files under WORK/nginx; sets `nginx_port`.

# Writes nginx's configuration for port $1 (the other arguments as above).
nginx_front_conf() {
  local port=$1 work=$2 conf=$3 copy1=$4 copy2=$5 workers=$6 connections=$7
  mkdir -p "$work/nginx/cache" "$work/nginx/temp"
  sed -e "s|127.0.0.1:8081|127.0.0.1:$copy1|" -e "s|127.0.0.1:8082|127.0.0.1:$copy2|" \
      -e "s|^\( *\)listen 80;|\1listen 127.0.0.1:$port;|" -e '/listen \[::\]:80;/d' \
      -e "s|/var/cache/nginx/quillby|$work/nginx/cache|" "$conf" >"$work/nginx/site.conf"
  {
    [[ $(id -u) -eq 0 ]] && echo "user root;"   # the workers reach the run's own folder
    echo "worker_processes $workers;"
    echo "pid $work/nginx/nginx.pid;"
    echo "error_log $work/nginx/error.log;"
    echo "events { worker_connections $connections; }"
    echo "http {"
    echo "  access_log off;"
    for t in client_body proxy fastcgi uwsgi scgi; do echo "  ${t}_temp_path $work/nginx/temp/$t;"; done
    echo "  include $work/nginx/site.conf;"
    echo "}"
  } >"$work/nginx/nginx.conf"
}

nginx_front_start() {
  local work=$1 attempt p npid
  for attempt in 1 2 3 4 5; do
    p=$((18200 + RANDOM % 800))
    ss -Htln "( sport = :$p )" | grep -q . && continue
    nginx_front_conf "$p" "$@"
    nginx -t -q -p "$work/nginx" -c "$work/nginx/nginx.conf"
    nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g "daemon off;" 2>>"$work/nginx/start.log" &
    npid=$!
    for _ in $(seq 300); do
      kill -0 "$npid" 2>/dev/null || break
      if ss -Htlnp "( sport = :$p )" | grep -q "pid=$npid,"; then
        pids+=("$npid")
        nginx_port=$p
        return 0
      fi
      sleep 0.01
    done
    kill "$npid" 2>/dev/null || true
    wait "$npid" 2>/dev/null || true
  done
  echo "nginx did not start: $(tail -3 "$work/nginx/start.log" 2>/dev/null)" >&2
  exit 1
}
