#!/usr/bin/env python3
"""Writes our fixture layouts of the battle screen (res/tavo/battlePve.json, lose_plane.json,
plot.json, battle_setting.json).

Each layout is written below as an indented outline, one widget a line: its name, its kind and,
after a bar, its fields as a Python dict literal. Names that share a line are siblings of one kind.
Run it from anywhere: python3 tools/layouts/battle_layouts.py
"""
import ast
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "res", "tavo")

HIDDEN = {"visible": False}
PROGRESS = {"texture": "tvUI/loading_bar.png", "percent": 100, "size": [200, 20]}


def parse(outline):
    """The outline as a widget tree: the first line is the root."""
    root = None
    stack = []  # (indent, widget)
    for raw in outline.strip("\n").splitlines():
        if not raw.strip():
            continue
        indent = len(raw) - len(raw.lstrip(" "))
        line = raw.strip()
        fields = {}
        if "|" in line:
            line, extra = line.split("|", 1)
            fields = ast.literal_eval(extra.strip())
        parts = line.split()
        kind = parts[-1]
        names = [n.rstrip(",") for n in parts[:-1]]
        while stack and stack[-1][0] >= indent:
            stack.pop()
        made = []
        for name in names:
            widget = {"_type": kind, "name": name}
            if kind == "LoadingBar" and "texture" not in fields:
                widget.update(PROGRESS)
            if kind == "LabelAtlas" and "charMap" not in fields:
                widget.update({"text": "0", "charMap": "tvUI/num_atlas.png",
                               "itemSize": [20, 28], "startChar": "0"})
            if kind == "Label" and "text" not in fields:
                widget.update({"text": name, "fontSize": 20})
            if kind == "Button" and "textures" not in fields:
                widget.update({"textures": ["tvUI/btn_n.png", "tvUI/btn_p.png", ""],
                               "scale9": True, "size": [120, 60]})
            if kind == "CheckBox" and "textures" not in fields:
                widget.update({"textures": ["tvUI/check_bg.png", "tvUI/check_on.png"],
                               "selected": True})
            widget.update(json.loads(json.dumps(fields)))
            made.append(widget)
        if root is None:
            root = made[0]
            stack.append((indent, [root]))
            continue
        # Siblings named on one line each get their own copy of the lines below them.
        added = []
        for parent in stack[-1][1]:
            copies = json.loads(json.dumps(made))
            parent.setdefault("children", []).extend(copies)
            added.extend(copies)
        stack.append((indent, added))
    return root


def margin(align, left=0, top=0, right=0, bottom=0):
    return {"layoutParameter": {"align": align, "margin": [left, top, right, bottom]}}


ROLES_OWN = [("role_11", 420, 560), ("role_12", 540, 640), ("role_13", 400, 420),
             ("role_14", 560, 470), ("role_15", 480, 540)]
ROLES_OPPO = [("role_1", 220, 560), ("role_2", 100, 640), ("role_3", 240, 420),
              ("role_4", 80, 470), ("role_5", 160, 540)]


def roles():
    lines = []
    for name, x, y in ROLES_OWN + ROLES_OPPO:
        fields = {"position": [x, y], "size": [120, 160], "anchor": [0.5, 0],
                  "texture": "battle/role_mark.png"}
        lines.append(f"    {name} ImageView | {fields!r}")
    return "\n".join(lines)


