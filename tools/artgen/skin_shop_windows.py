#!/usr/bin/env python3
"""Writes the layouts of the skin shop and its apply prompt:

assets/Windows/Window_Shop.json            the shop panel: three tabs, the scroll
                                           area with the sale and owned lists (two
                                           columns each), the no-ads and coin buttons,
                                           the banner backing
assets/Windows/Component_Shop_Normal.json  a skin sold for coins
assets/Windows/Component_Shop_Vip.json     a skin sold in the store, with its badge
assets/Windows/Window_Apply.json           "use it now?" after a purchase

The cells are placed by the window (columns 450 apart, 580 a row), so their
size here is what the window's pitch assumes.

Run from the repository root: python3 tools/artgen/skin_shop_windows.py
"""

from flow_windows import (GOLD, GREEN, GREEN_EDGE, PURPLE, PURPLE_EDGE, YELLOW, YELLOW_EDGE, box, img, label,
                          node, pill, save, sprite_img)

PANEL, BAND, BAND_LINE, BODY = "#2A2250", "#4A3F8C", "#7E6FD0", "#1E1840"
CELL_W, CELL_H = 420, 560
W, H = 1000, 1640
LIFT = 80  # the panel sits above the banner advert


def close_button(name, pos):
    return node(name, pos, (124, 124), [img("#00000000", 0, True)], [
        box("Edge", (0, -8), (124, 124), PURPLE_EDGE, 62), box("Face", None, (124, 124), PURPLE, 62),
        box("Shine", (0, 26), (80, 34), "#FFFFFF2E", 17),
        node("Cross1", None, (64, 14), [img("#FFFFFF", 7)], rotation=45),
        node("Cross2", None, (64, 14), [img("#FFFFFF", 7)], rotation=-45)])


def panel(name, w, h, title):
    """The house panel: shadow, body, title band with its gloss."""
    top = h / 2
    return [
        box("Shadow", (0, -22), (w + 16, h + 16), "#00000080", 48),
        node("Panel", None, (w, h), [img(PANEL, 40, True)]),
        box("Band", (0, top - 85), (w, 170), BAND, 40),
        box("BandBase", (0, top - 150), (w, 40), BAND, 0),
        box("BandLine", (0, top - 170), (w, 6), BAND_LINE, 0),
        box("Gloss", (-60, top - 24), (w * 0.56, 14), "#FFFFFF1F", 7),
        label("Title", (0, top - 81), (w - 200, 120), title, 76, "#FFFFFF", "Title", True),
    ]


def tab(name, pos, caption):
    """A tab: dim when off; lit (the checkmark "On") when it is the shown kind."""
    return node(name, pos, (290, 110), [img("#00000000", 0, True),
                                        {"type": "Toggle", "checkmark": "On", "group": "ShopTabs"}], [
        box("Off", None, (290, 110), "#3A3170", 55),
        node("On", None, (290, 110), None, [box("Edge", (0, -8), (290, 110), PURPLE_EDGE, 55),
                                            box("Face", None, (290, 110), PURPLE, 55),
                                            box("Shine", (0, 24), (230, 28), "#FFFFFF30", 14)]),
        label("Label" + name[3:], (0, 4), (270, 100), caption, 44, "#FFFFFF", "Title", True, wrap=True),
    ])


def skin_list(name, caption):
    """A list's caption and its two columns; the window sizes and places them."""
    return node(name, None, (900, 100), None, [
        dict(label("Label" + name, (0, -45), (900, 80), caption, 44, "#CFC8F5", "Title", True),
             anchorMin=[0.5, 1], anchorMax=[0.5, 1]),
        node("Left", (-225, -90), (CELL_W, 0), pivot=[0.5, 1]),
        node("Right", (225, -90), (CELL_W, 0), pivot=[0.5, 1]),
    ], anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1])


