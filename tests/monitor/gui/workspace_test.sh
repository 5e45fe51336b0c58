#!/usr/bin/env bash
# The workspace of QorAdmin logged in to the simulator, driven with mouse and
# keys as a person would: the page tabs switch pages; a column hidden through
# the header menu stays hidden after its page was closed and reopened and comes
# back with "恢复默认 (&D)"; the sub-account list scrolls by wheel, keys and its
# bar; a window detached into a floating window and docked again by closing it.
# Screenshots go to OUTPUT_DIR/shots. Run by with_tradesim.sh (QOR_TRADESIM_PORT).
#   workspace_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
port=${QOR_TRADESIM_PORT:?run through with_tradesim.sh}
source "$(dirname "$0")/driven.sh"
main_title='8001 - Kestrel'

# A failure leaves a screenshot of the screen beside the others.
stop_on_failure() {
  [ -n "${main:-}" ] && "$gui" shot "$dir" "$out/shots/failure.png" 2>/dev/null
  fail "$@"
}
x() { DISPLAY=$("$src/scripts/wine-display" current "$dir") xdotool "$@"; }
shot() { "$gui" shot "$dir" "$out/shots/$1.png" "${2:-root}"; }
# Left click at a screen position (the main window focused first).
click_at() {
  x windowfocus --sync "$main" 2>/dev/null
  x mousemove --sync "$1" "$2" click 1
  sleep 1
}
menu_open() { probe --menu; }
no_sub_accounts() { ! probe 子账号 1133 rows >/dev/null; }
# Runs the command until it succeeds, for at most ten seconds.
wait_until() {
  for _ in $(seq 50); do "$@" && return 0; sleep 0.2; done
  "$@"
}
# The page tab N: a click on its centre; the page of a system tab is open
# once the tab is selected and the page's windows are there.
tab() {
  local at
  at=$(probe "$main_title" 1024 item "$1") || stop_on_failure "no page tab $1"
  # shellcheck disable=SC2086
  click_at $at
  case $1 in
    1) wait_until probe 子账号 1133 rows >/dev/null ;;
    2) wait_until no_sub_accounts ;;
  esac
  sleep 0.5
}
selected_tab() { probe "$main_title" 1024 selected; }
last_page() { sed -n 's/^Last=//p' "$out/kestrel/user.ini" | tr -d '\r'; }
# The sub-account list's rectangle on the screen: left top right bottom.
list_rect() { probe 子账号 1133 screen; }
colwidth() { probe 子账号 1133 colwidth "$1"; }
# Right click on the header over column N (default column order), then keys.
header_menu() {
  local column=$1 left top _r _b x0=0 i
  shift
  read -r left top _r _b <<<"$(list_rect)"
  for ((i = 0; i < column; i++)); do x0=$((x0 + $(colwidth "$i"))); done
  x mousemove --sync $((left + x0 + 20)) $((top + 8)) click 3
  wait_until menu_open || stop_on_failure "no header menu"
  x key --delay 250 "$@"
  sleep 1
}

# Whether the screenshot's pixel at a screen position is dark (a list's rows
# in the dark skin), not the light grey of a window left unpainted.
dark_at() {
  local rgb
  rgb=$(convert "$1" -format '%[fx:int(255*(r+g+b))]' -crop "1x1+$2+$3" info: 2>/dev/null)
  [ -n "$rgb" ] && [ "$rgb" -lt 240 ]
}

# Screenshots of the screen as NAME.png until the pixel at X,Y is dark (a new
# top-level window is painted a while after it appeared), for ten seconds.
painted_at() {
  for _ in $(seq 20); do
    shot "$1"
    dark_at "$out/shots/$1.png" "$2" "$3" && return 0
    sleep 0.5
  done
  return 1
}

rm -rf "$out"
make_program "$out/kestrel" QorAdmin.exe 本地模拟
mkdir -p "$out/shots"

result=$("$src/scripts/kestrel-login" "$dir" "$out/kestrel" "$out/shots" 8001 123456 120) ||
  stop_on_failure "the login did not reach the main window: $result"
pid=$(echo "$result" | sed -n 's/^pid //p')
main=$("$gui" wait "$dir" "^$main_title\$" 10 "$pid") || stop_on_failure "the main window went away"
sleep 1

