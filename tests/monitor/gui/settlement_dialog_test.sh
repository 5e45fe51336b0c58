#!/usr/bin/env bash
# The settlement dialog "结算单查询" of QorAdmin.exe against the simulator,
# driven as a person would: logged in, a sub-account picked in the monitor, 查询 >
# 结算单 opens the dialog on the daily kind; 查询 shows that account's statement
# of the trade date; 月结单 shows the month list, whose first month's statement
# is shown; a month without statements shows the no-statement notice. Run by
# with_tradesim.sh (QOR_TRADESIM_PORT).
#   settlement_dialog_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
source "$src/tests/monitor/gui/driven.sh"
x() { DISPLAY=$("$src/scripts/wine-display" current "$dir") xdotool "$@"; }
# Clicks the centre of a control of the settlement dialog.
press() {
  local at
  at=$(probe '结算单查询' "$1" center) || fail "no control $1 in the settlement dialog"
  # shellcheck disable=SC2086
  "$gui" click "$dir" "$dialog" $at
  sleep 0.3
}
# Waits until the statement view's text, its line ends left out, matches the
# pattern (a case pattern).
expect_text() {
  local text=""
  for _ in $(seq 50); do
    text=$(probe '结算单查询' 1021 | tr -d '\n')
    # shellcheck disable=SC2254
    case $text in $1) return 0 ;; esac
    sleep 0.3
  done
  fail "the statement view shows '$text', expected $1"
}

rm -rf "$out"
make_program "$out/program" QorAdmin.exe 本地模拟

result=$("$src/scripts/kestrel-login" "$dir" "$out/program" "$out/shots" 8001 123456 120) ||
  fail "the login did not reach the main window: $result"
pid=$(echo "$result" | sed -n 's/^pid //p')
main=$("$gui" wait "$dir" '^8001 - Kestrel$' 10 "$pid") || fail "no main window"

# The default page's sub-account monitor: its second row is 1000002.
"$gui" click "$dir" "$main" 90 115
sleep 0.5
# 查询 > 结算单 (&S), the second item of the third menu.
"$gui" keys "$dir" "$main" F10 Right Right Down
sleep 0.5
x key --delay 150 Down Return
dialog=$("$gui" wait "$dir" '^结算单查询$' 20 "$pid") || {
  "$gui" shot "$dir" "$out/no-dialog.png"
  fail "no settlement dialog for the selected account"
}
sleep 0.5
[ "$(probe '结算单查询' 1201 checked)" = 1 ] || fail "the dialog does not start on 日结单"
[ "$(probe '结算单查询' 1203)" = "查询日期:" ] || fail "label: $(probe '结算单查询' 1203)"

# Daily: the picked date is the trade date.
press 1206
expect_text "*客户号：1000002*日期：20250612*"
[ "$(probe '结算单查询' 1206 enabled)" = 1 ] || fail "查询 stays disabled after the statement came"
"$gui" shot "$dir" "$out/daily.png" "$dialog"

# Monthly: the first month is the trade date's.
press 1202
[ "$(probe '结算单查询' 1203)" = "查询月份:" ] || fail "label: $(probe '结算单查询' 1203)"
[ "$(probe '结算单查询' 1205)" = 202506 ] || fail "first month: $(probe '结算单查询' 1205)"
press 1206
expect_text "*客户号：1000002*日期：202506*"
"$gui" shot "$dir" "$out/monthly.png" "$dialog"

# Two months back the simulator has no statement: the monthly notice.
press 1205                                          # the month list opens
x key --delay 150 Down Down Return
sleep 0.3
[ "$(probe '结算单查询' 1205)" = 202504 ] || fail "chosen month: $(probe '结算单查询' 1205)"
press 1206
expect_text " 该月无结算单，或结算单还未生成。"

press 2                                             # 关闭
sleep 0.5
"$gui" keys "$dir" "$main" alt+F4
question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing asked nothing"
"$gui" keys "$dir" "$question" Return
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "Kestrel ended with $code"
echo "settlement dialog: daily and monthly statements of the selected account, the no-statement notice"
