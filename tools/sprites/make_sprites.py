#!/usr/bin/env python3
"""Writes the game's sprites, assets/sprites/<name>.svg, from the shapes below.

The SVGs are committed; run this only to change the art:

    /usr/bin/python3 tools/sprites/make_sprites.py   # needs python3-fonttools, fonts-open-sans

The words of praise on the congratulation banners are glyph outlines of Open Sans ExtraBold
turned into paths, so the files need no font to render.
"""
import math
import os
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "sprites")
FONT = "/usr/share/fonts/truetype/open-sans/OpenSans-ExtraBold.ttf"


def n(v):
    """A number, short."""
    r = round(v, 1)
    return str(int(r)) if r == int(r) else str(r)


def svg(w, h, body, stretch=False):
    par = ' preserveAspectRatio="none"' if stretch else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"{par}>\n{body.strip()}\n</svg>\n')


def lin(id_, stops, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' +
                (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                for o, c, a in [(st + (1,))[:3] for st in stops])
    # Percentages: some renderers read plain numbers as user-space units even in bounding-box units.
    return f'<linearGradient id="{id_}" x1="0%" y1="0%" x2="{x2 * 100}%" y2="{y2 * 100}%">{s}</linearGradient>'


def rad(id_, stops, cx=None, cy=None, r=None, fx=None, fy=None):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' +
                (f' stop-opacity="{a}"' if a != 1 else "") + "/>"
                for o, c, a in [(st + (1,))[:3] for st in stops])
    if cx is None:
        return f'<radialGradient id="{id_}">{s}</radialGradient>'
    f = f' fx="{n(fx)}" fy="{n(fy)}"' if fx is not None else ""
    return (f'<radialGradient id="{id_}" gradientUnits="userSpaceOnUse" cx="{n(cx)}" cy="{n(cy)}" '
            f'r="{n(r)}"{f}>{s}</radialGradient>')


def star_points(cx, cy, ro, ri, k=5, rot=-90):
    pts = []
    for i in range(2 * k):
        a = math.radians(rot + i * 180 / k)
        r = ro if i % 2 == 0 else ri
        pts.append(f"{n(cx + r * math.cos(a))},{n(cy + r * math.sin(a))}")
    return " ".join(pts)


def sparkle(cx, cy, r, fill="#fff", op=1.0):
    """A four-pointed twinkle."""
    q = r * 0.14
    d = (f"M{n(cx)},{n(cy - r)} Q{n(cx + q)},{n(cy - q)} {n(cx + r)},{n(cy)} "
         f"Q{n(cx + q)},{n(cy + q)} {n(cx)},{n(cy + r)} Q{n(cx - q)},{n(cy + q)} {n(cx - r)},{n(cy)} "
         f"Q{n(cx - q)},{n(cy - q)} {n(cx)},{n(cy - r)}Z")
    o = f' opacity="{op}"' if op != 1 else ""
    return f'<path d="{d}" fill="{fill}"{o}/>'


# ---------------------------------------------------------------- text as outlines

_font = None


class _RoundPen(SVGPathPen):
    """Path data in pixels with one decimal, for short files."""

    def __init__(self, glyphs):
        super().__init__(glyphs, ntos=n)


def text_path(text, cx, cy, cap, max_w):
    """Outline of `text` as path data in pixels, centred on (cx, cy) with capitals `cap` high,
    narrowed to max_w. The outline is in plain coordinates (no transform), so that gradients
    and strokes come out the same in every renderer."""
    global _font
    if _font is None:
        _font = TTFont(FONT)
    gs = _font.getGlyphSet()
    cmap = _font.getBestCmap()
    upem_cap = _font["OS/2"].sCapHeight
    width = sum(gs[cmap[ord(ch)]].width for ch in text)
    s = cap / upem_cap
    if width * s > max_w:
        s = max_w / width
    left = cx - width * s / 2
    base = cy + upem_cap * s / 2
    pen = _RoundPen(gs)
    x = 0
    for ch in text:
        glyph = gs[cmap[ord(ch)]]
        glyph.draw(TransformPen(pen, (s, 0, 0, -s, left + x * s, base)))
        x += glyph.width
    return pen.getCommands()


def word(text, cx, cy, cap, max_w, outline, fill="url(#tx)", shadow="#000", ow=16, drop=9):
    """The word with a drop shadow and an outline, each drawn as its own path."""
    d = text_path(text, cx, cy, cap, max_w)
    return (f'<g stroke-linejoin="round">'
            f'<path d="{d}" fill="{shadow}" opacity=".35" stroke="{shadow}" stroke-width="{ow}" '
            f'transform="translate(0,{drop})"/>'
            f'<path d="{d}" fill="{outline}" stroke="{outline}" stroke-width="{ow}"/>'
            f'<path d="{d}" fill="{fill}"/></g>')


# ---------------------------------------------------------------- sprites

SPRITES = {}


def sprite(fn):
    SPRITES[fn.__name__] = fn
    return fn


def background(stops, glow, stars):
    body = "<defs>" + lin("bg", stops) + rad("gl", [(0, glow, .55), (1, glow, 0)], 645, 1000, 1150) + \
        rad("lo", [(0, "#d06bff", .22), (1, "#d06bff", 0)], 645, 2796, 900) + "</defs>"
    body += '<rect width="1290" height="2796" fill="url(#bg)"/>'
    body += '<rect width="1290" height="2796" fill="url(#gl)"/><rect width="1290" height="2796" fill="url(#lo)"/>'
    for cx, cy, r, op in [(160, 420, 260, .035), (1150, 1500, 340, .03), (300, 2300, 220, .025),
                          (1080, 300, 150, .04)]:
        body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#fff" opacity="{op}"/>'
    for cx, cy, r, op in stars:
        body += rad_glow_star(cx, cy, r, op)
    return svg(1290, 2796, body, stretch=True)


def rad_glow_star(cx, cy, r, op):
    return (f'<circle cx="{cx}" cy="{cy}" r="{n(r * .9)}" fill="#fff6cf" opacity="{n(op * .12)}"/>' +
            sparkle(cx, cy, r, "#fff8dc", op))


@sprite
def backgroundpurple():
    return background([(0, "#3d137d"), (.45, "#2a0a62"), (1, "#160438")], "#8e4cf0", [])


@sprite
def comingsoon_background():
    stars = [(210, 520, 46, .8), (1060, 760, 34, .7), (330, 1240, 24, .55), (980, 1820, 52, .75),
             (180, 2050, 30, .6), (720, 380, 20, .5), (1120, 2450, 26, .55), (560, 2580, 18, .45)]
    return background([(0, "#4a1486"), (.5, "#2f0b6a"), (1, "#1a0540")], "#b35cff", stars)


