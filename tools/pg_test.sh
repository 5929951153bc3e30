#!/usr/bin/env bash
# A private PostgreSQL for the server's store tests, started and stopped by
# ./test. It lives in a temporary directory, listens only on a unix socket
# there and trusts local connections; nothing outside that directory changes
# (except, when run as root, an unprivileged system user for the server,
# because initdb refuses to run as root).
#
#   eval "$(tools/pg_test.sh start)"   exports EMBERWING_TEST_PG and EW_PG_TEST_DIR
#   tools/pg_test.sh stop [DIR]        stops it and removes the directory
set -euo pipefail

PG_BIN=${EW_PG_BIN:-/usr/lib/postgresql/15/bin}
PG_USER=ewpgtest

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$PG_USER" -- "$@"
  else
    "$@"
  fi
}

start() {
  if [ ! -x "$PG_BIN/initdb" ] || [ ! -x "$PG_BIN/pg_ctl" ]; then
    echo "pg_test: no PostgreSQL server binaries in $PG_BIN (install the postgresql package); the PostgreSQL tests will skip." >&2
    return 1
  fi
  local dir
  dir=$(mktemp -d /tmp/ew-pgtest.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    if ! id "$PG_USER" >/dev/null 2>&1; then
      useradd --system --no-create-home --shell /usr/sbin/nologin "$PG_USER" >&2 ||
        { echo "pg_test: cannot create the system user $PG_USER; the PostgreSQL tests will skip." >&2; rm -rf "$dir"; return 1; }
    fi
    chown "$PG_USER" "$dir"
  fi
  chmod 700 "$dir"
  # A port of our own: the socket file is named after it, inside our directory.
  local port=$(( 20000 + RANDOM % 20000 ))
  if ! as_owner "$PG_BIN/initdb" -D "$dir/data" -U "$PG_USER" --auth=trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1; then
    echo "pg_test: initdb failed (see below); the PostgreSQL tests will skip." >&2
    tail -n 5 "$dir/initdb.log" >&2
    rm -rf "$dir"
    return 1
  fi
  if ! as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port -c fsync=off -c max_connections=300" \
      start >/dev/null 2>&1; then
    echo "pg_test: the server did not start; the PostgreSQL tests will skip." >&2
    tail -n 5 "$dir/server.log" >&2 || true
    rm -rf "$dir"
    return 1
  fi
  as_owner "$PG_BIN/createdb" -h "$dir" -p "$port" -U "$PG_USER" emberwing_test
  echo "export EMBERWING_TEST_PG='host=$dir port=$port user=$PG_USER dbname=emberwing_test'"
  echo "export EW_PG_TEST_DIR='$dir'"
  echo "pg_test: PostgreSQL running in $dir (port $port)" >&2
}

stop() {
  local dir=${1:-${EW_PG_TEST_DIR:-}}
  [ -n "$dir" ] && [ -d "$dir" ] || return 0
  as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}

case "${1:-}" in
  start) start ;;
  stop) stop "${2:-}" ;;
  *) echo "usage: $0 start | stop [DIR]" >&2; exit 2 ;;
esac
