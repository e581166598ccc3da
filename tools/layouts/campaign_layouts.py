#!/usr/bin/env python3
"""Writes the fixture layouts of the campaign screens into res/tavo/: the chapter list, the point
list, the limited chapter list, the point details, the helper choice, the point judgement popup,
the spending confirmation and the campaign result. Positions follow the layout rules
of res/tavo/README.md: inside a layout or scroll view from its lower-left corner, inside any other
widget from its anchor point."""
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


def row(name, children):
    return {"_type": "Button", "name": name, "position": [320, 700], "anchor": [0.5, 0.5],
            "size": [600, 125], "touch": True, "scale9": True, "visible": False,
            "textures": ["tvUI/quest_bg.png", "tvUI/quest_bg.png", ""], "children": children}


def main_line_row():
    return row("btn_tmp", [
        image("img_icon", (-220, 0), (110, 110), "battle/icon_map_1.png"),
        label("label_name", (-40, 30), "章节"),
        label("label_judian", (200, 30), "0", 24),
        image("img_nature", (-100, -28), (40, 40), "dispel/shui.png"),
        label("label_nature", (-40, -28), "属性", 22),
        image("clear_label", (220, -30), (90, 40), "tvUI/quest_clear.png"),
        image("new_label", (255, 42), (64, 40), "tvUI/quest_new.png"),
        image("special", (-265, 42), (64, 40), "tvUI/quest_special.png"),
    ])


def limited_row():
    return row("btn_tmp_limit", [
        image("img_icon", (-220, 0), (110, 110), "battle/icon_map_1001.png"),
        label("label_name", (-40, 32), "章节"),
        label("label_desc", (40, -2), "", 20, area=[360, 30], hAlign="left"),
        label("label_time", (40, -36), "", 22),
    ])


def key_panel():
    return {"_type": "Layout", "name": "key_panel", "position": [0, 110], "size": [640, 90],
            "backgroundColour": [20, 20, 40], "backgroundOpacity": 180, "children": [
                image("icon_wuzi", (60, 45), (60, 60), "item/item_1001.png"),
                label("label_wuzishi", (150, 60), "×0"),
                label("label_wuziTime", (150, 25), "00:00:00", 22),
                image("icon_caifu", (380, 45), (60, 60), "item/item_1002.png"),
                label("label_caifushi", (470, 60), "×0"),
                label("label_caifuTime", (470, 25), "00:00:00", 22),
                {"_type": "Button", "name": "liquBtn", "position": [590, 45],
                 "anchor": [0.5, 0.5], "size": [80, 50], "scale9": True,
                 "textures": ["tvUI/btn01.png", "tvUI/btn02.png", ""]},
            ]}


def battlequest():
    return {"_type": "Layout", "name": "battlequest_root", "size": [640, 824], "children": [
        {"_type": "ScrollView", "name": "scroll", "position": [0, 0], "size": [640, 824],
         "direction": "vertical", "innerSize": [640, 824],
         "children": [main_line_row(), limited_row()]},
        image("scroll_bg", (630, 412), (8, 640), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 0), (8, 120), "tvUI/scroll_bar.png")]),
        key_panel(),
    ]}


def button(name, pos, size, children=None, **extra):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "touch": True, "scale9": True,
            "textures": ["tvUI/btn01.png", "tvUI/btn02.png", ""]}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def point_row():
    # The star row is a layout 100 wide: its stars stand from its lower-left corner.
    return row("btn_tmp", [
        label("name", (-150, 30), "关卡", 28),
        image("new_img", (255, 42), (64, 40), "tvUI/quest_new.png"),
        image("clear_img", (220, -30), (90, 40), "tvUI/quest_clear.png"),
        image("e_0", (-265, 42), (60, 30), "tvUI/pve_exp2.png"),
        image("e_1", (-265, 42), (60, 30), "tvUI/pve_active50.png"),
        image("e_2", (-265, 42), (60, 30), "tvUI/pve_drop2.png"),
        image("e_3", (-265, 42), (60, 30), "tvUI/pve_god2.png"),
        label("event_number", (-40, -30), "0", 22),
        label("life_number", (60, -30), "0", 22),
        label("label_process", (140, -30), "0", 22),
        {"_type": "Layout", "name": "star_layout", "position": [20, 10], "size": [100, 30]},
        image("img_arrow", (160, 25), (40, 40), "tvUI/jiantou.png", touch=False),
    ])


