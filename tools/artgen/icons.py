#!/usr/bin/env python3
"""Draws the item icons as SVG into assets/Image/.

Item/<Name>.svg for coins, the props and remove-ads; WallPaper/WallPaper_<n>.svg
built around each wallpaper's hidden-layer colour; Ball/Ball_<n>.svg from the
ball theme's palette in data/BottleColorData.jsonl (built-in colours until that
table exists); Bottle/Bottle_<n>.svg, one glass shape per bottle style.

The image decoder rasterises SVG with nanosvg: no text, filters, masks or clip
paths, and gradients must use gradientUnits="userSpaceOnUse".

Usage: tools/artgen/icons.py [REPO_ROOT]   (rerun after a palette change)
"""
import colorsys
import json
import math
import pathlib
import sys

SIZE = 256
ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
OUT = ROOT / "assets" / "Image"

# Hidden-layer colour of wallpapers 1..13 (the game's WallPaperBallColor).
WALLPAPER_COLORS = ["#301048", "#2e1d6a", "#021d3e", "#0e2853", "#02193c", "#001d2f", "#1a2779",
                    "#3d2134", "#251039", "#0f112f", "#062a46", "#062546", "#012135"]

# Used for a ball theme until BottleColorData carries its palette.
FALLBACK_PALETTES = {
    1: ["#e8343c", "#2f7bf5", "#31c46b", "#ffd23a"],
    2: ["#ff7eb6", "#5fe0c1", "#b98cff", "#fff07a"],
    3: ["#c2123d", "#1f4fd8", "#0f9d66", "#8e3bd6"],
    4: ["#ff2bd6", "#18e6ff", "#9dff2e", "#ff8a1f"],
    5: ["#ffb7a1", "#9fd3ff", "#cdb8ff", "#b6f0c8"],
    6: ["#ff6b5a", "#ffb02e", "#e64f8a", "#7a4fd1"],
}


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(c * 255))):02x}" for c in rgb)


def shade(h, light=0.0, sat=1.0, hue=0.0):
    """The colour with its lightness moved by light (-1..1), saturation scaled."""
    hh, ll, ss = colorsys.rgb_to_hls(*hex_rgb(h))
    ll = ll + (1 - ll) * light if light >= 0 else ll * (1 + light)
    return rgb_hex(colorsys.hls_to_rgb((hh + hue) % 1, ll, min(1, ss * sat)))


class Svg:
    def __init__(self):
        self.defs, self.body, self.n = [], [], 0

    def linear(self, x1, y1, x2, y2, stops):
        self.n += 1
        gid = f"g{self.n}"
        s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                         f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops, fx=None, fy=None):
        self.n += 1
        gid = f"g{self.n}"
        s = "".join(f'<stop offset="{st[0]}" stop-color="{st[1]}" stop-opacity="{st[2] if len(st) > 2 else 1}"/>'
                    for st in stops)
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" '
                         f'r="{r}" fx="{fx if fx is not None else cx}" fy="{fy if fy is not None else cy}">'
                         f'{s}</radialGradient>')
        return f"url(#{gid})"

    def add(self, element):
        self.body.append(element)

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
                f'viewBox="0 0 {SIZE} {SIZE}">\n<defs>{"".join(self.defs)}</defs>\n' + "\n".join(self.body) + "\n</svg>\n")


LINE = 10  # the outline weight shared by the set


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def coin():
    s = Svg()
    s.add(f'<circle cx="128" cy="136" r="104" fill="#a8600a"/>')  # the coin's edge below
    s.add(f'<circle cx="128" cy="124" r="104" fill="{s.linear(40, 30, 210, 230, [(0, "#ffe98a"), (0.55, "#ffc23a"), (1, "#e58e12")])}" '
          f'stroke="#b86e0a" stroke-width="{LINE}"/>')
    s.add(f'<circle cx="128" cy="124" r="74" fill="none" stroke="#fff1b0" stroke-opacity="0.7" stroke-width="6"/>')
    s.add(f'<polygon points="{star_points(128, 128, 52, 22)}" fill="{s.linear(80, 70, 180, 180, [(0, "#f5a623"), (1, "#c9740c")])}"/>')
    s.add('<ellipse cx="92" cy="72" rx="34" ry="18" fill="#ffffff" fill-opacity="0.45" transform="rotate(-30 92 72)"/>')
    return s.text()


