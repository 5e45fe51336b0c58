# Shared by the driven tests of the logged-in QorAdmin (sourced after driven.sh,
# with main_title set and $main the main window once it is up): mouse, keys,
# screenshots, pixels, the main menu and the windows' lists (the list control
# $list, 1133 unless the test sets it).
stop_on_failure() {
  [ -n "${main:-}" ] && "$gui" shot "$dir" "$out/shots/failure.png" 2>/dev/null
  fail "$@"
}
x() { DISPLAY=$("$src/scripts/wine-display" current "$dir") xdotool "$@"; }
shot() { "$gui" shot "$dir" "$out/shots/$1.png"; }
# Runs the command until it succeeds, for at most ten seconds.
wait_until() {
  for _ in $(seq 50); do "$@" && return 0; sleep 0.2; done
  "$@"
}
visible() { x search --onlyvisible --name "$1" >/dev/null 2>&1; }
hidden() { ! visible "$1"; }
menu_open() { probe --menu; }
# The colour of a screenshot's pixel as "R G B".
pixel() { convert "$1" -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' -crop "1x1+$2+$3" info: 2>/dev/null; }
height_of() {
  local _l top _r bottom
  read -r _l top _r bottom <<<"$(probe "$@")"
  echo $((bottom - top))
}
centre_of() {
  local left top right bottom
  read -r left top right bottom <<<"$(probe "$@")"
  echo $(((left + right) / 2)) $(((top + bottom) / 2))
}
# A left click at a screen position of the main window (raised first: a
# floating window may lie over it).
click_main() {
  x windowraise "$main" windowfocus --sync "$main" 2>/dev/null
  x mousemove --sync "$1" "$2" click 1
  sleep 0.5
}
# A right click at a screen position, then the keys of the context menu.
context_menu() {
  local X=$1 Y=$2
  shift 2
  x mousemove --sync "$X" "$Y" click 3
  wait_until menu_open || stop_on_failure "no context menu at $X,$Y"
  x key --delay 250 "$@"
  sleep 1
}
# Main menu: a click on the status bar (the main window takes the keys, not
# a floating window), F10, then the keys (系统 is the first menu).
main_menu() {
  local _l top right bottom
  read -r _l top right bottom <<<"$(probe "$main_title" 1024 screen)"
  click_main $((right + 40)) $(((top + bottom) / 2))
  x key F10
  sleep 0.5
  x key --delay 250 "$@"
  sleep 1
}
# Logs in as 8001 from the program directory $out/kestrel (shots in
# $out/shots); sets pid and main.
log_in() {
  local result
  result=$("$src/scripts/kestrel-login" "$dir" "$out/kestrel" "$out/shots" 8001 123456 120) ||
    stop_on_failure "the login did not reach the main window: $result"
  pid=$(echo "$result" | sed -n 's/^pid //p')
  main=$("$gui" wait "$dir" "^$main_title\$" 10 "$pid") || stop_on_failure "the main window went away"
  sleep 1
}
# One line to the simulator's administration port ($control); its reply.
admin() {
  local reply
  exec 3<>"/dev/tcp/127.0.0.1/$control" || stop_on_failure "no control port"
  echo "$*" >&3
  read -r -t 10 reply <&3 || reply=""
  exec 3>&-
  echo "$reply"
}
# A command to the administration port that must be taken.
steer() {
  local reply
  reply=$(admin "$@")
  case $reply in ok*) ;; *) stop_on_failure "$*: $reply" ;; esac
}
# Drops every session from the simulator's control port.
drop_sessions() { steer drop all; }
# Whether the 警告 box is on the screen's picture: its warning icon (yellow
# and orange) shows inside its rectangle on the screenshot NAME.
warning_in_front() {
  local left top right bottom yellow
  shot "$1"
  read -r left top right bottom <<<"$(probe 警告)"
  yellow=$(convert "$out/shots/$1.png" -crop "$((right - left))x$((bottom - top))+$left+$top" \
    -fx '(r > 0.75 && g > 0.4 && b < 0.35) ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)
  echo "warning icon: ${yellow:-0} pixels at $left,$top" >&2
  [ "${yellow:-0}" -ge 50 ]
}
# The lists of the windows: a cell's text, the row count, the first row whose
# cell in COLUMN reads TEXT, a click and a double click on a row.
cell() { probe "$1" "${list:-1133}" cell "$2" "$3"; }
rows() { probe "$1" "${list:-1133}" rows; }
row_of() {
  local count r
  count=$(rows "$1") || return 1
  for ((r = 0; r < count; r++)); do
    [ "$(cell "$1" $r "$2")" = "$3" ] && { echo $r; return 0; }
  done
  return 1
}
click_row() {
  # shellcheck disable=SC2046
  click_main $(probe "$1" "${list:-1133}" row "$2")
}
double_click_row() {
  local X Y
  read -r X Y <<<"$(probe "$1" "${list:-1133}" row "$2")"
  x windowraise "$main" windowfocus --sync "$main" 2>/dev/null
  x mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1
  sleep 0.5
}
# A click on the centre of a window's control.
press() {
  # shellcheck disable=SC2046
  click_main $(centre_of "$1" "$2" screen)
}
