#!/usr/bin/env python3
"""Writes the fixture layouts of the badge creation screen (badge_create), of the slot reel
popup (slot_machine) and of the badge detail page (badge_info) into res/tavo/. Positions follow the layout rules of res/tavo/README.md:
inside a layout from its lower-left corner, inside any other widget from its anchor point."""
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


def label(name, pos, text, size=24, **extra):
    node = {"_type": "Label", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "fontSize": size}
    node.update(extra)
    return node


def atlas(name, pos, text, char_map, item):
    return {"_type": "LabelAtlas", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "charMap": char_map, "itemSize": list(item), "startChar": "0"}


def button(name, pos, size, texture, children=None, **extra):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "touch": True, "scale9": True,
            "textures": [texture, texture, ""]}
    node.update(extra)
    if children:
        node["children"] = children
    return node


# ---- The creation screen: a sub-screen between the hub's bars (640 x 824) ----------------------

def info_layout():
    # The centred badge's name plate, crystal name, stars, count bar and the create button, drawn
    # over the carousel's items (which the screen adds to the same area later).
    return layout("info_layout", (0, 0), (640, 824), z=1, children=[
        image("bg2", (320, 700), (280, 56), "tvUI/create_name_bg.png",
              [label("label", (0, 0), "", 28)]),
        label("label", (200, 160), "", 22),
        atlas("star", (200, 200), "", "tvUI/star_atlas.png", (28, 28)),
        image("bar_bg", (240, 120), (360, 34), "tvUI/create_bar_bg.png", [
            {"_type": "LoadingBar", "name": "loading_bar", "position": [0, 0],
             "anchor": [0.5, 0.5], "size": [344, 22], "texture": "tvUI/create_bar.png",
             "percent": 0},
            atlas("num", (0, 0), "0:0", "tvUI/num_atlas_colon.png", (16, 22)),
        ]),
        button("button", (530, 130), (160, 76), "tvUI/btn_create.png",
               title={"text": "合成", "fontSize": 28}),
    ])


def badge_create():
    light = "tvUI/create_light%d.png"
    return layout("badge_create_root", (0, 0), (640, 824), [
        layout("effect_layout1", (0, 0), (640, 824), [
            image("img3", (320, 430), (560, 560), light % 3, opacity=51),
        ]),
        layout("effect_layout2", (0, 0), (640, 824), [
            image("img0", (320, 300), (520, 160), light % 0),
            image("img1", (320, 300), (520, 160), light % 1),
            image("img2", (320, 300), (520, 160), light % 2, opacity=0),
        ]),
        layout("badgelist_layout", (0, 0), (640, 824), [
            image("stage", (320, 250), (520, 140), "tvUI/create_stage.png"),
            info_layout(),
        ]),
        button("sort_btn", (540, 640), (180, 56), "tvUI/btn_sort.png", [
            label("lb1", (0, 0), "全部显示", 24),
            label("lb2", (0, 0), "全部显示", 24, fillColour=[255, 230, 120]),
        ]),
        image("topBar", (320, 790), (640, 68), "tvUI/top_bar.png", [
            button("back_btn", (-270, 0), (90, 56), "tvUI/btn_back.png"),
            image("guide", (250, 0), (56, 56), "tvUI/btn_guide.png"),
            label("label", (0, 0), "幻神学院", 30),
        ]),
    ])


# ---- The slot reel popup: over the whole design screen (640 x 960) -----------------------------

REEL_HEIGHT = 240  # icons stand at half-height steps from the bottom; the middle one shows


