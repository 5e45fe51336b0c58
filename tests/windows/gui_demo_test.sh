#!/usr/bin/env bash
# Proves the GUI harness on GuiDemo.exe: waits for its window, clicks into the
# edit box, types and corrects a text, takes a screenshot, clicks the button and
# checks what the program wrote (the typed text and a Chinese label read back
# through the ANSI code page 936).
#   gui_demo_test.sh SOURCE_DIR WINE_DIR GuiDemo.exe OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 program=$3 out=$4
gui="$src/scripts/gui"
mkdir -p "$out"
result=$out/gui_demo_result.txt
shot=$out/gui_demo.png
rm -f "$result" "$shot"

fail() {
  echo "FAIL: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

source "$src/scripts/wine-env"
[ -f "$program" ] || fail "$program not built"
pid=$("$gui" start "$dir" "$program" "$(winepath_of "$out")\\gui_demo_result.txt") || fail "start"
window=$("$gui" wait "$dir" 'Kestrel 界面测试' 60 "$pid") || fail "window did not appear"
"$gui" click "$dir" "$window" 60 112 || fail "click into the edit box"
"$gui" type "$dir" "$window" "Kestrel" || fail "type"
"$gui" keys "$dir" "$window" BackSpace BackSpace || fail "keys"
"$gui" shot "$dir" "$shot" || fail "screenshot"
"$gui" click "$dir" "$window" 330 112 || fail "click on the button"
code=$("$gui" finish "$dir" "$pid" 30) || fail "program ended with code $code"

expected=$(printf 'Kestr|\xd6\xd0\xce\xc4\xcf\xd4\xca\xbe\xa3\xba\xcb\xce\xcc\xe5 SimSun')
actual=$(cat "$result" 2>/dev/null) || fail "no result file"
[ "$actual" = "$expected" ] || fail "result '$(od -An -c "$result")'"
size=$(identify -format '%w %h' "$shot") || fail "screenshot unreadable"
[ "$size" = "1280 1024" ] || fail "screenshot size $size"
echo "gui demo: typed text and GBK label as expected; screenshot $shot"