BATTLE_PVE = """
battlePve Layout | {"size": [640, 960], "layoutType": "relative"}
  battle_scene ImageView | dict({"size": [640, 1136], "anchor": [0, 0], "texture": "battle/field.png", "scale9": True}, **MARGIN_FIELD)
    bg ImageView | {"size": [640, 1136], "anchor": [0, 0], "texture": "battle/map1.jpg"}
ROLES
    notEng Widget
    combos Layout | {"position": [320, 760], "size": [200, 60], "visible": False}
      num LabelAtlas
      img ImageView | {"position": [120, 30]}
  zhuanchang ImageView | {"position": [320, 480], "anchor": [0.5, 0.5], "size": [640, 464], "visible": False}
  nature Widget | dict({"size": [112, 48], "touch": True}, **MARGIN_NATURE)
  boss Widget | {"position": [320, 600], "visible": False}
    text, left, right ImageView
    top Layout | {"size": [640, 40]}
      image1 ImageView | {"texture": "tvUI/boss_line.png", "size": [1280, 40], "anchor": [0, 0]}
    bottom Layout | {"size": [640, 40]}
      image1 ImageView | {"texture": "tvUI/boss_line.png", "size": [1280, 40], "anchor": [0, 0]}
  text_bg Layout | {"position": [120, 700], "size": [400, 80], "visible": False}
    event_name, event_des Label
  user_talk Widget | {"position": [320, 820], "visible": False}
    des, name Label
    bg ImageView
  char Widget | {"visible": False}
  hpbg Widget | {"size": [90, 14], "anchor": [0.5, 0.5], "visible": False}
    bar LoadingBar | {"texture": "dispel/hpshui.png", "percent": 100, "size": [86, 10]}
    label ImageView | {"position": [-56, 0], "texture": "tvUI/round_label.png", "visible": False}
    round LabelAtlas | {"position": [-56, 0], "visible": False}
    text2 LabelAtlas | {"position": [0, 16], "visible": False}
  bosshpbg Widget | {"size": [120, 18], "anchor": [0.5, 0.5], "visible": False}
    bar LoadingBar | {"texture": "dispel/hpshui2.png", "percent": 100, "size": [116, 14]}
    label ImageView | {"position": [-72, 0], "texture": "tvUI/round_label.png", "visible": False}
    round LabelAtlas | {"position": [-72, 0], "visible": False}
    text2 LabelAtlas | {"position": [0, 20], "visible": False}
  sp Widget | {"size": [80, 12], "anchor": [0.5, 0.5], "visible": False}
    bg ImageView | {"texture": "tvUI/sp_bg.png", "size": [80, 12]}
    loading LoadingBar | {"texture": "tvUI/sp_bar.png", "percent": 0, "size": [76, 8]}
    label LabelAtlas | {"position": [0, 14], "visible": False}
    max Button | {"size": [80, 40], "textures": ["tvUI/sp_max.png", "tvUI/sp_max.png", ""], "visible": False}
    max1 Button | {"size": [80, 12], "textures": ["tvUI/sp_bar4.png", "tvUI/sp_bar4.png", ""], "visible": False}
      loading2 LoadingBar | {"texture": "tvUI/sp_bar4.png", "percent": 0, "size": [76, 8]}
      max2 Button | {"size": [80, 40], "textures": ["tvUI/sp_max2.png", "tvUI/sp_max2.png", ""]}
  shadow_small_1 ImageView | {"texture": "battle/shadow_small_1.png", "visible": False}
  _s2 ImageView | {"texture": "battle/select_ring.png", "visible": False}
  water_hurt, wood_hurt, fire_hurt, lei_hurt, hp_num LabelAtlas | {"visible": False}
  info2 Widget | dict({"size": [300, 74], "anchor": [0, 0.5]}, **MARGIN_INFO)
    box_num, gold_num, exp_num Label | {"text": "x0"}
    gold, box, exp ImageView
    process ImageView
      text LabelAtlas
  quest Widget | {"position": [320, 880]}
    percent Label
    loadingbar LoadingBar
      special, point ImageView
  round Widget | {"position": [320, 920]}
    current, max LabelAtlas
  oppo Widget | {"position": [320, 900], "visible": False, "layoutParameter": {"align": "parentTopLeft", "margin": [320, 60, 0, 0]}}
    loadingbar LoadingBar
    name Label
    level, image, nature ImageView
  oppoSuper Widget | {"position": [60, 780]}
    round LabelAtlas
  pvp_info Widget | dict({"size": [640, 120], "visible": False}, **MARGIN_PVP)
    name_1, name_2, lv_1, lv_2, exp_1, exp_2 Label
    image_1, image_2 ImageView
    round LabelAtlas
    player Widget
      m, s Button
      main LoadingBar
        top, image, Image_26 ImageView
      slave LoadingBar
        top, image, default, Image_25 ImageView
  swapPanel Layout | {"position": [0, 0], "size": [640, 400]}
    bg ImageView | {"position": [320, 200], "anchor": [0.5, 0.5], "size": [640, 400], "texture": "tvUI/dibg.png", "scale9": True}
    bgTop ImageView | {"position": [320, 200], "anchor": [0.5, 0.5], "size": [640, 400], "texture": "tvUI/dibg_cover.png", "scale9": True}
    Image_13 ImageView | {"position": [320, 200], "anchor": [0.5, 0.5], "size": [640, 400], "texture": "tvUI/dibg1.png", "scale9": True}
    hit Widget | {"position": [320, 420]}
      label LabelAtlas
    swapLoading Widget | {"position": [560, 380]}
      bar LoadingBar
    swapNum Widget | {"position": [600, 380]}
      num Label
  swapCnt Widget | {"position": [550, 460], "size": [80, 130], "anchor": [0, 0]}
    bg, full, tap ImageView
    cnt LabelAtlas
    top ImageView
      Image_55 ImageView
  superBtn Widget | {"position": [510, 540]}
    round LabelAtlas
    mask, click ImageView
    super_btn Button
  swapTip Widget | {"position": [320, 480]}
    info1 Widget
      info1 Widget
      count LabelAtlas
    info2 Widget
      min LabelAtlas
      self, oppo ImageView
    info3 Widget
      img ImageView
  needConnect Widget | {"position": [320, 420]}
    min LabelAtlas
  skill_tips Widget | dict({"size": [400, 60], "visible": False}, **MARGIN_SKILL_NAME)
    label Label
  selfAdd Widget | {"position": [480, 700], "visible": False}
    bg Widget
      pos1, pos2, pos3 ImageView
      top, info Label
  oppoAdd Widget | {"position": [160, 700], "visible": False}
    bg Widget
      pos1, pos2, pos3 ImageView
      top, info Label
  player Widget | {"position": [80, 440]}
    m, s Button
    main LoadingBar
      top, image, Image_26 ImageView
    slave LoadingBar
      top, image, default, Image_25 ImageView
  skill Widget | {"position": [320, 480]}
    role, panel, sp Widget
    close Button
    skill1 Widget
      name, desc, sp Label
      start Button
      img Widget
        img ImageView
  skill_tip Widget | {"position": [320, 560], "visible": False}
    bg Widget
    skill1 Label
      name Label
    skill2 Label
      name Label
    skill3 Label
      name Label
    skill4 Label
      name Label
  skillPanel Widget | {"position": [320, 600]}
    image, line1, line2, line3, line4 ImageView
    skill ImageView
      name Label
  hostRunning Widget | dict({"size": [640, 72]}, **MARGIN_BANNER)
    top ImageView | {"size": [640, 72], "scale9": True, "texture": "tvUI/host_running.png"}
    round LabelAtlas | {"position": [240, 0]}
    name Label | {"position": [320, 36], "anchor": [0.5, 0.5]}
  hostSkillShow Widget | {"position": [320, 480]}
    slave1 Widget
      name, desc Label
    slave2 Widget
      name, desc Label
    skip Button
  hostEffect Layout | dict({"size": [640, 960]}, **MARGIN_HOST)
    bg Widget
    feath_img ImageView
    char1 Widget
      name Label
      char_icon_layout Widget
        member_icon ImageView
    char2 Widget
      name Label
      char_icon_layout Widget
        member_icon ImageView
    ray Widget
      ray1, ray2, ray3 ImageView
    feath Widget
      f1, f2, f3 ImageView
  questTip Widget | {"position": [320, 840]}
    bg ImageView
    label Label
  mian_btn Button | dict({"size": [64, 74]}, **MARGIN_MENU)
  auto_btn Button | {"position": [520, 920], "size": [64, 64]}
  not_auto_btn Button | {"position": [520, 920], "size": [64, 64], "visible": False}
  run_btn Button | {"position": [440, 920], "size": [64, 64], "visible": False}
  showLog Button | {"position": [40, 840], "size": [64, 64]}
  guide_bg Widget | {"size": [640, 960], "anchor": [0, 0], "visible": False}
  guideTip Widget | {"position": [320, 480], "visible": False}
    tips Label
    btn Button
      label Label | {"text": "确定", "fontSize": 24}
  point Widget | {"visible": False}
  clickImage Widget | {"visible": False}
  chat_layout Layout | {"position": [0, 420], "size": [640, 300]}
  chat_btn Button | {"position": [40, 920], "size": [64, 64], "visible": False}
  chat_render ImageView | {"visible": False, "scale9": True}
    text Label | {"text": "", "fontSize": 20, "anchor": [0, 1]}
  chat_bar_layout Layout | {"position": [-640, 0], "size": [640, 80], "visible": False}
    chat_bar ImageView | {"position": [320, 40], "anchor": [0.5, 0.5], "size": [640, 80]}
      text_input_img ImageView | {"position": [-440, 0]}
      send_btn Button | {"position": [265, 0], "anchor": [0.5, 0.5], "size": [90, 60]}
      back_btn Button | {"position": [-270, 0], "anchor": [0.5, 0.5], "size": [90, 60]}
    video Widget | {"position": [540, 120]}
      play Button | {"anchor": [0.5, 0.5]}
      close Button | {"anchor": [0.5, 0.5], "visible": False, "title": {"text": "关闭", "fontSize": 22, "outline": True}}
        Label_19 Label
  log_view Widget | {"position": [320, 480], "visible": False}
    list ScrollView | {"size": [560, 700], "innerSize": [560, 700], "direction": "vertical"}
    log_tmp Layout | {"size": [560, 60], "visible": False}
      time, log Label
    loading_bg Widget
      loading Widget
    close Button
  role_icon_1, role_icon_2, role_icon_3, role_icon_4, role_icon_11, role_icon_12, role_icon_13, role_icon_14 Widget | {"visible": False}
  role_icon_tmp_super Widget | {"visible": False}
    info Widget | {"position": [0, 0], "size": [90, 90]}
      level, image, image_real, nature ImageView
    hp ImageView
    hpbg Widget
      bar LoadingBar
    spbg Widget
      bar1, bar2, bar3 LoadingBar
  role_tmp Widget | {"visible": False}
    hp_bar Widget
      bar LoadingBar
  hit_tmp Widget | {"visible": False}
    num LabelAtlas
  hurt_tmp LabelAtlas | {"visible": False}
  role_icon_tmp, role_icon_tmp_1 Widget | {"visible": False}
    level, image ImageView
    hpbg Widget
      bar LoadingBar
    spbg Widget
      bar1, bar2, bar3 LoadingBar
    nature ImageView
  _1, _2, _3, _4, _5, _s1 ImageView | {"visible": False}
  sp1, sp2, sp3 ImageView | {"visible": False}
  skill_open Widget | {"visible": False}
  shadow_small, shadow_big ImageView | {"visible": False}
  water, fire, wood ImageView | {"visible": False}
"""

