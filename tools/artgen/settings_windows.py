#!/usr/bin/env python3
"""Writes the layouts of the settings window and the small windows it leads
to: the restart confirmation, the rating prompt and the feedback form. Each
keeps the shared panel frame of its current layout and gets its own contents.

Run from the repository root: python3 tools/artgen/settings_windows.py
"""
from flow_windows import (GREEN, GREEN_EDGE, GOLD, PURPLE, PURPLE_EDGE, add, box, frame, img, label, node, pill,
                          save, sprite_img)

GREY, GREY_EDGE = "#6E6A86", "#423F57"


def pill_label(t, fs=48, width=520):
    # Named "Label..." so that it is put into the player's language; longer
    # translations wrap inside the pill rather than run past it.
    return label("LabelText", (0, 4), (width, 100), t, fs, "#FFFFFF", "Title", True, wrap=True)


def switch_row(name, y, caption):
    """A caption on the left, a switch on the right: a green track with the
    knob right when on, a grey one with the knob left when off."""
    def track(state, colour, knob_x, active):
        return node(state, None, (170, 80), None, [
            box("Track", None, (170, 80), colour, 40),
            box("Knob", (knob_x, 0), (66, 66), "#FFFFFF", 33)], active=active)
    return node(name, (0, y), (780, 100), None, [
        box("Row", None, (780, 100), "#3A3170", 30),
        label("Label" + name, (-175, 0), (390, 90), caption, 38, "#FFFFFF", "Title", True, hAlign="Left"),
        node("BtnSwitch", (270, 0), (200, 90), [{"type": "Image", "color": "#00000000", "cornerRadius": 0,
                                                 "raycastTarget": True}], [
            track("On", GREEN, 45, True), track("Off", GREY, -45, False)]),
        label("State", (92, 0), (140, 90), "On", 30, "#CFC8F5", "Body", False, hAlign="Right"),
    ])


def small_pill(name, pos, caption, face=PURPLE, edge=PURPLE_EDGE, active=True, h=110):
    return pill(name, pos, (380, h), face, edge, [pill_label(caption, 38, 350)], active)


def grid_pill(name, pos, caption, face=PURPLE, edge=PURPLE_EDGE, active=True):
    # The settings grid is denser than the small windows: its list needs the room.
    return small_pill(name, pos, caption, face, edge, active, 96)


H = 1600  # the settings panel is taller than the small windows: its list scrolls


def resize_frame(root, c, h):
    """The shared frame at height h (the small windows' pieces keep their offsets from the edges)."""
    top = h / 2
    c["sizeDelta"] = [c["sizeDelta"][0], h]
    c["position"] = [0, 40]
    at = {"Band": top - 85, "BandBase": top - 150, "BandLine": top - 170, "Gloss": top - 24, "Title": top - 81,
          "BtnClose": top - 34}
    for k in c["children"]:
        if k["name"] in at:
            k["position"] = [k.get("position", [0, 0])[0], at[k["name"]]]
        elif k["name"] == "Shadow":
            k["sizeDelta"] = [k["sizeDelta"][0], h + 16]
        elif k["name"] == "Panel":
            k["sizeDelta"] = [k["sizeDelta"][0], h]
        elif k["name"] == "Body":
            k["sizeDelta"] = [k["sizeDelta"][0], h - 270]


def red_point(x, y):
    return node("RedPoint", (x, y), (40, 40), [img("#E5483D", 20)], [box("Shine", (-5, 6), (14, 10), "#FFFFFF60", 5)],
                active=False)


