#!/usr/bin/env bash
# The quotes window on the trading page against the simulator, driven as a
# person would: the exchange tab lists that exchange's contracts; a new last
# price shows in its row and the cell flashes; 加入自选一 writes [Block1] of
# Usrblock.ini and the list shows on 自选一, after a restart too; a double
# click on an ask buys the contract's default volume (the user's
# DefaultOpenVolume); 删除 takes the favourite out again.
# Screenshots go to OUTPUT_DIR/shots. Run by with_tradesim.sh with --control
# and a still market (--tick-ms 0).
#   quotes_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
control=${QOR_TRADESIM_CONTROL:?run through with_tradesim.sh with --control}
source "$(dirname "$0")/driven.sh"
main_title='8001 - Kestrel'
source "$(dirname "$0")/desk_driving.sh"

quotes=报价
list=1133
ini_value() {
  tr -d '\r' <"$1" 2>/dev/null | awk -v section="[$2]" -v key="$3" '
    /^\[/ { inside = tolower($0) == tolower(section) }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2) }'
}
instruments() {
  local count r
  count=$(rows $quotes)
  for ((r = 0; r < count; r++)); do cell $quotes $r 0; done | tr '\n' ' '
}

rm -rf "$out"
make_program "$out/kestrel" QorAdmin.exe 本地模拟
# A double click on a price places its order at once; silver opens 2 lots.
printf '[param]\r\nNoConfirm=1\r\nDblclkToOrder=1\r\n' >>"$out/kestrel/qoradmin.ini"
mkdir -p "$out/shots" "$out/kestrel/users/8001"
printf '[DefaultOpenVolume]\r\nag=2\r\n' >"$out/kestrel/users/8001/qoradmin.ini"
log_in
x windowmove "$main" 0 0 windowsize "$main" 1280 1000
sleep 1
click_main $(probe "$main_title" 1024 item 2)
wait_until probe $quotes $list rows >/dev/null || stop_on_failure "no $quotes window on 交易下单"

# 上海期货: the simulator's SHFE contracts, in the contract table's (sorted) order.
expected="$(awk '$1 == "SHFE" { print $2 }' "$src/tradesim/data/instruments.tsv" | LC_ALL=C sort -f | tr '\n' ' ')"
shfe() { [ "$(instruments)" = "$expected" ]; }
wait_until shfe || stop_on_failure "上海期货 lists '$(instruments)', not '$expected'"

# A new last price: its row shows it, and the cell flashes.
row=$(row_of $quotes 0 ag2512) || stop_on_failure "no row of ag2512"
steer price ag2512 8850
shows() { [ "$(cell $quotes "$row" 2)" = 8850 ]; }
wait_until shows || stop_on_failure "the last price of ag2512 reads '$(cell $quotes "$row" 2)'"
read -r X Y <<<"$(probe $quotes $list cellat "$row" 2)"
shot flash
flash=$(pixel "$out/shots/flash.png" $((X - 25)) "$Y")
[ "$flash" = "58 74 16" ] || stop_on_failure "the last price's cell is $flash, not the flash colour"
sleep 2.5
shot after_flash
calm=$(pixel "$out/shots/after_flash.png" $((X - 25)) "$Y")
[ "$calm" != "58 74 16" ] || stop_on_failure "the cell still flashes after 2.5 s"

# 加入自选一 from the row's context menu; the file and the tab follow.
read -r X Y <<<"$(probe $quotes $list row "$row")"
x windowraise "$main" 2>/dev/null
context_menu "$X" "$Y" 1
saved() { [ "$(ini_value "$out/kestrel/users/8001/Usrblock.ini" Block1 I1)" = ag2512 ]; }
wait_until saved || stop_on_failure "Usrblock.ini holds no ag2512 in [Block1]"
click_main $(probe $quotes 1024 item 4)
favourite() { [ "$(instruments)" = "ag2512 " ]; }
wait_until favourite || stop_on_failure "自选一 lists '$(instruments)'"
shot favourites

# The list outlives the program: 系统 > 退出, a new login, 自选一 again.
main_menu Down Down Down Return
"$gui" wait "$dir" '^确认$' 20 "$pid" >/dev/null && x key Return
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "Kestrel ended with $code"
log_in
x windowmove "$main" 0 0 windowsize "$main" 1280 1000
sleep 1
click_main $(probe "$main_title" 1024 item 2)
wait_until probe $quotes $list rows >/dev/null || stop_on_failure "no $quotes window after the restart"
click_main $(probe $quotes 1024 item 4)
wait_until favourite || stop_on_failure "after the restart 自选一 lists '$(instruments)'"

# A double click on silver's ask, for a sub-account chosen on the page
# 账户监控: its default 2 lots bought at the ask, traded, in the positions window.
click_main $(probe "$main_title" 1024 item 1)
wait_until row_of 子账号 1 1000001 >/dev/null || stop_on_failure "no row of 1000001 on 账户监控"
row=$(row_of 子账号 1 1000001)
click_row 子账号 "$row"
click_main $(probe "$main_title" 1024 item 2)
click_main $(probe $quotes 1024 item 0)
wait_until shfe || stop_on_failure "上海期货 lists '$(instruments)' after the restart"
row=$(row_of $quotes 0 ag2512)
ask=$(cell $quotes "$row" 6)
read -r X Y <<<"$(probe $quotes $list cellat "$row" 6)"
x windowraise "$main" windowfocus --sync "$main" 2>/dev/null
x mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1
held() {
  local r
  r=$(row_of 持仓 1 ag2512) || return 1
  [ "$(cell 持仓 "$r" 2)" = 买 ] && [ "$(cell 持仓 "$r" 4)" = 2 ] && [ "$(cell 持仓 "$r" 6)" = "$ask" ]
}
wait_until held || stop_on_failure "the double click on the ask $ask left no long ag2512 of 2 lots at it"
shot bought
click_main $(probe $quotes 1024 item 4)
wait_until favourite || stop_on_failure "自选一 lists '$(instruments)'"

# 删除 takes it out of the list and the file.
read -r X Y <<<"$(probe $quotes $list row 0)"
context_menu "$X" "$Y" d
emptied() { [ "$(rows $quotes)" = 0 ] && [ -z "$(ini_value "$out/kestrel/users/8001/Usrblock.ini" Block1 I1)" ]; }
wait_until emptied || stop_on_failure "删除 left $(rows $quotes) rows"

# 系统 > 退出.
main_menu Down Down Down Return
"$gui" wait "$dir" '^确认$' 20 "$pid" >/dev/null && x key Return
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "Kestrel ended with $code"
echo "quotes: 上海期货's contracts, a new last price shown and flashed, 加入自选一 kept over a restart, a double click on the ask buying the default 2 lots, 删除, with Usrblock.ini"
