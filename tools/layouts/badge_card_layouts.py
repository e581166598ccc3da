#!/usr/bin/env python3
"""Writes the fixture layout of the older badge detail page (badgeinfo) into res/tavo/; the badge
quick card's (badge_simple_info.json) is kept by hand. Positions follow the layout rules of
res/tavo/README.md: inside a layout or scroll view from its lower-left corner, inside any other
widget from its anchor point."""
import json
import os

from team_layouts import OUT, atlas, button, image, label, layout

OUTLINE = {"outline": {"colour": [0, 0, 0], "width": 2}}


def page_arrow(name, x):
    return layout(name, (x, 560), (40, 80), [
        image(part, (20, 40), (40, 80), "tvUI/arrow.png",
              [image("light", (0, 0), (40, 80), "tvUI/arrow_light.png")])
        for part in ("img1", "img2")])


def stat_block(name, x, title):
    return image(name, (x, 40), (200, 40), title, [
        label("label_2", (10, 0), "0", 22, **OUTLINE),
        image("limit", (75, 0), (60, 24), "tvUI/equip_empty.png", [label("label", (0, 0), "", 16)]),
    ])


def skill_block(name, y):
    return layout(name, (0, y), (570, 50), [
        label("name", (70, 36), "", 22, **OUTLINE),
        label("lv", (200, 36), "", 20),
        label("cost", (500, 36), "", 20),
        label("desc", (285, 12), "", 18),
    ])


def badgeinfo():
    """The badge's picture pages in the middle, its figures below them, skills at the bottom."""
    breaks = [image("break%d" % n, (-80 + 40 * (n - 1), 0), (32, 32), "tvUI/break_dark.png",
                    [image("img", (0, 0), (32, 32), "tvUI/break_lit.png")]) for n in range(1, 6)]
    info = layout("info_layout", (0, 190), (640, 140), [
        image("bg_1", (120, 120), (220, 36), "tvUI/element_bg.png", [
            label("label", (10, 0), "", 22, **OUTLINE),
            image("nature_icon", (-85, 0), (32, 32), "dispel/shui.png"),
        ]),
        atlas("star", (320, 120), "", "tvUI/star_atlas.png", (28, 28)),
        image("bg_3", (520, 120), (220, 36), "tvUI/element_bg.png", [
            label("label_2", (-30, 0), "1", 22, **OUTLINE),
            label("label_3", (40, 0), "/50", 22),
        ]),
        image("exp_bar_bg", (320, 82), (400, 20), "tvUI/exp_bar_bg.png", [
            {"_type": "LoadingBar", "name": "loading_bar", "position": [0, 0],
             "anchor": [0.5, 0.5], "size": [390, 14], "texture": "tvUI/exp_bar.png", "percent": 0},
        ]),
        stat_block("bg_5", 110, "text/text_e_001.png"),
        stat_block("bg_6", 320, "text/text_e_002.png"),
        stat_block("bg_7", 530, "text/text_e_003.png"),
        image("limitBreak", (120, 82), (200, 32), "tvUI/break_bg.png", breaks, visible=False),
        image("jhsc_img", (590, 82), (40, 40), "tvUI/btn_lock.png", visible=False),
    ])
    scroll = {"_type": "ScrollView", "name": "view", "position": [-300, -85], "size": [580, 170],
              "direction": "vertical", "innerSize": [580, 170], "clipping": True, "children": [
                  skill_block("skill_tmp_1", 115),
                  skill_block("skill_tmp_2", 65),
                  layout("skill_tmp_3", (0, 15), (570, 50), [label("desc", (285, 25), "", 18)]),
                  image("Image_68", (290, 167), (560, 4), "tvUI/exp_bar_bg.png"),
              ]}
    description = layout("desc_layout", (0, 0), (640, 190), [
        image("desc_bg", (320, 95), (620, 180), "tvUI/skill_bg.png", [
            image("scroll_bg", (296, 0), (8, 160), "tvUI/exp_bar_bg.png",
                  [image("scroll_bar", (0, 40), (8, 60), "tvUI/exp_bar.png")]),
            scroll,
        ]),
    ])
    pages = {"_type": "PageView", "name": "pageview", "position": [0, 330], "size": [640, 530],
             "children": [layout("badge_tmp", (0, 0), (640, 530))]}
    return layout("badgeinfo", (0, 0), (640, 960), [
        layout("touch_layout", (0, 0), (640, 960), visible=False),
        pages,
        layout("jt_effect", (0, 0), (640, 960), [page_arrow("left", 10), page_arrow("right", 590)]),
        info,
        description,
        image("top", (320, 926), (640, 68), "tvUI/top_bar.png", [label("label", (0, 0), "幻神详情", 30)]),
        button("back_btn", (60, 926), (90, 56), "tvUI/btn_back.png"),
        button("lock_btn", (580, 860), (70, 70), "tvUI/btn_lock.png"),
        button("tab_btn", (580, 780), (80, 50), "tvUI/btn_switch.png"),
    ])


def main():
    for name, tree in (("badgeinfo", badgeinfo()),):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
