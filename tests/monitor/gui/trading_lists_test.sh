#!/usr/bin/env bash
# The orders and positions windows of the default page against the simulator,
# driven as a person would: a sub-account clicked in the list shows its
# positions and orders; a quick close of a queued contract lands under 可撤;
# 按对价改单 cancels it and enters the rest again; a double click cancels by
# hand; 全撤 on a main account is refused; once the queue is let go the
# positions follow the trades, 平100% closes the rest, and the account's
# figures equal the service's. A risk-control notice comes up in its pop-up;
# the risk records hold it and a risk record; the operations log lists what
# was done. The trade
# log holds the manual and the automatic cancels.
# Screenshots go to OUTPUT_DIR/shots. Run by with_tradesim.sh with --control
# and a still market (--tick-ms 0), so that the figures can be compared.
#   trading_lists_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR TALLYVIEW
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4 tallyview=$5
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
control=${QOR_TRADESIM_CONTROL:?run through with_tradesim.sh with --control}
source "$(dirname "$0")/driven.sh"
main_title='8001 - Kestrel'
source "$(dirname "$0")/desk_driving.sh"

list=1133
account=1000001  # holds cu2508 long 2 (yesterday's) and rb2510 short 10 (today's)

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
# The task engine's window comes and goes by itself when every task ended well.
tasks_done() {
  sleep 1
  wait_until hidden '^批量任务$' || stop_on_failure "the tasks did not end"
}
rb_row() { row_of 持仓 1 rb2510; }
has_rows() { [ "$(rows "$1")" = "$2" ]; }

rm -rf "$out"
make_program "$out/kestrel" QorAdmin.exe 本地模拟
# Quick closes that do not chase the price: each task ends once its order is in.
printf '[param]\r\nTimeOutE=0\r\n' >>"$out/kestrel/qoradmin.ini"
mkdir -p "$out/shots"
log_in

# The default page's lower panes are the orders and the positions windows,
# empty until an account is chosen.
wait_until has_rows 委托 0 || stop_on_failure "no orders window on the default page"
has_rows 持仓 0 || stop_on_failure "no positions window on the default page"

# A click on the sub-account's row: its two positions, the short one in its cells.
row=$(row_of 子账号 1 $account) || stop_on_failure "no row of $account"
click_row 子账号 "$row"
wait_until has_rows 持仓 2 || stop_on_failure "$account shows $(rows 持仓) positions, not 2"
r=$(rb_row) || stop_on_failure "no rb2510 position"
for expected in "2 卖" "3 今仓" "4 10" "5 10" "11 投机"; do
  read -r column text <<<"$expected"
  [ "$(cell 持仓 "$r" "$column")" = "$text" ] ||
    stop_on_failure "rb2510 column $column reads '$(cell 持仓 "$r" "$column")', not '$text'"
done
# 当日委托 holds the order that opened it today; 可撤 nothing.
has_rows 委托 0 || stop_on_failure "可撤 shows $(rows 委托) orders"
click_main $(probe 委托 1024 item 1)
wait_until has_rows 委托 1 || stop_on_failure "当日委托 shows $(rows 委托) orders, not 1"
[ "$(cell 委托 0 1)" = rb2510 ] && [ "$(cell 委托 0 8)" = 已成交 ] ||
  stop_on_failure "today's order reads '$(cell 委托 0 1)' '$(cell 委托 0 8)'"
click_main $(probe 委托 1024 item 0)
wait_until has_rows 委托 0 || stop_on_failure "可撤 came back with $(rows 委托) orders"

# The quick-close buttons follow the selected position: one lot (the
# contract's close volume), 30 %, 50 % and 100 % of its ten lots.
steer queue rb2510 on
click_row 持仓 "$r"
labels() {
  [ "$(probe 持仓 1027)|$(probe 持仓 1028)|$(probe 持仓 1029)|$(probe 持仓 1030)" = "平1手|平3手|平5手|平10手" ]
}
wait_until labels ||
  stop_on_failure "the quick closes read $(probe 持仓 1027) $(probe 持仓 1028) $(probe 持仓 1029) $(probe 持仓 1030)"
shot labels

# 平3手 while the contract queues: the close stays under 可撤 and holds 3 lots.
press 持仓 1028
tasks_done
wait_until has_rows 委托 1 || stop_on_failure "the quick close is not under 可撤"
[ "$(cell 委托 0 1)|$(cell 委托 0 2)|$(cell 委托 0 3)|$(cell 委托 0 5)" = "rb2510|买入|平今|3" ] ||
  stop_on_failure "the close reads $(cell 委托 0 1) $(cell 委托 0 2) $(cell 委托 0 3) $(cell 委托 0 5)"
first=$(cell 委托 0 10)
available() { r=$(rb_row) && [ "$(cell 持仓 "$r" 5)" = "$1" ]; }
wait_until available 7 || stop_on_failure "the held lots did not leave 可用"

# 按对价改单: the order is cancelled and its rest entered again at the ask.
click_row 委托 0
press 委托 1029
answer_box 确认 按对手价重新下单
tasks_done
replaced() { has_rows 委托 1 && [ "$(cell 委托 0 10)" != "$first" ] && [ "$(cell 委托 0 5)" = 3 ]; }
wait_until replaced || stop_on_failure "按对价改单 left '$(cell 委托 0 10)' (was $first) under 可撤"
second=$(cell 委托 0 10)
shot repriced

# A double click cancels by hand, at once (DirectCancelOrder).
double_click_row 委托 0
wait_until has_rows 委托 0 || stop_on_failure "the double click left $(rows 委托) orders under 可撤"
wait_until available 10 || stop_on_failure "the cancelled close still holds lots"

