#!/usr/bin/env python3
"""Writes the fixture layouts of the older team screens into res/tavo/: the older team hub (team),
the older team editor (teamgroup), its member strip (memberList) and the role list (role_list).
Positions follow the layout rules of res/tavo/README.md: inside a layout or scroll view from its
lower-left corner, inside any other widget from its anchor point."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")


def image(name, pos, size, texture, children=None, anchor=(0.5, 0.5), **extra):
    node = {"_type": "ImageView", "name": name, "position": list(pos), "anchor": list(anchor),
            "size": list(size), "texture": texture, "scale9": True}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def label(name, pos, text, size=24, anchor=(0.5, 0.5), **extra):
    node = {"_type": "Label", "name": name, "position": list(pos), "anchor": list(anchor),
            "text": text, "fontSize": size}
    node.update(extra)
    return node


def button(name, pos, size, texture, children=None, **extra):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "scale9": True, "touch": True,
            "textures": [texture, texture, ""]}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def layout(name, pos, size, children=None, **extra):
    node = {"_type": "Layout", "name": name, "position": list(pos), "size": list(size)}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def scroll_bar(pos, height):
    return image("scroll_bg", pos, (8, height), "tvUI/scroll_bg.png",
                 [image("scroll_bar", (0, 0), (8, 80), "tvUI/scroll_bar.png")])


def ticker_bar(height, count_pos, label_pos):
    # The count on the left, the tips running through a clipped strip beside it.
    return layout("bottom_bar", (0, 0), (640, height), [
        image("bar_bg", (320, height / 2), (640, height), "tvUI/bottom_bar.png"),
        label("char_num", count_pos, "成员数量0", 22),
        layout("layout", (170, 0), (470, 40), [
            label("label", label_pos, "", 20, anchor=(0, 0.5)),
        ], clipping=True),
    ])


def team():
    # Authored for the main scene's band on a 960 screen (721 high), which it fills.
    btn_tmp = button("btn_tmp", (280, 60), (560, 110), "tvUI/dwBar_bg.png", [
        image("image", (0, 0), (320, 70), "text/text001.png"),
        label("label", (0, -40), "", 20),
    ], visible=False)
    scroll = {"_type": "ScrollView", "name": "scroll", "position": [40, 110], "size": [560, 540],
              "direction": "vertical", "children": [btn_tmp]}
    return layout("team_root", (0, 0), (640, 721), [
        layout("bg", (0, 0), (640, 721), backgroundColour=[40, 30, 60], backgroundOpacity=255),
        scroll,
        scroll_bar((610, 380), 540),
        button("btn1", (130, 55), (200, 80), "tvUI/btn_red.png",
               [label("label", (0, 0), "出售", 24)]),
        button("btn2", (510, 55), (200, 80), "tvUI/btn_blue.png",
               [label("label", (0, 0), "幻神一览", 24)]),
        image("top_bar", (0, 691), (640, 60), "tvUI/topBar.png",
              [label("lable", (320, 0), "队伍", 28)], anchor=(0, 0.5)),
    ])


def attr(n, x):
    rows = []
    for i, (kind, picture) in enumerate((("gong", "atk"), ("fang", "def"), ("ti", "hp"))):
        y = 70 - i * 25
        rows.append(image(kind + "_img", (30, y), (22, 22), "tvUI/icon_%s.png" % picture))
        rows.append(label(kind + "_label_1", (90, y), "0", 20))
    return layout("attr%d" % n, (x, 0), (200, 90), rows)


def teamgroup():
    team_tmp = layout("team_tmp", (0, 0), (600, 220), [
        image("char_%d" % n, (100 + (n - 1) * 200, 110), (130, 180), "tvUI/char_bg.png")
        for n in (1, 2, 3)
    ], visible=False)
    team_bg = layout("team_bg", (20, 480), (600, 420), [
        image("panel_bg", (300, 210), (600, 420), "tvUI/team_bg.png"),
        {"_type": "PageView", "name": "team", "position": [0, 140], "size": [600, 220]},
        {"_type": "LabelAtlas", "name": "team_page_tmp", "position": [0, 0], "anchor": [0.5, 0.5],
         "text": "1", "charMap": "tvUI/page_dot.png", "itemSize": [20, 20], "startChar": "0"},
        layout("team_page", (225, 115), (150, 20)),
        label("team_name", (300, 390), "队伍1", 26),
        image("leader", (60, 390), (80, 30), "tvUI/leader.png"),
        label("fans_name", (60, 18), "粉丝", 20),
        label("fans", (140, 18), "0", 20),
        label("skill_name", (300, 18), "无", 20),
        label("skill_des", (470, 18), "", 18),
        image("bg", (300, 80), (600, 90), "tvUI/attr_bg.png", [
            layout("panel", (-300, -45), (600, 90), [attr(1, 0), attr(2, 200), attr(3, 400)]),
        ]),
    ])
    return layout("teamgroup_root", (0, 0), (640, 960), [
        team_tmp,
        team_bg,
        image("top", (0, 930), (640, 60), "tvUI/topBar.png",
              [label("label", (320, 0), "队伍编辑", 28)], anchor=(0, 0.5)),
        button("back_btn", (50, 930), (80, 50), "tvUI/back_btn.png"),
        button("guide", (590, 930), (60, 50), "tvUI/guide_btn.png"),
        button("sort_btn", (490, 930), (100, 50), "tvUI/btn_blue.png",
               [label("label", (0, 0), "排序", 22)]),
    ])


def member_list():
    # Authored 90 higher than it shows on a 960 screen: the strip sizes itself by the screen
    # height less 1050.
    scroll = {"_type": "ScrollView", "name": "scroll", "position": [0, 50], "size": [620, 410],
              "direction": "vertical"}
    return layout("memberList_root", (0, 0), (640, 560), [
        image("memberlist_bg", (320, 280), (640, 560), "tvUI/member_bg.png"),
        image("bg", (320, 255), (620, 410), "tvUI/member_inner.png"),
        scroll,
        scroll_bar((630, 255), 400),
        ticker_bar(50, (80, 25), (405, 20)),
    ])


def role_list():
    scroll = {"_type": "ScrollView", "name": "scroll", "position": [20, 110], "size": [600, 420],
              "direction": "vertical"}
    return layout("role_list_root", (0, 0), (640, 960), [
        layout("bg", (0, 0), (640, 960), backgroundColour=[30, 40, 60], backgroundOpacity=255),
        scroll,
        scroll_bar((628, 320), 400),
        ticker_bar(100, (80, 70), (440, 18)),
        button("top_bar", (320, 930), (640, 60), "tvUI/topBar.png",
               [label("label", (0, 0), "使者", 28)]),
        button("back_btn", (50, 930), (80, 50), "tvUI/back_btn.png"),
    ])


def main():
    for name, tree in (("team", team()), ("teamgroup", teamgroup()), ("memberList", member_list()),
                       ("role_list", role_list())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
