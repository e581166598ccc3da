#!/usr/bin/env python3
"""Writes the fixture layout of the character creation screen (res/tavo/newCreate.json). Positions
follow the layout rules of res/tavo/README.md: inside a layout from its lower-left corner, inside
any other widget from its anchor point. The step panels stand parked; the screen places them."""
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
        image("light", (320, 480), (400, 400), "create/light.png", scale=[0, 0]),
    ])


def main():
    with open(os.path.join(OUT, "newCreate.json"), "w", encoding="utf-8") as out:
        json.dump(new_create(), out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
