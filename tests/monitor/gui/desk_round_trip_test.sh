#!/usr/bin/env bash
# A day on the desk and the next start, driven with mouse and keys as a person
# would: a system page imported, a new page built (split, two account windows,
# one of them floating), the font set changed, lock and unlock, every command
# of the main menu, the session dropped by the simulator and its warning
# confirmed, the exit saving the new page under a name. Started again, the
# program opens that page with its floating window and the chosen font set.
# No box on the way waits behind the main window: each must be found in front
# of it on the screen's picture or by its title.
# Screenshots go to OUTPUT_DIR/shots. Run by with_tradesim.sh with --control.
#   desk_round_trip_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
control=${QOR_TRADESIM_CONTROL:?run through with_tradesim.sh with --control}
source "$(dirname "$0")/driven.sh"
main_title='8001 - Kestrel'
source "$(dirname "$0")/desk_driving.sh"

list=1133        # the account windows' list
tabs=1024        # the page tabs in the bottom bar
funds_text=1021  # the text of the funds dialog
# A key of an ini file the program writes: ini_value FILE SECTION KEY.
ini_value() {
  tr -d '\r' <"$1" 2>/dev/null | awk -v section="[$2]" -v key="$3" '
    /^\[/ { inside = tolower($0) == tolower(section) }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2) }'
}

login() {
  local result
  result=$("$src/scripts/kestrel-login" "$dir" "$out/kestrel" "$out/shots/$1" 8001 123456 120) ||
    stop_on_failure "the login did not reach the main window: $result"
  pid=$(echo "$result" | sed -n 's/^pid //p')
  main=$("$gui" wait "$dir" "^$main_title\$" 10 "$pid") || stop_on_failure "the main window went away"
  sleep 1
}
# A box of the program titled $1: it must come up, be visible and lie in
# front of the main window (the window under its centre on the screen is
# the box, not the main window); prints its window id. Run in $(...): the
# caller stops with "|| exit 1".
box_in_front() {
  local box
  box=$("$gui" wait "$dir" "^$1\$" 20 "$pid") || stop_on_failure "no box $1"
  sleep 0.5
  wait_until visible "^$1\$" || stop_on_failure "the box $1 is not shown"
  # shellcheck disable=SC2046
  x mousemove --sync $(centre_of "$1")
  under=$(x getmouselocation --shell | sed -n 's/^WINDOW=//p')
  [ "$under" != "$main" ] || stop_on_failure "the box $1 lies behind the main window"
  echo "$box"
}
# Closes the box titled $1 with the key $2 and waits until it is gone.
close_box() {
  local box
  box=$(box_in_front "$1") || exit 1
  "$gui" keys "$dir" "$box" "$2"
  wait_until hidden "^$1\$" || stop_on_failure "the box $1 stayed after $2"
}
selected_tab() { probe "$main_title" "$tabs" selected; }
frame_point() {  # the screen point at fractions $1/4 across, $2/4 down the main window
  local left top right bottom
  read -r left top right bottom <<<"$(probe "$main_title")"
  echo $((left + (right - left) * $1 / 4)) $((top + (bottom - top) * $2 / 4))
}

rm -rf "$out"
make_program "$out/kestrel" QorAdmin.exe 本地模拟
mkdir -p "$out/shots"
login first
# The bar's height of the second font set, to find it again after the restart.
bar_second=$(identify -format '%h' "$out/kestrel/skin/1/0/StatusBar.bmp") || stop_on_failure "no StatusBar.bmp"
bar_first=$(height_of "$main_title" "$tabs" screen)
[ "$bar_first" != "$bar_second" ] || stop_on_failure "the two font sets have bars of one height"

# The tab 账户监控 opens that system page; 页面 > 导入页面 (&I), with no
# user page yet, opens the default page again (no tab of its own).
# shellcheck disable=SC2046
click_main $(probe "$main_title" "$tabs" item 1)
on_tab() { [ "$(selected_tab)" = "$1" ]; }
wait_until on_tab 1 || stop_on_failure "the tab 账户监控 was not selected ($(selected_tab))"
main_menu Right Down i
wait_until on_tab -1 || stop_on_failure "导入页面 did not open the default page (tab $(selected_tab))"
wait_until probe 主账号 "$list" rows >/dev/null || stop_on_failure "no default page after 导入页面"

