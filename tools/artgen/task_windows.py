#!/usr/bin/env python3
"""Writes the daily-challenge and achievement art and layouts: the goal
pictures (Atlas/UI/Task_*), the stage points (Atlas/UI/icon_point_*), the
achievement badges (Atlas/Achieve/<id> and <id>_grey), the challenge panel
shown in the level-complete windows, its overview window, the overview's
stage point and the achievement cell of the settings list.

Run from the repository root: python3 tools/artgen/task_windows.py
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from flow_windows import (GOLD, GREEN, GREEN_EDGE, PURPLE, PURPLE_EDGE, YELLOW, YELLOW_EDGE, add, box, btn_text,
                          frame, img, label, node, pill, save, sprite_img)

ATLAS = "assets/Atlas"


def read_body(path):
    with open(path) as fh:
        t = fh.read()
    w = float(re.search(r'width="([0-9.]+)"', t).group(1))
    return t[t.index(">", t.index("<svg")) + 1:t.rindex("</svg>")], w


def write_svg(path, body, size=128):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
                 f'viewBox="0 0 {size} {size}">\n{body}\n</svg>\n')


def glyph(src, scale_to, at, prefix):
    body, w = read_body(src)
    # Gradient ids stay unique when two pictures share one file.
    body = body.replace('id="', f'id="{prefix}').replace("url(#", f"url(#{prefix}")
    s = scale_to / w
    return f'<g transform="translate({at[0]} {at[1]}) scale({s:.4f})">{body}</g>'


def grey(svg_text):
    def to_grey(m):
        h = m.group(1)
        r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
        y = int(0.3 * r + 0.59 * g + 0.11 * b) * 0.7
        v = f"{int(y):02x}"
        return "#" + v * 3
    return re.sub(r"#([0-9a-fA-F]{6})", to_grey, svg_text)


def water_drop():
    return ('<defs><linearGradient id="rw" gradientUnits="userSpaceOnUse" x1="30" y1="20" x2="98" y2="116">'
            '<stop offset="0" stop-color="#ff5a6e"/><stop offset="0.35" stop-color="#ffd23a"/>'
            '<stop offset="0.65" stop-color="#3fcf6a"/><stop offset="1" stop-color="#3f8cff"/></linearGradient></defs>'
            '<path d="M64 10 C84 42 104 62 104 84 A40 40 0 0 1 24 84 C24 62 44 42 64 10 Z" fill="#1c2a66"/>'
            '<path d="M64 4 C84 36 104 56 104 78 A40 40 0 0 1 24 78 C24 56 44 36 64 4 Z" fill="url(#rw)"/>'
            '<path d="M46 70 A20 20 0 0 0 58 98" fill="none" stroke="#FFFFFF" stroke-opacity="0.7" '
            'stroke-width="8" stroke-linecap="round"/>')


def art():
    ui = os.path.join(ATLAS, "UI")
    sources = {
        "Task_CollectStar": "assets/Windows/Art/Star.svg",
        "Task_WinLevel": "assets/Windows/Art/Cup.svg",
        "Task_CompleteBottle": "assets/Image/Bottle/Bottle_1.svg",
        "Task_UseUndo": "assets/Image/Item/Undo.svg",
    }
    for name, src in sources.items():
        write_svg(os.path.join(ui, name + ".svg"), glyph(src, 128, (0, 0), "t"))
    write_svg(os.path.join(ui, "Task_CollectWater.svg"), water_drop())
    for name, (hi, lo, edge) in {"green": ("#5ef08a", "#14a84a", "#0b5a28"),
                                  "yellow": ("#ffe27a", "#f5b82e", "#8a5a0c"),
                                  "purple": ("#b58cf0", "#6a45b8", "#2e1d6a")}.items():
        write_svg(os.path.join(ui, f"icon_point_{name}.svg"),
                  f'<defs><linearGradient id="p" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="72">'
                  f'<stop offset="0" stop-color="{hi}"/><stop offset="1" stop-color="{lo}"/></linearGradient></defs>'
                  f'<circle cx="36" cy="39" r="30" fill="{edge}"/><circle cx="36" cy="35" r="30" fill="url(#p)"/>'
                  f'<ellipse cx="36" cy="22" rx="16" ry="7" fill="#FFFFFF" fill-opacity="0.35"/>', 72)
    badges = {1: ("assets/Windows/Art/Cup.svg", "#5B47C9"), 2: ("assets/Windows/Art/Star.svg", "#C94776"),
              3: ("assets/Windows/Art/Restart.svg", "#2F8FB8"), 4: ("assets/Image/Item/Undo.svg", "#3F9F6A"),
              5: ("assets/Image/Item/AddBottle.svg", "#B8732F"), 6: ("assets/Windows/Art/Flame.svg", "#B83F3F")}
    for aid, (src, colour) in badges.items():
        body = (f'<circle cx="64" cy="68" r="58" fill="#120E2A"/><circle cx="64" cy="64" r="58" fill="{colour}"/>'
                f'<circle cx="64" cy="64" r="50" fill="none" stroke="#FFFFFF" stroke-opacity="0.25" stroke-width="4"/>'
                + glyph(src, 72, (28, 28), "a"))
        write_svg(os.path.join(ATLAS, "Achieve", f"{aid}.svg"), body)
        write_svg(os.path.join(ATLAS, "Achieve", f"{aid}_grey.svg"), grey(body))


def slider(name, pos, size, colour, children=()):
    w, h = size
    return node(name, pos, size, [{"type": "Slider", "min": 0, "max": 1, "value": 0, "interactable": False,
                                   "fill": "Fill"}], [
        box("Back", None, size, "#120E2A", h // 2),
        node("Fill", None, (0, 0), [img(colour, h // 2)], anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5]),
    ] + list(children))


def ad_pill(name, pos, size, caption, face=YELLOW, edge=YELLOW_EDGE, fs=40, active=True):
    w, h = size
    return pill(name, pos, size, face, edge, [
        node("Layout", (0, 4), (w - 40, h - 20), None, [
            node("Ad", (-(w - 40) / 2 + 44, 0), (76, 54), [img("#2A2250", 14)],
                 [label("Text", (0, 2), (76, 54), "AD", 30, "#FFFFFF", "Title", True)]),
            label("LabelReset", (44, 0), (w - 140, h - 20), caption, fs, "#FFFFFF", "Title", True, wrap=True)])],
        active)


PANEL_W, PANEL_H = 760, 140


def stage_panel():
    """The challenge as the level-complete windows show it: goal picture,
    task text, progress bar and reward; or the day's end with the offer of
    more challenges."""
    root = node("Component_StageTask", None, (PANEL_W, PANEL_H), [img("#00000000", 0, True)], [
        box("Shadow", (0, -8), (PANEL_W, PANEL_H), "#0000005A", 36),
        box("BG", None, (PANEL_W, PANEL_H), "#3A3170", 36),
        box("Rim", (0, PANEL_H / 2 - 4), (PANEL_W - 60, 6), "#7E6FD0", 3),
        node("Content", None, (PANEL_W, PANEL_H), None, [
            box("GoalBack", (-306, 0), (116, 116), "#2A2250", 26),
            node("Goal", (-306, 0), (92, 92), [sprite_img("Atlas/UI/Task_WinLevel")]),
            label("Desc", (-14, 30), (420, 56), "Win 3 levels", 34, "#FFFFFF", "Title", True, wrap=True),
            node("NetNotReachable", (-14, 30), (420, 56), None, [
                label("LabelNet", None, (420, 56), "No Network", 34, "#FF8A80", "Title", True)], active=False),
            slider("Progress", (-14, -30), (420, 44), GREEN, [
                label("Text", (0, 2), (420, 44), "0/3", 30, "#FFFFFF", "Title", True)]),
            box("RewardBack", (296, 0), (124, 124), "#2A2250", 26),
            node("Reward", (296, 10), (84, 84), [sprite_img("Image/Item/Coin")], [
                label("Amount", (0, -52), (124, 40), "+60", 30, "#FFE9A8", "Title", True)]),
            node("Effect", (296, 10), (10, 10), [{"type": "ParticleEmitter", "emitting": False, "rate": 0,
                                                 "lifetime": 0.9, "speed": [120, 320], "angle": 90, "spread": 180,
                                                 "gravity": [0, -300], "size": [26, 0], "startColor": "#FFE27AFF",
                                                 "endColor": "#FFFFFF00", "maxParticles": 60,
                                                 "sprite": "Effect/Fx_Sparkle", "blend": "Additive"}]),
        ]),
        node("Finished", None, (PANEL_W, PANEL_H), None, [
            node("Check", (-300, 0), (96, 96), [sprite_img("Atlas/UI/icon_right")]),
            label("LabelDone", (60, 34), (560, 56), "All done for today!", 36, "#FFE9A8", "Title", True, wrap=True),
            ad_pill("BtnReset", (60, -28), (440, 80), "More challenges", fs=32),
        ], active=False),
    ])
    save("Component_StageTask", root)


def stage_point():
    root = node("Item_StageProgress", None, (64, 64), [sprite_img("Atlas/UI/icon_point_purple")], [
        node("Check", (0, 0), (40, 40), [sprite_img("Atlas/UI/icon_right")], active=False)])
    save("Item_StageProgress", root)


def stage_intro():
    root, c = frame("Window_StageTaskIntro", top_close=True)
    bar_w = 620
    add(c, node("Info", (0, 40), (880, 1000), None, [
        node("Time", (0, 400), (420, 80), [img("#120E2A", 40)], [
            box("Clock", (-160, 0), (50, 50), "#8E5BD6", 25),
            box("Hand1", (-160, 8), (6, 22), "#FFFFFF", 3),
            box("Hand2", (-152, 0), (18, 6), "#FFFFFF", 3),
            label("Text", (30, 0), (300, 70), "00:00:00", 42, "#FFFFFF", "Title", True)]),
        box("GoalBack", (0, 170), (300, 300), "#3A3170", 60),
        node("Goal", (0, 190), (200, 200), [sprite_img("Atlas/UI/Task_WinLevel")], [
            label("Amount", (0, -150), (300, 70), "0/3", 52, "#FFFFFF", "Title", True),
            label("Tip", (0, -235), (800, 90), "Win 3 levels", 46, "#FFE9A8", "Title", True, wrap=True)]),
        node("Finished", (0, 170), (260, 260), [sprite_img("Atlas/UI/icon_right")], active=False),
        node("RewardProgress", (0, -240), (820, 260), None, [
            slider("Slider", (-60, 40), (bar_w, 36), GOLD, [
                node("Rewards", None, (bar_w, 72), None)]),
            node("Prize", (385, 46), (110, 110), [sprite_img("Windows/Art/Gift")]),
            label("Tip", (0, -70), (800, 110), "After 4 tasks to get big-prizes!", 40, "#CFC8F5", wrap=True),
        ]),
    ]),
        pill("BtnPlay", (0, -500), (480, 130), GREEN, GREEN_EDGE, [btn_text("Play")]),
        ad_pill("BtnReset", (0, -500), (560, 130), "More challenges", fs=44, active=False))
    save("Window_StageTaskIntro", root)


def achieve_cell():
    """One achievement tier in the settings list."""
    w, h = 780, 150
    root = node("Component_Achieve", None, (w, h), [img("#29244F", 28, True)], [
        node("Icon", (-320, 0), (110, 110), [sprite_img("Atlas/Achieve/1_grey")]),
        label("Title", (-20, 42), (390, 50), "Level Master", 36, "#FFE9A8", "Title", True, hAlign="Left"),
        label("Desc", (-20, 0), (390, 50), "Win 10 levels", 30, "#FFFFFF", hAlign="Left"),
        slider("Progress", (-20, -44), (390, 36), GREEN, [
            label("Text", (0, 2), (390, 36), "0/10", 28, "#FFFFFF", "Title", True)]),
        node("Times", (-320, -56), (70, 40), [img("#120E2A", 20)], [
            label("Text", None, (70, 40), "x1", 28, "#FFFFFF", "Title", True)], active=False),
        box("RewardBack", (290, 0), (130, 130), "#1E1840", 26),
        node("Reward", (290, 10), (84, 84), [sprite_img("Image/Item/Coin")], [
            label("Num", (0, -52), (130, 40), "+100", 30, "#FFE9A8", "Title", True)]),
        node("RedPoint", (360, 60), (36, 36), [img("#E5483D", 18)]),
    ])
    save("Component_Achieve", root)


if __name__ == "__main__":
    art()
    stage_panel()
    stage_point()
    stage_intro()
    achieve_cell()
