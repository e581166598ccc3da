#!/usr/bin/env python3
"""Writes the fixture layout of the team hub's menu (team2) into res/tavo/. Positions follow the
layout rules of res/tavo/README.md: inside a layout or scroll view from its lower-left corner,
inside any other widget from its anchor point."""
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


def team2():
    # The template button: the icon on the left, the text image beside it.
    btn_tmp = {"_type": "Button", "name": "btn_tmp", "position": [320, 60], "anchor": [0.5, 0.5],
               "size": [560, 110], "touch": True, "scale9": True,
               "textures": ["tvUI/dwBar_bg.png", "tvUI/dwBar_bg.png", ""], "visible": False,
               "children": [
                   image("img_icon", (-200, 0), (96, 96), "text/dwBarIcon01.png"),
                   image("img_info", (40, 0), (280, 60), "text/dwBarText01.png"),
               ]}
    scroll = {"_type": "ScrollView", "name": "scroll", "position": [0, 0], "size": [640, 824],
              "direction": "vertical", "children": [btn_tmp]}
    scroll_bg = image("scroll_bg", (630, 412), (8, 640), "tvUI/scroll_bg.png",
                      [image("scroll_bar", (0, 0), (8, 80), "tvUI/scroll_bar.png")])
    top_bar = image("topBar", (0, 800), (640, 60), "tvUI/topBar.png",
                    [{"_type": "Label", "name": "label", "position": [0, 0], "anchor": [0.5, 0.5],
                      "text": "队伍", "fontSize": 28}], anchor=(0, 0.5))
    return {"_type": "Layout", "name": "team2_root", "position": [0, 0], "size": [640, 824],
            "children": [scroll, scroll_bg, top_bar]}


def main():
    for name, tree in (("team2", team2()),):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
