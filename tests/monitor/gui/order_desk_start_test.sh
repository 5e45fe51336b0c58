#!/usr/bin/env bash
# The program's start-up makes the order desk before the login and keeps it in
# the kernel: after a login against the simulator (desk_host.exe: QorAdmin's
# start-up logging in through the bridge) the program's kernel holds the desk,
# an order placed through it reaches the service and comes back as an order
# return, and the program ends cleanly with the desk torn down after the kernel.
# Run by with_tradesim.sh (QOR_TRADESIM_PORT).
#   order_desk_start_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
source "$src/tests/monitor/gui/driven.sh"

rm -rf "$out"
make_program "$out/program" desk_host.exe 本地模拟
mkdir -p "$out/program/users/8001"
printf '[param]\r\nNoConfirm=1\r\n' >"$out/program/users/8001/qoradmin.ini"

QOR_WINE_DIR=$dir "$src/scripts/wine-run" "$out/program/desk_host.exe" "$(winepath_of "$out/result.txt")"
code=$?
result=$(tr -d '\r' <"$out/result.txt" 2>/dev/null)
expected_start=$'before login yes\ndesk yes\nplaced 1\norder back '
case $result in
  "$expected_start"*$'\nexit 0') ;;
  *) fail "the program's order desk: expected the desk before and after the login, an order placed and back, exit 0; got:
$result" ;;
esac
[ "$code" -eq 0 ] || fail "desk_host ended with $code"
echo "ok: $(echo "$result" | tr '\n' ';')"
