#!/usr/bin/env python3
"""Makes Kestrel's default skins from design.json: for every font set and colour
scheme, skin/<set>/<scheme>/skin.ini (GBK) and every bitmap the program loads.

    make_skins.py DESIGN.json OUTPUT_DIR [FONT_FILE]

Nothing is drawn by hand: each bitmap is computed from the palette and the
metrics. Ends with status 1 when a bitmap of the list is missing afterwards.
"""
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

DEFAULT_FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
SCALE = 4  # glyphs and rounded shapes are drawn this much larger, then reduced


# ---------------------------------------------------------------- colours


def rgb(value):
    value = value.lstrip("#")
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def colorref(value):
    r, g, b = rgb(value)
    return r + g * 256 + b * 65536


def mix(a, b, t):
    """a blended towards b by t (0..1); both '#rrggbb'."""
    ca, cb = rgb(a), rgb(b)
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


# ---------------------------------------------------------------- drawing


def solid(width, height, colour):
    return Image.new("RGB", (width, height), rgb(colour))


def vertical_gradient(width, height, top, bottom):
    image = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / max(1, height - 1)
        draw.line([(0, y), (width - 1, y)], fill=rgb(mix(top, bottom, t)))
    return image


def smooth(width, height, background, paint):
    """Calls paint(draw, s) on a canvas SCALE times larger (s scales a length),
    then reduces it: smooth edges on a solid background."""
    big = Image.new("RGB", (width * SCALE, height * SCALE), rgb(background))
    paint(ImageDraw.Draw(big), lambda v: v * SCALE)
    return big.resize((width, height), Image.LANCZOS)


def rounded(width, height, background, fill, outline, radius, inset=(0, 0, 0, 0), stripe=None):
    """A rounded rectangle inside (left, top, right, bottom) insets; stripe is
    (colour, thickness) of an accent line along the top edge."""
    def paint(draw, s):
        box = [s(inset[0]), s(inset[1]), s(width - inset[2]) - 1, s(height - inset[3]) - 1]
        draw.rounded_rectangle(box, radius=s(radius), fill=rgb(fill),
                               outline=rgb(outline) if outline else None,
                               width=SCALE if outline else 0)
        if stripe:
            colour, thickness = stripe
            draw.rounded_rectangle([box[0], box[1], box[2], box[1] + s(thickness) + s(radius)],
                                   radius=s(radius), fill=rgb(colour))
            draw.rectangle([box[0], box[1] + s(thickness), box[2], box[1] + s(thickness + radius)],
                           fill=rgb(fill))
            if outline:
                draw.line([box[0], box[1] + s(thickness), box[0], box[3]], fill=rgb(outline),
                          width=SCALE)
                draw.line([box[2], box[1] + s(thickness), box[2], box[3]], fill=rgb(outline),
                          width=SCALE)
    return smooth(width, height, background, paint)


def triangle(size, direction, background, colour, box=None):
    """A filled arrow head pointing left, right, up or down, centred in the box."""
    width, height = size
    x0, y0, x1, y1 = box if box else (0, 0, width, height)

    def paint(draw, s):
        cx, cy = s((x0 + x1) / 2), s((y0 + y1) / 2)
        half = s(min(x1 - x0, y1 - y0) * 0.22)
        depth = half * 0.75
        if direction == "left":
            points = [(cx - depth, cy), (cx + depth, cy - half), (cx + depth, cy + half)]
        elif direction == "right":
            points = [(cx + depth, cy), (cx - depth, cy - half), (cx - depth, cy + half)]
        elif direction == "up":
            points = [(cx, cy - depth), (cx - half, cy + depth), (cx + half, cy + depth)]
        else:
            points = [(cx, cy + depth), (cx - half, cy - depth), (cx + half, cy - depth)]
        draw.polygon(points, fill=rgb(colour))
    return paint


def on(image, paint):
    """Draws a smooth shape over an existing image."""
    big = image.resize((image.width * SCALE, image.height * SCALE), Image.NEAREST)
    paint(ImageDraw.Draw(big), lambda v: v * SCALE)
    return big.resize(image.size, Image.LANCZOS)


def line_h(image, y, colour, x0=0, x1=None):
    ImageDraw.Draw(image).line([(x0, y), ((x1 if x1 is not None else image.width - 1), y)],
                               fill=rgb(colour))


def line_v(image, x, colour, y0=0, y1=None):
    ImageDraw.Draw(image).line([(x, y0), (x, (y1 if y1 is not None else image.height - 1))],
                               fill=rgb(colour))


def slices(image, first, last, vertical=False):
    """Left (or top) cap, middle tile and right (or bottom) cap of a part image."""
    w, h = image.size
    if not vertical:
        return (image.crop((0, 0, first, h)), image.crop((first, 0, w - last, h)),
                image.crop((w - last, 0, w, h)))
    return (image.crop((0, 0, w, first)), image.crop((0, first, w, h - last)),
            image.crop((0, h - last, w, h)))


# ---------------------------------------------------------------- one skin


