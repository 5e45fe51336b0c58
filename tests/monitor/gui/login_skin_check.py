"""Checks pixels of the login dialog's screenshot against its skin: the
picture behind the controls, the LoginButton faces of "登录" (default) and
"退出", the skinned frames of the edits, the combo box and the server list,
the ticked check box, and the verification code picture. With a screenshot of
the whole screen and the dialog's corner, also the keypad's skinned keys.
Positions are those of the skin's [Login] section (the default layout).
  login_skin_check.py DIALOG.png SKIN_DIR [SCREEN.png LEFT TOP]
Prints what differs; exits 1 when anything does."""
import configparser
import sys

from PIL import Image

shot = Image.open(sys.argv[1]).convert("RGB")
skin = sys.argv[2]
failures = []


def bitmap(name):
    return Image.open("%s/%s" % (skin, name)).convert("RGB")


def colour_key(name):
    ini = configparser.ConfigParser(strict=False, interpolation=None)
    with open("%s/skin.ini" % skin, encoding="gbk") as f:
        ini.read_string(f.read())
    value = int(ini["COLOR"][name])  # 0x00BBGGRR
    return (value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF)


def expect(image, what, at, colour):
    got = image.getpixel(at)
    if got != colour:
        failures.append("%s at %s: %s, expected %s" % (what, at, got, colour))


edit_border = colour_key("EditBorder")
edit = colour_key("Edit")
picture = bitmap("login.bmp")
if shot.size != picture.size:
    failures.append("dialog size %s, expected the picture's %s" % (shot.size, picture.size))
else:
    for at in ((20, 20), (10, 300), (300, 445), (620, 230)):
        expect(shot, "picture", at, picture.getpixel(at))
    default_face = bitmap("LoginButton4.bmp")
    normal_face = bitmap("LoginButton0.bmp")
    expect(shot, "登录 (default)", (458 + 37, 417 + 3), default_face.getpixel((37, 3)))
    expect(shot, "退出", (545 + 37, 417 + 3), normal_face.getpixel((37, 3)))
    for name, x, y in (("account", 342, 255), ("password", 342, 298), ("code", 460, 340)):
        expect(shot, name + " edit frame", (x, y), edit_border)
        expect(shot, name + " edit inside", (x + 1, y), edit)
    expect(shot, "combo box frame", (340, 340), edit_border)
    expect(shot, "combo box inside", (342, 340), edit)
    expect(shot, "server list frame", (36, 300), colour_key("ListBorder"))
    tick = bitmap("check10.bmp")
    top = 368 + (15 - tick.height) // 2
    centre = (tick.width // 2, tick.height // 2)
    expect(shot, "ticked check box", (343 + centre[0], top + centre[1]), tick.getpixel(centre))
    expect(shot, "code picture frame", (459, 359 + 16), edit_border)
    expect(shot, "code picture", (460, 360), (255, 255, 255))

if len(sys.argv) > 5:
    screen = Image.open(sys.argv[3]).convert("RGB")
    left, top = int(sys.argv[4]), int(sys.argv[5])
    # The keypad hangs below the password edit; its keys are 30 x 24 inside a
    # one-pixel border, drawn from the hbutton pictures (state normal).
    middle = bitmap("hbutton0.bmp")
    x0, y0 = left + 342 + 1, top + 307 + 1 + 1
    for column, row in ((0, 0), (2, 1), (1, 2)):
        at = (x0 + column * 30 + 15, y0 + row * 24 + 1)
        expect(screen, "keypad key %d,%d" % (column, row), at, middle.getpixel((middle.width // 2, 1)))

for failure in failures:
    print("login_skin_check: %s" % failure, file=sys.stderr)
sys.exit(1 if failures else 0)
