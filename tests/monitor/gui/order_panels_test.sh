#!/usr/bin/env bash
# The order panels of the trading page against the simulator, driven as a
# person would: a sub-account chosen on the default page; on 交易下单 the
# lightning panel takes a typed contract and shows the simulator's five
# levels and limits, the prices its buttons would trade at and the lots the
# account can open; a click on a price takes it; with 一键下单 a one-lot buy
# at 对手价 trades and shows in the orders and positions windows, and the
# account's figures equal the service's. A locked panel keeps its contract
# when another window announces one.
# Screenshots go to OUTPUT_DIR/shots. Run by with_tradesim.sh with --control
# and a still market (--tick-ms 0).
#   order_panels_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
control=${QOR_TRADESIM_CONTROL:?run through with_tradesim.sh with --control}
source "$(dirname "$0")/driven.sh"
main_title='8001 - Kestrel'
source "$(dirname "$0")/desk_driving.sh"

list=1133
panel=闪电手下单
account=1000001

# The text of a book cell (0..11 prices from the upper limit down, 12..23 volumes).
book() { probe $panel book "$1" | sed -n 1p; }
book_at() { probe $panel book "$1" | sed -n 2p; }
reads() { [ "$(probe "$1" "$2")" = "$3" ]; }

rm -rf "$out"
make_program "$out/kestrel" QorAdmin.exe 本地模拟
# 一键下单: the panel's orders go out without a question.
printf '[param]\r\nNoConfirm=1\r\n' >>"$out/kestrel/qoradmin.ini"
mkdir -p "$out/shots"
log_in

# The sub-account on the default page, then the trading page.
row=$(row_of 子账号 1 $account) || stop_on_failure "no row of $account"
click_row 子账号 "$row"
# The desk's screen: the main window over the whole display.
x windowmove "$main" 0 0 windowsize "$main" 1280 1000
sleep 1
click_main $(probe "$main_title" 1024 item 2)
wait_until probe $panel 1047 >/dev/null || stop_on_failure "no $panel on the trading page"
wait_until reads $panel 1117 "账号 $account 陈晨" ||
  stop_on_failure "the panel names '$(probe $panel 1117)', not $account"

# A still quote with five levels a tick apart and new limits, on a contract
# no order rests on.
steer quote ag2512 8800 8801 8800 9000 8600
read -r X Y <<<"$(centre_of $panel 1047 screen)"
x windowraise "$main" 2>/dev/null
x mousemove --sync $((X - 20)) "$Y" click 1
sleep 0.3
x type --delay 80 ag2512
wait_until reads $panel 1047 ag2512 || stop_on_failure "the box reads '$(probe $panel 1047)'"
# The book equals the simulator's: the limits, then each level's price and lots.
service_book() {
  local reply side k level
  reply=$(admin book ag2512)
  echo "$(sed -n 's/.* upper=\([^ ]*\).*/\1/p' <<<"$reply") \
$(sed -n 's/.* lower=\([^ ]*\).*/\1/p' <<<"$reply")"
  for side in bids asks; do
    for k in 1 2 3 4 5; do
      level=$(sed -n "s/.* $side=\([^ ]*\).*/\1/p" <<<"$reply" | cut -d, -f$k)
      echo "$side $k ${level%@*} ${level#*@}"
    done
  done
}
panel_book() {
  local k
  echo "$(book 0) $(book 11)"
  for k in 1 2 3 4 5; do echo "bids $k $(book $((5 + k))) $(book $((17 + k)))"; done
  for k in 1 2 3 4 5; do echo "asks $k $(book $((6 - k))) $(book $((18 - k)))"; done
}
same_book() { [ "$(service_book)" = "$(panel_book)" ]; }
wait_until same_book || {
  diff <(service_book) <(panel_book) >&2
  stop_on_failure "the panel's book is not the simulator's"
}
# 对手价: a buy at the ask, a sell at the bid.
[ "$(book 24)|$(book 25)" = "8801|8800" ] ||
  stop_on_failure "the buttons show $(book 24) and $(book 25)"
