#!/usr/bin/env bash
# The login dialog of QorAdmin.exe with the real trade bridge against the
# simulator, driven with mouse and keys as a person would; its hint line is
# read from outside and its look probed against the skin. Empty fields, a
# wrong verification code (a new picture is drawn) and an empty dynamic
# password are refused with their texts; "退出" ends the program; started
# again, a mistyped password is refused with the service's words in the hint
# line and the dialog usable, then the right one logs in, saves the account
# and the security type and opens the main window, which closes after
# "退出Kestrel？  ". The server group's name decides .\goupdate.ini's NetWork.
# Run by with_tradesim.sh (QOR_TRADESIM_PORT).
#   login_dialog_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
source "$src/tests/monitor/gui/driven.sh"
hint() { probe 'Kestrel登录' 1118; }
expect_hint() {
  for _ in $(seq 25); do [ "$(hint)" = "$1" ] && return 0; sleep 0.2; done
  fail "hint line: '$(hint)', expected '$1'"
}
# The picture of the verification code, as a small crop of the dialog.
code_picture() { "$gui" shot "$dir" "$out/shot.png" "$login" && convert "$out/shot.png" -crop 88x32+459+359 +repage "$1"; }

rm -rf "$out"
# One group, named with 联通, with the simulator as its server.
make_program "$out/program" QorAdmin.exe 上海联通1

pid=$("$gui" start "$dir" "$out/program/QorAdmin.exe") || fail "start"
login=$("$gui" wait "$dir" '^Kestrel登录$' 60 "$pid") || fail "no login dialog"
sleep 1
expect_hint "请选择网络类型相同、地理位置接近的站点。"
[ "$(probe 'Kestrel登录' 1087 checked)" = 1 ] || fail "保存管理员账号 is not checked at first"

# The dialog is drawn from the skin: picture, buttons, fields, check box and
# code picture; the keypad's keys are the skin's buttons.
"$gui" shot "$dir" "$out/login.png" "$login" || fail "screenshot"
/usr/bin/python3 "$src/tests/monitor/gui/login_skin_check.py" "$out/login.png" "$out/program/skin/0/0" ||
  fail "the login dialog does not look like its skin ($out/login.png)"
"$gui" click "$dir" "$login" 550 298              # the keypad area
sleep 0.5
"$gui" shot "$dir" "$out/keypad.png" || fail "screenshot"
read -r left top _ <<<"$(probe 'Kestrel登录')"
/usr/bin/python3 "$src/tests/monitor/gui/login_skin_check.py" "$out/login.png" "$out/program/skin/0/0" \
  "$out/keypad.png" "$left" "$top" || fail "the keypad does not look like the skin's buttons ($out/keypad.png)"

"$gui" click "$dir" "$login" 495 429               # 登录 with nothing typed
expect_hint "请填写客户号及交易密码"

"$gui" click "$dir" "$login" 400 255               # account
"$gui" type "$dir" "$login" "8001"
"$gui" keys "$dir" "$login" Return                 # Enter moves to the password
"$gui" type "$dir" "$login" "123456"
"$gui" keys "$dir" "$login" Return                 # and on to the code
"$gui" type "$dir" "$login" "abcd"
code_picture "$out/code-before.png"
"$gui" click "$dir" "$login" 495 429
expect_hint "请填入正确的验证码"
sleep 0.5
code_picture "$out/code-after.png"
[ "$(compare -metric AE "$out/code-before.png" "$out/code-after.png" null: 2>&1)" != 0 ] ||
  fail "a wrong code did not make a new picture"

"$gui" click "$dir" "$login" 390 340               # security type: the list opens
"$gui" keys "$dir" "$login" End Return             # 动态密码
"$gui" click "$dir" "$login" 500 340               # code field
"$gui" keys "$dir" "$login" End shift+Home Delete
"$gui" click "$dir" "$login" 495 429
expect_hint "请填入正确的动态密码"

"$gui" click "$dir" "$login" 500 340               # code field
"$gui" type "$dir" "$login" "778899"
"$gui" click "$dir" "$login" 580 429               # 退出 before any login
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "the program ended with $code after 退出"

# Started again; the right password starts the login, which saves the account
# and the security type and opens the main window.
pid=$("$gui" start "$dir" "$out/program/QorAdmin.exe") || fail "start"
login=$("$gui" wait "$dir" '^Kestrel登录$' 60 "$pid") || fail "no login dialog the second time"
sleep 1
"$gui" click "$dir" "$login" 400 255               # account
"$gui" type "$dir" "$login" "8001"
"$gui" click "$dir" "$login" 400 298               # password, mistyped
"$gui" type "$dir" "$login" "654321"
"$gui" click "$dir" "$login" 390 340               # security type: the list opens
"$gui" keys "$dir" "$login" End Return             # 动态密码
"$gui" click "$dir" "$login" 500 340               # code field
"$gui" type "$dir" "$login" "778899"
"$gui" click "$dir" "$login" 495 429
# The service refuses the password: the failed login and then its words show
# in the hint line, no box blocks the dialog, and it takes the next try.
expect_hint "密码错误"
xdotool_display=$("$src/scripts/wine-display" current "$dir")
DISPLAY=$xdotool_display xdotool search --onlyvisible --name '^错误$' >/dev/null 2>&1 &&
  fail "a refused password opened a box over the login dialog"
for _ in $(seq 25); do [ "$(probe 'Kestrel登录' 1 enabled)" = 1 ] && break; sleep 0.2; done
[ "$(probe 'Kestrel登录' 1 enabled)" = 1 ] || fail "登录 stays disabled after a refused password"
"$gui" click "$dir" "$login" 400 298               # password, right this time
"$gui" keys "$dir" "$login" End shift+Home Delete
"$gui" type "$dir" "$login" "123456"
"$gui" click "$dir" "$login" 495 429
sleep 1
grep -a -q '^NetWork=2' "$out/program/goupdate.ini" || fail "NetWork of a 联通 server: $(cat "$out/program/goupdate.ini")"
grep -a -q '^Account=8001' "$out/program/users/qoradmin.ini" || fail "the account was not saved"
grep -a -q '^SecType=1' "$out/program/users/qoradmin.ini" || fail "the security type was not saved"
# The load against the simulator takes less time than one look from outside
# takes: what the hint line showed is printed, not checked.
seen=""
for _ in $(seq 150); do
  text=$(hint 2>/dev/null) || break  # the dialog has closed
  case $seen in *"[$text]"*) ;; *) seen="$seen[$text]" ;; esac
done
echo "hint line during the login: $seen"
main=$("$gui" wait "$dir" "^8001 - Kestrel$" 30 "$pid") || { "$gui" shot "$dir" "$out/no-main.png"; fail "no main window after the login"; }
sleep 1
"$gui" shot "$dir" "$out/main.png" "$main"
"$gui" keys "$dir" "$main" alt+F4
question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing asked nothing"
[ "$(probe '确认' 65535)" = "退出Kestrel？  " ] || fail "question text: $(probe '确认' 65535)"
"$gui" keys "$dir" "$question" Return
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || fail "the program ended with $code"
echo "login dialog: refusals in the hint line, a new code, the login with its saved settings and the main window"
