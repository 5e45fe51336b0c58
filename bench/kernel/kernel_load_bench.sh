#!/usr/bin/env bash
# The kernel's load after login for generated desks of several sizes:
#   bench/kernel/kernel_load_bench.sh WIN_BUILD_DIR NATIVE_BUILD_DIR [SUB_ACCOUNTS...]
# (default sizes 100 300 1000). Each desk is made by bench/desk.sh: the demo
# data with administrator 8001's groups filled up to the size.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
win_build=$(cd "$1" && pwd)
native_build=$(cd "$2" && pwd)
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 300 1000)

source "$source_dir/bench/desk.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kernel-load-bench.XXXXXX")
trap 'stop_desk_sim; rm -rf "$work"' EXIT

for size in "${sizes[@]}"; do
  make_desk "$source_dir" "$size" "$work/data-$size"
  start_desk_sim "$native_build/tradesim/tradesim" "$work/data-$size" "$work/tradesim-$size.log"
  echo "== desk of $size sub-accounts"
  QOR_WINE_DIR="$win_build/wine" "$source_dir/scripts/wine-run" \
    "$win_build/bin/kernel_load_bench.exe" --port "$desk_port" --seconds 900
  stop_desk_sim
done
