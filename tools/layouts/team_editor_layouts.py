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


def top_bar(title):
    return image("topBar", (320, 784), (640, 80), "tvUI/top_bar.png", [
        button("back_btn", (-260, 0), (90, 70), "tvUI/btn_back.png"),
        button("guide_btn", (260, 0), (70, 70), "tvUI/btn_guide.png"),
        label("label", (0, 0), title, 30),
    ])


# ---- The blessing role picker: a sub-screen between the hub's bars (640 x 824) -----------------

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
    return layout("adjutant_select", (0, 0), (640, 824), [
        layout("list_bg", (0, 0), (640, 716), [
            image("bg", (320, 358), (640, 716), "tvUI/list_bg.png"),
            {"_type": "ScrollView", "name": "scroll", "position": [10, 10], "size": [610, 690],
             "touch": True, "direction": "vertical", "innerSize": [610, 690]},
            image("scroll_bg", (628, 10), (8, 690), "tvUI/scrollBg.png", [
                image("scroll_bar", (0, 345), (8, 60), "tvUI/scrollBar.png", anchor=(0.5, 1)),
            ], anchor=(0.5, 0)),
        ]),
        top_bar("选择使者"),
        picker_row(),
    ])


def main():
    for name, tree in (("adjutant_select", adjutant_select()),):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