def tile(face, bevel, gloss=True):
    return f"""<defs>{lin("rim", [(0, "#fff0a0"), (.45, "#f7bd35"), (1, "#b06a0c")])}{face}</defs>
<rect x="4" y="10" width="172" height="166" rx="34" fill="#1a0538" opacity=".45"/>
<rect x="4" y="3" width="172" height="166" rx="34" fill="url(#rim)"/>
<rect x="12" y="11" width="156" height="150" rx="27" fill="{bevel}"/>
<rect x="12" y="11" width="156" height="142" rx="27" fill="url(#fc)"/>
""" + ('<rect x="26" y="19" width="128" height="44" rx="22" fill="#fff" opacity=".6"/>' if gloss else "")


@sprite
def letter_new():
    return svg(180, 180, tile(lin("fc", [(0, "#fffdf6"), (.55, "#f6eefe"), (1, "#ddceff")]), "#b49be6"))


@sprite
def OptionLetterBack():
    return svg(180, 180, """
<rect x="4" y="3" width="172" height="166" rx="34" fill="#8a63cf" opacity=".4"/>
<rect x="12" y="11" width="156" height="150" rx="27" fill="#1c0640" opacity=".55"/>""")


def slot(fill, fop, stroke, line):
    return svg(144, 200, f"""
<rect x="4" y="4" width="136" height="192" rx="26" fill="{fill}" fill-opacity="{fop}" stroke="{stroke}" stroke-opacity=".55" stroke-width="4"/>
<rect x="10" y="9" width="124" height="22" rx="11" fill="#000" opacity=".12"/>
<rect x="30" y="170" width="84" height="8" rx="4" fill="{line}" opacity=".5"/>""")


@sprite
def answers_letter():
    return slot("#12042a", .55, "#b99cff", "#e0d0ff")


@sprite
def wrong_letter_2():
    return slot("#8c0c2a", .72, "#ff7088", "#ffb0bc")


@sprite
def AnswerLetterHardLevel():
    return slot("#4d1c04", .62, "#ffa347", "#ffd09a")


@sprite
def AnswerLetterSuperHardLevel():
    return slot("#4a0412", .66, "#ff3f58", "#ff98a6")


def panel(fill, fop, stroke):
    return svg(864, 256, f"""
<rect x="4" y="4" width="856" height="248" rx="46" fill="{fill}" fill-opacity="{fop}" stroke="{stroke}" stroke-opacity=".5" stroke-width="6"/>
<rect x="22" y="14" width="820" height="50" rx="25" fill="#fff" opacity=".06"/>""", stretch=True)


@sprite
def anwerback():
    return panel("#150430", .5, "#c7aeff")


@sprite
def answerback():
    return panel("#1d0842", .55, "#d6c2ff")


@sprite
def answerback_wrongword6():
    return panel("#6a0820", .6, "#ff6b80")


@sprite
def HardLevelLayoutAnswer():
    return panel("#5c2606", .55, "#ffa040")


@sprite
def SuperHardLevelLayoutAnswer():
    return panel("#560616", .6, "#ff3a50")


def wheel(c0, c1, c2):
    rays, d = 18, ""
    for i in range(rays):
        a1 = math.radians(i * 360 / rays - 90)
        a2 = math.radians((i + .5) * 360 / rays - 90)
        x1, y1 = 800 + 800 * math.cos(a1), 800 + 800 * math.sin(a1)
        x2, y2 = 800 + 800 * math.cos(a2), 800 + 800 * math.sin(a2)
        d += f"M800,800L{n(x1)},{n(y1)}A800,800 0 0 1 {n(x2)},{n(y2)}Z"
    return svg(1600, 1600, "<defs>" +
               rad("ry", [(0, c0, .95), (.35, c1, .7), (.75, c2, .25), (1, c2, 0)], 800, 800, 800) +
               rad("cg", [(0, "#fffbe8", .9), (.4, c0, .45), (1, c0, 0)], 800, 800, 430) +
               f'</defs><path d="{d}" fill="url(#ry)"/><circle cx="800" cy="800" r="430" fill="url(#cg)"/>')


@sprite
def WheelNew7():
    return wheel("#fff3b0", "#ffd04a", "#f0a020")


@sprite
def HardLevelWheelNew2():
    return wheel("#ffe0b0", "#ff9a3a", "#f0661a")


@sprite
def SuperHardLevelWheelNew():
    return wheel("#ffc8c8", "#ff4a55", "#d0101f")


def ribbon(w, h, light, mid, dark, deep, extra=""):
    """A wide banner with folded tails: band across (0.075..0.925)w, tails below at the ends."""
    sx, sy = w / 1200, h / 360

    def p(pts):
        return " ".join(f"{n(x * sx)},{n(y * sy)}" for x, y in pts)
    body = "<defs>" + lin("bd", [(0, light), (.5, mid), (1, dark)]) + \
        lin("rb", [(0, "#fff2a8"), (.5, "#f4b63a"), (1, "#b26a0e")]) + "</defs>"
    body += f'<polygon points="{p([(0, 130), (190, 130), (190, 338), (0, 338), (60, 234)])}" fill="{dark}"/>'
    body += f'<polygon points="{p([(1200, 130), (1010, 130), (1010, 338), (1200, 338), (1140, 234)])}" fill="{dark}"/>'
    body += f'<polygon points="{p([(90, 292), (190, 338), (190, 292)])}" fill="{deep}"/>'
    body += f'<polygon points="{p([(1110, 292), (1010, 338), (1010, 292)])}" fill="{deep}"/>'
    band = (f"M{n(90 * sx)},{n(58 * sy)} Q{n(600 * sx)},{n(30 * sy)} {n(1110 * sx)},{n(58 * sy)} "
            f"L{n(1110 * sx)},{n(292 * sy)} Q{n(600 * sx)},{n(264 * sy)} {n(90 * sx)},{n(292 * sy)}Z")
    body += f'<path d="{band}" fill="url(#bd)" stroke="url(#rb)" stroke-width="{n(10 * sy)}" stroke-linejoin="round"/>'
    gl = (f"M{n(112 * sx)},{n(76 * sy)} Q{n(600 * sx)},{n(50 * sy)} {n(1088 * sx)},{n(76 * sy)} "
          f"L{n(1088 * sx)},{n(140 * sy)} Q{n(600 * sx)},{n(114 * sy)} {n(112 * sx)},{n(140 * sy)}Z")
    body += f'<path d="{gl}" fill="#fff" opacity=".22"/>'
    return body + extra


@sprite
def HardLevelLayoutBig():
    return svg(1200, 360, ribbon(1200, 360, "#ffb35c", "#f07a1e", "#b84a0a", "#7a2e04"))


@sprite
def SuperHardLevelLayoutBig():
    return svg(1200, 360, ribbon(1200, 360, "#ff6a72", "#e0202e", "#9c0c1a", "#600510"))