# The page tabs: the default page has none selected; tab 1 opens the first
# system page, tab 2 the second, each selected and remembered as the last page.
[ "$(selected_tab)" = -1 ] || stop_on_failure "a tab is selected on the default page: $(selected_tab)"
tab 2
[ "$(selected_tab)" = 2 ] || stop_on_failure "tab 2 not selected: $(selected_tab)"
[ "$(last_page)" = '.\syspage\qrpage1.qpg' ] || stop_on_failure "tab 2 opened $(last_page)"
probe 子账号 1133 rows >/dev/null && stop_on_failure "the trading page shows the sub-accounts"
shot tab2 "$main"
tab 1
[ "$(selected_tab)" = 1 ] || stop_on_failure "tab 1 not selected: $(selected_tab)"
[ "$(last_page)" = '.\syspage\qrpage0.qpg' ] || stop_on_failure "tab 1 opened $(last_page)"
rows=$(probe 子账号 1133 rows) || stop_on_failure "the monitoring page has no sub-account list"
[ "$rows" -gt 10 ] || stop_on_failure "only $rows sub-account rows"
shot tab1 "$main"

# Tab 0 reads "我的页面 " without a user page: a click opens the user-page
# menu (新建页面, 另存页面); Escape closes it and the selection comes back.
tab 0
# While the menu is open tab 0 stays selected (its closing rebuilds the tabs).
tab_is() { [ "$(selected_tab)" = "$1" ]; }
wait_until menu_open || stop_on_failure "no user-page menu"
wait_until tab_is 0 || stop_on_failure "no user-page menu: tab $(selected_tab) selected"
shot tab0-menu
x key Escape
wait_until tab_is 1 || stop_on_failure "the selection did not come back after the tab 0 menu: $(selected_tab)"

# A column hidden through the header menu ("隐藏该列 (&H)").
width=$(colwidth 2)
[ "$width" -gt 0 ] || stop_on_failure "column 2 is hidden from the start"
width_is() { [ "$(colwidth "$1")" = "$2" ]; }
header_menu 2 h
wait_until width_is 2 0 || stop_on_failure "隐藏该列 left column 2 at $(colwidth 2)"
shot hidden "$main"
# The page closes (another tab) and stores the width; reopened, the column stays hidden.
tab 2
# Widths per skin: section ColWidth00 of the administrator's file.
stored_widths() {
  tr -d '\r' <"$out/kestrel/users/8001/qoradmin.ini" 2>/dev/null |
    sed -n '/^\[ColWidth00\]/,/^\[/s/^SubAccounts5=//p'
}
for _ in $(seq 25); do [ -n "$(stored_widths)" ] && break; sleep 0.2; done
stored=$(stored_widths)
[ "$(echo "$stored" | cut -d'|' -f3)" = 0 ] || stop_on_failure "stored widths: '$stored'"
tab 1
[ "$(colwidth 2)" = 0 ] || stop_on_failure "column 2 came back after reopening: $(colwidth 2)"
shot reopened "$main"
# 自动调整列宽 keeps it hidden; 恢复默认 shows it again.
header_menu 1 a
width_is 2 0 || stop_on_failure "自动调整列宽 showed the hidden column"
shown() { [ "$(colwidth 2)" -gt 0 ]; }
header_menu 1 d
wait_until shown || stop_on_failure "恢复默认 did not show column 2"

# Scrolling the sub-account list: the wheel and the keys move the list and
# its vertical bar with it; a drag of the bar's thumb and a click below it
# scroll the list.
top_row() { probe 子账号 1133 top; }
scrolled() { [ "$(top_row)" -gt "$1" ]; }
at_top() { [ "$(top_row)" = 0 ]; }
# The bar's position is the list's first visible row.
bar_follows() { [ "$(probe 子账号 vbar)" = "$(top_row)" ]; }
read -r left top right bottom <<<"$(list_rect)"
# First the bar's thumb (no row is selected yet: the list stays where it is
# put), from the top of the track, below the up arrow (the skin's ScrollWidth).
at_top || stop_on_failure "the list does not start at its top"
d=$(sed -n 's/^ScrollWidth=//p' "$out/kestrel/skin/0/0/skin.ini" | tr -d '\r')
d=${d:-15}
# The bar stands right of the list, as high as the list.
bar_x=$((right + d / 2))
x mousemove --sync "$bar_x" $((top + d + 3))
sleep 0.3
x mousedown 1
sleep 0.5
for step in 1 2 3 4 5 6; do
  x mousemove --sync "$bar_x" $((top + d + 3 + step * 10))
  sleep 0.2