openable() {
  local buy sell
  buy=$(probe $panel 1120) sell=$(probe $panel 1119)
  [[ "$buy" =~ ^[1-9][0-9]*$ ]] && [[ "$sell" =~ ^[1-9][0-9]*$ ]]
}
wait_until openable ||
  stop_on_failure "the openable lots read '$(probe $panel 1120)' and '$(probe $panel 1119)'"
shot panel

# A click on bid 1 takes its price; both buttons then trade at it.
click_main $(book_at 6)
wait_until reads $panel 1058 8800 || stop_on_failure "the price reads '$(probe $panel 1058)'"
[ "$(book 24)|$(book 25)" = "8800|8800" ] ||
  stop_on_failure "at 8800 the buttons show $(book 24) and $(book 25)"
press $panel 1029  # 复位: back to 对手价
wait_until reads $panel 1058 对手价 || stop_on_failure "复位 left the price '$(probe $panel 1058)'"

# One lot bought at 对手价: it trades at the ask and lands in the lists.
before=$(admin funds $account)
press $panel 1027
bought() {
  local r
  for ((r = 0; r < $(rows 持仓); r++)); do
    [ "$(cell 持仓 $r 1)|$(cell 持仓 $r 2)|$(cell 持仓 $r 4)" = "ag2512|买|1" ] && return 0
  done
  return 1
}
wait_until bought || stop_on_failure "no long ag2512 position of 1 lot after the buy"
click_main $(probe 委托 1024 item 1)
traded() {
  local r
  for ((r = 0; r < $(rows 委托); r++)); do
    [ "$(cell 委托 $r 1)|$(cell 委托 $r 2)|$(cell 委托 $r 3)|$(cell 委托 $r 8)" = \
      "ag2512|买入|开仓|已成交" ] && return 0
  done
  return 1
}
wait_until traded || stop_on_failure "the buy is not 已成交 under 当日委托"
[ "$(admin funds $account)" != "$before" ] || stop_on_failure "the service booked nothing"
shot bought

# 锁定: a click on a position announces its contract to every panel; the
# locked one keeps its own.
press $panel 1089
wait_until reads $panel 1089 锁定 && [ "$(probe $panel 1089 checked)" = 1 ] ||
  stop_on_failure "锁定 is not checked"
r=$(row_of 持仓 1 cu2508) || stop_on_failure "no cu2508 position"
click_row 持仓 "$r"
sleep 1
[ "$(probe $panel 1047)" = ag2512 ] || stop_on_failure "the locked panel took $(probe $panel 1047)"
press $panel 1089
click_row 持仓 "$r"
wait_until reads $panel 1047 cu2508 || stop_on_failure "the unlocked panel reads '$(probe $panel 1047)'"

# The ladder: one row per tick between the limits, 8900 down to 8700.
ladder=快鼠点价下单
steer quote ag2512 8800 8801 8800 8900 8700
read -r X Y <<<"$(centre_of $ladder 1047 screen)"
x mousemove --sync $((X - 20)) "$Y" click 1
sleep 0.3
x key End shift+Home  # over the contract another window announced
x type --delay 80 ag2512
wait_until reads $ladder 1047 ag2512 || stop_on_failure "the ladder's box reads '$(probe $ladder 1047)'"
ladder_rows() { [ "$(probe $ladder $list rows)" = 201 ]; }
wait_until ladder_rows || stop_on_failure "the ladder has $(probe $ladder $list rows) rows, not 201"
# Row 0 the upper limit, row 200 the lower, row 100 bid 1 at the last price:
# the level marker, the last-price mark and the colour code, then the price.
[ "$(cell $ladder 0 2)|$(cell $ladder 100 2)|$(cell $ladder 99 2)|$(cell $ladder 200 2)" = \
  "rnr8900|abb8800|gnr8801|fng8700" ] ||
  stop_on_failure "the ladder reads $(cell $ladder 0 2) $(cell $ladder 100 2) $(cell $ladder 99 2) $(cell $ladder 200 2)"
[ "$(cell $ladder 100 1)|$(cell $ladder 99 3)|$(cell $ladder 100 3)" = "10|10|" ] ||
  stop_on_failure "the ladder's volumes read $(cell $ladder 100 1) $(cell $ladder 99 3)"
