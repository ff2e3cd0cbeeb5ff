#!/usr/bin/env python3
"""Draws the board's art and writes its layout files.

assets/Atlas/Board/*.svg   glass of every cup style (back, front gloss, rim),
                           curtains, badges, hidden-layer mark, stream,
                           the tutorial hand, the liquid-area mask
assets/Atlas/UI/icon_*.svg right/wrong markers and the Faucet icon
assets/Theme/Wave/*.svg    surface wave pictures and the rainbow texture
assets/Theme/WallPaper/WallPaper_Bg_<n>.svg   the 13 game backgrounds
assets/Prefab/...json      cups (ordinary styles 1..6, 3D, special 3/4/6/8,
                           pet), curtains, the stream, the guide

Every cup shares one geometry rule so the code's maths holds for all of them:
the liquid area is WATER_W wide and 86 * capacity + 56 tall (+ 93 in the 3D
look), its bottom 4 units above the cup's bottom; the cup is
2 * (stream base length - 60) tall, so a pour's lip, 60 above the target, is
where the stream's base length says it is.

The image decoder rasterises SVG with nanosvg: no text, filters, masks or clip
paths, and gradients must use gradientUnits="userSpaceOnUse".

Usage: tools/artgen/board.py [REPO_ROOT]
"""
import colorsys
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
ASSETS = ROOT / "assets"
SPLIT_HEIGHT = {3: 218, 4: 262, 6: 354, 8: 444}
CUP_W = 130
WATER_W = 100
WATER_BOTTOM = 4
WALLPAPER_COLORS = ["#301048", "#2e1d6a", "#021d3e", "#0e2853", "#02193c", "#001d2f", "#1a2779",
                    "#3d2134", "#251039", "#0f112f", "#062a46", "#062546", "#012135"]


def write(path, text):
    path = ASSETS / path
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>{defs}</defs>\n{body}\n</svg>\n')