def hint():
    s = Svg()
    s.add(f'<circle cx="128" cy="104" r="78" fill="{s.radial(104, 78, 96, [(0, "#fffbe0"), (0.5, "#ffe45c"), (1, "#f5b316")])}" '
          f'stroke="#c98a0c" stroke-width="{LINE}"/>')
    s.add(f'<path d="M 92 160 L 164 160 L 158 196 L 98 196 Z" fill="#ffd23a" stroke="#c98a0c" stroke-width="{LINE}" stroke-linejoin="round"/>')
    s.add(f'<rect x="94" y="196" width="68" height="20" rx="8" fill="#8a94a8" stroke="#5d667a" stroke-width="6"/>')
    s.add(f'<rect x="104" y="216" width="48" height="18" rx="8" fill="#6f7890" stroke="#4c5468" stroke-width="6"/>')
    s.add('<path d="M 108 132 Q 128 96 148 132" fill="none" stroke="#e08a00" stroke-width="8" stroke-linecap="round"/>')
    s.add('<ellipse cx="100" cy="76" rx="22" ry="14" fill="#ffffff" fill-opacity="0.6" transform="rotate(-35 100 76)"/>')
    for a in (-150, -120, -90, -60, -30):
        r = math.radians(a)
        x1, y1 = 128 + 96 * math.cos(r), 104 + 96 * math.sin(r)
        x2, y2 = 128 + 118 * math.cos(r), 104 + 118 * math.sin(r)
        s.add(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="#ffe45c" stroke-width="{LINE}" stroke-linecap="round"/>')
    # The rays reach past the canvas at full size.
    s.body = ['<g transform="translate(128 140) scale(0.86) translate(-128 -128)">'] + s.body + ['</g>']
    return s.text()


def undo():
    s = Svg()
    fill = s.linear(40, 40, 220, 220, [(0, "#7fd0ff"), (1, "#2f7bf5")])
    # Three quarters of a circle run clockwise from the upper left; the head
    # at its start points back against the run.
    cx, cy, r = 136, 132, 70
    p0 = (cx + r * math.cos(math.radians(210)), cy + r * math.sin(math.radians(210)))
    p1 = (cx + r * math.cos(math.radians(120)), cy + r * math.sin(math.radians(120)))
    arc = f"M {p0[0]:.1f} {p0[1]:.1f} A {r} {r} 0 1 1 {p1[0]:.1f} {p1[1]:.1f}"
    s.add(f'<path d="{arc}" fill="none" stroke="#1e4fb0" stroke-width="{36 + LINE}" stroke-linecap="round"/>')
    s.add(f'<path d="{arc}" fill="none" stroke="{fill}" stroke-width="36" stroke-linecap="round"/>')
    d = (-0.5, 0.866)  # against the run at 210 degrees
    n = (0.866, 0.5)
    tip = (p0[0] + 46 * d[0], p0[1] + 46 * d[1])
    base = (p0[0] - 12 * d[0], p0[1] - 12 * d[1])
    pts = [tip, (base[0] + 40 * n[0], base[1] + 40 * n[1]), (base[0] - 40 * n[0], base[1] - 40 * n[1])]
    s.add(f'<polygon points="{" ".join(f"{x:.1f},{y:.1f}" for x, y in pts)}" fill="{fill}" stroke="#1e4fb0" '
          f'stroke-width="{LINE}" stroke-linejoin="round"/>')
    s.add(f'<path d="M {cx - 10} {cy - r + 4} A {r - 4} {r - 4} 0 0 1 {cx + r - 8} {cy - 10}" fill="none" stroke="#ffffff" '
          f'stroke-opacity="0.5" stroke-width="10" stroke-linecap="round"/>')
    return s.text()


def tube_shape(x, y, w, h):
    """A straight tube with a round bottom: the path of its outline."""
    r = w / 2
    return (f"M {x} {y} L {x} {y + h - r} A {r} {r} 0 0 0 {x + w} {y + h - r} L {x + w} {y} Z")


def glass_tube(s, x, y, w, h, layers):
    """Glass outline, liquid layers from the bottom (colour list), highlight."""
    r = w / 2
    inner = 8
    ix, iw = x + inner, w - 2 * inner
    ir = iw / 2
    bottom = y + h - inner
    layer_h = (h * 0.72) / max(1, len(layers))
    s.add(f'<path d="{tube_shape(x, y, w, h)}" fill="#ffffff" fill-opacity="0.18"/>')
    for i, c in enumerate(layers):
        top = bottom - (i + 1) * layer_h
        low = bottom - i * layer_h
        if i == 0:
            d = f"M {ix} {top:.1f} L {ix} {bottom - ir:.1f} A {ir} {ir} 0 0 0 {ix + iw} {bottom - ir:.1f} L {ix + iw} {top:.1f} Z"
        else:
            d = f"M {ix} {top:.1f} L {ix} {low:.1f} L {ix + iw} {low:.1f} L {ix + iw} {top:.1f} Z"
        s.add(f'<path d="{d}" fill="{liquid(s, ix, ix + iw, c)}"/>')
    s.add(f'<path d="{tube_shape(x, y, w, h)}" fill="none" stroke="#dfe9ff" stroke-width="{LINE}" stroke-linejoin="round"/>')
    s.add(f'<rect x="{x - 8}" y="{y - 10}" width="{w + 16}" height="16" rx="8" fill="#dfe9ff"/>')
    s.add(f'<rect x="{x + 12}" y="{y + 16}" width="8" height="{h * 0.6:.0f}" rx="4" fill="#ffffff" fill-opacity="0.55"/>')
    return r


def add_bottle():
    s = Svg()
    glass_tube(s, 70, 36, 76, 190, ["#31c46b", "#ffd23a", "#e8343c"])
    s.add(f'<circle cx="186" cy="180" r="48" fill="{s.linear(140, 130, 230, 230, [(0, "#7be38f"), (1, "#1f9a4b")])}" stroke="#15733a" stroke-width="{LINE}"/>')
    s.add('<rect x="180" y="150" width="12" height="60" rx="6" fill="#ffffff"/>')
    s.add('<rect x="156" y="174" width="60" height="12" rx="6" fill="#ffffff"/>')
    return s.text()


def faucet():
    s = Svg()
    metal = s.linear(0, 60, 0, 160, [(0, "#e9eef7"), (0.5, "#aeb8c9"), (1, "#7b879c")])
    s.add(f'<rect x="20" y="86" width="60" height="52" rx="10" fill="{metal}" stroke="#58647a" stroke-width="{LINE}"/>')
    s.add(f'<path d="M 72 86 L 176 86 Q 214 86 214 124 L 214 150 L 170 150 L 170 132 Q 170 130 166 130 L 72 130 Z" '
          f'fill="{metal}" stroke="#58647a" stroke-width="{LINE}" stroke-linejoin="round"/>')
    s.add(f'<rect x="112" y="52" width="24" height="40" rx="6" fill="{metal}" stroke="#58647a" stroke-width="{LINE}"/>')
    s.add(f'<rect x="78" y="34" width="92" height="24" rx="12" fill="{s.linear(0, 34, 0, 58, [(0, "#ff8a8a"), (1, "#d83a3a")])}" stroke="#9c2020" stroke-width="{LINE}"/>')
    drop = s.linear(170, 170, 220, 240, [(0, "#9fe2ff"), (1, "#2f8ff5")])
    s.add(f'<path d="M 192 168 C 192 168 164 204 164 220 A 28 28 0 0 0 220 220 C 220 204 192 168 192 168 Z" '
          f'fill="{drop}" stroke="#1f5fb8" stroke-width="{LINE - 2}" stroke-linejoin="round"/>')
    s.add('<ellipse cx="182" cy="214" rx="7" ry="11" fill="#ffffff" fill-opacity="0.6"/>')
    return s.text()


def no_ad():
    s = Svg()
    s.add(f'<rect x="36" y="58" width="184" height="132" rx="24" fill="{s.linear(0, 58, 0, 190, [(0, "#b98cff"), (1, "#6a3fc8")])}" '
          f'stroke="#45288a" stroke-width="{LINE}"/>')
    s.add('<polygon points="110,92 110,156 162,124" fill="#ffffff"/>')
    s.add(f'<rect x="96" y="196" width="64" height="14" rx="7" fill="#45288a"/>')
    s.add(f'<circle cx="128" cy="124" r="98" fill="none" stroke="#e8343c" stroke-width="22"/>')
    s.add(f'<line x1="60" y1="56" x2="196" y2="192" stroke="#e8343c" stroke-width="22" stroke-linecap="round"/>')
    return s.text()


def wallpaper(n, color):
    s = Svg()
    top = shade(color, 0.42, 1.1, -0.04)
    mid = shade(color, 0.16)
    s.add(f'<rect x="8" y="8" width="240" height="240" rx="40" fill="{s.linear(0, 8, 0, 248, [(0, top), (0.55, mid), (1, color)])}"/>')
    # Soft lights, placed differently on every wallpaper (a fixed walk, so
    # the art is the same on every run).
    glow = shade(color, 0.75, 1.2, 0.05)
    seed = n * 7919
    for i in range(6):
        seed = (seed * 1103515245 + 12345) % 2**31
        cx = 40 + seed % 176
        seed = (seed * 1103515245 + 12345) % 2**31
        cy = 40 + seed % 176
        r = 14 + (seed >> 8) % 34
        s.add(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{s.radial(cx, cy, r, [(0, glow, 0.55), (0.6, glow, 0.2), (1, glow, 0)])}"/>')
    s.add('<rect x="8" y="8" width="240" height="240" rx="40" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="8"/>')
    return s.text()


def balls(colors):
    s = Svg()
    spots = [(82, 90, 52), (176, 90, 52), (82, 178, 52), (176, 178, 52)]
    for (cx, cy, r), c in zip(spots, colors):
        s.add(f'<circle cx="{cx}" cy="{cy + 6}" r="{r}" fill="#000000" fill-opacity="0.25"/>')
        s.add(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{s.radial(cx - r * 0.35, cy - r * 0.4, r * 1.5, [(0, shade(c, 0.55)), (0.45, c), (1, shade(c, -0.45))])}"/>')
        s.add(f'<ellipse cx="{cx - r * 0.32:.1f}" cy="{cy - r * 0.42:.1f}" rx="{r * 0.32:.1f}" ry="{r * 0.2:.1f}" fill="#ffffff" fill-opacity="0.65" '
              f'transform="rotate(-30 {cx - r * 0.32:.1f} {cy - r * 0.42:.1f})"/>')
    return s.text()


LIQ = ["#e8343c", "#ffd23a", "#2f7bf5"]


def bottle_classic():
    s = Svg()
    glass_tube(s, 90, 34, 76, 196, LIQ)
    return s.text()


def bottle_slim():
    s = Svg()
    glass_tube(s, 104, 26, 48, 210, LIQ)
    return s.text()


def liquid(s, x0, x1, c):
    """A liquid layer's fill: lit on the left, shadowed on the right."""
    return s.linear(x0, 0, x1, 0, [(0, shade(c, 0.25)), (0.6, c), (1, shade(c, -0.3))])


def bulb_bands(s, cx, cy, rx, ry, levels):
    """Liquid layers in the lower part of an elliptic bulb, cut by chords at
    the given heights (bottom first)."""
    def half(y):
        return rx * math.sqrt(max(0, 1 - ((y - cy) / ry) ** 2))
    prev = None
    for c, y in zip(LIQ, levels):
        dx = half(y)
        if prev is None:
            d = f"M {cx - dx:.1f} {y} A {rx} {ry} 0 0 0 {cx + dx:.1f} {y} Z"
        else:
            pdx = half(prev)
            d = (f"M {cx - dx:.1f} {y} A {rx} {ry} 0 0 0 {cx - pdx:.1f} {prev} L {cx + pdx:.1f} {prev} "
                 f"A {rx} {ry} 0 0 0 {cx + dx:.1f} {y} Z")
        s.add(f'<path d="{d}" fill="{liquid(s, cx - rx, cx + rx, c)}"/>')
        prev = y


def glass_outline(s, d):
    s.add(f'<path d="{d}" fill="none" stroke="#dfe9ff" stroke-width="{LINE}" stroke-linejoin="round"/>')


def bottle_round():
    s = Svg()
    # Neck 108..148, bulb centred at (128, 168) radius 66.
    body = "M 108 30 L 108 108 A 66 66 0 1 0 148 108 L 148 30 Z"
    s.add(f'<path d="{body}" fill="#ffffff" fill-opacity="0.18"/>')
    cx, cy = 128, 168
    bulb_bands(s, cx, cy, 56, 56, [cy + 30, cy - 4, cy - 36])
    glass_outline(s, body)
    s.add('<rect x="98" y="20" width="60" height="16" rx="8" fill="#dfe9ff"/>')
    s.add('<path d="M 92 150 A 44 44 0 0 1 112 124" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="8" stroke-linecap="round"/>')
    return s.text()


def bottle_conical():
    s = Svg()
    body = "M 110 28 L 110 100 L 52 214 Q 46 230 64 230 L 192 230 Q 210 230 204 214 L 146 100 L 146 28 Z"
    s.add(f'<path d="{body}" fill="#ffffff" fill-opacity="0.18"/>')
    # Bands between heights on the cone's sides (x grows linearly with y).
    def side(y):
        t = (y - 100) / (222 - 100)
        return 118 - t * (118 - 60), 138 + t * (196 - 138)
    heights = [222, 190, 160, 132]
    for i, c in enumerate(LIQ):
        y0, y1 = heights[i + 1], heights[i]
        l0, r0 = side(y0)
        l1, r1 = side(y1)
        d = f"M {l0:.1f} {y0} L {l1:.1f} {y1} L {r1:.1f} {y1} L {r0:.1f} {y0} Z"
        s.add(f'<path d="{d}" fill="{liquid(s, 60, 196, c)}"/>')
    glass_outline(s, body)
    s.add('<rect x="100" y="18" width="56" height="16" rx="8" fill="#dfe9ff"/>')
    s.add('<line x1="100" y1="122" x2="74" y2="176" stroke="#ffffff" stroke-opacity="0.6" stroke-width="8" stroke-linecap="round"/>')
    return s.text()


def bottle_crystal():
    s = Svg()
    body = "M 100 30 L 156 30 L 172 60 L 172 200 L 128 236 L 84 200 L 84 60 Z"
    s.add(f'<path d="{body}" fill="{s.linear(84, 0, 172, 0, [(0, "#ffffff"), (1, "#9fb6ff")])}" fill-opacity="0.22"/>')
    bands = [(150, 196), (112, 150), (78, 112)]
    for c, (top, low) in zip(LIQ, bands):
        if low == 196:
            d = f"M 94 {top} L 94 {low} L 128 224 L 162 {low} L 162 {top} Z"
        else:
            d = f"M 94 {top} L 94 {low} L 162 {low} L 162 {top} Z"
        s.add(f'<path d="{d}" fill="{liquid(s, 94, 162, c)}"/>')
    glass_outline(s, body)
    s.add('<line x1="128" y1="34" x2="128" y2="232" stroke="#ffffff" stroke-opacity="0.35" stroke-width="4"/>')
    s.add('<line x1="100" y1="70" x2="100" y2="190" stroke="#ffffff" stroke-opacity="0.6" stroke-width="8" stroke-linecap="round"/>')
    return s.text()


def bottle_potion():
    s = Svg()
    body = "M 112 58 L 112 92 Q 56 112 56 168 A 72 64 0 0 0 200 168 Q 200 112 144 92 L 144 58 Z"
    s.add(f'<path d="{body}" fill="#ffffff" fill-opacity="0.18"/>')
    cy = 168
    bulb_bands(s, 128, cy, 62, 54, [cy + 26, cy - 6, cy - 36])
    glass_outline(s, body)
    s.add(f'<rect x="104" y="22" width="48" height="40" rx="10" fill="{s.linear(0, 22, 0, 62, [(0, "#d9a066"), (1, "#8a5a2b")])}" stroke="#5e3b18" stroke-width="6"/>')
    s.add('<path d="M 80 150 Q 86 124 106 112" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="8" stroke-linecap="round"/>')
    return s.text()


def palettes():
    """Ball theme n -> four of its colours, from BottleColorData when present."""
    found = dict(FALLBACK_PALETTES)
    table = ROOT / "data" / "BottleColorData.jsonl"
    if table.exists():
        for line in table.read_text(encoding="utf-8").splitlines():
            line = line.strip()
            if not line or line.startswith("//"):
                continue
            row = json.loads(line)
            n = row["Id"] - 7000 if row["Id"] > 7000 else row["Id"]
            colors = row.get("Colors", [])
            if n in found and len(colors) >= 4:
                step = len(colors) / 4  # spread across the palette
                found[n] = [colors[int(i * step)] for i in range(4)]
    return found


def main():
    files = {
        "Item/Coin": coin(), "Item/Hint": hint(), "Item/Undo": undo(),
        "Item/AddBottle": add_bottle(), "Item/Faucet": faucet(), "Item/NoAd": no_ad(),
    }
    for n, color in enumerate(WALLPAPER_COLORS, 1):
        files[f"WallPaper/WallPaper_{n}"] = wallpaper(n, color)
    for n, colors in sorted(palettes().items()):
        files[f"Ball/Ball_{n}"] = balls(colors)
    for n, draw in enumerate([bottle_classic, bottle_slim, bottle_round, bottle_conical, bottle_crystal, bottle_potion], 1):
        files[f"Bottle/Bottle_{n}"] = draw()
    for name, text in files.items():
        path = OUT / f"{name}.svg"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    print(f"{len(files)} icons under {OUT}")


if __name__ == "__main__":
    main()