def reel(name, count):
    icons = [image("icon_%d" % n, (55, (n - 1) * REEL_HEIGHT // 2), (100, 100),
                   "Image/icon_circle_%d.png" % n) for n in range(1, count + 1)]
    return layout(name, (0, 0), (110, REEL_HEIGHT), icons, anchor=[0.5, 0.5], clipping=True,
                  visible=False)


def slot_machine():
    return layout("slot_machine_root", (0, 0), (640, 960), [
        layout("untouchable_layout", (0, 0), (640, 960), touch=True,
               backgroundColour=[0, 0, 0], backgroundOpacity=150),
        image("slot_img", (320, 480), (640, 300), "tvUI/slot_bg.png", [
            image("img_1", (0, 0), (110, 240), "tvUI/slot_cover.png", visible=False),
            reel("layout_1", 3),
            reel("layout_2", 4),
        ]),
    ])


# ---- The badge detail page: over the whole design screen (640 x 960) ---------------------------

def stat(name, y, texture):
    return image(name, (110, y), (200, 40), texture, [
        label("Label_number", (10, 0), "0", 22),
        label("Label_add_number", (80, 0), "+0", 20, fillColour=[255, 244, 116]),
    ])


def equip_slot(name, x):
    return image(name, (x, 30), (80, 80), "tavo/qietu/yingling/xiaoBg04.png", [
        image("Image_zb", (0, 0), (72, 72), "item/icon_item_100.png", visible=False),
        label("Label_name", (0, -50), "", 18, visible=False),
        image("Image_title", (0, 0), (60, 24), "tvUI/equip_empty.png"),
    ])


def arrow(name, x):
    return layout(name, (x, 480), (40, 80), [
        image("img1", (20, 40), (40, 80), "tvUI/arrow.png", [
            image("light", (0, 0), (40, 80), "tvUI/arrow_light.png")]),
        image("img2", (20, 40), (40, 80), "tvUI/arrow.png", [
            image("light", (0, 0), (40, 80), "tvUI/arrow_light.png", visible=False)]),
    ])


def badge_info():
    marks = [image("break%d" % n, (-100 + 40 * n, 0), (32, 32), "tvUI/break_dark.png", [
        image("img", (0, 0), (32, 32), "tvUI/break_lit.png", visible=False)])
        for n in range(1, 6)]
    return layout("badge_info_root", (0, 0), (640, 960), touch=True, children=[
        {"_type": "PageView", "name": "pageview", "position": [0, 200], "size": [640, 700],
         "children": [layout("badge_tmp", (0, 0), (640, 700))]},
        layout("jt_effect", (0, 0), (640, 960), [arrow("left", 10), arrow("right", 590)]),
        layout("Panel_info", (0, 120), (640, 80), [
            label("Label_name", (320, 60), "", 28),
            label("Label_cnt_lv", (420, 60), "1", 22),
            label("Label_all_lv", (470, 60), "/1", 22),
            atlas("star", (160, 60), "", "tvUI/star_atlas.png", (28, 28)),
            image("Image_bar", (320, 20), (400, 20), "tvUI/exp_bar_bg.png", [
                {"_type": "LoadingBar", "name": "ProgressBar", "position": [0, 0],
                 "anchor": [0.5, 0.5], "size": [390, 14], "texture": "tvUI/exp_bar.png",
                 "percent": 0}]),
            button("Button_qiehuan", (590, 40), (80, 50), "tvUI/btn_switch.png"),
        ]),
        layout("Panel_shuxing", (0, 640), (220, 200), [
            image("Image_shuxing", (110, 180), (200, 36), "tvUI/element_bg.png", [
                image("image", (-80, 0), (32, 32), "dispel/shui.png")]),
            stat("Image_gongji", 130, "text/text_e_001.png"),
            stat("Image_fangyu", 80, "text/text_e_002.png"),
            stat("Image_xueliang", 30, "text/text_e_003.png"),
        ]),
        image("Image_jiexian", (500, 700), (220, 50), "tvUI/break_bg.png", marks),
        image("Image_jineng", (320, 60), (620, 110), "tvUI/skill_bg.png", [
            label("Label_jineng", (-200, 35), "", 22),
            label("Label_sp", (220, 35), "", 22),
            layout("Panel_jineng", (-300, 0), (600, 30), clipping=True, children=[
                label("label", (0, 15), "", 20, anchor=[0, 0.5])]),
            label("Label_tianfu", (-200, -15), "", 22),
            layout("Panel_tianfu", (-300, -50), (600, 30), clipping=True, children=[
                label("label", (0, 15), "", 20, anchor=[0, 0.5])]),
        ]),
        image("Image_info", (320, 60), (620, 110), "tvUI/skill_bg.png", visible=False,
              children=[label("label", (0, 0), "", 20)]),
        layout("Panel_zhuangbei", (10, 220), (200, 110), [
            equip_slot("Image_bg_1", 50), equip_slot("Image_bg_2", 150)]),
        button("back_btn", (60, 910), (90, 56), "tvUI/btn_back.png"),
        button("lock_btn", (580, 910), (70, 70), "tvUI/btn_lock.png"),
    ])


def main():
    for name, tree in (("badge_create", badge_create()), ("slot_machine", slot_machine()),
                       ("badge_info", badge_info())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()


# ---- The badge grid embedded below a host's panels (640 x 740 before it grows) -----------------

def badge_cell(name="badge_tmp"):
    """A grid cell, anchored at its centre: its children stand from that centre."""
    overlay = layout("disable_layout", (-55, -57), (110, 114), [
        label("label", (55, 20), "", 18),
        image("image", (55, 57), (80, 40), "text/sd.png"),
    ], backgroundColor=[0, 0, 0], backgroundOpacity=150, visible=False)
    marks = [image("img_%d" % i, (36, 40), (30, 30), "tvUI/mark_%d.png" % i, visible=False)
             for i in range(1, 5)]
    materials = [image(n, (-36, 40), (30, 30), "tvUI/%s.png" % n, visible=False)
                 for n in ("streng_material", "upgrade_material", "upgrade_enable")]
    return image(name, (-200, -200), (110, 114), "tvUI/cell_bg.png", [
        image("nature_icon", (0, 0), (110, 114), "Image/huanshenkuang1.png"),
        image("badge_tmp", (0, 4), (90, 90), "Image/icon_circle_1.png"),
        image("lv_Image", (-24, -42), (30, 18), "tvUI/lv.png"),
        atlas("lv", (8, -42), "1", "tvUI/num_atlas.png", (14, 20)),
        atlas("quality_num", (0, 44), "1", "tvUI/star_atlas.png", (16, 16)),
        overlay,
    ] + marks + materials)


def badge_list():
    return layout("badgeList", (0, 0), (640, 740), [
        image("badgelist_bg", (0, 0), (640, 740), "tvUI/panel_bg.png", [
            button("btn", (440, 700), (120, 48), "tvUI/btn_yellow.png",
                   [label("label", (0, 0), "", 24)]),
        ], anchor=(0, 0)),
        {"_type": "ScrollView", "name": "scroll", "position": [15, 70], "anchor": [0, 0],
         "size": [600, 600], "touch": True, "direction": "vertical", "innerSize": [600, 600]},
        image("scroll_bg", (625, 70), (8, 600), "tvUI/scrollBg.png", [
            image("scroll_bar", (0, 300), (8, 60), "tvUI/scrollBar.png", anchor=(0.5, 1)),
        ], anchor=(0.5, 0)),
        badge_cell(),
        layout("bottom_bar", (0, 0), (640, 60), [
            label("char_num", (540, 30), "数量0/0", 22),
            layout("layout", (10, 10), (420, 40), [
                label("label", (460, 20), "", 20, anchor=[0, 0.5]),
            ], clipping=True),
        ]),
        button("sort_btn", (570, 700), (110, 48), "tvUI/btn_blue.png", [
            label("text", (0, 0), "星级", 24),
            label("text2", (0, 0), "星级", 24),
        ]),
    ])


# ---- The badge picker: a full-height sub-screen (640 x 960 before it grows) --------------------

def choose_cell():
    """A picker cell, anchored at its centre, with the take-down image, the purchase button and
    the mask over the badge."""
    marks = [image("img_%d" % i, (36, 40), (30, 30), "tvUI/mark_%d.png" % i, visible=False)
             for i in range(1, 4)]
    return image("badge_tmp", (-200, -200), (110, 114), "tvUI/cell_bg.png", [
        image("Image_17", (0, 0), (110, 114), "tvUI/cell_frame.png"),
        image("nature_icon", (0, 0), (110, 114), "Image/huanshenkuang1.png"),
        image("badge_tmp", (0, 4), (90, 90), "Image/icon_circle_1.png"),
        image("lv_Image", (-24, -42), (30, 18), "tvUI/lv.png"),
        atlas("lv", (8, -42), "1", "tvUI/num_atlas.png", (14, 20)),
        image("quality", (0, 44), (80, 16), "tvUI/star_bg.png"),
        atlas("quality_num", (0, 44), "1", "tvUI/star_atlas.png", (16, 16)),
        image("btn_down", (0, 0), (90, 90), "tvUI/btn_down.png", visible=False),
        button("btn_buy", (0, 0), (90, 90), "tvUI/btn_buy.png", visible=False),
        layout("mask", (-55, -57), (110, 114), [
            image("image", (55, 57), (80, 40), "text/sz.png"),
        ], backgroundColor=[0, 0, 0], backgroundOpacity=150, visible=False),
    ] + marks)


def badge_choose():
    return layout("badgeChoose", (0, 0), (640, 960), [
        image("main_bg", (0, 0), (640, 860), "tvUI/panel_bg.png", anchor=(0, 0)),
        layout("main_list", (0, 0), (640, 860), [
            image("badgelist_bg", (0, 0), (640, 860), "tvUI/list_bg.png", anchor=(0, 0)),
            {"_type": "ScrollView", "name": "scroll", "position": [15, 20], "anchor": [0, 0],
             "size": [600, 760], "touch": True, "direction": "vertical",
             "innerSize": [600, 760]},
            image("scroll_bg", (625, 20), (8, 760), "tvUI/scrollBg.png", [
                image("scroll_bar", (0, 380), (8, 60), "tvUI/scrollBar.png", anchor=(0.5, 1)),
            ], anchor=(0.5, 0)),
            layout("top_bar", (0, 790), (640, 60), [
                label("char_num", (120, 30), "数量0/0", 22),
            ]),
            button("sort_btn", (570, 820), (110, 48), "tvUI/btn_blue.png", [
                label("text", (0, 0), "星级", 24),
                label("text2", (0, 0), "星级", 24),
            ]),
        ]),
        image("topBar", (0, 910), (640, 90), "tvUI/top_bar.png", [
            button("back_btn", (-260, 0), (90, 70), "tvUI/btn_back.png"),
            button("guide_btn", (260, 0), (70, 70), "tvUI/btn_guide.png"),
            label("label", (0, 0), "", 30),
        ], anchor=(0, 0.5)),
        choose_cell(),
    ])


# ---- The badge list: a full-height sub-screen of 135 x 135 cells, four a row -------------------

def list_cell():
    marks = [image("img_%d" % i, (45, 48), (30, 30), "tvUI/mark_%d.png" % i, visible=False)
             for i in range(1, 4)]
    return image("badge_tmp", (-200, -200), (130, 130), "tvUI/cell_bg.png", [
        image("Image_17", (0, 0), (130, 130), "tvUI/cell_frame.png"),
        image("nature_icon", (0, 0), (130, 130), "Image/huanshenkuang1.png"),
        image("badge_tmp", (0, 4), (100, 100), "Image/icon_circle_1.png"),
        image("badge_icon", (-45, 45), (30, 30), "tvUI/badge_icon.png"),
        image("add_icon", (45, -45), (30, 30), "tvUI/add_icon.png", visible=False),
        atlas("lv", (8, -50), "1", "tvUI/num_atlas.png", (14, 20)),
        image("quality", (0, 52), (90, 18), "tvUI/star_bg.png"),
        atlas("quality_num", (0, 52), "1", "tvUI/star_atlas.png", (16, 16)),
    ] + marks)


def badge_list2():
    return layout("badge_list", (0, 0), (640, 960), [
        {"_type": "ScrollView", "name": "scroll", "position": [0, 60], "anchor": [0, 0],
         "size": [640, 700], "touch": True, "direction": "vertical", "innerSize": [640, 700]},
        image("scroll_bg", (630, 60), (8, 700), "tvUI/scrollBg.png", [
            image("scroll_bar", (0, 350), (8, 60), "tvUI/scrollBar.png", anchor=(0.5, 1)),
        ], anchor=(0.5, 0)),
        layout("bottom_bar", (0, 0), (640, 60), [
            label("char_num", (540, 30), "幻神数量0/0", 22),
            layout("layout", (10, 10), (420, 40), [
                label("label", (405, 18), "", 20, anchor=[0, 0.5]),
            ], clipping=True),
        ]),
        button("back_btn", (60, 910), (90, 70), "tvUI/btn_back.png"),
        button("top", (320, 910), (400, 70), "tvUI/top_bar.png", [label("label", (0, 0), "", 30)]),
        list_cell(),
    ])


def grids_main():
    for name, tree in (("badgeList", badge_list()), ("badge_choose", badge_choose()),
                       ("badge_list", badge_list2())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    grids_main()
