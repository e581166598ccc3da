// The hub's three bars: the panel operations that feature screens call to slide them away and
// back (also while the room runs instead, whose own bottom bar the bottom operations reach), the
// bars' buttons, the top bar's figures, the head picture, the crystal count on the city button,
// the arena background and the close hooks of the screens the hub is parent of. The slides, the
// crystal count and its pulse are the hub's state; listeners go with the hub's exit.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/vip.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "platform/engine/armature.h"
#include "scene/tool_anim.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/layoutAnimation.h"
#include "platform/engine/random.h"
#include "scene/announce.h"
#include "scene/badgeCreate.h"
#include "scene/battlequest.h"
#include "scene/bigCity.h"
#include "scene/buyDiamond.h"
#include "scene/chat.h"
#include "scene/club.h"
#include "scene/contacts.h"
#include "scene/homepage.h"
#include "scene/homepage2.h"
#include "scene/itemInfo.h"
#include "scene/kit.h"
#include "scene/main.h"
#include "scene/main_shared.h"
#include "scene/privilegeAlert.h"
#include "scene/roleinfo2.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::main {
namespace {

using namespace detail;
namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using platform::engine::ActionPtr;

// Each slide takes this time whatever the distance, so bars sent off by the same call arrive
// together.
constexpr double kSlideSeconds = 0.3;
constexpr double kOffScreenRise = 800;  // the top bar and the strip go this far up

logic::userdata::UserInfoRecord& info() { return logic::userdata::data().UserInfo; }

// The path is looked up again on each use, and callers test the result before touching it.
ui::WidgetPtr top(std::string_view path) { return kit::need(state().topWidget, path); }
ui::WidgetPtr bottom(std::string_view path) { return kit::need(state().bottomWidget, path); }

// A slide of one bar: the running one of the same bar is stopped first, so the last call
// decides where the bar ends; then runs when it arrives.
void slide(ActionPtr& running, const ui::WidgetPtr& bar, platform::engine::Vec2 to,
           std::function<void()> then = {}) {
    // Without a bar the call ends here and `then` is not run either, so whatever the arrival would
    // have switched on stays as it was.
    if (!bar) return;
    // Stopping the whole sequence also drops its last step. A show that is overtaken by a hide
    // therefore never gets to its arrival callback, and the touches the hide switched off stay
    // off.
    if (running && running->isRunning()) bar->stopAction(running);
    // The target is an absolute position, so repeated shows or hides end at the same place instead
    // of adding up.
    std::vector<ActionPtr> steps{action::moveTo(kSlideSeconds, to)};
    if (then) steps.push_back(action::callFunc(std::move(then)));
    // `running` is the caller's own handle, kept in the hub's state. Storing the new action there
    // is what lets the next slide of this bar stop it.
    running = bar->runAction(action::sequence(std::move(steps)));
}

// Compares addresses: the home screen counts as open when the hub's current module is that very
// object, not one that looks like it.
bool homeIsOpen() { return state().subWidget == &homepage2::subWidget(); }

// The ticker stands in the top bar's band: the screens that lift the bar draw their own title
// bar there, so the ticker goes off with the bar and comes back with it.
void liftTicker(bool lifted) {
    // The ticker can hang on another parent than the hub. It is then left alone, since the hub's
    // top bar does not share its band.
    if (announce::tickerParent() == state().this_) announce::setBandLifted(lifted);
}

const std::vector<const char*>& tabButtons() {
    static const std::vector<const char*> names = {"container/btn_home", "container/btn_battle",
                                                   "container/btn_fam"};
    return names;
}

// Reads the tab tree without asking whether the hub runs; both callers check `isLive()` first.
void setTabTouches(bool on) {
    for (const char* path : tabButtons()) {
        if (const ui::WidgetPtr button = kit::need(state().tabWidget, path))
            button->setTouchEnabled(on);
    }
}

std::string figure(std::int64_t value) { return std::to_string(value); }

// `onCloseRoleInfo` is handed over as the close hook, so closing the card brings the bars back.
void openProfileCard() {
    roleinfo2::create(state().this_, getRoleInfoByIndex(1), roleinfo2::Opener{onCloseRoleInfo, {}});
}

// The widget names do not match the figures: `gold_atlas` shows the coupons and `money_atlas`
// shows the gold. `onCoupons` and `onChangeGold` use the same pairing, so a change here has to be
// made there too.
void showBarFigures() {
    const auto& user = info();
    if (const ui::WidgetPtr gold = top("top_panel/gold_bar_bg/gold_atlas"))
        gold->setText(figure(user.coupons()));
    if (const ui::WidgetPtr money = top("top_panel/money_bar_bg/money_atlas"))
        money->setText(figure(user.gold()));
    if (const ui::WidgetPtr diamonds = top("top_panel/diamonds_bar_bg/diamonds_atlas"))
        diamonds->setText(figure(user.diamonds()));
}

}  // namespace