class SkinPainter:
    def __init__(self, font_set, scheme, font_file):
        self.f = font_set
        self.p = scheme
        self.m = font_set["metrics"]
        self.font_file = font_file
        self.panel_a = panel_a_layout(font_set)
        self.images = {}

    def put(self, name, image):
        self.images[name] = image

    def font(self, size):
        return ImageFont.truetype(self.font_file, size)

    # -- bars and tabs
    def bars(self):
        p = self.p
        height = self.f["statusBarHeight"]
        bar = vertical_gradient(8, height, p["tabBar"], mix(p["tabBar"], p["background"], 0.6))
        line_h(bar, 0, p["borderStrong"])
        self.put("StatusBar.bmp", bar)

        th = self.m["BottomTabHeight"]
        inner = vertical_gradient(8, th, p["tabBar"], mix(p["tabBar"], p["background"], 0.6))
        line_h(inner, 0, p["border"])
        self.put("bottomtab.bmp", inner)
        item = vertical_gradient(8, th, p["tabItem"], mix(p["tabItem"], p["tabBar"], 0.5))
        line_h(item, 0, p["border"])
        self.put("bottomtabItem.bmp", item)
        selected = solid(8, th, p["tabSelected"])
        for y in range(2):
            line_h(selected, y, p["accent"])
        self.put("bottomtabSelected.bmp", selected)
        hot = solid(8, th, p["tabHot"])
        line_h(hot, 0, mix(p["accent"], p["tabHot"], 0.55))
        self.put("bottomtabHot.bmp", hot)

        tt = self.m["TopTabHeight"]
        top = solid(8, tt, p["panel"])
        line_h(top, tt - 1, p["border"])
        self.put("toptab.bmp", top)
        item_height = tt - 4
        looks = {
            "toptabItem": (p["tabItem"], p["border"], None),
            "toptabSelected": (p["surface"], p["border"], (p["accent"], 2)),
            "toptabHot": (p["tabHot"], p["borderStrong"], None),
        }
        for name, (fill, outline, stripe) in looks.items():
            whole = rounded(20, item_height + 4, p["panel"], fill, outline, 4, stripe=stripe)
            whole = whole.crop((0, 0, 20, item_height))
            if name != "toptabSelected":
                line_h(whole, item_height - 1, p["border"])
            left, middle, right = whole.crop((0, 0, 6, item_height)), \
                whole.crop((6, 0, 14, item_height)), whole.crop((14, 0, 20, item_height))
            self.put(name + "left.bmp", left)
            self.put(name + ".bmp", middle)
            self.put(name + "right.bmp", right)

    # -- lists
    def lists(self):
        p = self.p
        hh = self.m["ListRowHeightSmall"]
        for name, top in (("ListHeader.bmp", p["raised"]), ("ListHeader_B.bmp", p["tabBar"])):
            header = vertical_gradient(8, hh, top, mix(top, p["background"], 0.5))
            line_h(header, hh - 1, p["borderStrong"])
            self.put(name, header)
        rh = self.m["ListRowHeight"]
        tints = [p["accentSoft"], mix(p["accentSoft"], p["buy"], 0.25),
                 mix(p["accentSoft"], p["sell"], 0.25)]
        for i, tint in enumerate(tints):
            for suffix in ("", "_B"):
                row = solid(8, rh, tint)
                line_h(row, 0, mix(tint, p["accent"], 0.45))
                line_h(row, rh - 1, mix(tint, p["accent"], 0.45))
                self.put("rowselected%s%i.bmp" % (suffix, i), row)
                unfocused = solid(8, rh, mix(tint, p["surface"], 0.55))
                self.put("rowselectedunfocused%s%i.bmp" % (suffix, i), unfocused)

    # -- scroll bars
    def scroll(self):
        p = self.p
        d = self.m["ScrollWidth"]
        track = mix(p["surfaceAlt"], p["background"], 0.5)
        corner = solid(d, d, track)
        self.put("ScrollCorner.bmp", corner)
        horizontal = solid(8, d, track)
        line_h(horizontal, 0, p["border"])
        self.put("scroll00.bmp", horizontal)
        vertical = solid(d, 8, track)
        line_v(vertical, 0, p["border"])
        self.put("scroll10.bmp", vertical)

        states = [(track, p["textDim"]), (p["raisedHot"], p["text"]),
                  (p["accentSoft"], p["highlight"])]
        for index, direction in enumerate(("left", "right", "up", "down")):
            for state, (fill, glyph) in enumerate(states):
                arrow = smooth(d, d, fill, triangle((d, d), direction, fill, glyph))
                if direction in ("left", "right"):
                    line_h(arrow, 0, p["border"])
                else:
                    line_v(arrow, 0, p["border"])
                self.put("scrollarrow%i%i.bmp" % (index, state), arrow)

        thumbs = [p["borderStrong"], mix(p["borderStrong"], p["textDim"], 0.6), p["accent"]]
        cap = 5
        for state, colour in enumerate(thumbs):
            inset = max(3, d // 4)
            whole = rounded(cap * 2 + 8, d, track, colour, None, (d - 2 * inset) / 2,
                            inset=(1, inset, 1, inset))
            line_h(whole, 0, p["border"])
            left, middle, right = slices(whole, cap, cap)
            grip = middle.resize((8, d))
            grip_colour = mix(colour, p["textStrong"], 0.35)
            for x in (1, 3, 5):
                line_v(grip, x, grip_colour, inset + 2, d - inset - 3)
            parts = {"ScrollBarLeft": left, "ScrollBarMid": middle, "ScrollBarRight": right,
                     "ScrollBarGripe": grip}
            for name, image in parts.items():
                self.put("%s0%i.bmp" % (name, state), image)
                self.put("%s1%i.bmp" % (name, state), image.transpose(Image.TRANSPOSE))

    # -- standard controls
    def controls(self):
        p = self.p
        # Up-down control: 0 normal, 1 upper pressed, 2 lower pressed or hot,
        # 3 and 4 (loaded, not drawn), 5 disabled.
        width, height = (16, 22) if self.m["ScrollWidth"] < 16 else (20, 28)
        half = height // 2
        looks = [
            (p["raised"], p["raised"], p["textDim"], p["textDim"]),
            (p["pressed"], p["raised"], p["highlight"], p["textDim"]),
            (p["raisedHot"], p["raisedHot"], p["text"], p["text"]),
            (p["pressed"], p["raisedHot"], p["highlight"], p["text"]),
            (p["raisedHot"], p["pressed"], p["text"], p["highlight"]),
            (p["panel"], p["panel"], p["disabledText"], p["disabledText"]),
        ]
        for state, (upper, lower, up_glyph, down_glyph) in enumerate(looks):
            spin = solid(width, height, upper)
            ImageDraw.Draw(spin).rectangle([0, half, width, height], fill=rgb(lower))
            spin = on(spin, triangle((width, height), "up", upper, up_glyph, (0, 0, width, half)))
            spin = on(spin, triangle((width, height), "down", lower, down_glyph,
                                     (0, half, width, height)))
            draw = ImageDraw.Draw(spin)
            draw.rectangle([0, 0, width - 1, height - 1], outline=rgb(p["borderStrong"]))
            draw.line([(1, half), (width - 2, half)], fill=rgb(p["border"]))
            self.put("spin%i.bmp" % state, spin)

        # Drop-down button of combo boxes: 0 normal, 1 hot, 2 pressed, 3 disabled.
        looks = [(p["editBackground"], p["textDim"]), (p["raisedHot"], p["text"]),
                 (p["accentSoft"], p["highlight"]), (p["panel"], p["disabledText"])]
        for state, (fill, glyph) in enumerate(looks):
            button = smooth(18, 20, fill, triangle((18, 20), "down", fill, glyph, (1, 2, 18, 18)))
            line_v(button, 0, p["border"], 3, 16)
            self.put("ComboButton%i.bmp" % state, button)

        # Check boxes and radio buttons: [ticked][normal, hot, pressed, disabled].
        size = self.f["checkSize"]
        back = p["panel"]
        frames = [p["borderStrong"], p["accent"], p["accent"], p["border"]]
        boxes = [p["editBackground"], p["editBackground"], p["accentSoft"], p["panel"]]
        ticks = [p["accent"], mix(p["accent"], p["textStrong"], 0.15), p["accentDeep"],
                 p["disabledText"]]
        mark = "#ffffff"
        for state in range(4):
            for ticked in range(2):
                fill = ticks[state] if ticked else boxes[state]
                outline = ticks[state] if ticked else frames[state]

                def check_paint(draw, s, fill=fill, outline=outline, ticked=ticked):
                    draw.rounded_rectangle([s(0.5), s(0.5), s(size - 0.5), s(size - 0.5)],
                                           radius=s(3), fill=rgb(fill), outline=rgb(outline),
                                           width=SCALE)
                    if ticked:
                        draw.line([(s(size * 0.24), s(size * 0.52)), (s(size * 0.43), s(size * 0.70)),
                                   (s(size * 0.77), s(size * 0.32))], fill=rgb(mark),
                                  width=int(s(max(1.6, size / 8))), joint="curve")
                self.put("check%i%i.bmp" % (ticked, state), smooth(size, size, back, check_paint))

                def radio_paint(draw, s, state=state, ticked=ticked):
                    ring = ticks[state] if ticked else frames[state]
                    inside = p["editBackground"] if state != 3 else p["panel"]
                    draw.ellipse([s(0.5), s(0.5), s(size - 0.5), s(size - 0.5)], fill=rgb(inside),
                                 outline=rgb(ring), width=int(s(1.2 if not ticked else 1.6)))
                    if ticked:
                        r = size * 0.24
                        c = size / 2
                        draw.ellipse([s(c - r), s(c - r), s(c + r), s(c + r)], fill=rgb(ring))
                self.put("radio%i%i.bmp" % (ticked, state), smooth(size, size, back, radio_paint))

    def buttons(self):
        p = self.p
        bh = self.f["buttonHeight"]
        # The order buttons' faces have the size of panel A's buy button.
        order_width, order_height = dict(self.panel_a["keys"])["ButtonBuy"][2:]
        # 0 normal, 1 hot, 2 pressed, 3 disabled, 4 default button.
        looks = [
            (p["raised"], p["borderStrong"]),
            (p["raisedHot"], p["accent"]),
            (p["pressed"], p["accent"]),
            (p["panel"], p["border"]),
            (p["accentSoft"], p["accent"]),
        ]
        for state, (fill, outline) in enumerate(looks):
            whole = rounded(20, bh, p["panel"], fill, outline, 4)
            if state in (0, 1, 4):
                # a faint light edge along the top gives the face some depth
                line_h(whole, 1, mix(fill, p["textStrong"], 0.08), 3, 16)
            left, middle, right = slices(whole, 6, 6)
            self.put("hbuttonleft%i.bmp" % state, left)
            self.put("hbutton%i.bmp" % state, middle)
            self.put("hbuttonright%i.bmp" % state, right)
            vw = self.f["vButtonWidth"]
            tall = rounded(vw, 20, p["panel"], fill, outline, 4)
            top, middle, bottom = slices(tall, 6, 6, vertical=True)
            self.put("vbuttontop%i.bmp" % state, top)
            self.put("vbutton%i.bmp" % state, middle)
            self.put("vbuttonbottom%i.bmp" % state, bottom)
            self.put("consignbutton%i.bmp" % state,
                     rounded(order_width, order_height, p["panel"], fill, outline, 6))
            pop = rounded(15, 12, p["panel"], fill, outline, 2)
            pop = on(pop, triangle((15, 12), "up", fill,
                                   p["text"] if state != 3 else p["disabledText"]))
            self.put("popbutton%i.bmp" % state, pop)

    def network(self):
        p = self.p
        height = self.f["statusBarHeight"]
        width = 24
        colours = [p["connected"], p["broken"], p["textDim"]]
        for kind in range(2):
            for state, colour in enumerate(colours):
                back = self.images["StatusBar.bmp"].resize((width, height), Image.NEAREST)

                def paint(draw, s, kind=kind, colour=colour, state=state):
                    cy = height / 2
                    if kind == 0:  # trading: two opposed arrows
                        for x, up in ((8.5, True), (15.5, False)):
                            top, bottom = cy - 6, cy + 6
                            draw.line([(s(x), s(top + 2)), (s(x), s(bottom - 2))], fill=rgb(colour),
                                      width=int(s(1.8)))
                            tip = top if up else bottom
                            sign = 1 if up else -1
                            draw.polygon([(s(x), s(tip)), (s(x - 3.2), s(tip + sign * 4)),
                                          (s(x + 3.2), s(tip + sign * 4))], fill=rgb(colour))
                    else:  # quotes: three bars
                        for i, bar in enumerate((5, 9, 12)):
                            x = 6 + i * 4.5
                            draw.rectangle([s(x), s(cy + 6 - bar), s(x + 3), s(cy + 6)],
                                           fill=rgb(colour))
                    if state == 1:  # broken: a slash over the sign
                        draw.line([(s(5), s(cy + 7)), (s(19), s(cy - 7))],
                                  fill=rgb(p["broken"]), width=int(s(1.8)))
                self.put("Network%i%i.bmp" % (kind, state), on(back, paint))

    # -- pictures with text
    def text(self, image, xy, words, size, colour, anchor="la"):
        draw = ImageDraw.Draw(image)
        draw.text(xy, words, font=self.font(size), fill=rgb(colour), anchor=anchor)

    def pictures(self, login_layout):
        p = self.p
        size = self.f["labelSize"]
        # Order panel A background: the names before the order controls, the
        # book on a panel of its own at the right with the rows' names and a
        # line in each break between the limit, ask and bid rows.
        layout = self.panel_a
        width, height = layout["size"]
        rects = dict(layout["keys"])
        panel = solid(width, height, p["panel"])
        draw = ImageDraw.Draw(panel)
        names_x = layout["names"]
        cells = [numbers for key, numbers in layout["keys"]]
        controls_right = max(c[0] + c[2] for c in cells if c[0] + c[2] <= names_x)
        book_right = max(c[-4] + c[-2] for c in cells if len(c) == 8)
        side = (controls_right + names_x) // 2
        draw.rectangle([side, 0, width - 1, height - 1], fill=rgb(p["surfaceAlt"]))
        draw.line([(side, 0), (side, height - 1)], fill=rgb(p["border"]))
        for key, label in PANEL_A_LABELS:
            x, y, w, h = rects[key]
            self.text(panel, (12, y + h // 2), label, size, p["textDim"], anchor="lm")
        rows = layout["rows"]
        for (_, _, top, row), (_, _, next_top, _) in zip(rows, rows[1:]):
            if next_top > top + row:
                y = (top + row + next_top) // 2
                draw.line([(names_x, y), (book_right - 1, y)], fill=rgb(p["border"]))
        for key, name, top, row in rows:
            colour = p["sell"] if name[0] in "卖跌" else p["buy"]
            self.text(panel, (names_x, top + row // 2), name, size, colour, anchor="lm")
        self.put("ConsignA.bmp", panel)

        # Login dialog: banner on top, server list on the left, fields on the right.
        width, height = 640, 460
        login = vertical_gradient(width, height, p["panel"], mix(p["panel"], p["background"], 0.8))
        banner = vertical_gradient(width, 200, mix(p["accentDeep"], "#000000", 0.35),
                                   p["accentDeep"])
        login.paste(banner, (0, 0))
        draw = ImageDraw.Draw(login)
        # A rising price line across the banner, drawn as candles and a curve.
        points = []
        for i in range(0, 34):
            x = 300 + i * 10
            y = 150 - i * 2.2 - 18 * ((i * 7) % 5) / 5
            points.append((x, y))
        for i, (x, y) in enumerate(points):
            up = i % 3 != 1
            colour = mix(p["buy"] if up else p["sell"], "#ffffff", 0.15)
            draw.rectangle([x - 2, y - 6, x + 2, y + 6], fill=rgb(colour))
            draw.line([(x, y - 11), (x, y + 11)], fill=rgb(colour))
        draw.line(points, fill=rgb(mix(p["accent"], "#ffffff", 0.6)), width=2)
        self.text(login, (40, 62), "Kestrel", 44, "#ffffff")
        self.text(login, (42, 122), "资产管理监控终端", 18, mix("#ffffff", p["accent"], 0.25))
        self.text(login, (42, 150), "期货子账户 · 主账户 · 风控", 13, mix("#ffffff", p["accent"], 0.45))
        line_h(login, 200, p["accent"])
        l = login_layout
        self.text(login, (l["List1"][0], l["List1"][1] - 24), "交易站点", 14, p["text"])
        x, y, w, h = l["List1"]
        draw.rectangle([x - 1, y - 1, x + w, y + h], outline=rgb(p["borderStrong"]),
                       fill=rgb(p["editBackground"]))
        labels = (("Edit1", "管理员"), ("Edit2", "密　码"), ("Combo1", "验　证"))
        for key, label in labels:
            x, y, w, h = l[key]
            self.text(login, (288, y + h // 2), label, 14, p["textDim"], anchor="lm")
        # The edits draw their own frames; the keypad area is a small button
        # with a keypad sign.
        x, y, w, h = l["softkb"]
        face = rounded(w, h, p["panel"], mix(p["panel"], p["borderStrong"], 0.35),
                       p["borderStrong"], 3)
        login.paste(face, (x, y))
        draw = ImageDraw.Draw(login)
        keypad = (x + (w - 16) // 2, y + 2, x + (w - 16) // 2 + 16, y + h - 3)
        draw.rounded_rectangle(keypad, radius=2, outline=rgb(p["text"]))
        for row in range(2):
            for col in range(3):
                cx = keypad[0] + 4 + col * 4
                cy = keypad[1] + 5 + row * 5
                draw.point((cx, cy), fill=rgb(p["text"]))
        draw.line([(30, 405), (610, 405)], fill=rgb(p["border"]))
        self.put("login.bmp", login)

        bw, bh = login_layout["Button1"][2], login_layout["Button1"][3]
        # The captions are in ButtonText: light on the accent in a dark
        # scheme, dark on a pale accent in a light one.
        if sum(rgb(p["panel"])) > 3 * 128:
            soft = p["accentSoft"]
            looks = [soft, mix(soft, p["accent"], 0.15), mix(soft, p["accent"], 0.35),
                     mix(p["border"], p["panel"], 0.3), soft]
            rims = [p["accent"], p["accent"], p["accentDeep"], p["border"], p["accentDeep"]]
        else:
            looks = [p["accent"], mix(p["accent"], "#ffffff", 0.15), p["accentDeep"],
                     mix(p["border"], p["panel"], 0.3), p["accent"]]
            rims = [None, None, None, None, mix(p["accent"], "#ffffff", 0.35)]
        for state, fill in enumerate(looks):
            button = rounded(bw, bh, mix(p["panel"], p["background"], 0.8), fill, rims[state], 4)
            self.put("LoginButton%i.bmp" % state, button)

    def paint_all(self, login_layout):
        self.bars()
        self.lists()
        self.scroll()
        self.controls()
        self.buttons()
        self.network()
        self.pictures(login_layout)
        return self.images


# ---------------------------------------------------------------- skin.ini

LOGIN_LAYOUT = {
    "Verify": (459, 359, 88, 30), "softkb": (522, 288, 56, 21), "Combo1": (340, 330, 103, 21),
    "List1": (36, 245, 225, 144), "SysLink1": (234, 364, 50, 14),
    "Edit1": (342, 247, 234, 17), "Edit2": (342, 290, 234, 17), "Edit3": (460, 332, 91, 17),
    "Check1": (343, 368, 95, 15), "Static1": (34, 422, 400, 14),
    "Button1": (458, 417, 74, 25), "Button2": (545, 417, 74, 25),
}


# The lists' built-in default widths (the program's own, used when a skin has
# no [ColWidth] value), drawn for text REFERENCE_TEXT pixels high. Two window
# kinds share a layout key with their own built-ins (orders and the trade
# details' orders, positions and the trade details' positions): a skin value
# serves both, so it takes the wider of the two in every column.
REFERENCE_TEXT = 13
BUILT_IN_WIDTHS = {
    "SubAccounts5": ["48|76|124|76|100|100|100|76|100|76|76|100|76|76|100|100|100|48|124|100|256|"],
    "MainAccounts5": ["48|76|124|76|100|100|100|76|100|76|76|100|76|76|100|100|100|48|124|"],
    "Order": ["64|54|37|37|60|42|60|42|120|97|72|37", "79|71|47|47|79|47|79|47|124|76|63|76"],
    "Position3": ["0|58|37|37|42|42|80|80|90|90|84|84|90|42", "0|68|44|44|44|44|76|76|76|76|76|44|76"],
    "Quote1": ["68|116|68|0|68|44|68|44|69|69|62|68|68|68|68|68|68|68|68|0|60|0|108|65|90|123|"
               "123|123|123|123|123|170|134|170|134|170|134|"],
    "RiskRecord1": ["76|92|92|258|76|44|44|76|76|44|"],
    "Operations": ["100|100|100|100|100|100|100|100|100|100|100|100|100|100|"],
    "Trade1": ["79|71|47|47|79|47|63|76|76|47"],
}


def column_widths(font_set):
    """[ColWidth] of a font set: the built-in widths grown with its text size, so
    that captions and cells fit its lettering; hidden columns (0) stay hidden."""
    scale = abs(font_set["text"]) / REFERENCE_TEXT
    values = {}
    for key, lists in BUILT_IN_WIDTHS.items():
        parsed = [[int(w) for w in text.split("|") if w] for text in lists]
        widest = [max(column) for column in zip(*parsed)]
        values[key] = "".join("%i|" % round(w * scale) for w in widest)
    return values


# ---------------------------------------------------------------- order panels

# The order panels' control rectangles (x, y, width, height), drawn for text
# REFERENCE_TEXT pixels high. A font set with larger text has every position
# and size grown by the ratio of its text height, as the column widths are;
# neighbours stand at least 2 pixels apart, so the rounding never makes two
# of them meet.
#
# Panel A (闪电手下单): the order controls on the left, the lock and the
# automatic open/close beside the contract box and the radio buttons, the
# openable volumes beside the volume edit ("≤" before the buy and the sell
# number); on the right the book, twelve rows from the upper limit down to the
# lower one (Sell6, asks 5..1, bids 1..5, Buy6), each price cell followed by
# its volume cell, the rows' names in a column of the background picture.
PANEL_A_SIZE = (452, 226)
PANEL_A = [
    ("ContractComboPos", (57, 16, 172, 23)),
    ("CheckLock", (248, 19, 48, 16)),
    ("RadioOpen", (57, 48, 54, 16)),
    ("RadioClose", (121, 48, 54, 16)),
    ("RadioCloseToday", (186, 48, 54, 16)),
    ("CheckAuto", (248, 48, 48, 16)),
    ("EditVolume", (57, 76, 122, 21)),
    ("MaxVolume1", (185, 86, 48, 17)),
    ("MaxVolumeS", (236, 96, 58, 17)),
    ("MaxVolumeB", (236, 77, 58, 17)),
    ("EditPrice", (57, 111, 122, 21)),
    ("ButtonRest", (11, 149, 50, 26)),
    ("ButtonBuy", (65, 149, 80, 58)),
    ("ButtonSell", (149, 149, 80, 58)),
]
# The left of the rows' names (two characters), the price and the volume cells
# (left, width), the first row's top, the row height and the break between the
# limit, ask and bid rows.
PANEL_A_BOOK = {"names": 304, "price": (336, 64), "volume": (404, 44),
                "top": 14, "row": 16, "break": 4}
# The names drawn beside the order controls in the background picture.
PANEL_A_LABELS = [("ContractComboPos", "合约"), ("RadioOpen", "开平"),
                  ("EditVolume", "手数"), ("EditPrice", "价格")]

# Panel B (快鼠点价下单): the ladder list fills the window left of a column of
# controls that keeps 9 pixels from the right edge, each label before its
# field. The window below is the smallest: the list keeps the 20 pixels before
# the column and still shows its price column. The list's row height and its
# column widths (volumes, prices) come last.
PANEL_B_SIZE = (380, 190)
PANEL_B = [
    ("ContractComboPos", (161, 16, 154, 23)),
    ("CheckLock", (323, 19, 48, 16)),
    ("RadioOpen", (161, 48, 50, 16)),
    ("RadioClose", (215, 48, 50, 16)),
    ("RadioCloseToday", (269, 48, 50, 16)),
    ("CheckAuto", (323, 48, 48, 16)),
    ("EditVolume", (161, 76, 122, 21)),
    ("MaxVolumeB", (161, 104, 80, 17)),
    ("MaxVolumeS", (161, 123, 80, 17)),
    ("Static2", (121, 19, 37, 17)),
    ("Static3", (121, 78, 37, 17)),
    ("MaxVolText", (121, 113, 37, 17)),
    ("Static5", (121, 47, 37, 17)),
    ("CheckCenter", (229, 153, 48, 16)),
    ("ButtonRest", (161, 148, 60, 26)),
]
PANEL_B_LIST = [("RowHeight", 19), ("ColWidth1", 80), ("ColWidth2", 100)]

# The "Pop" button keeps its picture's size in the window's top right corner.
POP_SIZE = (15, 12)


def grown(font_set):
    """A length of the normal lettering grown to the font set's text height."""
    scale = abs(font_set["text"]) / REFERENCE_TEXT
    return lambda length: int(length * scale + 0.5)


def pop_button(width):
    return (width - POP_SIZE[0], 0) + POP_SIZE


def panel_a_layout(font_set):
    """Panel A of a font set: its window size, the keys of [ConsignA] in
    order (a tuple of numbers each), the book's rows, top to bottom, as
    (key, name, top, height), and the left of the rows' names."""
    g = grown(font_set)
    width, height = g(PANEL_A_SIZE[0]), g(PANEL_A_SIZE[1])
    keys = [(key, tuple(g(v) for v in rect)) for key, rect in PANEL_A]
    keys.append(("ButtonPop", pop_button(width)))
    book = PANEL_A_BOOK
    price = (g(book["price"][0]), g(book["price"][1]))
    volume = (g(book["volume"][0]), g(book["volume"][1]))
    row, gap = g(book["row"]), g(book["break"])
    groups = [[("Sell6", "涨停")],
              [("Sell%i" % i, "卖" + "一二三四五"[i - 1]) for i in range(5, 0, -1)],
              [("Buy%i" % i, "买" + "一二三四五"[i - 1]) for i in range(1, 6)],
              [("Buy6", "跌停")]]
    rows = []
    top = g(book["top"])
    for group in groups:
        for key, name in group:
            rows.append((key, name, top, row))
            # Level 1 carries its volume cell; the other levels' volume cells
            # take its left and width.
            cell = (price[0], top, price[1], row)
            if key in ("Sell1", "Buy1"):
                cell += (volume[0], top, volume[1], row)
            keys.append((key, cell))
            top += row
        top += gap
    return {"size": (width, height), "keys": keys, "rows": rows, "names": g(book["names"])}


def panel_b_layout(font_set):
    """Panel B of a font set: its smallest window and the keys of [ConsignB]."""
    g = grown(font_set)
    width, height = g(PANEL_B_SIZE[0]), g(PANEL_B_SIZE[1])
    keys = [(key, tuple(g(v) for v in rect)) for key, rect in PANEL_B]
    keys.append(("ButtonPop", pop_button(width)))
    keys += [(key, (g(value),)) for key, value in PANEL_B_LIST]
    return {"size": (width, height), "keys": keys}


def layout_lines(layout):
    return ["%s=%s" % (key, ",".join("%i" % v for v in numbers))
            for key, numbers in layout["keys"]]


def colour_keys(p):
    return [
        ("Splitter", p["splitter"]), ("SubWndBorder", p["border"]),
        ("SubWndBorderInner", p["panel"]), ("ActiveSubWndBorder", p["accent"]),
        ("BackGround", p["panel"]), ("ListBorder", p["border"]),
        ("ListText", p["text"]), ("ListTextBlue", p["highlight"]),
        ("ListRow0", p["surface"]), ("ListRow1", p["surfaceAlt"]),
        ("ListRow0Red", p["buyTint"]), ("ListRow1Red", p["buyTintAlt"]),
        ("ListRow0Green", p["sellTint"]), ("ListRow1Green", p["sellTintAlt"]),
        ("HeaderCol", p["border"]), ("HeaderText", p["textDim"]),
        ("ListBG_B", p["surface"]), ("ListText_B", p["text"]), ("ListTextBlue_B", p["highlight"]),
        ("ListRow0_B", p["surface"]), ("ListRow1_B", p["surfaceAlt"]),
        ("ListRow0Red_B", p["buyTint"]), ("ListRow1Red_B", p["buyTintAlt"]),
        ("ListRow0Green_B", p["sellTint"]), ("ListRow1Green_B", p["sellTintAlt"]),
        ("HeaderCol_B", p["border"]), ("HeaderText_B", p["textDim"]),
        ("BottomTabCol", p["border"]), ("BottomTabText", p["textDim"]),
        ("BottomTabTextSelected", p["textStrong"]), ("BottomTabTextHot", p["text"]),
        ("TopTabText", p["text"]),
        ("StatusBarCol", p["border"]), ("StatusBarText", p["text"]),
        ("StatusBarTextWarning", p["warning"]),
        ("ButtonText", p["text"]), ("ButtonTextDisabled", p["disabledText"]),
        ("ConsignButtonCol0", p["buy"]), ("ConsignButtonCol1", p["sell"]),
        ("ConsignButtonCol2", p["accent"]), ("ConsignButtonCol3", p["close"]),
        ("ConsignButtonCol4", p["textDim"]),
        ("EditBorder", p["borderStrong"]), ("Edit", p["editBackground"]),
        ("Open", p["highlight"]), ("Close", p["close"]), ("CloseToday", p["closeToday"]),
        ("Buy", p["buy"]), ("Sell", p["sell"]),
        ("Buy_B", p["buy"]), ("Sell_B", p["sell"]),
        ("BuyLight_B", p["buyLight"]), ("SellLight_B", p["sellLight"]),
        ("FlashBackGround ", p["flash"]), ("FlashText", p["flashText"]),
        ("MenuSideBarDark", p["menuDark"]), ("MenuSideBarLight", p["menuLight"]),
    ]


def skin_ini(font_set, scheme):
    f, p = font_set, scheme
    face, fixed = f["face"], f["fixedFace"]

    def font(height, bold, name=face):
        return "%i,%i,0,0,%s" % (height, 1 if bold else 0, name)

    lines = ["; Made by make_skins.py from design.json: %s, %s." % (f["name"], p["name"]), "",
             "[GENERAL]", "FONTNAME=%s" % f["name"], "", "[UI]"]
    lines += ["%s=%i" % item for item in f["metrics"].items()]
    lines += ["", "[COLOR]"]
    lines += ["%s=%i" % (key, colorref(value)) for key, value in colour_keys(p)]
    lines += ["", "[FONT]",
              "Text=" + font(f["text"], False), "BoldText=" + font(f["text"], True),
              "TextSmall=" + font(f["small"], False), "BoldTextSmall=" + font(f["small"], True),
              "ContractCombo=" + font(f["combo"], True),
              "ContractComboFixed=" + font(f["comboFixed"], False, fixed),
              "ConsignButtonText=" + font(f["button"], True),
              "ConsignButtonNumber=" + font(f["number"], True)]
    lines += ["", "[Login]", "MsgColor=%i" % colorref(p["textDim"])]
    lines += ["%s=%i,%i,%i,%i" % ((key,) + rect) for key, rect in LOGIN_LAYOUT.items()]
    lines += ["", "[ConsignA]", "VolumeColor=%i" % colorref(p["warning"]),
              "TextColor=%i" % colorref(p["text"]),
              "TextFont=" + font(f["text"], False), "BoldTextFont=" + font(f["text"], True)]
    lines += layout_lines(panel_a_layout(f))
    lines += ["", "[ConsignB]", "VolumeColor=%i" % colorref(p["warning"]),
              "Grid=%i" % colorref(p["border"]),
              "TextFont=" + font(f["text"], False), "BoldTextFont=" + font(f["text"], True)]
    lines += layout_lines(panel_b_layout(f))
    lines += ["", "[ColWidth]"]
    lines += ["%s=%s" % item for item in column_widths(f).items()]
    lines += [""]
    return "\r\n".join(lines).encode("gbk")


# ---------------------------------------------------------------- the list


def required_bitmaps():
    """Every file the program loads from a skin directory."""
    names = ["StatusBar.bmp", "bottomtab.bmp", "bottomtabItem.bmp", "bottomtabSelected.bmp",
             "bottomtabHot.bmp", "toptab.bmp", "ListHeader.bmp", "ListHeader_B.bmp",
             "ScrollCorner.bmp", "ConsignA.bmp", "login.bmp"]
    for look in ("Item", "Selected", "Hot"):
        names += ["toptab%s.bmp" % look, "toptab%sleft.bmp" % look, "toptab%sright.bmp" % look]
    for i in range(3):
        names += ["rowselected%i.bmp" % i, "rowselectedunfocused%i.bmp" % i,
                  "rowselected_B%i.bmp" % i, "rowselectedunfocused_B%i.bmp" % i]
    names += ["scrollarrow%i%i.bmp" % (i, j) for i in range(4) for j in range(3)]
    names += ["scroll%i0.bmp" % i for i in range(2)]
    for part in ("ScrollBarLeft", "ScrollBarMid", "ScrollBarRight", "ScrollBarGripe"):
        names += ["%s%i%i.bmp" % (part, i, j) for i in range(2) for j in range(3)]
    names += ["spin%i.bmp" % i for i in range(6)]
    names += ["ComboButton%i.bmp" % i for i in range(4)]
    names += ["check%i%i.bmp" % (i, j) for i in range(2) for j in range(4)]
    names += ["radio%i%i.bmp" % (i, j) for i in range(2) for j in range(4)]
    for part in ("hbuttonleft", "hbutton", "hbuttonright", "vbuttontop", "vbutton",
                 "vbuttonbottom", "consignbutton", "popbutton", "LoginButton"):
        names += ["%s%i.bmp" % (part, i) for i in range(5)]
    names += ["Network%i%i.bmp" % (i, j) for i in range(2) for j in range(3)]
    return names


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    design_file, output = argv[1], argv[2]
    font_file = argv[3] if len(argv) > 3 else DEFAULT_FONT
    if not os.path.exists(font_file):
        print("make_skins: font file %s not found (package fonts-wqy-zenhei)" % font_file,
              file=sys.stderr)
        return 1
    with open(design_file, encoding="utf-8") as f:
        design = json.load(f)
    missing = []
    for set_index, font_set in enumerate(design["fontSets"]):
        for scheme_index, scheme in enumerate(design["schemes"]):
            directory = os.path.join(output, str(set_index), str(scheme_index))
            os.makedirs(directory, exist_ok=True)
            images = SkinPainter(font_set, scheme, font_file).paint_all(LOGIN_LAYOUT)
            for name, image in images.items():
                image.convert("RGB").save(os.path.join(directory, name), "BMP")
            with open(os.path.join(directory, "skin.ini"), "wb") as f:
                f.write(skin_ini(font_set, scheme))
            for name in required_bitmaps():
                if not os.path.isfile(os.path.join(directory, name)):
                    missing.append(os.path.join(directory, name))
    if missing:
        print("make_skins: bitmaps missing:\n  " + "\n  ".join(missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
