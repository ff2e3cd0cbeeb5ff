#!/usr/bin/env python3
"""Draws the shop's skin previews from the game's own art, so a preview
always shows what picking the skin does:

assets/Theme/Shop/WallPaper/WallPaper_Shop_<n>.svg  the game background n, small
assets/Theme/Shop/Ball/Ball_Shop_<n>.svg            the twelve colours of ball theme n
                                                    (data/BottleColorData.jsonl, Id 7000 + n)
assets/Theme/Shop/Bottle/Bottle_Shop_<n>.svg        cup style n as the board draws it: its
                                                    back glass, three layers of liquid in the
                                                    liquid column, its front gloss and rim

Rerun after a change to the backgrounds, the palettes or the cup art
(tools/artgen/board.py). nanosvg draws these: no text, masks or clip paths.

Usage: tools/artgen/shop_skins.py [REPO_ROOT]
"""
import json
import pathlib
import re
import sys

import board

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
ASSETS = ROOT / "assets"
OUT = ASSETS / "Theme" / "Shop"
STYLES = ["classic", "slim", "round", "lab", "crystal", "potion"]  # cup styles 1..6, board.py's order
THUMB_W, THUMB_H = 270, 480  # a 9:16 wallpaper at a quarter of the canvas


def palettes():
    """Ball theme n -> its colours, in palette order."""
    found = {}
    for line in (ROOT / "data" / "BottleColorData.jsonl").read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line and not line.startswith("//"):
            row = json.loads(line)
            found[row["Id"] - 7000] = row["Colors"]
    return found


def inner(svg_text, prefix):
    """An SVG's defs and body with its ids made unique, for stacking files."""
    defs = re.search(r"<defs>(.*?)</defs>", svg_text, re.S)
    body = re.sub(r"^.*?</defs>\s*", "", svg_text, flags=re.S).rsplit("</svg>", 1)[0]
    d = defs.group(1) if defs else ""
    rename = lambda t: re.sub(r'url\(#(\w+)\)', rf'url(#{prefix}\1)', re.sub(r'id="(\w+)"', rf'id="{prefix}\1"', t))
    return rename(d), rename(body)


def wallpaper_thumb(n):
    text = (ASSETS / "Theme" / "WallPaper" / f"WallPaper_Bg_{n}.svg").read_text(encoding="utf-8")
    # Same drawing, drawn smaller: only the declared size changes.
    return re.sub(r'width="1080" height="1920"', f'width="{THUMB_W}" height="{THUMB_H}"', text, count=1)


def ball_swatch(colors):
    """Up to twelve glossy balls, four to a row, each in its theme colour."""
    size, r, pitch = 256, 25, 60
    cols = 4
    rows = (len(colors) + cols - 1) // cols
    x0 = (size - (cols - 1) * pitch) / 2
    y0 = (size - (rows - 1) * pitch) / 2
    defs, body = [], []
    for i, c in enumerate(colors):
        cx, cy = x0 + (i % cols) * pitch, y0 + (i // cols) * pitch
        light = board.rgb_hex(*[min(1.0, v + (1 - v) * 0.55) for v in board.hex_rgb(c)])
        dark = board.rgb_hex(*[v * 0.6 for v in board.hex_rgb(c)])
        defs.append(f'<radialGradient id="b{i}" gradientUnits="userSpaceOnUse" cx="{cx - 8:.1f}" cy="{cy - 9:.1f}" '
                    f'r="{r * 1.5:.1f}"><stop offset="0" stop-color="{light}"/><stop offset="0.5" stop-color="{c}"/>'
                    f'<stop offset="1" stop-color="{dark}"/></radialGradient>')
        body.append(f'<circle cx="{cx:.1f}" cy="{cy + 3:.1f}" r="{r}" fill="#000000" fill-opacity="0.25"/>')
        body.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r}" fill="url(#b{i})"/>')
        body.append(f'<ellipse cx="{cx - 9:.1f}" cy="{cy - 11:.1f}" rx="8" ry="5" fill="#ffffff" fill-opacity="0.55" '
                    f'transform="rotate(-30 {cx - 9:.1f} {cy - 11:.1f})"/>')
    return board.svg(size, size, "\n".join(body), "".join(defs))


def bottle_preview(n, colors):
    style = STYLES[n - 1]
    cup_h = 2 * (board.SPLIT_HEIGHT[4] - 60)
    # The rim is 150 wide over the 130-wide cup and sits 2 above its top.
    w, h, dx, dy = 150, cup_h + 2, 10, 2
    back_d, back_b = inner(board.cup_back(style, cup_h), "k")
    front_d, front_b = inner(board.cup_front(style, cup_h), "f")
    rim_d, rim_b = inner(board.cup_rim(style), "r")
    # The board's liquid column: WATER_W wide, its bottom WATER_BOTTOM above
    # the cup's, one layer 86 tall per unit, the lowest with round corners.
    left = (board.CUP_W - board.WATER_W) / 2
    right = left + board.WATER_W
    radius = 40 if style == "lab" else 45
    bottom = cup_h - board.WATER_BOTTOM
    liquid = []
    for k, c in enumerate(colors[:3]):
        lo, hi = bottom - 86 * k, bottom - 86 * (k + 1)
        if k == 0:
            d = (f"M{left} {hi} H{right} V{lo - radius} A{radius} {radius} 0 0 1 {right - radius} {lo} "
                 f"H{left + radius} A{radius} {radius} 0 0 1 {left} {lo - radius} Z")
        else:
            d = f"M{left} {hi} H{right} V{lo} H{left} Z"
        liquid.append(f'<path d="{d}" fill="{c}"/>')
    top = bottom - 86 * 3
    liquid.append(f'<rect x="{left}" y="{top}" width="{board.WATER_W}" height="6" fill="#ffffff" fill-opacity="0.35"/>')
    layers = "".join(liquid)
    body = f'<g transform="translate({dx} {dy})">{back_b}{layers}{front_b}</g>{rim_b}'
    return board.svg(w, h, body, back_d + front_d + rim_d)


def main():
    pal = palettes()
    files = {}
    for n in range(1, 14):
        files[f"WallPaper/WallPaper_Shop_{n}"] = wallpaper_thumb(n)
    for n, colors in sorted(pal.items()):
        files[f"Ball/Ball_Shop_{n}"] = ball_swatch(colors)
    # Every bottle shows the first theme's colours, so only the glass differs.
    for n in range(1, len(STYLES) + 1):
        files[f"Bottle/Bottle_Shop_{n}"] = bottle_preview(n, pal[1])
    for name, text in files.items():
        path = OUT / f"{name}.svg"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    print(f"{len(files)} skin previews under {OUT}")


if __name__ == "__main__":
    main()