void detail::setBottomTouches(bool on) {
    tool::WidgetDesc* panel = state().bottomWidget.at("bottom_panel");
    if (!panel) return;
    // Walks the direct children of the panel only; widgets nested deeper keep their own touch
    // setting.
    for (auto& [name, child] : panel->children) {
        if (child.obj) child.obj->setTouchEnabled(on);
    }
}

// ---- Panel operations ---------------------------------------------------------------------------

void showTopPanel() {
    State& s = state();
    if (!isLive()) return;
    // Hiding merely moves the bar away and leaves its visible flag alone. Setting the flag here
    // covers a bar that was made invisible elsewhere.
    if (s.top) s.top->setVisible(true);
    slide(s.topSlide, s.topWidget.obj, s.topRest);
    liftTicker(false);
    // The tabs come back with the top bar only over the home screen; over other screens they stay
    // where they are.
    if (homeIsOpen()) showTabPanel();
}

void hideTopPanel() {
    State& s = state();
    if (!isLive()) return;
    // Larger y is higher up: a rest position of 600 gives a target of 1400.
    slide(s.topSlide, s.topWidget.obj, {s.topRest.x, s.topRest.y + kOffScreenRise});
    liftTicker(true);
    hideTabPanel();
}

void showTabPanel() {
    State& s = state();
    if (!isLive()) return;
    if (s.tab) s.tab->setVisible(true);
    // The callback runs 0.3 s later, when the hub may already be gone, so it asks `isLive()` again
    // before touching the widgets. The home screen is also checked at arrival, as another one may
    // have opened during the slide.
    slide(s.tabSlide, s.tabWidget.obj, s.tabRest, [] {
        if (!isLive()) return;
        setTabTouches(true);
        if (homeIsOpen()) armBattleButton();
    });
}

// The order matters: over the home screen `showTopPanel` also starts the tabs sliding in, and
// `hideTabPanel` must come after it to stop that slide and send them back up.
void showTopPanelOnly() {
    showTopPanel();
    hideBottomPanel();
    hideTabPanel();
}

void hideTabPanel() {
    State& s = state();
    if (!isLive()) return;
    // Touches go off before the bar starts to move and come back only on arrival in
    // `showTabPanel`, so a moving tab cannot be pressed.
    setTabTouches(false);
    slide(s.tabSlide, s.tabWidget.obj, {s.tabRest.x, s.tabRest.y + kOffScreenRise});
}

void hideBottomPanel() {
    State& s = state();
    // With no hub running, the call goes to the chat's bottom bar instead. Callers that mean only
    // the hub's bar must check `isLive()` themselves.
    if (!isLive()) {
        chat::hideBottom();
        return;
    }
    setBottomTouches(false);
    // The drop grows with the bar: a height of 200 gives 1.5 * 200 + 200 = 500 below the rest
    // position. A missing bar counts as 0 here, and `slide` then does nothing.
    const double height = s.bottomWidget.obj ? s.bottomWidget.obj->contentSize().height : 0;
    slide(s.bottomSlide, s.bottomWidget.obj,
          {s.bottomRest.x, s.bottomRest.y - (1.5 * height + 200)});
}

void showBottomPanel() {
    State& s = state();
    if (!isLive()) {
        chat::showBottom();
        return;
    }
    if (s.bottom) s.bottom->setVisible(true);
    // The buttons take touches again once the bar has arrived, and only if the hub still runs by
    // then.
    slide(s.bottomSlide, s.bottomWidget.obj, s.bottomRest, [] {
        if (isLive()) setBottomTouches(true);
    });
}

void enterPvp() {
    if (const ui::WidgetPtr bg = kit::need(state().widget, "bg_pvp")) bg->setVisible(true);
    shadowBottom();
}

