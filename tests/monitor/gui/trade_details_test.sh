#!/usr/bin/env bash
# The trade details window on the page 账户明细, driven as a person would,
# while two sub-accounts of main account M001 trade from elsewhere (the
# simulator's order command): M001's position shows 点击查看 and its pop-up
# lists both sub-accounts, a click there selects one; an order queued in a
# sub-account is cancelled from M001's copy; 强平 of M001's position closes
# both sub-accounts' at the lower limit; each tab's export reads back as the
# rows shown; a position correction books two lots and 全部强平 closes them;
# the figures equal the service's.
# Screenshots go to OUTPUT_DIR/shots. Run by with_tradesim.sh with --control
# and a still market (--tick-ms 0).
#   trade_details_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
control=${QOR_TRADESIM_CONTROL:?run through with_tradesim.sh with --control}
source "$(dirname "$0")/driven.sh"
main_title='8001 - Kestrel'
source "$(dirname "$0")/desk_driving.sh"

details=交易明细
main_account=M001
first=1000004   # M001's, without positions or orders as the day starts
second=1000006  # the same
contract=i2509  # held long by no other sub-account of M001
orders_list=1133 trades_list=1134 positions_list=1135

# A box of the program with that title, answered with Return once its text
# was checked to hold TEXT.
answer_box() {
  local box text
  box=$("$gui" wait "$dir" "^$1\$" 20 "$pid") || stop_on_failure "no $1 box"
  sleep 0.5
  text=$(probe "$1" 65535 2>/dev/null)
  [ -z "${2:-}" ] || [[ "$text" == *"$2"* ]] || stop_on_failure "the $1 box says '$text', not '$2'"
  "$gui" keys "$dir" "$box" Return
  wait_until hidden "^$1\$" || stop_on_failure "the $1 box stayed"
}
# The trade details window's lists.
dcell() { list=$1 cell $details "$2" "$3"; }
drows() { list=$1 rows $details; }
drow_of() { list=$1 row_of $details "$2" "$3"; }
has_drows() { [ "$(drows "$1")" = "$2" ]; }
tab() { click_main $(probe $details 1024 item "$1"); }
# The row of a position: contract and side (买 / 卖).
position_row() {
  local count r
  count=$(drows $positions_list)
  for ((r = 0; r < count; r++)); do
    [ "$(dcell $positions_list $r 1)" = "$1" ] && [ "$(dcell $positions_list $r 2)" = "$2" ] &&
      { echo $r; return 0; }
  done
  return 1
}
select_account() {  # WINDOW KEY
  local row
  row=$(row_of "$1" 1 "$2") || stop_on_failure "no row of $2 in $1"
  click_row "$1" "$row"
}
# The sub-account's figures on the sub-account monitor equal the service's.
same_funds() {
  local funds row pair column field
  funds=$(admin funds "$1")
  row=$(row_of 子账号 1 "$1") || return 1
  for pair in "4 balance" "9 closeprofit" "11 margin" "12 commission"; do
    read -r column field <<<"$pair"
    [ "$(cell 子账号 "$row" "$column")" = "$(echo "$funds" | tr ' ' '\n' | sed -n "s/^$field=//p")" ] ||
      return 1
  done
}
check_funds() {
  wait_until same_funds "$1" || {
    echo "service: $(admin funds "$1")" >&2
    stop_on_failure "the figures of $1 on 子账号 differ from the service's"
  }
}
# Exports the list of the tab shown through its context menu into FILE; the
# file dialog proposes NAME_<trade day>.csv.
export_list() {  # LIST NAME FILE
  local X Y box proposed
  read -r X Y <<<"$(probe $details "$1" row 0)"
  context_menu "$X" "$Y" o
  box=$("$gui" wait "$dir" '^选择输出文件$' 20 "$pid") || stop_on_failure "no file dialog for $2"
  sleep 0.5
  proposed=$(probe 选择输出文件 1148)
  [[ "$proposed" == "$2"_*.csv ]] || stop_on_failure "the export of $2 proposes '$proposed'"
  # The file name typed over the proposed one, in the field, read back before Return.
  local path
  path=$(winepath_of "$3")
  # shellcheck disable=SC2046
  x mousemove --sync $(centre_of 选择输出文件 1148 screen) click 1
  x key ctrl+a
  x type --delay 30 "$path"
  typed() { [ "$(probe 选择输出文件 1148)" = "$path" ]; }
  wait_until typed || stop_on_failure "the file name reads '$(probe 选择输出文件 1148)'"
  "$gui" keys "$dir" "$box" Return
  wait_until hidden '^选择输出文件$' || stop_on_failure "the file dialog stayed"
  wait_until test -s "$3" || stop_on_failure "no export $3"
}
# The export's rows are the list's: every cell of every row, in order.
same_export() {  # LIST FILE
  local count columns r c line expected
  count=$(drows "$1")
  columns=$(awk -F, 'NR == 1 { print NF }' <(iconv -f GBK -t UTF-8 "$2" | tr -d '\r'))
  expected=$(
    for ((r = 0; r < count; r++)); do
      line=""
      for ((c = 0; c < columns; c++)); do line+="$(dcell "$1" $r $c),"; done
      echo "${line%,}"
    done
  )
  diff <(echo "$expected") <(iconv -f GBK -t UTF-8 "$2" | tr -d '\r' | sed -n "2,$((count + 1))p") >&2
}

rm -rf "$out"
make_program "$out/kestrel" QorAdmin.exe 本地模拟
mkdir -p "$out/shots" "$out/exports"
log_in
x windowmove "$main" 0 0 windowsize "$main" 1280 1000
sleep 1

# A still iron ore quote with new limits; each sub-account buys one lot.
steer quote $contract 720 720.5 720 760 680
steer order $first $contract buy open 1 720.5
steer order $second $contract buy open 1 720.5

# The page of the accounts over the trade details; the main account chosen.
click_main $(probe "$main_title" 1024 item 3)
wait_until probe $details $positions_list rows >/dev/null || stop_on_failure "no $details window on 账户明细"
select_account 主账号 $main_account
tab 0
long_row() { position_row $contract 买; }
wait_until long_row >/dev/null || stop_on_failure "$main_account shows no long $contract"
row=$(long_row)
[ "$(dcell $positions_list "$row" 12)" = 点击查看 ] ||
  stop_on_failure "column 明细 reads '$(dcell $positions_list "$row" 12)'"
[ "$(probe $details $positions_list colwidth 12)" -gt 0 ] ||
  stop_on_failure "column 明细 is hidden for a main account"

# The pop-up lists both sub-accounts; a click selects the second.
click_main $(probe $details $positions_list cellat "$row" 12)
wait_until visible '^明细$' || stop_on_failure "no pop-up 明细"
popup_has() { list=1133 row_of 明细 0 "$1" >/dev/null; }
wait_until popup_has $first && popup_has $second ||
  stop_on_failure "the pop-up lists $(list=1133 rows 明细) rows without both sub-accounts"
[ "$(list=1133 rows 明细)" = 2 ] || stop_on_failure "the pop-up lists $(list=1133 rows 明细) rows"
shot popup
popup_row=$(list=1133 row_of 明细 0 $second)
# shellcheck disable=SC2046
x mousemove --sync $(list=1133 probe 明细 1133 row "$popup_row") click 1
sleep 1
sub_shown() { has_drows $positions_list 1 && [ "$(dcell $positions_list 0 1)" = $contract ]; }
wait_until sub_shown || stop_on_failure "the click in the pop-up did not select $second"
[ "$(probe $details $positions_list colwidth 12)" = 0 ] ||
  stop_on_failure "column 明细 shows for a sub-account"
x key --window "$(x search --onlyvisible --name '^明细$' | head -1)" Escape 2>/dev/null

# An order queued in the first sub-account, cancelled from M001's copy.
steer queue $contract on
reply=$(admin order $first $contract sell close 1 740)
case $reply in ok*) ;; *) stop_on_failure "order: $reply" ;; esac
queued=${reply#ok }  # the service's order number, the copy's 委托号
select_account 主账号 $main_account
tab 1
press $details 1106  # 可撤
queued_row() { drow_of $orders_list 10 "$queued"; }
wait_until queued_row >/dev/null || stop_on_failure "$main_account shows no queued $contract order"
# 全部撤单 is refused for a main account.
press $details 1028
answer_box 错误 不允许直接使用主账号撤单
row=$(queued_row)
read -r X Y <<<"$(probe $details $orders_list row "$row")"
x mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1
no_queued() { ! queued_row >/dev/null; }
orders_shown() {
  local r
  for ((r = 0; r < $(drows $orders_list); r++)); do
    echo "$(dcell $orders_list $r 1) $(dcell $orders_list $r 2) $(dcell $orders_list $r 8) $(dcell $orders_list $r 10)"
  done
}
wait_until no_queued || stop_on_failure "the copy of the queued order is still cancellable: $(orders_shown)"
frozen_gone() { admin funds $first | grep -q 'frozencommission=0.00'; }
wait_until frozen_gone || stop_on_failure "the service still freezes for $first: $(admin funds $first)"
steer queue $contract off

# 强平 of M001's position once the bids are down at the lower limit: the box
# asked with 不再提示 ticked, both sub-accounts' positions closed.
steer quote $contract 680 680.5 680 760 680
tab 0
wait_until long_row >/dev/null || stop_on_failure "$main_account lost its long $contract"
click_main $(probe $details $positions_list cellat "$(long_row)" 1)
press $details 1029
box=$("$gui" wait "$dir" '^确认$' 20 "$pid") || stop_on_failure "no force-close question"
sleep 0.5
text=$(probe 确认 1021)
[[ "$text" == *选中的合约强平*该操作对全部子账号生效* ]] || stop_on_failure "the question reads '$text'"
# shellcheck disable=SC2046
x mousemove --sync $(centre_of 确认 1087 screen) click 1
sleep 0.3
[ "$(probe 确认 1087 checked)" = 1 ] || stop_on_failure "不再提示 is not ticked"
"$gui" keys "$dir" "$box" Return
wait_until hidden '^确认$' || stop_on_failure "the force-close question stayed"
long_gone() { ! long_row >/dev/null; }
wait_until long_gone || stop_on_failure "$main_account still holds its long $contract"
shot force_closed
told() { tr -d '\r' <"$out/kestrel/users/8001/qoradmin.ini" | grep -qx 'NoForceCloseNotify=1'; }
told || stop_on_failure "不再提示 did not write NoForceCloseNotify=1"

# The service booked the sells at the lower limit.
select_account 子账号 $first
tab 2
closing_trade() { [ "$(dcell $trades_list 0 1)" = $contract ] && [ "$(dcell $trades_list 0 4)" = 680 ]; }
wait_until closing_trade || stop_on_failure "the last trade of $first is $(dcell $trades_list 0 1) at $(dcell $trades_list 0 4)"
for account in $first $second; do check_funds $account; done

# A correction: two lots bought for the first sub-account at 700.
tab 0
read -r X Y <<<"$(centre_of $details $positions_list screen)"
context_menu "$X" "$Y" p
wait_until visible '^修正持仓$' || stop_on_failure "no 修正持仓 dialog"
read -r X Y <<<"$(centre_of 修正持仓 1047 screen)"
x mousemove --sync $((X - 20)) "$Y" click 1
x type --delay 60 $contract
read -r X Y <<<"$(centre_of 修正持仓 1057 screen)"
x mousemove --sync "$X" "$Y" click --repeat 2 1
x key ctrl+a
x type --delay 60 700
# A volume of 0 is refused and the dialog stays, the volume's field in focus.
read -r X Y <<<"$(centre_of 修正持仓 1058 screen)"
x mousemove --sync "$X" "$Y" click --repeat 2 1
x key ctrl+a
x type --delay 60 0
box=$(x search --onlyvisible --name '^修正持仓$' | head -1)
"$gui" keys "$dir" "$box" Return
answer_box 提示 委托数量不正确
visible '^修正持仓$' || stop_on_failure "the correction dialog closed on a volume of 0"
x key ctrl+a
x type --delay 60 2
[ "$(probe 修正持仓 1058)" = 2 ] || stop_on_failure "the volume reads '$(probe 修正持仓 1058)'"
shot correction
"$gui" keys "$dir" "$box" Return
wait_until hidden '^修正持仓$' || stop_on_failure "the correction dialog stayed"
corrected() { [ "$(dcell $positions_list "$(position_row $contract 买)" 4)" = 2 ]; }
wait_until corrected || stop_on_failure "no long $contract of 2 lots after the correction"
tab 2
patched() { [ "$(dcell $trades_list 0 6)" = 0 ] && [ "$(dcell $trades_list 0 5)" = 2 ]; }
wait_until patched || stop_on_failure "the booked trade reads order $(dcell $trades_list 0 6), $(dcell $trades_list 0 5) lots"
check_funds $first
tab 0
shot details

# Each tab's export reads back as its rows.
for t in "0 $positions_list 持仓" "1 $orders_list 当日委托" "2 $trades_list 当日成交"; do
  read -r index list_id name <<<"$t"
  tab "$index"
  [ "$index" = 1 ] && press $details 1105  # 全部
  wait_until test "$(drows "$list_id")" -gt 0 || stop_on_failure "$name is empty"
  export_list "$list_id" "${first}_$name" "$out/exports/$name.csv"
  same_export "$list_id" "$out/exports/$name.csv" || stop_on_failure "the export of $name differs"
done

tab 0

# 全部强平 on the sub-account: asked (its own question), the two lots closed.
press $details 1030
box=$("$gui" wait "$dir" '^确认$' 20 "$pid") || stop_on_failure "no question for 全部强平"
sleep 0.5
text=$(probe 确认 1021)
[[ "$text" == *强平所有持仓*可双击持仓后在下单区修改* ]] || stop_on_failure "the question reads '$text'"
"$gui" keys "$dir" "$box" Return
wait_until hidden '^确认$' || stop_on_failure "the question for 全部强平 stayed"
sub_closed() { ! position_row $contract 买 >/dev/null || [ "$(dcell $positions_list "$(position_row $contract 买)" 4)" = 0 ]; }
wait_until sub_closed || stop_on_failure "$first still holds $contract after 全部强平"
check_funds $first

# 系统 > 退出.
main_menu Down Down Down Return
"$gui" wait "$dir" '^确认$' 20 "$pid" >/dev/null && x key Return
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "Kestrel ended with $code"
echo "trade details: $main_account's position over its sub-accounts, a copy cancelled, 强平 at the lower limit, exports, a correction and 全部强平, figures equal the service's"