def hgrad(gid, x1, x2, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{x1}" y1="0" x2="{x2}" y2="0">{s}</linearGradient>'


def vgrad(gid, y1, y2, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{y1}" x2="0" y2="{y2}">{s}</linearGradient>'


def rgrad(gid, cx, cy, r, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


# --- cup shapes -------------------------------------------------------------
# Each style: body outline as a path over a cup of size (CUP_W, h), the lip
# at the top. All keep the liquid column (x 15..115) inside the glass.

def body_path(style, h):
    x0, x1 = 12, CUP_W - 12
    top = 16
    if style in ("classic", "pet", "3d"):
        r = 53
        return f"M{x0} {top} H{x1} V{h - r - 2} A{r} {r} 0 0 1 {x0} {h - r - 2} Z"
    if style == "slim":
        r = 49
        return f"M{x0 + 4} {top} H{x1 - 4} V{h - r - 2} A{r} {r} 0 0 1 {x0 + 4} {h - r - 2} Z"
    if style == "round":
        # A flask: straight neck, a round belly at the bottom.
        return (f"M{x0 + 6} {top} H{x1 - 6} V{h * 0.55} C{x1 + 10} {h * 0.62} {x1 + 10} {h - 6} {CUP_W / 2} {h - 2} "
                f"C{x0 - 10} {h - 6} {x0 - 10} {h * 0.62} {x0 + 6} {h * 0.55} Z")
    if style == "lab":
        # Square shoulders, flat bottom with round corners.
        return (f"M{x0} {top} H{x1} V{h - 30} Q{x1} {h - 2} {x1 - 28} {h - 2} H{x0 + 28} "
                f"Q{x0} {h - 2} {x0} {h - 30} Z")
    if style == "crystal":
        # Faceted vial: bevelled bottom.
        return f"M{x0} {top} H{x1} V{h - 46} L{CUP_W / 2 + 18} {h - 2} H{CUP_W / 2 - 18} L{x0} {h - 46} Z"
    if style == "potion":
        return (f"M{x0 + 8} {top} H{x1 - 8} V{top + 40} Q{x1 + 2} {top + 60} {x1 + 2} {top + 110} V{h - 50} "
                f"A50 50 0 0 1 {x0 - 2} {h - 50} V{top + 110} Q{x0 - 2} {top + 60} {x0 + 8} {top + 40} Z")
    if style == "special":
        # A tall apothecary jar: square shoulders and a round base.
        r = 40
        return (f"M{x0 - 2} {top} H{x1 + 2} V{h - r - 2} Q{x1 + 2} {h - 2} {x1 - r + 2} {h - 2} "
                f"H{x0 + r - 2} Q{x0 - 2} {h - 2} {x0 - 2} {h - r - 2} Z")
    raise ValueError(style)


STYLE_TINT = {"classic": "#dfe8ff", "slim": "#e8f6ff", "round": "#ffe9f6", "lab": "#e6fff4",
              "crystal": "#f1e6ff", "potion": "#fff4d6", "special": "#ffe7a8", "pet": "#ffe0c2",
              "3d": "#d8f3ff"}


def cup_back(style, h):
    tint = STYLE_TINT[style]
    defs = hgrad("g", 12, CUP_W - 12, [(0, "#ffffff", 0.20), (0.35, "#ffffff", 0.05), (0.8, "#ffffff", 0.03),
                                       (1, "#ffffff", 0.16)])
    p = body_path(style, h)
    return svg(CUP_W, h, f'<path d="{p}" fill="url(#g)"/>'
                         f'<path d="{p}" fill="#0b0720" fill-opacity="0.22"/>', defs)


def cup_front(style, h):
    tint = STYLE_TINT[style]
    p = body_path(style, h)
    defs = (vgrad("s", 60, h - 60, [(0, "#ffffff", 0.85), (1, "#ffffff", 0.06)]) +
            hgrad("e", 12, CUP_W - 12, [(0, "#000000", 0), (0.72, "#000000", 0), (1, "#000000", 0.20)]))
    body = (f'<path d="{p}" fill="url(#e)"/>'
            f'<path d="{p}" fill="none" stroke="{tint}" stroke-opacity="0.9" stroke-width="5"/>'
            f'<rect x="26" y="58" width="12" height="{h * 0.62:.0f}" rx="6" fill="url(#s)"/>'
            f'<rect x="{CUP_W - 34}" y="70" width="5" height="{h * 0.3:.0f}" rx="2.5" fill="#ffffff" fill-opacity="0.35"/>')
    if style == "crystal":
        body += f'<path d="M{CUP_W/2} 40 V{h-20}" stroke="#ffffff" stroke-opacity="0.18" stroke-width="3"/>'
    if style == "pet":
        # A small paw on the glass.
        cx, cy = CUP_W / 2, h - 70
        body += f'<circle cx="{cx}" cy="{cy}" r="13" fill="#ffffff" fill-opacity="0.35"/>'
        for dx, dy in ((-16, -17), (-5, -26), (6, -26), (17, -17)):
            body += f'<circle cx="{cx + dx}" cy="{cy + dy}" r="5.5" fill="#ffffff" fill-opacity="0.35"/>'
    return svg(CUP_W, h, body, defs)


def cup_rim(style):
    tint = STYLE_TINT[style]
    defs = vgrad("r", 0, 30, [(0, "#ffffff", 1), (1, tint, 0.85)])
    if style == "special":
        defs = vgrad("r", 0, 30, [(0, "#fff6c9", 1), (1, "#e0a83a", 1)])
    return svg(150, 30, '<rect x="2" y="3" width="146" height="24" rx="12" fill="url(#r)"/>'
                        '<rect x="14" y="7" width="60" height="6" rx="3" fill="#ffffff" fill-opacity="0.8"/>', defs)


def cup3d_back(h):
    defs = (hgrad("g", 10, CUP_W - 10, [(0, "#bfe9ff", 0.30), (0.4, "#ffffff", 0.05), (1, "#8fc9ff", 0.28)]))
    body = (f'<path d="M10 26 H{CUP_W - 10} V{h - 40} Q{CUP_W - 10} {h - 2} {CUP_W / 2} {h - 2} '
            f'Q10 {h - 2} 10 {h - 40} Z" fill="url(#g)"/>'
            f'<ellipse cx="{CUP_W / 2}" cy="{h - 40}" rx="{CUP_W / 2 - 14}" ry="22" fill="#ffffff" fill-opacity="0.10"/>')
    return svg(CUP_W, h, body, defs)


def cup3d_front(h):
    defs = (vgrad("s", 60, h - 60, [(0, "#ffffff", 0.9), (1, "#ffffff", 0.05)]) +
            hgrad("e", 10, CUP_W - 10, [(0, "#001030", 0.18), (0.25, "#001030", 0), (0.75, "#001030", 0),
                                        (1, "#001030", 0.28)]))
    p = f'M10 26 H{CUP_W - 10} V{h - 40} Q{CUP_W - 10} {h - 2} {CUP_W / 2} {h - 2} Q10 {h - 2} 10 {h - 40} Z'
    body = (f'<path d="{p}" fill="url(#e)"/>'
            f'<path d="{p}" fill="none" stroke="#d8f3ff" stroke-opacity="0.95" stroke-width="5"/>'
            f'<ellipse cx="{CUP_W / 2}" cy="26" rx="{CUP_W / 2 - 10}" ry="12" fill="none" stroke="#ffffff" '
            f'stroke-opacity="0.9" stroke-width="5"/>'
            f'<rect x="24" y="60" width="14" height="{h * 0.66:.0f}" rx="7" fill="url(#s)"/>')
    return svg(CUP_W, h, body, defs)


def cork():
    defs = hgrad("c", 0, 96, [(0, "#8a5a2b", 1), (0.4, "#d9a066", 1), (1, "#7a4a20", 1)])
    return svg(96, 70, '<path d="M8 8 H88 L80 66 H16 Z" fill="url(#c)"/>'
                       '<ellipse cx="48" cy="9" rx="40" ry="8" fill="#e8b87c"/>'
                       '<circle cx="30" cy="34" r="3" fill="#6b3f18"/><circle cx="60" cy="46" r="2.5" fill="#6b3f18"/>'
                       '<circle cx="52" cy="26" r="2" fill="#6b3f18"/>', defs)


def liquid_mask():
    # The liquid area's shape (rounded bottom), white: the reveal overlay.
    w, h = WATER_W, 400
    r = 45
    return svg(w, h, f'<path d="M0 0 H{w} V{h - r} A{r} {r} 0 0 1 0 {h - r} Z" fill="#ffffff"/>')


def dashed_cup(h):
    return svg(CUP_W, h, f'<path d="{body_path("classic", h)}" fill="#ffffff" fill-opacity="0.06" stroke="#ffffff" '
                         f'stroke-opacity="0.55" stroke-width="5" stroke-dasharray="16 12"/>')


def lid():
    defs = vgrad("l", 0, 26, [(0, "#ffffff", 1), (1, "#b8c6ff", 1)])
    return svg(124, 26, '<rect x="2" y="2" width="120" height="22" rx="11" fill="url(#l)"/>'
                        '<rect x="52" y="6" width="20" height="14" rx="4" fill="#7b6cff"/>', defs)


def plus_button():
    defs = vgrad("b", 0, 110, [(0, "#b58cff", 1), (1, "#6a3fd8", 1)])
    return svg(110, 110, '<circle cx="55" cy="58" r="50" fill="#3a1f86"/>'
                         '<circle cx="55" cy="52" r="50" fill="url(#b)"/>'
                         '<rect x="49" y="26" width="12" height="52" rx="6" fill="#ffffff"/>'
                         '<rect x="29" y="46" width="52" height="12" rx="6" fill="#ffffff"/>', defs)


def ad_badge():
    defs = vgrad("a", 0, 48, [(0, "#ffe066", 1), (1, "#f59f00", 1)])
    return svg(64, 48, '<rect x="2" y="2" width="60" height="44" rx="14" fill="url(#a)"/>'
                       '<path d="M24 12 L44 24 L24 36 Z" fill="#ffffff"/>', defs)


def count_badge():
    return svg(56, 56, '<circle cx="28" cy="28" r="26" fill="#ff4d6d"/><circle cx="28" cy="28" r="22" '
                       'fill="none" stroke="#ffffff" stroke-width="3"/>')


def hide_mark():
    # A question mark on a soft disc, drawn from strokes (no text in nanosvg).
    defs = rgrad("d", 32, 28, 34, [(0, "#ffffff", 0.30), (1, "#ffffff", 0.08)])
    return svg(64, 64, '<circle cx="32" cy="32" r="28" fill="url(#d)" stroke="#ffffff" stroke-opacity="0.55" '
                       'stroke-width="3"/>'
                       '<path d="M22 24 C22 12 42 12 42 24 C42 32 32 32 32 40" fill="none" stroke="#ffffff" '
                       'stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
                       '<circle cx="32" cy="50" r="4.5" fill="#ffffff"/>', defs)



def curtain(three_d):
    w, h = 154, 440
    a, b = ("#2bb5a6", "#0d5e6e") if three_d else ("#c2416b", "#6e1538")
    defs = (hgrad("l", 0, w / 2, [(0, b, 1), (0.25, a, 1), (0.5, b, 1), (0.75, a, 1), (1, b, 1)]) +
            hgrad("r", w / 2, w, [(0, b, 1), (0.25, a, 1), (0.5, b, 1), (0.75, a, 1), (1, b, 1)]) +
            vgrad("t", 0, 46, [(0, "#ffe08a", 1), (1, "#c98a1c", 1)]))
    body = (f'<path d="M4 30 H{w / 2 + 2} V{h - 10} Q{w / 4} {h + 2} 4 {h - 18} Z" fill="url(#l)"/>'
            f'<path d="M{w / 2 - 2} 30 H{w - 4} V{h - 18} Q{w * 0.75} {h + 2} {w / 2 - 2} {h - 10} Z" fill="url(#r)"/>'
            f'<rect x="0" y="8" width="{w}" height="34" rx="14" fill="url(#t)"/>'
            f'<rect x="10" y="14" width="{w - 20}" height="6" rx="3" fill="#fff6d0" fill-opacity="0.8"/>')
    return svg(w, h, body, defs)


def badge_ring():
    defs = vgrad("g", 0, 96, [(0, "#fff3b0", 1), (1, "#d99a20", 1)])
    return svg(96, 96, '<circle cx="48" cy="50" r="44" fill="#00000055"/>'
                       '<circle cx="48" cy="47" r="44" fill="url(#g)"/>'
                       '<circle cx="48" cy="47" r="33" fill="#1d1233"/>', defs)


def badge_drop():
    # The target colour: a white drop the code tints.
    return svg(64, 64, '<path d="M32 4 C44 22 54 32 54 42 A22 22 0 0 1 10 42 C10 32 20 22 32 4 Z" fill="#ffffff"/>'
                       '<ellipse cx="24" cy="40" rx="5" ry="8" fill="#ffffff" fill-opacity="0.6"/>')


def stream():
    defs = hgrad("s", 0, 24, [(0, "#ffffff", 0.55), (0.25, "#ffffff", 1), (0.75, "#ffffff", 1), (1, "#ffffff", 0.55)])
    return svg(24, 64, '<rect x="0" y="0" width="24" height="64" rx="10" fill="url(#s)"/>', defs)


def hand():
    defs = vgrad("h", 0, 150, [(0, "#fff4ea", 1), (1, "#ffd2b0", 1)])
    # Fingertip at the top-left corner region (12, 6).
    body = ('<path d="M14 8 C20 -2 36 2 36 14 V58 C40 48 58 50 58 62 C62 54 80 56 80 70 C86 62 104 66 102 82 '
            'V112 C102 134 86 148 64 148 H52 C36 148 28 140 20 126 L6 96 C0 84 14 76 22 86 L14 74 Z" '
            'fill="url(#h)" stroke="#6b3fd8" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="M36 58 V84 M58 62 V86 M80 70 V88" stroke="#e2a98a" stroke-width="4" stroke-linecap="round"/>')
    return svg(110, 152, body, defs)


def tip_bubble():
    defs = vgrad("t", 0, 130, [(0, "#ffffff", 0.97), (1, "#efe8ff", 0.97)])
    return svg(200, 130, '<rect x="4" y="8" width="192" height="110" rx="40" fill="#2a145c" fill-opacity="0.35"/>'
                         '<rect x="4" y="4" width="192" height="110" rx="40" fill="url(#t)"/>', defs)


def icon_right():
    defs = vgrad("g", 0, 72, [(0, "#5ef08a", 1), (1, "#14a84a", 1)])
    return svg(72, 72, '<circle cx="36" cy="39" r="32" fill="#0b5a28"/><circle cx="36" cy="35" r="32" fill="url(#g)"/>'
                       '<path d="M20 36 L31 47 L53 24" fill="none" stroke="#ffffff" stroke-width="9" '
                       'stroke-linecap="round" stroke-linejoin="round"/>', defs)


def icon_wrong():
    defs = vgrad("r", 0, 72, [(0, "#ff7a7a", 1), (1, "#d9263a", 1)])
    return svg(72, 72, '<circle cx="36" cy="39" r="32" fill="#6e0f1b"/><circle cx="36" cy="35" r="32" fill="url(#r)"/>'
                       '<path d="M24 23 L48 47 M48 23 L24 47" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>',
               defs)


def icon_faucet():
    defs = vgrad("f", 0, 80, [(0, "#e9f3ff", 1), (1, "#8fb3e6", 1)])
    body = ('<rect x="8" y="16" width="44" height="20" rx="8" fill="url(#f)" stroke="#3d5a8c" stroke-width="3"/>'
            '<rect x="24" y="4" width="12" height="14" rx="3" fill="#ff6b6b" stroke="#8c2a2a" stroke-width="3"/>'
            '<path d="M46 18 H62 Q72 18 72 30 V40 H60 V32 Q60 30 56 30 H46 Z" fill="url(#f)" stroke="#3d5a8c" '
            'stroke-width="3"/>'
            '<path d="M66 46 C70 54 72 58 72 62 A6 6 0 0 1 60 62 C60 58 62 54 66 46 Z" fill="#4dc3ff"/>')
    return svg(80, 80, body, defs)


def wave(n):
    # A soft white band with a row of crests; its hue hint follows the theme.
    hues = [0.55, 0.58, 0.9, 0.33, 0.12, 0.75, 0.0]
    h = hues[n % len(hues)]
    r, g, b = colorsys.hsv_to_rgb(h, 0.15, 1)
    tint = f"#{int(r * 255):02x}{int(g * 255):02x}{int(b * 255):02x}"
    crest = "".join(f'<circle cx="{16 + 32 * i}" cy="14" r="10" fill="{tint}" fill-opacity="0.75"/>' for i in range(8))
    defs = vgrad("w", 0, 32, [(0, "#ffffff", 0.95), (1, "#ffffff", 0.0)])
    return svg(256, 32, f'<rect x="0" y="8" width="256" height="24" fill="url(#w)"/>{crest}', defs)


def rainbow():
    stops = [(i / 6, c, 1) for i, c in enumerate(["#ff4d4d", "#ffa64d", "#ffe44d", "#5fe35f", "#4dc3ff", "#7a6bff",
                                                  "#e05cff"])]
    defs = vgrad("r", 0, 256, stops) + hgrad("s", 0, 128, [(0, "#ffffff", 0.25), (0.5, "#ffffff", 0), (1, "#ffffff", 0.2)])
    return svg(128, 256, '<rect width="128" height="256" fill="url(#r)"/><rect width="128" height="256" fill="url(#s)"/>',
               defs)


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return "#" + "".join(f"{max(0, min(255, int(round(v * 255)))):02x}" for v in (r, g, b))


def wallpaper(n, hidden):
    # Built around the hidden-layer colour: the same hue, lifted so hidden
    # layers still read as dark glass against it.
    r, g, b = hex_rgb(hidden)
    hh, ll, ss = colorsys.rgb_to_hls(r, g, b)
    top = rgb_hex(*colorsys.hls_to_rgb((hh + 0.04) % 1, 0.42, min(1, ss * 0.7 + 0.15)))
    mid = rgb_hex(*colorsys.hls_to_rgb(hh, 0.27, min(1, ss * 0.8 + 0.1)))
    bot = rgb_hex(*colorsys.hls_to_rgb((hh - 0.03) % 1, 0.13, min(1, ss * 0.9)))
    glow = rgb_hex(*colorsys.hls_to_rgb((hh + 0.5) % 1, 0.7, 0.6))
    defs = (vgrad("bg", 0, 1920, [(0, top, 1), (0.55, mid, 1), (1, bot, 1)]) +
            rgrad("halo", 540, 860, 760, [(0, "#ffffff", 0.16), (1, "#ffffff", 0)]) +
            rgrad("glow", 860, 260, 380, [(0, glow, 0.22), (1, glow, 0)]))
    body = '<rect width="1080" height="1920" fill="url(#bg)"/><rect width="1080" height="1920" fill="url(#halo)"/>'
    body += '<rect width="1080" height="1920" fill="url(#glow)"/>'
    # Soft bokeh: deterministic per wallpaper.
    seed = n * 7919
    for i in range(16):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x = seed % 1080
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        y = seed % 1920
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        rad = 24 + seed % 90
        op = 0.04 + (seed % 7) / 100
        body += f'<circle cx="{x}" cy="{y}" r="{rad}" fill="#ffffff" fill-opacity="{op:.2f}"/>'
    # A floor line under the board.
    body += '<rect x="0" y="1500" width="1080" height="420" fill="#000000" fill-opacity="0.12"/>'
    return svg(1080, 1920, body, defs)


# --- layout files -------------------------------------------------------------

def node(name, **kw):
    n = {"name": name}
    n.update(kw)
    return n


def image(sprite=None, **kw):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    c.update(kw)
    return c


def cup_layout(name, style, capacity, three_d=False, neck_extra=0):
    water_h = 86 * capacity + (93 if three_d else 56)
    cup_h = 2 * (SPLIT_HEIGHT[capacity] - 60) + neck_extra
    art = f"Atlas/Board/{name}"
    neck = [-cup_h / 2 + WATER_BOTTOM + 86.5 * k + 5 for k in range(1, capacity)] + [cup_h / 2]
    hides = []
    for i in range(capacity):
        y = WATER_BOTTOM + (water_h - (93 if three_d else 56)) / capacity * (i + 0.5)
        hides.append(node(f"Hide{i}", anchorMin=[0.5, 0], anchorMax=[0.5, 0], position=[0, y], sizeDelta=[58, 58],
                          active=False, components=[image("Atlas/Board/Hide_Mark", raycastTarget=False)]))
    children = [
        node("Shadow", anchorMin=[0.5, 0], anchorMax=[0.5, 0], position=[0, -6], sizeDelta=[150, 40], active=False,
             components=[image(color="#00000040", cornerRadius=20, raycastTarget=False)]),
        node("RtCup", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], active=False,
             components=[image("Atlas/Board/Cup_Dashed", raycastTarget=False)]),
        node("Cup", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0],
             components=[image(f"{art}_Back", fillMethod="Vertical", fillAmount=1, raycastTarget=False)],
             children=[node("Cover", anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], sizeDelta=[124, 26],
                            active=False, components=[image("Atlas/Board/Lid", raycastTarget=False)])]),
        node("WaterMask", anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], position=[0, WATER_BOTTOM],
             sizeDelta=[WATER_W, water_h],
             components=[image(color="#ffffff00", fillMethod="Vertical", fillAmount=1, raycastTarget=False)],
             children=[
                 node("Fluid", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0],
                      components=[{"type": "Material", "routine": "Fluid",
                                   "floats": {"_BottomRadius": 40 if style in ("lab",) else 45, "_MaskFill": 1}}]),
                 node("Fade", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], active=False,
                      components=[image("Atlas/Board/Liquid_Mask", fillMethod="Vertical", fillAmount=0,
                                        raycastTarget=False), {"type": "OpacityGroup", "blocksRaycasts": False}]),
             ]),
        node("Front", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0],
             components=[image(f"{art}_Front", raycastTarget=False)]),
        node("CupTop", anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], position=[0, 2],
             sizeDelta=[150, 30], components=[image(f"Atlas/Board/Rim_{style}", raycastTarget=False)]),
        node("Hides", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], children=hides),
        node("FirstAdd", position=[0, -40], sizeDelta=[110, 110], active=False,
             components=[image("Atlas/Board/Plus", raycastTarget=False)],
             children=[node("Ad", anchorMin=[1, 1], anchorMax=[1, 1], position=[-4, -4], sizeDelta=[64, 48],
                            components=[image("Atlas/Board/Ad_Badge", raycastTarget=False)]),
                       node("Count", anchorMin=[1, 1], anchorMax=[1, 1], position=[-6, -6], sizeDelta=[56, 56],
                            components=[image("Atlas/Board/Count_Badge", raycastTarget=False)],
                            children=[node("Label", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0],
                                           components=[{"type": "Text", "text": "0", "font": "Title",
                                                        "fontSize": 34, "bold": True}])])]),
        node("Faucet", anchorMin=[0.5, 0], anchorMax=[0.5, 0], position=[0, 60], sizeDelta=[72, 72], active=False,
             components=[image("Atlas/UI/icon_faucet", raycastTarget=False)]),
        node("CanFaucet", anchorMin=[0.5, 1], anchorMax=[0.5, 1], position=[0, 58], sizeDelta=[72, 72], active=False,
             components=[image("Atlas/UI/icon_right", raycastTarget=False)]),
        node("TubeData", sizeDelta=[0, 0], components=[{"type": "Material", "floatArrays": {"NeckOffset": neck}}]),
    ]
    if three_d:
        children.insert(len(children) - 1, node(
            "Cork", anchorMin=[0.5, 1], anchorMax=[0.5, 1], position=[0, 10], sizeDelta=[96, 70], active=False,
            components=[image("Atlas/Board/Cork", raycastTarget=False)]))
    return {"name": name, "sizeDelta": [CUP_W, cup_h], "children": children}


