# Sourced by the load benchmarks: a generated desk and the simulator serving it.
#
# make_desk SOURCE_DIR SIZE DATA_DIR: DATA_DIR becomes the demo data with
# administrator 8001's groups filled up to SIZE sub-accounts; every added
# sub-account holds an earlier copper position and a rebar position opened
# today (with its order and trade).
#
# start_desk_sim TRADESIM DATA_DIR LOG: starts the simulator on a free loopback
# port with its clock stopped; sets desk_sim (its process) and desk_port.
# stop_desk_sim stops it.

make_desk() {
  local source_dir=$1 size=$2 data=$3 added i number group main
  rm -rf "$data"
  cp -r "$source_dir/tradesim/data" "$data"
  # The demo gives 8001 24 sub-accounts; the rest are added on G01..G03.
  added=$((size - 24))
  for ((i = 1; i <= added; i++)); do
    number=$((3000000 + i))
    group="G0$(((i % 3) + 1))"
    main="M00$(((i % 2) + 1))"
    printf '%s\t账户%s\t%s\t%s\t-\t111111\t222222\t1000000.00\n' \
      "$number" "$i" "$group" "$main" >>"$data/sub_accounts.tsv"
    printf '%s\tcu2508\tbuy\t1\t1\t78000\t20250610\tG%07d\t-\t-\n' "$number" "$i" >>"$data/positions.tsv"
    printf '%s\trb2510\tsell\t1\t2\t3080\ttoday\tH%07d\t-\t-\n' "$number" "$i" >>"$data/positions.tsv"
  done
}

desk_sim=""
desk_port=""

start_desk_sim() {
  local tradesim=$1 data=$2 log=$3
  "$tradesim" --listen 127.0.0.1:0 --data "$data" --tick-ms 0 >"$log" 2>&1 &
  desk_sim=$!
  desk_port=""
  for _ in $(seq 100); do
    desk_port=$(sed -n 's/^tradesim listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$log")
    [ -n "$desk_port" ] && return 0
    sleep 0.1
  done
  cat "$log" >&2
  return 1
}

stop_desk_sim() {
  [ -n "$desk_sim" ] || return 0
  kill "$desk_sim" 2>/dev/null || true
  wait "$desk_sim" 2>/dev/null || true
  desk_sim=""
}
