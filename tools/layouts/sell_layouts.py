#!/usr/bin/env python3
"""Writes the fixture layouts of the older badge sale screen (badge_sell), of the sale screen of
supplies and badges (supplies_sell) and of their confirmation panel (badge_sell_alert) into
res/tavo/. Positions follow the layout rules of
res/tavo/README.md: inside a layout or scroll view from its lower-left corner, inside any other
widget from its anchor point."""
import json
import os

from team_layouts import OUT, atlas, button, image, label, layout
from badge_layouts import button as holder


def sell_cell():
    """A grid cell, anchored at its centre: its children stand from that centre."""
    overlay = layout("disable_layout", (-60, -60), (120, 120), [
        label("label", (60, 60), "已上阵", 20, outline={"colour": [0, 0, 0], "width": 2}),
    ], backgroundColour=[0, 0, 0], backgroundOpacity=150, visible=False)
    marks = [image("img_%d" % i, (40, 42), (30, 30), "tvUI/mark_%d.png" % i, visible=False)
             for i in range(1, 4)]
    return image("badge_tmp", (-200, -200), (116, 116), "tvUI/cell_bg.png", [
        image("Image_17", (0, 0), (116, 116), "tvUI/cell_frame.png"),
        image("nature_icon", (0, 0), (116, 116), "Image/huanshenkuang1.png"),
        image("badge_tmp", (0, 4), (90, 90), "Image/icon_circle_1.png"),
        image("badge_icon", (-42, 42), (28, 28), "tvUI/badge_icon.png"),
        image("add_icon", (0, 0), (60, 60), "tvUI/add_icon.png", visible=False),
        image("lv_Image", (-24, -44), (30, 18), "tvUI/lv.png"),
        atlas("lv", (8, -44), "1", "tvUI/num_atlas.png", (14, 20)),
        image("quality", (0, 46), (84, 16), "tvUI/star_bg.png"),
        atlas("quality_num", (0, 46), "1", "tvUI/star_atlas.png", (16, 16)),
        overlay,
    ] + marks)


def badge_sell():
    return layout("badge_sell", (0, 0), (640, 960), [
        image("back", (320, 0), (640, 960), "tvUI/panel_bg.png", anchor=(0.5, 0)),
        {"_type": "ScrollView", "name": "scroll", "position": [10, 130], "anchor": [0, 0],
         "size": [610, 640], "touch": True, "direction": "vertical", "innerSize": [610, 640]},
        image("scroll_bg", (630, 130), (8, 640), "tvUI/scrollBg.png", [
            image("scroll_bar", (0, 320), (8, 60), "tvUI/scrollBar.png", anchor=(0.5, 1)),
        ], anchor=(0.5, 0)),
        layout("top_bar", (0, 780), (640, 60), [
            image("bg", (320, 30), (640, 60), "tvUI/bar_bg.png"),
            label("char_num", (540, 30), "幻神数量：0", 22),
            button("btn_change", (60, 30), (100, 44), "tvUI/btn_blue.png"),
            layout("layout", (120, 10), (320, 40), [
                label("label", (330, 20), "", 20, anchor=[0, 0.5]),
            ], clipping=True),
        ]),
        layout("layout", (0, 20), (640, 100), [
            label("text1", (90, 70), "已选择：", 22),
            label("num", (190, 70), "0/10", 22),
            label("text2", (90, 30), "总价：", 22),
            label("total", (190, 30), "0", 22),
            button("btn", (520, 50), (160, 60), "tvUI/btn_yellow.png", "出售"),
        ]),
        image("top", (0, 900), (640, 60), "tvUI/topBar.png",
              [label("Label", (320, 0), "", 28)], anchor=(0, 0.5)),
        button("back_btn", (590, 900), (90, 50), "tvUI/btn_back.png", "返回"),
        image("guide", (40, 900), (50, 50), "tvUI/btn_guide.png",
              [image("img", (0, 0), (40, 40), "tvUI/guide.png")]),
        sell_cell(),
    ])


def supplies_cell():
    """A sale cell, anchored at its centre: the frame, the icon, the level, the stars, the add
    button, the piece count and the mask of a cell that is marked or may not be sold."""
    lights = [image("img_%d" % i, (38, 40), (30, 30), "tvUI/mark_%d.png" % i, visible=False)
              for i in range(1, 5)]
    return image("badge_tmp", (-200, -200), (110, 114), "tvUI/cell_bg.png", [
        image("Image_17", (0, 0), (110, 114), "tvUI/cell_frame.png"),
        image("nature_icon", (0, 0), (110, 114), "Image/huanshenkuang1.png"),
        image("badge_tmp", (0, 4), (90, 90), "Image/icon_circle_1.png"),
        image("badge_icon", (-38, 40), (28, 28), "tvUI/badge_icon.png"),
        image("lv_Image", (-24, -42), (30, 18), "tvUI/lv.png"),
        atlas("lv", (8, -42), "1", "tvUI/num_atlas.png", (14, 20)),
        image("quality", (0, 44), (80, 16), "tvUI/star_bg.png"),
        atlas("quality_num", (0, 44), "1", "tvUI/star_atlas.png", (16, 16)),
        label("badge_num", (30, -40), "1", 20, outline={"colour": [0, 0, 0], "width": 2}),
        button("btn_down", (0, 0), (90, 90), "tvUI/btn_buy.png", visible=False),
        layout("mask", (-55, -57), (110, 114), [
            image("image", (55, 57), (80, 40), "text/xz.png"),
            label("label", (55, 20), "", 18),
        ], backgroundColour=[0, 0, 0], backgroundOpacity=150, visible=False),
    ] + lights)


