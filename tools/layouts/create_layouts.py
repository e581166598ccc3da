#!/usr/bin/env python3
"""Writes the fixture layouts of the character creation screens (res/tavo/newCreate.json,
init.json, newCreate2.json). Positions follow the layout rules of res/tavo/README.md: inside a
layout from its lower-left corner, inside any other widget from its anchor point. The step panels
stand parked; the screens place them."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")


def layout(name, pos, size, children=(), **extra):
    node = {"_type": "Layout", "name": name, "position": list(pos), "size": list(size)}
    node.update(extra)
    if children:
        node["children"] = list(children)
    return node


def image(name, pos, size, texture, children=(), anchor=(0.5, 0.5), **extra):
    node = {"_type": "ImageView", "name": name, "position": list(pos), "anchor": list(anchor),
            "size": list(size), "texture": texture, "scale9": True}
    node.update(extra)
    if children:
        node["children"] = list(children)
    return node


def label(name, pos, text, size=24):
    return {"_type": "Label", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "fontSize": size}


def area(name, pos, size):
    # A touch area over part of a figure or button, from the parent's anchor point.
    return layout(name, pos, size, anchor=[0.5, 0.5], touch=True)


def figure(name, x):
    return image(name, (x, 200), (240, 380), "create/%s01.png" % name, [
        area(name + "_1", (0, 125), (150, 130)),
        area(name + "_2", (0, 0), (230, 120)),
        area(name + "_3", (0, -125), (190, 130)),
    ])


def text(name, pos, value, size=20):
    return {"_type": "Label", "name": name, "position": list(pos), "anchor": [0, 0.5],
            "text": value, "fontSize": size}


def nature(name, x, y, number):
    return image(name, (x, y), (150, 150), "create/xingge0%da.png" % number,
                 [area(name + "_1", (0, 0), (140, 140))])


def badge_card():
    # The template of a starter badge card; the screen copies it into the pager's page.
    return layout("badge", (-900, 0), (600, 600), [
        {"_type": "Layout", "name": "role_point", "position": [300, 330], "size": [10, 10]},
        image("role_img", (300, 330), (360, 420), "Image/icon_npc_001.png"),
        text("name", (60, 150), "", 28),
        text("atk", (60, 110), "攻击"), text("atk_num", (140, 110), "0"),
        text("def", (60, 80), "防御"), text("def_num", (140, 80), "0"),
        text("hp", (60, 50), "体力"), text("hp_num", (140, 50), "0"),
        text("desc", (300, 110), "", 18),
        {"_type": "LabelAtlas", "name": "star", "position": [400, 150], "anchor": [0, 0.5],
         "text": "", "charMap": "create/star.png", "itemSize": [24, 24], "startChar": "0"},
    ])


def new_create():
    return layout("newCreate", (0, 0), (640, 960), [
        image("bg", (320, 480), (640, 960), "create/bg.png"),
        layout("zhezhao_panel", (0, 760), (640, 200), [
            image("zhezhao", (320, 400), (640, 200), "create/zhezhao.png", anchor=(0.5, 1)),
            layout("head_panel", (0, 0), (640, 200), [
                image("head", (90, 100), (140, 160), "create/head.png"),
                image("dialog_bg", (400, 100), (420, 140), "create/dialog_bg.png",
                      [label("dialog", (0, 0), "欢迎来到这里", 22)]),
            ]),
        ], clipping=True),
        layout("center", (20, 180), (600, 580), [
            image("panel", (300, 290), (600, 580), "create/frame.png"),
            layout("title_panel", (0, 520), (600, 45), [
                image("title", (300, 22.5), (300, 45), "create/text01.png"),
            ], clipping=True),
            image("flash", (300, 290), (600, 580), "create/flash.png", opacity=0),
            {"_type": "Widget", "name": "panel_pos", "position": [0, 0]},
        ]),
        layout("sex", (-900, 480), (600, 400), [figure("nan", 150), figure("nv", 450)]),
        layout("name", (-900, 480), (600, 400), [
            image("text_input", (300, 300), (340, 60), "create/input.png",
                  [label("text", (0, 0), "点击此处取个名字", 22)], touch=True),
            image("random", (160, 140), (210, 84), "create/suiji01.png", [
                area("random_1", (-70, 0), (70, 84)),
                area("random_2", (0, 0), (70, 84)),
                area("random_3", (70, 0), (70, 84)),
            ]),
            image("sure", (440, 140), (210, 84), "create/quereng01.png", [
                area("sure_1", (-78.75, 0), (52.5, 84)),
                area("sure_2", (-26.25, 0), (52.5, 84)),
                area("sure_3", (26.25, 0), (52.5, 84)),
                area("sure_4", (78.75, 0), (52.5, 84)),
            ]),
        ]),
        layout("character", (-900, 480), (600, 400), [
            nature("wx", 150, 300, 2), nature("nx", 450, 300, 3), nature("lz", 100, 100, 4),
            nature("hh", 300, 100, 1), nature("qx", 500, 100, 5),
        ]),
        badge_card(),
        layout("badge_bg", (20, 180), (640, 600), [
            image("title", (320, 560), (400, 60), "create/badge_title.png"),
            layout("magic_panel", (170, 150), (300, 300), [
                image("magic_bg1", (150, 150), (300, 300), "create/magic_bg1.png"),
                image("magic_bg2", (150, 150), (220, 220), "create/magic_bg2.png"),
            ]),
        ], visible=False),
        {"_type": "PageView", "name": "badge_pos", "position": [20, 180], "size": [600, 600]},
        layout("badge_ok", (20, 180), (640, 100), [
            {"_type": "Button", "name": "ok", "position": [320, 50], "anchor": [0.5, 0.5],
             "size": [200, 70], "textures": ["create/ok01.png", "create/ok02.png", ""]},
        ], visible=False),
        image("jt_effect", (320, 480), (600, 80), "create/jt.png"),
        image("light", (320, 480), (400, 400), "create/light.png", scale=[0, 0]),
    ])


def button(name, pos, size, texture, children=(), **extra):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "textures": [texture, "", ""], "scale9": True, "touch": True}
    node.update(extra)
    if children:
        node["children"] = list(children)
    return node


def arrow(name, x):
    return layout(name, (x, 0), (60, 80), [
        image("img1", (30, 40), (60, 80), "init/jt01.png",
              [image("light", (0, 0), (60, 80), "init/jt_light.png", visible=False)]),
        image("img2", (30, 40), (60, 80), "init/jt02.png",
              [image("light", (0, 0), (60, 80), "init/jt_light.png", visible=False)]),
    ])


def init():
    # The older creation screen: the guide figure's panel over the step panels, which the screen
    # puts at panel_pos and slides between.
    return layout("init", (0, 0), (640, 960), [
        image("bg", (320, 480), (640, 960), "init/bg.png"),
        {"_type": "Widget", "name": "panel_pos", "position": [20, 120]},
        layout("sex", (20, 120), (600, 420), [
            button("boy", (150, 220), (240, 360), "init/boy.png"),
            button("girl", (450, 220), (240, 360), "init/girl.png"),
            label("label", (300, 400), "选择性别", 24),
            image("img_txt", (300, 20), (300, 40), "init/txt_sex.png"),
        ]),
        layout("name", (-880, 120), (600, 420), [
            image("text_input", (300, 260), (340, 60), "init/input.png",
                  [label("text", (0, 0), "", 22)], touch=True),
            button("ok", (440, 120), (200, 80), "init/ok.png"),
            button("random", (160, 120), (200, 80), "init/random.png"),
            label("label", (300, 400), "输入名字", 24),
            image("img_txt", (300, 20), (300, 40), "init/txt_name.png"),
        ]),
        layout("character", (-880, 120), (600, 420), [
            button("btnwx", (150, 320), (160, 80), "init/wx.png"),
            button("btnnx", (450, 320), (160, 80), "init/nx.png"),
            button("btnlz", (100, 170), (160, 80), "init/lz.png"),
            button("btnhh", (300, 170), (160, 80), "init/hh.png"),
            button("btnqx", (500, 170), (160, 80), "init/qx.png"),
        ]),
        {"_type": "PageView", "name": "badge", "position": [-880, 120], "size": [600, 420]},
        layout("p", (0, 300), (640, 80), [
            layout("jt_effect", (0, 0), (640, 80), [arrow("left", 0), arrow("right", 580)]),
        ]),
        layout("badge_tmp", (-900, 0), (600, 420), [
            {"_type": "Layout", "name": "role_point", "position": [300, 250], "size": [10, 10]},
            image("role_img", (300, 250), (300, 300), "Image/icon_npc_001.png"),
            text("name", (40, 120), "", 26),
            text("atk", (40, 90), "攻击"), text("atk_num", (120, 90), "0"),
            text("def", (40, 60), "防御"), text("def_num", (120, 60), "0"),
            text("hp", (40, 30), "体力"), text("hp_num", (120, 30), "0"),
            text("desc", (300, 60), "", 18),
            button("ok", (500, 60), (160, 70), "init/choose.png"),
        ]),
        layout("Panel", (0, 540), (640, 420), [
            image("girl", (120, 200), (220, 400), "init/guide_girl.png"),
            image("img", (120, 200), (220, 400), "init/guide_img.png"),
            image("pn", (420, 60), (400, 80), "init/pn.png"),
            image("talk", (420, 260), (400, 180), "init/talk.png",
                  [label("label", (0, 0), "", 22)]),
        ], touch=True),
    ])


def new_create2():
    # The creation with the anchor choice, built on a parent; the screen shows one step's group.
    q = "tavo/qietu/create2/"
    anchors = [button("zhubo_%d" % k, (60 + 130 * (k - 1), 120), (110, 110),
                      q + "zhubo0%d.png" % k) for k in range(1, 6)]
    return layout("newCreate2", (0, 0), (640, 960), [
        image("bg", (320, 480), (640, 960), q + "bg.png"),
        layout("layout_xingbie", (0, 250), (640, 500), [
            button("woman", (170, 250), (260, 460), q + "woman.png"),
            button("man", (470, 250), (260, 460), q + "man.png"),
        ]),
        layout("layout_name", (0, 400), (640, 200), [
            button("shuru", (320, 100), (420, 80), q + "shuru.png", [
                button("btn", (170, 0), (70, 70), q + "random.png"),
                label("text", (-30, 0), "点击此处取个名字", 30),
            ]),
        ]),
        layout("layout_zhubo", (0, 0), (640, 960), [
            image("top", (320, 900), (640, 120), q + "zbTop.png"),
            image("middle", (320, 520), (400, 560), q + "zhuboNpc01.png"),
            {"_type": "Label", "name": "lab_name", "position": [480, 700], "anchor": [0, 0.5],
             "text": "", "fontSize": 30},
            {"_type": "Label", "name": "lab_info", "position": [480, 600], "anchor": [0, 0.5],
             "text": "", "fontSize": 20},
        ] + anchors),
        image("image_top", (320, 880), (640, 120), q + "top.png",
              [image("image", (0, 0), (300, 60), q + "xinText01.png")]),
        image("image_bottom", (320, 60), (640, 120), q + "bottom.png"),
        button("btn_confirm", (320, 180), (240, 80), q + "confirm.png"),
        button("btn", (320, 40), (240, 80), q + "create.png"),
    ])


def main():
    with open(os.path.join(OUT, "newCreate.json"), "w", encoding="utf-8") as out:
        json.dump(new_create(), out, ensure_ascii=False, indent=1)
        out.write("\n")
    with open(os.path.join(OUT, "init.json"), "w", encoding="utf-8") as out:
        json.dump(init(), out, ensure_ascii=False, indent=1)
        out.write("\n")
    with open(os.path.join(OUT, "newCreate2.json"), "w", encoding="utf-8") as out:
        json.dump(new_create2(), out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