def flame(x, y, s, outer, inner):
    """A flame about 60·s high with its base centre at (x, y)."""
    def t(px, py):
        return f"{n(x + px * s)},{n(y + py * s)}"
    d_o = (f"M{t(0, 0)} C{t(-22, 0)} {t(-26, -22)} {t(-14, -36)} C{t(-10, -26)} {t(-4, -26)} {t(-4, -30)} "
           f"C{t(-6, -44)} {t(2, -54)} {t(8, -60)} C{t(8, -46)} {t(26, -38)} {t(22, -16)} C{t(20, -4)} {t(10, 0)} {t(0, 0)}Z")
    d_i = (f"M{t(0, -4)} C{t(-10, -4)} {t(-12, -16)} {t(-4, -24)} C{t(-2, -18)} {t(4, -20)} {t(4, -30)} "
           f"C{t(12, -22)} {t(12, -4)} {t(0, -4)}Z")
    return f'<path d="{d_o}" fill="{outer}"/><path d="{d_i}" fill="{inner}"/>'


def badge(light, mid, dark, lines, flames):
    body = "<defs>" + lin("bd", [(0, light), (.55, mid), (1, dark)]) + \
        lin("rb", [(0, "#fff2a8"), (.5, "#f4b63a"), (1, "#b26a0e")]) + \
        lin("tx", [(0, "#ffffff"), (1, "#fff0c8")]) + "</defs>"
    body += '<rect x="4" y="8" width="292" height="80" rx="40" fill="#000" opacity=".25"/>'
    body += '<rect x="4" y="4" width="292" height="78" rx="39" fill="url(#bd)" stroke="url(#rb)" stroke-width="5"/>'
    body += '<rect x="20" y="10" width="260" height="26" rx="13" fill="#fff" opacity=".25"/>'
    for i in range(flames):
        body += flame(44 + i * 24 - (flames - 1) * 12, 70, .85 - .1 * (flames - 1), "#ffd54a", "#fff6c8")
    x0, x1 = (84 if flames == 1 else 94), 264
    if len(lines) == 1:
        body += word(lines[0], (x0 + x1) / 2, 44, 30, x1 - x0, dark, ow=6, drop=3)
    else:
        body += word(lines[0], (x0 + x1) / 2, 28, 19, x1 - x0, dark, ow=5, drop=2)
        body += word(lines[1], (x0 + x1) / 2, 58, 23, x1 - x0, dark, ow=5, drop=2)
    return svg(300, 90, body)


@sprite
def HardlevelLayoutSmall():
    return badge("#ffb35c", "#f07a1e", "#a8420a", ["СЛОЖНЫЙ"], 1)


@sprite
def SuperHardlevelLayoutSmall():
    return badge("#ff6a72", "#e0202e", "#8c0a18", ["ОЧЕНЬ", "СЛОЖНЫЙ"], 2)


def button(light, mid, dark, lip, edge):
    return svg(420, 200, f"""<defs>{lin("bf", [(0, light), (.5, mid), (1, dark)])}</defs>
<rect x="6" y="20" width="408" height="174" rx="64" fill="#000" opacity=".22"/>
<rect x="6" y="16" width="408" height="172" rx="64" fill="{lip}"/>
<rect x="6" y="6" width="408" height="172" rx="64" fill="url(#bf)" stroke="{edge}" stroke-width="4"/>
<rect x="34" y="16" width="352" height="62" rx="31" fill="#fff" opacity=".35"/>
<circle cx="70" cy="40" r="9" fill="#fff" opacity=".7"/>""", stretch=True)


@sprite
def btn_yellow():
    return button("#fff27e", "#ffc82e", "#f4990c", "#b0600a", "#fff6bf")


@sprite
def btn_purple():
    return button("#c08cff", "#8a42ec", "#5e1fc0", "#300d72", "#dcc4ff")


@sprite
def coin():
    return svg(100, 100, f"""<defs>{lin("cr", [(0, "#fff0a0"), (.5, "#f7b92e"), (1, "#b8700c")])}{lin("cf", [(0, "#ffd957"), (1, "#f0a21c")])}</defs>
<circle cx="50" cy="53" r="46" fill="#8e5006"/>
<circle cx="50" cy="48" r="46" fill="url(#cr)"/>
<circle cx="50" cy="48" r="36" fill="url(#cf)" stroke="#c88614" stroke-width="3"/>
<polygon points="{star_points(50, 50, 23, 10)}" fill="#b87410" opacity=".55"/>
<polygon points="{star_points(50, 47, 23, 10)}" fill="#fff1a6" stroke="#d8951a" stroke-width="2" stroke-linejoin="round"/>
<path d="M22,36 A32,32 0 0 1 52,14" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity=".6"/>""")


@sprite
def spark():
    return svg(120, 120, "<defs>" + rad("sg", [(0, "#fffbe0", .95), (.35, "#ffe27a", .5), (1, "#ffc83d", 0)]) +
               '</defs><circle cx="60" cy="60" r="60" fill="url(#sg)"/>' + sparkle(60, 60, 56, "#fffbe6") +
               '<circle cx="60" cy="60" r="9" fill="#fff"/>')


@sprite
def flash():
    return svg(512, 512, "<defs>" + rad("fg", [(0, "#ffffff", .95), (.25, "#fff4c4", .7), (.6, "#ffd866", .22),
                                               (1, "#ffc83d", 0)]) +
               rad("fr", [(0, "#fff", .9), (1, "#fff", 0)], 256, 256, 256) +
               '</defs><circle cx="256" cy="256" r="256" fill="url(#fg)"/>'
               '<ellipse cx="256" cy="256" rx="250" ry="8" fill="url(#fr)"/>'
               '<ellipse cx="256" cy="256" rx="8" ry="250" fill="url(#fr)"/>')


@sprite
def ad_icon():
    return svg(90, 90, """<defs><linearGradient id="sc" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#5a22b0"/><stop offset="1" stop-color="#2e0a6a"/></linearGradient></defs>
<rect x="26" y="74" width="38" height="7" rx="3.5" fill="#fff"/>
<rect x="39" y="64" width="12" height="12" fill="#fff"/>
<rect x="6" y="10" width="78" height="56" rx="11" fill="#fff"/>
<rect x="12" y="16" width="66" height="44" rx="7" fill="url(#sc)"/>
<path d="M37,25 L58,38 L37,51Z" fill="#ffd23f" stroke="#ffd23f" stroke-width="4" stroke-linejoin="round"/>""")


@sprite
def headerbar():
    return svg(1290, 220, "<defs>" + lin("hb", [(0, "#0f0326", .92), (1, "#250a50", .88)]) +
               lin("hl", [(0, "#f4b63a", 0), (.5, "#ffd860"), (1, "#f4b63a", 0)], x2=1, y2=0) +
               '</defs><rect width="1290" height="220" fill="url(#hb)"/>'
               '<rect y="206" width="1290" height="8" fill="url(#hl)"/>'
               '<rect y="214" width="1290" height="6" fill="#000" opacity=".3"/>', stretch=True)