shot ladder
# The column's x on the screen: the hidden column, 买入栏 and 价格 lie before 卖出栏.
ladder_x() {
  local left _t _r _b
  read -r left _t _r _b <<<"$(probe $ladder $list screen)"
  echo $((left + $(probe $ladder $list colwidth 0) + $(probe $ladder $list colwidth 1) +
    ($1 == 3 ? $(probe $ladder $list colwidth 2) : 0) + 20))
}
ladder_double_click() {
  local _X Y
  read -r _X Y <<<"$(probe $ladder $list row "$1")"
  x windowraise "$main" windowfocus --sync "$main" 2>/dev/null
  x mousemove --sync "$(ladder_x "$2")" "$Y" click --repeat 2 --delay 80 1
  sleep 0.5
}
orders_now() { rows 委托; }
before=$(orders_now)
# A sell at bid 1 (row 100) trades at once.
ladder_double_click 100 3
sold() {
  local r
  for ((r = 0; r < $(rows 委托); r++)); do
    [ "$(cell 委托 $r 1)|$(cell 委托 $r 2)|$(cell 委托 $r 4)|$(cell 委托 $r 8)" = \
      "ag2512|卖出|8800|已成交" ] && return 0
  done
  return 1
}
wait_until sold || stop_on_failure "the ladder's sell at 8800 is not 已成交"
[ "$(orders_now)" = $((before + 1)) ] || stop_on_failure "the ladder sent $(( $(orders_now) - before )) orders"

# A double click on the long position announces its sell close: the ladder
# is armed to sell, and a double click in 买入栏 sends nothing.
r=$(for ((i = 0; i < $(rows 持仓); i++)); do
  [ "$(cell 持仓 $i 1)|$(cell 持仓 $i 2)" = "ag2512|买" ] && echo $i; done | head -1)
[ -n "$r" ] || stop_on_failure "no long ag2512 position"
double_click_row 持仓 "$r"
sleep 0.5
before=$(orders_now)
ladder_double_click 99 1
sleep 1
[ "$(orders_now)" = "$before" ] || stop_on_failure "the armed ladder bought"

# 居中 keeps the last price in view, but not while the pointer rests on the
# ladder: the rows stay where they are until it leaves.
[ "$(probe $ladder 1088 checked)" = 1 ] || press $ladder 1088
centred() { [ "$(probe $ladder 1088 checked)" = 1 ]; }
wait_until centred || stop_on_failure "居中 is not checked"
top=$(probe $ladder $list top)
read -r _X Y <<<"$(probe $ladder $list row 100)"
x mousemove --sync "$(ladder_x 1)" "$Y"
sleep 0.5
steer quote ag2512 8860 8861 8860
sleep 1
[ "$(probe $ladder $list top)" = "$top" ] ||
  stop_on_failure "the ladder moved from row $top to $(probe $ladder $list top) under the pointer"
shot ladder-held
click_main $(centre_of $panel 1029 screen)  # the pointer leaves for the panel's 复位
moved() { [ "$(probe $ladder $list top)" != "$top" ]; }
wait_until moved || stop_on_failure "the ladder did not catch up with the last price"

# The figures on 账户监控 equal the service's.
click_main $(probe "$main_title" 1024 item 1)
funds=$(admin funds $account)
figure() { echo "$funds" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
same() {
  local row
  row=$(row_of 子账号 1 $account) || return 1
  for pair in "4 balance" "9 closeprofit" "11 margin" "12 commission"; do
    read -r column field <<<"$pair"
    [ "$(cell 子账号 "$row" "$column")" = "$(figure "$field")" ] || return 1
  done
}
wait_until same || {
  row=$(row_of 子账号 1 $account)
  for pair in "4 balance" "9 closeprofit" "11 margin" "12 commission"; do
    read -r column field <<<"$pair"
    echo "$field: shown $(cell 子账号 "$row" "$column"), service $(figure "$field")" >&2
  done
  stop_on_failure "the figures of $account differ from the service's ($funds)"
}

# 系统 > 退出.
main_menu Down Down Down Return
"$gui" wait "$dir" '^确认$' 20 "$pid" >/dev/null && x key Return
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "Kestrel ended with $code"
echo "order panels: book, buttons, openable lots, a click on a price, a buy at 对手价 traded, lock, figures equal the service's"
