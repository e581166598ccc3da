#!/usr/bin/env python3
"""Writes the fixture layouts of the opening picture story (gamePlot) and of the old home page
(homepage) into res/tavo/. Positions follow the layout rules of res/tavo/README.md: inside a
layout from its lower-left corner, inside any other widget from its anchor point."""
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


def label(name, pos, text, size=24, anchor=(0.5, 0.5), **extra):
    node = {"_type": "Label", "name": name, "position": list(pos), "anchor": list(anchor),
            "text": text, "fontSize": size}
    node.update(extra)
    return node


def atlas(name, pos, text, item=(16, 22)):
    return {"_type": "LabelAtlas", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "charMap": "tvUI/num_atlas.png", "itemSize": list(item),
            "startChar": "0"}


def button(name, pos, size, texture, children=None, anchor=(0.5, 0.5), **extra):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": list(anchor),
            "size": list(size), "touch": True, "scale9": True,
            "textures": [texture, texture, ""]}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def count(pos):
    # A button's count badge: the number on its background, hidden until a count shows.
    return image("num_bg", pos, (36, 36), "tvUI/num_bg.png", [atlas("num_atlas", (0, 0), "0")],
                 visible=False)


def game_plot():
    pictures = [image("img%d" % n, (0, 0), (640, 960), "new_img/new_img_0%d.jpg" % n,
                      anchor=(0, 0.5)) for n in range(1, 5)]
    scroll = layout("scroll", (0, 0), (640, 960), pictures, direction="vertical",
                    innerSize=[640, 960], touch=True, clipping=True)
    scroll["_type"] = "ScrollView"
    return layout("gamePlot", (0, 0), (640, 960), [
        scroll,
        image("scroll_bg", (626, 480), (8, 900), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 0), (8, 120), "tvUI/scroll_bar.png")]),
        button("btnNext", (320, 120), (260, 84), "tvUI/btn01.png",
               [label("Label_19", (0, 0), "开始冒险", 30)], title={"text": ""}),
    ])


def role_slot(name, x):
    return layout(name, (x, 10), (90, 90), [
        image("img1", (45, 45), (90, 90), "tvUI/team_frame01.png"),
        image("img2", (45, 45), (90, 90), "tvUI/team_frame02.png", visible=False),
        image("role_ico", (45, 45), (76, 76), "tvUI/head_default.png"),
    ])


def selected():
    lights = []
    return layout("selected_layout", (170, 230), (300, 360), [
        image("role_shadow", (150, 20), (260, 40), "tvUI/role_shadow.png"),
        layout("role_layout", (20, 40), (260, 320), [
            image("frame_img", (130, 160), (260, 320), "tvUI/role_frame.png"),
            layout("cut_layout", (10, 10), (240, 300),
                   [image("img", (120, 150), (240, 300), "tvUI/girl_photo.jpg")], clipping=True),
            label("name", (130, 290), "", 24),
            atlas("quality_atlas", (130, 30), "", (20, 20)),
            image("nature_1", (236, 296), (40, 40), "tvUI/nature_1.png"),
            image("nature_2", (236, 296), (40, 40), "tvUI/nature_2.png"),
            image("nature_3", (236, 296), (40, 40), "tvUI/nature_3.png"),
        ]),
        image("badge_shadow", (260, 30), (110, 30), "tvUI/role_shadow.png"),
        image("badge_img", (260, 80), (100, 100), "Image/icon_npc_1.png"),
    ] + lights)


def panel():
    lights = [image("light%d" % n, (40 + 80 * (n - 1), 40), (24, 24), "tvUI/light.png")
              for n in range(1, 8)]
    lights += [image("light0%d" % n, (40 + 80 * (n - 1), 12), (24, 24), "tvUI/light.png")
               for n in range(1, 8)]
    return layout("panel", (0, 130), (640, 500), [
        layout("cut_layout", (0, 0), (640, 500), [
            layout("drag_layout", (0, 0), (640, 400), touch=True),
            layout("light_layout", (20, 420), (600, 60), lights),
            layout("photo_layout", (0, 100), (640, 300)),
            layout("photo_booth", (200, 110), (240, 300)),
            label("label_no", (320, 90), "", 22),
            label("label_name", (320, 60), "", 22),
        ]),
    ], visible=False)


def homepage():
    banner = image("top_bg", (320, 890), (640, 140), "tvUI/home_banner.png", [
        {"_type": "PageView", "name": "pageview", "position": [-300, -60], "size": [600, 120],
         "touch": True},
        button("left_btn", (-290, 0), (40, 60), "tvUI/arrow_left.png"),
        button("right_btn", (290, 0), (40, 60), "tvUI/arrow_right.png"),
        layout("ad_render", (-300, -60), (600, 120),
               [image("ad_img", (300, 60), (600, 120), "tvUI/ad_default.png")], visible=False),
    ])
    middle = layout("middle_layout", (0, 130), (640, 620), [
        image("fog_img", (320, 60), (640, 160), "tvUI/home_fog.png"),
        image("magic_bg1", (320, 170), (440, 170), "tvUI/home_magic01.png"),
        image("magic_bg2", (320, 170), (320, 120), "tvUI/home_magic02.png"),
        image("stone_img", (320, 200), (380, 200), "tvUI/home_stone.png"),
        selected(),
        layout("team_layout", (10, 470), (320, 140), [
            image("team_list_bg", (160, 55), (310, 110), "tvUI/team_list_bg.png", [
                role_slot("role1", -150), role_slot("role2", -45), role_slot("role3", 60)]),
            image("team_title_bg", (90, 125), (160, 30), "tvUI/team_title_bg.png",
                  [label("label", (0, 0), "我的队伍", 20)]),
        ]),
        button("info_btn", (580, 570), (90, 80), "tvUI/home_btn_info.png", [count((32, 28))]),
        button("gift_btn", (580, 480), (90, 80), "tvUI/home_btn_gift.png", [count((32, 28))]),
    ])
    # The strip stands 30 above the bottom: a taller screen brings it down by up to 30 (the
    # scene moves down into the grown middle), which leaves its buttons on the screen.
    bottom = layout("bottom_layout", (0, 30), (640, 130), [
        button("pve_btn", (110, 65), (180, 110), "tvUI/home_btn_pve.png"),
        button("explore_btn", (320, 65), (180, 110), "tvUI/home_btn_explore.png",
               [count((70, 40))]),
        button("arena_btn", (530, 65), (180, 110), "tvUI/home_btn_arena.png"),
    ])
    card = layout("pic_layout", (0, 0), (120, 200), [
        image("pic", (60, 100), (110, 190), "tvUI/girl_photo.jpg"),
        image("bg1", (60, 100), (120, 200), "tvUI/charm_frame01.png"),
        image("bg2", (60, 100), (120, 200), "tvUI/charm_frame02.png"),
        image("bg3", (60, 100), (120, 200), "tvUI/charm_frame03.png"),
        atlas("charmLv", (20, 180), "0"),
        label("name", (100, 100), "", 18),
    ], visible=False)
    return layout("homepage", (0, 0), (640, 960), [
        image("bg", (0, 0), (640, 960), "tvUI/home_bg.jpg", anchor=(0, 0)),
        banner, middle, bottom, panel(), card,
        button("btn_tmp", (320, 480), (200, 80), "tvUI/btn01.png", visible=False),
    ])


def main():
    for name, tree in (("gamePlot", game_plot()), ("homepage", homepage())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
