#!/usr/bin/env python3
"""Writes the layouts of the prop refill window (buy for coins or get free
for a video) and the remove-ads offer, in the frame and pieces the other
small windows use.

Run from the repository root: python3 tools/artgen/shop_windows.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from flow_windows import (GOLD, GREEN, GREEN_EDGE, PURPLE, PURPLE_EDGE, YELLOW, YELLOW_EDGE, add, btn_text, frame,
                          img, label, node, pill, save, sprite_img)


def ad_badge(x):
    return node("Ad", (x, 0), (84, 62), [img("#2A2250", 14)],
                [label("Text", (0, 2), (84, 62), "AD", 34, "#FFFFFF", "Title", True)])


def buy_prop():
    root, c = frame("Window_BuyProp", top_close=True)
    add(c,
        node("Coins", (0, 225), (320, 80), [img("#3A3170", 40)], [
            node("Icon", (-110, 0), (64, 64), [sprite_img("Image/Item/Coin")]),
            label("Count", (30, 0), (220, 80), "0", 44, "#FFE9A8", "Title", True, hAlign="Left")]),
        node("Item", (0, 30), (820, 270), None, [
            node("Disc", (-250, 20), (210, 210), [img("#3A3170", 105)]),
            node("Icon", (-250, 20), (170, 170), [sprite_img("Image/Item/Hint")]),
            label("Amount", (-250, -112), (220, 64), "+3", 52, GOLD, "Title", True),
            label("Desc", (110, 10), (500, 230), "", 42, "#FFFFFF", wrap=True)]),
        pill("BtnBuy", (0, -180), (620, 130), GREEN, GREEN_EDGE, [
            node("Layout", (0, 4), (560, 110), None, [
                node("Icon", (-70, 0), (78, 78), [sprite_img("Image/Item/Coin")]),
                label("Count", (70, 0), (200, 110), "400", 56, "#FFFFFF", "Title", True, hAlign="Left")])]),
        pill("BtnFree", (0, -330), (620, 130), YELLOW, YELLOW_EDGE, [
            ad_badge(-200),
            label("Text", (50, 4), (400, 110), "Free+2", 54, "#FFFFFF", "Title", True)]))
    save("Window_BuyProp", root)


def price_button(name, y, face, edge, badge=None):
    kids = [label("Text", (0, 4), (640, 110), "$0.99/Week", 54, "#FFFFFF", "Title", True)]
    if badge:
        kids.append(node("Badge", (300, 62), (230, 56), [img("#D8453A", 28)], [
            label("Label" + badge.replace(" ", ""), (0, 2), (230, 56), badge, 30, "#FFFFFF", "Title", True)]))
    return pill(name, (0, y), (760, 130), face, edge, kids)


def remove_ads():
    root, c = frame("Window_RemoveAds")
    add(c,
        node("Picture", (0, 360), (210, 210), [img("#3A3170", 105)], [
            node("Icon", None, (170, 170), [sprite_img("Image/Item/NoAd")])]),
        label("LabelInfo", (0, 190), (820, 120),
              "No more banners or interstitials.\nRewarded videos stay yours to choose.", 40, "#FFFFFF", wrap=True),
        price_button("BtnWeekly", 50, PURPLE, PURPLE_EDGE),
        price_button("BtnMonthly", -95, GREEN, GREEN_EDGE, "Popular"),
        price_button("BtnYearly", -240, YELLOW, YELLOW_EDGE, "Best Value"),
        node("Tip", (0, -440), (860, 220), None, [
            label("Text", None, (860, 220), "", 30, "#CFC8F5", wrap=True)]),
        node("Legal", (0, -585), (700, 60), None, [
            node("BtnTerms", (-170, 0), (300, 60), [img("#00000000", 0, True)],
                 [label("LabelTerms", None, (300, 60), "Terms of Service", 32, "#A99CF0", "Body", False)]),
            node("BtnPrivacy", (170, 0), (300, 60), [img("#00000000", 0, True)],
                 [label("LabelPrivacy", None, (300, 60), "Privacy Policy", 32, "#A99CF0", "Body", False)])]))
    save("Window_RemoveAds", root)


if __name__ == "__main__":
    buy_prop()
    remove_ads()
