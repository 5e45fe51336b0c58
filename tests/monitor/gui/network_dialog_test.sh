#!/usr/bin/env bash
# The network settings opened from the login dialog, driven with the mouse:
# the speed test of a group with a silent server and the simulator shows the
# time of the one and "测试失败" for the other and sorts the silent one last;
# the proxy page's boxes follow their rules (SOCKS 4 clears and disables the
# login box; the credentials need it); "确定" saves the sorted servers and the proxy.
# Run by with_tradesim.sh (QOR_TRADESIM_PORT).
#   network_dialog_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
gui="$src/scripts/gui"
source "$src/scripts/wine-env"
qor_wine_env "$dir"

fail() {
  echo "FAIL: $*" >&2
  # The program runs under the starter's shell: stop both, so that nothing
  # stays on the display for the next test.
  [ -n "${pid:-}" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
  exit 1
}
probe() { DISPLAY=$("$src/scripts/wine-display" current "$dir") "$QOR_WINE" "$bin/window_probe.exe" "$@" | tr -d '\r'; }
# Clicks the centre of a control of the network settings dialog.
press() {
  local at
  at=$(probe '网络设置' "$1" center) || fail "no control $1"
  # shellcheck disable=SC2086
  "$gui" click "$dir" "$network" $at
  sleep 0.3
}
state() { probe '网络设置' "$1" "$2"; }

rm -rf "$out"
mkdir -p "$out/program"
for file in QorAdmin.exe tradebridge.dll tallylog.dll frontapi.dll; do
  cp "$bin/$file" "$out/program/" || fail "copy $file"
done
cp -r "$bin/skin" "$out/program/"
printf '[Kestrel]\r\nGroup1=local\r\nGroup1s1=tcp://127.0.0.1:9\r\nGroup1s2=tcp://127.0.0.1:%s\r\nGroup1q1=tcp://127.0.0.1:%s\r\nGroup2=\r\n' \
  "$port" "$port" >"$out/program/qoradmin.ini"
printf '[Path]\r\nUserPath=%s\r\n' "$(winepath_of "$out/program")\\users" >"$out/program/UserPath.ini"

pid=$("$gui" start "$dir" "$out/program/QorAdmin.exe") || fail "start"
login=$("$gui" wait "$dir" '^Kestrel登录$' 60 "$pid") || fail "no login dialog"
sleep 1
"$gui" click "$dir" "$login" 250 371                      # <a>网络设置</a>
network=$("$gui" wait "$dir" "^网络设置$" 20 "$pid") || { "$gui" shot "$dir" "$out/nolink.png"; fail "no network settings"; }
sleep 1
[ "$(state 1134 rows)" = 2 ] || fail "trade servers shown: $(state 1134 rows)"
[ "$(probe '网络设置' 1134 cell 1 2)" = "$port" ] || fail "second trade server's port"

press 1027                                                # 测速 (the dialog's button)
for _ in $(seq 50); do
  [ "$(probe '网络设置' 1134 cell 1 3)" != "正在测试" ] && [ "$(probe '网络设置' 1134 cell 0 3)" != "正在测试" ] && break
  sleep 0.2
done
"$gui" shot "$dir" "$out/speed-test.png" "$network"
[ "$(probe '网络设置' 1134 cell 0 2)" = "$port" ] || fail "the answering server is not first"
probe '网络设置' 1134 cell 0 3 | grep -q '^[0-9]*ms$' || fail "time of the answering server: $(probe '网络设置' 1134 cell 0 3)"
[ "$(probe '网络设置' 1134 cell 1 3)" = "测试失败" ] || fail "silent server: $(probe '网络设置' 1134 cell 1 3)"
[ "$(probe '网络设置' 1134 cell 1 2)" = 9 ] || fail "the silent server is not last"

# The proxy page: the tab's second item, right of the first.
at=$(probe '网络设置' 1001 corner) || fail "no tab control"
read -r tabX tabY <<<"$at"
"$gui" click "$dir" "$network" $((tabX + 110)) $((tabY + 10))
sleep 0.5
[ "$(state 1087 checked)" = 0 ] || fail "a proxy was in use at first"
[ "$(state 1103 enabled)" = 0 ] || fail "the kinds are enabled without a proxy"
press 1087                                                # 使用代理服务器
[ "$(state 1103 enabled)" = 1 ] || fail "the kinds stay disabled with a proxy"
[ "$(state 1088 checked)" = 1 ] || fail "代理需要身份验证 is not checked by default"
[ "$(state 1059 enabled)" = 1 ] || fail "the user name is disabled with the login box checked"
press 1105                                                # SOCKS 4
[ "$(state 1088 checked)" = 0 ] || fail "SOCKS 4 did not clear 代理需要身份验证"
[ "$(state 1088 enabled)" = 0 ] || fail "SOCKS 4 did not disable 代理需要身份验证"
[ "$(state 1059 enabled)" = 0 ] || fail "the user name is enabled without the login box"
"$gui" shot "$dir" "$out/proxy-socks4.png" "$network"
press 1103                                                # HTTP
[ "$(state 1088 enabled)" = 1 ] || fail "HTTP did not enable 代理需要身份验证"
press 1088
[ "$(state 1060 enabled)" = 1 ] || fail "the password is disabled with the login box checked"
press 1                                                   # 确定
for _ in $(seq 25); do probe '网络设置' >/dev/null || break; sleep 0.2; done

grep -a -q "^Group1s1=tcp://127.0.0.1:$port" "$out/program/qoradmin.ini" ||
  fail "saved servers not in speed order: $(cat "$out/program/qoradmin.ini")"
grep -a -q '^Group1s2=tcp://127.0.0.1:9' "$out/program/qoradmin.ini" || fail "silent server not saved second"
grep -a -q '^UseProxy=3' "$out/program/users/qoradmin.ini" || fail "proxy kind not saved"
grep -a -q '^CertUser=1' "$out/program/users/qoradmin.ini" || fail "proxy login box not saved"

"$gui" click "$dir" "$login" 580 429                      # 退出
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "the program ended with $code"
echo "network settings: speed test sorted with 测试失败 last, proxy rules, settings saved"
