#!/usr/bin/env python3
"""Writes the layouts of the three pet windows: the introduction (a short
hint and the page with the feed button), the sleep window (the full dog and
the countdown page, each its own panel so the pages can slide across the
screen) and the pet win window with the milk bottle. The dogs are drawn by
the game (PetController) on the empty "Pet" nodes.

Run from the repository root: python3 tools/artgen/pet_windows.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from flow_windows import (GREEN, GREEN_EDGE, YELLOW, YELLOW_EDGE, add, box, btn_text, coin_row, frame, img, label,
                          node, pill, save, sprite_img)

MILK = "#FCEBBD"


def panel(name, size, title, kids, active=True):
    """A page: its own shadowed panel, title band and body."""
    w, h = size
    return node(name, None, size, [img("#00000000", 0, True)], [
        box("Shadow", (0, -22), (w + 16, h + 16), "#00000080", 48),
        box("Panel", None, (w, h), "#3B2F6E", 40),
        box("Band", (0, h / 2 - 80), (w, 160), "#5A47A0", 40),
        box("BandLine", (0, h / 2 - 158), (w - 80, 4), "#FFFFFF30", 2),
        label("Title", (0, h / 2 - 78), (w - 120, 120), title, 76, "#FFFFFF", "Title", True),
        box("Body", (0, -60), (w - 80, h - 260), "#241C4A", 30),
    ] + kids, active)


def full_content(root, kids):
    """The window's content becomes the whole screen: a tap anywhere reaches it."""
    content = root["children"][0]
    content["anchorMin"], content["anchorMax"], content["sizeDelta"] = [0, 0], [1, 1], [0, 0]
    content["components"] = [img("#00000000", 0, True), {"type": "Button"}]
    content["children"] = kids


def speech(name, pos, size, t):
    return node(name, pos, size, [img("#FFFFFF", 36)], [
        label("Text", None, (size[0] - 40, size[1] - 20), t, 40, "#3B2F6E", wrap=True)])


def framed(window, size, title):
    """The house frame at `size` with `title`, its content a tap target."""
    root, c = frame(window, keep_close=False)
    w, h = size
    old_w, old_h = c["sizeDelta"]
    c["sizeDelta"] = [w, h]
    c["components"] = [img("#00000000", 0, True), {"type": "Button"}]
    for k in c["children"]:
        x, y = k.get("position", [0, 0])
        kw, kh = k.get("sizeDelta", [0, 0])
        if k["name"] in ("Shadow", "Panel", "Body"):
            k["sizeDelta"] = [kw + w - old_w, kh + h - old_h]
        elif k["name"] in ("Band", "BandBase", "BandLine", "Gloss", "Title"):
            k["sizeDelta"] = [kw + w - old_w, kh]
            k["position"] = [x, y + (h - old_h) / 2]
        if k["name"] == "Title":
            for comp in k.get("components", []):
                if comp["type"] == "Text":
                    comp["text"] = title
    return root, c


def page(name, kids, active=True):
    return node(name, (0, -60), (800, 900), None, kids, active)


def pet_intro():
    root, c = framed("Window_PetIntro", (900, 1240), "Hungry Pup")
    add(c, page("1", [
        node("Pet", (0, 120), (420, 420)),
        speech("Bubble", (0, -200), (700, 120), "Could you pour me some milk?"),
    ]), page("2", [
        label("LabelTitle2", (0, 400), (760, 80), "Feed the Pup", 52, "#FFE9A8", "Title", True),
        node("Pet", (0, 170), (360, 360)),
        label("LabelInfo", (0, -90), (760, 200),
              "Win pet levels to fill the bottle.\nFive portions and the pup naps!", 42, "#FFFFFF", wrap=True),
        coin_row("Reward", (0, -230), "+50"),
        pill("BtnFeed", (0, -410), (480, 140), GREEN, GREEN_EDGE, [btn_text("Feed", 56)]),
    ], active=False))
    save("Window_PetIntro", root)


def pet_sleep():
    root, c = framed("Window_PetSleep", (900, 1160), "Nap Time")
    add(c, page("1", [
        label("LabelTitle1", (0, 380), (760, 80), "So Full!", 52, "#FFE9A8", "Title", True),
        node("Pet", (0, 80), (440, 440)),
        label("LabelFull", (0, -250), (760, 90), "What a feast... yawn!", 42, "#FFE9A8"),
    ], active=False), page("2", [
        node("Pet", (0, 200), (420, 420)),
        label("Des", (0, -110), (760, 170), "", 44, "#FFFFFF", wrap=True),
        pill("BtnContinue", (0, -370), (480, 140), GREEN, GREEN_EDGE, [btn_text("Continue", 56)]),
    ]))
    save("Window_PetSleep", root)


def bottle():
    """A milk bottle: glass, the liquid drawn by the liquid renderer, five
    portion marks up its side, a cap, and a sparkle for the full bottle."""
    h, w = 560, 260
    marks = [box(str(k), (w / 2 + 30, -h / 2 + 20 + (k - 0.5) * (h - 40) / 5), (36, 36), GREEN, 18)
             for k in range(1, 6)]
    return node("Bottle", (-170, 60), (w, h), [img("#FFFFFF22", 60)], [
        node("Effect", None, (w + 220, h + 220), [sprite_img("Effect/Fx_Glow", "#FFF3C4FF", blend="Additive",
                                                              preserveAspect=False)], active=False),
        # The milk: the game puts the liquid renderer here.
        node("Fluid", (0, -h / 2 + 20), (w - 40, h - 40), pivot=[0.5, 0]),
        box("Shine", (-w / 2 + 46, 20), (26, h - 160), "#FFFFFF40", 13),
        box("Neck", (0, h / 2 + 30), (120, 70), "#FFFFFF30", 20),
        box("Cap", (0, h / 2 + 80), (150, 50), "#E8A25C", 22),
    ] + marks)


def pet_win():
    root, c = frame("Window_PetWin", keep_close=False)
    grown = c["sizeDelta"] == [920, 1300]  # a layout this script wrote already
    c["sizeDelta"] = [920, 1300]
    for k in ([] if grown else c["children"]):
        if k["name"] in ("Shadow", "Panel"):
            k["sizeDelta"] = [k["sizeDelta"][0], 1300 + (16 if k["name"] == "Shadow" else 0)]
        if k["name"] in ("Band", "BandBase", "BandLine", "Gloss", "Title"):
            k["position"] = [k.get("position", [0, 0])[0], k.get("position", [0, 0])[1] + 150]
        if k["name"] == "Body":
            k["sizeDelta"] = [k["sizeDelta"][0], 1000]
            k["position"] = [0, -60]
    add(c, node("EffectPos", (0, 420), (10, 10)),
        node("Effect", (0, 420), (10, 10)),
        bottle(),
        # The full mark; it goes once the bottle is full.
        node("Line", (-170, 60 + 280 - 20), (320, 6), [img("#FFE9A8", 3)],
             [label("LabelLine", (0, 34), (320, 50), "Full", 34, "#FFE9A8")]),
        node("Dog", (200, 60), (300, 300)),
        coin_row("Coin", (180, -300), "+50"),
        node("StageTaskPos", (0, -420), (800, 80)),
        pill("BtnContinue", (0, -520), (480, 140), GREEN, GREEN_EDGE, [btn_text("Continue", 56)]))
    save("Window_PetWin", root)


if __name__ == "__main__":
    pet_intro()
    pet_sleep()
    pet_win()