@sprite
def picsframe():
    return svg(1120, 1120, "<defs>" + lin("rm", [(0, "#fff0a0"), (.5, "#f4b535"), (1, "#b06a0c")]) +
               lin("in", [(0, "#2a0b5c"), (1, "#12042c")]) +
               '</defs><rect width="1120" height="1120" rx="28" fill="url(#rm)"/>'
               '<rect x="7" y="7" width="1106" height="1106" rx="22" fill="url(#in)"/>'
               '<rect x="7" y="7" width="1106" height="1106" rx="22" fill="none" stroke="#000" stroke-opacity=".35" stroke-width="3"/>')


@sprite
def pic_card():
    # One picture's card: a gold rim, a deep violet face lit from the top, so pictures that
    # bring their own square background still stand apart from their neighbours.
    return svg(540, 540, "<defs>" + lin("cr", [(0, "#ffe9a0"), (.5, "#e9a93a"), (1, "#a1620f")]) +
               lin("cf", [(0, "#3a1379"), (1, "#1a0640")]) +
               rad("cg", [(0, "#b35cff", .22), (1, "#b35cff", 0)], 270, 90, 380) +
               '</defs><rect width="540" height="540" rx="54" fill="url(#cr)"/>'
               '<rect x="6" y="6" width="528" height="528" rx="48" fill="url(#cf)"/>'
               '<rect x="6" y="6" width="528" height="528" rx="48" fill="url(#cg)"/>')


# ---------------------------------------------------------------- the shop and its popups


@sprite
def shop_panel():
    return svg(1140, 1500, "<defs>" + lin("sr", [(0, "#fff0a0"), (.5, "#f4b535"), (1, "#b06a0c")]) +
               lin("si", [(0, "#3f1486"), (.55, "#2a0b62"), (1, "#17053a")]) +
               rad("sg", [(0, "#b35cff", .35), (1, "#b35cff", 0)], 570, 300, 700) +
               '</defs><rect x="6" y="22" width="1128" height="1472" rx="70" fill="#000" opacity=".35"/>'
               '<rect x="6" y="6" width="1128" height="1472" rx="70" fill="url(#sr)"/>'
               '<rect x="18" y="18" width="1104" height="1448" rx="60" fill="url(#si)"/>'
               '<rect x="18" y="18" width="1104" height="1448" rx="60" fill="url(#sg)"/>'
               '<rect x="60" y="40" width="1020" height="70" rx="35" fill="#fff" opacity=".07"/>',
               stretch=True)


@sprite
def offer_tile():
    return svg(760, 700, "<defs>" + lin("or", [(0, "#e3c8ff"), (1, "#8a42ec")]) +
               lin("oi", [(0, "#5a22b0"), (1, "#34107a")]) +
               rad("og", [(0, "#ffd860", .45), (1, "#ffd860", 0)], 380, 240, 330) +
               '</defs><rect x="4" y="16" width="752" height="680" rx="56" fill="#000" opacity=".3"/>'
               '<rect x="4" y="4" width="752" height="680" rx="56" fill="url(#or)"/>'
               '<rect x="14" y="14" width="732" height="660" rx="48" fill="url(#oi)"/>'
               '<rect x="14" y="14" width="732" height="660" rx="48" fill="url(#og)"/>', stretch=True)


@sprite
def offer_strip():
    """The shop's row under the offer's tile, in the tile's colours."""
    return svg(900, 110, "<defs>" + lin("sr", [(0, "#c89cff"), (1, "#6a2ad0")]) +
               lin("si", [(0, "#4a1a9a"), (1, "#2c0c6a")]) +
               '</defs><rect x="2" y="8" width="896" height="100" rx="50" fill="#000" opacity=".3"/>'
               '<rect x="2" y="2" width="896" height="100" rx="50" fill="url(#sr)"/>'
               '<rect x="8" y="8" width="884" height="88" rx="44" fill="url(#si)"/>'
               '<rect x="40" y="14" width="820" height="26" rx="13" fill="#fff" opacity=".08"/>',
               stretch=True)


@sprite
def btn_close():
    return svg(150, 150, "<defs>" + lin("cb", [(0, "#c08cff"), (.5, "#8a42ec"), (1, "#5e1fc0")]) +
               '</defs><circle cx="75" cy="80" r="68" fill="#300d72"/>'
               '<circle cx="75" cy="74" r="68" fill="url(#cb)" stroke="#dcc4ff" stroke-width="4"/>'
               '<path d="M50,49 L100,99 M100,49 L50,99" stroke="#fff" stroke-width="16" stroke-linecap="round"/>')


@sprite
def coins_pile():
    def one(cx, cy, r):
        return (f'<ellipse cx="{cx}" cy="{cy + r * .12}" rx="{r}" ry="{r * .42}" fill="#8e5006"/>'
                f'<ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="{r * .42}" fill="url(#pr)"/>'
                f'<ellipse cx="{cx}" cy="{cy}" rx="{r * .74}" ry="{r * .3}" fill="url(#pf)" stroke="#c88614" stroke-width="3"/>')
    body = "<defs>" + lin("pr", [(0, "#fff0a0"), (.5, "#f7b92e"), (1, "#b8700c")]) + \
        lin("pf", [(0, "#ffd957"), (1, "#f0a21c")]) + "</defs>"
    for cx, cy in [(80, 200), (160, 204), (120, 176), (60, 168), (175, 170), (118, 146), (140, 118),
                   (96, 122), (120, 92)]:
        body += one(cx, cy, 52)
    body += '<path d="M92,70 A50,20 0 0 1 150,66" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity=".6"/>'
    return svg(240, 240, body)


# ---------------------------------------------------------------- the welcome-back gift


@sprite
def welcome_rays():
    """Soft golden rays for behind the gift; the game turns them."""
    rays, d = 14, ""
    for i in range(rays):
        a1 = math.radians(i * 360 / rays - 90 - 6)
        a2 = math.radians(i * 360 / rays - 90 + 6)
        x1, y1 = 600 + 600 * math.cos(a1), 600 + 600 * math.sin(a1)
        x2, y2 = 600 + 600 * math.cos(a2), 600 + 600 * math.sin(a2)
        d += f"M600,600L{n(x1)},{n(y1)}A600,600 0 0 1 {n(x2)},{n(y2)}Z"
    return svg(1200, 1200, "<defs>" +
               rad("wr", [(0, "#fff6c8", .9), (.3, "#ffd45a", .55), (.7, "#ffb22e", .18),
                          (1, "#ffb22e", 0)], 600, 600, 600) +
               rad("wg", [(0, "#fff8dc", .75), (.45, "#ffd45a", .3), (1, "#ffd45a", 0)], 600, 600, 380) +
               f'</defs><path d="{d}" fill="url(#wr)"/><circle cx="600" cy="600" r="380" fill="url(#wg)"/>')