done
sleep 0.5
x mouseup 1
wait_until scrolled 0 || stop_on_failure "dragging the thumb did not scroll the list"
wait_until bar_follows || stop_on_failure "after the drag the bar is at $(probe 子账号 vbar), the list at $(top_row)"
shot dragged "$main"
# Then the wheel, the keys, the bar following each.
dragged=$(top_row)
x mousemove --sync $(((left + right) / 2)) $(((top + bottom) / 2)) click 5
wait_until scrolled "$dragged" || stop_on_failure "the wheel did not scroll the list"
wheeled=$(top_row)
wait_until bar_follows || stop_on_failure "after the wheel the bar is at $(probe 子账号 vbar), the list at $(top_row)"
shot wheeled "$main"
x click 1 # a row: the list takes the keys
sleep 0.5
x key End
# (End goes to the last page, which the wheel may have reached already)
at_least() { [ "$(top_row)" -ge "$1" ]; }
wait_until at_least "$wheeled" || stop_on_failure "End scrolled back ($(top_row))"
wait_until bar_follows || stop_on_failure "after End the bar is at $(probe 子账号 vbar), the list at $(top_row)"
x key Home
wait_until at_top || stop_on_failure "Home did not scroll to the top"
wait_until bar_follows || stop_on_failure "after Home the bar is at $(probe 子账号 vbar)"

# Detach the sub-account window (its menu: 页面设置 > 弹出窗口) into a
# floating window; the main-account window takes its place; closing the
# floating window docks it again.
read -r mleft _mt mright _mb <<<"$(probe 主账号 1133 screen)"
x mousemove --sync $(((left + right) / 2)) $(((top + bottom) / 2)) click 3
wait_until menu_open || stop_on_failure "no context menu on the list"
x key --delay 250 p u
parent_is() { [ "$(probe 子账号 parent)" = "$1" ]; }
wait_until parent_is - || stop_on_failure "the sub-account window did not float: parent $(probe 子账号 parent)"
floating=$("$gui" wait "$dir" '^子账号$' 10 "$pid") || stop_on_failure "no floating window"
read -r nleft _nt nright _nb <<<"$(probe 主账号 1133 screen)"
[ $((nright - nleft)) -gt $((mright - mleft)) ] || stop_on_failure "the main-account window did not grow ($mleft..$mright -> $nleft..$nright)"
read -r fleft ftop _fr _fb <<<"$(list_rect)"
painted_at detached $((fleft + 200)) $((ftop + 60)) || stop_on_failure "the floating list is not painted"
read -r _ml _mt mright2 mbottom2 <<<"$(probe 主账号 1133 screen)"
# (its right part: the floating window lies over its left part)
painted_at detached $((mright2 - 20)) $((mbottom2 - 30)) || stop_on_failure "the main-account list is not painted after the detach"
"$gui" keys "$dir" "$floating" alt+F4
wait_until parent_is MvFrame || stop_on_failure "closing the floating window did not dock it: parent $(probe 子账号 parent)"
x search --onlyvisible --name '^子账号$' >/dev/null 2>&1 && stop_on_failure "the floating window stayed"
main_back() {
  local dleft dright
  read -r dleft _dt dright _db <<<"$(probe 主账号 1133 screen)"
  [ "$dleft" = "$mleft" ] && [ "$dright" = "$mright" ]
}
wait_until main_back || stop_on_failure "the main-account window is not back in its place"
[ "$(probe 子账号 1133 rows)" = "$rows" ] || stop_on_failure "the docked window lost its rows"
# The docked lists are painted again: their rows, not an empty pane.
read -r left top right bottom <<<"$(list_rect)"
painted_at docked $((left + 200)) $((top + 60)) || stop_on_failure "the docked sub-account list is not painted"
read -r mleft mtop mright mbottom <<<"$(probe 主账号 1133 screen)"
painted_at docked $(((mleft + mright) / 2)) $((mbottom - 30)) || stop_on_failure "the main-account list is not painted after the dock"

"$gui" keys "$dir" "$main" alt+F4
question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || stop_on_failure "closing asked nothing"
"$gui" keys "$dir" "$question" Return
code=$("$gui" finish "$dir" "$pid" 60)
[ "$code" = 0 ] || stop_on_failure "Kestrel ended with $code"
echo "workspace: page tabs, hidden column kept and restored, list scrolling with its bar, detach and dock"