def setting():
    root, c = frame("Window_Setting")
    resize_frame(root, c, H)
    stage = grid_pill("BtnStageTask", (0, -200), "Daily Challenge", active=False)
    stage["children"].append(red_point(172, 36))
    add(c,
        switch_row("Music", 545, "Music"),
        switch_row("Sound", 440, "Sound"),
        switch_row("Vibration", 335, "Vibration"),
        switch_row("Symbols", 230, "Colour symbols"),
        grid_pill("BtnReset", (-200, 118), "Restart levels", GREEN, GREEN_EDGE),
        grid_pill("BtnShop", (200, 118), "Shop"),
        grid_pill("BtnNoAds", (-200, 12), "Remove Ads"),
        grid_pill("BtnRestore", (200, 12), "Restore"),
        grid_pill("BtnLeaderboard", (-200, -94), "Leaderboard"),
        grid_pill("BtnContact", (200, -94), "Contact Us"),
        stage,
        # The achievement list: the window fits it between the buttons and the links.
        node("Achieve", (0, -440), (800, 360), [img("#00000000", 0, True), {"type": "ClipMask"},
                                                {"type": "ScrollRect", "horizontal": False, "vertical": True,
                                                 "content": "Content"}], [
            node("Content", (0, 0), (800, 0), None, anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1]),
        ]),
        node("Links", (0, -668), (780, 60), None, [
            node("BtnTerms", (-200, 0), (360, 60), [{"type": "Image", "color": "#00000000", "cornerRadius": 0,
                                                     "raycastTarget": True}],
                 [label("LabelTerms", None, (360, 60), "Terms of Service", 30, "#9FD2FF", wrap=True)]),
            node("BtnPrivacy", (200, 0), (360, 60), [{"type": "Image", "color": "#00000000", "cornerRadius": 0,
                                                      "raycastTarget": True}],
                 [label("LabelPrivacy", None, (360, 60), "Privacy Policy", 30, "#9FD2FF", wrap=True)]),
        ]),
        label("Version", (0, -716), (600, 40), "v1.0(1)", 30, "#8F88B8"))
    save("Window_Setting", root)


def reset():
    root, c = frame("Window_Reset")
    add(c,
        label("LabelInfo", (0, 40), (760, 300),
              "Start again from level 1? Your coins, items and skins stay yours.", 44, "#FFFFFF", wrap=True),
        node("Bottom", (0, -250), (820, 150), None, [
            pill("BtnNo", (-200, 0), (340, 130), PURPLE, PURPLE_EDGE, [pill_label("No", 52)]),
            pill("BtnYes", (200, 0), (340, 130), GREEN, GREEN_EDGE, [pill_label("Yes", 52)]),
        ]))
    save("Window_Reset", root)


def praise():
    root, c = frame("Window_Praise")
    stars = []
    for i in range(1, 6):
        stars.append(node("BtnStar" + str(i), (-300 + 150 * (i - 1), 0), (140, 140),
                          [{"type": "Image", "color": "#00000000", "cornerRadius": 0, "raycastTarget": True}], [
            node("Off", None, (130, 130), [sprite_img("Effect/Fx_Star", "#4A4470")]),
            node("On", None, (130, 130), [sprite_img("Effect/Fx_Star", GOLD)], active=False)]))
    add(c,
        label("LabelInfo", (0, 170), (760, 120), "Enjoying the game? Tap the stars to rate it!", 42, "#FFFFFF",
              wrap=True),
        node("Stars", (0, 20), (760, 150), None, stars),
        pill("BtnLove", (0, -170), (480, 130), GREEN, GREEN_EDGE, [pill_label("Rate")]),
        pill("BtnLater", (0, -320), (320, 96), PURPLE, PURPLE_EDGE, [pill_label("Later", 40)]))
    save("Window_Praise", root)


def feedback():
    root, c = frame("Window_Feedback")
    options = ["The game freezes", "It is not fun to look at", "Too many ads", "Too hard or too easy",
               "Something else"]
    rows = []
    for i, t in enumerate(options, start=1):
        rows.append(node("BtnOption" + str(i), (0, 170 - 100 * (i - 1)), (780, 86),
                         [{"type": "Image", "color": "#3A3170", "cornerRadius": 28, "raycastTarget": True}], [
            box("Box", (-340, 0), (60, 60), "#120E2A", 14),
            node("Check", (-340, 0), (44, 44), [{"type": "Image", "color": GREEN, "cornerRadius": 10,
                                                  "raycastTarget": False}], active=False),
            label("LabelOption" + str(i), (40, 0), (640, 80), t, 40, "#FFFFFF", hAlign="Left")]))
    add(c,
        label("LabelInfo", (0, 270), (780, 90), "What could we do better?", 44, "#FFE9A8", "Title", True),
        *rows,
        pill("BtnSubmit", (0, -380), (480, 130), GREEN, GREEN_EDGE, [pill_label("Submit")]))
    save("Window_Feedback", root)


if __name__ == "__main__":
    setting()
    reset()
    praise()
    feedback()