@sprite
def gift_box():
    """A present tied with a golden ribbon and bow."""
    body = "<defs>" + lin("gb", [(0, "#ff7ab8"), (.5, "#e8368a"), (1, "#a8145e")], x2=1, y2=0) + \
        lin("gl", [(0, "#ff9fcc"), (1, "#f04a98")]) + \
        lin("gr", [(0, "#fff2a8"), (.5, "#f7c23a"), (1, "#c07a10")], x2=1, y2=0) + \
        lin("gk", [(0, "#fff2a8"), (1, "#d8901a")]) + "</defs>"
    body += '<ellipse cx="260" cy="492" rx="200" ry="22" fill="#1a0538" opacity=".35"/>'
    # The box and its lid.
    body += '<rect x="84" y="250" width="352" height="236" rx="18" fill="url(#gb)"/>'
    body += '<rect x="84" y="250" width="352" height="40" fill="#7a0c44" opacity=".35"/>'
    body += '<rect x="62" y="190" width="396" height="86" rx="20" fill="url(#gl)"/>'
    body += '<rect x="78" y="198" width="364" height="22" rx="11" fill="#fff" opacity=".35"/>'
    # The ribbon, down the middle of the lid and the box.
    body += '<rect x="232" y="190" width="56" height="296" fill="url(#gr)"/>'
    body += '<rect x="232" y="276" width="56" height="14" fill="#8a4a06" opacity=".35"/>'
    # The bow: two loops, two tails, the knot.
    body += ('<path d="M258,190 C200,90 110,110 128,160 C142,198 210,196 258,190Z" fill="url(#gk)" '
             'stroke="#b26a0e" stroke-width="6" stroke-linejoin="round"/>')
    body += ('<path d="M262,190 C320,90 410,110 392,160 C378,198 310,196 262,190Z" fill="url(#gk)" '
             'stroke="#b26a0e" stroke-width="6" stroke-linejoin="round"/>')
    body += '<path d="M170,150 C190,136 214,150 240,178" fill="none" stroke="#fff" stroke-width="8" stroke-linecap="round" opacity=".5"/>'
    body += '<path d="M350,150 C330,136 306,150 280,178" fill="none" stroke="#fff" stroke-width="8" stroke-linecap="round" opacity=".5"/>'
    body += '<rect x="230" y="164" width="60" height="44" rx="16" fill="url(#gr)" stroke="#b26a0e" stroke-width="6"/>'
    body += '<rect x="94" y="300" width="20" height="170" rx="10" fill="#fff" opacity=".18"/>'
    for cx, cy, r in [(70, 120, 30), (452, 96, 24), (470, 330, 18), (40, 380, 16)]:
        body += sparkle(cx, cy, r, "#fff8dc", .9)
    return svg(520, 520, body)


# ---------------------------------------------------------------- the booster row


@sprite
def icon_reveal():
    # A light bulb: a letter shown
    return svg(120, 120, "<defs>" + rad("bl", [(0, "#fffbe0"), (.6, "#ffe066"), (1, "#f4a81c")], 60, 48, 40) +
               "</defs>"
               '<circle cx="60" cy="48" r="44" fill="#fff3b0" opacity=".25"/>'
               '<path d="M60,10 C36,10 22,28 22,46 C22,60 30,68 38,76 C42,80 44,84 44,90 L76,90 '
               'C76,84 78,80 82,76 C90,68 98,60 98,46 C98,28 84,10 60,10Z" fill="url(#bl)" stroke="#c8860c" stroke-width="4"/>'
               '<rect x="44" y="92" width="32" height="8" rx="3" fill="#d8d2ee"/>'
               '<rect x="46" y="102" width="28" height="8" rx="3" fill="#b8b0d8"/>'
               '<path d="M50,112 L70,112 L64,118 L56,118Z" fill="#8c82b0"/>'
               '<path d="M52,70 L52,56 L60,64 L68,56 L68,70" fill="none" stroke="#c8860c" stroke-width="4" stroke-linejoin="round"/>'
               '<path d="M40,32 A24,24 0 0 1 58,20" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" opacity=".8"/>')


@sprite
def icon_remove():
    # A broom sweeping letters away
    return svg(120, 120, "<defs>" + lin("br", [(0, "#ffd86a"), (1, "#e08a18")]) + "</defs>"
               '<rect x="64" y="4" width="12" height="62" rx="6" fill="#b86a2a" transform="rotate(28 70 36)"/>'
               '<path d="M40,62 L82,70 L86,110 C70,116 44,114 28,104Z" fill="url(#br)" stroke="#a85a06" stroke-width="4" stroke-linejoin="round"/>'
               '<path d="M44,76 L40,104 M56,78 L54,110 M68,80 L68,112 M78,80 L80,110" stroke="#a85a06" stroke-width="3" opacity=".6"/>'
               '<path d="M42,64 L84,72 L82,80 L40,72Z" fill="#8a42ec"/>'
               '<circle cx="18" cy="96" r="5" fill="#fff" opacity=".8"/><circle cx="14" cy="76" r="3.5" fill="#fff" opacity=".6"/>'
               '<circle cx="100" cy="100" r="4" fill="#fff" opacity=".7"/>')


@sprite
def icon_friends():
    def person(cx, cy, s, fill):
        return (f'<circle cx="{cx}" cy="{cy}" r="{n(14 * s)}" fill="{fill}"/>'
                f'<path d="M{n(cx - 26 * s)},{n(cy + 44 * s)} C{n(cx - 26 * s)},{n(cy + 18 * s)} '
                f'{n(cx + 26 * s)},{n(cy + 18 * s)} {n(cx + 26 * s)},{n(cy + 44 * s)}Z" fill="{fill}"/>')
    return svg(120, 120, person(42, 40, 1.0, "#dcc4ff") + person(80, 46, 1.05, "#ffffff") +
               '<path d="M78,8 L96,8 C102,8 104,12 104,16 L104,26 C104,30 102,34 96,34 L92,34 L86,40 L86,34 L78,34 '
               'C72,34 70,30 70,26 L70,16 C70,12 72,8 78,8Z" fill="#ffd23f"/>'
               '<path d="M81,17 C81,12 93,12 93,17 C93,21 87,21 87,26" fill="none" stroke="#3c1e66" stroke-width="4" stroke-linecap="round"/>'
               '<circle cx="87" cy="31" r="2.5" fill="#3c1e66"/>')


@sprite
def booster_cover():
    # Over a button: its shape, darkened
    return svg(420, 200, '<rect x="6" y="6" width="408" height="182" rx="64" fill="#140530" opacity=".66"/>',
               stretch=True)