def top_bar():
    # Anchored at its left middle (its entrance drops it in): children stand from that point.
    return image("top_bar", (0, 780), (640, 70), "tvUI/top_bar.png", [
        label("label", (320, 0), "章节", 32),
        button("back_btn", (60, 0), (100, 56)),
        button("guide_btn", (580, 0), (60, 56)),
    ], anchor=[0, 0.5])


def battle_chapter():
    return {"_type": "Layout", "name": "battleChapter_root", "size": [640, 824], "children": [
        {"_type": "ScrollView", "name": "scroll", "position": [0, 0], "size": [640, 824],
         "direction": "vertical", "innerSize": [640, 824], "children": [point_row()]},
        image("judge", (320, 900), (28, 28), "tvUI/star_dim.png",
              [image("img", (0, 0), (28, 28), "tvUI/star_lit.png")], visible=False),
        image("scroll_bg", (630, 412), (8, 640), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 0), (8, 120), "tvUI/scroll_bar.png")]),
        top_bar(),
    ]}


def limited_quest():
    # The top bar is the back button itself; anchored at its left middle like the other bars.
    bar = {"_type": "Button", "name": "top_bar", "position": [0, 780], "anchor": [0, 0.5],
           "size": [640, 70], "touch": True, "scale9": True,
           "textures": ["tvUI/top_bar.png", "tvUI/top_bar.png", ""],
           "children": [label("label", (320, 0), "限时章节", 32)]}
    entry = row("btn_tmp", [
        image("img_icon", (-220, 0), (110, 110), "battle/icon_map_1001.png"),
        label("label_name", (-40, 30), "章节"),
        label("label_time", (40, -30), "", 22),
    ])
    return {"_type": "Layout", "name": "limitedQuest_root", "size": [640, 824], "children": [
        {"_type": "ScrollView", "name": "scroll", "position": [0, 0], "size": [640, 824],
         "direction": "vertical", "innerSize": [640, 824], "children": [entry]},
        image("scroll_bg", (630, 412), (8, 640), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 0), (8, 120), "tvUI/scroll_bar.png")]),
        bar,
    ]}


def questinfo():
    # The labels of the info panel carry a shadow copy of the same name inside them.
    def shadowed(name, pos, text, size=24):
        return label(name, pos, text, size, children=[label(name, (1, -1), text, size)])

    icon = {"_type": "Layout", "name": "badge_tmp", "position": [0, 0], "size": [100, 100],
            "visible": False, "children": [
                image("badge", (50, 50), (90, 90), "Image/icon_circle_001.png"),
                image("circle", (50, 50), (100, 100), "Image/icon_charm_1.png"),
                image("nature", (85, 85), (30, 30), "Image/icon_nature_1.png"),
            ]}
    info = image("info", (320, 580), (600, 250), "tvUI/quest_info_bg.png", [
        image("bg", (0, 30), (580, 180), "battle/map_1a.jpg"),
        shadowed("name_label", (-200, 95), "关卡", 30),
        shadowed("info_label", (0, -70), "击败所有敌人"),
        shadowed("xiaohao_label", (-230, -105), "消耗活力"),
        shadowed("huoyue_num", (-140, -105), "0"),
        button("start_btn", (210, -95), (150, 60)),
        button("shaodang_btn", (50, -95), (150, 60)),
    ])
    return {"_type": "Layout", "name": "questinfo_root", "size": [640, 824], "children": [
        {"_type": "Layout", "name": "layout", "position": [0, 0], "size": [640, 824],
         "backgroundColour": [0, 0, 0], "backgroundOpacity": 180},
        image("deco", (600, 470), (60, 60), "tvUI/quest_deco.png"),
        info,
        label("target_label", (90, 455), "首领", 26),
        image("a_bg", (320, 390), (600, 120), "tvUI/frame.png"),
        label("drop_label", (90, 305), "掉落", 26),
        image("b_bg", (320, 150), (600, 270), "tvUI/frame.png"),
        {"_type": "ScrollView", "name": "scroll", "position": [20, 20], "size": [600, 260],
         "direction": "vertical", "innerSize": [600, 260]},
        image("scroll_bg", (630, 150), (8, 260), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 0), (8, 80), "tvUI/scroll_bar.png")]),
        icon,
        # Below the hub's tab strip, which stays over the chapter list's slot.
        {"_type": "Button", "name": "top", "position": [0, 745], "anchor": [0, 0.5],
         "size": [640, 70], "touch": True, "scale9": True,
         "textures": ["tvUI/top_bar.png", "tvUI/top_bar.png", ""],
         "children": [label("label", (320, 0), "关卡详情", 32)]},
    ]}


