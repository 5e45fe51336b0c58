#!/usr/bin/env bash
# QorAdmin.exe's start: with its libraries beside it the kernel starts, the
# login dialog opens and "退出" ends the program with 0; without tallylog.dll it shows
# the binding failure and then "Kestrel初始化失败(2)。", both as error boxes, and
# ends with 1.
#   qoradmin_start_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
gui="$src/scripts/gui"

fail() {
  echo "FAIL: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

rm -rf "$out"
mkdir -p "$out/complete" "$out/bare"
cp "$bin/QorAdmin.exe" "$bin/tallylog.dll" "$out/complete/" || fail "copy"
cp "$bin/fake_bridge_complete.dll" "$out/complete/tradebridge.dll" || fail "copy"
cp "$bin/QorAdmin.exe" "$out/bare/" || fail "copy"

pid=$("$gui" start "$dir" "$out/complete/QorAdmin.exe") || fail "start"
login=$("$gui" wait "$dir" '^Kestrel登录$' 60 "$pid") || fail "no login dialog"
sleep 1  # the dialog takes input once it has been laid out and painted
"$gui" shot "$dir" "$out/login.png" "$login" || fail "screenshot"
"$gui" click "$dir" "$login" 580 429 || fail "press 退出"
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "started program ended with $code"

pid=$("$gui" start "$dir" "$out/bare/QorAdmin.exe") || fail "start"
for box in binding start-up; do
  window=$("$gui" wait "$dir" '^错误$' 60 "$pid") || fail "no $box error box"
  "$gui" shot "$dir" "$out/$box.png" "$window" || fail "screenshot"
  "$gui" keys "$dir" "$window" Return || fail "close the $box box"
  # The next box may take the same window id; wait until this one is gone.
  for _ in $(seq 1 50); do
    DISPLAY=$("$src/scripts/wine-display" current "$dir") xdotool getwindowname "$window" \
      >/dev/null 2>&1 || break
    sleep 0.1
  done
done
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 1 ] || fail "program without tallylog.dll ended with $code"
echo "QorAdmin start: login dialog and 0 with its libraries; two error boxes and 1 without tallylog.dll"
