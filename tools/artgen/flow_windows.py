#!/usr/bin/env python3
"""Writes the layouts of the level-complete windows and the small tip and
award windows: the shared panel frame (shadow, panel, title band, body, close
button) from the window's current layout, and each window's own contents.

Run from the repository root: python3 tools/artgen/flow_windows.py
"""
import copy
import json
import os

WIN = "assets/Windows"
FRAME = ["Shadow", "Panel", "Band", "BandBase", "BandLine", "Gloss", "Title", "Body", "BtnClose"]

GREEN, GREEN_EDGE = "#3FBF5A", "#237A37"
YELLOW, YELLOW_EDGE = "#F5B82E", "#A8731A"
PURPLE, PURPLE_EDGE = "#8E5BD6", "#4B2C85"
GOLD = "#FFCE2D"


def node(name, pos=None, size=None, comps=None, children=None, active=True, **extra):
    n = {"name": name}
    if pos is not None:
        n["position"] = list(pos)
    if size is not None:
        n["sizeDelta"] = list(size)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    n.update(extra)
    return n


def img(color, radius=0, ray=False, **f):
    c = {"type": "Image", "color": color, "cornerRadius": radius, "raycastTarget": ray}
    c.update(f)
    return c


def sprite_img(sprite, color="#FFFFFF", **f):
    c = {"type": "Image", "sprite": sprite, "color": color, "preserveAspect": True, "raycastTarget": False}
    c.update(f)
    return c


def text(t, size=44, color="#FFFFFF", font="Body", bold=False, **f):
    c = {"type": "Text", "text": t, "font": font, "fontSize": size, "color": color, "bold": bold}
    c.update(f)
    return c


def box(name, pos, size, color, radius=0, children=None, active=True):
    return node(name, pos, size, [img(color, radius)], children, active)


def label(name, pos, size, t, fs=44, color="#FFFFFF", font="Body", bold=False, **f):
    if f.get("wrap"):
        # Sentences sit centred in their box, as the titles do.
        f.setdefault("hAlign", "Center")
        f.setdefault("vAlign", "Middle")
    return node(name, pos, size, [text(t, fs, color, font, bold, **f)])


def pill(name, pos, size, face, edge, children, active=True):
    """A pressable pill: a darker edge under the face, a soft shine on top."""
    w, h = size
    r = h // 2
    kids = [box("Edge", (0, -10), (w, h), edge, r), box("Face", None, (w, h), face, r),
            box("Shine", (0, h * 0.22), (w - 60, h * 0.26), "#FFFFFF30", int(h * 0.13))]
    return node(name, pos, size, [img("#00000000", 0, True)], kids + children, active)


def coin_row(name, pos, count_text, icon="Image/Item/Coin", fs=52, size=(360, 90)):
    """An icon and a count side by side, centred."""
    return node(name, pos, size, None, [
        node("Icon", (-60, 0), (84, 84), [sprite_img(icon)]),
        label("Count", (0 + (size[0] - 90) / 2, 0), (size[0] - 90, size[1]), count_text, fs, "#FFFFFF", "Title", True,
              hAlign="Left"),
    ])


def frame(window, top_close=False, keep_close=True):
    """The window's panel frame from its current layout."""
    path = os.path.join(WIN, window + ".json")
    with open(path) as fh:
        root = json.load(fh)
    content = root["children"][0]
    kids = [c for c in content.get("children", []) if c["name"] in FRAME]
    close = next((c for c in kids if c["name"] == "BtnClose"), None)
    for top in (c for c in content.get("children", []) if c["name"] == "Top"):
        close = next((c for c in top.get("children", []) if c["name"] == "BtnClose"), close)
    kids = [c for c in kids if c["name"] != "BtnClose"]
    if close is not None and keep_close:
        if top_close:
            kids.append(node("Top", None, content["sizeDelta"], None, [copy.deepcopy(close)]))
        else:
            kids.append(close)
    content["children"] = kids
    return root, content


def add(content, *children):
    # Contents go above the frame but below the close button.
    kids = content["children"]
    at = next((i for i, c in enumerate(kids) if c["name"] in ("BtnClose", "Top")), len(kids))
    kids[at:at] = list(children)


def save(window, root):
    with open(os.path.join(WIN, window + ".json"), "w") as fh:
        json.dump(root, fh, indent=1)
        fh.write("\n")