def friend_choose():
    def atlas(name, pos, text="1"):
        return {"_type": "LabelAtlas", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
                "text": text, "charMap": "tvUI/num_lv.png", "itemSize": [14, 20],
                "startChar": "0"}

    def head_area(name, x):
        # A layout: its children stand from its lower-left corner.
        return {"_type": "Layout", "name": name, "position": [x, 15], "size": [110, 110],
                "touch": True, "children": [
                    image("char_icon", (55, 55), (90, 90), "role/man_head.png"),
                    image("frame", (55, 55), (110, 110), "Image/rtq.png"),
                    atlas("charm", (20, 95)), atlas("lv", (85, 15)), atlas("atlas_num", (20, 15)),
                ]}

    badge_area = {"_type": "Layout", "name": "badge_layout", "position": [10, 15],
                  "size": [110, 110], "touch": True, "children": [
                      image("badge_icon", (55, 55), (90, 90), "Image/icon_circle_001.png"),
                      image("badge_circle", (55, 55), (110, 110), "Image/icon_charm_1.png"),
                      image("nature_icon", (55, 55), (110, 110), "Image/huanshenkuang1.png"),
                      image("badge_prop", (95, 95), (30, 30), "Image/icon_nature_1.png"),
                      atlas("lv", (85, 15)), atlas("lv_1", (85, 35)),
                      atlas("quality", (55, 0), "11111"), atlas("atlas_num", (20, 15)),
                  ]}
    entry = row("btn_tmp", [
        head_area("char_layout", -290),
        badge_area,
        head_area("leader_layout", -170),
        label("btn_name", (0, 35), "玩家", 26),
        label("dear", (160, 35), "0", 22),
        label("label_1", (80, 0), "1", 22),
        label("label_3", (160, 0), "亲密度+50", 20),
        label("lv_name", (40, 0), "等级", 20),
        image("Image_22", (130, 35), (30, 30), "tvUI/heart.png"),
        image("img_hy", (250, 40), (50, 30), "tvUI/friend_mark.png"),
        image("img_ms", (250, 40), (50, 30), "tvUI/stranger_mark.png"),
        image("img_bg", (60, -35), (300, 36), "tvUI/skill_bg.png",
              [label("label_skill", (0, 0), "无被动技能", 20)]),
    ])
    entry["size"] = [600, 135]
    tab = {"_type": "Button", "name": "tab_btn", "position": [540, 690], "anchor": [0.5, 0.5],
           "size": [160, 56], "touch": True, "scale9": True,
           "textures": ["tvUI/btn01.png", "tvUI/btn02.png", ""],
           "children": [label("label", (0, 0), "显示玩家", 24)]}
    return {"_type": "Layout", "name": "friendChoose_root", "size": [640, 824], "children": [
        {"_type": "Button", "name": "top_bar", "position": [0, 745], "anchor": [0, 0.5],
         "size": [640, 70], "touch": True, "scale9": True,
         "textures": ["tvUI/top_bar.png", "tvUI/top_bar.png", ""],
         "children": [label("label", (320, 0), "选择助战", 32)]},
        button("back_btn", (60, 745), (100, 56)),
        button("guide", (580, 745), (60, 56),
               [image("image", (0, 0), (40, 40), "tvUI/guide_icon.png")]),
        tab,
        image("topbg", (250, 690), (420, 60), "tvUI/tab_bg.png", [
            button("btn_1", (-100, 0), (180, 50)),
            button("btn_2", (100, 0), (180, 50)),
        ]),
        image("back", (320, 330), (620, 640), "tvUI/list_frame.png",
              [image("guide_eff", (0, 0), (620, 640), "tvUI/guide_eff.png")]),
        {"_type": "ScrollView", "name": "scroll", "position": [10, 20], "size": [620, 630],
         "direction": "vertical", "innerSize": [620, 630], "children": [entry]},
        image("scroll_bg", (630, 330), (8, 600), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 0), (8, 120), "tvUI/scroll_bar.png")]),
    ]}


