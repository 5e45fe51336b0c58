#!/usr/bin/env bash
# The main window driven with keys as a person would: its status bar is the
# skin's; Escape and Enter do nothing, the lock hides it until the right
# password is typed into the unlock dialog (a wrong one is refused), closing
# asks "退出Kestrel？  " and "否" keeps it open, "是" ends it and stores its
# placement and its page in user.ini. Ctrl+F4 closes the active window of the
# page. On a new page closing asks "是否保存当前页面？  " instead: "是" with a
# blank window is refused, "取消" keeps the window, "否" ends it unsaved.
#   main_window_test.sh SOURCE_DIR WINE_DIR BIN_DIR OUTPUT_DIR
set -uo pipefail
src=$1 dir=$2 bin=$3 out=$4
gui="$src/scripts/gui"
source "$src/scripts/wine-env"
qor_wine_env "$dir"

fail() {
  echo "FAIL: $*" >&2
  # The program runs under the starter's shell: stop both, so that nothing
  # stays on the display for the next test.
  [ -n "${pid:-}" ] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }
  exit 1
}
probe() { DISPLAY=$("$src/scripts/wine-display" current "$dir") "$QOR_WINE" "$bin/window_probe.exe" "$@" | tr -d '\r'; }
visible() { DISPLAY=$("$src/scripts/wine-display" current "$dir") xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Panes' borders on the row 180 pixels down the shot, away from its edges:
# the number of pixels that are not the blank pane's light grey.
borders() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
width = shot.size[0]
print(sum(1 for x in range(40, width - 40) if min(shot.getpixel((x, 180))) < 200))
PY
}

rm -rf "$out"
mkdir -p "$out/program"
cp -r "$bin/skin" "$bin/syspage" "$out/program/" 2>/dev/null
# The last page is a file that is gone: the default page opens instead.
printf '[Page]\r\nLast=.\\user\\page\\qrpage9.qpg\r\n' >"$out/program/user.ini"
pid=$("$gui" start "$dir" "$bin/main_window_host.exe" "$(winepath_of "$out/program")") || fail "start"
main=$("$gui" wait "$dir" '^8001 - Kestrel$' 60 "$pid") || fail "no main window"
sleep 1
"$gui" shot "$dir" "$out/main.png" "$main" || fail "screenshot"
# The bottom bar's status part is the skinned QorStatusBar: StatusBar.bmp
# behind it and, at its right end, the quote connection icon of the skin.
/usr/bin/python3 - "$out/main.png" "$out/program/skin/0/0" <<'PY' || fail "status bar ($out/main.png)"
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
def bitmap(name):
    return Image.open("%s/%s" % (sys.argv[2], name)).convert("RGB")
