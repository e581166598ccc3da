#!/usr/bin/env python3
"""Writes the fixture layouts of the dungeon map's side panels (res/tavo/): the goals panel, the
teammates panel, the quick chat and the shop. Each stands in the map's panel area of 640 x 760
(taller screens grow the area; the panels keep their lower left)."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")
BTN = ["tvUI/btn_change.png", "tvUI/btn_change.png", ""]


def node(kind, name, pos, size=None, anchor=None, **extra):
    n = {"_type": kind, "name": name, "position": list(pos)}
    if size:
        n["size"] = list(size)
    if anchor:
        n["anchor"] = list(anchor)
    children = extra.pop("children", None)
    n.update(extra)
    if children:
        n["children"] = children
    return n


def label(name, pos, text="", size=22, anchor=(0, 0.5)):
    return node("Label", name, pos, anchor=anchor, text=text, fontSize=size)


def button(name, pos, text):
    return node("Button", name, pos, (120, 60), (0.5, 0.5), touch=True, scale9=True,
                textures=BTN, text=text)


def root(name, children):
    return node("Layout", name, (0, 0), (640, 760), backgroundColour=[20, 20, 30],
                backgroundOpacity=220, children=children)


def task():
    goal_slots = []
    for i in range(3):
        x = 20 + i * 200
        goal_slots += [label("type%d" % (i + 1), (x, 18), size=20),
                       label("name%d" % (i + 1), (x + 50, 18), size=20),
                       label("num%d" % (i + 1), (x + 140, 18), size=20)]
    return root("multi_battle_task_root", [
        node("ImageView", "icon", (90, 680), (120, 120), (0.5, 0.5), texture="battle/icon_map_1.png"),
        label("name", (170, 720), size=28),
        label("star", (170, 680)),
        label("finish_desc", (170, 640)),
        label("time", (480, 720)),
        label("desc", (20, 580), size=20),
        node("ScrollView", "list", (0, 100), (640, 440), touch=True, direction="vertical",
             innerSize=[640, 440]),
        node("Layout", "item_tmp", (0, 0), (640, 36), children=goal_slots),
        button("back_btn", (160, 50), "返回"),
        button("exit_btn", (480, 50), "退出"),
    ])


def team():
    badge = node("Layout", "badge_tmp", (10, 0), (100, 150), children=[
        node("ImageView", "frame", (50, 100), (90, 90), (0.5, 0.5), texture="Image/huanshenkuang1.png"),
        node("ImageView", "icon", (50, 100), (80, 80), (0.5, 0.5), texture="Image/icon_circle_1.png"),
        label("lv", (10, 60), size=18),
        node("LoadingBar", "hp_bar", (5, 40), (90, 12), (0, 0.5), texture="tvUI/exp_bar.png", percent=0),
        label("dead", (50, 100), "阵亡", anchor=(0.5, 0.5)),
        label("sp", (10, 20), size=18),
        node("LoadingBar", "sp_bar", (5, 8), (90, 10), (0, 0.5), texture="tvUI/exp_bar.png", percent=0),
    ])
    roles = []
    for i in (1, 2):
        roles.append(node("Layout", "role%d" % i, (20 + (i - 1) * 300, 120), (280, 120), children=[
            node("ImageView", "head", (50, 60), (80, 80), (0.5, 0.5), texture="role/man_head.png"),
            node("ImageView", "default", (50, 60), (80, 80), (0.5, 0.5), texture="role/man_head.png"),
            label("skill", (100, 60), size=18),
        ]))
    page = node("Layout", "page_tmp", (0, 0), (600, 560), children=[
        label("team_name", (20, 530), size=26),
        label("name", (200, 530)),
        node("ImageView", "seat_img", (560, 530), (30, 30), (0.5, 0.5), texture="tvUI/biaoqian01.png"),
        node("Layout", "badge_layout", (0, 300), (600, 160), children=[badge]),
    ] + roles)
    return root("multi_battle_team_root", [
        node("PageView", "page_view", (20, 140), (600, 560), touch=True),
        page,
        node("LabelAtlas", "page_index", (320, 120), anchor=(0.5, 0.5), text="0",
             charMap="tvUI/num_atlas.png", itemSize=[14, 20], startChar="0"),
        button("left_btn", (80, 120), "<"),
        button("right_btn", (560, 120), ">"),
        button("back_btn", (320, 50), "返回"),
    ])


def easy_chat():
    return root("easy_chat_root", [
        node("Layout", "chat_layout", (0, 69), (640, 691)),
        node("ImageView", "list_bg", (0, 85), (640, 675), texture="tvUI/multi_top_bg.png", scale9=True),
        node("ScrollView", "scroll", (0, 85), (640, 675), touch=True, direction="vertical",
             innerSize=[640, 675]),
        node("ImageView", "scroll_bg", (630, 85), (6, 675), texture="tvUI/multi_top_bg.png", scale9=True,
             children=[node("ImageView", "scroll_bar", (0, 600), (6, 60), texture="tvUI/multi_top_bg.png",
                            scale9=True)]),
        node("Layout", "item_tmp", (0, 0), (640, 70), children=[
            node("ImageView", "head", (40, 35), (56, 56), (0.5, 0.5), texture="role/man_head.png"),
            label("name", (80, 50), size=20),
            label("text", (80, 20), size=22, anchor=(0, 0.5)),
        ]),
        node("ImageView", "input_img", (10, 4), (500, 60), texture="tvUI/multi_top_bg.png",
             scale9=True, touch=True),
        button("send_btn", (580, 34), "发送"),
        button("back_btn", (580, 720), "返回"),
    ])


def shop():
    return root("multi_battle_shop_root", [
        node("ImageView", "score_bg", (320, 720), (600, 50), (0.5, 0.5), texture="tvUI/multi_top_bg.png",
             scale9=True, children=[
                 label("score_name", (20, 25), "空间积分"),
                 node("LabelAtlas", "score", (200, 25), anchor=(0, 0.5), text="0",
                      charMap="tvUI/num_atlas.png", itemSize=[14, 20], startChar="0"),
             ]),
        node("Layout", "layout", (0, 100), (640, 440), children=[
            node("ScrollView", "scroll", (0, 0), (630, 440), touch=True, direction="vertical",
                 innerSize=[630, 440]),
            node("ImageView", "scroll_bg", (632, 0), (6, 440), texture="tvUI/multi_top_bg.png", scale9=True,
                 children=[node("ImageView", "scroll_bar", (0, 380), (6, 60),
                                texture="tvUI/multi_top_bg.png", scale9=True)]),
        ]),
        node("Layout", "buff_layout", (20, 560), (600, 120)),
        button("back_btn", (320, 50), "返回"),
        node("Button", "item_tmp", (0, 0), (620, 124), touch=True, scale9=True, textures=BTN, children=[
            node("ImageView", "ico", (70, 62), (100, 100), (0.5, 0.5), texture="item/icon_item_1.png"),
            label("name", (140, 95), size=24),
            label("cost_name", (400, 95), "积分", size=20),
            label("cost", (460, 95), size=20),
            label("desc", (140, 40), size=18),
        ]),
        node("Layout", "buff_tmp", (0, 0), (130, 30), children=[
            node("ImageView", "img", (15, 15), (28, 28), (0.5, 0.5), texture="item/icon_item_1.png"),
            label("time", (35, 15), size=18),
        ]),
    ])


if __name__ == "__main__":
    for name, tree in (("multi_battle_task", task()), ("multi_battle_team", team()),
                       ("easy_chat", easy_chat()), ("multi_battle_shop", shop())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(tree, f, ensure_ascii=False, indent=1)
            f.write("\n")
