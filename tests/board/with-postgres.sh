#!/usr/bin/env bash
# Runs a command beside a PostgreSQL cluster of its own: made with initdb in a temporary folder,
# reached through a Unix socket there (no port to collide with another run), stopped and removed
# afterwards however the command ends. PostgreSQL refuses to run as root, so as root the cluster
# belongs to the postgres user that Debian's package creates (nobody where there is none).
#   tests/board/with-postgres.sh COMMAND...
# The command finds the database's address in KRV_BOARD_TEST_PG, and in KRV_BOARD_TEST_PG_CTL a
# command that takes `stop` or `start` to stop the cluster and start it again.
set -euo pipefail
# A sanitizer run preloads its runtime into every test; only the command is such a test, not the
# tools this script uses nor PostgreSQL's own programs.
preload=${LD_PRELOAD:-}
unset LD_PRELOAD
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "with-postgres.sh: no PostgreSQL server here (scripts/deps.sh installs postgresql)" >&2
  exit 1
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/korvanta-pg-XXXXXX")
as=()
if [ "$(id -u)" = 0 ]; then
  user=postgres
  id -u "$user" >/dev/null 2>&1 || user=nobody
  chown "$user" "$dir"
  as=(runuser -u "$user" --)
fi
chmod 755 "$dir"
cd "$dir"  # the server's user may not be able to read the folder the command was started in
server_options="-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off -c max_connections=200"
cat >"$dir/ctl" <<CTL
#!/bin/sh
# stop | start the test cluster
unset LD_PRELOAD
cd "$dir"
case "\$1" in
  stop) exec ${as[*]} "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null ;;
  start) exec ${as[*]} "$bindir/pg_ctl" -D "$dir/data" -l "$dir/log" -w -o "$server_options" start >/dev/null ;;
  *) echo "ctl: stop or start" >&2; exit 2 ;;
esac
CTL
chmod 755 "$dir/ctl"
cleanup() {
  "$dir/ctl" stop 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
if ! "${as[@]}" "$bindir/initdb" -D "$dir/data" -U board -A trust -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  exit 1
fi
if ! "$dir/ctl" start; then
  cat "$dir/log" >&2
  exit 1
fi
export KRV_BOARD_TEST_PG="postgresql:///postgres?host=$dir&user=board"
export KRV_BOARD_TEST_PG_CTL="$dir/ctl"
cd - >/dev/null
if [ -n "$preload" ]; then LD_PRELOAD=$preload "$@"; else "$@"; fi