def main():
    styles = ["classic", "slim", "round", "lab", "crystal", "potion"]
    h4 = 2 * (SPLIT_HEIGHT[4] - 60)
    for i, style in enumerate(styles, start=1):
        write(f"Atlas/Board/Cup_{i}_Back.svg", cup_back(style, h4))
        write(f"Atlas/Board/Cup_{i}_Front.svg", cup_front(style, h4))
        write(f"Prefab/Cup/Cup_{i}.json", json.dumps(cup_layout(f"Cup_{i}", style, 4), indent=1) + "\n")
    for style in styles + ["special", "pet", "3d"]:
        write(f"Atlas/Board/Rim_{style}.svg", cup_rim(style))
    h3d = 2 * (SPLIT_HEIGHT[4] - 60) + 36
    write("Atlas/Board/Cup3D_1_Back.svg", cup3d_back(h3d))
    write("Atlas/Board/Cup3D_1_Front.svg", cup3d_front(h3d))
    write("Prefab/Cup3D/Cup_1.json", json.dumps(cup_layout("Cup3D_1", "3d", 4, three_d=True, neck_extra=36), indent=1) + "\n")
    for cap in (3, 4, 6, 8):
        h = 2 * (SPLIT_HEIGHT[cap] - 60)
        write(f"Atlas/Board/SpecialCup_{cap}_Back.svg", cup_back("special", h))
        write(f"Atlas/Board/SpecialCup_{cap}_Front.svg", cup_front("special", h))
        write(f"Prefab/SpecialCup/Cup_{cap}.json",
              json.dumps(cup_layout(f"SpecialCup_{cap}", "special", cap), indent=1) + "\n")
    write("Atlas/Board/PetCup_1_Back.svg", cup_back("pet", h4))
    write("Atlas/Board/PetCup_1_Front.svg", cup_front("pet", h4))
    write("Prefab/PetCup/Cup_1.json", json.dumps(cup_layout("PetCup_1", "pet", 4), indent=1) + "\n")

    write("Atlas/Board/Cup_Dashed.svg", dashed_cup(h4))
    write("Atlas/Board/Cork.svg", cork())
    write("Atlas/Board/Liquid_Mask.svg", liquid_mask())
    write("Atlas/Board/Lid.svg", lid())
    write("Atlas/Board/Plus.svg", plus_button())
    write("Atlas/Board/Ad_Badge.svg", ad_badge())
    write("Atlas/Board/Count_Badge.svg", count_badge())
    write("Atlas/Board/Hide_Mark.svg", hide_mark())
    write("Atlas/Board/Curtain.svg", curtain(False))
    write("Atlas/Board/Curtain3D.svg", curtain(True))
    write("Atlas/Board/Badge_Ring.svg", badge_ring())
    write("Atlas/Board/Badge_Drop.svg", badge_drop())
    write("Atlas/Board/Stream.svg", stream())
    write("Atlas/Board/Hand.svg", hand())
    write("Atlas/Board/Tip.svg", tip_bubble())
    write("Atlas/UI/icon_right.svg", icon_right())
    write("Atlas/UI/icon_wrong.svg", icon_wrong())
    write("Atlas/UI/icon_faucet.svg", icon_faucet())
    for n in range(0, 8):
        write(f"Theme/Wave/Wave_{n}.svg", wave(n))
    write("Theme/Wave/Rainbow.svg", rainbow())
    for n, hidden in enumerate(WALLPAPER_COLORS, start=1):
        write(f"Theme/WallPaper/WallPaper_Bg_{n}.svg", wallpaper(n, hidden))

    for name, art in (("Curtain", "Curtain"), ("Curtain3D", "Curtain3D")):
        layout = {"name": name, "sizeDelta": [154, 472], "position": [0, -6],
                  "components": [image(f"Atlas/Board/{art}"), {"type": "OpacityGroup"}],
                  "children": [node("Ring", position=[0, 40], sizeDelta=[104, 104],
                                    components=[image("Atlas/Board/Badge_Ring", raycastTarget=False)]),
                               node("Target", position=[0, 42], sizeDelta=[58, 58],
                                    components=[image("Atlas/Board/Badge_Drop", raycastTarget=False)])]}
        write(f"Prefab/{name}.json", json.dumps(layout, indent=1) + "\n")
    write("Prefab/Lines.json", json.dumps({"name": "Lines", "sizeDelta": [0, 0], "children": [
        node("Line", sizeDelta=[22, 0], components=[image("Atlas/Board/Stream", raycastTarget=False)])]}, indent=1) + "\n")
    write("Prefab/Guide.json", json.dumps({"name": "Guide", "sizeDelta": [0, 0], "children": [
        node("Tip", position=[0, 400], sizeDelta=[760, 150], active=False,
             components=[image("Atlas/Board/Tip", imageType="Sliced", border=[44, 44, 44, 44], raycastTarget=False)],
             children=[node("Text", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-60, -20],
                            components=[{"type": "Text", "text": "", "fontSize": 40, "color": "#3a1f86",
                                         "bold": True, "wrap": True}])]),
        node("Hand", pivot=[0.1, 0.96], position=[30, -40], sizeDelta=[110, 152],
             components=[image("Atlas/Board/Hand", raycastTarget=False)])]}, indent=1) + "\n")


if __name__ == "__main__":
    main()
