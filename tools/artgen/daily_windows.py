#!/usr/bin/env python3
"""Writes the layouts of the daily gift calendar (its window, the day cell and
the small icon cell) and of the curtain-level introduction, in the frame and
pieces the other small windows use.

Run from the repository root: python3 tools/artgen/daily_windows.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from flow_windows import (GOLD, GREEN, GREEN_EDGE, PURPLE, PURPLE_EDGE, YELLOW, YELLOW_EDGE, add, box, btn_text,
                          frame, img, label, node, pill, save, sprite_img)

CELL_W, CELL_H = 200, 270


def common_icon():
    """One item of a gift: its icon over "+amount"."""
    return node("Item_CommonIcon", None, (62, 120), None, [
        node("Icon", (0, 22), (62, 62), [sprite_img("Image/Item/Coin")]),
        label("Amount", (0, -36), (80, 44), "+0", 30, "#FFFFFF", "Title", True),
    ])


def day_cell():
    """One day: the day over the gift box, or over the items once taken with
    a check; a gold frame and band mark today."""
    edge = 6
    return node("Item_DailyRewardItem", None, (CELL_W, CELL_H), None, [
        node("BG", None, (CELL_W, CELL_H), [img("#3A3170", 28)], [
            box("Shade", (0, -20), (CELL_W - 16, CELL_H - 70), "#2A2250", 22),
            label("Day", (0, 104), (CELL_W, 52), "DAY 1", 32, "#CFC8F5", "Title", True),
        ]),
        node("Gift", (0, -20), (130, 130), [sprite_img("Windows/Art/Gift")]),
        node("Items", (0, -20), (CELL_W - 10, 130), [{"type": "HorizontalLayoutGroup", "spacing": 2,
                                                       "childHAlign": "Center", "childVAlign": "Middle"}],
             active=False),
        node("Get", (0, 0), (CELL_W, CELL_H), None, [
            box("Dim", None, (CELL_W, CELL_H), "#00000055", 28),
            node("Mark", (62, -98), (64, 64), [img(GREEN, 32)], [
                box("Tick1", (-9, -4), (14, 30), "#FFFFFF", 5, ),
                box("Tick2", (8, 2), (14, 44), "#FFFFFF", 5),
            ]),
        ], active=False),
        node("Now", None, (CELL_W, CELL_H), None, [
            box("Top", (0, CELL_H / 2 - edge / 2), (CELL_W, edge), GOLD, 3),
            box("Bottom", (0, -CELL_H / 2 + edge / 2), (CELL_W, edge), GOLD, 3),
            box("Left", (-CELL_W / 2 + edge / 2, 0), (edge, CELL_H), GOLD, 3),
            box("Right", (CELL_W / 2 - edge / 2, 0), (edge, CELL_H), GOLD, 3),
            box("Band", (0, 104), (CELL_W - 2 * edge, 56), GOLD, 14),
            label("Day", (0, 104), (CELL_W, 52), "DAY 1", 32, "#4A2A00", "Title", True),
        ], active=False),
    ])


def tick_fix(cell):
    # The check's strokes lean like a tick.
    mark = cell["children"][3]["children"][1]
    mark["children"][0]["rotation"] = 45
    mark["children"][1]["rotation"] = -35
    return cell


def daily_reward():
    root, c = frame("Window_DailyReward", top_close=True)
    add(c, node("Rewards", (0, 200), (860, 2 * CELL_H + 24)),
        label("Tip", (0, -250), (820, 110), "Claim Rewards DAY 2 tomorrow", 44, "#FFE9A8", wrap=True),
        pill("BtnGet", (0, -420), (480, 130), GREEN, GREEN_EDGE, [btn_text("Claim")], active=False),
        node("Ads", (0, -330), (820, 400), None, [
            pill("BtnDouble", (0, 60), (600, 140), YELLOW, YELLOW_EDGE, [
                node("Layout", (0, 4), (560, 110), None, [
                    node("Ad", (-170, 0), (80, 60), [img("#2A2250", 14)],
                         [label("Text", (0, 2), (80, 60), "AD", 34, "#FFFFFF", "Title", True)]),
                    label("LabelDouble", (50, 0), (340, 110), "Claim x2", 56, "#FFFFFF", "Title", True)])]),
            pill("BtnGet", (0, -120), (420, 110), PURPLE, PURPLE_EDGE, [btn_text("Claim", 46)]),
        ]))
    save("Window_DailyReward", root)


def curtain_unlock():
    root, c = frame("Window_CurtainUnlock", keep_close=False)
    # A tap anywhere on the panel closes it.
    c["components"] = [img("#00000000", 0, True)]
    tube = lambda x, curtain: node("Tube" + ("Curtain" if curtain else ""), (x, 0), (110, 300), None, [
        box("Glass", None, (110, 300), "#FFFFFF22", 46),
        box("Liquid1", (0, -100), (86, 70), "#3FA7E0", 20),
        box("Liquid2", (0, -28), (86, 70), "#E0566B", 8),
        box("Liquid3", (0, 44), (86, 70), "#3FA7E0", 8),
    ] + ([box("Curtain", (0, 10), (118, 290), "#F5B82E", 40),
          box("Fold1", (-28, 10), (10, 270), "#D89A1E", 5), box("Fold2", (0, 10), (10, 270), "#D89A1E", 5),
          box("Fold3", (28, 10), (10, 270), "#D89A1E", 5)] if curtain else []))
    done = node("TubeDone", (-200, 0), (110, 300), None, [
        box("Glass", None, (110, 300), "#FFFFFF22", 46),
        box("Liquid", (0, -30), (86, 214), "#F5B82E", 22),
    ])
    add(c, node("EffectPos", (0, 120), (10, 10)),
        node("Picture", (0, 110), (700, 320), None, [
            done,
            node("Arrow", (0, 0), (120, 60), None, [
                box("Stem", (-12, 0), (70, 18), "#FFFFFF", 9),
                box("Head1", (24, 14), (44, 18), "#FFFFFF", 9, ),
                box("Head2", (24, -14), (44, 18), "#FFFFFF", 9, )]),
            tube(200, True)]),
        label("LabelInfo", (0, -160), (780, 170),
              "Some tubes hide behind a curtain.\nFill a tube with the curtain's colour to open it!", 42,
              "#FFFFFF", wrap=True),
        label("LabelTap", (0, -360), (800, 60), "Tap to continue", 36, "#CFC8F5"))
    arrow = c["children"][-3]["children"][1]["children"]
    arrow[1]["rotation"] = -35
    arrow[2]["rotation"] = 35
    save("Window_CurtainUnlock", root)


if __name__ == "__main__":
    save("Item_DailyRewardItem", tick_fix(day_cell()))
    save("Item_CommonIcon", common_icon())
    daily_reward()
    curtain_unlock()