@sprite
def padlock():
    return svg(100, 120, "<defs>" + lin("pl", [(0, "#fff0a0"), (.5, "#f7b92e"), (1, "#b8700c")]) + "</defs>"
               '<path d="M26,56 L26,38 C26,18 40,8 50,8 C60,8 74,18 74,38 L74,56" fill="none" stroke="#d8d2ee" stroke-width="12"/>'
               '<rect x="12" y="52" width="76" height="62" rx="14" fill="#8e5006"/>'
               '<rect x="12" y="48" width="76" height="62" rx="14" fill="url(#pl)"/>'
               '<circle cx="50" cy="74" r="9" fill="#8e5006"/><rect x="46" y="78" width="8" height="16" rx="3" fill="#8e5006"/>')


@sprite
def badge_green():
    return svg(80, 80, "<defs>" + lin("bg", [(0, "#a8f060"), (1, "#4caa10")]) + "</defs>"
               '<circle cx="40" cy="42" r="36" fill="#2c6e06"/>'
               '<circle cx="40" cy="38" r="36" fill="url(#bg)" stroke="#e4ffc8" stroke-width="4"/>')


@sprite
def tip_bubble():
    return svg(560, 180, '<path d="M30,8 L530,8 C546,8 552,16 552,30 L552,118 C552,132 546,140 530,140 '
               'L300,140 L280,172 L260,140 L30,140 C14,140 8,132 8,118 L8,30 C8,16 14,8 30,8Z" '
               'fill="#fff8e6" stroke="#f4b535" stroke-width="6"/>', stretch=True)


@sprite
def tip_bubble_left():
    """A tip whose tail points left, at the button it stands beside."""
    return svg(560, 180, '<path d="M62,8 L530,8 C546,8 552,16 552,30 L552,150 C552,164 546,172 530,172 '
               'L62,172 C46,172 40,164 40,150 L40,110 L8,90 L40,70 L40,30 C40,16 46,8 62,8Z" '
               'fill="#fff8e6" stroke="#f4b535" stroke-width="6"/>', stretch=True)


@sprite
def label_plate():
    """The dark pill a line of text sits on where it crosses a bright, busy picture."""
    return svg(1000, 100, '<rect x="2" y="4" width="996" height="94" rx="47" fill="#000" opacity=".3"/>'
               '<rect x="2" y="2" width="996" height="92" rx="46" fill="#1a0636" opacity=".88" '
               'stroke="#f4b63a" stroke-opacity=".55" stroke-width="4"/>', stretch=True)


@sprite
def glow():
    """A soft round glow, white so that a particle's colour tints it."""
    return svg(200, 200, "<defs>" + rad("gw", [(0, "#ffffff", .9), (.45, "#ffffff", .45), (1, "#ffffff", 0)]) +
               '</defs><circle cx="100" cy="100" r="100" fill="url(#gw)"/>')


# ---------------------------------------------------------------- congratulation banners

TX = lin("tx", [(0, "#ffffff"), (.6, "#fff6d8"), (1, "#ffe08a")])


def congr(shapes, text, outline, cy=150, cap=118, max_w=640, defs=""):
    return svg(900, 300, f"<defs>{TX}{defs}</defs>{shapes}{word(text, 450, cy, cap, max_w, outline)}")


def congr_ribbon(light, mid, dark, deep):
    return ribbon(900, 300, light, mid, dark, deep)


def burst(cx, cy, rx, ry, k, depth):
    pts = []
    for i in range(2 * k):
        a = math.pi * i / k
        f = 1 if i % 2 == 0 else 1 - depth
        pts.append(f"{n(cx + rx * f * math.cos(a))},{n(cy + ry * f * math.sin(a))}")
    return " ".join(pts)


def stars_row(points, fill="#ffe066", stroke="#b8700c"):
    return "".join(f'<polygon points="{star_points(x, y, r, r * .45)}" fill="{fill}" stroke="{stroke}" '
                   f'stroke-width="3" stroke-linejoin="round"/>' for x, y, r in points)


@sprite
def CongrSprite1():  # red ribbon
    return congr(congr_ribbon("#ff7a8a", "#e8304a", "#a8142c", "#6a0818"), "Отлично!", "#7a0a1e", cy=140)


@sprite
def CongrSprite2():  # sunburst seal
    sh = ("<defs>" + lin("b2", [(0, "#fff27a"), (.5, "#ffb52e"), (1, "#f07a10")]) + "</defs>" +
          f'<polygon points="{burst(450, 154, 420, 142, 22, .16)}" fill="#b0500a"/>'
          f'<polygon points="{burst(450, 146, 420, 142, 22, .16)}" fill="url(#b2)" stroke="#fff4b8" stroke-width="5" stroke-linejoin="round"/>'
          '<ellipse cx="450" cy="146" rx="300" ry="96" fill="#fff" opacity=".16"/>')
    return congr(sh, "Супер!", "#9a3c06", cy=146, cap=130, max_w=520)


@sprite
def CongrSprite3():  # green ribbon with stars
    return congr(congr_ribbon("#8ef07a", "#34c24a", "#1c8a30", "#0e5a1e") +
                 stars_row([(70, 50, 26), (830, 50, 26)]), "Молодец!", "#0f5a1c", cy=140)


@sprite
def CongrSprite4():  # blue pill with stars
    sh = ("<defs>" + lin("b4", [(0, "#8fd8ff"), (.5, "#2e9cf0"), (1, "#1660c0")]) + "</defs>"
          '<rect x="40" y="62" width="820" height="196" rx="98" fill="#0c3a80"/>'
          '<rect x="40" y="50" width="820" height="196" rx="98" fill="url(#b4)" stroke="#e0f4ff" stroke-width="8"/>'
          '<rect x="90" y="62" width="720" height="64" rx="32" fill="#fff" opacity=".25"/>' +
          stars_row([(104, 148, 40), (796, 148, 40)]))
    return congr(sh, "Браво!", "#0b3a84", cy=148, cap=120, max_w=520)


@sprite
def CongrSprite5():  # pink cloud
    circles = [(170, 166, 90), (318, 124, 100), (470, 116, 104), (622, 124, 98), (740, 166, 90),
               (300, 190, 86), (450, 196, 86), (600, 190, 86)]
    base = "".join(f'<circle cx="{x}" cy="{y + 12}" r="{r}" fill="#8c1a6a"/>' for x, y, r in circles)
    rim = "".join(f'<circle cx="{x}" cy="{y}" r="{r + 7}" fill="#ffe0f4"/>' for x, y, r in circles)
    top = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#b5)"/>' for x, y, r in circles)
    sh = ("<defs>" + lin("b5", [(0, "#ffa8e0"), (.5, "#f050b4"), (1, "#c0248a")]) + "</defs>" +
          base + rim + top + sparkle(90, 70, 30, "#fff") + sparkle(830, 250, 24, "#fff", .9))
    return congr(sh, "Здорово!", "#7a0c56", cy=154, cap=116, max_w=600)


