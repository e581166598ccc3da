#!/usr/bin/env python3
"""Writes the fixture layout of the co-op lobby into res/tavo/: the top bar, the stamina panel,
the two role columns with their wishes and the blessing label, the four badge slots and the bottom
buttons. Positions follow the layout rules of res/tavo/README.md: inside a layout from its
lower-left corner, inside any other widget from its anchor point."""
import json
import os

from campaign_layouts import bar, button, image, label

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")


def top_bar():
    return image("top_bar", (0, 780), (640, 70), "tvUI/top_bar.png", [
        label("name", (320, 0), "双人关卡", 32),
        button("back_btn", (60, 0), (100, 56)),
    ], anchor=[0, 0.5])


def stamina():
    return image("activeBg", (320, 720), (600, 40), "tvUI/active_bg.png", [
        label("lb_nowActive", (-220, 0), "0", 22),
        label("lb_totalActive", (-170, 0), "/0", 22),
        bar("progressBar", (-120, 0), (300, 20)),
        label("lb_time", (240, 0), "00:00", 22),
    ])


def wish(side, index):
    return image("wish_%d_%d" % (side, index), (-150 + 100 * index, -110), (80, 80),
                 "item/icon_type_1.png", [label("name", (0, -50), "", 18)])


def column(side, x):
    return [
        image("head_%d" % side, (x, 560), (120, 120), "Image/head_0.png", touch=True),
        label("name_%d" % side, (x, 480), "", 24),
        button("btn_%d" % side, (x + 100, 560), (60, 50)),
    ]


def team_container():
    children = column(1, 160) + column(2, 480)
    for side, x in ((1, 160), (2, 480)):
        children.append(image("wishes_%d" % side, (x, 420), (300, 100), "tvUI/wish_bg.png",
                              [wish(side, i) for i in range(1, 5)]))
    children.append(label("lab", (320, 300), "", 22))
    return {"_type": "Layout", "name": "team_container", "position": [0, 0],
            "size": [640, 824], "children": children}


def slot(index):
    return image("charBg_%d" % index, (80 + 160 * (index - 1), 200), (140, 140),
                 "tvUI/badge_bg.png", [
                     image("head", (0, 0), (120, 120), "Image/icon_npc_0.png"),
                     image("add", (0, 0), (60, 60), "tvUI/add.png"),
                     {"_type": "Layout", "name": "layout", "position": [-70, -70],
                      "size": [140, 40], "children": [
                          label("star", (70, 30), "", 18),
                          label("lv_num", (110, 10), "1", 18),
                      ]},
                 ], touch=True)


def coupe_pve_confirm2():
    bottom = [button(name, (x, 60), (120, 64)) for name, x in (
        ("danren", 80), ("shuangren", 210), ("invite", 370), ("begin", 530),
        ("ready", 530), ("cancle", 530))]
    return {"_type": "Layout", "name": "coupePveConfirm_root", "size": [640, 824], "children": [
        team_container(),
        {"_type": "Layout", "name": "team_tmp", "position": [0, 0], "size": [640, 300],
         "children": [slot(i) for i in range(1, 5)]},
        stamina(),
        top_bar(),
    ] + bottom}


def main():
    path = os.path.join(OUT, "coupe_pve_confirm2.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(coupe_pve_confirm2(), out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
