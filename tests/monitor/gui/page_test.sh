#!/usr/bin/env bash
# Pages driven with mouse and keys as a person would: a new page, a split from
# a blank window's context menu, each half given a kind from that menu, the
# bar dragged, the page saved as a new user page; after a restart the page
# opens again (its left window split once more), and what the program wrote
# on exit is read back from the page file.
#   page_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
gui="$src/scripts/gui"
source "$src/scripts/wine-env"
qor_wine_env "$dir"

fail() {
  echo "FAIL: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}
x() { DISPLAY=$("$src/scripts/wine-display" current "$dir") xdotool "$@"; }
# Right click at X,Y of the main window, then the menu keys.
menu_at() {
  local X=$1 Y=$2
  shift 2
  x mousemove --window "$main" "$X" "$Y" click 3
  sleep 0.7
  x key --delay 250 "$@"
  sleep 0.7
}
start() {
  pid=$("$gui" start "$dir" "$bin/main_window_host.exe" "$(winepath_of "$out/program")") || fail "start"
  main=$("$gui" wait "$dir" '^8001 - Kestrel$' 60 "$pid") || fail "no main window"
  sleep 1.5
}
quit() {
  "$gui" keys "$dir" "$main" alt+F4
  local question
  question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing asked nothing"
  "$gui" keys "$dir" "$question" Return
  code=$("$gui" finish "$dir" "$pid" 30)
  [ "$code" = 0 ] || fail "the host ended with $code"
}
# The leaves of a page file as "kind:ratio" in pre-order, and its name.
leaves() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"qrpage03", data[:8]
length = struct.unpack_from("<I", data, 72)[0]
assert len(data) == 76 + length
nodes = data[76:]
out = []
def walk(at):
    first, second, leaf, position, ratio = struct.unpack_from("<IIiif", nodes, at)
    if leaf:
        out.append("%d:%.2f" % (struct.unpack_from("<i", nodes, at + 40)[0], ratio))
        return
    if first: walk(first)
    if second: walk(second)
walk(0)
print(data[8:40].split(b"\0")[0].decode("gbk"), " ".join(out))
PY
}

rm -rf "$out"
mkdir -p "$out/program"
cp -r "$bin/skin" "$bin/syspage" "$out/program/" || fail "copy"

start
"$gui" shot "$dir" "$out/default.png" "$main"
# 页面 > 新建页面 (&N): one blank window.
"$gui" keys "$dir" "$main" F10 Right Down
x key --delay 150 Return
sleep 1
menu_at 420 360 p d v  # 页面设置 > 切分窗口 > 竖切
menu_at 200 360 p i q  # left: 引入 > 报价
menu_at 640 360 p i s  # right: 引入 > 子账号
"$gui" shot "$dir" "$out/split.png" "$main"
# Drag the bar between the two halves 120 pixels to the left.
x mousemove --window "$main" 420 360 mousedown 1
sleep 0.3
x mousemove --window "$main" 360 360
sleep 0.2
x mousemove --window "$main" 300 360
sleep 0.2
x mouseup 1
sleep 0.5
"$gui" shot "$dir" "$out/dragged.png" "$main"
# 页面 > 另存页面 (&E): the page manager in save mode; a new name, 确定.
"$gui" keys "$dir" "$main" F10 Right Down Down Down
x key --delay 150 Return
manager=$("$gui" wait "$dir" '^页面管理$' 20 "$pid") || fail "no page manager"
"$gui" shot "$dir" "$out/manager.png" "$manager"
"$gui" click "$dir" "$manager" 150 231  # the name field
"$gui" type "$dir" "$manager" "Mine"
"$gui" shot "$dir" "$out/named.png" "$manager"
"$gui" click "$dir" "$manager" 270 198  # 确定
page="$out/program/user/page/qrpage0.qpg"
for _ in $(seq 100); do [ -s "$page" ] && break; sleep 0.2; done
sleep 0.5
[ -f "$page" ] || fail "the page was not saved as a new user page"
saved=$(leaves "$page")
echo "saved: $saved"
case "$saved" in
  "Mine 1:0.3"*" 7:0.6"*) ;;
  *) fail "saved page: $saved (want quotes left at about 0.36, sub-accounts right)" ;;
esac
grep -a -q 'Last=.*qrpage0.qpg' "$out/program/user.ini" || fail "[Page] Last not set: $(cat "$out/program/user.ini")"
quit

# After a restart the user page opens again: its left window is split once more.
start
"$gui" shot "$dir" "$out/reopened.png" "$main"
menu_at 150 360 p d h  # 切分窗口 > 横切
quit
reopened=$(leaves "$page")
echo "after restart: $reopened"
case "$reopened" in
  "Mine 1:0.50 0:0.50 7:0.6"*) ;;
  *) fail "the reopened page was not the saved one: $reopened" ;;
esac
echo "pages: split, kinds from the context menu, bar drag, save as, reopened after restart"