LOSE_PLANE = """
lose_plane_root Layout | {"size": [640, 960]}
  lose_plane Widget | {"position": [320, 480], "size": [560, 520]}
    gold_text Label | {"position": [-120, 140], "text": "金币", "fontSize": 22}
    exp_text Label | {"position": [-120, 100], "text": "经验", "fontSize": 22}
    box_text Label | {"position": [-120, 60], "text": "物品", "fontSize": 22}
    gold Label | {"position": [40, 140], "text": "0", "fontSize": 22}
    exp Label | {"position": [40, 100], "text": "0", "fontSize": 22}
    box Label | {"position": [40, 60], "text": "0", "fontSize": 22}
    quit Button | {"position": [-140, -200], "size": [160, 60]}
      label Label | {"text": "放弃", "fontSize": 24}
    reborn Button | {"position": [140, -200], "size": [160, 60]}
    reborn_text Label | {"position": [140, -200], "text": "复活", "fontSize": 24}
    need Widget | {"position": [0, -60]}
      text Label | {"position": [-120, 0], "text": "复活需要", "fontSize": 20}
      num Label | {"position": [80, 0], "text": "0", "fontSize": 20}
      coupons ImageView | {"position": [30, 0], "texture": "tvUI/coupons.png", "size": [32, 32]}
      diamond ImageView | {"position": [30, 0], "texture": "tvUI/diamond.png", "size": [32, 32]}
    has Widget | {"position": [0, -110]}
      text Label | {"position": [-120, 0], "text": "当前拥有", "fontSize": 20}
      num Label | {"position": [80, 0], "text": "0", "fontSize": 20}
      coupons ImageView | {"position": [30, 0], "texture": "tvUI/coupons.png", "size": [32, 32]}
      diamond ImageView | {"position": [30, 0], "texture": "tvUI/diamond.png", "size": [32, 32]}
    text Label | {"position": [0, 220], "text": "战斗失败", "fontSize": 30}
"""