def btn_text(t, fs=52):
    return label("Text", (0, 4), (520, 100), t, fs, "#FFFFFF", "Title", True)


def star_chest_button(y):
    """The star chest button of the level-complete windows: chest icon over a
    progress bar, a glow while the chest can open, a no-network badge."""
    return node("BtnStarReward", (0, y), (700, 150), [img("#00000000", 0, True)], [
        box("BarBack", (40, -20), (540, 44), "#120E2A", 22),
        node("Progress", (40, -20), (532, 36), [img(GOLD, 18, False, fillMethod="Horizontal", fillAmount=0)]),
        label("LabelChest", (40, 30), (540, 60), "Star Chest", 40, "#FFE9A8", "Title", True),
        node("Effect", (-290, 0), (200, 200), [sprite_img("Effect/Fx_Glow", "#FFD86AFF", blend="Additive")]),
        node("Chest", (-290, 0), (130, 130), None, chest_art(130)),
        node("NetNotReachable", (330, 30), (70, 70), [img("#D8453A", 35)],
             [label("Mark", (0, 2), (70, 70), "!", 52, "#FFFFFF", "Title", True)], active=False),
    ])


def chest_art(s):
    """A gold-trimmed chest drawn with panels."""
    return [
        box("Base", (0, -s * 0.18), (s, s * 0.6), "#8A4B22", int(s * 0.1)),
        box("Lid", (0, s * 0.18), (s * 1.04, s * 0.34), "#B5652E", int(s * 0.14)),
        box("Band", (0, 0), (s * 1.04, s * 0.1), GOLD, 0),
        box("Lock", (0, -s * 0.04), (s * 0.2, s * 0.26), GOLD, int(s * 0.05)),
    ]


def level_complete(window, reward):
    root, c = frame(window, keep_close=False)
    add(c, node("EffectPos", (0, 330), (10, 10)))
    if reward:
        add(c, node("TopBG", (0, 330), (760, 260), [sprite_img("Effect/Fx_Glow", "#FFD86A90", blend="Additive",
                                                                preserveAspect=False)]),
            node("Progress", (0, 190), (700, 130), None, [
                label("LabelNext", (0, 40), (700, 60), "Next big reward", 40, "#CFC8F5"),
                node("Slider", (0, -25), (600, 48), [{"type": "Slider", "min": 0, "max": 1, "value": 0,
                                                       "interactable": False, "fill": "Fill"}], [
                    box("Back", None, (600, 48), "#120E2A", 24),
                    node("Fill", None, (0, 0), [img(GREEN, 24)], anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5]),
                ]),
                label("Text", (0, -25), (600, 48), "0/3", 36, "#FFFFFF", "Title", True),
            ]),
            coin_row("Coin", (0, 72), "+20"),
            star_chest_button(-50),
            # The daily challenge panel (140 units tall) sits here.
            node("StageTaskPos", (0, -200), (10, 10)),
            pill("BtnContinue", (0, -370), (480, 130), GREEN, GREEN_EDGE, [btn_text("Continue")]))
    else:
        add(c, node("RewardPanel", (0, 250), (700, 100), None,
                    [label("LabelReward", (0, 0), (700, 90), "Great job!", 60, "#FFE9A8", "Title", True)]),
            coin_row("Coin", (0, 160), "+20"),
            star_chest_button(40),
            # The daily challenge panel (140 units tall) sits here.
            node("StageTaskPos", (0, -110), (10, 10)),
            pill("BtnCoin", (0, -270), (560, 130), YELLOW, YELLOW_EDGE, [
                node("Layout", (0, 4), (520, 100), None, [
                    node("Ad", (-200, 0), (80, 60), [img("#2A2250", 14)],
                         [label("Text", (0, 2), (80, 60), "AD", 34, "#FFFFFF", "Title", True)]),
                    node("Icon", (-110, 0), (80, 80), [sprite_img("Image/Item/Coin")]),
                    label("Count", (90, 0), (280, 100), "+300", 56, "#FFFFFF", "Title", True, hAlign="Left")])]),
            pill("BtnContinue", (0, -400), (320, 96), PURPLE, PURPLE_EDGE, [btn_text("No, thanks", 40)]),
            pill("BtnNext", (0, -270), (480, 130), GREEN, GREEN_EDGE, [btn_text("Next")]))
    save(window, root)


