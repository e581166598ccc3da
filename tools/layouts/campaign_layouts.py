#!/usr/bin/env python3
"""Writes the fixture layout of the chapter list into res/tavo/. Positions follow the layout rules
of res/tavo/README.md: inside a layout or scroll view from its lower-left corner, inside any other
widget from its anchor point."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")


def image(name, pos, size, texture, children=None, **extra):
    node = {"_type": "ImageView", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "texture": texture, "scale9": True}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def label(name, pos, text, size=26, **extra):
    node = {"_type": "Label", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "fontSize": size}
    node.update(extra)
    return node


def row(name, children):
    return {"_type": "Button", "name": name, "position": [320, 700], "anchor": [0.5, 0.5],
            "size": [600, 125], "touch": True, "scale9": True, "visible": False,
            "textures": ["tvUI/quest_bg.png", "tvUI/quest_bg.png", ""], "children": children}


def main_line_row():
    return row("btn_tmp", [
        image("img_icon", (-220, 0), (110, 110), "battle/icon_map_1.png"),
        label("label_name", (-40, 30), "章节"),
        label("label_judian", (200, 30), "0", 24),
        image("img_nature", (-100, -28), (40, 40), "dispel/shui.png"),
        label("label_nature", (-40, -28), "属性", 22),
        image("clear_label", (220, -30), (90, 40), "tvUI/quest_clear.png"),
        image("new_label", (255, 42), (64, 40), "tvUI/quest_new.png"),
        image("special", (-265, 42), (64, 40), "tvUI/quest_special.png"),
    ])


def limited_row():
    return row("btn_tmp_limit", [
        image("img_icon", (-220, 0), (110, 110), "battle/icon_map_1001.png"),
        label("label_name", (-40, 32), "章节"),
        label("label_desc", (40, -2), "", 20, area=[360, 30], hAlign="left"),
        label("label_time", (40, -36), "", 22),
    ])


def key_panel():
    return {"_type": "Layout", "name": "key_panel", "position": [0, 110], "size": [640, 90],
            "backgroundColour": [20, 20, 40], "backgroundOpacity": 180, "children": [
                image("icon_wuzi", (60, 45), (60, 60), "item/item_1001.png"),
                label("label_wuzishi", (150, 60), "×0"),
                label("label_wuziTime", (150, 25), "00:00:00", 22),
                image("icon_caifu", (380, 45), (60, 60), "item/item_1002.png"),
                label("label_caifushi", (470, 60), "×0"),
                label("label_caifuTime", (470, 25), "00:00:00", 22),
                {"_type": "Button", "name": "liquBtn", "position": [590, 45],
                 "anchor": [0.5, 0.5], "size": [80, 50], "scale9": True,
                 "textures": ["tvUI/btn01.png", "tvUI/btn02.png", ""]},
            ]}


def battlequest():
    return {"_type": "Layout", "name": "battlequest_root", "size": [640, 824], "children": [
        {"_type": "ScrollView", "name": "scroll", "position": [0, 0], "size": [640, 824],
         "direction": "vertical", "innerSize": [640, 824],
         "children": [main_line_row(), limited_row()]},
        image("scroll_bg", (630, 412), (8, 640), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 0), (8, 120), "tvUI/scroll_bar.png")]),
        key_panel(),
    ]}


def main():
    path = os.path.join(OUT, "battlequest.json")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(battlequest(), out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