PLOT = """
plot Layout | {"size": [640, 960]}
  bgimage ImageView | {"position": [320, 480], "anchor": [0.5, 0.5], "size": [640, 960], "scale9": True}
  bg ImageView | {"position": [320, 160], "anchor": [0.5, 0.5], "size": [640, 320], "touch": True}
    bg ImageView | {"position": [0, 0], "anchor": [0.5, 0.5], "size": [640, 320], "scale9": True}
    npc1 ImageView | {"position": [-200, 240], "size": [240, 320]}
    npc2 ImageView | {"position": [200, 240], "size": [240, 320]}
    btn_skip Button | {"position": [260, 130], "anchor": [0.5, 0.5], "size": [96, 48]}
    continue Label | {"position": [220, -130], "text": "点击继续", "fontSize": 18}
    skip Label | {"position": [260, 130], "anchor": [0.5, 0.5], "text": "跳过", "fontSize": 18}
    name1 Widget | {"position": [-220, 120]}
      name1 Label | {"text": "", "fontSize": 24}
    name2 Widget | {"position": [220, 120]}
      name2 Label | {"text": "", "fontSize": 24}
    desc Label | {"position": [0, 0], "anchor": [0.5, 0.5], "text": "", "fontSize": 22, "area": [560, 160]}
"""

