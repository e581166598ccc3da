/*
 * Shows a popup with the list of VIP privileges, the gifts of the player's current level and the
 * progress to the next one. create opens it, lifts the gift template out of the tree, fills the
 * privilege rows and the level part, and then starts the entrance effect. showPrivilegeGift works
 * out the level and hands its pack's reward id to showPrivilegeList. The scroll list and the
 * template live in State, the layer and its bound tree in popup(); exit lets go of both, so
 * closing should go through it and not through kit::close alone.
 */
#include "scene/privilegeAlert.h"

#include <utility>

#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/reward.h"
#include "common/template/data/vip.h"
#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/color.h"

namespace scene::privilegeAlert {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace reward = common::template_::data::reward;
namespace vip = common::template_::data::vip;
namespace ui = platform::engine::ui;
using common::template_::templateRow;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr double kRowHeight = 45;
constexpr double kRowInset = 5;

// Used for the current and the next level's badge alike, so showBadge can fill either one by its
// path.
WidgetDesc badge() {
    WidgetDesc b = WidgetDesc::of("ImageView");
    b.add("vipLabel", WidgetDesc::of("Label"));
    return b;
}

// Built from the inner branches outwards: a branch is moved into its parent, so it must be
// complete before that. The names form the paths that at() is given further down and have to
// change together with them.
WidgetDesc treeOf() {
    WidgetDesc list = WidgetDesc::of("ScrollView");
    list.add("panel", WidgetDesc::of("Layout").add("label", WidgetDesc::of("Label")));
    WidgetDesc gifts = WidgetDesc::of("ListView");
    gifts.add("gift", WidgetDesc::of("Layout")
                          .add("img", WidgetDesc::of("ImageView"))
                          .add("name", WidgetDesc::of("Label")));
    WidgetDesc center = WidgetDesc::of("Widget");
    center.add("title", WidgetDesc::of("Label"))
        .add("giftPanel", std::move(gifts))
        .add("get_btn", WidgetDesc::of("Button").func(kit::onRelease([] { onGet(); })));
    WidgetDesc progress = WidgetDesc::of("Widget");
    progress
        .add("progressBg",
             WidgetDesc::of("ImageView").add("progressBar", WidgetDesc::of("LoadingBar")))
        .add("vipBg", badge());
    WidgetDesc bottom = WidgetDesc::of("Widget");
    bottom.add("lb1", WidgetDesc::of("Label"))
        .add("lb2", WidgetDesc::of("Label"))
        .add("lb3", WidgetDesc::of("Label"))
        .add("progressPanel", std::move(progress))
        .add("diamond", WidgetDesc::of("Label"))
        .add("vipBg2", badge());
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("back_btn", WidgetDesc::of("Button").func(kit::onRelease([] { onBack(); })))
        .add("title", color::titleBtnColor())
        .add("line", WidgetDesc::of("ImageView"))
        .add("list", std::move(list))
        .add("scroll_bg", WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")))
        .add("center", std::move(center))
        .add("bottom", std::move(bottom));
    return WidgetDesc::root().add("layout", WidgetDesc::of("ImageView")).add("alert_bg", panel);
}

ui::WidgetPtr at(std::string_view path) { return kit::need(popup().widget, path); }

// A level's badge: its picture, and its title on the label and the label's inner copy.
void showBadge(std::string_view path, const templateRow& level) {
    // With no picture at the path the title is left alone too, so a badge never shows a new title
    // beside an old picture.
    const auto picture = std::dynamic_pointer_cast<ui::ImageView>(at(path));
    if (!picture) return;
    picture->loadTexture(vip::badgeImage(level));
    tool::setWidgetVal(picture, "vipLabel", level.text("title"));
}

// Both bounds are exclusive: an entry of codePack or of codeStone itself is left out.
bool listedInPopup(std::int64_t code) {
    return code > reward::codePack && code < reward::codeStone;
}

}  // namespace

const std::vector<std::string>& privilegeList() {
    static const std::vector<std::string> lines = {
        "特权1、获得VIP等级尊贵称号",
        "特权2、VIP等级提升，将获得更炫酷的进场特效",
        "特权3、VIP玩家每日可额外领取VIP专属礼物",
        "特权4、VIP等级提升，每日首次击打宝箱君花费的钻石折扣越高",
        "特权5、VIP等级提升后，可赠送相应的贵族礼物",
        "特权6、VIP玩家专享独特的聊天文字颜色",
    };
    return lines;
}

State& state() {
    static State s;
    return s;
}

kit::Popup& popup() {
    static kit::Popup box;
    // An empty back handler marks a popup that is not set up yet, so the settings are made on the
    // first call and kept for later openings.
    if (!box.back) {
        box.layout = kLayout;
        box.name = "privilegeAlert";
        box.z = 32;
        box.back = kit::onRelease([] { exit(); });
        box.panelEntrance = [](const NodePtr&) {};  // onEnter plays the popup's own
    }
    return box;
}

NodePtr create() {
    // Closes an open popup first, so that its list and gift template do not carry over into the
    // new tree.
    exit();
    const NodePtr root = kit::open(popup(), treeOf());
    if (!root) return nullptr;
    // The scene's end closes it as exit does, forgetting the list and the template too.
    popup().module.exit = [] { exit(); };
    State& s = state();
    // The state's pointer keeps the template alive once it has left the tree. It must be out
    // before the gifts are filled, since showPrivilegeList empties the list it stood in and then
    // clones it.
    s.giftTemplate = at("alert_bg/center/giftPanel/gift");
    if (s.giftTemplate) s.giftTemplate->removeFromParent();
    if (const ui::WidgetPtr get = at("alert_bg/center/get_btn")) {
        get->setVisible(false);
        get->setEnabled(false);
        get->setTouchEnabled(false);
    }
    showPrivilege();
    showPrivilegeGift();
    // Comes last, so the fade starts with the contents already in place.
    onEnter();
    return root;
}

void onEnter() {
    const NodePtr root = popup().root;
    if (!root) return;
    // The fade needs a transparent start; without this line the popup would show at full strength
    // at once.
    root->setOpacity(0);
    tool::createEffect(tool::Effect::fadeIn, kit::effect().time(0.5), root);
    if (const ui::WidgetPtr panel = at("alert_bg")) {
        // The panel swells to 1.2 and settles at 1, which takes 0.15 seconds in all and is over
        // well before the half-second fade.
        tool::createTwoEffet(tool::Effect::scale, kit::effect().time(0.1).scale(1.2),
                             tool::Effect::scale, kit::effect().time(0.05).scale(1), panel);
    }
}

void showPrivilege() {
    State& s = state();
    const ui::WidgetPtr line = at("alert_bg/list/panel");
    if (!line) return;
    // The row in the layout serves as a template and stays hidden and disabled. Its clones start
    // out the same way, so the loop below makes them visible and enabled again.
    line->setVisible(false);
    line->setTouchEnabled(false);
    line->setEnabled(false);
    s.list = widget::scrollList::create(
        popup().widget.at("alert_bg/list")->objAs<ui::ScrollView>(),
        at("alert_bg/scroll_bg/scroll_bar"), at("alert_bg/scroll_bg"), kRowHeight, kRowInset);
    for (const std::string& text : privilegeList()) {
        const ui::WidgetPtr copy = line->clone();
        copy->setVisible(true);
        copy->setEnabled(true);
        tool::setWidgetVal(copy, "label", text);
        if (s.list) s.list->pushItem(copy);
    }
}

void showPrivilegeGift() {
    const common::template_::Table* levels = gd::table("vip");
    if (!levels) {
        core::print("privilegeAlert: no vip table; no levels shown");
        return;
    }
    const auto level = logic::countLv::getVipLv(logic::userdata::data().UserInfo.vipExp());
    const templateRow* current = vip::rowOfLevel(*levels, level.lv);
    if (!current) {
        core::print("privilegeAlert: no vip row of level", level.lv, "; no levels shown");
        return;
    }
    const templateRow* next = vip::rowOfLevel(*levels, level.lv + 1);
    // The highest level has no row after it, so the current one stands in and both badges show the
    // same level.
    if (!next) next = current;

    if (const auto pack = vip::privilegePackOf(*levels, level.lv)) {
        // A pack without a heading leaves the layout's own caption in place, while its gifts are
        // still listed.
        if (!pack->heading.empty()) {
            if (WidgetDesc* caption = popup().widget.at("alert_bg/center/title"))
                tool::setLabelVal(*caption, pack->heading);
        }
        showPrivilegeList(pack->rewardId);
    }

    // A span of zero or less is replaced by 1 so that the division is defined. With 30 gained of a
    // span of 120 the bar stands at 25 percent; the conversion to double keeps the fraction that
    // whole-number division would cut to 0.
    const double span = level.span > 0 ? static_cast<double>(level.span) : 1;
    if (const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(
            at("alert_bg/bottom/progressPanel/progressBg/progressBar")))
        bar->setPercent(static_cast<double>(level.into) / span * 100);
    if (WidgetDesc* missing = popup().widget.at("alert_bg/bottom/diamond"))
        tool::setLabelVal(*missing, std::to_string(level.span - level.into));
    showBadge("alert_bg/bottom/progressPanel/vipBg", *current);
    showBadge("alert_bg/bottom/vipBg2", *next);
}

void showPrivilegeList(std::int64_t rewardId) {
    State& s = state();
    const auto gifts = std::dynamic_pointer_cast<ui::ListView>(at("alert_bg/center/giftPanel"));
    if (!gifts) return;
    // Emptied first, so that a second call replaces the gifts instead of adding to them.
    gifts->removeAllItems();
    const templateRow* bundle = gd::row("reward", rewardId);
    // An unknown bundle or a missing template ends with an empty list, refreshed so that the
    // removed items leave the view.
    if (!bundle || !s.giftTemplate) {
        gifts->refreshView();
        return;
    }
    for (const reward::entry& e : reward::shownEntries(reward::reader::vipPopup, *bundle)) {
        // An entry outside the range is logged and skipped by itself; the ones after it are still
        // shown.
        if (!listedInPopup(e.code)) {
            core::print("privilegeAlert: bundle " + std::to_string(rewardId) +
                        ": an entry of type " + std::to_string(e.code) +
                        " has no picture here; left out");
            continue;
        }
        const ui::WidgetPtr copy = s.giftTemplate->clone();
        copy->setVisible(true);
        // A copy without its picture node still gets its name and count.
        if (const auto picture =
                std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(copy, "img", "ImageView")))
            picture->loadTexture(reward::entryImage(reward::reader::vipPopup, e, *bundle));
        // Name and count share one label, so the count text follows the name directly.
        tool::setWidgetVal(copy, "name",
                           reward::entryName(reward::reader::vipPopup, e, *bundle) +
                               reward::countText(reward::reader::vipPopup, e));
        gifts->pushBackCustomItem(copy);
    }
    gifts->refreshView();
}

void exit() {
    // Dropping the state releases the scroll list and the detached template, which no tree holds
    // any more. With nothing open this is harmless, and create relies on that.
    state() = State{};
    kit::close(popup());
}

bool isOpen() { return kit::isOpen(popup()); }

void onBack() { exit(); }

void onGet() {}

void reset() {
    exit();
    // Forgets the bound tree but leaves the layout, z order and back handler, because popup() does
    // not set them again while back is filled.
    popup().widget = WidgetDesc{};
}

TAVO_RESET(reset);

}  // namespace scene::privilegeAlert
