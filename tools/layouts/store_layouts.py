#!/usr/bin/env python3
"""Writes the fixture layouts of the diamond store and the growth fund (res/tavo/).

The store is a whole screen of 640 x 960 over the running scene: the top bar keeps to the top and
the list grows on taller screens. The fund is a popup sized like a hub sub-screen (between the
hub's bars): a panel with its purchase button over a list of rows."""
import json
import os

from dungeon_panel_layouts import OUT, node

BTN = ["tvUI/btn_change.png", "tvUI/btn_change.png", "tvUI/btn_change_dis.png"]


def label(name, pos, text="", size=22, anchor=(0, 0.5), **extra):
    return node("Label", name, pos, anchor=anchor, text=text, fontSize=size, **extra)


def image(name, pos, size, texture, anchor=(0.5, 0.5), **extra):
    return node("ImageView", name, pos, size, anchor, texture=texture, scale9=True, **extra)


def button(name, pos, size, text, font=24, **extra):
    return node("Button", name, pos, size, (0.5, 0.5), touch=True, scale9=True, textures=BTN,
                title={"text": text, "fontSize": font}, **extra)


def buy_diamond():
    pack = node("Button", "btn_tmp", (300, 0), (600, 130), (0.5, 0.5), touch=True, scale9=True,
                textures=["tvUI/list_bg.png", "tvUI/list_bg.png", "tvUI/list_bg.png"],
                visible=False, children=[
                    image("image", (-230, 0), (90, 90), "text/ScBarIcon_01.png"),
                    label("label1", (-170, 25), "", 26),
                    label("label2", (-170, 25), "", 28),
                    label("label3", (-170, -25), "", 20),
                    label("btn_name", (230, 25), "购买", 24, anchor=(0.5, 0.5)),
                ])
    return node("Layout", "buy_Diamond_root", (0, 0), (640, 960), children=[
        image("bg", (320, 480), (640, 1136), "tvUI/bg_common.png", positionPercent=[0.5, 0.5]),
        node("ScrollView", "scroll", (10, 40), (600, 830), touch=True, direction="vertical",
             innerSize=[600, 830], clipping=True, children=[pack]),
        # The list's bar hangs from the top of its background, level with the list's top.
        image("scroll_bg", (626, 870), (8, 830), "tvUI/scroll_bg.png", anchor=(0.5, 1), children=[
            image("scroll_bar", (0, 0), (8, 60), "tvUI/scroll_bar.png", anchor=(0.5, 1)),
        ]),
        image("top_bar", (0, 925), (640, 70), "tvUI/top_bar.png", anchor=(0, 0.5),
              positionPercent=[0, 925 / 960], children=[
                  label("label", (320, 0), "充值", 30, anchor=(0.5, 0.5)),
                  button("back_btn", (60, 0), (100, 56), "返回"),
                  button("guide", (580, 0), (100, 56), "帮助"),
              ]),
    ])


def financing():
    # The list places a row by its middle.
    row = node("Layout", "tmp", (0, 0), (560, 100), (0, 0.5), visible=False, children=[
        label("name", (20, 70), "", 22),
        image("zuanshi", (40, 30), (36, 36), "tvUI/zuanshi.png"),
        label("zuanshi_num", (62, 30), "", 20),
        image("mojinshi", (180, 30), (36, 36), "tvUI/mojinshi.png"),
        label("mojinshi_num", (202, 30), "", 20),
        button("btn", (470, 50), (130, 56), "", children=[
            label("text", (0, 0), "领取", 22, anchor=(0.5, 0.5)),
        ]),
        image("line", (280, 2), (540, 2), "tvUI/line.png"),
    ])
    # An image's children stand from its centre: the panel is 600 x 840, clear of the hub's top bar.
    panel = image("bg", (320, 440), (600, 840), "tvUI/panel_bg.png", touch=True, children=[
        label("title", (0, 380), "成长基金", 30, anchor=(0.5, 0.5)),
        button("back_btn", (240, 380), (90, 56), "关闭"),
        image("img", (-190, 260), (160, 160), "tvUI/financing.png"),
        label("label", (-90, 290), "一次投资，终身受益", 22),
        button("buy", (0, 160), (200, 64), "", children=[
            label("label", (0, 0), "购买", 26, anchor=(0.5, 0.5)),
        ]),
        node("ScrollView", "scroll", (-280, -400), (560, 520), touch=True, direction="vertical",
             innerSize=[560, 520], clipping=True),
        image("scroll_bg", (288, 120), (8, 520), "tvUI/scroll_bg.png", anchor=(0.5, 1), children=[
            image("scroll_bar", (0, 0), (8, 60), "tvUI/scroll_bar.png", anchor=(0.5, 1)),
        ]),
    ])
    return node("Layout", "financing_root", (0, 0), (640, 897), touch=True, children=[panel, row])


def write(name, tree):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("buy_Diamond", buy_diamond())
    write("financing", financing())
