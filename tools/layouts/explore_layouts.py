#!/usr/bin/env python3
"""Writes the fixture layouts of the exploration screen (explore, a sub-screen between the hub's
bars, 640 x 824) and of its panel (explore_alert: the time choice and the result grid) into
res/tavo/. Positions follow the layout rules of res/tavo/README.md: inside a layout from its
lower-left corner, inside any other widget from its anchor point."""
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


def label(name, pos, text, size=24, outline=False, **extra):
    node = {"_type": "Label", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "fontSize": size}
    if outline:
        node["outline"] = {"colour": [0, 0, 0], "width": 2}
    node.update(extra)
    return node


def button(name, pos, size, texture, children=None, **extra):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "touch": True, "scale9": True,
            "textures": [texture, texture, ""]}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def quality_row():
    # Eight star frames, each holding its star, laid left to right from the row's corner.
    return layout("quality_layout", (-50, -12), (208, 24), [
        image("star_bg_%d" % i, (13 + 26 * (i - 1), 12), (24, 24), "tvUI/star_bg.png",
              [image("star", (0, 0), (20, 20), "tvUI/star.png")])
        for i in range(1, 9)
    ])


def explore():
    # The team row stands under the back bar, not across it.
    slots = [button("team_btn_%d" % i, (80 + 160 * (i - 1), 580), (150, 64),
                    "tvUI/explore_team_btn.png",
                    [label("label", (0, 0), "队伍%d" % i, 24, outline=True)], z=5 - i)
             for i in range(1, 5)]
    panel = image("bg", (320, 330), (600, 520), "tvUI/explore_bg.png", [
        image("role", (-170, 90), (120, 120), "tvUI/explore_role_frame.png", touch=True),
        image("badge", (-170, -90), (120, 120), "tvUI/explore_badge_frame.png", touch=True),
        image("text_bg_1", (90, 170), (340, 44), "tvUI/explore_text_bg.png",
              [label("label", (0, 0), "", 24)]),
        image("text_bg_2", (90, 100), (340, 44), "tvUI/explore_text_bg.png",
              [label("label", (-120, 0), "使者品质", 20), quality_row()]),
        image("text_bg_3", (90, 30), (340, 44), "tvUI/explore_text_bg.png",
              [label("label", (-120, 0), "幻神品质", 20), quality_row()]),
        image("text_bg_4", (90, -60), (340, 80), "tvUI/explore_text_bg.png",
              [label("label", (-120, 0), "探索类型", 20), label("desc", (50, 0), "", 22)]),
    ])
    time_button = button("btn2", (170, 70), (220, 80), "tvUI/explore_time_btn.png", [
        image("time_img_%d" % t, (0, 0), (200, 60), "tvUI/explore_time_%d.png" % t,
              visible=(t == 0))
        for t in range(0, 5)
    ])
    explore_button = button("btn3", (470, 70), (220, 80), "tvUI/explore_go_btn.png", [
        image("img_1", (0, 10), (180, 40), "tvUI/explore_wait.png", visible=False),
        image("img_3", (0, 0), (180, 40), "tvUI/explore_start.png"),
        image("img_4", (0, 0), (180, 40), "tvUI/explore_collect.png", visible=False),
        label("label2", (0, -20), "", 20, outline=True, visible=False),
        button("quick", (0, 80), (160, 50), "tvUI/explore_quick.png", visible=False,
               title={"text": "快速完成", "fontSize": 22}),
    ])
    return layout("explore", (0, 0), (640, 824), [
        image("bg", (320, 412), (640, 824), "tvUI/explore_screen_bg.png"),
        # The back bar stands from its left middle, as its entrance sets it.
        image("top_bg", (0, 790), (640, 68), "tvUI/back_bar.png",
              [label("label", (320, 0), "探索", 28)], anchor=(0, 0.5)),
        button("back_btn", (50, 790), (80, 60), "tvUI/back_btn.png"),
        image("title_bg", (320, 720), (400, 48), "tvUI/explore_title_bg.png",
              [label("label", (0, 0), "", 24)]),
        layout("middle_layout", (0, 140), (640, 680), slots + [panel]),
        layout("bottom_layout", (0, 0), (640, 140), [time_button, explore_button]),
    ], touch=True)


def explore_alert():
    select = image("select_layout", (320, 480), (560, 420), "tvUI/tankuang01.png", [
        button("btn%d" % t, (0, 150 - 100 * (t - 1)), (400, 80), "tvUI/explore_time_btn.png",
               title={"text": "探索类型%d" % t, "fontSize": 26})
        for t in range(1, 5)
    ])
    item = layout("item_tmp", (0, 0), (120, 140), [
        image("quality", (60, 80), (110, 110), "Image/icon_charm_1.png"),
        image("img", (60, 80), (96, 96), "tvUI/gold.png"),
        image("nature_icon", (20, 120), (32, 32), "Image/huanshenkuang1.png"),
        label("quality_num", (100, 120), "", 18),
        label("label", (60, 12), "", 20, outline=True),
    ], visible=False)
    result = image("result_layout", (320, 480), (600, 215), "tvUI/tankuang01.png", [
        label("title", (0, 67.5), "探索结果", 30),
        layout("item_layout", (-270, -7.5), (540, 0)),
        button("ok_btn", (0, -57.5), (180, 64), "tvUI/btn_ok.png",
               title={"text": "确定", "fontSize": 26}),
        item,
    ], visible=False)
    return layout("explore_alert", (0, 0), (640, 960), [select, result], touch=True)


def write(name, tree):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
        json.dump(tree, out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    write("explore", explore())
    write("explore_alert", explore_alert())