# 全撤 for a main account is refused.
row=$(row_of 主账号 1 M001) || stop_on_failure "no row of M001"
click_row 主账号 "$row"
press 委托 1042
answer_box 错误 不允许直接使用主账号撤单

# Back to the sub-account with the queue let go: 平100% closes all ten lots.
steer queue rb2510 off
row=$(row_of 子账号 1 $account) || stop_on_failure "no row of $account"
click_row 子账号 "$row"
wait_until has_rows 持仓 2 || stop_on_failure "$account shows $(rows 持仓) positions again"
click_row 持仓 "$(rb_row)"
wait_until labels || stop_on_failure "the quick closes read $(probe 持仓 1030) for 10 lots"
press 持仓 1030
tasks_done
closed() { has_rows 持仓 1 && [ "$(cell 持仓 0 1)" = cu2508 ]; }
wait_until closed || stop_on_failure "after 平100% the positions are $(rows 持仓): $(cell 持仓 0 1)"
shot closed

# The account's figures equal the service's: equity, close profit, margin
# and commission of its row against the administration port's funds.
funds=$(admin funds $account)
figure() { echo "$funds" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
row=$(row_of 子账号 1 $account)
same() {
  for pair in "4 balance" "9 closeprofit" "11 margin" "12 commission"; do
    read -r column field <<<"$pair"
    [ "$(cell 子账号 "$row" "$column")" = "$(figure "$field")" ] || return 1
  done
}
wait_until same || {
  for pair in "4 balance" "9 closeprofit" "11 margin" "12 commission"; do
    read -r column field <<<"$pair"
    echo "$field: shown $(cell 子账号 "$row" "$column"), service $(figure "$field")" >&2
  done
  stop_on_failure "the figures of $account differ from the service's ($funds)"
}

# A risk record about the account (it goes to the risk records below), then
# a risk-control notice: the 风控通知 pop-up comes up with it on top.
record_text=持仓风险度超过警戒线
notice_text=保证金不足请追加
steer risk $account $record_text
steer alert $account $notice_text
notice=$("$gui" wait "$dir" '^风控通知$' 20 "$pid") || stop_on_failure "no 风控通知 pop-up"
wait_until has_rows 风控通知 1 || stop_on_failure "the pop-up shows $(rows 风控通知) notices"
[ "$(cell 风控通知 0 1)|$(cell 风控通知 0 3)" = "$account|$notice_text" ] ||
  stop_on_failure "the notice reads '$(cell 风控通知 0 1)' '$(cell 风控通知 0 3)'"
shot notice
# The user clicks it and presses Escape: it hides.
read -r X Y <<<"$(centre_of 风控通知 $list screen)"
x mousemove --sync "$X" "$Y" click 1
sleep 0.5
x key Escape
wait_until hidden '^风控通知$' || stop_on_failure "Escape left the pop-up shown"

# The page 账户监控: both at the end of the risk records (the window is made
# now, so they are in arrival order), and the operations log with what was
# done here, oldest first: 平3手, the re-price, the manual cancel and 平100%.
click_main $(probe "$main_title" 1024 item 1)
last_risks() {
  local n
  n=$(rows 风控记录) || return 1
  [ "$n" -ge 2 ] || return 1
  echo "$(cell 风控记录 $((n - 2)) 1)|$(cell 风控记录 $((n - 2)) 2)|$(cell 风控记录 $((n - 2)) 3)|$(cell 风控记录 $((n - 1)) 3)"
}
risks() { [ "$(last_risks)" = "$account|陈晨|$record_text|$notice_text" ]; }
wait_until risks || stop_on_failure "the risk records end with '$(last_risks)'"
operations() {
  local count r types=""
  count=$(rows 操作记录) || return 1
  for ((r = 0; r < count; r++)); do types="$types $(cell 操作记录 $r 1)"; done
  echo "${types# }"
}
logged() { [ "$(operations)" = "平仓 改单 撤单 平仓" ]; }
wait_until logged || stop_on_failure "the operations log reads '$(operations)'"
[ "$(cell 操作记录 1 12)" = "$first" ] && [ "$(cell 操作记录 2 12)" = "$second" ] ||
  stop_on_failure "the logged re-price and cancel name $(cell 操作记录 1 12) and $(cell 操作记录 2 12)"
shot monitoring

# 系统 > 退出.
main_menu Down Down Down Return
answer_box 确认
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "Kestrel ended with $code"

# The trade log: the automatic cancel of the re-price and the manual one.
log=$(ls "$out"/kestrel/users/8001/tradelog/*.qhl 2>/dev/null | head -1)
[ -n "$log" ] || fail "no trade log"
lines=$("$tallyview" -u "$log")
grep -qP "\t3013\t$first\|自动" <<<"$lines" || fail "no automatic cancel of $first in the trade log"
grep -qP "\t3013\t$second\|手动" <<<"$lines" || fail "no manual cancel of $second in the trade log"
# The closes the task engine sent: 3 lots, the same 3 again after the
# re-price's cancel, and the whole 10 (buy, close today, speculation).
for lots in 3 3 10; do
  grep -qP "\t3011\trb2510\|0\|3\|1\|[0-9.]+\|$lots\|自动" <<<"$lines" || fail "no close of $lots lots in the trade log"
done
[ "$(grep -cP '\t3011\trb2510\|0\|3\|1\|[0-9.]+\|3\|自动' <<<"$lines")" = 2 ] ||
  fail "the trade log does not hold the two 3-lot closes"
echo "trading lists: positions and orders of $account, quick close, 按对价改单, manual cancel, main account refused, figures equal the service's"