bar = bitmap("StatusBar.bmp")
width, height = shot.size
top = height - bar.height
for y in (1, bar.height - 2):
    got, want = shot.getpixel((width // 2, top + y)), bar.getpixel((0, y))
    if got != want:
        sys.exit("status bar background at row %d: %s, expected %s" % (y, got, want))
icons = [bitmap("Network10.bmp"), bitmap("Network11.bmp")]
icon = icons[0]
y0 = top + (bar.height - icon.height) // 2
area = shot.crop((width - icon.width, y0, width, y0 + icon.height))
if all(area.tobytes() != i.tobytes() for i in icons):
    sys.exit("no quote connection icon at the bar's right end")
PY

"$gui" keys "$dir" "$main" Escape Return
sleep 1
visible '^8001 - Kestrel$' || fail "Escape or Enter closed the main window"

# Ctrl+F4 closes the active window (the top left one): its neighbour takes
# the whole top row, no border is left between them.
"$gui" shot "$dir" "$out/before-close.png" "$main"
[ "$(borders "$out/before-close.png")" -gt 0 ] || fail "no border between the top windows"
"$gui" keys "$dir" "$main" ctrl+F4
sleep 1
"$gui" shot "$dir" "$out/after-close.png" "$main"
[ "$(borders "$out/after-close.png")" = 0 ] || fail "Ctrl+F4 closed no window ($out/after-close.png)"

# 系统 > 锁定 (&L) from the keyboard: F10 to the menu bar, Down opens 系统.
"$gui" keys "$dir" "$main" F10 Down
sleep 0.5
DISPLAY=$("$src/scripts/wine-display" current "$dir") xdotool key --delay 100 Down Return
# The unlock dialog carries the main window's title; it has the password field.
for _ in $(seq 50); do
  [ "$(probe '8001 - Kestrel' 1058 enabled 2>/dev/null)" = 1 ] && break
  sleep 0.2
done
[ "$(probe '8001 - Kestrel' 1058 enabled)" = 1 ] || fail "no unlock dialog"
visible_main=$(DISPLAY=$("$src/scripts/wine-display" current "$dir") xdotool search --onlyvisible --name '^8001 - Kestrel$' | wc -l)
[ "$visible_main" = 1 ] || fail "the main window was not hidden while locked"
unlock=$("$gui" wait "$dir" '^8001 - Kestrel$' 20 "$pid") || fail "no unlock dialog"
"$gui" shot "$dir" "$out/unlock.png" "$unlock"
"$gui" type "$dir" "$unlock" "654321"
"$gui" keys "$dir" "$unlock" Return
box=$("$gui" wait "$dir" '^错误$' 20 "$pid") || fail "a wrong password was not refused"
[ "$(probe '错误' 65535)" = "输入的密码不正确。  " ] || fail "refusal text: $(probe '错误' 65535)"
"$gui" keys "$dir" "$box" Return
sleep 1
"$gui" keys "$dir" "$unlock" ctrl+a BackSpace
"$gui" type "$dir" "$unlock" "123456"
"$gui" keys "$dir" "$unlock" Return
sleep 2
[ "$(probe '8001 - Kestrel' 1058 enabled 2>/dev/null)" != 1 ] || fail "the unlock dialog is still open"
main=$("$gui" wait "$dir" '^8001 - Kestrel$' 20 "$pid") || fail "the main window did not come back"

"$gui" keys "$dir" "$main" alt+F4
question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing asked nothing"
[ "$(probe '确认' 65535)" = "退出Kestrel？  " ] || fail "question text: $(probe '确认' 65535)"
"$gui" shot "$dir" "$out/question.png" "$question"
"$gui" click "$dir" "$question" 146 65  # 否
for _ in $(seq 25); do visible '^确认$' || break; sleep 0.2; done
visible '^确认$' && fail "the question stayed after 否"
visible '^8001 - Kestrel$' || fail "answering 否 closed the main window"
"$gui" keys "$dir" "$main" alt+F4
question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing asked nothing the second time"
"$gui" keys "$dir" "$question" Return  # 是, the default
code=$("$gui" finish "$dir" "$pid" 30)
[ "$code" = 0 ] || fail "the host ended with $code"
grep -a -q '^WndPos=0,' "$out/program/user.ini" || fail "no placement stored: $(cat "$out/program/user.ini")"
grep -a -q -F 'Last=.\syspage\Default.qpg' "$out/program/user.ini" ||
  fail "the page shown last is not the last page: $(cat "$out/program/user.ini")"

# A new page (页面 > 新建页面) has no file: closing offers to save it.
pid=$("$gui" start "$dir" "$bin/main_window_host.exe" "$(winepath_of "$out/program")") || fail "start again"
main=$("$gui" wait "$dir" '^8001 - Kestrel$' 60 "$pid") || fail "no main window the second time"
sleep 1
"$gui" keys "$dir" "$main" F10 Right Down
DISPLAY=$("$src/scripts/wine-display" current "$dir") xdotool key --delay 150 Return
sleep 1
"$gui" keys "$dir" "$main" alt+F4
question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing a new page asked nothing"
[ "$(probe '确认' 65535)" = "是否保存当前页面？  " ] || fail "new page question: $(probe '确认' 65535)"
"$gui" shot "$dir" "$out/save-question.png" "$question"
"$gui" keys "$dir" "$question" y  # 是: the page's window is still blank
notice=$("$gui" wait "$dir" '^提示$' 20 "$pid") || fail "saving a blank window was not refused"
[ "$(probe '提示' 65535)" = "请先指定空白窗口的内容。  " ] || fail "blank notice: $(probe '提示' 65535)"
"$gui" keys "$dir" "$notice" Return
for _ in $(seq 25); do visible '^提示$' || break; sleep 0.2; done
visible '^8001 - Kestrel$' || fail "the refused save closed the main window"
"$gui" keys "$dir" "$main" alt+F4
question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing asked nothing after the notice"
"$gui" keys "$dir" "$question" Escape  # 取消
for _ in $(seq 25); do visible '^确认$' || break; sleep 0.2; done
visible '^8001 - Kestrel$' || fail "取消 closed the main window"
"$gui" keys "$dir" "$main" alt+F4
question=$("$gui" wait "$dir" '^确认$' 20 "$pid") || fail "closing asked nothing the third time"
"$gui" keys "$dir" "$question" Return  # 否, the default
code=$("$gui" finish "$dir" "$pid" 30)
[ "$code" = 0 ] || fail "the host ended with $code after 否"
[ -z "$(ls "$out/program/user/page" 2>/dev/null)" ] || fail "否 saved the page"
grep -a -q -F 'Last=.\syspage\Default.qpg' "$out/program/user.ini" ||
  fail "a page never saved replaced the last page: $(cat "$out/program/user.ini")"
echo "main window: Escape kept it, lock and unlock, Ctrl+F4, exit question, placement and last page stored, a new page's save question"
