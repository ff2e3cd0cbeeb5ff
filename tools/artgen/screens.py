#!/usr/bin/env python3
"""Layouts of the start screen and the gameplay screen, and their small art.

Writes assets/Windows/Window_Start.json, assets/Windows/Window_Game.json and
the icons under assets/Windows/Art/. Run from the repository root; the output
is committed, so the game needs no Python.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
WINDOWS = os.path.join(ROOT, "assets", "Windows")
ART = os.path.join(WINDOWS, "Art")

PURPLE, PURPLE_DARK = "#7B5CFA", "#4B2FB8"
GOLD, GOLD_DARK = "#F5C542", "#C98A0C"
GREEN, GREEN_DARK = "#3FCB6B", "#23874A"
INK = "#FFFFFF"


def node(name, pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=None, comps=None, kids=None,
         active=True, scale=None):
    n = {"name": name, "anchorMin": list(amin), "anchorMax": list(amax or amin), "position": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        n["pivot"] = list(pivot)
    if not active:
        n["active"] = False
    if scale is not None:
        n["scale"] = scale
    if comps:
        n["components"] = comps
    if kids:
        n["children"] = kids
    return n


def stretch(name, comps=None, kids=None, active=True):
    return node(name, size=(0, 0), amin=(0, 0), amax=(1, 1), comps=comps, kids=kids, active=active)


def image(color="#FFFFFF", sprite=None, radius=0, ray=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": ray}
    if sprite:
        c["sprite"] = sprite
        c["preserveAspect"] = True
    if radius:
        c["cornerRadius"] = radius
    c.update(extra)
    return c


def text(t, size=44, font="Title", color=INK, bold=True, **extra):
    c = {"type": "Text", "text": t, "font": font, "fontSize": size, "color": color, "bold": bold}
    c.update(extra)
    return c


def pill(name, pos, size, face, rim, kids=(), amin=(0.5, 0.5), active=True):
    """A pressable pill: a darker rim under the face, the children on top."""
    w, h = size
    r = min(w, h) // 2
    return node(name, pos, size, amin=amin, active=active, comps=[image(rim, radius=r, ray=True), {"type": "Button"}],
                kids=[node("Face", (0, 8), (w, h - 10), comps=[image(face, radius=r)]),
                      node("Shine", (0, h // 2 - 22), (w - 2 * r // 2, 14),
                           comps=[image("#FFFFFF40", radius=7)])] + list(kids))


def count_badge(amount_text="0"):
    """A count in a gold bubble or, when none is owned, a green advert plus."""
    return node("Count", (58, 58), (76, 76), kids=[
        node("Text", size=(76, 76), comps=[image(GOLD, radius=38), text(amount_text, 40, color="#5A3A00")]),
        node("Add", size=(76, 76), active=False, comps=[image(GREEN, radius=38)], kids=[
            node("Plus", (0, 3), (68, 68), comps=[text("+", 56)]),
        ]),
    ])


def item_button(name, pos, icon, label):
    return node(name, pos, (190, 190), comps=[image("#2A1F5A", radius=95, ray=True), {"type": "Button"}], kids=[
        node("Face", (0, 6), (178, 178), comps=[image("#5B47C9", radius=89)]),
        node("Ring", (0, 6), (160, 160), comps=[image("#6E5BE0", radius=80)]),
        node("Icon", (0, 14), (120, 120), comps=[image(sprite=icon)]),
        node("Label", (0, -128), (240, 50), comps=[text(label, 34, font="Body", color="#E8E4FF", bold=False)]),
        count_badge(),
    ])


def write(name, layout):
    with open(os.path.join(WINDOWS, name + ".json"), "w") as f:
        json.dump(layout, f, indent=1)
        f.write("\n")


def svg(name, body, w=128, h=128):
    with open(os.path.join(ART, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                f"{body}\n</svg>\n")


def art():
    star = "M64 8 L80 46 L121 49 L89 75 L99 116 L64 94 L29 116 L39 75 L7 49 L48 46 Z"
    svg("Star", f'<path d="{star}" fill="#FFD23A" stroke="#C98A0C" stroke-width="7" stroke-linejoin="round"/>'
                f'<path d="M64 24 L74 50 L100 52" fill="none" stroke="#FFF6C8" stroke-width="6" '
                f'stroke-linecap="round"/>')
    svg("Star_Off", f'<path d="{star}" fill="#3A2E6E" stroke="#221A48" stroke-width="7" stroke-linejoin="round"/>')
    svg("Restart", '<path d="M64 20 A44 44 0 1 0 106 52" fill="none" stroke="#FFFFFF" stroke-width="16" '
                   'stroke-linecap="round"/><path d="M64 2 L92 22 L64 42 Z" fill="#FFFFFF"/>')
    svg("Gear", '<g fill="#FFFFFF"><circle cx="64" cy="64" r="38"/>' + "".join(
        f'<rect x="54" y="6" width="20" height="30" rx="6" transform="rotate({a} 64 64)"/>' for a in range(0, 360, 45))
        + '</g><circle cx="64" cy="64" r="16" fill="#5B47C9"/>')
    svg("Shop", '<path d="M24 44 H104 L96 114 H32 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6" '
                'stroke-linejoin="round"/><path d="M44 50 V34 A20 20 0 0 1 84 34 V50" fill="none" stroke="#FFFFFF" '
                'stroke-width="10" stroke-linecap="round"/>')
    svg("Quit", '<path d="M30 30 L98 98 M98 30 L30 98" stroke="#FFFFFF" stroke-width="18" stroke-linecap="round"/>')
    svg("Chest", '<rect x="14" y="50" width="100" height="64" rx="12" fill="#C77A2A" stroke="#7A4412" '
                 'stroke-width="6"/><path d="M14 58 A50 40 0 0 1 114 58 Z" fill="#E39A3C" stroke="#7A4412" '
                 'stroke-width="6"/><rect x="54" y="60" width="20" height="26" rx="4" fill="#FFD23A" '
                 'stroke="#7A4412" stroke-width="4"/>')
    svg("Cup", '<path d="M28 20 H100 L92 76 A28 28 0 0 1 36 76 Z" fill="#FFD23A" stroke="#C98A0C" stroke-width="6"/>'
               '<rect x="52" y="96" width="24" height="14" fill="#E0A82A"/><rect x="36" y="108" width="56" '
               'height="12" rx="4" fill="#C98A0C"/>')
    svg("Flame", '<path d="M64 8 C84 36 104 52 100 84 A36 36 0 0 1 28 84 C26 62 44 52 48 30 C58 44 60 52 64 58 '
                 'C70 40 66 24 64 8 Z" fill="#FF8A2A" stroke="#C4461A" stroke-width="6"/>'
                 '<path d="M64 60 C76 74 82 84 78 96 A16 16 0 0 1 50 96 C48 84 58 76 64 60 Z" fill="#FFD23A"/>')
    svg("Gift", '<rect x="18" y="50" width="92" height="66" rx="8" fill="#E0457B"/><rect x="12" y="36" width="104" '
                'height="22" rx="6" fill="#FF6B98"/><rect x="56" y="36" width="16" height="80" fill="#FFD23A"/>')
    svg("Paw", '<g fill="#F2D7B0" stroke="#8A5A2B" stroke-width="5"><ellipse cx="64" cy="84" rx="30" ry="26"/>'
               '<circle cx="30" cy="50" r="13"/><circle cx="52" cy="30" r="13"/><circle cx="78" cy="30" r="13"/>'
               '<circle cx="100" cy="50" r="13"/></g>')
    svg("Tap", '<circle cx="64" cy="64" r="56" fill="#FFFFFF" fill-opacity="0.18"/>'
               '<path d="M64 26 V102 M26 64 H102" stroke="#FFFFFF" stroke-width="14" stroke-linecap="round"/>')


def start_layout():
    bar_w = 760
    return stretch("Window_Start", kids=[
        stretch("Veil", comps=[image("#0B0820A0", ray=True)]),
        stretch("Content", kids=[
            node("Glow", (0, 360), (900, 900), comps=[image("#7B5CFA22", radius=450)]),
            node("Tubes", (0, 520), (600, 330), kids=[
                node(f"Tube{i}", (x, 0), (110, 300), comps=[image("#FFFFFF30", radius=50)], kids=[
                    node("Liquid", (0, -40), (86, 200), comps=[image(c, radius=40)]),
                    node("Top", (0, 40 - 60 * (i % 2)), (86, 90), comps=[image(c2, radius=36)]),
                    node("Shine", (-24, 20), (14, 200), comps=[image("#FFFFFF55", radius=7)]),
                ]) for i, (x, c, c2) in enumerate([(-210, "#FF5C8A", "#FFD23A"), (-70, "#3FCB6B", "#4FB6FF"),
                                                   (70, "#4FB6FF", "#FF5C8A"), (210, "#FFD23A", "#3FCB6B")])]),
            node("Title", (0, 200), (1000, 170), comps=[text("Tovalen Pour", 116)]),
            node("Subtitle", (0, 80), (900, 80), comps=[text("Sort the colours", 46, font="Body", color="#D9D2FF",
                                                             bold=False)]),
        ]),
        node("Progress", (0, -560), (bar_w, 56), active=False,
             comps=[image("#00000088", radius=28),
                    {"type": "Slider", "min": 0, "max": 1, "value": 0, "interactable": False,
                     "fill": "FillArea/Fill"}],
             kids=[node("FillArea", size=(-16, -16), amin=(0, 0), amax=(1, 1), kids=[
                 node("Fill", size=(0, 0), amin=(0, 0), amax=(0, 1),
                      comps=[image(GOLD, radius=20)], kids=[
                          node("Shine", (0, 8), (0, 8), amin=(0, 0.5), amax=(1, 0.5),
                               comps=[image("#FFFFFF66", radius=4)])])])]),
        node("LoadTip", (0, -650), (760, 70), kids=[
            node("Label", (-20, 0), (170, 70), comps=[text("Loading", 42, font="Body", color="#E8E4FF", bold=False)]),
            node("Ing", (64, 0), (80, 70), pivot=(0, 0.5),
                 comps=[text("", 42, font="Body", color="#E8E4FF", bold=False, hAlign="Left")]),
        ]),
        node("Version", (0, 70), (600, 50), amin=(0.5, 0), comps=[text("v1.0.0", 32, font="Body", color="#9A92C8",
                                                                       bold=False)]),
    ])


def game_layout():
    top = node("Top", (0, 0), (0, 520), amin=(0, 1), amax=(1, 1), pivot=(0.5, 1), kids=[
        node("Level", (0, -150), (640, 120), kids=[
            node("BK", size=(640, 120), active=False, comps=[image("#D0344A", radius=60)], kids=[
                node("Rim", (0, -6), (640, 120), comps=[image("#8E1E30", radius=60)]),
                node("Face", (0, 2), (628, 108), comps=[image("#E8465C", radius=54)]),
                node("Label", (0, 64), (300, 40), comps=[text("HARD", 32, color="#FFE3E8")]),
            ]),
            node("Text", size=(640, 120), comps=[text("LEVEL 1", 84)]),
        ]),
        node("Progress", (0, -270), (640, 40), active=False,
             comps=[image("#00000070", radius=20),
                    {"type": "Slider", "min": 0, "max": 1, "value": 1, "interactable": False,
                     "fill": "FillArea/Fill", "handle": "Handle"}],
             kids=[
                 node("FillArea", size=(-10, -10), amin=(0, 0), amax=(1, 1), kids=[
                     node("Fill", size=(0, 0), amin=(0, 0), amax=(0, 1), comps=[image(GREEN, radius=15)])]),
                 node("Stars", size=(0, 0), amin=(0, 0), amax=(1, 1), kids=[
                     node(f"Star{i}", (0, 0), (64, 64), amin=(0, 0.5), kids=[
                         node("Off", size=(64, 64), comps=[image(sprite="Windows/Art/Star_Off")]),
                         node("Star", size=(64, 64), comps=[image(sprite="Windows/Art/Star")]),
                     ]) for i in range(3)]),
                 node("Handle", (0, 0), (0, 0), kids=[
                     node("Handle", (0, 0), (0, 0), kids=[
                         node("OperationNumber", (0, -62), (132, 64),
                              comps=[image("#2A1F5A", radius=32)], kids=[
                                  node("Text", size=(132, 64), comps=[text("0", 40)])])])]),
             ]),
        node("BtnStarReward", (110, -300), (150, 150), amin=(0, 1), active=False,
             comps=[image("#00000000", ray=True), {"type": "Button"}], kids=[
                 node("Effect", size=(190, 190), active=False, comps=[image("#FFD23A55", radius=95)]),
                 node("Box", size=(120, 120), comps=[image(sprite="Windows/Art/Chest")]),
                 node("ProgressBG", (0, -78), (130, 26), comps=[image("#00000088", radius=13)]),
                 node("Progress", (0, -78), (122, 18), comps=[image(GOLD, radius=9, fillMethod="Horizontal",
                                                                    fillAmount=0.0)]),
                 node("NetNotReachable", (50, 50), (50, 50), active=False, comps=[image("#D0344A", radius=25)],
                      kids=[node("Mark", size=(50, 50), comps=[text("!", 38)])]),
             ]),
        node("BtnStarTournament", (-110, -300), (150, 150), amin=(1, 1), active=False,
             comps=[image("#00000000", ray=True), {"type": "Button"}], kids=[
                 node("Effect", size=(190, 190), active=False, comps=[image("#FFD23A55", radius=95)]),
                 node("Icon", size=(120, 120), comps=[image(sprite="Windows/Art/Cup")]),
                 node("Time", (0, -82), (220, 44), comps=[text("00:00:00", 32, font="Body", bold=False)]),
                 node("RedPoint", (52, 52), (36, 36), active=False, comps=[image("#FF3B5C", radius=18)]),
                 node("NetNotReachable", (50, 50), (50, 50), active=False, comps=[image("#D0344A", radius=25)],
                      kids=[node("Mark", size=(50, 50), comps=[text("!", 38)])]),
             ]),
        node("BtnCDKey", (110, -470), (130, 130), amin=(0, 1), active=False,
             comps=[image("#00000000", ray=True), {"type": "Button"}], kids=[
                 node("Icon", size=(110, 110), comps=[image(sprite="Windows/Art/Gift")]),
                 node("Icon_PK", size=(110, 110), active=False, comps=[image(sprite="Windows/Art/Gift")]),
                 node("Icon_EG", size=(110, 110), active=False, comps=[image(sprite="Windows/Art/Gift")]),
                 node("Time", (0, -74), (200, 40), comps=[text("", 30, font="Body", bold=False)]),
             ]),
        node("ProgressPet", (0, -150), (520, 44), active=False,
             comps=[image("#00000070", radius=22),
                    {"type": "Slider", "min": 0, "max": 1, "value": 0, "interactable": False,
                     "fill": "FillArea/Fill"}],
             kids=[node("FillArea", size=(-10, -10), amin=(0, 0), amax=(1, 1), kids=[
                       node("Fill", size=(0, 0), amin=(0, 0), amax=(0, 1), comps=[image("#FF9F43", radius=17)])]),
                   node("Text", size=(520, 44), comps=[text("0/5", 32)])]),
        node("BtnPet", (-110, -470), (130, 130), amin=(1, 1), active=False,
             comps=[image("#00000000", ray=True), {"type": "Button"}], kids=[
                 node("PetLevel", size=(130, 130), kids=[
                     node("Pet", size=(110, 110), comps=[image(sprite="Windows/Art/Paw")])]),
                 node("NormalLevel", size=(130, 130), active=False, kids=[
                     node("Icon", size=(100, 100), comps=[image(sprite="Windows/Art/Restart")])]),
                 node("Tip", (-220, -40), (400, 110), active=False, comps=[image("#FFFFFF", radius=30)], kids=[
                     node("Text", size=(380, 100), comps=[text("", 32, font="Body", color="#3B2F6E", bold=False,
                                                               wrap=True)])]),
             ]),
    ])
    bottom_btn = node("BottomBtn", (0, 190), (1000, 260), amin=(0.5, 0), kids=[
        item_button("BtnRefresh", (-375, 0), "Windows/Art/Restart", "Restart"),
        item_button("BtnUndo", (-125, 0), "Image/Item/Undo", "Undo"),
        item_button("BtnHint", (125, 0), "Image/Item/Hint", "Hint"),
        item_button("BtnFaucet", (375, 0), "Image/Item/Faucet", "Faucet"),
    ])
    # The restart button has no count; its corner shows the streak warning instead.
    refresh = bottom_btn["children"][0]
    refresh["children"] = [c for c in refresh["children"] if c["name"] != "Count"] + [
        node("WinStreak", (56, 56), (70, 70), active=False, comps=[image("#C4461A", radius=35)], kids=[
            node("Icon", size=(54, 54), comps=[image(sprite="Windows/Art/Flame")])])]
    bottom = node("Bottom", (0, 0), (0, 560), amin=(0, 0), amax=(1, 0), pivot=(0.5, 0), kids=[
        bottom_btn,
        node("BtnSetting", (90, -110), (120, 120), amin=(0, 1),
             comps=[image("#2A1F5A", radius=60, ray=True), {"type": "Button"}], kids=[
                 node("Face", (0, 5), (110, 110), comps=[image(PURPLE, radius=55)]),
                 node("Icon", (0, 5), (74, 74), comps=[image(sprite="Windows/Art/Gear")]),
                 node("RedPoint", (42, 42), (34, 34), active=False, comps=[image("#FF3B5C", radius=17)]),
             ]),
        node("BtnQuit", (90, -110), (120, 120), amin=(0, 1), active=False,
             comps=[image("#2A1F5A", radius=60, ray=True), {"type": "Button"}], kids=[
                 node("Face", (0, 5), (110, 110), comps=[image("#D0344A", radius=55)]),
                 node("Icon", (0, 5), (60, 60), comps=[image(sprite="Windows/Art/Quit")]),
             ]),
        node("BtnShop", (-90, -110), (120, 120), amin=(1, 1),
             comps=[image("#2A1F5A", radius=60, ray=True), {"type": "Button"}], kids=[
                 node("Face", (0, 5), (110, 110), comps=[image(PURPLE, radius=55)]),
                 node("Icon", (0, 5), (70, 70), comps=[image(sprite="Windows/Art/Shop")]),
             ]),
        node("WinStreak", (0, -110), (220, 90), amin=(0.5, 1), active=False,
             comps=[image("#00000070", radius=45, ray=True), {"type": "Button"}], kids=[
                 node("Icon", (-60, 0), (70, 70), comps=[image(sprite="Windows/Art/Flame")]),
                 node("Text", (30, 0), (120, 80), comps=[text("0", 52)]),
                 node("Tip", (0, 120), (560, 110), active=False, comps=[image("#FFFFFF", radius=30)], kids=[
                     node("Text", size=(540, 100), comps=[text("Win in a row to keep your streak!", 32,
                                                               font="Body", color="#3B2F6E", bold=False,
                                                               wrap=True)])]),
             ]),
    ])
    faucet = node("Faucet", (0, 0), (0, 300), amin=(0, 0), amax=(1, 0), pivot=(0.5, 0), active=False,
                  comps=[image("#1A1240E0")], kids=[
                      node("Label", (0, 170), (1000, 70), comps=[text("Tap a tube to fill it", 48)]),
                      pill("BtnCancel", (0, 70), (360, 120), PURPLE, PURPLE_DARK,
                           kids=[node("Label", (0, 8), (340, 100), comps=[text("Cancel", 52)])]),
                  ])
    add_bottle = node("BtnAddBottle", (0, 0), (170, 170), active=False,
                      comps=[image("#00000000", ray=True), {"type": "Button"}], kids=[
                          node("Icon", size=(150, 150), comps=[image(sprite="Image/Item/AddBottle")]),
                          count_badge()])
    content = stretch("Content", kids=[
        stretch("Trans_Main"),
        top, bottom, add_bottle, faucet,
    ])
    banner = node("AdBannerBG", (0, 0), (0, 150), amin=(0, 0), amax=(1, 0), pivot=(0.5, 0), active=False,
                  comps=[image("#000000C0")])
    return stretch("Window_Game", kids=[content, banner])


if __name__ == "__main__":
    os.makedirs(ART, exist_ok=True)
    art()
    write("Window_Start", start_layout())
    write("Window_Game", game_layout())
