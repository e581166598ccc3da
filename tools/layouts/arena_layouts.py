#!/usr/bin/env python3
"""Writes the fixture layouts of the arena screens into res/tavo/: the arena hub and its tab bar.
Positions follow the layout rules of res/tavo/README.md: inside a layout from its lower-left
corner, inside any other widget from its anchor point."""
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


def button(name, pos, size, children=None, **extra):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "touch": True, "scale9": True,
            "textures": ["tvUI/btn01.png", "tvUI/btn02.png", "tvUI/btn03.png"]}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def badge_cell():
    # Anchored at its lower-left corner: slot j stands 105 x (j - 1) + 5 from the row's left.
    return image("badge_tmp", (5, 5), (100, 100), "Image/icon_circle_bg.png", [
        image("icon", (50, 50), (90, 90), "Image/icon_circle_1.png"),
        image("frame", (50, 50), (100, 100), "Image/huanshenkuang1.png"),
        label("lv", (80, 15), "1", 20),
        {"_type": "LabelAtlas", "name": "quality", "position": [15, 85], "anchor": [0.5, 0.5],
         "text": "1", "charMap": "tvUI/num_quality.png", "itemSize": [14, 20], "startChar": "0"},
    ], anchor=[0, 0], visible=False)


def wish(n):
    return image("wish_" + str(n), (80 + 120 * (n - 1), 150), (70, 70),
                 "item/icon_type_001.png", [label("label", (0, -50), "", 18)])


def main_panel():
    return {"_type": "Layout", "name": "main_panel", "position": [0, 0], "size": [640, 730],
            "children": [
                label("name", (160, 680), "新兵", 30),
                label("winlose", (480, 680), "0胜 0败", 24),
                label("pvpCnt", (160, 640), "0", 22),
                label("needCnt", (480, 640), "升级所需0", 22),
                {"_type": "LoadingBar", "name": "bar", "position": [320, 605],
                 "anchor": [0.5, 0.5], "size": [560, 20], "texture": "tvUI/bar.png",
                 "percent": 0},
                {"_type": "Layout", "name": "badgeList", "position": [105, 450],
                 "size": [430, 110], "children": [badge_cell()]},
                image("head", (320, 320), (180, 180), "tvUI/photo_default.png", touch=True),
                button("btn_1", (160, 320), (100, 56)),
                button("btn_2", (480, 320), (100, 56)),
                wish(1), wish(2), wish(3), wish(4),
                image("bottom", (320, 70), (600, 50), "tvUI/buff_bg.png",
                      [label("text", (300, 25), "", 22)]),
                button("team_btn", (160, 20), (200, 60)),
                button("start_btn", (480, 20), (200, 60)),
            ]}


def arena():
    return {"_type": "Layout", "name": "arena_root", "size": [640, 810], "children": [
        image("bg", (320, 405), (640, 810), "tvUI/arena_bg.jpg"),
        main_panel(),
        # Anchored at its left middle (its entrance drops it in): children stand from that point.
        image("top_bar", (0, 775), (640, 70), "tvUI/top_bar.png", [
            label("label", (320, 0), "竞技场", 32),
            button("back_btn", (60, 0), (100, 56)),
        ], anchor=[0, 0.5]),
    ]}


def arena_bottom():
    return {"_type": "Layout", "name": "arena_bottom_root", "size": [640, 150], "children": [
        image("tab_bg", (320, 75), (640, 150), "tvUI/tab_bg.png"),
        button("battle", (110, 70), (180, 90)),
        button("rank", (320, 70), (180, 90)),
        button("reward", (530, 70), (180, 90)),
    ]}


def main():
    for name, tree in (("arena", arena()), ("arena_bottom", arena_bottom())):
        path = os.path.join(OUT, name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
