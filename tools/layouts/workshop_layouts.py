#!/usr/bin/env python3
"""Writes the fixture layout of the badge workshop (badgestreng) into res/tavo/: the title bar, the
slot cell template, the main holder and the material row, the hint strip and the three preview
panels. Positions follow the layout rules of res/tavo/README.md: inside a layout from its
lower-left corner, inside any other widget from its anchor point."""
import json
import os

from badge_layouts import atlas, button, image, label, layout

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")

# The material row is narrower than six cells 120 apart (720), so six stand ROW_WIDTH / 6 apart.
ROW_WIDTH = 600


def cell():
    # Cloned for every slot; the original stays hidden.
    return layout("badge_tmp", (0, 0), (100, 100), visible=False, anchor=[0.5, 0.5], children=[
        image("badge_tmp", (50, 50), (90, 90), "Image/icon_circle_1.png"),
        image("nature_icon", (50, 50), (100, 100), "Image/huanshenkuang1.png"),
        image("lv_Image", (30, 12), (30, 18), "tvUI/lv.png"),
        atlas("lv", (62, 12), "1", "tvUI/num_atlas.png", (14, 20)),
        atlas("quality_num", (80, 88), "0", "tvUI/star_atlas.png", (16, 16)),
        layout("disable_layout", (0, 0), (100, 100), visible=False, backgroundColour=[0, 0, 0],
               backgroundOpacity=128),
    ])


def panel(name, x, breaks=False, stars=False):
    # One preview panel: level labels, experience bar, gains, skill, chance, gold and the buttons.
    children = [
        label("lv_old", (120, 250), "0", 24),
        label("lv_new", (300, 250), "0", 24),
        image("expbar_bg", (320, 210), (500, 24), "tvUI/exp_bar_bg.png", [
            {"_type": "LoadingBar", "name": "expbar", "position": [0, 0],
             "anchor": [0.5, 0.5], "size": [490, 16], "texture": "tvUI/exp_bar.png",
             "percent": 0},
        ]),
        label("atk_new", (120, 170), "+0", 22),
        label("phy_new", (320, 170), "+0", 22),
        label("def_new", (520, 170), "+0", 22),
        label("skill_name", (120, 130), "", 22, anchor=[0, 0.5]),
        label("skill_lv", (270, 130), "", 22, anchor=[0, 0.5]),
        label("percent", (470, 130), "", 22),
        label("gold", (160, 40), "0", 22),
        label("gold_now", (160, 80), "0", 22),
        button("btn", (520, 50), (160, 70), "tvUI/btn_streng.png",
               title={"text": "强化", "fontSize": 28}),
        button("btn_select", (360, 50), (140, 70), "tvUI/btn_select.png",
               title={"text": "自动选择", "fontSize": 24}),
    ]
    if stars:
        children += [atlas("quality_old", (140, 290), "00000000", "tvUI/star_atlas.png", (16, 16)),
                     atlas("quality_now", (420, 290), "00000000", "tvUI/star_atlas.png", (16, 16))]
    if breaks:
        children += [image("break%d" % n, (80 + 40 * n, 290), (32, 32), "tvUI/break_mark.png")
                     for n in range(1, 6)]
    return layout(name, (x, 0), (640, 320), children)


def badgestreng():
    return layout("badgestreng_root", (0, 0), (640, 824), [
        # Anchored at its foot: grown by the extra height, it fills the grown root.
        image("back", (320, 0), (640, 824), "tvUI/streng_bg.png", anchor=(0.5, 0)),
        cell(),
        layout("info", (0, 520), (640, 220), [
            layout("main", (270, 110), (100, 100)),
            layout("m", (20, 0), (ROW_WIDTH, 100)),
        ]),
        image("alert", (320, 500), (600, 40), "tvUI/alert_strip.png", [
            label("label", (0, 0), "", 22),
        ]),
        panel("info_streng", 0),
        panel("info_update", -640, stars=True),
        panel("info_break", -640, breaks=True),
        image("top", (320, 790), (640, 68), "tvUI/top_bar.png", [
            button("back_btn", (-270, 0), (90, 56), "tvUI/btn_back.png"),
            image("guide", (250, 0), (56, 56), "tvUI/btn_guide.png"),
            label("label", (0, 0), "幻神强化", 30),
        ]),
    ])


def main():
    with open(os.path.join(OUT, "badgestreng.json"), "w", encoding="utf-8") as out:
        json.dump(badgestreng(), out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