# The battle's menu holds the board below it while it is open: its root takes the touches.
BATTLE_SETTING = """
battle_setting Layout | {"size": [640, 960], "touch": True}
  panel Widget | {"position": [0, 300], "size": [640, 360], "anchor": [0, 0]}
    end_button Button | {"position": [257, 59], "anchor": [0.5, 0.5]}
      label Label | {"text": "结束战斗", "fontSize": 24, "anchor": [0.5, 0.5]}
    back_button Button | {"position": [383, 59], "anchor": [0.5, 0.5]}
      label Label | {"text": "返回", "fontSize": 24, "anchor": [0.5, 0.5]}
    music_check CheckBox | {"position": [120, 260], "size": [48, 48]}
    effect_check CheckBox | {"position": [260, 260], "size": [48, 48]}
    audio_check CheckBox | {"position": [400, 260], "size": [48, 48]}
    chat_check CheckBox | {"position": [540, 260], "size": [48, 48]}
    music_label Label | {"position": [120, 210], "text": "音乐", "fontSize": 20}
    effect_label Label | {"position": [260, 210], "text": "音效", "fontSize": 20}
    audio_label Label | {"position": [400, 210], "text": "主播音频", "fontSize": 20}
    chat_label Label | {"position": [540, 210], "text": "房间聊天", "fontSize": 20}
"""


def battle_pve():
    text = BATTLE_PVE.replace("ROLES\n", roles() + "\n")
    text = text.replace("**MARGIN_FIELD", repr(margin("parentTopLeft", 0, -88, 0, 0)))
    text = text.replace("**MARGIN_NATURE", repr(margin("parentLeftBottom", 20, 0, 0, 380)))
    text = text.replace("**MARGIN_HOST", repr(margin("parentLeftBottom", 0, 0, 0, 0)))
    # The top bar keeps to the screen's top by its margins; the goddess-skill banner lifts the
    # root by its height and adds it to these margins, so the bar stays where it is.
    text = text.replace("**MARGIN_INFO", repr(margin("parentTopLeft", 20, 3, 0, 0)))
    text = text.replace("**MARGIN_MENU", repr(margin("parentTopRight", 0, 3, 8, 0)))
    text = text.replace("**MARGIN_PVP", repr(margin("parentTopCenter", 0, 0, 0, 0)))
    # The banner waits just below the screen's bottom edge: the root's lift brings it in under
    # the board.
    text = text.replace("**MARGIN_BANNER", repr(margin("parentBottomCenter", 0, 0, 0, -72)))
    # The skill-name banner slides in from the left by its left margin.
    text = text.replace("**MARGIN_SKILL_NAME", repr(margin("parentTopLeft", 120, 290, 0, 0)))
    # dict(a, b) with b a dict literal: spell it as a merge the outline parser reads.
    return text


def fields_of(text):
    """Rewrites `dict(a, b)` field merges into plain dict literals."""
    out = []
    for line in text.splitlines():
        if "| dict(" in line:
            head, extra = line.split("| dict(", 1)
            first, second = extra.rsplit(", {", 1)
            merged = ast.literal_eval(first)
            merged.update(ast.literal_eval("{" + second[:-1]))
            line = head + "| " + repr(merged)
        out.append(line)
    return "\n".join(out)


def main():
    layouts = {
        "battlePve": fields_of(battle_pve()),
        "lose_plane": LOSE_PLANE,
        "plot": PLOT,
        "battle_setting": BATTLE_SETTING,
    }
    for name, outline in layouts.items():
        tree = parse(outline)
        path = os.path.join(OUT, name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump(tree, out, ensure_ascii=False, indent=1)
            out.write("\n")
        print("wrote", os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