def judge_row():
    # A layout: its children stand from its lower-left corner; the screen places the list.
    return {"_type": "Layout", "name": "row_tmp", "position": [10, 10], "size": [540, 100],
            "backgroundColour": [40, 30, 20], "backgroundOpacity": 120, "children": [
                label("text", (150, 50), "", 24),
                image("star", (30, 50), (40, 40), "tvUI/star_dim.png",
                      [image("img", (0, 0), (40, 40), "tvUI/star_lit.png")]),
                image("badge", (480, 50), (70, 70), "Image/huanshenkuang1.png", [
                    image("icon", (0, 0), (60, 60), "Image/icon_circle_1.png"),
                    {"_type": "LabelAtlas", "name": "quality", "position": [0, -30],
                     "anchor": [0.5, 0.5], "text": "1", "charMap": "tvUI/star_num.png",
                     "itemSize": [14, 14], "startChar": "0"},
                    label("label", (0, -45), "", 18),
                ]),
                image("pic", (480, 50), (70, 70), "tvUI/3.png",
                      [label("pic_text", (0, -30), "", 18, outline={"colour": [0, 0, 0],
                                                                    "width": 2})]),
                {"_type": "ScrollView", "name": "list", "position": [230, 0], "size": [292, 100],
                 "direction": "horizontal", "innerSize": [292, 100]},
            ]}


def judge_alert():
    return {"_type": "Layout", "name": "judge_alert", "size": [640, 960], "children": [
        {"_type": "Layout", "name": "layout", "size": [640, 960], "touch": True,
         "backgroundColour": [0, 0, 0], "backgroundOpacity": 150},
        {"_type": "Layout", "name": "bg", "position": [320, 480], "anchor": [0.5, 0.5],
         "size": [560, 128], "touch": True, "backgroundImage": "tvUI/tankuang01.png",
         "backgroundScale9": True, "children": [judge_row()]},
    ]}


def price_group(name, pos, caption):
    return {"_type": "Widget", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": [400, 40], "children": [
                label("text", (-120, 0), caption, 26),
                image("coupons", (10, 0), (36, 36), "tvUI/icon_coupons.png"),
                image("diamond", (10, 0), (36, 36), "tvUI/icon_diamond.png"),
                label("num", (90, 0), "0", 26),
            ]}


