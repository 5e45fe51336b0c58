#!/usr/bin/env bash
# Starts the native simulator on a free loopback port, runs a command with the
# port in QOR_TRADESIM_PORT (and, when TRADESIM_ARGS hold --control, the
# administration port in QOR_TRADESIM_CONTROL), stops the simulator and exits
# with the command's code.
#   with_tradesim.sh TRADESIM [TRADESIM_ARGS...] -- COMMAND [ARGS...]
set -uo pipefail
tradesim=$1
shift
simArgs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  simArgs+=("$1")
  shift
done
[ $# -gt 1 ] || { echo "usage: with_tradesim.sh TRADESIM [ARGS...] -- COMMAND [ARGS...]" >&2; exit 2; }
shift

[ -x "$tradesim" ] || { echo "FAIL: the native simulator $tradesim is not built" >&2; exit 1; }
log=$(mktemp "${TMPDIR:-/tmp}/qor-tradesim.XXXXXX")
"$tradesim" --listen 127.0.0.1:0 "${simArgs[@]}" >"$log" 2>&1 &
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
# With --control, the administration port too (QOR_TRADESIM_CONTROL).
control=""
if [[ " ${simArgs[*]} " == *" --control "* ]]; then
  for _ in $(seq 100); do
    control=$(sed -n 's/^tradesim: control port [0-9.]*:\([0-9][0-9]*\)$/\1/p' "$log")
    [ -n "$control" ] && break
    sleep 0.1
  done
fi
QOR_TRADESIM_PORT=$port QOR_TRADESIM_CONTROL=$control "$@"
