#!/usr/bin/env bash
# Runs the kernel's login test against the native simulator: starts tradesim on
# a free loopback port, runs the Windows test program under Wine with the port
# in QOR_TRADESIM_PORT, and stops the simulator again.
#   kernel_login_test.sh SOURCE_DIR TRADESIM WINE_RUN PROGRAM.exe OUTPUT_DIR
set -uo pipefail
src=$1 tradesim=$2 wine_run=$3 program=$4 out=$5
mkdir -p "$out"
log=$out/tradesim.log

[ -x "$tradesim" ] || { echo "FAIL: $tradesim not built" >&2; exit 1; }
[ -f "$program" ] || { echo "FAIL: $program not built" >&2; exit 1; }

"$tradesim" --listen 127.0.0.1:0 --data "$src/tradesim/data" >"$log" 2>&1 &
sim=$!
stop() { kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; }
trap stop EXIT

port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^tradesim listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")
  [ -n "$port" ] && break
  kill -0 "$sim" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || { echo "FAIL: tradesim did not start" >&2; cat "$log" >&2; exit 1; }

QOR_TRADESIM_PORT=$port "$wine_run" "$program"
