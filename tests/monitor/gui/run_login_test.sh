#!/usr/bin/env bash
# The headless part of scripts/run: its program directory layout with the
# simulator's server group, the login driven by scripts/kestrel-login, and the
# main window's screenshot written. Run by with_tradesim.sh (QOR_TRADESIM_PORT).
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
cp -r "$bin/skin" "$out/kestrel/"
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
"$src/scripts/gui" keys "$dir" "$main" alt+F4
question=$("$src/scripts/gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing asked nothing"
"$src/scripts/gui" keys "$dir" "$question" Return
code=$("$src/scripts/gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "Kestrel ended with $code"