# 页面 > 新建页面 (&N): one blank window; split it, the left half takes the
# sub-accounts, the right half the main accounts.
main_menu Right Down n
sleep 1
# shellcheck disable=SC2046
context_menu $(frame_point 2 2) p d v
# shellcheck disable=SC2046
context_menu $(frame_point 1 2) p i s
# shellcheck disable=SC2046
context_menu $(frame_point 3 2) p i m
wait_until probe 子账号 "$list" rows >/dev/null || stop_on_failure "no sub-account window on the new page"
wait_until probe 主账号 "$list" rows >/dev/null || stop_on_failure "no main-account window on the new page"
shot built

# The main-account window floats (its menu: 页面设置 > 弹出窗口).
# shellcheck disable=SC2046
context_menu $(centre_of 主账号 "$list" screen) p u
floats() { [ "$(probe 主账号 parent)" = - ]; }
wait_until floats || stop_on_failure "the main-account window did not float"

# 工具 > 字体大小 (&F) > the second font set.
main_menu Right Right Right Down f Down Return
second_font() { [ "$(ini_value "$out/kestrel/user.ini" Param LastFont)" = 1 ]; }
bar_is() { [ "$(height_of "$main_title" "$tabs" screen)" = "$1" ]; }
wait_until bar_is "$bar_second" || stop_on_failure "字体大小 left the bar at $(height_of "$main_title" "$tabs" screen)"
second_font || stop_on_failure "the second font set is not kept after 字体大小"
wait_until floats || stop_on_failure "the main-account window stopped floating after 字体大小"
shot fonts

# 系统 > 前端显示 (&A), twice: the window stays on top, then no longer.
main_menu Down Return
[ "$(probe "$main_title" topmost)" = 1 ] || stop_on_failure "前端显示 did not keep the window on top"
[ "$(ini_value "$out/kestrel/users/8001/qoradmin.ini" param OnTop)" = 1 ] ||
  stop_on_failure "前端显示 is not kept in the user's settings"
main_menu Down Return
[ "$(probe "$main_title" topmost)" = 0 ] || stop_on_failure "前端显示 did not end"

# 系统 > 锁定 (&L): the unlock dialog; the floating window hides until the unlock.
main_menu Down Down Return
unlock=$("$gui" wait "$dir" "^$main_title\$" 20 "$pid") || stop_on_failure "no unlock dialog"
wait_until hidden '^主账号$' || stop_on_failure "the floating window shows while locked"
shot locked
"$gui" type "$dir" "$unlock" "123456"
"$gui" keys "$dir" "$unlock" Return
wait_until visible '^主账号$' || stop_on_failure "the floating window did not come back after the unlock"
main=$("$gui" wait "$dir" "^$main_title\$" 20 "$pid") || stop_on_failure "the main window did not come back"

# 页面 > 保存页面 and 另存页面 on a page without a file, and 页面管理: the
# page manager each time, left with Escape.
main_menu Right Down s
close_box 页面管理 Escape
main_menu Right Down e
close_box 页面管理 Escape
main_menu Right Down m
close_box 页面管理 Escape

# 页面 > 切分窗口 > 竖切 on the clicked sub-account window, then 关闭窗口 on
# the blank half clicked: the sub-account window has its width back.
width() { local l _t r _b; read -r l _t r _b <<<"$(probe 子账号)"; echo $((r - l)); }
whole=$(width)
# shellcheck disable=SC2046
click_main $(centre_of 子账号 "$list" screen)
main_menu Right Down p v
halved() { [ "$(width)" -lt $((whole * 2 / 3)) ]; }
wait_until halved || stop_on_failure "竖切 did not split the sub-account window ($whole -> $(width))"
read -r left top right bottom <<<"$(probe 子账号)"
# The blank half is beside the list: on its right, else on its left.
read -r _l _t main_right _b <<<"$(probe "$main_title")"
if [ $((right + 40)) -lt "$main_right" ] && [ "$(width)" -lt $((whole / 2 + 10)) ]; then
  blank_x=$((right + 30))
else
  blank_x=$((left - 30))
fi
click_main "$blank_x" $(((top + bottom) / 2))
main_menu Right Down Down Down Down Down Down Return
whole_again() { [ "$(width)" -ge $((whole - 8)) ]; }
wait_until whole_again || stop_on_failure "关闭窗口 did not close the blank half ($(width) of $whole)"

