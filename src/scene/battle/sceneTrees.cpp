/*
 * Builds the nested descriptions of four layouts as plain values, using small helpers that pair
 * names with kinds. The battle screen's tree is assembled by passing one root through seven
 * section builders; the other three trees are written out in one function each. Shapes used in
 * several places come from helpers that return a new value per call, so no two places share a
 * node. The names form the slash-separated paths by which the turn code finds widgets, such as
 * "swapTip/info2/min", so a renamed or moved node also needs a change where it is looked up.
 */
#include "scene/battle/sceneTrees.h"

#include <initializer_list>
#include <string>

#include "scene/battle/scene.h"
#include "scene/battle/sceneBuffs.h"
#include "scene/color.h"

namespace battle::sceneTrees {
namespace {

using ::scene::tool::WidgetDesc;

// A node with a kind only; its name is given by the parent when the node is added.
WidgetDesc of(const char* type) { return WidgetDesc::of(type); }

// Siblings of one kind without handlers or further keys.
WidgetDesc& each(WidgetDesc& parent, std::initializer_list<const char*> names, const char* type) {
    // A new node is made for each name, so siblings start equal but stay separate.
    for (const char* name : names) parent.add(name, of(type));
    return parent;
}

// The first kind is the node's own, the last one is shared by its children: with("Widget",
// {"bar1", "bar2"}, "LoadingBar") is a Widget holding two LoadingBars. Children of another kind
// are added to the result afterwards.
WidgetDesc with(const char* type, std::initializer_list<const char*> names, const char* childType) {
    WidgetDesc node = of(type);
    each(node, names, childType);
    return node;
}

// A button bound to one of the scene's handlers (all touch phases reach it).
WidgetDesc button(void (*handler)(const ::scene::backList::TouchArgs&),
                  const char* sound = "system_01") {
    // Callers that name no sound get "system_01"; the auto button is the one that passes another.
    return of("Button").func(::scene::backList::makeHandler(handler)).effect(sound);
}

// The goddess panel, own and in the arena header.
WidgetDesc goddessPanel() {
    WidgetDesc panel = with("Widget", {"m", "s"}, "Button");
    // The two bars carry different pictures: `slave` has an additional `default`, and Image_25
    // where `main` has Image_26. Code written for one bar's children cannot assume the same names
    // in the other.
    panel.add("main", with("LoadingBar", {"top", "image", "Image_26"}, "ImageView"));
    panel.add("slave", with("LoadingBar", {"top", "image", "default", "Image_25"}, "ImageView"));
    return panel;
}

// Shape shared by `selfAdd` and `oppoAdd`. One handler fills both through the same relative names,
// so the sides must stay identical. It looks for ImageViews at pos1 to pos3 and skips a place that
// holds another kind.
WidgetDesc bonusCaption() {
    WidgetDesc bg = with("Widget", {"pos1", "pos2", "pos3"}, "ImageView");
    each(bg, {"top", "info"}, "Label");
    return of("Widget").add("bg", std::move(bg));
}

// One side of `hostEffect`, built twice. The icon lies a level deeper than the name, at
// char1/char_icon_layout/member_icon.
WidgetDesc descentSide() {
    return of("Widget")
        .add("name", of("Label"))
        .add("char_icon_layout", of("Widget").add("member_icon", of("ImageView")));
}

// Shared by the small icons and `role_icon_tmp_super`, so a change to the number of bars reaches
// them together.
WidgetDesc skillPoints() { return with("Widget", {"bar1", "bar2", "bar3"}, "LoadingBar"); }

// The bar sits inside a holder, which makes the path hpbg/bar. The top-level hpbg and bosshpbg
// templates carry more children and are described separately.
WidgetDesc hpBar() { return of("Widget").add("bar", of("LoadingBar")); }

void battlefield(WidgetDesc& root) {
    // Ten role places, five a side. The turn code mirrors its effects for slots above 10, so the
    // number tells the side. `bg` is the picture that the player-skill dimming tints, and the
    // field node itself is the parent of the healing effect and the miss picture.
    WidgetDesc field = with("ImageView",
                            {"bg", "role_11", "role_12", "role_13", "role_14", "role_15", "role_1",
                             "role_2", "role_3", "role_4", "role_5"},
                            "ImageView");
    field.add("notEng", of("Widget"));
    field.add("combos", of("Layout").add("num", of("LabelAtlas")).add("img", of("ImageView")));
    // Moved into the root because the local is finished here; it must not be read after this line.
    root.add("battle_scene", std::move(field));
    root.add("zhuanchang", of("ImageView"));
    root.add("nature", of("Widget"));
    WidgetDesc boss = with("Widget", {"text", "left", "right"}, "ImageView");
    // Both strips use the child name image1; the parent keeps them apart, as boss/top/image1 and
    // boss/bottom/image1.
    boss.add("top", of("Layout").add("image1", of("ImageView")));
    boss.add("bottom", of("Layout").add("image1", of("ImageView")));
    root.add("boss", std::move(boss));
    root.add("text_bg", with("Layout", {"event_name", "event_des"}, "Label"));
    root.add("event_a", button(scene::onEventOptionA));
    root.add("event_b", button(scene::onEventOptionB));
    WidgetDesc talk = with("Widget", {"des", "name"}, "Label");
    talk.add("bg", of("ImageView"));
    root.add("user_talk", std::move(talk));
    root.add("char", of("Widget"));
}

void templates(WidgetDesc& root) {
    // Both health bar templates get the same children, so the same relative names work on either.
    for (const char* bar : {"hpbg", "bosshpbg"}) {
        root.add(bar, of("Widget")
                          .add("bar", of("LoadingBar"))
                          .add("label", of("ImageView"))
                          .add("round", of("LabelAtlas"))
                          .add("text2", of("LabelAtlas")));
    }
    // `max` stands directly under sp, while `max1` holds a bar and a further button, which puts
    // the innermost one at sp/max1/max2.
    root.add("sp", of("Widget")
                       .add("bg", of("ImageView"))
                       .add("loading", of("LoadingBar"))
                       .add("label", of("LabelAtlas"))
                       .add("max", of("Button"))
                       .add("max1", of("Button")
                                        .add("loading2", of("LoadingBar"))
                                        .add("max2", of("Button"))));
    root.add("shadow_small_1", of("ImageView"));
    root.add("_s2", of("ImageView"));
    each(root, {"water_hurt", "wood_hurt", "fire_hurt", "lei_hurt", "hp_num"}, "LabelAtlas");
}

void counters(WidgetDesc& root) {
    // Names ending in _num are texts and the bare names are pictures: info2/gold_num is a Label,
    // info2/gold an ImageView.
    WidgetDesc info = with("Widget", {"box_num", "gold_num", "exp_num"}, "Label");
    each(info, {"gold", "box", "exp"}, "ImageView");
    info.add("process", of("ImageView").add("text", of("LabelAtlas")));
    // Does not clash with swapTip/info2, since lookups use the full path from the root.
    root.add("info2", std::move(info));
    root.add("quest",
             of("Widget")
                 .add("percent", of("Label"))
                 .add("loadingbar", with("LoadingBar", {"special", "point"}, "ImageView")));
    root.add("round", with("Widget", {"current", "max"}, "LabelAtlas"));
    WidgetDesc oppo = of("Widget").add("loadingbar", of("LoadingBar")).add("name", of("Label"));
    each(oppo, {"level", "image", "nature"}, "ImageView");
    root.add("oppo", std::move(oppo));
    root.add("oppoSuper", of("Widget").add("round", of("LabelAtlas")));
    // The two players are told apart by the endings _1 and _2, not by a subtree for each side.
    WidgetDesc pvp =
        with("Widget", {"name_1", "name_2", "lv_1", "lv_2", "exp_1", "exp_2"}, "Label");
    each(pvp, {"image_1", "image_2"}, "ImageView");
    pvp.add("round", of("LabelAtlas"));
    // Same shape as the top-level `player`, but its own tree, reached as pvp_info/player.
    pvp.add("player", goddessPanel());
    root.add("pvp_info", std::move(pvp));
}

void board(WidgetDesc& root) {
    WidgetDesc panel = with("Layout", {"bg", "bgTop", "Image_13"}, "ImageView");
    panel.add("hit", of("Widget").add("label", of("LabelAtlas")));
    panel.add("swapLoading", of("Widget").add("bar", of("LoadingBar")));
    panel.add("swapNum", of("Widget").add("num", of("Label")));
    root.add("swapPanel", std::move(panel));
    // `bg` also carries the gauge's two rings, which are not part of this description, so it has
    // to remain even though it looks like a mere picture.
    WidgetDesc gauge = with("Widget", {"bg", "full", "tap"}, "ImageView");
    gauge.add("cnt", of("LabelAtlas"));
    gauge.add("top", of("ImageView").add("Image_55", of("ImageView")));
    root.add("swapCnt", std::move(gauge));
    // `round` is shown again when the round's countdown is stopped.
    WidgetDesc super = of("Widget").add("round", of("LabelAtlas"));
    each(super, {"mask", "click"}, "ImageView");
    // The super button only clicks: the super round is entered from the gauge and the board.
    super.add("super_btn", of("Button").effect("system_01"));
    root.add("superBtn", std::move(super));
    WidgetDesc info2 = of("Widget").add("min", of("LabelAtlas"));
    each(info2, {"self", "oppo"}, "ImageView");
    // One tip with parts that the turn code switches: info2 holds the countdown number and the
    // pictures `self` and `oppo`, and info3 the picture shown while a target is chosen. info1 has
    // a child of the same name, so the inner part is swapTip/info1/info1.
    root.add(
        "swapTip",
        of("Widget")
            .add("info1", of("Widget").add("info1", of("Widget")).add("count", of("LabelAtlas")))
            .add("info2", std::move(info2))
            .add("info3", of("Widget").add("img", of("ImageView"))));
    // Hidden as soon as a link is handed in through onSwapEnd.
    root.add("needConnect", of("Widget").add("min", of("LabelAtlas")));
    root.add("skill_tips", of("Widget").add("label", of("Label")));
    root.add("selfAdd", bonusCaption());
    root.add("oppoAdd", bonusCaption());
}

void goddessAndSkills(WidgetDesc& root) {
    root.add("player", goddessPanel());
    WidgetDesc skill = with("Widget", {"role", "panel", "sp"}, "Widget");
    skill.add("close", button(scene::onCloseSkillInfo));
    WidgetDesc skill1 = with("Widget", {"name", "desc", "sp"}, "Label");
    skill1.add("start", button(scene::onStartSkill));
    // Holder and picture share a name, so the picture itself is skill/skill1/img/img.
    skill1.add("img", of("Widget").add("img", of("ImageView")));
    skill.add("skill1", std::move(skill1));
    root.add("skill", std::move(skill));
    WidgetDesc tip = of("Widget").add("bg", of("Widget"));
    // Four lines of one shape, each a Label inside a Label, reached as skill_tip/skill1/name up to
    // skill_tip/skill4/name.
    for (const char* line : {"skill1", "skill2", "skill3", "skill4"}) {
        tip.add(line, of("Label").add("name", of("Label")));
    }
    root.add("skill_tip", std::move(tip));
    WidgetDesc panel = with("Widget", {"image", "line1", "line2", "line3", "line4"}, "ImageView");
    panel.add("skill", of("ImageView").add("name", of("Label")));
    root.add("skillPanel", std::move(panel));

    root.add("hostRunning", of("Widget")
                                .add("top", of("ImageView"))
                                .add("round", of("LabelAtlas"))
                                .add("name", of("Label")));
    root.add("hostSkillShow", of("Widget")
                                  .add("slave1", with("Widget", {"name", "desc"}, "Label"))
                                  .add("slave2", with("Widget", {"name", "desc"}, "Label"))
                                  .add("skip", button(scene::onSkipSkillShow)));
    root.add("hostEffect", of("Layout")
                               .add("bg", of("Widget"))
                               .add("feath_img", of("ImageView"))
                               .add("char1", descentSide())
                               .add("char2", descentSide())
                               .add("ray", with("Widget", {"ray1", "ray2", "ray3"}, "ImageView"))
                               .add("feath", with("Widget", {"f1", "f2", "f3"}, "ImageView")));
    root.add("questTip", of("Widget").add("bg", of("ImageView")).add("label", of("Label")));
}

void buttonsGuideAndChat(WidgetDesc& root) {
    root.add("mian_btn", button(scene::onMain));
    root.add("auto_btn", button(scene::onAuto, "system_02"));
    // Neither this button nor `run_btn` gets a handler or a sound from this tree.
    root.add("not_auto_btn", of("Button"));
    root.add("run_btn", of("Button"));
    root.add("showLog", button(scene::showLog));

    root.add("guideTip",
             of("Widget")
                 .add("tips", of("Label"))
                 .add("btn", button(scene::onGuideTip).add("label", color::alertBtnTextColor())));
    each(root, {"point", "clickImage", "guide_bg"}, "Widget");

    root.add("chat_layout", of("Layout"));
    root.add("chat_btn", of("Button"));
    root.add("chat_render", of("ImageView").add("text", of("Label")));
    // Kept in a variable because `_textAnchorY` is set as a field, which cannot be done in the
    // middle of a chained expression.
    WidgetDesc close = button(scene::onClostVideo).noStroke();
    close._textAnchorY = 3;
    close.add("Label_19", of("Label"));
    root.add("chat_bar_layout",
             of("Layout")
                 .add("chat_bar", of("ImageView")
                                      .add("text_input_img", of("ImageView"))
                                      .add("send_btn", button(scene::onSendMessage))
                                      .add("back_btn", button(scene::onChat)))
                 .add("video", of("Widget")
                                   .add("play", button(scene::onOpenViedo))
                                   .add("close", std::move(close))));
    root.add("log_view", of("Widget")
                             .add("list", of("ScrollView"))
                             .add("log_tmp", with("Layout", {"time", "log"}, "Label"))
                             .add("loading_bg", of("Widget").add("loading", of("Widget")))
                             .add("close", button(scene::hideLog)));
}

// Called once each for role_icon_tmp and role_icon_tmp_1, giving two equal but separate trees.
WidgetDesc smallIcon() {
    WidgetDesc icon = with("Widget", {"level", "image"}, "ImageView");
    icon.add("hpbg", hpBar());
    icon.add("spbg", skillPoints());
    icon.add("nature", of("ImageView"));
    return icon;
}

void iconsAndSpares(WidgetDesc& root) {
    // Four icons a side, against five role places a side on the field. They are bare holders here,
    // with no children described.
    each(root,
         {"role_icon_1", "role_icon_2", "role_icon_3", "role_icon_4", "role_icon_11",
          "role_icon_12", "role_icon_13", "role_icon_14"},
         "Widget");
    // Unlike the small icon, the pictures sit one level down under `info`, and `hp` is an
    // additional picture. The bars keep their level, so hpbg/bar and spbg/bar1 are valid in both
    // shapes.
    root.add(
        "role_icon_tmp_super",
        of("Widget")
            .add("info", with("Widget", {"level", "image", "image_real", "nature"}, "ImageView"))
            .add("hp", of("ImageView"))
            .add("hpbg", hpBar())
            .add("spbg", skillPoints()));
    // Bound with the rest though no battle step reads them.
    root.add("role_tmp", of("Widget").add("hp_bar", hpBar()));
    root.add("hit_tmp", of("Widget").add("num", of("LabelAtlas")));
    root.add("hurt_tmp", of("LabelAtlas"));
    root.add("role_icon_tmp", smallIcon());
    root.add("role_icon_tmp_1", smallIcon());
    // `_s2` is not in this list because the templates section adds it.
    each(root, {"_1", "_2", "_3", "_4", "_5", "_s1", "sp1", "sp2", "sp3"}, "ImageView");
    root.add("skill_open", of("Widget"));
    each(root, {"shadow_small", "shadow_big", "water", "fire", "wood"}, "ImageView");
}

}  // namespace

WidgetDesc widget() {
    WidgetDesc root = WidgetDesc::root();
    // Each section adds its own top-level names to the same root by reference and reads nothing
    // that another section added.
    battlefield(root);
    templates(root);
    counters(root);
    board(root);
    goddessAndSkills(root);
    buttonsGuideAndChat(root);
    iconsAndSpares(root);
    return root;
}

WidgetDesc widget2() {
    // Here gold, exp and box are Labels, whereas the counters on the battle screen use the same
    // names for pictures.
    WidgetDesc panel =
        with("Widget", {"gold_text", "exp_text", "box_text", "gold", "exp", "box"}, "Label");
    panel.add("quit", button(scene::onQuit).add("label", color::alertBtnTextColor()));
    panel.add("reborn", button(scene::onReborn));
    panel.add("reborn_text", color::alertBtnTextColor());
    // `need` and `has` get equal parts, so amounts are reached alike on both sides:
    // lose_plane/need/num and lose_plane/has/num.
    for (const char* side : {"need", "has"}) {
        WidgetDesc part = with("Widget", {"text", "num"}, "Label");
        each(part, {"coupons", "diamond"}, "Widget");
        panel.add(side, std::move(part));
    }
    panel.add("text", color::titleBtnColor());
    return WidgetDesc::root().add("lose_plane", std::move(panel));
}

WidgetDesc pointWidget() {
    WidgetDesc bg = with("ImageView", {"npc1", "npc2"}, "ImageView");
    bg.add("btn_skip", of("Button"));
    each(bg, {"continue", "skip"}, "Label");
    // Holder and text share a name: the text is bg/name1/name1, and the shadow belongs to that
    // inner Label.
    bg.add("name1", of("Widget").add("name1", of("Label").withShadow()));
    bg.add("name2", of("Widget").add("name2", of("Label").withShadow()));
    bg.add("desc", of("Label"));
    return WidgetDesc::root().add("bg", std::move(bg));
}

WidgetDesc widgetSetting() {
    WidgetDesc panel = of("Widget");
    panel.add("end_button", of("Button").add("label", color::alertBtnTextColor()));
    panel.add("back_button", of("Button").add("label", color::alertBtnTextColor()));
    // Each box has a label with the same prefix beside it in the panel, such as music_check and
    // music_label.
    each(panel, {"music_check", "effect_check", "audio_check", "chat_check"}, "CheckBox");
    each(panel, {"music_label", "effect_label", "audio_label", "chat_label"}, "Label");
    return WidgetDesc::root().add("panel", std::move(panel));
}

}  // namespace battle::sceneTrees
