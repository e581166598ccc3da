#!/usr/bin/env python3
"""Writes the fixture layouts of the blessing role picker (adjutant_select) and of the team editor
(teamgroup2) into res/tavo/. Positions follow the layout rules of res/tavo/README.md: inside a
layout, scroll view or page view from its lower-left corner, inside any other widget from its
anchor point."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")


def layout(name, pos, size, children=None, **extra):
    node = {"_type": "Layout", "name": name, "position": list(pos), "size": list(size)}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def image(name, pos, size, texture, children=None, anchor=(0.5, 0.5), **extra):
    node = {"_type": "ImageView", "name": name, "position": list(pos), "anchor": list(anchor),
            "size": list(size), "texture": texture, "scale9": True}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def label(name, pos, text, size=24, **extra):
    node = {"_type": "Label", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "fontSize": size}
    node.update(extra)
    return node


def atlas(name, pos, text, char_map, item):
    return {"_type": "LabelAtlas", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "charMap": char_map, "itemSize": list(item), "startChar": "0"}


def button(name, pos, size, texture, children=None, **extra):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "touch": True, "scale9": True,
            "textures": [texture, texture, ""]}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def top_bar(title, name="topBar"):
    # Kept at the top of a root that grows with the screen. Anchored at its left middle, as its
    # entrance (setBackButtonAndEnter) sets it: its children stand from that point.
    return image(name, (0, 681), (640, 80), "tvUI/top_bar.png", [
        button("back_btn", (60, 0), (90, 70), "tvUI/btn_back.png"),
        button("guide_btn", (580, 0), (70, 70), "tvUI/btn_guide.png"),
        label("label", (320, 0), title, 30),
    ], anchor=(0, 0.5), layoutParameter=TOP)


TOP = {"align": "parentTopCenter", "margin": [0, 0, 0, 0]}
BOTTOM_LEFT = {"align": "parentLeftBottom", "margin": [0, 0, 0, 0]}


# ---- The blessing role picker: a sub-screen between the hub's bars (640 x 721) -----------------

def picker_row():
    # A 600 x 130 row: the head area on the left, the body with the name, the intimacy level, the
    # blessing buff and the wish line (a clipping frame of 400 holding the moving strip).
    body = image("Image_adjutant", (370, 65), (440, 124), "tvUI/adjutant_bg.png", [
        label("Label_name", (-110, 38), "", 26),
        label("shadow", (121, 37), "", 22, fillColour=[0, 0, 0]),
        label("lab_lv", (120, 38), "", 22),
        label("label", (-110, 4), "", 22),
        layout("layout", (-200, -56), (400, 40), [
            layout("layout", (0, 0), (0, 40)),
        ], clipping=True),
        image("lv_image", (170, 4), (40, 40), "tvUI/lv_bg.png"),
        label("lv", (170, 4), "", 20),
        image("jianglin", (-190, 38), (40, 40), "tvUI/jianglin.png", visible=False),
    ], touch=True)
    return layout("tmp", (320, 70), (600, 130), [
        image("row_bg", (300, 65), (600, 130), "tvUI/row_bg.png"),
        layout("layout", (20, 12), (106, 106)),
        layout("touch", (20, 12), (106, 106), touch=True),
        body,
    ], anchor=[0.5, 0.5], visible=False)


def adjutant_select():
    return layout("adjutant_select", (0, 0), (640, 721), layoutType="relative", children=[
        layout("list_bg", (0, 0), (640, 613), layoutParameter=BOTTOM_LEFT, children=[
            image("bg", (320, 306), (640, 613), "tvUI/list_bg.png"),
            {"_type": "ScrollView", "name": "scroll", "position": [10, 10], "size": [610, 590],
             "touch": True, "direction": "vertical", "innerSize": [610, 590]},
            image("scroll_bg", (628, 10), (8, 590), "tvUI/scrollBg.png", [
                image("scroll_bar", (0, 295), (8, 60), "tvUI/scrollBar.png", anchor=(0.5, 1)),
            ], anchor=(0.5, 0)),
        ]),
        top_bar("选择使者"),
        picker_row(),
    ])


# ---- The team editor: a sub-screen between the hub's bars (640 x 721) ---------------------------

def slot(i):
    # A 140 x 380 slot: the badge figure, the add sign and the stats panel below.
    return image("charBg_%d" % i, (75 + 150 * (i - 1), 200), (140, 380), "tvUI/slot_bg.png", [
        image("head", (0, 30), (130, 280), "tavo/Default/image.png", touch=True),
        image("add", (0, 0), (60, 60), "tvUI/add_sign.png"),
        layout("layout", (-65, -188), (130, 100), [
            label("star", (65, 88), "", 18),
            label("lv_num", (65, 66), "", 20),
            label("gong_num", (65, 44), "", 18),
            label("fang_num", (65, 26), "", 18),
            label("xue_num", (65, 8), "", 18),
        ]),
    ], touch=True)


def wish_icons(s, x):
    return [image("wish_%d_%d" % (s, k), (x, 165 - 36 * (k - 1)), (32, 32), "item/icon_type_1.png",
                  [label("info", (16, 0), "", 18, anchor=[0, 0.5])], visible=False)
            for k in range(1, 5)]


def teamgroup2():
    indicator = layout("team_page_tmp", (0, 0), (40, 30), [
        image("img_0", (20, 15), (24, 24), "tvUI/page_dot.png"),
        image("img_1", (20, 15), (24, 24), "tvUI/page_dot_on.png", visible=False),
    ], visible=False)
    leader = layout("leader_panel", (0, 0), (640, 236), layoutParameter=BOTTOM_LEFT, children=[
        label("lb_duiwu", (320, 222), "", 26),
        layout("page_panel", (220, 190), (200, 26)),
        image("head_1", (100, 115), (130, 150), "role/girl.png", visible=False),
        image("head_2", (540, 115), (130, 150), "role/girl.png", visible=False),
        layout("layout_wish_1", (170, 45), (150, 140)),
        layout("layout_wish_2", (320, 45), (150, 140)),
    ] + wish_icons(1, 190) + wish_icons(2, 340) + [
        image("bottom", (320, 22), (640, 44), "tvUI/leader_bottom.png", [
            label("lab", (0, 0), "", 22),
            button("change_1", (-250, 0), (90, 40), "tvUI/btn_change.png"),
            button("change_2", (250, 0), (90, 40), "tvUI/btn_change.png"),
        ]),
    ])
    return layout("teamgroup2", (0, 0), (640, 721), layoutType="relative", children=[
        image("bg", (320, 360), (640, 721), "tvUI/team_bg.png",
              layoutParameter={"align": "centerInParent"}),
        layout("team_panel", (0, 236), (640, 405), layoutParameter={
            "align": "parentTopLeft", "margin": [0, 80, 0, 0]}, children=[
            indicator,
            {"_type": "PageView", "name": "team", "position": [20, 0], "size": [600, 400],
             "touch": True},
        ]),
        layout("team_tmp", (0, 0), (600, 400), [slot(i) for i in range(1, 5)], visible=False),
        leader,
        top_bar("队伍", "top"),
    ])


def main():
    for name, tree in (("adjutant_select", adjutant_select()), ("teamgroup2", teamgroup2())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
