# nginx with the shipped configuration in front of two copies of quillby-web,
# for the hand-over test and the load benchmark; sourced by bash scripts that
# keep the processes they start in the array `pids`.
# nginx_front_start WORK NGINX_CONF PORT1 PORT2 WORKERS CONNECTIONS
# starts it on a free loopback port (another one if a run beside took that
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