void exitPvp() {
    platform::engine::layoutAnimation::play("main.json", "play");
    if (const ui::WidgetPtr bg = kit::need(state().widget, "bg_pvp")) bg->setVisible(false);
    closeShadowBottom();
}

void enterPve() {}
void exitPve() {}
void shadowBottom() {}
void closeShadowBottom() {}

// An empty flag changes nothing. False hides the badge, while true shows it only when the last
// count was above zero, so a zero is not brought up.
void setFragmentVisible(std::optional<bool> flag) {
    if (!flag || !isLive()) return;
    const ui::WidgetPtr badge = bottom("bottom_panel/comm_btn/num_bg");
    if (!badge) return;
    if (!*flag) {
        badge->setVisible(false);
    } else if (state().crystalCount > 0) {
        badge->setVisible(true);
    }
}

// ---- The bars' handlers -----------------------------------------------------------------------

void onTeam(const std::string& event) {
    if (event != "releaseUp") return;
    pushClicks({kBadgeStrengTeamBtn, kBadgeEquipTeamBtn});
    // An unknown module gives a null pointer, and then no screen is opened.
    if (SubWidgetModule* m = widgetModule("Team")) createSubWidget(m);
}

void onShop(const std::string& event) {
    if (event != "releaseUp") return;
    if (SubWidgetModule* m = widgetModule("shop")) createSubWidget(m);
}

void onFriend(const std::string& event) {
    if (event != "releaseUp") return;
    if (SubWidgetModule* m = widgetModule("social")) createSubWidget(m);
}

void onSocial(const std::string& event) { onFriend(event); }

void onQuest(const std::string&) {}

void onBuyDiamonds(const std::string& event) {
    if (event == "releaseUp") buyDiamond::create();
}

void onMain(const std::string&) {}

// ---- The top bar's figures ----------------------------------------------------------------------

void setInfo() {
    // Refreshes the whole top bar at once; the handlers below update a single figure each.
    if (!isLive()) return;
    const auto& user = info();
    // The level is worked out from the VIP experience on each call, here and in `updateVip`.
    const std::int64_t vipLevel = logic::countLv::getVipLv(user.vipExp()).lv;
    if (const ui::WidgetPtr vip = top("top_panel/vip")) vip->setText("VIP." + figure(vipLevel));
    showBarFigures();
    if (const ui::WidgetPtr name = top("top_panel/name")) name->setText(user.name());
    // Fills in the level label and its bar and refreshes the stamina panel, so a full refresh can
    // also raise the level-up alert.
    onChangeActiveExp();
}

void onCoupons() {
    // `isLive()` is tested before the lookup, so the hub's widget tree is not searched when no hub
    // runs.
    if (const ui::WidgetPtr gold = isLive() ? top("top_panel/gold_bar_bg/gold_atlas") : nullptr)
        gold->setText(figure(info().coupons()));
}

void onChangeGold() {
    if (const ui::WidgetPtr money = isLive() ? top("top_panel/money_bar_bg/money_atlas") : nullptr)
        money->setText(figure(info().gold()));
}

void onChangeDiamonds() {
    if (const ui::WidgetPtr diamonds =
            isLive() ? top("top_panel/diamonds_bar_bg/diamonds_atlas") : nullptr)
        diamonds->setText(figure(info().diamonds()));
}

void updateVip() {
    if (!isLive()) return;
    const std::int64_t level = logic::countLv::getVipLv(info().vipExp()).lv;
    // Both the table and the row can be missing; either case ends in a null `row`, and badge and
    // caption keep their last look.
    const common::template_::Table* levels = common::template_::gamedata::table("vip");
    const common::template_::templateRow* row =
        levels ? common::template_::data::vip::rowOfLevel(*levels, level) : nullptr;
    const auto badge = kit::needAs<ui::ImageView>(state().topWidget, "top_panel/vipBg");
    if (!row) {
        core::print("updateVip: no vip row for level", level, "; the badge stays as it was");
    } else if (badge) {
        badge->loadTexture(common::template_::data::vip::badgeImage(*row));
        if (const ui::WidgetPtr caption = top("top_panel/vipBg/text"))
            caption->setText(row->text("title"));
    }
    // Runs whether or not a row was found, so a tap on the badge opens the privilege screen even
    // at a level the table lacks.
    if (tool::WidgetDesc* desc = state().topWidget.at("top_panel/vipBg"); desc && desc->obj)
        tool::addTouchHandler(*desc, kit::onRelease([] { privilegeAlert::create(); }));
}

