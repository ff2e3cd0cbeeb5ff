#!/usr/bin/env python3
"""Draws the effect sprites and writes the effect layouts.

assets/Effect/Fx_<Name>.svg: the flying star and coin, a soft glow, a twinkle,
a light ring, a confetti chip and a shard of a hidden layer; white where a
particle or image colour tints them. assets/Effect/Eff_<Name>.json and
assets/Prefab/Hide.json: the layouts the effect manager pools;
assets/Effect/AutoDespawn.json: how long each burst stays out.

The image decoder rasterises SVG with nanosvg: no text, filters, masks or clip
paths, and gradients must use gradientUnits="userSpaceOnUse".

Usage: tools/artgen/effects.py [REPO_ROOT]   (rerun after changing a look)
"""
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
EFFECT = ROOT / "assets" / "Effect"
PREFAB = ROOT / "assets" / "Prefab"

GOLD_LIGHT, GOLD, GOLD_DEEP, GOLD_EDGE = "#fff0a0", "#ffc93a", "#f0960f", "#a8600a"


class Svg:
    def __init__(self, size):
        self.size, self.defs, self.body, self.n = size, [], [], 0

    def _id(self):
        self.n += 1
        return f"g{self.n}"

    def linear(self, x1, y1, x2, y2, stops):
        gid = self._id()
        s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in _stops(stops))
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                         f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops):
        gid = self._id()
        s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in _stops(stops))
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" '
                         f'r="{r}" fx="{cx}" fy="{cy}">{s}</radialGradient>')
        return f"url(#{gid})"

    def add(self, element):
        self.body.append(element)

    def text(self):
        n = self.size
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n}" height="{n}" viewBox="0 0 {n} {n}">\n'
                f'<defs>{"".join(self.defs)}</defs>\n' + "\n".join(self.body) + "\n</svg>\n")


def _stops(stops):
    return [(s[0], s[1], s[2] if len(s) > 2 else 1) for s in stops]


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def star():
    """A plump gold star: a darker rim, a lit face, a lighter inner star and a gloss."""
    s = Svg(128)
    s.add(f'<polygon points="{star_points(64, 68, 60, 29)}" fill="{GOLD_EDGE}" stroke="{GOLD_EDGE}" '
          f'stroke-width="8" stroke-linejoin="round"/>')
    s.add(f'<polygon points="{star_points(64, 64, 58, 28)}" stroke="#c87a0c" stroke-width="6" stroke-linejoin="round" '
          f'fill="{s.linear(30, 14, 100, 118, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DEEP)])}"/>')
    s.add(f'<polygon points="{star_points(64, 66, 30, 15)}" fill="{s.linear(40, 40, 90, 96, [(0, "#fff7cc"), (1, "#ffd44d")])}" '
          f'fill-opacity="0.75"/>')
    s.add('<ellipse cx="48" cy="38" rx="13" ry="7" fill="#ffffff" fill-opacity="0.7" transform="rotate(-35 48 38)"/>')
    return s.text()


def coin():
    """A gold coin seen from the front with its edge below, a ring and a star, like the coin icon."""
    s = Svg(128)
    s.add(f'<circle cx="64" cy="69" r="56" fill="{GOLD_EDGE}"/>')
    s.add(f'<circle cx="64" cy="63" r="56" fill="{s.linear(18, 12, 108, 118, [(0, GOLD_LIGHT), (0.55, GOLD), (1, "#e58e12")])}" '
          f'stroke="#b86e0a" stroke-width="5"/>')
    s.add('<circle cx="64" cy="63" r="40" fill="none" stroke="#fff1b0" stroke-opacity="0.75" stroke-width="3.5"/>')
    s.add(f'<polygon points="{star_points(64, 65, 27, 11.5)}" fill="{s.linear(44, 40, 88, 92, [(0, "#f5a623"), (1, "#c9740c")])}"/>')
    s.add('<ellipse cx="44" cy="34" rx="17" ry="9" fill="#ffffff" fill-opacity="0.5" transform="rotate(-30 44 34)"/>')
    return s.text()


def glow():
    """A soft round light, white so that its user tints it."""
    s = Svg(128)
    fill = s.radial(64, 64, 64, [(0, "#ffffff", 1), (0.25, "#ffffff", 0.55), (0.6, "#ffffff", 0.15),
                                 (1, "#ffffff", 0)])
    s.add(f'<circle cx="64" cy="64" r="64" fill="{fill}"/>')
    return s.text()


