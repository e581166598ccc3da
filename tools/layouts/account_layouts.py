#!/usr/bin/env python3
"""Writes the fixture layouts of the account popups, the test login screen, the binding screen,
the settings menu and the system settings into res/tavo/. Positions follow the layout rules of
res/tavo/README.md: inside a layout from its lower-left corner, inside any other widget from its
anchor point."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")


def layout(name, size, children, **extra):
    node = {"_type": "Layout", "name": name, "size": list(size), "children": children}
    node.update(extra)
    return node


def image(name, pos, size, texture, children=None, anchor=(0.5, 0.5), **extra):
    node = {"_type": "ImageView", "name": name, "position": list(pos), "anchor": list(anchor),
            "size": list(size), "texture": texture, "scale9": True}
    node.update(extra)
    if children:
        node["children"] = children
    return node


def label(name, pos, text, size=28, anchor=(0.5, 0.5), **extra):
    node = {"_type": "Label", "name": name, "position": list(pos), "anchor": list(anchor),
            "text": text, "fontSize": size}
    node.update(extra)
    return node


def button(name, pos, size, caption=None, children=None, anchor=(0.5, 0.5)):
    node = {"_type": "Button", "name": name, "position": list(pos), "anchor": list(anchor),
            "size": list(size), "touch": True, "scale9": True,
            "textures": ["tvUI/btn01.png", "tvUI/btn02.png", ""]}
    kids = list(children or [])
    if caption is not None:
        kids.append(label("label", (0, 0), caption, 30))
    if kids:
        node["children"] = kids
    return node


def frame(name, pos, caption):
    # An input's frame: the edit box is laid over it by the screen; nameTxt is its caption.
    return image(name, pos, (400, 60), "tvUI/shurukuang.png",
                 [label("nameTxt", (-270, 0), caption, 26)])


def panel_bg(size=(580, 560), pos=(320, 480)):
    return image("panel_bg", pos, size, "tvUI/tankuang01.png")


def login_qvx():
    return layout("login_qvx", (640, 960), [
        panel_bg((580, 420)),
        frame("name_input", (360, 560), "账号"),
        frame("pwd_input", (360, 470), "密码"),
        button("confirm_btn", (220, 340), (180, 70), "登录"),
        button("back_btn", (420, 340), (180, 70), "返回"),
    ])


def register():
    return layout("register", (640, 960), [
        panel_bg((580, 560)),
        frame("name_input", (360, 640), "账号"),
        frame("pwd_input", (360, 560), "密码"),
        frame("confirm_input", (360, 480), "确认"),
        frame("mail_input", (360, 400), "邮箱"),
        button("confirm_btn", (220, 280), (180, 70), "注册"),
        button("back_btn", (420, 280), (180, 70), "返回"),
    ])


def login():
    return layout("login", (640, 960), [
        image("bg", (0, 0), (640, 960), "tvUI/loginBg.png", anchor=(0, 0)),
        label("nameLbl", (320, 620), "测试登录", 34),
        frame("text_input", (360, 520), "输入用户名"),
        button("confirm_btn", (320, 400), (220, 80), "进入"),
        button("login_btn", (200, 290), (180, 70), "登录"),
        button("register_btn", (440, 290), (180, 70), "注册"),
        button("back_btn", (70, 900), (110, 60), "返回"),
    ])


def bind():
    # A sub-screen between the main scene's bars: the back button at the top left, the panel with
    # its text in the middle, the bind button under it.
    return layout("bind", (640, 700), [
        button("back_btn", (70, 650), (110, 60), "返回"),
        image("bg", (320, 400), (600, 360), "tvUI/tankuang01.png",
              [label("Label_15", (0, 20), "", 26, area=[540, 260])]),
        button("btn", (320, 140), (240, 80), "绑定账号"),
    ])


def row_template():
    # Rows stand in the list by their centre.
    return {"_type": "Button", "name": "btn_tmp", "position": [300, 0], "anchor": [0.5, 0.5],
            "size": [600, 120], "touch": True, "scale9": True,
            "textures": ["tvUI/listBar01.png", "tvUI/listBar02.png", ""], "children": [
                image("img_icon_0", (-240, 0), (80, 80), "text/HyBarIcon_01.png",
                      anchor=(0.5, 0.5)),
                image("img_info_0", (0, 0), (240, 50), "text/szBarText01.png"),
                image("count_bg", (260, 30), (40, 40), "tvUI/numBg.png",
                      [label("count", (0, 0), "0", 22)]),
                label("label", (0, -40), "", 22),
                image("img", (250, 0), (30, 40), "tvUI/jiantou.png"),
                label("num", (200, 0), "", 22),
            ]}


def setting_list():
    return layout("setting_list", (640, 960), [
        button("top_bar", (0, 790), (640, 80), None,
               [label("label", (320, 0), "设置", 34)], anchor=(0, 0.5)),
        {"_type": "ScrollView", "name": "scroll", "position": [20, 120], "anchor": [0, 0],
         "size": [600, 630], "touch": True, "direction": "vertical", "innerSize": [600, 630],
         "children": [row_template()]},
        image("scroll_bg", (628, 435), (8, 630), "tvUI/scrollBg.png",
              [image("scroll_bar", (0, 265), (8, 100), "tvUI/scrollBar.png")]),
    ])


def checkbox(name, pos):
    return {"_type": "CheckBox", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": [60, 60], "touch": True,
            "textures": ["tvUI/checkBg.png", "tvUI/checkCross.png"], "selected": False,
            "children": [label("label", (-240, 0), "", 28)]}


def slider(name, pos):
    return {"_type": "Slider", "name": name, "position": list(pos), "anchor": [0.5, 0.5],
            "size": [360, 30], "touch": True,
            "textures": ["tvUI/sliderBar.png", "tvUI/sliderProgress.png", "tvUI/sliderBall.png"],
            "percent": 100}


def system_setting():
    return layout("system_setting", (640, 960), [
        image("bg", (320, 790), (640, 80), "tvUI/titleBg.png",
              [label("title", (0, 0), "系统设置", 34),
               image("img", (-200, 0), (60, 60), "tvUI/titleIcon.png")]),
        button("back_btn", (70, 790), (110, 60), "返回"),
        {"_type": "ScrollView", "name": "scroll", "position": [20, 120], "anchor": [0, 0],
         "size": [600, 630], "touch": True, "direction": "vertical", "innerSize": [600, 630],
         "children": [
             layout("volume", (600, 80), [
                 label("music_lbl", (60, 60), "音乐", 26),
                 slider("sd_back", (340, 60)),
                 label("effect_lbl", (60, 20), "音效", 26),
                 slider("sd_music", (340, 20)),
             ], position=[300, 540], anchor=[0.5, 0.5]),
             layout("panel", (600, 80), [checkbox("cbox_tmp", (500, 40))], position=[300, 460],
                    anchor=[0.5, 0.5]),
             button("skip_guide", (300, 420), (300, 70), "跳过所有引导"),
         ]},
        image("scroll_bg", (628, 435), (8, 630), "tvUI/scrollBg.png",
              [image("scroll_bar", (0, 265), (8, 100), "tvUI/scrollBar.png")]),
    ])


def main():
    for name, build in [("login_qvx", login_qvx), ("register", register), ("login", login),
                        ("bind", bind), ("setting_list", setting_list),
                        ("system_setting", system_setting)]:
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(build(), out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