@sprite
def CongrSprite6():  # teal hexagonal plate
    plate = "M120,40 L780,40 L860,150 L780,260 L120,260 L40,150Z"
    sh = ("<defs>" + lin("b6", [(0, "#7ff0e0"), (.5, "#1cb8a8"), (1, "#0a7a74")]) + "</defs>"
          f'<path d="{plate}" fill="#064a48" transform="translate(0,12)"/>'
          f'<path d="{plate}" fill="url(#b6)" stroke="#e8fffb" stroke-width="8" stroke-linejoin="round"/>'
          '<path d="M140,58 L760,58 L806,120 L94,120Z" fill="#fff" opacity=".22"/>')
    return congr(sh, "Класс!", "#054a46", cy=150, cap=124, max_w=560)


@sprite
def CongrSprite7():  # violet arc banner with a gold rim
    arc = "M50,110 Q450,0 850,110 L850,250 Q450,140 50,250Z"
    sh = ("<defs>" + lin("b7", [(0, "#c89cff"), (.5, "#8a3ef0"), (1, "#5a1cb4")]) +
          lin("r7", [(0, "#fff2a8"), (.5, "#f4b63a"), (1, "#b26a0e")]) + "</defs>"
          f'<path d="{arc}" fill="#2a0a60" transform="translate(0,12)"/>'
          f'<path d="{arc}" fill="url(#b7)" stroke="url(#r7)" stroke-width="10" stroke-linejoin="round"/>'
          '<path d="M80,120 Q450,24 820,120 L820,150 Q450,56 80,150Z" fill="#fff" opacity=".2"/>' +
          sparkle(60, 60, 30, "#ffe680") + sparkle(840, 46, 24, "#ffe680"))
    return congr(sh, "Превосходно!", "#3a0c80", cy=150, cap=96, max_w=660)


@sprite
def CongrSprite8():  # coral tag with a crown
    sh = ("<defs>" + lin("b8", [(0, "#ffb49a"), (.5, "#ff6a4a"), (1, "#d03c24")]) +
          lin("c8", [(0, "#fff2a0"), (1, "#f0a620")]) + "</defs>"
          '<rect x="60" y="82" width="780" height="190" rx="48" fill="#7a1a0c"/>'
          '<rect x="60" y="70" width="780" height="190" rx="48" fill="url(#b8)" stroke="#fff0e8" stroke-width="8"/>'
          '<rect x="96" y="82" width="708" height="56" rx="28" fill="#fff" opacity=".22"/>'
          '<path d="M390,74 L376,22 L418,46 L450,8 L482,46 L524,22 L510,74Z" fill="url(#c8)" stroke="#a86008" stroke-width="5" stroke-linejoin="round"/>'
          '<circle cx="450" cy="8" r="8" fill="#fff4b0" stroke="#a86008" stroke-width="3"/>' +
          sparkle(110, 40, 26, "#fff4c0") + sparkle(800, 36, 22, "#fff4c0"))
    return congr(sh, "Умница!", "#7a1a0c", cy=170, cap=112, max_w=620)


@sprite
def CongrSprite9():  # gold banner with a row of stars
    return congr(congr_ribbon("#fff07a", "#ffbe2e", "#d88410", "#8e4e06") +
                 stars_row([(330, 34, 20), (450, 24, 26), (570, 34, 20)], "#fff6c0", "#a85a06"),
                 "Великолепно!", "#8a4a04", cy=144, cap=96, max_w=640)


@sprite
def CongrSprite10():  # orange flag with chevron ends
    flag = "M30,50 L870,50 L820,150 L870,250 L30,250 L80,150Z"
    sh = ("<defs>" + lin("b10", [(0, "#ffc46a"), (.5, "#ff8a1e"), (1, "#e0500a")]) + "</defs>"
          f'<path d="{flag}" fill="#7a2a04" transform="translate(0,12)"/>'
          f'<path d="{flag}" fill="url(#b10)" stroke="#fff2d8" stroke-width="8" stroke-linejoin="round"/>'
          '<path d="M62,66 L838,66 L812,118 L88,118Z" fill="#fff" opacity=".22"/>'
          '<path d="M106,100 L128,150 L106,200 M794,100 L772,150 L794,200" fill="none" stroke="#fff3d0" stroke-width="10" stroke-linecap="round" stroke-linejoin="round" opacity=".7"/>')
    return congr(sh, "Так держать!", "#7a2a04", cy=150, cap=104, max_w=610)


# ---------------------------------------------------------------- the tutorials


@sprite
def tutor_hand():
    # A gloved hand pointing up and to the left; the fingertip is near the top-left corner
    # (20, 16), which the scene places on what is to be tapped.
    hand = ('<rect x="40" y="0" width="28" height="96" rx="14" fill="#fff" stroke="#3c1e66" stroke-width="6"/>'
            '<circle cx="84" cy="86" r="17" fill="#fff" stroke="#3c1e66" stroke-width="6"/>'
            '<circle cx="108" cy="92" r="16" fill="#fff" stroke="#3c1e66" stroke-width="6"/>'
            '<path d="M30,98 C30,80 40,72 54,72 L112,84 C126,88 128,100 126,116 L120,150 '
            'C118,164 106,170 92,170 L58,170 C40,170 30,158 30,140Z" fill="#fff" stroke="#3c1e66" stroke-width="6" stroke-linejoin="round"/>'
            '<path d="M30,112 C14,104 8,120 18,132 L40,152" fill="#fff" stroke="#3c1e66" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M68,100 L106,106" stroke="#d8cdef" stroke-width="5" stroke-linecap="round"/>'
            '<rect x="44" y="164" width="74" height="26" rx="8" fill="url(#cuff)" stroke="#3c1e66" stroke-width="6"/>'
            '<rect x="46" y="8" width="10" height="36" rx="5" fill="#e8e0fa"/>')
    return svg(170, 190, "<defs>" + lin("cuff", [(0, "#ffe066"), (1, "#f0a21c")]) + "</defs>"
               '<g transform="translate(-33,6) rotate(-28 53 10)">'
               '<g transform="translate(5,6)" opacity=".28">' + hand.replace('#fff"', '#1a0538"') + "</g>"
               + hand + "</g>")


@sprite
def tutor_glow():
    # A ring of light around what a tutorial points at; the middle stays clear.
    rings = "".join(f'<rect x="{m}" y="{m}" width="{240 - 2 * m}" height="{240 - 2 * m}" rx="{56 - m // 2}" '
                    f'fill="none" stroke="{c}" stroke-width="{w}" opacity="{o}"/>'
                    for m, w, c, o in [(10, 20, "#fff3b0", .18), (18, 14, "#ffe066", .32),
                                       (26, 8, "#ffd23f", .7), (30, 3, "#fffbe6", .95)])
    return svg(240, 240, rings, stretch=True)