def sparkle():
    """A four-pointed twinkle over a small glow."""
    s = Svg(128)
    s.add(f'<circle cx="64" cy="64" r="40" fill="{s.radial(64, 64, 40, [(0, "#ffffff", 0.8), (1, "#ffffff", 0)])}"/>')
    pts = []
    for i in range(8):
        r = 62 if i % 2 == 0 else 9
        a = math.radians(-90 + i * 45)
        pts.append(f"{64 + r * math.cos(a):.1f},{64 + r * math.sin(a):.1f}")
    s.add(f'<polygon points="{" ".join(pts)}" fill="#ffffff"/>')
    return s.text()


def ring():
    """A thin ring of light with soft edges: grown by a particle into a flash wave."""
    s = Svg(256)
    fill = s.radial(128, 128, 128, [(0, "#ffffff", 0), (0.62, "#ffffff", 0), (0.8, "#ffffff", 0.9),
                                    (0.9, "#ffffff", 0.35), (1, "#ffffff", 0)])
    s.add(f'<circle cx="128" cy="128" r="128" fill="{fill}"/>')
    return s.text()


def confetti():
    """A paper chip: a rounded rectangle with a lighter fold, tinted by the emitter."""
    s = Svg(64)
    s.add('<rect x="12" y="20" width="40" height="24" rx="5" fill="#ffffff" transform="rotate(-18 32 32)"/>')
    s.add('<rect x="12" y="20" width="20" height="24" rx="5" fill="#000000" fill-opacity="0.14" transform="rotate(-18 32 32)"/>')
    return s.text()


def shard():
    """A broken piece of a hidden layer: a faceted chip, light edge on top."""
    s = Svg(64)
    s.add('<polygon points="10,22 30,6 56,16 52,44 28,58 8,42" fill="#d9d4ea"/>')
    s.add('<polygon points="10,22 30,6 56,16 34,28" fill="#ffffff"/>')
    s.add('<polygon points="34,28 56,16 52,44 28,58" fill="#b3abcc"/>')
    s.add('<polyline points="10,22 30,6 56,16" fill="none" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>')
    return s.text()


# --- layouts -----------------------------------------------------------------

def image(name, size, sprite, color=None, blend=None, pos=None):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": False}
    if color:
        c["color"] = color
    if blend:
        c["blend"] = blend
    node = {"name": name, "sizeDelta": [size, size], "components": [c]}
    if pos:
        node["position"] = pos
    return node


def emitter(name, seed, pos=(0, 0), **fields):
    c = {"type": "ParticleEmitter", "seed": seed, "emitting": False, "rate": 0}
    c.update(fields)
    return {"name": name, "position": list(pos), "sizeDelta": [10, 10], "components": [c]}


def trail(seed, rate, size, start, end):
    """Sparks left behind a flier: in the world, so they stay where they fell."""
    return emitter("Trail", seed, emitting=True, worldSpace=True, rate=rate, lifetime=0.5, speed=[10, 50],
                   angle=90, spread=180, gravity=[0, -120], size=[size, 0], startColor=start, endColor=end,
                   maxParticles=48, sprite="Effect/Fx_Glow", blend="Additive")


def flash(seed, grow_to, color, life):
    return emitter("Flash", seed, burst=1, lifetime=life, speed=[0, 0], size=[grow_to * 0.12, grow_to],
                   startColor=color, endColor=color[:7] + "00", maxParticles=1, sprite="Effect/Fx_Ring",
                   blend="Additive")


# Seconds a burst stays out before it goes back to the pool: its longest
# particle life, so nothing is cut off. Fliers are taken back as they land.
AUTO_DESPAWN = {"Effect/Eff_BottleComplete": 1.3, "Effect/Eff_GameWin": 2.7}