# 页面 > 自动保存页面 (&A), twice: turned off (it is on by default), then on.
autosave() { [ "$(ini_value "$out/kestrel/users/qoradmin.ini" Page AutoSave)" = "$1" ]; }
autosave 1 || stop_on_failure "自动保存页面 is not on at first"
main_menu Right Down a
wait_until autosave 0 || stop_on_failure "自动保存页面 did not turn off"
main_menu Right Down a
wait_until autosave 1 || stop_on_failure "自动保存页面 did not turn on again"

# 查询: a sub-account selected (a click on a row of the list), then
# 资金状况 shows its funds, 结算单 its statement dialog, 全部刷新 runs,
# 风控记录 leaves the program answering, 修正持仓 opens its dialog in front.
read -r left top right bottom <<<"$(probe 子账号 "$list" screen)"
click_main $((left + 100)) $((top + 90))
main_menu Right Right Down a
funds=$(box_in_front 资金状况) || exit 1
probe 资金状况 "$funds_text" | grep -q '[0-9]' || stop_on_failure "资金状况 shows no figures"
"$gui" keys "$dir" "$funds" Return
wait_until hidden '^资金状况$' || stop_on_failure "资金状况 stayed"
main_menu Right Right Down s
close_box 结算单查询 Escape
main_menu Right Right Down r
main_menu Right Right Down f
main_menu Right Right Right Down p
close_box 修正持仓 Escape
shot queries
# 工具 > 我的目录 and 日志 open the folders (in the system's file
# manager); a failure would be a box.
# The file manager's window is titled by the folder; it is closed again.
folder_opened() {
  local window
  window=$("$gui" wait "$dir" "^$1\$" 30) || stop_on_failure "the folder $1 did not open"
  sleep 1
  visible '^错误$' && stop_on_failure "opening the folder $1 brought an error"
  x windowkill "$window"
  wait_until hidden "^$1\$" || stop_on_failure "the folder window $1 stayed"
}
main_menu Right Right Right Down d
folder_opened users
main_menu Right Right Right Down l
folder_opened tradelog
# 帮助 > 关于 (&A).
main_menu Right Right Right Right Down a
close_box 关于 Return

# The session dropped by the simulator: the 警告 box, in front, confirmed.
drop_sessions
"$gui" wait "$dir" '^警告$' 60 "$pid" >/dev/null || stop_on_failure "no 警告 box after the drop"
sleep 2
"$gui" click "$dir" "$main" 300 300
sleep 1
warning_in_front dropped || stop_on_failure "the 警告 box is not in front"
close_box 警告 Return

# The exit: the page has no file, so the program asks to save it (是); the
# page manager takes its name; the program ends.
"$gui" keys "$dir" "$main" alt+F4
question=$(box_in_front 确认) || exit 1
shot exit-question
"$gui" keys "$dir" "$question" y
manager=$(box_in_front 页面管理) || exit 1
"$gui" click "$dir" "$manager" 150 231  # the name field
"$gui" type "$dir" "$manager" "Desk"
"$gui" click "$dir" "$manager" 270 198  # 确定
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || stop_on_failure "Kestrel ended with $code"
page=$(ls "$out/kestrel/users/page/"*.qpg 2>/dev/null | head -1)
[ -n "$page" ] || stop_on_failure "the page was not saved"
tr -d '\r' <"$out/kestrel/user.ini" | grep -q "^Last=.*$(basename "$page")\$" ||
  stop_on_failure "[Page] Last does not name the saved page: $(cat "$out/kestrel/user.ini")"

# Started again: the saved page with its floating main-account window, the
# sub-account window in the page, and the second font set.
pid="" main=""
login second
wait_until floats || stop_on_failure "the main-account window does not float after the restart"
[ "$(probe 子账号 parent)" != - ] || stop_on_failure "the sub-account window is not in the page after the restart"
wait_until bar_is "$bar_second" || stop_on_failure "the font set is not back: the bar is $(height_of "$main_title" "$tabs" screen) high"
second_font || stop_on_failure "the second font set is not kept after the restart"
shot restarted
# 系统 > 退出: the page has its file now, so the program only asks to end.
main_menu Down Down Down Return
question=$(box_in_front 确认) || exit 1
"$gui" keys "$dir" "$question" Return
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || stop_on_failure "Kestrel ended with $code the second time"
echo "round trip: page built and saved at the exit, floating window and font set back after the restart, every menu command answered"