void loadHeadIcon() {
    if (!isLive()) return;
    tool::WidgetDesc* desc = state().topWidget.at("head_ico");
    const auto image = kit::needAs<ui::ImageView>(state().topWidget, "head_ico");
    if (!desc || !image) return;
    // The picture may arrive after the widget is gone. The weak pointer neither keeps the widget
    // alive nor lets the callback touch a dead one.
    const std::weak_ptr<ui::ImageView> weak = image;
    // Only 1 selects the man's picture; any other value falls to the girl's.
    const std::string fallback = info().sex() == 1 ? "role/man_head.png" : "role/girl_head.png";
    tool::showMediaFile(
        info().imageFile(), screen().life.listeners, fallback,
        [weak](const std::string& path) {
            if (const auto held = weak.lock()) held->loadTexture(path);
        },
        globals::state().downloadURL);
    // Set without waiting for the picture, so the profile card can be opened while it is still
    // loading.
    tool::addTouchHandler(*desc, kit::onRelease(openProfileCard));
}

void onRefreshFragmentNum() {
    State& s = state();
    if (!isLive()) return;
    const common::template_::Table* badges = common::template_::gamedata::table("badge");
    // Stored before the badge widget is looked up, because `setFragmentVisible` later decides from
    // this number. A missing table counts as none.
    s.crystalCount = badges ? common::template_::data::badge::creatableCount(
                                  *badges, logic::userdata::data().FragmentList)
                            : 0;
    const ui::WidgetPtr badge = bottom("bottom_panel/comm_btn/num_bg");
    if (!badge) return;
    if (s.crystalCount <= 0) {
        badge->setVisible(false);
        return;
    }
    // While the city screen is open the badge is neither shown nor pulsed, but its number below is
    // still written, so it is right when the badge reappears.
    if (!bigCity::isOpen()) {
        badge->setVisible(true);
        tool::pulseCount(s.crystalPulse, badge, [] { return isLive(); });
    }
    if (const ui::WidgetPtr number = bottom("bottom_panel/comm_btn/num_bg/num_atlas"))
        number->setText(figure(s.crystalCount));
}

// ---- Close hooks
// ---------------------------------------------------------------------------------

Json getRoleInfoByIndex(int index) { return roleinfo2::getRoleInfoByIndex(index); }

// Undoes what opening the card moved away. With the club open, its badge panel returns in place of
// the bottom bar.
void onCloseRoleInfo() {
    if (club::isOpen()) {
        showBadgePanel(3);
    } else {
        showBottomPanel();
    }
    showTopPanel();
    if (isLive()) state().this_->setVisible(true);
}

void onCloseBadgeInfo() { showBottomPanel(); }

void onClosePlayerInfo() {
    // The check keeps `showBottomPanel` from reaching the chat's bar when no hub runs. The event
    // below goes out in both cases.
    if (isLive()) {
        showTopPanel();
        showBottomPanel();
    }
    logic::event::pushEvent("REFRESH_SETTING_NUM");
}

// ---- Operations nothing calls
// ----------------------------------------------------------------------

void onGetFragmentList(const Json& list1, const Json& list2) {
    // The lists are handed over first, then the screen that works with them is opened.
    badgeCreate::onGetFragmentList(list1, list2);
    if (SubWidgetModule* m = widgetModule("badgeCreate")) createSubWidget(m);
}

void startBattle() {
    const auto& teams = logic::userdata::data().teamInfo;
    // Both arrays start as three zeros, so an empty place is sent as 0. With only place 2 filled
    // by role 7 without a badge, roles become 0, 7, 0 and badges stay 0, 0, 0.
    Json roles = Json::array({0, 0, 0});
    Json badges = Json::array({0, 0, 0});
    if (!teams.empty()) {
        for (const auto& [place, slot] : teams.begin()->second) {
            // Places count from 1 and array positions from 0; anything outside 1 to 3 would write
            // beyond the three slots.
            if (place < 1 || place > 3) continue;
            roles[place - 1] = slot.role;
            badges[place - 1] = slot.badge.value_or(0);
        }
    }
    core::call(logic::interface::newPveBattle, 1, 0, roles, badges);
}

