#!/usr/bin/env python3
"""Writes the fixture layouts of the arena screens into res/tavo/: the arena hub and its tab bar,
the opponent confirmation, the result screen, the reward list, the board screen with its quest
rows and activity cards, and the old charm and new-player boards.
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


def top_bar(title, y, back=True):
    # Anchored at its left middle (its entrance drops it in): children stand from that point.
    children = [label("label", (320, 0), title, 32)]
    if back:
        children.append(button("back_btn", (60, 0), (100, 56)))
    return image("top_bar", (0, y), (640, 70), "tvUI/top_bar.png", children, anchor=[0, 0.5])


def confirm_slot(n, x, name):
    # One side of the pairing: slot 1 the opponent on the left, slot 2 the player on the right.
    return {"_type": "Layout", "name": "layout_" + str(n), "position": [x, 200],
            "size": [300, 460], "backgroundImage": "tvUI/panel_bg.png", "children": [
                image("char_icon", (150, 370), (120, 120), "tvUI/head_default.png"),
                label("label_1", (150, 290), name, 26),
                label("label_2", (70, 240), "等级", 22),
                label("label_3", (200, 240), "1", 22),
                label("label_5", (70, 200), "段位", 22),
                label("label_4", (200, 200), "新兵", 22),
                label("label_5_0", (70, 160), "战绩", 22),
                label("label_6", (200, 160), "0胜 0败", 22),
                label("label_5_1", (70, 120), "积分", 22),
                label("Label_9", (200, 120), "0", 22),
            ]}


def arena_confirm():
    return {"_type": "Layout", "name": "arena_confirm_root", "size": [640, 860], "children": [
        image("bg", (320, 430), (640, 860), "tvUI/arena_bg.jpg"),
        {"_type": "Layout", "name": "main_panel", "position": [0, 0], "size": [640, 730],
         "children": [confirm_slot(1, 10, "对手"), confirm_slot(2, 330, "我")]},
        button("btn1", (110, 120), (180, 64), title={"text": "弱一点", "fontSize": 24}),
        button("btn2", (320, 120), (180, 64), title={"text": "强一点", "fontSize": 24}),
        button("start_btn", (530, 120), (180, 64), title={"text": "开始", "fontSize": 24}),
        top_bar("挑战对手", 825),
    ]}


def result_cell(name, x):
    # Anchored at its middle: the four pictures stand from that point.
    return {"_type": "Widget", "name": name, "position": [x, 60], "anchor": [0.5, 0.5],
            "size": [70, 70], "visible": False, "children": [
                image("badge_tmp", (0, 0), (60, 60), "Image/icon_circle_1.png"),
                image("nature_icon", (0, 0), (70, 70), "Image/huanshenkuang1.png"),
                image("badge_icon", (-25, 25), (24, 24), "Image/icon_charm_1.png"),
                {"_type": "LabelAtlas", "name": "atlas_num", "position": [25, -25],
                 "anchor": [0.5, 0.5], "text": "1", "charMap": "tvUI/num_quality.png",
                 "itemSize": [14, 20], "startChar": "0"},
            ]}


def result_slot(n, x, prefix):
    return {"_type": "Layout", "name": "layout_" + str(n), "position": [x, 330],
            "size": [300, 300], "backgroundImage": "tvUI/panel_bg.png", "children": [
                image("char_icon", (150, 230), (110, 110), "tvUI/head_default.png"),
                label("label_1", (150, 160), "", 26),
                label("label_2", (80, 120), "新兵", 22),
                label("label_4", (220, 120), "0", 22),
            ] + [result_cell(prefix + str(k), 40 + 73 * (k - 1)) for k in range(1, 5)]}


def arena_result():
    marks = [image("win_ico_%d" % i, (x, y), (40, 40), "tvUI/win_ico.png")
             for i, (x, y) in enumerate([(40, 260), (40, 200), (600, 260), (600, 200)], 1)]
    return {"_type": "Layout", "name": "arena_result_root", "size": [640, 960], "children": [
        image("bg", (320, 480), (640, 960), "tvUI/arena_bg.jpg"),
        {"_type": "Layout", "name": "main_panel", "position": [0, 0], "size": [640, 850],
         "children": [
             # Placed as for a lost battle: the player's side (slot 2, right) under "lose".
             image("win_img", (160, 720), (220, 90), "tvUI/arena_win.png"),
             image("lose_img", (480, 720), (220, 90), "tvUI/arena_lose.png"),
             result_slot(1, 10, "badge_"),
             result_slot(2, 330, "target_"),
             label("label_3", (160, 260), "", 26),
             label("label_4", (160, 200), "", 26),
             label("label_5", (480, 260), "", 26),
             label("label_6", (480, 200), "", 26),
             label("hp_title", (320, 260), "剩余血量", 22),
             label("hurt_title", (320, 200), "造成伤害", 22),
         ] + marks + [button("back", (320, 80), (220, 70),
                             title={"text": "返回", "fontSize": 26})]},
        top_bar("战斗结果", 925, back=False),
    ]}


def gift_row():
    # The row template, anchored at its left middle: its pictures stand from that point.
    return image("rank_tmp", (0, 0), (620, 120), "tvUI/list_bg.png", [
        image("gold", (70, 0), (80, 80), "tvUI/gold_gift.png"),
        image("diamond", (70, 0), (80, 80), "tvUI/jew_gift1.png"),
        image("item", (70, 0), (80, 80), "item/icon_item_1.png"),
        image("badge", (70, 0), (80, 80), "Image/icon_circle_1.png", [
            image("badge_prop", (0, 0), (90, 90), "Image/huanshenkuang1.png"),
            {"_type": "LabelAtlas", "name": "star", "position": [-30, 30], "anchor": [0.5, 0.5],
             "text": "1", "charMap": "tvUI/num_quality.png", "itemSize": [14, 20],
             "startChar": "0"},
        ]),
        label("ch", (300, 25), "", 26),
        label("name", (300, -25), "", 24, children=[label("name", (0, 0), "", 24)]),
    ], anchor=[0, 0.5], visible=False)


def arena_giftlist():
    return {"_type": "Layout", "name": "arena_giftlist_root", "size": [640, 960], "children": [
        image("bg", (320, 480), (640, 960), "tvUI/arena_bg.jpg"),
        {"_type": "ScrollView", "name": "scroll", "position": [10, 150], "size": [620, 660],
         "direction": "vertical", "innerSize": [620, 660]},
        image("scroll_bg", (634, 480), (8, 660), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 300), (8, 60), "tvUI/scroll_bar.png")]),
        gift_row(),
        top_bar("竞技奖励", 925),
    ]}


def medals():
    return [image("rank%d" % m, (60, 0), (60, 60), "tvUI/rank%d.png" % m) for m in (1, 2, 3)]


def pvp_rank():
    # Anchored at its left middle, as the list places rows.
    return image("pvp_rank", (15, 0), (610, 140), "tvUI/list_bg.png", [
        label("label_7", (60, 0), "第1名", 22),
        image("char_icon", (160, 0), (90, 90), "tvUI/head_default.png"),
        label("label_3", (160, -50), "1", 18),
        label("label_1", (300, 35), "", 24),
        label("label_4", (300, 0), "", 22),
        label("label_6", (300, -35), "", 20),
        label("label_9", (520, 0), "0", 24),
    ] + medals(), anchor=[0, 0.5], visible=False)


def vip_tmp():
    return image("vipTmp", (15, 0), (610, 140), "tvUI/list_bg.png", [
        label("rank", (60, 0), "第1名", 22),
        image("char_icon", (160, 0), (90, 90), "tvUI/head_default.png"),
        label("lvnum", (160, -50), "1", 18),
        label("name", (300, 35), "", 24),
        label("vip_name", (280, -10), "", 20),
        label("vip_lv", (360, -10), "", 20),
        label("rank_name", (470, 20), "", 20),
        label("rank_num", (470, -20), "", 22),
    ] + medals(), anchor=[0, 0.5], visible=False)


def charm_tmp():
    return image("charmTmp", (15, 0), (610, 140), "tvUI/list_bg.png", [
        label("rank", (60, 0), "第1名", 22),
        image("char_icon", (160, 0), (90, 90), "tvUI/head_default.png"),
        label("lvnum", (160, -50), "1", 18),
        label("name", (300, 35), "", 24),
        {"_type": "LabelAtlas", "name": "quality", "position": [300, -20], "anchor": [0.5, 0.5],
         "text": "", "charMap": "tvUI/star_atlas.png", "itemSize": [24, 24], "startChar": "0"},
        label("rank_name", (470, 20), "", 20),
        label("rank_num", (470, -20), "", 22),
    ] + medals(), anchor=[0, 0.5], visible=False)


def atlas(name, pos, text, char_map, item_size):
    return {"_type": "LabelAtlas", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "charMap": char_map, "itemSize": list(item_size), "startChar": "0"}


def quest_tmp():
    # A quest row, anchored at its left middle: texts on the left, the reward in the middle, the
    # claim button or the progress dial on the right.
    return image("quest_tmp", (15, 0), (610, 220), "tvUI/list_bg.png", [
        label("name", (200, 75), "", 26),
        label("quest_type", (200, 35), "", 22),
        label("finish_cnt", (170, 0), "0", 22),
        label("cnt_type", (240, 0), "", 22),
        label("left", (200, -75), "", 20),
        image("reward", (380, 10), (100, 100), "tvUI/gold_gift.png", scale9=False),
        image("badge", (380, 10), (100, 100), "Image/huanshenkuang1.png", [
            atlas("quality_num", (-35, 35), "1", "tvUI/num_quality.png", (14, 20)),
            image("nature_icon", (0, 0), (100, 100), "Image/huanshenkuang1.png"),
            image("badge_tmp", (0, 0), (90, 90), "Image/icon_circle_1.png"),
        ], visible=False),
        label("reward_type", (380, -55), "", 20),
        label("rward", (380, -85), "", 20),
        image("finished", (530, 0), (110, 110), "tvUI/finished.png", visible=False),
        image("status", (530, 0), (120, 120), "tvUI/jindu_bg.png", [
            button("get", (0, 0), (120, 64), [label("label", (0, 0), "领取", 26)]),
            image("p", (0, 0), (110, 110), "tvUI/jindu04.png"),
            image("unfinished", (0, 0), (100, 100), "tvUI/jindu_mask.png",
                  [label("percent", (0, 0), "0%", 24)]),
        ]),
    ], anchor=[0, 0.5], visible=False)


def activity_tmp():
    # An activity card: its picture, the text strip across its foot and the claim button; the
    # name and counts it carries stay hidden.
    return image("activity", (15, 0), (610, 440), "tvUI/list_bg.png", [
        image("img", (305, 40), (580, 300), "activity/activity_1.jpg"),
        image("text_bg", (245, -170), (460, 70), "tvUI/text_bg.png",
              [label("text", (0, 0), "", 22)]),
        button("get", (525, -170), (140, 64), [label("label", (0, 0), "领取", 26)]),
        label("name", (305, 180), "", 24, visible=False),
        label("max", (305, 150), "", 20, visible=False),
        label("has", (305, 120), "", 20, visible=False),
    ], anchor=[0, 0.5], visible=False)


def strip(n, visible=True):
    return {"_type": "Layout", "name": "tab_%d" % n, "position": [120, 840], "size": [500, 80],
            "visible": visible, "children": [
                button("btn_%d" % i, (80 + 170 * (i - 1), 40), (160, 70),
                       [image("img", (0, 0), (120, 40), "tvUI/BdText01.png")])
                for i in range(1, n + 1)]}


def arena_ranklist():
    return {"_type": "Layout", "name": "arena_ranklist_root", "size": [640, 960], "children": [
        {"_type": "Layout", "name": "layout", "size": [640, 960],
         "children": [image("img", (320, 480), (640, 960), "tvUI/rank_bg.jpg")]},
        {"_type": "ScrollView", "name": "scroll", "position": [0, 40], "size": [640, 790],
         "direction": "vertical", "innerSize": [640, 790]},
        image("scroll_bg", (634, 435), (8, 790), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 360), (8, 60), "tvUI/scroll_bar.png")]),
        strip(1), strip(2), strip(3, visible=False),
        button("back_btn", (60, 880), (100, 56)),
        pvp_rank(), vip_tmp(), charm_tmp(), quest_tmp(), activity_tmp(),
        image("top", (0, 925), (640, 70), "tvUI/top_bar.png",
              [label("label", (320, 0), "排行榜", 32)], anchor=[0, 0.5], touch=True),
    ]}


def rank_row():
    # A row of the old charm boards, anchored at its centre (the list stands rows at x 320).
    return image("btn_tmp", (320, 0), (600, 120), "tvUI/list_bg.png", [
        image("rank_bg", (-250, 0), (70, 70), "tvUI/rank_bg.png",
              [atlas("rank_atlas", (0, 0), "1", "tvUI/num_rank.png", (22, 30))]),
        image("char_icon", (-150, 0), (90, 90), "tvUI/head_default.png"),
        label("btn_name", (-20, 25), "", 24),
        label("label_1", (-60, -25), "F", 24),
        atlas("charm_img", (0, -25), "0", "tvUI/num_charm.png", (20, 26)),
        label("label_3", (200, 20), "0", 24),
        label("label_2", (200, -20), "魅力值增长", 20),
    ], anchor=[0.5, 0.5], visible=False)


def rank_page(n, list_y):
    return {"_type": "Layout", "name": "layout_%d" % n, "size": [640, 520], "children": [
        {"_type": "ScrollView", "name": "scroll", "position": [0, list_y], "size": [640, 380],
         "direction": "vertical", "innerSize": [640, 380]},
        image("scroll_bg", (634, 190), (8, 380), "tvUI/scroll_bg.png",
              [image("scroll_bar", (0, 160), (8, 60), "tvUI/scroll_bar.png")]),
        rank_row(),
        image("btn_tmp_1", (320, 0), (600, 20), "tvUI/blank.png", anchor=[0.5, 0.5],
              visible=False),
    ]}


def rank():
    # The page view grows by the screen's extra height plus 135, each list by it plus 275; the
    # charm list stands 140 lower in the file and is raised at opening.
    return {"_type": "Layout", "name": "rank_root", "size": [640, 960], "children": [
        image("bg", (320, 480), (640, 960), "tvUI/rank_bg.jpg"),
        {"_type": "PageView", "name": "pageview", "position": [0, 40], "size": [640, 520],
         "children": [rank_page(1, -140), rank_page(2, 0)]},
        {"_type": "Layout", "name": "jt", "position": [0, 400], "size": [640, 80], "children": [
            image(side, (x, 40), (40, 60), "tvUI/jt.png", [
                image("img1", (0, 0), (40, 60), "tvUI/jt1.png",
                      [image("light", (0, 0), (40, 60), "tvUI/jt_light.png")]),
                image("img2", (0, 0), (40, 60), "tvUI/jt2.png",
                      [image("light", (0, 0), (40, 60), "tvUI/jt_light.png")]),
            ]) for side, x in (("left", 30), ("right", 610))]},
        button("tab_btn", (560, 860), (140, 60), [label("label", (0, 0), "总榜", 24)]),
        button("top_bar", (0, 925), (640, 70), [label("label", (320, 0), "排行榜", 32)],
               anchor=[0, 0.5], textures=["tvUI/top_bar.png", "tvUI/top_bar.png",
                                          "tvUI/top_bar.png"]),
    ]}


def main():
    for name, tree in (("arena", arena()), ("arena_bottom", arena_bottom()),
                       ("arena_confirm", arena_confirm()), ("arena_result", arena_result()),
                       ("arena_giftlist", arena_giftlist()), ("arena_ranklist", arena_ranklist()),
                       ("rank", rank())):
        path = os.path.join(OUT, name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
