#!/usr/bin/env bash
# The load after the login, through the program's own login dialog against the
# simulator, driven with mouse and keys as a person would (login_host.exe:
# QorAdmin's start-up that writes down every text the hint line is given and
# asks for the first sub-account's statement while the load runs). The hint
# line shows the connection and the kernel's progress texts word for word and
# in the order of the load; the statement comes up for confirmation as
# "结算单确认" with the service's text, is cached, and "确认" goes on to the
# main window. Started again, "退出" on the statement cancels the login and the
# program ends without a main window. Run by with_tradesim.sh (QOR_TRADESIM_PORT).
#   login_load_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
source "$src/tests/monitor/gui/driven.sh"

rm -rf "$out"
make_program "$out/program" login_host.exe 本地模拟

# Starts the host, logs in as 8001 with a dynamic password and waits for the
# statement to confirm; sets pid and box.
log_in_to_statement() {
  pid=$("$gui" start "$dir" "$out/program/login_host.exe" "$(winepath_of "$1")" statement) || fail "start"
  local login
  login=$("$gui" wait "$dir" '^Kestrel登录$' 60 "$pid") || fail "no login dialog"
  sleep 1
  "$gui" click "$dir" "$login" 400 255             # account
  "$gui" keys "$dir" "$login" End shift+Home Delete
  "$gui" type "$dir" "$login" "8001"
  "$gui" click "$dir" "$login" 400 298             # password
  "$gui" type "$dir" "$login" "123456"
  "$gui" click "$dir" "$login" 390 340             # security type: the list opens
  "$gui" keys "$dir" "$login" End Return           # 动态密码
  "$gui" click "$dir" "$login" 500 340             # code field
  "$gui" type "$dir" "$login" "778899"
  "$gui" click "$dir" "$login" 495 429             # 登录
  box=$("$gui" wait "$dir" '^结算单确认$' 60 "$pid") || fail "no statement to confirm during the load"
  sleep 1
}

# The statement shown for confirmation is the service's text of the first
# sub-account and the trade date.
log_in_to_statement "$out/hints.txt"
"$gui" shot "$dir" "$out/statement.png" "$box"
statement=$(probe '结算单确认' 1021)
case $statement in
  *"交易结算单(盯市)"*"客户号：1000001"*"日期：20250612"*) ;;
  *) fail "the statement to confirm shows: $statement" ;;
esac
# The reader starts at the top of the text, nothing selected.
[ "$(probe '结算单确认' 1021 view)" = "0 0 0" ] ||
  fail "the statement opens at line, selection: $(probe '结算单确认' 1021 view)"
"$gui" keys "$dir" "$box" Return                   # 确认
main=$("$gui" wait "$dir" '^8001 - Kestrel$' 60 "$pid") || fail "no main window after the statement was confirmed"
# The statement that came during the load is cached under its date.
cache="$out/program/users/8001/settle/1000001_20250612.stl"
[ "$(head -c 3 "$cache" 2>/dev/null)" = ST1 ] || fail "the statement was not cached as $cache"

# The hint line's texts, in the order the load gives them; the counted ones
# by their form (the first contract of an account counts 1).
/usr/bin/python3 - "$out/hints.txt" <<'PY' || fail "hint line texts (all of them in $out/hints.txt)"
import re, sys
hints = open(sys.argv[1], encoding="utf-8").read().split("\n")
expected = [
    r"请选择网络类型相同、地理位置接近的站点。",
    r"",
    r"正在连接服务器\.\.\.",
    r"正在查询组结构\.\.\.",
    r"正在查询组内账号\.\.\.",
    r"正在查询主账号\.\.\.",
    r"查询合约费率\.\.\.",
    r"查询合约费率\([A-Za-z0-9]+\)\.\.\.1",
    r"查询合约费率\([A-Za-z0-9]+\)\.\.\.2",
    r"更新合约行情\.\.\.",
    r"更新合约行情\.\.\.[A-Za-z0-9]+",
    r"正在查询当日委托\(1000001\)\.\.\.1",
    r"正在查询当日成交\(1000001\)\.\.\.1",
    r"正在查询持仓明细\(1000001\)\.\.\.1",
]
at = 0
for pattern in expected:
    while at < len(hints) and not re.fullmatch(pattern, hints[at]):
        at += 1
    if at == len(hints):
        print("hint line: no '%s' after the texts before it" % pattern, file=sys.stderr)
        sys.exit(1)
    at += 1
PY

"$gui" keys "$dir" "$main" alt+F4
question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing asked nothing"
"$gui" keys "$dir" "$question" Return
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "the program ended with $code"

# "退出" on the statement cancels the login: the program ends by itself (a
# main window would wait for its user).
log_in_to_statement "$out/hints-2.txt"
at=$(probe '结算单确认' 2 center) || fail "no 退出 on the statement"
# shellcheck disable=SC2086
"$gui" click "$dir" "$box" $at
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "the program ended with $code after the statement was refused"
echo "login load: progress texts in the hint line, the statement confirmed (cached) or refused"