void onExit() {
    State& s = state();
    if (!isLive()) return;
    // Shorter moves than those of the hide operations, but run through the same handles, so they
    // replace a slide still under way.
    slide(s.topSlide, s.topWidget.obj, {s.topRest.x, s.topRest.y - 100});
    slide(s.bottomSlide, s.bottomWidget.obj, {s.bottomRest.x, s.bottomRest.y - 200});
}

void onUploadCallBack() {}

void getGuardClubInfo() {
    const std::int64_t index = info().clubIndex();
    // Zero or less means there is no position to look up. It also makes the unsigned cast below
    // sound, as a negative index would turn into a huge number.
    if (index <= 0) return;
    // The guide characters' ids; the club's position picks one.
    const std::vector<std::int64_t> ids = contacts::guideCharIds(globals::state().GUIDE_CHAR_ID);
    if (static_cast<std::size_t>(index) > ids.size()) {
        core::print("getGuardClubInfo: no guide character at", index);
        return;
    }
    // The position counts from 1: index 3 reads `ids[2]`.
    const std::int64_t charId = ids[static_cast<std::size_t>(index) - 1];
    // The listener is in place before the request goes out, so the answer cannot come too early.
    // It belongs to the screen's life and ends with it.
    screen().life.listen("GET_EXTRA_ROOM_LIST", [](const std::vector<Json>& args) {
        // An answer without a non-empty list as its first argument leaves the stored club
        // unchanged.
        if (!args.empty() && args[0].is_array() && !args[0].empty())
            logic::userdata::data().guardClub = args[0][0];
    });
    core::call(logic::interface::getExtraRoomListStatus, charId);
}

void setHeadIcon(const std::string& path) {
    if (const ui::WidgetPtr head = isLive() ? top("head_ico") : nullptr) {
        const platform::engine::Size size = head->contentSize();
        // The picture is centred on the widget and given the widget's full size.
        tool::addMaskHead(head, {size.width / 2, size.height / 2}, false, size, path,
                          "tvUI/mask.png");
    }
}

void loadAnim(const std::string& name) { tool::loadAnim(name); }

void addAnim(const std::string& name) {
    if (!isLive()) return;
    // When no armature can be created, nothing is added.
    if (const platform::engine::ArmaturePtr armature = platform::engine::Armature::create(name))
        state().this_->addChild(armature);
}

void showAni(const std::string& name) {
    if (!isLive()) return;
    // Looks at the hub's direct children only. The cast skips those that are not armatures, and
    // each one with a matching name starts its first animation, so duplicates play together.
    for (const auto& child : state().this_->children()) {
        if (auto armature = std::dynamic_pointer_cast<platform::engine::Armature>(child);
            armature && armature->armatureName() == name)
            armature->getAnimation().playWithIndex(0);
    }
}

void removeMainTab() {
    State& s = state();
    // The bar is detached while the state still holds it; the pointer is dropped last.
    if (s.tab) s.tab->removeFromParent();
    tool::cleanWidgetRef(s.tabWidget);
    s.tab.reset();
}

void unableLayout() {
    if (const ui::WidgetPtr cover = isLive() ? bottom("unable_layout") : nullptr) {
        cover->setVisible(true);
        // Showing the cover is not enough: it has to take touches itself to act as a shield.
        cover->setTouchEnabled(true);
    }
}

void closeUnableLayout() {
    if (const ui::WidgetPtr cover = isLive() ? bottom("unable_layout") : nullptr)
        cover->setVisible(false);
}

void test() {}
void animTest() {}

namespace {
void explain(const std::string& event, const char* key) {
    if (event == "releaseUp") itemInfo::create(key);
}
}  // namespace

void onExpTop(const std::string& event) { explain(event, "exp"); }
void ongoldTop(const std::string& event) { explain(event, "gold"); }
void onNameTop(const std::string& event) { explain(event, "name"); }
void onDiamTop(const std::string& event) { explain(event, "diam"); }
void onBattleTop(const std::string& event) {
    // The mode is read at the moment of the tap, so the text follows the last
    // `changeProgressType`: 1 explains "battle", any other value "jiyuan".
    explain(event, state().staminaMode == 1 ? "battle" : "jiyuan");
}
void onActiveTop(const std::string& event) { explain(event, "active"); }
void onLvTop(const std::string& event) { explain(event, "lv"); }

}  // namespace scene::main
