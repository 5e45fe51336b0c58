#!/usr/bin/env bash
# Starts the native simulator on a free loopback port with the demo data, runs
# the bridge's session tests under Wine against it, and stops the simulator.
#   bridge_test.sh TRADESIM DATA_DIR WINE_RUN TESTS.exe [GTEST_ARGS...]
set -uo pipefail
tradesim=$1 data=$2 wine_run=$3 program=$4
shift 4

[ -x "$tradesim" ] || { echo "FAIL: the native simulator $tradesim is not built" >&2; exit 1; }
log=$(mktemp "${TMPDIR:-/tmp}/qor-bridge.XXXXXX")
"$tradesim" --listen 127.0.0.1:0 --data "$data" >"$log" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -f "$log"' EXIT

port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^tradesim listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$log")
  [ -n "$port" ] && break
  kill -0 "$sim" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "FAIL: the simulator did not start:" >&2
  cat "$log" >&2
  exit 1
fi
echo "tradesim on 127.0.0.1:$port"
# Wine sees the Unix file system as drive Z:.
QOR_TRADESIM_PORT=$port QOR_TRADESIM_DATA="Z:${data//\//\\}" "$wine_run" "$program" "$@"