def layouts():
    out = {}
    out["Effect/Eff_Star"] = {
        "name": "Eff_Star", "sizeDelta": [96, 96],
        "children": [trail(11, 60, 40, "#ffe27aff", "#ff9a1a00"),
                     image("Glow", 190, "Effect/Fx_Glow", "#ffd45aa0", "Additive"),
                     image("Star", 96, "Effect/Fx_Star")]}
    out["Effect/Eff_Coin"] = {
        "name": "Eff_Coin", "sizeDelta": [80, 80],
        "children": [trail(12, 40, 32, "#ffd966e0", "#ff8c1a00"),
                     image("Glow", 150, "Effect/Fx_Glow", "#ffc93a80", "Additive"),
                     image("Coin", 80, "Effect/Fx_Coin")]}
    # A tube filled with one colour: a light wave and sparks over its mouth.
    out["Effect/Eff_BottleComplete"] = {
        "name": "Eff_BottleComplete", "sizeDelta": [200, 200],
        "children": [
            flash(21, 420, "#bff4ffe0", 0.55),
            emitter("Sparks", 22, burst=34, lifetime=1.0, speed=[380, 900], angle=90, spread=70, gravity=[0, -1500],
                    size=[40, 8], startColor="#fff6c0ff", endColor="#ffb02e00", maxParticles=34,
                    sprite="Effect/Fx_Sparkle", blend="Additive"),
            emitter("Stars", 23, burst=9, lifetime=1.2, speed=[260, 620], angle=90, spread=55, gravity=[0, -1100],
                    size=[50, 14], startColor="#ffffffff", endColor="#ffffff00", maxParticles=9,
                    sprite="Effect/Fx_Star")]}
    # The board is won: a wide light wave, confetti from both lower corners,
    # and a shower of stars and twinkles.
    confetti_colours = [("Pink", "#ff6fb5"), ("Cyan", "#4fe3ff"), ("Gold", "#ffd23a"), ("Lime", "#8df25a"),
                        ("Violet", "#b58cff")]
    children = [flash(31, 1300, "#fff3d0e0", 0.8),
                emitter("Twinkles", 32, burst=60, lifetime=1.4, speed=[150, 950], angle=90, spread=180,
                        gravity=[0, -500], size=[46, 6], startColor="#fff8d8ff", endColor="#ffcf5a00",
                        maxParticles=60, sprite="Effect/Fx_Sparkle", blend="Additive"),
                emitter("Stars", 33, burst=14, lifetime=1.8, speed=[350, 900], angle=90, spread=80,
                        gravity=[0, -900], size=[70, 24], startColor="#ffffffff", endColor="#ffffff00",
                        maxParticles=14, sprite="Effect/Fx_Star")]
    # Cannons from the lower corners, and a drift of paper from the top edge
    # so that the shower has many sources and no visible fan.
    for side, x, angle in (("L", -460, 64), ("R", 460, 116)):
        for i, (name, colour) in enumerate(confetti_colours):
            children.append(emitter(f"Confetti{side}_{name}", 40 + i + (10 if side == "R" else 0), pos=(x, -700),
                                    burst=8, lifetime=2.6, speed=[800, 2300], angle=angle, spread=30,
                                    gravity=[0, -1100], size=[46, 34], startColor=colour + "ff",
                                    endColor=colour + "00", maxParticles=8, sprite="Effect/Fx_Confetti"))
    for i in range(7):
        name, colour = confetti_colours[i % len(confetti_colours)]
        children.append(emitter(f"ConfettiTop_{i}", 60 + i, pos=(-480 + i * 160, 980), burst=6, lifetime=2.6,
                                speed=[60, 420], angle=270, spread=50, gravity=[0, -260], size=[42, 34],
                                startColor=colour + "ff", endColor=colour + "00", maxParticles=6,
                                sprite="Effect/Fx_Confetti"))
    out["Effect/Eff_GameWin"] = {"name": "Eff_GameWin", "sizeDelta": [1080, 1920],
                                 "children": children}
    # One piece of a revealed hidden layer; the shatter tints and fades it.
    out["Prefab/Hide"] = {"name": "Hide", "sizeDelta": [64, 64],
                          "components": [{"type": "Image", "sprite": "Effect/Fx_Shard", "color": "#8a6fd0ff",
                                          "raycastTarget": False}]}
    return out


def main():
    EFFECT.mkdir(parents=True, exist_ok=True)
    PREFAB.mkdir(parents=True, exist_ok=True)
    sprites = {"Fx_Star": star(), "Fx_Coin": coin(), "Fx_Glow": glow(), "Fx_Sparkle": sparkle(), "Fx_Ring": ring(),
               "Fx_Confetti": confetti(), "Fx_Shard": shard()}
    for name, text in sprites.items():
        (EFFECT / f"{name}.svg").write_text(text)
    for path, layout in layouts().items():
        (ROOT / "assets" / f"{path}.json").write_text(json.dumps(layout, indent=1) + "\n")
    (EFFECT / "AutoDespawn.json").write_text(json.dumps(AUTO_DESPAWN, indent=1) + "\n")


if __name__ == "__main__":
    main()