def supplies_sell():
    tabs = layout("bottom", (0, 0), (640, 90), [
        image("bg", (320, 45), (640, 90), "tvUI/bar_bg.png"),
        holder("btn_left", (170, 45), (280, 70), "tvUI/tab.png", [
            image("img", (0, 0), (160, 40), "text/wzcs.png")]),
        holder("btn_right", (470, 45), (280, 70), "tvUI/tab.png", [
            image("img", (0, 0), (160, 40), "text/hscs.png")]),
    ])
    alert = image("alert", (320, 480), (420, 300), "tvUI/alert_bg.png", [
        label("title", (0, 100), "请选择出售数量", 26),
        button("jian", (-130, 10), (70, 70), "tvUI/btn_minus.png"),
        label("num", (0, 10), "1", 30),
        button("jia", (130, 10), (70, 70), "tvUI/btn_plus.png"),
        holder("confirm", (0, -95), (160, 56), "tvUI/btn_yellow.png", [
            label("label", (0, 0), "确定", 24)]),
    ])
    return layout("supplies_sell", (0, 0), (640, 960), [
        image("main_bg", (0, 100), (640, 760), "tvUI/panel_bg.png", anchor=(0, 0)),
        layout("main_list", (0, 180), (640, 680), [
            image("badgelist_bg", (0, 0), (640, 680), "tvUI/list_bg.png", anchor=(0, 0)),
            {"_type": "ScrollView", "name": "scroll", "position": [15, 10], "anchor": [0, 0],
             "size": [600, 600], "touch": True, "direction": "vertical",
             "innerSize": [600, 600]},
            image("scroll_bg", (625, 10), (8, 600), "tvUI/scrollBg.png", [
                image("scroll_bar", (0, 300), (8, 60), "tvUI/scrollBar.png", anchor=(0.5, 1)),
            ], anchor=(0.5, 0)),
            layout("top_bar", (0, 615), (500, 60), [
                layout("layout", (10, 10), (330, 40), [
                    label("label", (405, 18), "", 20, anchor=[0, 0.5]),
                ], clipping=True),
                label("char_num", (420, 30), "数量0/0", 22),
            ]),
            holder("sort_btn", (570, 645), (110, 48), "tvUI/btn_blue.png", [
                label("text", (0, 0), "品阶优先", 24),
                label("text2", (0, 0), "品阶优先", 24),
            ]),
        ]),
        image("gold_bg", (110, 140), (190, 50), "tvUI/num_bg.png", [
            image("gold", (-70, 0), (40, 40), "tvUI/gold.png"),
            label("gold_num", (15, 0), "0", 22),
        ]),
        image("number_bg", (335, 140), (240, 50), "tvUI/num_bg.png", [
            label("label_sell", (-80, 0), "已选", 22),
            label("sell_num", (-25, 0), "0", 22),
            button("btn_cancle", (65, 0), (100, 44), "tvUI/btn_blue.png", "全部取消"),
        ]),
        button("btn_sell", (550, 140), (140, 60), "tvUI/btn_yellow.png", "出售"),
        tabs,
        image("topBar", (320, 910), (640, 90), "tvUI/top_bar.png", [
            button("back_btn", (-260, 0), (90, 70), "tvUI/btn_back.png"),
            button("guide_btn", (260, 0), (70, 70), "tvUI/btn_guide.png"),
            label("label", (0, 0), "", 30),
        ]),
        supplies_cell(),
        layout("sell_alert", (0, 0), (640, 960), [alert], backgroundColour=[0, 0, 0],
               backgroundOpacity=150, visible=False),
    ])


def badge_sell_alert():
    item = image("item_tmp", (-200, -200), (116, 116), "Image/huanshenkuang1.png", [
        image("nature_icon", (0, 0), (116, 116), "Image/huanshenkuang5.png", visible=False),
        image("img", (0, 4), (90, 90), "Image/icon_circle_1.png"),
        label("label", (0, -44), "Lv 1", 18, outline={"colour": [0, 0, 0], "width": 2}),
        image("quality", (0, 46), (84, 16), "tvUI/star_bg.png"),
        atlas("quality_num", (0, 46), "1", "tvUI/star_atlas.png", (16, 16)),
    ], visible=False)
    result = image("result_layout", (320, 480), (600, 339), "tvUI/alert_bg.png", [
        label("title", (0, 140), "确定出售以下幻神？", 24),
        layout("item_layout", (-270, 100), (540, 116), anchor=[0, 1]),
        image("Image_127", (0, 120), (400, 6), "tvUI/line.png"),
        holder("ok_btn", (-140, -130), (160, 56), "tvUI/btn_yellow.png", [
            label("lb1", (0, 0), "确定", 22)]),
        holder("cancel_btn", (140, -130), (160, 56), "tvUI/btn_blue.png", [
            label("lb2", (0, 0), "取消", 22)]),
        item,
    ])
    return layout("badge_sell_alert", (0, 0), (640, 960), [
        image("layout", (320, 0), (640, 960), "tvUI/chunbai.png", anchor=(0.5, 0), touch=True),
        result,
    ])


def main():
    for name, tree in (("badge_sell", badge_sell()), ("supplies_sell", supplies_sell()),
                       ("badge_sell_alert", badge_sell_alert())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
