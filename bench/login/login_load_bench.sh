#!/usr/bin/env bash
# The load after login through the program's own login dialog, for generated
# desks of several sizes:
#   bench/login/login_load_bench.sh WIN_BUILD_DIR NATIVE_BUILD_DIR [SUB_ACCOUNTS...]
# (default size 1000). Each desk is made by bench/desk.sh, as for the kernel's
# load benchmark; login_load_bench.exe runs in a program directory made as the
# driven tests make it (libraries, skins, one server group with the simulator).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
win_build=$(cd "$1" && pwd)
native_build=$(cd "$2" && pwd)
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000)

dir=$win_build/wine bin=$win_build/bin
source "$src/bench/desk.sh"
source "$src/tests/monitor/gui/driven.sh"  # make_program

work=$(mktemp -d "${TMPDIR:-/tmp}/login-load-bench.XXXXXX")
trap 'stop_desk_sim; rm -rf "$work"' EXIT

for size in "${sizes[@]}"; do
  make_desk "$src" "$size" "$work/data-$size"
  start_desk_sim "$native_build/tradesim/tradesim" "$work/data-$size" "$work/tradesim-$size.log"
  port=$desk_port
  make_program "$work/program" login_load_bench.exe 本地模拟
  echo "== desk of $size sub-accounts"
  QOR_WINE_DIR="$dir" "$src/scripts/wine-run" "$work/program/login_load_bench.exe" --seconds 900
  stop_desk_sim
done