def buy():
    return {"_type": "Layout", "name": "buy", "size": [640, 960], "children": [
        image("layout", (0, 0), (640, 960), "tvUI/chunbai.png", anchor=[0, 0], opacity=0),
        image("bg", (320, 480), (560, 480), "tvUI/tankuang01.png", [
            image("top", (0, 215), (300, 60), "tvUI/title_bg.png"),
            label("title", (0, 215), "", 32),
            {"_type": "Widget", "name": "info", "position": [0, 130], "anchor": [0.5, 0.5],
             "size": [400, 40], "children": [
                 label("desc", (-60, 0), "", 26),
                 label("desc2", (80, 0), "", 26),
             ]},
            label("get", (0, 70), "", 24),
            price_group("need", (0, 0), "需要"),
            price_group("has", (0, -60), "拥有"),
            button("cancel", (-130, -170), (200, 70), [label("lb1", (0, 0), "取消", 30)]),
            button("ok", (130, -170), (200, 70), [label("lb1", (0, 0), "确定", 30)]),
        ]),
    ]}


def atlas(name, pos, text="1"):
    return {"_type": "LabelAtlas", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "charMap": "tvUI/lv_num.png", "itemSize": [18, 24], "startChar": "0"}


def bar(name, pos, size, children=None):
    # Anchored at its left middle: its children (the percentage label) stand from its left edge.
    node = {"_type": "LoadingBar", "name": name, "position": list(pos), "anchor": [0, 0.5],
            "size": list(size), "texture": "tvUI/exp_bar.png", "percent": 0}
    if children:
        node["children"] = children
    return node


def role_card():
    # Anchored at its lower-left corner: the cards stand in the drop area by that corner.
    return image("role_tmp", (0, 0), (280, 100), "tvUI/role_card.png", [
        image("head", (50, 50), (80, 80), "Image/head_default.png"),
        label("name", (170, 78), "", 22),
        atlas("level", (110, 40)),
        bar("bar", (130, 40), (140, 16)),
        label("add", (140, 40), ":0", 22, visible=False),
    ], anchor=[0, 0], visible=False)


def drop_cell():
    # 100 wide, anchored at its lower-left corner: the reveal places cells by that corner. The
    # frame is a child of its own, so that a cell without one still shows its picture.
    return {"_type": "Widget", "name": "item_tmp", "position": [0, 0], "anchor": [0, 0],
            "size": [100, 100], "visible": False, "children": [
                image("frame", (50, 50), (100, 100), "Image/huanshenkuang1.png"),
                image("pic", (50, 50), (80, 80), "Image/icon_circle_1.png"),
                atlas("quality", (50, 12)),
                image("quality_img", (86, 86), (24, 24), "tvUI/quality_mark.png"),
                label("label", (50, 12), "", 18, outline={"colour": [0, 0, 0], "width": 2}),
            ]}


def pve_result():
    # The drop area is a layout 560 wide anchored at its lower-left corner; the cells hang from its
    # top edge (the node "grid"), so a grown area keeps its first row at the top.
    drop_area = {"_type": "Layout", "name": "item_layout", "position": [-280, -270],
                 "anchor": [0, 0], "size": [560, 120], "children": [
                     image("item_title", (280, 140), (560, 40), "tvUI/title_bar.png",
                           [label("label", (0, 0), "获得亲密度", 24)]),
                     {"_type": "Widget", "name": "grid", "position": [0, 120], "anchor": [0, 0],
                      "size": [0, 0]},
                 ]}
    panel = image("panel", (320, 470), (600, 640), "tvUI/tankuang01.png", [
        label("title", (0, 280), "", 30),
        image("gold_icon", (-200, 210), (40, 40), "tvUI/gold.png"),
        label("gold", (-120, 210), "0", 28),
        image("exp_icon", (60, 210), (40, 40), "tvUI/exp.png"),
        label("exp", (140, 210), "0", 28),
        atlas("level", (-250, 140)),
        bar("bar", (-215, 140), (430, 30), [label("per", (8, 0), "0%", 20)]),
        drop_area,
    ])
    owner = image("owner", (320, 120), (500, 120), "tvUI/owner_bg.png", [
        image("head", (-180, 0), (90, 90), "Image/head_default.png"),
        image("charm_img", (-40, 25), (40, 40), "tvUI/charm.png"),
        label("charm_num", (30, 25), "", 24),
        image("dear_img", (-40, -25), (40, 40), "tvUI/dear.png"),
        label("dear_num", (30, -25), "", 24),
    ], visible=False)
    return {"_type": "Layout", "name": "pve_result", "size": [640, 960], "children": [
        panel,
        image("clear_img", (320, 860), (400, 100), "tvUI/quest_clear_banner.png"),
        owner,
        role_card(),
        drop_cell(),
    ]}