def coin_claim():
    root, c = frame("Window_CoinClaim", keep_close=False)
    # Zones of the rate bar, outside in: x2, x3, x4, x5 at the centre.
    zones = [(780, "#5C4FA8", "x2"), (600, "#4C8FD8", "x3"), (360, "#3FBF5A", "x4"), (120, GOLD, "x5")]
    bar = [box("Frame", None, (800, 110), "#120E2A", 30)]
    for w, col, _ in zones:
        bar.append(box("Zone" + str(w), None, (w, 90), col, 24))
    labels = [("x2", -345), ("x3", -240), ("x4", -120), ("x5", 0), ("x4", 120), ("x3", 240), ("x2", 345)]
    for i, (t, x) in enumerate(labels):
        bar.append(label("Rate" + str(i), (x, 0), (100, 90), t, 40, "#FFFFFF", "Title", True))
    bar.append(node("Point", (0, 80), (60, 70), None, [
        box("Stem", (0, -10), (14, 60), "#FFFFFF", 7),
        box("Head", (0, 22), (46, 46), "#FFFFFF", 23)]))
    add(c, label("LabelTip", (0, 250), (800, 80), "Stop the arrow for more coins!", 42, "#CFC8F5"),
        node("Rate", (0, 80), (800, 110), None, bar),
        pill("BtnMulti", (0, -140), (600, 140), YELLOW, YELLOW_EDGE, [
            node("Layout", (0, 4), (560, 110), None, [
                node("Ad", (-210, 0), (80, 60), [img("#2A2250", 14)],
                     [label("Text", (0, 2), (80, 60), "AD", 34, "#FFFFFF", "Title", True)]),
                node("Icon", (-120, 0), (84, 84), [sprite_img("Image/Item/Coin")]),
                label("Count", (90, 0), (300, 110), "+250", 58, "#FFFFFF", "Title", True, hAlign="Left")])]),
        pill("BtnClaim", (0, -330), (420, 110), PURPLE, PURPLE_EDGE, [
            node("Layout", (0, 4), (400, 100), None, [
                node("Icon", (-100, 0), (70, 70), [sprite_img("Image/Item/Coin")]),
                label("Count", (60, 0), (240, 100), "+50", 48, "#FFFFFF", "Title", True, hAlign="Left")])]))
    save("Window_CoinClaim", root)


def star_reward_box():
    root, c = frame("Window_StarRewardBox", top_close=True)
    add(c, node("Info", (0, 20), (800, 760), None, [
        node("Effect", (0, 170), (560, 560), [sprite_img("Effect/Fx_Glow", "#FFD86AFF", blend="Additive")]),
        node("Box", (0, 150), (300, 300), None, chest_art(300)),
        label("Tip", (0, -120), (760, 130), "Collect stars to unlock the treasure chest!", 42, "#FFFFFF", wrap=True),
        node("Progress", (0, -250), (640, 60), [{"type": "Slider", "min": 0, "max": 1, "value": 0,
                                                 "interactable": False, "fill": "Fill"}], [
            box("Back", None, (640, 60), "#120E2A", 30),
            node("Fill", None, (0, 0), [img(GOLD, 30)], anchorMin=[0, 0], anchorMax=[0, 1], pivot=[0, 0.5]),
            node("Star", (-330, 0), (90, 90), [sprite_img("Effect/Fx_Star")]),
            label("Text", (0, 0), (640, 60), "0/20", 40, "#FFFFFF", "Title", True),
        ]),
    ]),
        pill("BtnGet", (0, -430), (480, 130), YELLOW, YELLOW_EDGE, [btn_text("Open")]),
        pill("BtnPlay", (0, -430), (480, 130), GREEN, GREEN_EDGE, [btn_text("Play")]))
    save("Window_StarRewardBox", root)


def add_bottle_button(pos, ad_name, size=(360, 130)):
    return pill("BtnAddBottle", pos, size, GREEN, GREEN_EDGE, [
        node("Icon", (-100, 4), (90, 90), [sprite_img("Image/Item/AddBottle")]),
        label("LabelText", (40, 4), (200, 100), "+1 Tube", 44, "#FFFFFF", "Title", True),
        node("Count", (size[0] / 2 - 20, size[1] / 2 - 10), (64, 64), [img("#D8453A", 32)],
             [label("Text", (0, 2), (64, 64), "1", 36, "#FFFFFF", "Title", True)]),
        node(ad_name, (size[0] / 2 - 20, size[1] / 2 - 10), (80, 56), [img("#2A2250", 14)],
             [label("Text", (0, 2), (80, 56), "AD", 32, "#FFFFFF", "Title", True)], active=False),
    ])


