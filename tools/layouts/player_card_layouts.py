#!/usr/bin/env python3
"""Writes the fixture layouts of the player card (player_info: a top bar over a clipped content
layer that the finger drags, with the own card's hidden settings view, upload chooser and upload
notice beside it) and of the diamond exchange popup (diamond_exchange_alert: three amounts and a
cancel button on a panel) into res/tavo/. Positions follow the layout rules of res/tavo/README.md:
inside a layout from its lower-left corner, inside any other widget from its anchor point. The
root is a relative layout, so that on a screen taller than 960 the top bar stays at the top and
the clipping area (which the card grows by the extra height) stands on the bottom edge."""
import json
import os

from profile_layouts import OUT, image, label, layout

W = 640
TOP_BAR = 90
CLIP_H = 960 - TOP_BAR     # the clipping area as authored
CONTENT_H = 1150           # the content layer: 280 to drag on the own card


def value(name, pos, text="", size=22, **extra):
    """A value standing right of its caption: anchored at its left end."""
    return label(name, pos, text, size, anchor=[0, 0.5], **extra)


def button(name, pos, size, textures, caption=None, font=22, **extra):
    normal, pressed = textures
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "touch": True, "scale9": True,
            "textures": [normal, pressed, ""]}
    node.update(extra)
    if caption is not None:
        node["children"] = [label("label", (0, 0), caption, font)]
    return node


def small(name, pos, caption=None, size=(110, 52)):
    return button(name, pos, size, ("tvUI/btn_small.png", "tvUI/btn_small_press.png"), caption)


# ---- The card ------------------------------------------------------------------------------------

def top_bar():
    return layout("top_layout", (0, 0), (W, TOP_BAR), [
        image("bg", (W / 2, TOP_BAR / 2), (W, TOP_BAR), "tvUI/title_bar.png"),
        button("back_btn", (60, 45), (90, 56), ("tvUI/btn_back.png", "tvUI/btn_back_press.png")),
        label("title_lbl", (W / 2, 45), "", 28),
        small("more_btn", (575, 45), "更多", (100, 52)),
    ], layoutParameter={"align": "parentTopCenter"})


def row(y, caption_name, caption, value_name, x=40, gap=90):
    return [label(caption_name, (x, y), caption, 22, anchor=[0, 0.5]),
            value(value_name, (x + gap, y))]


def content():
    photo_top = CONTENT_H - 20
    kids = [
        image("player_img", (W / 2, photo_top - 240), (320, 480), "role/man.png"),
        button("play_btn", (540, photo_top - 40), (72, 72),
               ("tvUI/btn_play.png", "tvUI/btn_play_press.png")),
        button("present_btn", (560, photo_top - 420), (100, 100),
               ("tavo/qietu/shenshixiangxi/songliBT01.png",
                "tavo/qietu/shenshixiangxi/songliBT02.png")),
        # The action row: the own card's upload and record tools, another player's relation,
        # recruit and visit buttons (never both sets at once); the visit button on either.
        small("btn2", (80, 610), "上传形象"),
        small("btn3", (200, 610), "上传头像"),
        small("btn4", (320, 610), "录音"),
        small("btn1", (80, 610), "关注"),
        small("cz_btn", (200, 610), "取消关注"),
        small("btn_1", (320, 610), "招募"),
        small("btn_2", (560, 610), "拜访"),
    ]
    kids += row(550, "label_1", "性别", "label_2")
    kids += row(550, "label_5", "状态", "label_6", x=330)
    kids += [label("label_3", (40, 500), "亲密度", 22, anchor=[0, 0.5]),
             image("bg2", (190, 500), (120, 34), "tvUI/dear_bg.png"),
             value("label_4", (140, 500))]
    kids += [value("vipLv", (40, 450), "Lv.0"),
             image("vip_bg", (330, 450), (300, 26), "tvUI/bar_bg.png", [
                 {"_type": "LoadingBar", "name": "vip_bar", "position": [0, 0],
                  "anchor": [0.5, 0.5], "size": [288, 16], "texture": "tvUI/bar.png",
                  "percent": 0}])]
    kids += row(400, "lab_rmb", "收益", "rmb_cnt")
    kids += [small("exchange_btn", (480, 400), "兑换钻石", (130, 48))]
    kids += row(350, "lab_gold", "金币", "gold_cnt")
    kids += [small("gold_exchange", (480, 350), "兑换金币", (130, 48))]
    kids += [label("lab_charm", (40, 300), "魅力", 22, anchor=[0, 0.5]),
             {"_type": "LabelAtlas", "name": "charm_img", "position": [130, 300],
              "anchor": [0, 0.5], "text": "", "charMap": "tvUI/star_atlas.png",
              "itemSize": [28, 28], "startChar": "0"},
             small("charm_detail_btn", (480, 300), "魅力详情", (130, 48))]
    kids += row(250, "cap_10", "等级", "label_10")
    kids += row(250, "cap_11", "信徒", "label_11", x=330)
    kids += row(205, "cap_12", "粉丝", "label_12")
    kids += [label("cap_13", (40, 160), "签名", 22, anchor=[0, 0.5]),
             value("label_13", (130, 160), "", 20, area=[470, 24])]
    kids += row(115, "cap_14", "创建", "label_14")
    kids += row(70, "cap_15", "招募", "label_15")
    kids += row(70, "cap_16", "会所", "label_16", x=330)
    return layout("content_layout", (0, CLIP_H - CONTENT_H), (W, CONTENT_H), kids, touch=True)


def side_view(name, caption):
    """The own card's hidden views (built by their own screens), over the content area."""
    return layout(name, (0, 0), (W, CLIP_H), [
        label("title", (W / 2, CLIP_H - 40), caption, 26)],
        visible=False, backgroundColour=[30, 24, 40], backgroundOpacity=255,
        layoutParameter={"align": "parentBottomCenter"})


def player_info():
    return layout("player_info", (0, 0), (W, 960), [
        layout("scroll_layout", (0, 0), (W, CLIP_H), [content()], clipping=True,
               layoutParameter={"align": "parentBottomCenter"}),
        top_bar(),
        side_view("setting_layout", "资料设置"),
        side_view("upload_layout", "上传"),
        side_view("notice_layout", "上传须知"),
    ], touch=True, layoutType="relative", backgroundColour=[40, 32, 52], backgroundOpacity=255)


# ---- The diamond exchange popup ------------------------------------------------------------------

def diamond_exchange_alert():
    amount = ("tvUI/btn_big.png", "tvUI/btn_big_press.png")
    panel = image("layout", (320, 480), (520, 480), "tvUI/tankuang01.png", [
        image("title_bg", (0, 200), (300, 60), "tvUI/title_bg.png"),
        label("title", (0, 200), "兑换钻石", 30),
        label("desc", (0, 135), "用收益兑换钻石", 22),
        button("btn1", (0, 60), (300, 64), amount, "100钻石", 24),
        button("btn2", (0, -20), (300, 64), amount, "1000钻石", 24),
        button("btn3", (0, -100), (300, 64), amount, "10000钻石", 24),
        button("cancel_btn", (0, -185), (200, 60), amount, "取消", 24),
    ], layoutParameter={"align": "centerInParent"})
    return layout("diamond_exchange_alert", (0, 0), (W, 960), [panel], touch=True,
                  layoutType="relative", backgroundColour=[0, 0, 0], backgroundOpacity=120)


def main():
    for name, tree in (("player_info", player_info()),
                       ("diamond_exchange_alert", diamond_exchange_alert())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
