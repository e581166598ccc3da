#!/usr/bin/env python3
"""Writes the fixture layouts of the co-op screens into res/tavo/: the lobby (the top bar, the
stamina panel, the two role columns with their wishes and the blessing label, the four badge slots
and the bottom buttons), the invitation popup (its box with the text, the countdown and the three
buttons) and the friend list (a scroll view three and a half rows high, which grows upwards on
taller screens below the top bar, its bar and row template). Positions follow the layout rules of res/tavo/README.md: inside a layout from its
lower-left corner, inside any other widget from its anchor point."""
import json
import os

from campaign_layouts import atlas, bar, button, image, label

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


def invite_alert():
    box = image("img_bg", (320, 480), (520, 320), "tvUI/alert_bg.png", [
        label("lb_content", (0, 60), "", 24, area=[460, 120]),
        label("lb_time", (0, -20), "响应时间 00:00:30", 22),
        button("ok_btn", (-120, -110), (160, 64)),
        button("cancel_btn", (120, -110), (160, 64)),
        button("unInvite_btn", (0, -110), (160, 64)),
    ])
    return {"_type": "Layout", "name": "inviteAlert_root", "size": [640, 960], "children": [box]}


def friend_row():
    # A layout 600 x 140: its children stand from its lower-left corner; the head's panel is the
    # 103 x 103 square the masked head is centred in.
    online = {"_type": "Layout", "name": "onlinePanel", "position": [480, 80], "size": [100, 40],
              "children": [
                  image("offline_bg", (50, 20), (100, 40), "tvUI/offline_bg.png"),
                  image("online_bg", (50, 20), (100, 40), "tvUI/online_bg.png"),
                  label("state", (50, 20), "在线", 20),
              ]}
    return {"_type": "Layout", "name": "scroll_temp", "position": [20, 0], "size": [600, 140],
            "touch": True, "backgroundColour": [40, 30, 20], "backgroundOpacity": 120,
            "children": [
                {"_type": "Layout", "name": "panel", "position": [20, 18], "size": [103, 103],
                 "touch": True},
                label("Label_name", (220, 100), "", 26),
                atlas("AtlasLabel_lv", (340, 100)),
                label("Label_qinmidu_num", (220, 40), "0", 22),
                label("Label_pvp", (400, 40), "", 22),
                online,
            ]}


def invite_friend():
    return {"_type": "Layout", "name": "invite_friend_root", "size": [640, 824], "children": [
        image("list_bg", (320, 290), (630, 560), "tvUI/list_bg.png"),
        {"_type": "ScrollView", "name": "scroll", "position": [10, 20], "size": [620, 540],
         "direction": "vertical", "innerSize": [620, 540]},
        image("scroll_bg", (630, 290), (8, 520), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 0), (8, 120), "tvUI/scroll_bar.png")]),
        friend_row(),
        image("top_bar", (0, 780), (640, 70), "tvUI/top_bar.png", [
            label("label", (320, 0), "邀请好友", 32),
            button("back_btn", (60, 0), (100, 56)),
            button("guide_btn", (580, 0), (60, 56)),
        ], anchor=[0, 0.5]),
    ]}


def main():
    for name, layout in (("coupe_pve_confirm2", coupe_pve_confirm2()),
                         ("invite_alert", invite_alert()), ("invite_friend", invite_friend())):
        path = os.path.join(OUT, name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump(layout, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
