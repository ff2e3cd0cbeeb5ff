#!/usr/bin/env python3
"""Writes the layouts of the settings window and the small windows it leads
to: the restart confirmation, the rating prompt and the feedback form. Each
keeps the shared panel frame of its current layout and gets its own contents.

Run from the repository root: python3 tools/artgen/settings_windows.py
"""
from flow_windows import (GREEN, GREEN_EDGE, GOLD, PURPLE, PURPLE_EDGE, add, box, frame, label, node, pill,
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


def small_pill(name, pos, caption, face=PURPLE, edge=PURPLE_EDGE, active=True):
    return pill(name, pos, (380, 110), face, edge, [pill_label(caption, 38, 350)], active)


def setting():
    root, c = frame("Window_Setting")
    add(c,
        switch_row("Music", 320, "Music"),
        switch_row("Sound", 205, "Sound"),
        switch_row("Vibration", 90, "Vibration"),
        switch_row("Symbols", -25, "Colour symbols"),
        # Filled by the achievements; hidden until they come.
        node("Achieve", (0, -40), (780, 10), None, active=False),
        small_pill("BtnReset", (-200, -155), "Restart levels", GREEN, GREEN_EDGE),
        small_pill("BtnShop", (200, -155), "Shop"),
        small_pill("BtnNoAds", (-200, -285), "Remove Ads"),
        small_pill("BtnRestore", (200, -285), "Restore"),
        small_pill("BtnLeaderboard", (-200, -415), "Leaderboard"),
        small_pill("BtnContact", (200, -415), "Contact Us"),
        small_pill("BtnStageTask", (0, -415), "Daily Challenge", active=False),
        node("Links", (0, -508), (780, 76), None, [
            node("BtnTerms", (-200, 0), (360, 76), [{"type": "Image", "color": "#00000000", "cornerRadius": 0,
                                                     "raycastTarget": True}],
                 [label("LabelTerms", None, (360, 76), "Terms of Service", 30, "#9FD2FF", wrap=True)]),
            node("BtnPrivacy", (200, 0), (360, 76), [{"type": "Image", "color": "#00000000", "cornerRadius": 0,
                                                      "raycastTarget": True}],
                 [label("LabelPrivacy", None, (360, 76), "Privacy Policy", 30, "#9FD2FF", wrap=True)]),
        ]),
        label("Version", (0, -570), (600, 44), "v1.0(1)", 30, "#8F88B8"))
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
