#!/usr/bin/env python3
"""Writes the fixture layout of the team confirmation before a campaign battle into res/tavo/:
the top bar with the point's name, the team container (the page view of the teams, the strip of
page buttons, the blessing area with the two heads and their eight wish icons, the buff label and
the two change buttons), the bottom bar (stamina, the start button and the two mode buttons), and
the two templates cloned at opening: a strip button and a team page with four badge slots.
The root lays its two big parts out relatively from its bottom edge, so that a host's extra
height and a tall screen move them by their bottom margins. Positions follow the layout rules of
res/tavo/README.md: inside a layout from its lower-left corner, inside any other widget from its
anchor point."""
import json
import os

from campaign_layouts import atlas, bar, button, image, label

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")


def top_bar():
    # The root is as tall as the hub leaves between its bars: the bar keeps to its top edge.
    return image("top_bar", (0, 0), (640, 70), "tvUI/top_bar.png", [
        label("name", (320, 0), "关卡", 32),
        button("back_btn", (60, 0), (100, 56)),
    ], anchor=[0, 0.5], layoutParameter={"align": "parentTopLeft", "margin": [0, 0, 0, 0]})


def wish(side, index):
    # Two rows of four under each head: side 1 on the left half, side 2 on the right.
    x = (40 if side == 1 else 360) + 70 * (index - 1)
    return image("wish_%d_%d" % (side, index), (x, 40), (56, 56), "item/icon_type_1.png",
                 [label("name", (40, 0), "", 16)])


def page_tmp():
    children = [
        image("Image_58", (320, 95), (640, 190), "tvUI/team_bg.png"),
        image("head_1", (90, 125), (90, 90), "Image/head_0.png",
              [image("top", (0, 0), (94, 94), "tvUI/head_top.png")]),
        image("head_2", (410, 125), (90, 90), "Image/head_0.png",
              [image("top", (0, 0), (94, 94), "tvUI/head_top.png")]),
        {"_type": "Layout", "name": "layout_1", "position": [0, 10], "size": [320, 60]},
        {"_type": "Layout", "name": "layout_2", "position": [320, 10], "size": [320, 60]},
        label("team", (320, 175), "队伍1", 24),
    ]
    children += [wish(side, i) for side in (1, 2) for i in range(1, 5)]
    return {"_type": "Layout", "name": "page_tmp", "position": [0, 60], "size": [640, 190],
            "children": children}


def bottom():
    return {"_type": "Layout", "name": "bottom", "position": [0, 0], "size": [640, 60],
            "children": [
                label("lab", (320, 30), "", 22),
                button("btn_1", (60, 30), (100, 50)),
                button("btn_2", (580, 30), (100, 50)),
            ]}


def team_container():
    # Between the top bar and the bottom bar at the design height (the root is 721 high there).
    return {"_type": "Layout", "name": "team_container", "size": [640, 540],
            "layoutParameter": {"align": "parentLeftBottom", "margin": [0, 0, 0, 110]},
            "children": [
                {"_type": "PageView", "name": "pageview", "position": [0, 290],
                 "size": [640, 250], "clipping": True},
                {"_type": "Layout", "name": "page_panel", "position": [107, 255],
                 "size": [426, 30]},
                page_tmp(),
                bottom(),
            ]}


def bottom_bar():
    active = image("activeBg", (200, 80), (360, 40), "tvUI/active_bg.png", [
        label("lb_nowActive", (-150, 0), "0", 22),
        label("lb_totalActive", (-100, 0), "/0", 22),
        bar("progressBar", (30, 0), (160, 20)),
        label("lb_time", (140, 0), "00:00", 22),
    ])
    return {"_type": "Layout", "name": "bottom_bar", "size": [640, 110],
            "layoutParameter": {"align": "parentLeftBottom", "margin": [0, 0, 0, 0]},
            "children": [
                active,
                button("danren", (90, 30), (150, 50), [label("text", (0, 0), "单人", 24)]),
                button("shuangren", (260, 30), (150, 50), [label("text", (0, 0), "双人", 24)]),
                button("begin", (530, 55), (180, 90)),
            ]}


def slot(index):
    level = {"_type": "Layout", "name": "layout", "position": [-70, -70], "size": [140, 40],
             "children": [
                 image("bg1", (35, 30), (70, 20), "tvUI/star_bg.png"),
                 image("bg2", (105, 10), (70, 20), "tvUI/lv_bg.png"),
                 atlas("star", (35, 30)),
                 label("lv", (85, 10), "Lv", 18),
                 label("lv_num", (115, 10), "1", 18),
             ]}
    return image("charBg_%d" % index, (80 + 160 * (index - 1), 125), (140, 140),
                 "tvUI/badge_bg.png", [
                     image("head", (0, 0), (120, 120), "Image/icon_npc_0.png"),
                     image("add", (0, 0), (60, 60), "tvUI/add.png"),
                     level,
                 ], touch=True)


def team_confirm2():
    strip = {"_type": "Layout", "name": "team_page_tmp", "position": [0, 0], "size": [80, 30],
             "children": [
                 image("img_0", (40, 15), (70, 24), "tvUI/page_off.png"),
                 image("img_1", (40, 15), (70, 24), "tvUI/page_on.png", visible=False),
             ]}
    page = {"_type": "Layout", "name": "team_tmp", "position": [0, 0], "size": [640, 250],
            "children": [slot(i) for i in range(1, 5)]}
    return {"_type": "Layout", "name": "teamConfirm_root", "size": [640, 721],
            "layoutType": "relative",
            "children": [team_container(), bottom_bar(), strip, page, top_bar()]}


def main():
    path = os.path.join(OUT, "teamConfirm2.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(team_confirm2(), out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
