#!/usr/bin/env python3
"""Writes the layouts of the star tournament (the ranking with its row and
prize icon, the introduction, the nickname editor, the level-complete window
with the rank panel) and of the redemption campaign (the campaign window and
the code entry), plus the small "UI" sprites their rows use.

Run from the repository root: python3 tools/artgen/tournament_windows.py
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from flow_windows import (GOLD, GREEN, GREEN_EDGE, PURPLE, PURPLE_EDGE, YELLOW, YELLOW_EDGE, WIN, add, box, btn_text,
                          coin_row, frame, img, label, node, pill, save, sprite_img, star_chest_button)

ATLAS = "assets/Atlas/UI"
ROW_W, ROW_H = 820, 150
MEDALS = {1: ("#FFD75A", "#C99316"), 2: ("#E3E7F0", "#9AA3B5"), 3: ("#F0A868", "#B0652A")}
BOXES = {1: ("#F5B82E", "#E0566B"), 2: ("#9AA3B5", "#3FA7E0"), 3: ("#B0652A", "#3FBF5A"), 4: ("#8E5BD6", "#FFCE2D")}


def svg(name, w, h, body):
    with open(os.path.join(ATLAS, name + ".svg"), "w") as fh:
        fh.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def sprites():
    # Row backgrounds: a soft rounded slab; the player's row glows gold.
    svg("bg_shop_1", 200, 80, '<rect x="2" y="2" width="196" height="76" rx="26" fill="#FFFFFF"/>')
    svg("bg_item_1", 200, 80,
        '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFE27A"/>'
        '<stop offset="1" stop-color="#E9A21C"/></linearGradient></defs>'
        '<rect x="2" y="2" width="196" height="76" rx="26" fill="url(#g)"/>'
        '<rect x="8" y="6" width="184" height="22" rx="11" fill="#FFFFFF" fill-opacity="0.25"/>')
    for n, (face, edge) in MEDALS.items():
        svg(f"icon_rank_{n}", 96, 110,
            f'<path d="M30 0 L48 34 L66 0 Z" fill="#E0566B"/><path d="M20 0 L40 40 L30 44 L10 4 Z" fill="#3FA7E0"/>'
            f'<path d="M76 0 L56 40 L66 44 L86 4 Z" fill="#3FA7E0"/>'
            f'<circle cx="48" cy="70" r="36" fill="{edge}"/><circle cx="48" cy="67" r="33" fill="{face}"/>'
            f'<text x="48" y="82" font-family="Comfortaa" font-weight="bold" font-size="40" text-anchor="middle" '
            f'fill="{edge}">{n}</text>')
    for n, (body, ribbon) in BOXES.items():
        svg(f"icon_gift_rank_{n}_1", 100, 100,
            f'<rect x="10" y="40" width="80" height="56" rx="10" fill="{body}"/>'
            f'<rect x="44" y="40" width="12" height="56" fill="{ribbon}"/>'
            f'<rect x="10" y="40" width="80" height="10" fill="#000000" fill-opacity="0.18"/>')
        svg(f"icon_gift_rank_{n}_2", 100, 100,
            f'<rect x="4" y="24" width="92" height="22" rx="8" fill="{body}"/>'
            f'<rect x="44" y="24" width="12" height="22" fill="{ribbon}"/>'
            f'<path d="M50 24 C30 2 18 14 36 24 Z M50 24 C70 2 82 14 64 24 Z" fill="{ribbon}"/>'
            f'<rect x="10" y="28" width="80" height="6" rx="3" fill="#FFFFFF" fill-opacity="0.35"/>')
    coin = lambda cx, cy, r: (f'<circle cx="{cx}" cy="{cy + 3}" r="{r}" fill="#A8731A"/>'
                              f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#F5B82E"/>'
                              f'<circle cx="{cx}" cy="{cy}" r="{r * 0.7:.1f}" fill="none" stroke="#FFE27A" stroke-width="4"/>')
    svg("icon_coin_1", 100, 100, coin(36, 58, 26) + coin(64, 44, 28))
    svg("icon_coin_2", 100, 100, coin(28, 66, 22) + coin(72, 66, 22) + coin(50, 40, 28))
    svg("icon_star", 80, 80, '<path d="M40 4 L50 28 L76 30 L56 47 L62 74 L40 60 L18 74 L24 47 L4 30 L30 28 Z" '
                             'fill="#FFCE2D" stroke="#C99316" stroke-width="4" stroke-linejoin="round"/>')


def reward_icon():
    """One prize: its picture over "+amount"; a frame and a clip for wallpapers."""
    return node("TournamentRewardIcon", None, (90, 110), None, [
        node("Mask", (0, 14), (70, 70), [img("#FFFFFF", 14), {"type": "ClipMask"}], [
            node("Icon", None, (65, 65), [sprite_img("Image/Item/Coin")]),
        ]),
        node("Frame", (0, 14), (76, 76), [img("#FFFFFF00", 16)], [
            box("Edge", None, (76, 76), "#FFFFFF55", 16)], active=False),
        label("Amount", (0, -38), (110, 40), "+0", 30, "#FFFFFF", "Title", True),
    ])


def player_row():
    half = ROW_W / 2
    return node("Item_TournamentPlayer", None, (ROW_W, ROW_H), [img("#00000000", 0, True)], [
        node("BK", None, (ROW_W, ROW_H - 20), [sprite_img("Atlas/UI/bg_shop_1", "#00000078", preserveAspect=False)]),
        node("RankImg", (-half + 80, 0), (84, 96), [sprite_img("Atlas/UI/icon_rank_1")]),
        label("Rank", (-half + 80, 0), (120, 80), "4", 50, "#FFFFFF", "Title", True),
        label("Name", (-40, 0), (340, 80), "Player", 30, "#A39EA8", "Body", True, hAlign="Left"),
        node("StarIcon", (175, 0), (56, 56), [sprite_img("Atlas/UI/icon_star")]),
        label("Star", (258, 0), (110, 70), "0", 44, "#FFFFFF", "Title", True, hAlign="Left"),
        node("Box", (half - 70, 0), (96, 96), [sprite_img("Atlas/UI/icon_gift_rank_4_1"),
                                               img("#00000000", 0, True)], [
            node("Cover", None, (96, 96), [sprite_img("Atlas/UI/icon_gift_rank_4_2")]),
        ]),
        node("Gift", (half - 230, 118), (420, 150), [{"type": "OpacityGroup", "alpha": 0, "blocksRaycasts": False}], [
            box("Panel", None, (420, 150), "#120E2A", 28),
            box("Tail", (160, -80), (30, 30), "#120E2A", 6),
            node("Items", None, (400, 130), [{"type": "HorizontalLayoutGroup", "spacing": 8,
                                              "childHAlign": "Center", "childVAlign": "Middle"}],
                 [reward_icon()]),
        ]),
    ])


def countdown(y):
    return node("Time", (0, y), (520, 70), [img("#120E2A", 35)], [
        node("Clock", (-220, 0), (44, 44), [img(GOLD, 22)], [box("Hand", (0, 6), (6, 18), "#120E2A", 3)]),
        label("Text", (20, 0), (440, 64), "1d 23h 59m", 40, "#FFE9A8", "Title", True),
    ])


def star_tournament():
    root, c = frame("Window_StarTournament", top_close=True)
    viewport = node("Viewport", (0, 0), (860, 1080), [img("#00000000", 0, True), {"type": "ClipMask"},
                                                      {"type": "ScrollRect", "vertical": True, "horizontal": False,
                                                       "content": "Content"}],
                    [node("Content", (0, 0), (ROW_W, ROW_H * 50), anchorMin=[0.5, 1], anchorMax=[0.5, 1],
                          pivot=[0.5, 1])])
    add(c, countdown(520), node("Ranks", (0, -110), (860, 1080), None, [viewport]),
        label("Hint", (0, -690), (860, 60), "Win levels to collect stars!", 36, "#CFC8F5"))
    save("Window_StarTournament", root)


def prize_preview(y):
    kids = []
    for i, n in enumerate((1, 2, 3)):
        x = (i - 1) * 230
        kids.append(node(f"Prize{n}", (x, 0), (200, 220), [img("#3A3170", 28)], [
            node("Medal", (0, 50), (84, 96), [sprite_img(f"Atlas/UI/icon_rank_{n}")]),
            node("Box", (0, -50), (110, 110), [sprite_img(f"Atlas/UI/icon_gift_rank_{n}_1")],
                 [node("Cover", None, (110, 110), [sprite_img(f"Atlas/UI/icon_gift_rank_{n}_2")])]),
        ]))
    return node("Prizes", (0, y), (720, 220), None, kids)


def tournament_tip():
    root, c = frame("Window_StarTournament_Tip", top_close=True)
    add(c, countdown(330),
        label("Info", (0, 160), (800, 200),
              "Win levels to collect stars and climb the ranking.\nThe top three win a new skin!", 42, "#FFFFFF",
              wrap=True),
        prize_preview(-80),
        pill("BtnContinue", (0, -400), (480, 130), GREEN, GREEN_EDGE, [btn_text("Play")]))
    save("Window_StarTournament_Tip", root)


def text_field(name, pos, size, placeholder, limit):
    return node(name, pos, size, [img("#120E2A", 30, True),
                                  {"type": "Text", "text": "", "font": "Body", "fontSize": 48, "color": "#FFFFFF",
                                   "hAlign": "Center", "vAlign": "Middle"},
                                  {"type": "TextInput", "characterLimit": limit, "placeholder": placeholder}])


def change_nickname():
    root, c = frame("Window_ChangeNickname", top_close=True)
    add(c, label("Info", (0, 150), (800, 80), "Choose the name the ranking shows", 40, "#CFC8F5", wrap=True),
        text_field("Input", (0, 30), (720, 120), "Nickname", 16),
        label("Tip", (0, -70), (800, 60), "", 34, "#FF8A80", wrap=True),
        pill("BtnOK", (0, -220), (420, 130), GREEN, GREEN_EDGE, [btn_text("OK")]))
    save("Window_ChangeNickname", root)


def game_win_tournament():
    root, c = frame("Window_GameWinTournament", keep_close=False)
    rows = node("Ranks", (0, 140), (840, 475), [img("#1E1840", 30), {"type": "ClipMask"}], [
        node("List", (0, 0), (ROW_W, 475), anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1]),
    ])
    add(c, node("EffectPos", (0, 140), (10, 10)),
        node("TopBG", (0, 430), (760, 200), [sprite_img("Effect/Fx_Glow", "#FFD86A90", blend="Additive",
                                                        preserveAspect=False)]),
        rows,
        coin_row("Coin", (0, -145), "+25"),
        star_chest_button(-245),
        node("StageTaskPos", (0, -320), (10, 10)),
        pill("BtnStar", (0, -390), (560, 130), YELLOW, YELLOW_EDGE, [
            node("Layout", (0, 4), (520, 100), None, [
                node("Ad", (-200, 0), (80, 60), [img("#2A2250", 14)],
                     [label("Text", (0, 2), (80, 60), "AD", 34, "#FFFFFF", "Title", True)]),
                node("Icon", (-110, 0), (76, 76), [sprite_img("Atlas/UI/icon_star")]),
                label("Count", (90, 0), (280, 100), "Stars x2", 52, "#FFFFFF", "Title", True, hAlign="Left")])]),
        pill("BtnContinue", (0, -500), (320, 90), PURPLE, PURPLE_EDGE, [btn_text("No, thanks", 40)]))
    save("Window_GameWinTournament", root)


def country_art(code, colours):
    a, b = colours
    return node("BK_" + code, (0, 170), (820, 420), [img(a, 36)], [
        box("Band", (0, -120), (820, 120), b, 0),
        label("Tag", (0, 120), (780, 90), {"BD": "Bangladesh", "ID": "Indonesia", "PK": "Pakistan",
                                             "EG": "Egypt"}[code], 52, "#FFFFFF", "Title", True),
        node("Gift", (0, 0), (150, 150), [sprite_img("Windows/Art/Gift")]),
    ], active=False)


def cdkey():
    # The full-screen mask goes first under the root; a rerun takes it away
    # before reading the frame.
    path = os.path.join(WIN, "Window_CDKey.json")
    with open(path) as fh:
        raw = json.load(fh)
    raw["children"] = [k for k in raw["children"] if k["name"] != "Mask"]
    save("Window_CDKey", raw)
    root, c = frame("Window_CDKey", keep_close=True)
    mask = node("Mask", None, None, [img("#00000000", 0, True)], anchorMin=[0, 0], anchorMax=[1, 1])
    root["children"].insert(0, mask)
    arts = [country_art("BD", ("#0E7C5A", "#D8453A")), country_art("ID", ("#C8323C", "#F4F4F4")),
            country_art("PK", ("#1E6B3A", "#F4F4F4")), country_art("EG", ("#B3202A", "#1A1A1A"))]
    face = lambda name, col, edge, active: node(name, None, (560, 130), None, [
        box("Edge", (0, -10), (560, 130), edge, 65), box("Face", None, (560, 130), col, 65)], active=active)
    add(c, *arts,
        label("Info", (0, -90), (800, 120), "Shop with our partner and get a code for a gift!", 40, "#FFFFFF",
              wrap=True),
        node("BtnGoTo", (0, -225), (560, 130), [img("#00000000", 0, True)], [
            face("BK", GREEN, GREEN_EDGE, True), face("BK_BD", "#0E7C5A", "#07402E", False),
            btn_text("Go shopping", 48)]),
        node("BtnRedeem", (0, -365), (560, 130), [img("#00000000", 0, True)], [
            face("BK", YELLOW, YELLOW_EDGE, True), face("BK_BD", "#D8453A", "#7E2620", False),
            btn_text("Redeem", 48)]),
        node("CloseAutoShow", (0, -470), (700, 70), None, [
            node("BtnCloseAutoShow", (-250, 0), (64, 64), [img("#120E2A", 14, True)], [
                node("Selected", None, (44, 44), [img(GREEN, 10)], active=False)]),
            label("Label", (50, 0), (540, 64), "Don't show again today", 34, "#CFC8F5", hAlign="Left"),
        ]))
    save("Window_CDKey", root)


def redeem():
    # The close button moves into the centre group; on a rerun it is found there.
    with open(os.path.join(WIN, "Window_Redeem.json")) as fh:
        raw = json.load(fh)["children"][0]
    centre = next((k for k in raw["children"] if k["name"] == "Center"), None)
    root, c = frame("Window_Redeem", keep_close=centre is None)
    kids = c["children"]
    if centre is not None:
        close = next(k for k in centre["children"] if k["name"] == "BtnClose")
    else:
        close = next(k for k in kids if k["name"] == "BtnClose")
        kids.remove(close)
    center = node("Center", None, c["sizeDelta"], None, [
        label("Info", (0, 150), (800, 80), "Enter your redemption code", 40, "#CFC8F5", wrap=True),
        text_field("Input", (0, 30), (720, 120), "Code", 12),
        pill("BtnRedeem", (0, -200), (420, 130), GREEN, GREEN_EDGE, [btn_text("Redeem")]),
        close,
    ])
    add(c, center)
    save("Window_Redeem", root)


if __name__ == "__main__":
    sprites()
    save("Item_TournamentPlayer", player_row())
    save("TournamentRewardIcon", reward_icon())
    star_tournament()
    tournament_tip()
    change_nickname()
    game_win_tournament()
    cdkey()
    redeem()
