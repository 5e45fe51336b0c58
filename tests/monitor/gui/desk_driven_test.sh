#!/usr/bin/env bash
# QorAdmin logged in to the simulator, driven with mouse and keys as a person
# would, so that nothing on the way looks frozen or loses what the user built:
# the session dropped from the simulator's control port brings a 警告 box
# that comes to the front when the user clicks the main window, which waits
# for it; a click on a list activates its pane (the active border follows,
# 横切 of the main menu splits that pane); 字体大小 lays the bottom bar out in
# the new font set's height; a pane floats, the lock hides it and the unlock
# shows it again.
# Screenshots go to OUTPUT_DIR/shots. Run by with_tradesim.sh with --control.
#   desk_driven_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
control=${QOR_TRADESIM_CONTROL:?run through with_tradesim.sh with --control}
source "$(dirname "$0")/driven.sh"
main_title='8001 - Kestrel'

source "$(dirname "$0")/desk_driving.sh"
# A skin colour (a COLORREF in decimal: red in the low byte) as "R G B".
skin_colour() {
  local value
  value=$(tr -d '\r' <"$out/kestrel/skin/0/0/skin.ini" | sed -n "s/^$1=//p")
  echo "$((value & 255)) $(((value >> 8) & 255)) $(((value >> 16) & 255))"
}
# Whether the pane of the window titled $1 has the active border: the frame
# draws it in the two pixels around the window.
active_pane() {
  local left top right bottom
  read -r left top right bottom <<<"$(probe "$1")"
  shot "active"
  [ "$(pixel "$out/shots/active.png" $((left - 1)) $(((top + bottom) / 2)))" = "$active_border" ] &&
    [ "$(pixel "$out/shots/active.png" $(((left + right) / 2)) $((top - 2)))" = "$active_border" ]
}

rm -rf "$out"
make_program "$out/kestrel" QorAdmin.exe 本地模拟
mkdir -p "$out/shots"
active_border=$(skin_colour ActiveSubWndBorder)
log_in

# The session dropped by the simulator: the kernel's 警告 box. The user
# clicks the main window, which waits for the box: the box comes to the front.
drop_sessions
box=$("$gui" wait "$dir" '^警告$' 60 "$pid") || stop_on_failure "no 警告 box after the drop"
sleep 2
"$gui" click "$dir" "$main" 300 300
sleep 2
warning_in_front box || stop_on_failure "the 警告 box is not in front"
"$gui" keys "$dir" "$box" Return
wait_until hidden '^警告$' || stop_on_failure "the box stayed after Enter"

# The default page opens with the sub-account pane active. A click on the
# main-account list (the list covers its pane) makes that pane the active one.
wait_until active_pane 子账号 || stop_on_failure "the sub-account pane is not active at first"
# shellcheck disable=SC2046
click_main $(centre_of 主账号 1133 screen)
wait_until active_pane 主账号 || stop_on_failure "a click on the main-account list left its pane inactive"
active_pane 子账号 && stop_on_failure "the sub-account pane kept the active border"
# 页面 > 切分窗口 (&P) > 横切 (&H) splits the pane just clicked.
accounts_height=$(height_of 子账号)
main_height=$(height_of 主账号)
main_menu Right Down p h
halved() { [ "$(height_of 主账号)" -lt $((main_height * 2 / 3)) ]; }
wait_until halved || stop_on_failure "横切 did not split the clicked pane: $main_height -> $(height_of 主账号)"
[ "$(height_of 子账号)" = "$accounts_height" ] || stop_on_failure "横切 split the pane active before the click"
shot split

# 工具 > 字体大小 (&F) > the second font set: the page is rebuilt in the new
# fonts, and the bottom bar (tab set and status bar) takes the height of that
# set's StatusBar.bmp, still at the bottom of the window.
bar=$(identify -format '%h' "$out/kestrel/skin/1/0/StatusBar.bmp") || stop_on_failure "no StatusBar.bmp"
read -r _l _t _r main_bottom <<<"$(probe "$main_title" 1024 screen)"
main_menu Right Right Right Down f Down Return
sleep 2
bar_is_new() { [ "$(height_of "$main_title" 1024 screen)" = "$bar" ]; }
wait_until bar_is_new || stop_on_failure "after 字体大小 the tab set is $(height_of "$main_title" 1024 screen) high, not $bar"
read -r _l _t _r tabs_bottom <<<"$(probe "$main_title" 1024 screen)"
[ "$tabs_bottom" = "$main_bottom" ] || stop_on_failure "the tab set left the bottom: $main_bottom -> $tabs_bottom"
shot fonts

# The sub-account window floats (its menu: 页面设置 > 弹出窗口).
read -r left top right bottom <<<"$(probe 子账号 1133 screen)"
x mousemove --sync $(((left + right) / 2)) $(((top + bottom) / 2)) click 3
wait_until menu_open || stop_on_failure "no context menu on the sub-account list"
x key --delay 250 p u
floats() { [ "$(probe 子账号 parent)" = - ]; }
wait_until floats || stop_on_failure "the sub-account window did not float"
wait_until visible '^子账号$' || stop_on_failure "the floating sub-account window is not shown"

# 系统 > 锁定 (&L): the floating window goes with the main window; the
# unlock brings both back.
main_menu Down Down Return
for _ in $(seq 50); do
  [ "$(probe "$main_title" 1058 enabled 2>/dev/null)" = 1 ] && break
  sleep 0.2
done
[ "$(probe "$main_title" 1058 enabled)" = 1 ] || stop_on_failure "no unlock dialog"
shot locked
hidden '^子账号$' || stop_on_failure "the floating sub-account window shows while locked"
unlock=$("$gui" wait "$dir" "^$main_title\$" 20 "$pid") || stop_on_failure "no unlock dialog"
"$gui" type "$dir" "$unlock" "123456"
"$gui" keys "$dir" "$unlock" Return
wait_until visible '^子账号$' || stop_on_failure "the floating sub-account window did not come back after the unlock"
main=$("$gui" wait "$dir" "^$main_title\$" 20 "$pid") || stop_on_failure "the main window did not come back"
sleep 1

"$gui" keys "$dir" "$main" alt+F4
question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || stop_on_failure "closing asked nothing"
"$gui" keys "$dir" "$question" Return
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || stop_on_failure "Kestrel ended with $code"
echo "desk: the dropped session's box in front, clicks activate panes, 横切 on the clicked pane, 字体大小 relayout, lock hides the floating pane"
