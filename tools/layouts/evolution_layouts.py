"""Writes the fixture layout of the older badge evolution screen (badge_evolution) into res/tavo/:
the title bar, the guide button, the chosen badge's holder and six material holders, the cell
template and the preview panel. Positions follow the layout rules of res/tavo/README.md: inside a
layout from its lower-left corner, inside any other widget from its anchor point."""
import json
import os

from badge_layouts import atlas, button, image, label, layout

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "res", "tavo")


def cell():
    return layout("badge_tmp", (0, 0), (100, 100), visible=False, anchor=[0.5, 0.5], children=[
        image("badge_tmp", (50, 50), (90, 90), "Image/icon_circle_1.png"),
        image("nature_icon", (80, 80), (30, 30), "Image/icon_nature_1.png"),
        image("badge_icon", (50, 50), (100, 100), "Image/icon_charm_1.png"),
        label("lv_label", (50, 10), "", 18),
    ])


def info():
    rows = []
    for n, field in enumerate(("quality", "lv", "atk", "def", "phy")):
        y = 230 - 40 * n
        rows += [label(field + "_old", (200, y), "", 22), label(field + "_new", (440, y), "", 22)]
    return layout("info", (0, 0), (640, 300), [
        *rows,
        atlas("charm_old", (120, 270), "0", "tvUI/num_atlas.png", (14, 20)),
        atlas("charm_new", (520, 270), "0", "tvUI/num_atlas.png", (14, 20)),
        button("btn", (320, 20), (160, 60), "tvUI/btn_streng.png",
               title={"text": "进化", "fontSize": 28}),
    ])


def badge_evolution():
    holders = [layout("m%d" % n, (20 + 100 * (n - 1), 320), (100, 100)) for n in range(1, 7)]
    return layout("badge_evolution_root", (0, 0), (640, 824), [
        image("bg", (320, 412), (640, 824), "tvUI/streng_bg.png"),
        layout("white_layout", (0, 300), (640, 260)),
        layout("black_layout", (0, 0), (640, 300)),
        cell(),
        layout("main", (270, 450), (100, 100)),
        image("plus", (320, 430), (40, 40), "tvUI/plus.png"),
        *holders,
        info(),
        image("top", (320, 790), (640, 68), "tvUI/top_bar.png", [
            label("label", (0, 0), "幻神进化", 30),
        ]),
        button("guide", (590, 790), (56, 56), "tvUI/btn_guide.png", children=[
            image("img", (0, 0), (56, 56), "tvUI/guide_mark.png"),
        ]),
    ])


def main():
    with open(os.path.join(OUT, "badge_evolution.json"), "w", encoding="utf-8") as out:
        json.dump(badge_evolution(), out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