# ---------------------------------------------------------------- notification icons


@sprite
def icon_0():
    """The small notification icon: a white silhouette, as status bars draw them."""
    tiles = "".join(f'<rect x="{x}" y="{y}" width="30" height="30" rx="7" fill="#fff"/>'
                    for x, y in [(14, 8), (52, 8), (14, 44), (52, 44)])
    return svg(96, 96, tiles +
               '<rect x="10" y="80" width="22" height="10" rx="4" fill="#fff"/>'
               '<rect x="37" y="80" width="22" height="10" rx="4" fill="#fff"/>'
               '<rect x="64" y="80" width="22" height="10" rx="4" fill="#fff" opacity=".55"/>')


@sprite
def icon_1():
    """The large notification icon, the game's own: four pictures over an answer being built."""
    body = ("<defs>" + lin("ib", [(0, "#9a52ff"), (.55, "#5a22b0"), (1, "#2a0b62")]) +
            lin("ig", [(0, "#fff0a0"), (.5, "#f4b535"), (1, "#b06a0c")]) +
            rad("ih", [(0, "#b35cff", .5), (1, "#b35cff", 0)], 128, 70, 150) + "</defs>"
            '<rect x="4" y="4" width="248" height="248" rx="56" fill="url(#ib)"/>'
            '<rect x="4" y="4" width="248" height="248" rx="56" fill="url(#ih)"/>')
    pics = [(40, 30, "#58c4ff", '<circle cx="{cx}" cy="{cy}" r="18" fill="#ffd23f"/>'),
            (134, 30, "#7be07b", '<path d="M{l},{b} L{cx},{t} L{r},{b}Z" fill="#2f8a3a"/>'),
            (40, 110, "#ff8aa8", '<path d="M{cx},{b} C{l},{m} {l},{t} {cx},{m2} C{r},{t} {r},{m} {cx},{b}Z" fill="#e0245e"/>'),
            (134, 110, "#ffd28a", '<rect x="{l}" y="{m2}" width="36" height="24" rx="4" fill="#8a4a12"/>')]
    for x, y, back, shape in pics:
        cx, cy = x + 41, y + 37
        body += (f'<rect x="{x}" y="{y}" width="82" height="74" rx="12" fill="url(#ig)"/>'
                 f'<rect x="{x + 5}" y="{y + 5}" width="72" height="64" rx="8" fill="{back}"/>')
        body += shape.format(cx=cx, cy=cy, l=cx - 18, r=cx + 18, t=cy - 18, b=cy + 18,
                             m=cy - 2, m2=cy - 10)
    # The answer's slots: two letters in, the third still to find.
    for i, x in enumerate((52, 104, 156)):
        op = "" if i < 2 else ' opacity=".35"'
        body += f'<rect x="{x}" y="196" width="44" height="36" rx="9" fill="#fff"{op}/>'
    body += (f'<polygon points="{star_points(74, 214, 12, 5)}" fill="#f4b535"/>'
             f'<polygon points="{star_points(126, 214, 12, 5)}" fill="#96d100"/>')
    return svg(256, 256, body)


# ---------------------------------------------------------------- settings and rate-us

@sprite
def settings_background():
    """The game's background dimmed while a settings popup is open."""
    return background([(0, "#2a0c58"), (.45, "#1c0644"), (1, "#0e0226")], "#6a34b8", [])


@sprite
def settings_icon():
    """A gear on a round purple button."""
    teeth = ""
    for i in range(8):
        a = i * 45
        teeth += (f'<rect x="52" y="14" width="16" height="22" rx="4" fill="#fff" '
                  f'transform="rotate({a} 60 58)"/>')
    return svg(120, 120, "<defs>" + lin("gi", [(0, "#c08cff"), (.5, "#8a42ec"), (1, "#5e1fc0")]) +
               '</defs><circle cx="60" cy="64" r="56" fill="#300d72"/>'
               '<circle cx="60" cy="58" r="56" fill="url(#gi)" stroke="#dcc4ff" stroke-width="4"/>' +
               teeth + '<circle cx="60" cy="58" r="28" fill="#fff"/>'
               '<circle cx="60" cy="58" r="12" fill="#7a36dc"/>')


def toggle_track(c0, c1, rim):
    return svg(200, 100, "<defs>" + lin("tt", [(0, c0), (1, c1)]) +
               f'</defs><rect x="2" y="6" width="196" height="92" rx="46" fill="#12042a" opacity=".5"/>'
               f'<rect x="2" y="2" width="196" height="92" rx="46" fill="url(#tt)" stroke="{rim}" stroke-width="4"/>'
               '<rect x="24" y="12" width="152" height="18" rx="9" fill="#fff" opacity=".18"/>')


@sprite
def sound_toggle_on():
    return toggle_track("#a8e63a", "#5c9a06", "#e4ffb0")


@sprite
def sound_toggle_off():
    return toggle_track("#6a5a8c", "#3a2a5c", "#a898c8")


@sprite
def toggle_knob():
    return svg(100, 100, "<defs>" + lin("kn", [(0, "#ffffff"), (1, "#d8ccf0")]) +
               '</defs><circle cx="50" cy="54" r="42" fill="#12042a" opacity=".35"/>'
               '<circle cx="50" cy="50" r="42" fill="url(#kn)" stroke="#b49be6" stroke-width="3"/>')


@sprite
def rateus_heart():
    """A big heart between two golden stars: the question whether the player loves the game."""
    body = "<defs>" + lin("hh", [(0, "#ff8ab8"), (.5, "#f03a7a"), (1, "#a80e48")]) + "</defs>"
    heart = "M200,330 C90,250 30,190 30,120 C30,60 80,28 126,28 C160,28 186,48 200,76 " \
            "C214,48 240,28 274,28 C320,28 370,60 370,120 C370,190 310,250 200,330Z"
    body += f'<path d="{heart}" fill="#5a0626" transform="translate(0 12)"/>'
    body += f'<path d="{heart}" fill="url(#hh)" stroke="#ffd0e2" stroke-width="6"/>'
    body += '<path d="M70,104 C74,72 100,56 128,58" fill="none" stroke="#fff" stroke-width="16" ' \
            'stroke-linecap="round" opacity=".55"/>'
    for cx, cy, r in ((40, 300, 34), (362, 292, 28), (330, 30, 20)):
        body += f'<polygon points="{star_points(cx, cy, r, r * .45)}" fill="#ffd957" stroke="#c88614" stroke-width="3"/>'
    return svg(400, 360, body)


def main():
    os.makedirs(OUT, exist_ok=True)
    only = set(sys.argv[1:])
    for name, fn in SPRITES.items():
        if only and name not in only:
            continue
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(fn())


if __name__ == "__main__":
    main()
