#!/usr/bin/env bash
# The kernel's load after login for generated desks of several sizes:
#   bench/kernel/kernel_load_bench.sh WIN_BUILD_DIR NATIVE_BUILD_DIR [SUB_ACCOUNTS...]
# (default sizes 100 300 1000). Each desk is the demo data with administrator
# 8001's groups filled up to the size: every added sub-account holds an earlier
# copper position and a rebar position opened today (with its order and trade).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
win_build=$(cd "$1" && pwd)
native_build=$(cd "$2" && pwd)
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 300 1000)

work=$(mktemp -d "${TMPDIR:-/tmp}/kernel-load-bench.XXXXXX")
sim=""
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$work"' EXIT

for size in "${sizes[@]}"; do
  data="$work/data-$size"
  cp -r "$source_dir/tradesim/data" "$data"
  # The demo gives 8001 24 sub-accounts; the rest are added on G01..G03.
  added=$((size - 24))
  for ((i = 1; i <= added; i++)); do
    number=$((3000000 + i))
    group="G0$(( (i % 3) + 1 ))"
    main="M00$(( (i % 2) + 1 ))"
    printf '%s\t账户%s\t%s\t%s\t-\t111111\t222222\t1000000.00\n' \
      "$number" "$i" "$group" "$main" >>"$data/sub_accounts.tsv"
    printf '%s\tcu2508\tbuy\t1\t1\t78000\t20250610\tG%07d\t-\t-\n' "$number" "$i" >>"$data/positions.tsv"
    printf '%s\trb2510\tsell\t1\t2\t3080\ttoday\tH%07d\t-\t-\n' "$number" "$i" >>"$data/positions.tsv"
  done
  log="$work/tradesim-$size.log"
  "$native_build/tradesim/tradesim" --listen 127.0.0.1:0 --data "$data" --tick-ms 0 >"$log" 2>&1 &
  sim=$!
  port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/^tradesim listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { cat "$log" >&2; exit 1; }
  echo "== desk of $size sub-accounts"
  QOR_WINE_DIR="$win_build/wine" "$source_dir/scripts/wine-run" \
    "$win_build/bin/kernel_load_bench.exe" --port "$port" --seconds 900
  kill "$sim" 2>/dev/null
  wait "$sim" 2>/dev/null || true
  sim=""
done