def shop():
    kids = panel("Window_Shop", W, H, "Shop")
    top = node("Top", None, (W, H), None, [
        node("ToggleGroup", (0, H / 2 - 250), (940, 120), None, [
            tab("TogBall", (-310, 0), "Balls"), tab("TogBottle", (0, 0), "Bottles"),
            tab("TogWallPaper", (310, 0), "Wallpapers")]),
        close_button("BtnBack", (W / 2 - 54, H / 2 - 44)),
    ])
    view_h = 1040
    scroll = node("ScrollRect", (0, H / 2 - 330 - view_h / 2), (940, view_h),
                  [img(BODY, 30, True), {"type": "ScrollRect", "content": "Viewport/Content", "vertical": True,
                                         "horizontal": False}], [
        node("Viewport", None, (940, view_h), [{"type": "ClipMask"}], [
            node("Content", None, (940, view_h), None, [skin_list("Sale", "For Sale"), skin_list("Own", "Owned")],
                 anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1]),
        ]),
    ])
    bottom = node("Bottom", (0, -H / 2 + 120), (W, 150), None, [
        pill("BtnNoAds", (-225, 0), (420, 130), PURPLE, PURPLE_EDGE, [
            node("Icon", (-140, 4), (96, 96), [sprite_img("Image/Item/NoAd")]),
            label("LabelNoAds", (50, 4), (280, 100), "Remove Ads", 44, "#FFFFFF", "Title", True, wrap=True)]),
        pill("BtnCoin", (225, 0), (420, 130), YELLOW, YELLOW_EDGE, [
            node("Coin", (-130, 4), (90, 90), [sprite_img("Image/Item/Coin")]),
            label("Count", (30, 4), (200, 100), "+200", 52, "#FFFFFF", "Title", True),
            node("Ad", (150, 6), (84, 64), [sprite_img("Atlas/Board/Ad_Badge")])]),
    ])
    content = node("Content", (0, LIFT), (W, H), None, kids + [scroll, bottom, top])
    banner = node("AdBannerBG", None, (0, 160), [img("#0E0A24", 0, False)], active=False,
                  anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0])
    return node("Window_Shop", None, (0, 0), None, [content, banner], anchorMin=[0, 0], anchorMax=[1, 1])


def cell(name, vip):
    kids = [
        box("Frame", None, (CELL_W, CELL_H), "#3A3170", 34),
        box("Inner", (0, 30), (CELL_W - 30, CELL_H - 90), "#141030", 26),
        node("Mask", (0, 30), (CELL_W - 30, CELL_H - 90), [{"type": "ClipMask"}], [
            node("Item", None, (CELL_W - 50, CELL_H - 110), [sprite_img("Theme/Shop/Ball/Ball_Shop_1")])]),
        node("InUse", (0, -CELL_H / 2 + 48), (300, 76), None, [
            box("Face", None, (300, 76), GREEN, 38),
            node("Check", (-110, 0), (56, 56), [sprite_img("Atlas/UI/icon_right")]),
            label("LabelInUse", (24, 2), (220, 70), "In Use", 38, "#FFFFFF", "Title", True)], active=False),
        # The whole cell is the button: a tap on the picture buys or picks it.
        node("BtnUnlock", None, (CELL_W, CELL_H), [img("#00000000", 0, True)], [
            pill("Content", (0, -CELL_H / 2 + 56), (CELL_W - 60, 110), GREEN if not vip else YELLOW,
                 GREEN_EDGE if not vip else YELLOW_EDGE, [
                node("Layout", (0, 4), (320, 100), None, [
                    node("Icon", (-90, 0), (76, 76), [sprite_img("Image/Item/Coin")], active=not vip),
                    label("Count", (30 if not vip else 0, 0), (240, 100), "500", 50, "#FFFFFF", "Title", True)])])]),
    ]
    if vip:
        kids.append(node("Vip", (-CELL_W / 2 + 70, CELL_H / 2 - 40), (130, 64), None, [
            box("Edge", (0, -5), (130, 64), "#A8731A", 32), box("Face", None, (130, 64), GOLD, 32),
            label("Label", (0, 2), (120, 60), "VIP", 36, "#5A2E00", "Title", True)]))
    return node(name, None, (CELL_W, CELL_H), [img("#00000000", 0, False)], kids)


def apply_window():
    w, h = 880, 1100
    kids = panel("Window_Apply", w, h, "New Skin!")
    kids += [
        box("Body", (0, -40), (w - 80, 700), BODY, 30),
        node("Item", (0, 0), (620, 560), [sprite_img("Theme/Shop/Ball/Ball_Shop_1")]),
        label("LabelAsk", (0, -h / 2 + 290), (w - 120, 80), "Use it now?", 44, "#CFC8F5", "Body", False,
              wrap=True),
        pill("BtnApply", (0, -h / 2 + 140), (520, 140), GREEN, GREEN_EDGE,
             [label("LabelApply", (0, 4), (480, 110), "Apply", 56, "#FFFFFF", "Title", True)]),
        close_button("BtnClose", (w / 2 - 54, h / 2 - 44)),
    ]
    return node("Window_Apply", None, (0, 0), None, [node("Content", None, (w, h), None, kids)],
                anchorMin=[0, 0], anchorMax=[1, 1])


def main():
    save("Window_Shop", shop())
    save("Component_Shop_Normal", cell("Component_Shop_Normal", False))
    save("Component_Shop_Vip", cell("Component_Shop_Vip", True))
    save("Window_Apply", apply_window())


if __name__ == "__main__":
    main()