def reward_cell():
    # A reward of the first-clear popup, anchored at its lower-left corner in the grid.
    return image("cell_tmp", (0, 0), (110, 110), "Image/huanshenkuang1.png", [
        image("pic", (55, 60), (80, 80), "tvUI/gold.png"),
        atlas("quality", (55, 20)),
        label("label", (55, 12), "", 20, outline={"colour": [0, 0, 0], "width": 2}),
    ], anchor=[0, 0], visible=False)


def pve_reward_alert():
    return {"_type": "Layout", "name": "pve_reward_alert", "size": [640, 960], "children": [
        {"_type": "Layout", "name": "layout", "size": [640, 960], "touch": True,
         "backgroundColour": [0, 0, 0], "backgroundOpacity": 150},
        {"_type": "Layout", "name": "bg", "position": [320, 480], "anchor": [0.5, 0.5],
         "size": [600, 325], "touch": True, "backgroundImage": "tvUI/tankuang01.png",
         "backgroundScale9": True, "children": [
             label("title", (300, 300), "首次通关奖励", 30),
             {"_type": "Layout", "name": "list", "position": [30, 100], "size": [540, 110]},
             button("ok_btn", (300, 50), (200, 70), [label("lb1", (0, 0), "确定", 30)]),
             reward_cell(),
         ]},
    ]}


def pve_judge():
    # The star row is a layout 400 wide: its stars stand from its lower-left corner.
    return {"_type": "Layout", "name": "pve_judge", "size": [640, 960], "children": [
        {"_type": "Layout", "name": "layout", "size": [640, 960], "touch": True,
         "backgroundColour": [0, 0, 0], "backgroundOpacity": 150},
        image("light", (320, 760), (400, 400), "tvUI/light.png"),
        image("title_bg", (320, 760), (500, 120), "tvUI/title_bg.png"),
        image("title", (320, 770), (300, 90), "tvUI/star_title.png"),
        {"_type": "Layout", "name": "star_layout", "position": [120, 560], "size": [400, 140]},
        image("star_tmp", (320, 1100), (120, 120), "tvUI/star_big_dim.png",
              [image("img", (0, 0), (120, 120), "tvUI/star_big_lit.png", visible=False)],
              visible=False),
        image("condition", (320, 420), (520, 110), "tvUI/condition_bg.png", [
            label("name", (0, 25), "", 28),
            label("text", (0, -20), "", 24),
        ]),
        image("bonus", (320, 260), (520, 140), "tvUI/condition_bg.png", [
            image("badge", (-160, 0), (100, 100), "Image/huanshenkuang1.png", [
                image("pic", (0, 0), (80, 80), "Image/icon_circle_1.png"),
                atlas("quality", (0, -40)),
                label("label", (0, -45), "", 18),
            ]),
            image("pic", (-160, 0), (90, 90), "tvUI/3.png"),
            label("text", (60, 0), "", 28),
        ]),
    ]}


def main():
    for name, tree in (("battlequest", battlequest()), ("battleChapter", battle_chapter()),
                       ("limited_quest", limited_quest()), ("questinfo", questinfo()),
                       ("friendChoose", friend_choose()),
                       ("judge_alert", judge_alert()), ("buy", buy()),
                       ("pve_result", pve_result()), ("pve_reward_alert", pve_reward_alert()),
                       ("pve_judge", pve_judge())):
        path = os.path.join(OUT, name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
