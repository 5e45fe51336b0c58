#!/usr/bin/env bash
# The headless part of scripts/run: its program directory layout (skins and system pages) with the
# simulator's server group, the login driven by scripts/kestrel-login, and the
# main window's screenshot written; the statement menu refuses to work without
# a selected account. Run by with_tradesim.sh (QOR_TRADESIM_PORT).
#   run_login_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out/kestrel"
for file in QorAdmin.exe tradebridge.dll tallylog.dll frontapi.dll; do
  cp "$bin/$file" "$out/kestrel/" || fail "copy $file"
done
cp -r "$bin/skin" "$bin/syspage" "$out/kestrel/"
printf '[Kestrel]\r\nGroup1=本地模拟\r\nGroup1s1=tcp://127.0.0.1:%s\r\nGroup2=\r\n' "$port" |
  iconv -f UTF-8 -t GBK >"$out/kestrel/qoradmin.ini"
printf '[Path]\r\nUserPath=%s\r\n' "$(source "$src/scripts/wine-env" && winepath_of "$out/kestrel")\\users" \
  >"$out/kestrel/UserPath.ini"

result=$("$src/scripts/kestrel-login" "$dir" "$out/kestrel" "$out/shots" 8001 123456 120) ||
  fail "the login did not reach the main window: $result"
echo "$result"
[ -s "$out/shots/main.png" ] || fail "no screenshot of the main window"
[ "$(identify -format '%w' "$out/shots/main.png")" -ge 158 ] || fail "the main window's screenshot is too small"
pid=$(echo "$result" | sed -n 's/^pid //p')
main=$("$src/scripts/gui" wait "$dir" ' - Kestrel$' 10 "$pid") || fail "the main window went away"
# 查询 > 结算单 without a selected account is refused with its text.
"$src/scripts/gui" keys "$dir" "$main" F10 Right Right Down
sleep 0.5
DISPLAY=$("$src/scripts/wine-display" current "$dir") xdotool key --delay 150 Down Return
box=$("$src/scripts/gui" wait "$dir" '^错误$' 20 "$pid") || fail "结算单 without an account: no refusal"
text=$(source "$src/scripts/wine-env" && qor_wine_env "$dir" &&
  DISPLAY=$("$src/scripts/wine-display" current "$dir") "$QOR_WINE" "$bin/window_probe.exe" '错误' 65535 | tr -d '\r')
[ "$text" = "请先选择要查询的账号。  " ] || fail "refusal text: '$text'"
"$src/scripts/gui" keys "$dir" "$box" Return
sleep 1
"$src/scripts/gui" keys "$dir" "$main" alt+F4
question=$("$src/scripts/gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing asked nothing"
"$src/scripts/gui" keys "$dir" "$question" Return
code=$("$src/scripts/gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "Kestrel ended with $code"
