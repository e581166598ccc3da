#!/usr/bin/env python3
"""Writes the fixture layouts of the small player card (role_simple_info: one template per variant
over a full-screen backdrop), of the profile card (roleinfo2: the page view with its page
template, and the description panel's groups), of the upload source chooser (upload_alert: the
choice panel and the notice panel over it) and of the own-pictures screen (xingxiang_setting: two
horizontal lists and their item templates) into res/tavo/. Positions follow the layout rules of
res/tavo/README.md: inside a layout from its lower-left corner, inside any other widget from its
anchor point."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")


def layout(name, pos, size, children=None, **extra):
    node = {"_type": "Layout", "name": name, "position": list(pos), "size": list(size)}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def image(name, pos, size, texture, children=None, **extra):
    node = {"_type": "ImageView", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "texture": texture, "scale9": True}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def label(name, pos, text, size=22, **extra):
    node = {"_type": "Label", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "fontSize": size}
    node.update(extra)
    return node


def atlas(name, pos, text="0"):
    return {"_type": "LabelAtlas", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "text": text, "charMap": "tvUI/num_atlas.png", "itemSize": [16, 22],
            "startChar": "0"}


def button(name, pos, size, texture, children=None, touch=True, **extra):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": list(size), "touch": touch, "scale9": True,
            "textures": [texture, texture, ""]}
    node.update(extra)
    if children:
        node["children"] = children
    return node


# ---- The player variants (types 1 to 3): a 520 x 420 panel ------------------------------------

def head_area(with_level):
    children = [image("frame", (60, 60), (120, 120), "Image/rtq.png"),
                image("head_ico", (60, 60), (100, 100), "role/man_head.png")]
    if with_level:
        children += [image("image_lv", (40, 4), (40, 22), "tvUI/lv_img.png"),
                     atlas("lv", (74, 4), "1"),
                     atlas("atlas_num", (60, 122), "0")]
    return layout("head_layout", (-240, 30), (120, 120), children)


def player_panel(name, with_level, with_btn3, recruit):
    w, h = 520, 420
    kids = [
        head_area(with_level),
        label("name", (40, 140), "", 26),
        label("shouhuzhe_name", (-40, 90), "守护者", 20),
        label("shouhu_num", (40, 90), "0", 20),
        label("atk_num", (-160, -20), "0", 20),
        label("def_num", (0, -20), "0", 20),
        label("phy_num", (160, -20), "0", 20),
        button("close_btn", (230, 180), (56, 56), "tvUI/btn_close.png"),
        image("title_img", (0, 240), (300, 60), "tvUI/title_bg.png", [
            label("name_lbl", (0, 0), "", 24),
            button("btn", (120, 0), (56, 56), "tvUI/btn_info.png"),
        ]),
        button("btn_1", (-150, -150), (150, 64), "tvUI/btn_small.png",
               [label("label", (0, 0), "关注", 24)]),
        button("btn_2", (150, -150), (150, 64), "tvUI/btn_small.png",
               [label("label", (0, 0), "私聊", 24)]),
    ]
    if not recruit:
        kids += [label("lv_num", (40, 110), "Lv.1", 20),
                 label("shuxin_name", (-40, 60), "属性", 20),
                 label("nature_label", (40, 60), "", 20)]
    if with_btn3:
        kids.append(button("btn_3", (0, -150), (150, 64), "tvUI/btn_small.png",
                           [label("label", (0, 0), "查看详细", 24)], touch=False))
    if recruit:
        kids += [label("cost_num", (-100, -90), "0", 22),
                 label("intimate_num", (100, -90), "0/0", 22)]
    return image(name, (320, 480), (w, h), "tvUI/simple_info_bg.png", kids, visible=False)


# ---- The recruit confirmation (type 4): a 560 x 520 panel --------------------------------------

def info_line(n):
    captions = {1: "等级", 2: "性格", 3: "性别", 4: "被招募", 5: "守护"}
    return label("lab_%d" % n, (60, 130 - 40 * n), captions[n], 22,
                 children=[label("lab", (120, 0), "", 22)])


def recruit_panel():
    return image("bg5", (320, 480), (560, 520), "tvUI/recruit_bg.png", [
        button("back_btn", (250, 230), (56, 56), "tvUI/btn_close.png"),
        button("confirm_btn", (0, -210), (200, 70), "tvUI/btn_big.png",
               [label("label", (0, 0), "确认招募", 26)]),
        image("head", (-150, 60), (180, 260), "role/man.png"),
        image("head_bg", (-150, -100), (180, 44), "tvUI/name_bg.png",
              [label("name", (0, 0), "", 24)]),
    ] + [info_line(n) for n in range(1, 6)] + [
        image("img_qybar", (0, -150), (420, 34), "tvUI/bar_bg.png", [
            {"_type": "LoadingBar", "name": "progress", "position": [0, 0],
             "anchor": [0.5, 0.5], "size": [404, 22], "texture": "tvUI/bar.png", "percent": 0},
            label("label", (0, 0), "0/0", 20),
        ]),
    ], visible=False)


def role_simple_info():
    return layout("role_simple_info_root", (0, 0), (640, 960), [
        layout("layout", (0, 0), (640, 960), touch=True, backgroundColour=[0, 0, 0],
               backgroundOpacity=255),
        player_panel("bg1", True, True, False),
        player_panel("bg2", True, False, False),
        player_panel("bg3", True, False, True),
        player_panel("bg4", False, False, False),
        recruit_panel(),
    ])


# ---- The profile card: full screen (640 x 960), the description panel along the bottom ---------

def bar(name, pos, size, bar_name="progressBar"):
    return image(name, pos, size, "tvUI/bar_bg.png", [
        {"_type": "LoadingBar", "name": bar_name, "position": [0, 0], "anchor": [0.5, 0.5],
         "size": [size[0] - 16, size[1] - 12], "texture": "tvUI/bar.png", "percent": 0}])


def small_button(name, pos, caption=None, size=(120, 56)):
    kids = [label("label", (0, 0), caption, 22)] if caption else None
    return button(name, pos, size, "tvUI/btn_small.png", kids)


OUTLINE = {"colour": [80, 40, 20], "width": 3}


def description_panel():
    # Each group is a layout over the whole panel; the card shows, hides and moves whole groups
    # (out of view at x -2000) by the kind of person shown.
    w, h = 640, 360

    def group(name, children):
        return layout(name, (0, 0), (w, h), children)

    return layout("des_layout", (0, 0), (w, h), [
        image("bg1", (320, 180), (w, h), "tvUI/roleinfo_bg1.png"),
        image("bg2", (320, 130), (w, 260), "tvUI/roleinfo_bg2.png", visible=False),
        image("bg3", (320, 150), (w, 300), "tvUI/roleinfo_bg3.png", visible=False),
        group("player_layout", [
            label("lb_name", (300, 270), "", 26),
            label("lb_lv", (170, 230), "1", 22),
            bar("progressBg", (360, 230), (300, 30)),
            label("lb_mj", (200, 180), "0", 22),
            label("lb_vip", (420, 180), "0", 22),
            label("lb_gold", (200, 140), "0", 22),
            label("lb_diamond", (420, 140), "0", 22),
            layout("panel", (20, 200), (100, 100)),
            small_button("btn_setting", (560, 270), None, (56, 56)),
            small_button("btn_more", (560, 210), None, (56, 56)),
            small_button("btn_gold", (300, 140), None, (40, 40)),
            small_button("btn_diamond", (520, 140), None, (40, 40)),
        ]),
        group("dear_layout", [
            label("lb_name", (160, 320), "", 26),
            bar("dearProgressBg", (400, 320), (300, 30)),
            image("img_lv", (400, 280), (160, 40), "tvUI/dear_lv.png", [
                label("atlas_1", (-10, 0), "1", 24, outline=OUTLINE),
                label("atlas_2", (20, 0), "/150", 24, outline=OUTLINE),
            ]),
            small_button("btn_apply", (560, 320), "关注"),
            small_button("btn_friend", (560, 320), "好友"),
        ]),
        group("lv_layout", [
            label("lb_name", (200, 230), "", 26),
            label("lb_lv", (200, 195), "Lv.1", 22),
            small_button("btn_apply", (540, 230), "关注"),
            small_button("btn_friend", (540, 230), "好友"),
        ]),
        group("mohun_layout", [
            image("wish_%d" % n, (80 + 130 * (n - 1), 240), (48, 48), "item/icon_type_1.png",
                  [label("label", (48, 0), "", 18)]) for n in range(1, 5)
        ] + [
            small_button("btn", (580, 240), None, (56, 56)),
            layout("layout", (40, 190), (560, 30), [
                label("label", (0, 15), "", 20, anchor=[0, 0.5])], clipping=True),
        ]),
        group("btn_layout", [
            small_button("btn_info", (80, 130), "好友"),
            small_button("btn_chat", (200, 130), "私聊"),
            small_button("btn_gift", (320, 130), "送礼"),
            small_button("btn_room", (440, 130), "房间"),
            small_button("btn_guanzhu", (80, 130), "关注"),
        ]),
        image("img_bg", (320, 60), (600, 100), "tvUI/sign_bg.png", [
            image("bg1", (0, 0), (600, 100), "tvUI/sign_bg1.png"),
            image("bg2", (0, 0), (600, 100), "tvUI/sign_bg2.png", visible=False),
            label("lb_theme", (-40, 0), "", 20),
            small_button("btn_edit", (250, 20), None, (48, 48)),
            small_button("btn_record", (250, -25), None, (48, 48)),
            image("img_bofang", (200, -25), (32, 32), "tvUI/play.png"),
            image("img_online", (-270, 30), (40, 24), "tvUI/online.png"),
            image("img_offline", (-270, 30), (40, 24), "tvUI/offline.png", visible=False),
        ]),
        layout("skill_layout", (0, 0), (w, 40), [
            image("progressBg", (560, 20), (140, 30), "tvUI/bar_bg.png", [
                small_button("btn_dianchi", (60, 0), None, (40, 40))]),
        ]),
    ])


def roleinfo2():
    return layout("roleinfo2_root", (0, 0), (640, 960), [
        {"_type": "PageView", "name": "pageview", "position": [0, 0], "size": [640, 960],
         "touch": True},
        layout("role_tmp", (0, 0), (640, 960), [
            image("pic", (320, 480), (640, 960), "role/man.png")], visible=False),
        description_panel(),
        button("back_btn", (71, 900), (90, 56), "tvUI/btn_back.png"),
        image("recorder_bg", (320, 480), (300, 160), "tvUI/recorder_bg.png", [
            {"_type": "LoadingBar", "name": "loadingBar", "position": [0, -50],
             "anchor": [0.5, 0.5], "size": [240, 20], "texture": "tvUI/bar.png", "percent": 0},
        ], visible=False),
    ], touch=True)


def upload_alert():
    choice = image("alert_bg", (320, 480), (500, 360), "tvUI/alert_bg.png", [
        label("title", (0, 130), "上传图片", 28),
        small_button("btn1", (-110, 20), "相册", (180, 64)),
        small_button("btn2", (110, 20), "拍照", (180, 64)),
        small_button("cancel_btn", (0, -90), "取消", (180, 64)),
        small_button("legal", (0, -150), "上传须知", (160, 40)),
    ])
    lines = [label("label", (0, 240), "上传须知", 24, outline=OUTLINE)] + [
        label("label%d" % n, (0, 240 - 36 * n), "须知第%d条" % n, 18, outline=OUTLINE)
        for n in range(1, 13)]
    notice = image("alert_bg", (320, 480), (560, 640), "tvUI/alert_bg.png", lines + [
        small_button("cancel_btn", (0, -280), "关闭", (180, 64))])
    return layout("upload_alert_root", (0, 0), (640, 960), [
        layout("alert_layout", (0, 0), (640, 960), [choice], touch=True),
        layout("legal_layout", (0, 0), (640, 960), [notice], touch=True),
    ])


def xingxiang_setting():
    def strip(name, y, height):
        return {"_type": "ListView", "name": name, "position": [-280, y], "anchor": [0, 0],
                "size": [560, height], "touch": True, "direction": "horizontal", "itemsMargin": 10}

    def item(name, size, picture):
        w, h = size
        return layout(name, (0, 0), size, [
            image("img", (w / 2, h / 2), size, picture),
            image("selected_ico", (w - 16, 16), (28, 28), "tvUI/selected.png", visible=False),
        ], visible=False, touch=True)

    panel = image("Image_bg", (320, 480), (600, 760), "tvUI/panel_bg.png", [
        image("Image_word_title", (0, 340), (200, 40), "tvUI/word_title.png"),
        image("Image_word_head", (-220, 280), (100, 30), "tvUI/word_head.png"),
        image("Image_word_image", (-220, 60), (100, 30), "tvUI/word_image.png"),
        label("Label_middle", (0, -300), "长按可删除图片", 18),
        label("Label_all_num", (200, 280), "图片总数  0/18", 20),
        small_button("Button_left", (-200, -340), "上传头像", (160, 56)),
        small_button("Button_right", (0, -340), "上传形象", (160, 56)),
        small_button("Button_middle", (200, -340), "保存", (160, 56)),
        strip("ListView_top", 140, 110),
        strip("ListView_bottom", -280, 320),
    ])
    return layout("xingxiang_setting_root", (0, 0), (640, 960), [
        panel,
        item("head_tmp", (100, 100), "role/man_head.png"),
        item("photo_tmp", (200, 308), "role/man.png"),
    ], touch=True)


def main():
    for name, tree in (("role_simple_info", role_simple_info()), ("roleinfo2", roleinfo2()),
                       ("upload_alert", upload_alert()),
                       ("xingxiang_setting", xingxiang_setting())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
