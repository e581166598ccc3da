#!/usr/bin/env python3
"""Writes the fixture layouts of the team hub's menu (team2) and of the team badge assignment
(huizhang) into res/tavo/. Positions follow the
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


def layout(name, pos, size, children=None, **extra):
    node = {"_type": "Layout", "name": name, "position": list(pos), "size": list(size)}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def label(name, pos, text, size=22, **extra):
    node = {"_type": "Label", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "fontSize": size}
    node.update(extra)
    return node


def atlas(name, pos, text, char_map, item):
    return {"_type": "LabelAtlas", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "charMap": char_map, "itemSize": list(item), "startChar": "0"}


def button(name, pos, size, texture, title="", **extra):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "touch": True, "scale9": True,
            "textures": [texture, texture, ""]}
    if title:
        node["title"] = {"text": title, "fontSize": 22}
    node.update(extra)
    return node


def arrow(name, x):
    return layout(name, (x, 0), (40, 80), [
        image("img1", (20, 40), (40, 80), "tvUI/arrow.png", [
            image("light", (0, 0), (40, 80), "tvUI/arrow_light.png")]),
        image("img2", (20, 40), (40, 80), "tvUI/arrow.png", [
            image("light", (0, 0), (40, 80), "tvUI/arrow_light.png", visible=False)]),
    ])


def stat(name, y, title):
    # A stats row of the lower panel: its title and the figure label `text`.
    return image(name, (170, y), (300, 36), "tvUI/prop_bg.png",
                 [label("title", (-100, 0), title), label("text", (60, 0), "0")])


def huizhang():
    # One role page: the role's own part (`char`) on the left, the badge and the panels (`info`)
    # on the right. The screen copies it once per role of the team.
    char = layout("char", (0, 0), (300, 420), [
        image("member_icon", (150, 250), (220, 300), "role/card_role_default.jpg"),
        label("name", (150, 395), "", 26),
        label("lv_num", (60, 100), "Lv.1"),
        atlas("charm", (150, 70), "", "tvUI/star_atlas.png", (24, 24)),
        label("atk_num", (60, 30), "0"),
        label("def_num", (150, 30), "0"),
        label("phy_num", (240, 30), "0"),
        layout("badge_pos", (200, 110), (100, 100)),
    ])
    prop_panel = layout("prop_panel", (0, 0), (340, 220), [
        stat("info_atk", 190, "攻击"), stat("info_def", 140, "防御"), stat("info_hp", 90, "生命"),
        stat("info_fans", 40, "粉丝"),
    ])
    skill_panel = layout("skill_panel", (0, 0), (340, 220), [
        label("skill_%d" % n, (170, 220 - 40 * n), "无") for n in range(1, 6)], visible=False)
    info = layout("info", (300, 0), (340, 420), [
        label("badge_name", (170, 390), "", 26),
        label("nature_text", (60, 345), "属性"),
        label("nature", (140, 345), ""),
        label("skill_text", (60, 305), "技能"),
        label("skill", (200, 305), ""),
        button("prop_btn", (90, 255), (150, 50), "tvUI/tab.png", "属性"),
        button("skill_btn", (250, 255), (150, 50), "tvUI/tab.png", "技能"),
        prop_panel, skill_panel,
    ])
    role_panel_tmp = layout("role_panel_tmp", (0, 0), (640, 420), [char, info], visible=False)
    badge_tmp = image("badge_tmp", (50, 50), (100, 100), "Image/huanshenkuang1.png", [
        image("icon", (0, 0), (84, 84), "Image/icon_circle_1.png"),
        atlas("lv", (-20, -38), "1", "tvUI/lv_num.png", (14, 20)),
        atlas("quality_num", (30, 38), "1", "tvUI/quality_num.png", (14, 20)),
    ], visible=False, touch=True)
    top = image("top", (0, 900), (640, 60), "tvUI/topBar.png",
                [label("label", (320, 0), "幻神搭配", 28)], anchor=(0, 0.5))
    return layout("huizhang_root", (0, 0), (640, 960), children=[
        {"_type": "PageView", "name": "role_page", "position": [0, 450], "size": [640, 420]},
        layout("jt_effect", (0, 620), (640, 80), [arrow("left", 0), arrow("right", 600)]),
        role_panel_tmp, badge_tmp, top,
        button("back_btn", (590, 900), (90, 50), "tvUI/btn_back.png", "返回"),
        button("sort_btn", (90, 420), (150, 50), "tvUI/btn_ok.png", "完成"),
        button("guide", (560, 420), (60, 60), "tvUI/btn_guide.png"),
    ])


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
                    [{"_type": "Label", "name": "label", "position": [320, 0], "anchor": [0.5, 0.5],
                      "text": "队伍", "fontSize": 28}], anchor=(0, 0.5))
    return {"_type": "Layout", "name": "team2_root", "position": [0, 0], "size": [640, 824],
            "children": [scroll, scroll_bg, top_bar]}


def main():
    for name, tree in (("team2", team2()), ("huizhang", huizhang())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