def restart_window(window, tip, bottom, top_close=False, ad_name="Ad"):
    root, c = frame(window, top_close=top_close)
    add(c, node("Tube", (0, 95), (76, 160), None, [
        box("Glass", None, (76, 160), "#FFFFFF22", 34),
        box("Liquid", (0, -40), (58, 70), "#E0566B", 26)]),
        label("Info", (0, -60), (780, 120), tip, 42, "#FFFFFF", wrap=True))
    btns = [pill("BtnRestart", (-200, 0), (360, 130), PURPLE, PURPLE_EDGE, [btn_text("Restart", 46)]),
            add_bottle_button((200, 0), ad_name),
            pill("BtnContinue", (200, 0), (360, 130), GREEN, GREEN_EDGE, [btn_text("Continue", 46)], active=False)]
    if bottom:
        add(c, node("Bottom", (0, -250), (820, 150), None, btns))
    else:
        for b in btns:
            b["position"] = [b["position"][0], -250]
        add(c, *btns)
    save(window, root)


def award_show():
    root, c = frame("Window_AwardShow", keep_close=False)
    c["components"] = [img("#00000000", 0, True)]
    add(c, node("Light", (0, 0), (700, 700), [sprite_img("Effect/Fx_Glow", "#FFE08AC0", blend="Additive")]),
        node("Ani", (0, -80), (600, 400), None, [
            node(str(i), None, (400, 300), None, chest_art(260) if i == 6 else [
                node("Star", None, (220, 220), [sprite_img("Effect/Fx_Star")])], active=False)
            for i in range(1, 7)], active=False),
        node("Items", (0, 0), (860, 240), [{"type": "HorizontalLayoutGroup", "spacing": 30,
                                            "childHAlign": "Center", "childVAlign": "Middle"}]),
        node("Effect", (0, 120), (500, 500), [sprite_img("Effect/Fx_Sparkle", "#FFFFFFFF", blend="Additive")],
             active=False),
        label("LabelTap", (0, -360), (800, 60), "Tap to continue", 36, "#CFC8F5"))
    save("Window_AwardShow", root)


def common_tip():
    root, c = frame("Window_CommonTip")
    add(c, node("Info", (0, 30), (780, 320), None,
                [label("Text", None, (780, 320), "", 44, "#FFFFFF", wrap=True)]),
        node("Bottom", (0, -250), (820, 150), None, [
            pill("BtnNo", (-200, 0), (340, 130), PURPLE, PURPLE_EDGE, [btn_text("No", 48)]),
            pill("BtnYes", (200, 0), (340, 130), GREEN, GREEN_EDGE, [btn_text("Yes", 48)])]))
    save("Window_CommonTip", root)


def net_tip():
    root, c = frame("Window_NetTip", top_close=True)
    add(c, node("Signal", (0, 90), (200, 160), None, [
        box("Bar1", (-60, -40), (36, 60), "#7E6FD0", 10), box("Bar2", (0, -20), (36, 100), "#7E6FD0", 10),
        box("Bar3", (60, 0), (36, 140), "#7E6FD0", 10),
        node("Cross", (100, 40), (60, 60), [img("#D8453A", 30)],
             [label("X", (0, 2), (60, 60), "!", 44, "#FFFFFF", "Title", True)])]),
        label("LabelInfo", (0, -60), (780, 120), "You are offline.\nConnect and try again.", 42,
              "#FFFFFF", wrap=True),
        pill("BtnOK", (0, -250), (420, 130), GREEN, GREEN_EDGE, [btn_text("Settings", 48)]))
    save("Window_NetTip", root)


if __name__ == "__main__":
    level_complete("Window_GameWin", reward=False)
    level_complete("Window_Reward", reward=True)
    coin_claim()
    star_reward_box()
    restart_window("Window_NoAvailableMoves", "No moves left!\nAdd a tube or start again.", bottom=True)
    restart_window("Window_WinStreakConfirm", "A restart ends your win streak.\nRestart anyway?", bottom=True)
    restart_window("Window_WinStreakConfirm2", "Restart the level?\nYour win streak will be lost.", bottom=False,
                   top_close=True, ad_name="Add")
    award_show()
    common_tip()
    net_tip()
