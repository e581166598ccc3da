/*
 * Shows one role's detail page, or several to swipe through, with level, attributes, charm or
 * intimacy bar, passive skill slots and SP. Opening stores the record, loads the root, builds the
 * pages and hands the current one to changePage, which draws what the record holds and then looks
 * up the player behind it. The player's record and the role held for that player feed the charm
 * panel, which works out a reading and from it sets stars, bar, buttons and attributes. Logic
 * events and button handlers come back into the same refresh methods, all working on one shared
 * State. Leaving goes through teardown, which empties that state before the opener or a following
 * page is called.
 */
#include "scene/roleinfo.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/charmExp.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/shader.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badge_info.h"
#include "scene/effect.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/playerInfo.h"
#include "scene/present.h"
#include "scene/roleinfo2.h"
#include "scene/rolePages.h"
#include "scene/titleEffect.h"
#include "scene/tool_remote.h"

namespace scene::roleinfo {

namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace gd = common::template_::gamedata;
namespace countLv = logic::countLv;
namespace userdata = logic::userdata;
using common::template_::flagField;
using common::template_::wholeField;
using common::template_::wholeNumber;
using platform::engine::Vec2;
using tool::WidgetDesc;

// The page layout is drawn for this height; create turns the difference to the real screen height
// into sizeAdd.
constexpr double kDesignHeight = 960;
constexpr double kPanelOffsetY = 270;   // the description panel, when the details hide
constexpr double kButtonOffsetX = -300;  // the badge and profile buttons, likewise
constexpr const char* kLockedSlot = "tavo/qietu/shenshixiangxi/skillBt02.png";
constexpr const char* kOpenSlot = "tavo/qietu/shenshixiangxi/skillBt01.png";

// A missing field and a field that is not a whole number both come back as the fallback. Where
// absent must differ from 0, as with charm experience or an id to compare, the code reads
// wholeField instead.
int64_t number(const Json& record, const char* key, int64_t fallback = 0) {
    return wholeField(record, key).value_or(fallback);
}
// Charm experiences are optional: none counts as 0 in the level formula.
std::optional<int64_t> charmOf(const Json& record, const char* key) {
    return wholeField(record, key);
}
int64_t me() { return userdata::data().UserInfo.id(); }
// A record without masterId gives an empty optional, which equals no id, so such a role counts as
// not held by the player.
bool heldByMe(const Json& record) { return wholeField(record, "masterId") == me(); }

// The open page's listeners and timers, its lookups and its back action.
kit::Screen& screen() {
    // Built on first use and kept for the life of the program, so successive pages share this one
    // object. That is why teardown has to empty it rather than rely on a new one being made.
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}
// Moves relative to where the widget stands now, so two calls with opposite offsets put it back;
// onPicture relies on that.
void offsetBy(std::string_view path, Vec2 by) {
    if (const ui::WidgetPtr widget = screen().at(path))
        widget->setPosition(widget->position().x + by.x, widget->position().y + by.y);
}

WidgetDesc label() { return WidgetDesc::of("Label"); }
WidgetDesc image() { return WidgetDesc::of("ImageView"); }
WidgetDesc layout() { return WidgetDesc::of("Layout"); }
// With no handler given, the button gets its listener later in code, as reset_btn does in
// showLearnedSlot.
WidgetDesc button(void (*fn)(const std::string& event) = nullptr) { return kit::eventButton(fn); }

// Declares the widgets the page looks up. The nesting here gives the paths used elsewhere, such as
// "desc_layout/skill_bg/skill_layout_2/learn_bg/reset_btn", so a name changed here must change in
// those paths too.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("pageview", WidgetDesc::of("PageView"));
    root.add("role_tmp", layout().add("pic", image()));
    root.add("back_btn", button(onBack).effect("system_02"));
    root.add("badgeinfo_btn", button(onBadgeInfo));
    root.add("playerinfo_btn", button(onPlayerInfo));
    root.add("sp_add_atlas", WidgetDesc::of("LabelAtlas"));
    WidgetDesc info = layout();
    for (const char* line : {"atk_layout", "def_layout", "hp_layout"})
        info.add(line, image().add("label_1", label()).add("label_2", label()));
    root.add("info_layout", std::move(info));
    WidgetDesc quality = image();
    quality.add("present_btn", button(onPresent))
        .add("quality_atlas", WidgetDesc::of("LabelAtlas"))
        .add("qm_img", image())
        .add("ml_img", image())
        .add("tip_layout", layout().add("label", label()))
        .add("dear_bar_bg", image().add("dear_bar", WidgetDesc::of("LoadingBar")))
        .add("btn_1", button(onBtn1).add("label", label().stroke()))
        .add("btn_2", button(onBtn2).add("label", label().stroke()));
    WidgetDesc base = image();
    base.add("name", label())
        .add("lv", label())
        .add("lv_name", label())
        .add("temperament", label())
        .add("lv_bar_bg", image().add("lv_bar", WidgetDesc::of("LoadingBar")));
    WidgetDesc skill = image();
    skill.add("skill_name", label())
        .add("skill_desc", label())
        .add("new_skill_layout",
             layout().add("desc", label()).add("name", label()).add("lv", label()))
        .add("skill_tip", image().add("label", label()))
        .add("sp_bg", image().add("sp", label()).add("add_btn", button(onAddSp)));
    // The four passive slots have the same two faces: learn_bg for a learned skill and unlearn_bg
    // for an empty or locked place. onRefreshPassiveSkill shows one of the two.
    for (int j = 1; j <= 4; ++j) {
        skill.add("skill_layout_" + std::to_string(j),
                  layout()
                      .add("learn_bg", image()
                                           .add("skill_name", label())
                                           .add("skill_value", label())
                                           .add("reset_btn", button().ingnoreEffect()))
                      .add("unlearn_bg", image().add("label", label())));
    }
    // The three panels are moved in, so they must be complete by this point; adding to them
    // afterwards would not reach the tree.
    root.add("desc_layout", layout()
                                .add("quality_bg", std::move(quality))
                                .add("base_bg", std::move(base))
                                .add("skill_bg", std::move(skill)));
    return root;
}

// Event arguments may be fewer than expected. The static null value gives the returned reference
// something to point at, and the callers then treat it as a value of the wrong type and skip it.
const Json& firstArg(const std::vector<Json>& args) {
    static const Json none;
    return args.empty() ? none : args.front();
}
const Json& argAt(const std::vector<Json>& args, std::size_t i) {
    static const Json none;
    return i < args.size() ? args[i] : none;
}

// The held role of the record shown, by the record's `roleId`.
Json* heldRoleOfRecord(const Json& record) {
    // Answers null both for a record without roleId and for a role that is not in the player's
    // userdata.
    const std::optional<int64_t> roleId = wholeField(record, "roleId");
    return roleId ? userdata::roleById(*roleId) : nullptr;
}

// A role only looked at: its own role level from its role experience, no tiredness and no
// charm step (the formula the other player's roles use, at progress 0).
countLv::baseAttribute baseAttributeOf(int64_t tid, std::optional<int64_t> charmExp,
                                       int64_t roleExp) {
    return countLv::getOtherRoleBaseAttribute(tid, charmExp, roleExp, 0);
}

// These texts are also the old values that refreshInfoPanel reads back to work out a gain, so they
// must stay plain whole numbers.
void writeAttributes(const countLv::baseAttribute& value) {
    screen().setText("info_layout/atk_layout/label_2", std::to_string(value.atk));
    screen().setText("info_layout/def_layout/label_2", std::to_string(value.def));
    screen().setText("info_layout/hp_layout/label_2", std::to_string(value.hp));
}

// ---- Pages ------------------------------------------------------------------------------------

// A page's picture: an NPC's card at its charm level, anyone else's photo (a role's, its leader's).
void photo(const std::shared_ptr<ui::ImageView>& pic, const Json& info) {
    // An NPC without a card for its charm level keeps the picture the widget already has.
    if (flagField(info, "isNpc")) {
        const int64_t charmLv = countLv::getCharmLv(charmOf(info, "charmExp")).lv;
        if (const auto picture = cardPictureOf(number(info, "roleTid"), charmLv))
            pic->loadTexture(*picture);
    } else {
        // A leaderCharId above 0 marks a role standing for a player, so with leaderCharId 9 and
        // charId 7 the photo of 9 is loaded; with 0 or no leader it is the photo of 7.
        const int64_t leader = number(info, "leaderCharId");
        const int64_t whose = leader > 0 ? leader : number(info, "charId");
        tool::loadRemotePhoto(screen().life.listeners, pic, whose);
    }
}

// Put together afresh on each call, so building and turning pages work on the current dataList
// with the same photo and tap callbacks.
rolePages::Book book() {
    return rolePages::bookOf(state(), state().dataList, screen(), photo, onPicture);
}

// The first page built is the record's; in paging mode its neighbours stand either side.
int createRoleList() { return rolePages::build(book(), state().data, state().isPage); }

void onPageTurned() {
    State& s = state();
    if (!isOpen()) return;
    if (const std::optional<int> shown = rolePages::turn(book())) {
        // Taken as a copy because changePage goes on to write the passive list into the entries of
        // dataList.
        const Json record = s.dataList[static_cast<std::size_t>(*shown)].info;
        changePage(record);
    }
}

// ---- Passive slots ----------------------------------------------------------------------------

std::string slotPath(int j, std::string_view rest) {
    return "desc_layout/skill_bg/skill_layout_" + std::to_string(j) + "/" + std::string(rest);
}

// Gives null for an entry without a readable id, for an id of 0 or less and for an id the passive
// table lacks. Callers need just one null check for the three.
const common::template_::templateRow* passiveRow(const Json& entry) {
    const std::optional<int64_t> id = passiveIdOf(entry);
    return id && *id > 0 ? gd::row("passive", *id) : nullptr;
}

// The action runs only from the OK button, possibly long after this call returns, so callers
// capture plain ids in it instead of pointers to roles.
void confirm(const std::string& text, std::function<void()> ok) {
    alert::Options options;
    options.okFunc = std::move(ok);
    options.cancelFunc = [] {};
    options.okStr = "确认";
    options.cancelStr = "取消";
    alert::create(text, std::move(options));
}

// Puts a slot back to blank before it is drawn again. The listeners go as well as the visibility,
// because they hold the role id, slot number or description of the previous drawing.
void clearSlot(int j) {
    for (const char* part : {"learn_bg", "unlearn_bg"}) {
        if (const ui::WidgetPtr bg = screen().at(slotPath(j, part))) {
            bg->setVisible(false);
            bg->setTouchEnabled(false);
            bg->addTouchEventListener({});
        }
    }
    if (const ui::WidgetPtr reset = screen().at(slotPath(j, "learn_bg/reset_btn"))) {
        reset->setVisible(false);
        reset->setTouchEnabled(false);
        reset->addTouchEventListener({});
    }
}

void showLearnedSlot(int j, int64_t roleId, const Json& entry) {
    const common::template_::templateRow* row = passiveRow(entry);
    const ui::WidgetPtr bg = screen().at(slotPath(j, "learn_bg"));
    if (!bg) return;
    bg->setVisible(true);
    bg->setTouchEnabled(true);
    // The text is copied into the listener below, so the listener does not depend on the row
    // pointer later.
    const std::string description = row ? row->text("description") : "";
    const bool hasRow = row != nullptr;
    bg->addTouchEventListener([description, hasRow](ui::TouchEvent event, const ui::Touch&) {
        if (!hasRow) return;
        // The description shows while the finger is down. It has to hide on cancel as well as on
        // release, or a finger sliding off the slot would leave the tip standing.
        if (event == ui::TouchEvent::pushDown) {
            screen().setText("desc_layout/skill_bg/skill_tip/label", description);
            screen().setShown("desc_layout/skill_bg/skill_tip", true);
        } else if (event == ui::TouchEvent::releaseUp || event == ui::TouchEvent::cancelUp) {
            screen().setShown("desc_layout/skill_bg/skill_tip", false);
        }
    });
    if (row) {
        screen().setText(slotPath(j, "learn_bg/skill_name"), row->text("name"));
        screen().setText(slotPath(j, "learn_bg/skill_value"),
                         "Lv." + std::to_string(row->integer("level")));
    }
    // From here on the slot offers a reset, which only the holder of the role gets; for others the
    // name, level and tip are all there is.
    if (!heldByMe(state().currentRole)) return;
    if (const ui::WidgetPtr reset = screen().at(slotPath(j, "learn_bg/reset_btn"))) {
        reset->setVisible(true);
        reset->setTouchEnabled(true);
        // The role id and slot are fixed when the slot is drawn, so the question and the call
        // concern the role that was showing then. The slot itself is not changed here;
        // onRefreshPassiveSkill redraws it when a new list arrives.
        reset->addTouchEventListener([roleId, j](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::pushDown) AudioEngine::playEffect("system_01");
            if (event != ui::TouchEvent::releaseUp) return;
            AudioEngine::playEffect("system_01");
            confirm("是否消耗" + std::to_string(refreshNeed) + "SP重置该技能?",
                    [roleId, j] { core::call(logic::interface::resetPassive, roleId, j); });
        });
    }
}

void showEmptySlot(int j, int64_t roleId, int64_t charmLv, const std::vector<bool>& learned) {
    const auto bg = screen().as<ui::ImageView>(slotPath(j, "unlearn_bg"));
    if (!bg) return;
    bg->setVisible(true);
    // Slots 1 to 4 open at charm levels 1, 3, 5 and 7. At charm level 4 slots 1 and 2 are open,
    // while slot 3 shows "魅力5星时解锁" with the locked picture and takes no touch.
    const int64_t unlockAt = 2 * j - 1;
    if (charmLv < unlockAt) {
        screen().setText(slotPath(j, "unlearn_bg/label"),
                         "魅力" + std::to_string(unlockAt) + "星时解锁");
        bg->loadTexture(kLockedSlot);
        return;
    }
    screen().setText(slotPath(j, "unlearn_bg/label"), "可领悟");
    bg->loadTexture(kOpenSlot);
    if (!heldByMe(state().currentRole)) return;
    // Slots fill from slot 1 upwards: the learn goes to the lowest empty one.
    int lowest = j;
    // With slot 1 learned and slots 2 to 4 empty, a tap on slot 4 gives k = 2. The search can stop
    // at j, which is itself empty, and the slot it finds is open too, since lower slots unlock at
    // lower levels.
    for (int k = 1; k <= j; ++k) {
        if (!learned[static_cast<std::size_t>(k)]) {
            lowest = k;
            break;
        }
    }
    bg->setTouchEnabled(true);
    bg->addTouchEventListener([roleId, lowest](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        AudioEngine::playEffect("system_01");
        confirm("是否消耗" + std::to_string(learnNeed) + "SP领悟一项技能?", [roleId, lowest] {
            core::call(logic::interface::openPassiveSlot, roleId, lowest);
        });
    });
}

// ---- SP and the new skill --------------------------------------------------------------------

void showSp() {
    // The SP comes from the held role in userdata and not from the page's record, so it is current
    // after a change; a role not held shows 0.
    const Json* held = heldRoleOfRecord(state().currentRole);
    screen().setText("desc_layout/skill_bg/sp_bg/sp",
                     std::to_string(held ? number(*held, "passiveSp") : 0));
}

// Takes the role id as first argument and the gain as second. An event for a role other than the
// one shown is dropped, and so is one arriving while the record has no roleId.
void onPassiveSpChange(const std::vector<Json>& args) {
    State& s = state();
    const std::optional<int64_t> roleId = wholeNumber(firstArg(args));
    if (!roleId || roleId != wholeField(s.currentRole, "roleId")) return;
    // The total is written first and for any change; the floating number below appears only for a
    // gain above 0.
    showSp();
    const int64_t gain = wholeNumber(argAt(args, 1)).value_or(0);
    const ui::WidgetPtr templ = screen().at("sp_add_atlas");
    const ui::WidgetPtr panel = screen().at("desc_layout/skill_bg/sp_bg");
    if (gain > 0 && templ && panel) {
        // The hidden sp_add_atlas serves as a template: each gain floats up as its own clone, so
        // two quick gains do not disturb one another.
        const ui::WidgetPtr floating = templ->clone();
        floating->setText(":" + std::to_string(gain));
        floating->setVisible(true);
        floating->setPosition(0, 0);
        floating->setOpacity(0);
        panel->addChild(floating);
        // The widget holds its running action, so a strong pointer captured in that action would
        // keep both alive. The rise takes 1 second and the fade 0.3, after which the clone removes
        // itself from the panel.
        const std::weak_ptr<ui::Widget> weak = floating;
        floating->runAction(action::sequence(
            {action::spawn({action::fadeIn(0.5), action::moveBy(1, {0, 60})}),
             action::fadeOut(0.3), action::callFunc([weak] {
                 if (const auto held = weak.lock()) held->removeFromParent();
             })}));
    }
    AudioEngine::playEffect("system_57");
}

// Entries without a readable id are left out and repeated ids collapse into one; anything but an
// array gives an empty set.
std::set<int64_t> passiveIds(const Json& list) {
    std::set<int64_t> ids;
    if (!list.is_array()) return ids;
    for (const Json& entry : list) {
        if (const std::optional<int64_t> id = passiveIdOf(entry)) ids.insert(*id);
    }
    return ids;
}

// Finds the new skill by comparing ids: one that merely moved to another slot is not new. From old
// [101, 205] and new [101, 205, 309] it picks 309. If several are new the last one with a passive
// row is shown, and if none is the banner stays as it was.
void onNewSkillGet(const Json& oldList, const Json& newList) {
    if (!newList.is_array()) return;
    const std::set<int64_t> before = passiveIds(oldList);
    const common::template_::templateRow* found = nullptr;
    for (const Json& entry : newList) {
        const std::optional<int64_t> id = passiveIdOf(entry);
        if (!id || *id <= 0 || before.count(*id)) continue;
        if (const auto* row = gd::row("passive", *id)) found = row;
    }
    const ui::WidgetPtr banner = screen().at("desc_layout/skill_bg/new_skill_layout");
    if (!found || !banner) return;
    screen().setText("desc_layout/skill_bg/new_skill_layout/name", found->text("name"));
    screen().setText("desc_layout/skill_bg/new_skill_layout/desc", found->text("description"));
    screen().setText("desc_layout/skill_bg/new_skill_layout/lv",
                     "Lv." + std::to_string(found->integer("level")));
    // A fade from an earlier skill may still be running, and its last step would hide the banner
    // that is about to show the new one.
    banner->stopAllActions();
    banner->setVisible(true);
    banner->setTouchEnabled(true);
    banner->setOpacity(0);
    banner->addTouchEventListener({});
    titleEffect::playTextEffect(state().thisParent, "text/skilladd0", 5);
    const std::weak_ptr<ui::Widget> weak = banner;
    banner->runAction(action::sequence({action::fadeIn(0.5), action::callFunc([weak] {
        const auto shown = weak.lock();
        if (!shown) return;
        // Only a banner that has faded in is tapped away.
        shown->addTouchEventListener([weak](ui::TouchEvent event, const ui::Touch&) {
            const auto tapped = weak.lock();
            if (!tapped || event != ui::TouchEvent::releaseUp) return;
            // The listener goes before the fade starts, so a second tap during that half second
            // does not begin another fade.
            tapped->addTouchEventListener({});
            tapped->setTouchEnabled(false);
            tapped->runAction(action::sequence({action::fadeOut(0.5), action::callFunc([weak] {
                if (const auto gone = weak.lock()) gone->setVisible(false);
            })}));
        });
    })}));
}

// ---- The charm panel -------------------------------------------------------------------------

bool giftPanelOpen() { return state().subWidget == &present::module(); }

// Takes the progress as a fraction, as the readings give it: 0.25 sets the bar to 25.
void setBarPercent(double progress) {
    const char* path = "desc_layout/quality_bg/dear_bar_bg/dear_bar";
    if (const auto bar = screen().as<ui::LoadingBar>(path)) bar->setPercent(progress * 100);
}

// Without a limit the stars show the level alone; refreshQualityPanel uses that for a player not
// in the team.
void setStars(int64_t level, std::optional<int64_t> limit) {
    const std::string stars =
        limit ? tool::getStarStr(static_cast<int>(level), static_cast<int>(*limit))
              : tool::getStarStr(static_cast<int>(level));
    screen().setText("desc_layout/quality_bg/quality_atlas", stars);
}

// Page changes and panel refreshes start from hidden buttons, so a button offered for the previous
// role or level cannot linger when the new reading does not offer it.
void hideCharmButtons() {
    for (const char* path : {"desc_layout/quality_bg/btn_1", "desc_layout/quality_bg/btn_2"}) {
        if (const ui::WidgetPtr button = screen().at(path)) {
            button->setVisible(false);
            button->setTouchEnabled(false);
            button->setEnabled(false);
        }
    }
}
void offerCharmButton(const char* path) {
    if (const ui::WidgetPtr button = screen().at(path)) {
        button->setVisible(true);
        button->setTouchEnabled(true);
        button->setEnabled(true);
    }
}

// The tip shows only while the bar is held down; its text is set by refreshQualityPanel from the
// same reading as the bar.
void armTip() {
    const ui::WidgetPtr bg = screen().at("desc_layout/quality_bg/dear_bar_bg");
    if (!bg) return;
    bg->setTouchEnabled(true);
    bg->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::pushDown)
            screen().setShown("desc_layout/quality_bg/tip_layout", true);
        if (event == ui::TouchEvent::releaseUp || event == ui::TouchEvent::cancelUp)
            screen().setShown("desc_layout/quality_bg/tip_layout", false);
    });
}

// The result points into userdata's RoleList, so use it at once and do not keep it. It is null
// while no player record has arrived or when that player is not in the team.
const Json* heldOfPlayer() {
    const State& s = state();
    if (!s.currentPlayerInfo) return nullptr;
    const std::optional<int64_t> charId = wholeField(*s.currentPlayerInfo, "charId");
    return charId ? checkIfInMyTeam(*charId) : nullptr;
}

// Called once per opening, after the pages exist. The listeners belong to the screen's life, which
// teardown ends.
void listenToEvents() {
    kit::ScreenLife& l = screen().life;
    l.listen("PASSIVE_SP_CHANGE", onPassiveSpChange);
    // The event carries the role id and then the new list. Without a whole id it is ignored,
    // because the list could not be tied to a role.
    l.listen("REFRESH_PASSIVE_SKILL", [](const std::vector<Json>& args) {
        if (const std::optional<int64_t> roleId = wholeNumber(firstArg(args)))
            onRefreshPassiveSkill(*roleId, argAt(args, 1));
    });
    l.listen("NEW_SKILL_GET", [](const std::vector<Json>& args) {
        onNewSkillGet(firstArg(args), argAt(args, 1));
    });
    l.listen("CHANGE_DEAR", [](const std::vector<Json>& args) { onPresentEvent(firstArg(args)); });
    l.listen("CHANGE_ROLE_CHARM_EXP", [](const std::vector<Json>&) { changeRoleCharmExp(); });
    rolePages::listenForTitles(l, state().thisParent);
}

void pulse(std::string_view path) {
    const ui::WidgetPtr button = screen().at(path);
    if (!button) return;
    // The scale set by the layout is the base: at 0.8 the button swings between 0.96 and 0.8, one
    // round in 0.4 seconds. It is started once in create and runs on while the button is hidden,
    // so offering the button needs no animation call.
    const double scale = button->scaleX();
    button->runAction(action::repeatForever(
        action::sequence({action::scaleTo(0.2, scale * 1.2), action::scaleTo(0.2, scale)})));
}

// What every way out does: the picture loads, the listeners and a pending player record, the
// widget bindings, the gift panel, the root and the back entry. The opener is told by exit only.
Opener teardown() {
    State& s = state();
    screen().life.exit();
    // photo hands this table to its remote loads, so the next page gets a table of its own, apart
    // from the one the closed page's loads were given.
    screen().life.listeners = std::make_shared<tool::EventHash>();
    // The slot is emptied before the panel's exit runs, so code reached from that exit already
    // finds no panel open and cannot close it twice.
    if (sceneManager::SubWidgetModule* sub = std::exchange(s.subWidget, nullptr)) {
        if (sub->exit) core::xpcall(sub->exit);
    }
    backList::removeList(screen().back);
    screen().dropRoot();
    // The opener is moved out for the caller, since the state must be empty before its hook runs.
    // isPage, onlyWidget and sizeAdd are left alone because create sets them anew.
    Opener opener = std::exchange(s.parentModule, {});
    s.thisParent = nullptr;
    s.data = Json();
    s.dataList.clear();
    s.totalPage = 0;
    s.currentRole = Json();
    s.currentPlayerInfo.reset();
    s.playerRequested = false;
    s.lastTalent.reset();
    s.isShow = true;
    return opener;
}

}  // namespace

// The img column lists one picture per charm level, parted by '|'. For "a|b|c" at level 2 the
// first pass moves start behind the first bar, the second cuts out "b" and gives
// "role/card_role_b.jpg". A level below 1 or past the end, an empty entry or an unknown role gives
// nothing.
std::optional<std::string> cardPictureOf(int64_t roleTid, int64_t charmLv) {
    const common::template_::templateRow* row = common::template_::gamedata::row("role", roleTid);
    if (!row || charmLv < 1) return std::nullopt;
    const std::string all = row->text("img");
    std::size_t start = 0;
    for (int64_t n = 1;; ++n) {
        const std::size_t end = all.find('|', start);
        if (n == charmLv) {
            const std::string entry =
                all.substr(start, end == std::string::npos ? end : end - start);
            if (entry.empty()) return std::nullopt;
            return "role/card_role_" + entry + ".jpg";
        }
        if (end == std::string::npos) return std::nullopt;
        start = end + 1;
    }
}


// ---- The module ------------------------------------------------------------------------------

State& state() { return kit::stateOf<State>(); }

// The root node is the open flag. Handlers and the summary reply test it first, because they can
// run when the page has gone.
bool isOpen() { return state().this_ != nullptr; }

NodePtr create(const NodePtr& parent, const Json& record, Opener parentModule, bool isPage,
               bool onlyWidget) {
    // One page at a time: an open one closes first and its opener hears of it.
    if (isOpen()) exit();
    State& s = state();
    // The new opening is stored only after the old page has closed, as teardown clears these same
    // fields. It must also be in place before the root loads and the pages are built, since both
    // work from the state.
    s.thisParent = parent;
    s.parentModule = std::move(parentModule);
    // Field lookups further on need an object, so any other kind of value becomes an empty record,
    // which shows as a role with blank name and zero experience.
    s.data = record.is_object() ? record : Json::object();
    s.isPage = isPage;
    s.onlyWidget = onlyWidget;
    s.currentRole = s.data;
    if (!rolePages::loadRoot(s, screen(), tree(), kLayout, "roleinfo", "page", kZOrder, onlyWidget))
        return nullptr;
    if (const ui::WidgetPtr panel = screen().at("desc_layout")) panel->setTouchEnabled(true);
    // On a screen 1136 high this is 176; on one lower than the design height it is negative.
    s.sizeAdd = globals::state().Screen.height - kDesignHeight;
    s.isShow = true;
    screen().setShown("sp_add_atlas", false);
    screen().setShown("desc_layout/skill_bg/new_skill_layout", false);
    screen().setShown("desc_layout/skill_bg/skill_tip", false);
    screen().setShown("desc_layout/quality_bg/tip_layout", false);
    rolePages::fitView(screen(), s.sizeAdd, onPageTurned);
    // A record with this flag gets no profile or gift button and a grey bar. changePage also skips
    // the player lookup for it, so the bar stays at the full width set there.
    if (flagField(s.data, "playerInfoDisabled")) {
        screen().setOffered("playerinfo_btn", false);
        screen().setOffered("desc_layout/quality_bg/present_btn", false);
        if (const ui::WidgetPtr bar = screen().at("desc_layout/quality_bg/dear_bar_bg/dear_bar"))
            bar->setShaderKey(logic::shader::ShaderPositionTextureGray);
    }
    // Matches onBadgeInfo, which refuses to open in paging mode.
    if (s.isPage) screen().setOffered("badgeinfo_btn", false);

    // Gives the index in dataList of the page to start on, used for the first changePage below.
    const int current = createRoleList();
    main::hideTopPanel();
    main::hideBottomPanel();
    backList::setBackScene(screen().back);
    listenToEvents();
    pulse("desc_layout/quality_bg/btn_1");
    pulse("desc_layout/quality_bg/btn_2");
    // The page view reports no page for its first scroll: the record's page is shown here.
    if (!s.dataList.empty()) changePage(s.dataList[static_cast<std::size_t>(current)].info);
    return s.this_;
}

// For openers that only want to hear of the closing. The hooks for the badge and profile pages
// stay empty, so those pages are opened without one.
NodePtr create(const NodePtr& parent, const Json& record, std::function<void()> onClose) {
    Opener opener;
    opener.onCloseRoleInfo = std::move(onClose);
    return create(parent, record, std::move(opener));
}

// A second call finds the page closed and returns, so the opener's hook runs at most once per
// opening.
void exit() {
    if (!isOpen()) return;
    const Opener opener = teardown();
    // Last, with the page forgotten: the opener may open another page from its hook.
    if (opener.onCloseRoleInfo) opener.onCloseRoleInfo();
}

void close() { exit(); }

void onBack(const std::string& event) {
    if (event == "releaseUp") exit();
}

// A null module closes the panel that is open. The same call is handed to the panel as its host
// callback, which is how the panel closes itself.
void createSubWidget(sceneManager::SubWidgetModule* module) {
    State& s = state();
    if (!rolePages::switchSub(s.subWidget, module, isOpen(), [] { createSubWidget(nullptr); }))
        return;
    if (module->create) {
        // The gift panel gets the host record the profile card hands it too.
        const NodePtr panel = module->create(
            s.thisParent, std::any(roleinfo2::Host{[] { createSubWidget(nullptr); }}), {});
        if (panel) panel->setLocalZOrder(107);
    }
}

// Draws the page in two stages: first what the record itself holds, then, through
// onRefreshPlayerInfo, the charm panel that needs the player's record. Until that record is there
// the page shows the record's stars and a full bar.
void changePage(const Json& record) {
    State& s = state();
    if (!isOpen()) return;
    s.currentRole = record;
    // The first reading on a page only sets the mark. Kept from the role before, it could fire the
    // talent effect just because this role stands higher.
    s.lastTalent.reset();
    hideCharmButtons();
    // Two different questions are asked in this method: whether the person shown is the player
    // (charId), and further down whether the player holds the role (masterId).
    const bool own = wholeField(record, "charId") == me();
    if (const auto gift = screen().as<ui::Button>("desc_layout/quality_bg/present_btn")) {
        if (own) {
            gift->loadTextures("tavo/qietu/shenshixiangxi/songliBT01a.png",
                               "tavo/qietu/shenshixiangxi/songliBT02a.png");
        } else {
            gift->loadTextures("tavo/qietu/shenshixiangxi/songliBT01.png",
                               "tavo/qietu/shenshixiangxi/songliBT02.png");
        }
    }
    const Json& name = record.value("roleName", Json());
    screen().setText("desc_layout/base_bg/name", name.is_string() ? name.get<std::string>() : "");
    const countLv::levelResult lv = countLv::getRoleLv(number(record, "roleExp"));
    screen().setText("desc_layout/base_bg/lv", std::to_string(lv.lv) + "/99");
    if (const auto bar = screen().as<ui::LoadingBar>("desc_layout/base_bg/lv_bar_bg/lv_bar")) {
        // With 30 of 120 the bar stands at 25. A span of 0, or experience that fills the span,
        // gives 100, which also avoids dividing by zero.
        bar->setPercent(lv.span > 0 && lv.into < lv.span
                            ? static_cast<double>(lv.into) * 100 / static_cast<double>(lv.span)
                            : 100);
    }
    screen().setText("desc_layout/base_bg/temperament", temperamentOf(number(record, "roleTid")));
    setStars(countLv::getCharmLv(charmOf(record, "charmExp")).lv,
             countLv::getCharmLv(charmOf(record, "parentCharmExp")).lv);
    setBarPercent(1);
    screen().setShown("desc_layout/quality_bg/ml_img", own);
    screen().setShown("desc_layout/quality_bg/qm_img", !own);
    const countLv::baseAttribute value = baseAttributeOf(
        number(record, "roleTid"), charmOf(record, "charmExp"), number(record, "roleExp"));
    writeAttributes(value);
    screen().setText("desc_layout/skill_bg/skill_name", "");
    screen().setText("desc_layout/skill_bg/skill_desc", "");
    // A pointer into userdata, not a copy: the old values written below stay with the held role
    // after this page closes.
    Json* held = heldRoleOfRecord(record);
    if (heldByMe(record)) {
        screen().setShown("desc_layout/skill_bg/sp_bg", true);
        screen().setOffered("desc_layout/skill_bg/sp_bg/add_btn", true);
        showSp();
        if (held && held->is_object()) {
            (*held)["oldHp"] = value.hp;
            (*held)["oldAtk"] = value.atk;
            (*held)["oldDef"] = value.def;
        }
    } else {
        screen().setShown("desc_layout/skill_bg/sp_bg", false);
        // Hiding the SP panel is not relied on to stop its button; touch is turned off too, and on
        // again by setOffered when a held role is shown.
        if (const ui::WidgetPtr add = screen().at("desc_layout/skill_bg/sp_bg/add_btn")) {
            add->setTouchEnabled(false);
            add->setEnabled(false);
        }
    }
    // Must follow the assignment of currentRole, because the refresh compares the id with the role
    // on show. The name and text of the first skill were blanked above, as an empty list would
    // leave them untouched.
    onRefreshPassiveSkill(number(record, "roleId"), record.value("rolePassiveSkill", Json()));
    if (!flagField(record, "playerInfoDisabled")) onRefreshPlayerInfo();
}

// Entry 0 of the list is the skill shown by name and description at the top; entries 1 to 4 belong
// to the slots of the same number.
void onRefreshPassiveSkill(int64_t roleId, const Json& list) {
    State& s = state();
    // A record without roleId counts as 0 here, and changePage passes 0 for it as well, so the
    // slots of such a role are still drawn.
    if (!isOpen() || wholeField(s.currentRole, "roleId").value_or(0) != roleId) return;
    const Json* held = userdata::roleById(roleId);
    // The held role's charm experience goes first, since it may have grown since the record was
    // made; it decides which slots are unlocked.
    const int64_t charmLv =
        countLv::getCharmLv(held ? charmOf(*held, "charmExp") : charmOf(s.currentRole, "charmExp"))
            .lv;
    const Json entries = list.is_array() ? list : Json::array();
    // The new list is stored in the current role, the opening record and the matching pages.
    // Otherwise swiping away and back, or opening the badge page from the opening record, would
    // bring the old skills back.
    s.currentRole["rolePassiveSkill"] = entries;
    if (s.data.is_object() && wholeField(s.data, "roleId") == roleId)
        s.data["rolePassiveSkill"] = entries;
    for (Page& page : s.dataList) {
        if (wholeField(page.info, "roleId") == roleId) page.info["rolePassiveSkill"] = entries;
    }
    if (!entries.empty()) {
        if (const common::template_::templateRow* leader = passiveRow(entries[0])) {
            screen().setText("desc_layout/skill_bg/skill_name", leader->text("name"));
            screen().setText("desc_layout/skill_bg/skill_desc", leader->text("description"));
        }
    }
    // Place 0 is unused so that the index is the slot number. For the list [101, 205, null], slot
    // 1 is learned; slot 2 is null and slots 3 and 4 are past the end, so those three are empty.
    std::vector<bool> learned(5, false);
    for (int j = 1; j <= 4; ++j) {
        const std::size_t at = static_cast<std::size_t>(j);
        learned[at] = at < entries.size() && !entries[at].is_null();
    }
    for (int j = 1; j <= 4; ++j) {
        clearSlot(j);
        const std::size_t at = static_cast<std::size_t>(j);
        if (learned[at]) {
            showLearnedSlot(j, roleId, entries[at]);
        } else {
            showEmptySlot(j, roleId, charmLv, learned);
        }
    }
}

// Toggles between the two views by adding an offset and later its opposite: a panel at y 100 goes
// to 370 and back to 100. It works only because isShow is true whenever a page opens with its
// widgets in the layout's places.
void onPicture() {
    State& s = state();
    if (!isOpen()) return;
    const double sign = s.isShow ? 1 : -1;
    screen().setShown("info_layout", !s.isShow);
    offsetBy("desc_layout", {0, sign * kPanelOffsetY});
    offsetBy("playerinfo_btn", {sign * kButtonOffsetX, 0});
    offsetBy("badgeinfo_btn", {sign * kButtonOffsetX, 0});
    s.isShow = !s.isShow;
}

// ---- The charm panel ---------------------------------------------------------------------------

void onRefreshPlayerInfo() {
    // The player's record comes from one of three places: the page's own record when it is the
    // player, the record already loaded for the same charId, or a summary request. In each case
    // refreshQualityPanel runs once the record is there, without gain effects.
    State& s = state();
    if (!isOpen()) return;
    const std::optional<int64_t> charId = wholeField(s.currentRole, "charId");
    if (!charId) return;
    if (*charId == me()) {
        s.currentRole["vipExp"] = userdata::data().UserInfo.vipExp();
        s.currentPlayerInfo = s.currentRole;
        refreshQualityPanel(false);
        return;
    }
    // A swipe to another page of the same player lands here, so gifts already counted into the
    // record by onPresentEvent are kept and nothing is requested again.
    if (s.currentPlayerInfo && wholeField(*s.currentPlayerInfo, "charId") == charId) {
        refreshQualityPanel(false);
        return;
    }
    // Dropped before asking, so a refresh in the meantime finds no player and does nothing instead
    // of mixing the previous player with the new role.
    s.currentPlayerInfo.reset();
    s.playerRequested = true;
    const int64_t asked = *charId;
    screen().life.requestSummary(asked, [asked](const std::optional<Json>& summary) {
        State& st = state();
        // The user may have closed the page or swiped on while the answer was under way. An answer
        // for another charId is dropped, and the waiting flag is left to the newer request.
        if (!isOpen() || wholeField(st.currentRole, "charId") != asked) return;
        st.playerRequested = false;
        // Refused or unanswered: the panel keeps what the page change showed.
        if (!summary) return;
        Json copy = *summary;
        st.currentPlayerInfo = playerInfo::initSimpleUserInfo(copy);
        if (!st.currentPlayerInfo->is_object()) {
            st.currentPlayerInfo.reset();
            return;
        }
        // The card's record leaves another player's charm at 0; the charm panel's levels read the
        // player's own charm, so it comes from the summary.
        if (copy.contains("charmExp")) (*st.currentPlayerInfo)["charmExp"] = copy["charmExp"];
        refreshQualityPanel(false);
    });
}

// A role with an owner is matched by that owner alone, one without by its charId. With owner 9 and
// charId 7 it answers to 9 but not to 7; with owner 0 or none it answers to 7. The first match is
// returned as a pointer into RoleList.
const Json* checkIfInMyTeam(int64_t charId) {
    for (const auto& [key, role] : userdata::data().RoleList) {
        if (!role.is_object()) continue;
        const int64_t owner = number(role, "owner");
        if ((owner == 0 && wholeField(role, "charId") == charId) || (owner != 0 && owner == charId))
            return &role;
    }
    return nullptr;
}

// Works from the held role's levels and the player's charm and intimacy. withGains makes attribute
// rises float up; it is true after gifts and charm changes, and false when a page is merely shown.
void refreshQualityPanel(bool withGains) {
    State& s = state();
    if (!isOpen() || !s.currentPlayerInfo) return;
    const Json& player = *s.currentPlayerInfo;
    hideCharmButtons();
    const Json* held = heldOfPlayer();
    if (!held) {
        // A player not recruited yet: that player's stars, no bar, no buttons, no gains.
        setStars(countLv::getCharmLv(charmOf(player, "charmExp")).lv, std::nullopt);
        screen().setShown("desc_layout/quality_bg/dear_bar_bg", false);
        return;
    }
    screen().setShown("desc_layout/quality_bg/dear_bar_bg", true);
    const int64_t roleLv = countLv::getCharmLv(charmOf(*held, "charmExp")).lv;
    const int64_t limitLv = countLv::getCharmLv(charmOf(*held, "parentCharmExp")).lv;
    setStars(roleLv, limitLv);
    armTip();
    charmReading reading;
    // For the player the bar shows the role's own charm experience and no button is offered. For a
    // recruited player it shows intimacy, which also adds to the attributes through the progress.
    if (wholeField(player, "charId") == me()) {
        reading = ownCharmReading(number(*held, "charmExp"));
        refreshInfoPanel(0, withGains);
    } else {
        const int64_t playerLv = countLv::getCharmLv(charmOf(player, "charmExp")).lv;
        // A percentage on the intimacy needed; missing or not a number, it counts as 100, which
        // leaves the threshold as the table has it.
        const double fixRate = held->value("fixRate", Json(100)).is_number()
                                   ? held->value("fixRate", 100.0)
                                   : 100.0;
        reading = recruitedCharmReading(roleLv, limitLv, playerLv, number(player, "dear"), fixRate);
        refreshInfoPanel(reading.progress, withGains);
        // The upgrade button shows only once it can be used: while the intimacy is short the
        // bar says how far there is to go.
        if (reading.upgradeEnabled) offerCharmButton("desc_layout/quality_bg/btn_1");
        if (reading.breakthroughShown) offerCharmButton("desc_layout/quality_bg/btn_2");
    }
    screen().setText("desc_layout/quality_bg/tip_layout/label", reading.tip);
    setBarPercent(reading.progress);
    // The charm level may have changed, and with it which slots are open, so they are drawn again.
    // If the held role is not the one on the page, the id check inside ends the call.
    onRefreshPassiveSkill(number(*held, "id"), s.currentRole.value("rolePassiveSkill", Json()));
    if (advanceTalent(s.lastTalent, {roleLv, reading.progress}))
        logic::event::pushEvent("TALENT_EFFECT");
}

void refreshInfoPanel(double progress, bool withGains) {
    State& s = state();
    if (!isOpen() || !s.currentPlayerInfo) return;
    const Json* held = heldOfPlayer();
    if (!held) return;
    const int64_t tid = number(*held, "tid");
    const countLv::baseAttribute value =
        wholeField(*s.currentPlayerInfo, "charId") == me()
            ? baseAttributeOf(tid, charmOf(*held, "charmExp"), number(*held, "exp"))
            : countLv::getOtherRoleBaseAttribute(tid, charmOf(*held, "charmExp"),
                                                 number(*held, "exp"), progress);
    struct Line {
        const char* path;
        int64_t now;
        const char* caption;
    };
    const Vec2 from = giftPanelOpen() ? Vec2{350, 200} : Vec2{150, 0};
    for (const Line& line : {Line{"info_layout/atk_layout", value.atk, "text/text_e_004.png"},
                             Line{"info_layout/def_layout", value.def, "text/text_e_005.png"},
                             Line{"info_layout/hp_layout", value.hp, "text/text_e_006.png"}}) {
        const std::string path = std::string(line.path) + "/label_2";
        const ui::WidgetPtr shown = screen().at(path);
        if (!shown) continue;
        // The old value is read back from the text on screen, so the gain is measured against what
        // the user last saw. With "120" shown and 135 now, ":15" floats up; an unreadable text, a
        // fall or no change gives no effect.
        const std::optional<int64_t> old = wholeNumber(Json(shown->text()));
        shown->setText(std::to_string(line.now));
        if (withGains && old && line.now > *old) {
            effect::createTextEffect(screen().at(line.path), 32, from, {from.x, from.y + 100}, 0.5,
                                     line.caption, "wood_num.png", 25, 32,
                                     ":" + std::to_string(line.now - *old));
        }
    }
}

void onBtn1(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    const State& s = state();
    const Json* held = heldOfPlayer();
    if (!held || !s.currentPlayerInfo) return;
    // Only the id goes into the confirm box, because the role may have left userdata by the time
    // the user answers.
    const int64_t id = number(*held, "id");
    const int64_t roleLv = countLv::getCharmLv(charmOf(*held, "charmExp")).lv;
    const int64_t playerLv = countLv::getCharmLv(charmOf(*s.currentPlayerInfo, "charmExp")).lv;
    const double fixRate = held->value("fixRate", Json(100)).is_number()
                               ? held->value("fixRate", 100.0)
                               : 100.0;
    const upgradeQuestion question = upgradeQuestionOf(roleLv, playerLv, fixRate);
    // Without a confirm there are two cases: a text is shown as a plain notice, and an empty one
    // means no cost was found, so the tap does nothing.
    if (!question.confirm) {
        if (!question.text.empty()) alert::create(question.text);
        return;
    }
    confirm(question.text, [id] { core::call(logic::interface::upgradeRecruit, id); });
}

void onBtn2(const std::string& event) {
    // Sends at once on release, without the question onBtn1 asks first.
    if (event != "releaseUp" || !isOpen()) return;
    if (const Json* held = heldOfPlayer())
        core::call(logic::interface::syncRecruit, number(*held, "id"));
}

void onPresent(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    // Set before the panel is created, since createSubWidget passes only the parent and the host;
    // the panel's own state is the way it learns who gets the gift.
    present::state().charId = wholeField(state().currentRole, "charId");
    createSubWidget(&present::module());
}

// Counts the gift into the page's copy of the player's record. An item with dear 10 and charm_exp
// 5, given 3 times, adds 30 intimacy and 15 charm experience. Intimacy is counted only if the
// record has that field, and a gift without num adds nothing.
void onPresentEvent(const Json& gift) {
    State& s = state();
    if (!isOpen() || !s.currentPlayerInfo || !gift.is_object()) return;
    const std::optional<int64_t> giftId = wholeField(gift, "giftId");
    const common::template_::templateRow* item = giftId ? gd::row("item", *giftId) : nullptr;
    if (!item) {
        core::print("roleinfo: a gift without an item row is not counted:", gift);
        return;
    }
    const int64_t num = number(gift, "num");
    Json& player = *s.currentPlayerInfo;
    if (player.contains("dear"))
        player["dear"] = number(player, "dear") + item->integer("dear") * num;
    // Read before charmExp is raised, as the effect event below is meant for a real step in level,
    // and only for the player's own charm.
    const int64_t before = countLv::getCharmLv(charmOf(player, "charmExp")).lv;
    player["charmExp"] = number(player, "charmExp") + item->integer("charm_exp") * num;
    if (wholeField(player, "charId") == me() &&
        countLv::getCharmLv(charmOf(player, "charmExp")).lv > before) {
        logic::event::pushEvent("CHARM_EFFECT");
    }
    refreshQualityPanel(true);
}

// The page's record needs no update here, because the refresh reads the held role's charm
// experience straight from userdata.
void changeRoleCharmExp() { refreshQualityPanel(true); }

void onAddSp(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    const std::optional<int64_t> roleId = wholeField(state().currentRole, "roleId");
    if (!roleId) return;
    // The coupon count only chooses the wording: with at least one coupon the question names 1
    // 魔晶石, otherwise 500 diamonds. The call sent is the same in both cases.
    const std::string text = userdata::data().UserInfo.coupons() >= 1
                                 ? "是否消耗1魔晶石购买20SP点？"
                                 : "是否消耗500钻石购买20SP点？";
    const int64_t id = *roleId;
    confirm(text, [id] { core::call(logic::interface::addRolePassiveSp, id, kSpPurchase); });
}

void onBadgeInfo(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !isOpen() || s.isPage) return;
    if (number(s.data, "badgeTid") <= 0) {
        alert::create("没有幻神");
        return;
    }
    // Parent, record and hook are copied out first, because teardown clears the state they come
    // from and the new page is created after it.
    const NodePtr parent = s.thisParent;
    const Json record = s.data;
    badge_info::Opener badgeOpener;
    badgeOpener.onCloseBadgeInfo = s.parentModule.onCloseBadgeInfo;
    const bool onlyWidget = s.onlyWidget;
    // The badge page answers to the opener from now on: this page goes without telling it.
    teardown();
    badge_info::create(parent, record, std::move(badgeOpener), false, true, {}, onlyWidget);
}

void onPlayerInfo(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !isOpen()) return;
    const NodePtr parent = s.thisParent;
    // If the player's record has not arrived yet, a null value is passed on.
    const Json record = s.currentPlayerInfo.value_or(Json());
    const std::function<void()> onClose = s.parentModule.onClosePlayerInfo;
    teardown();
    playerInfo::create(parent, {onClose}, record);
}

// ---- Readings -----------------------------------------------------------------------------------

namespace {

// Rounds down after taking the percentage: 150 at a rate of 85 is 127.5 and gives 127.
int64_t scaled(int64_t dear, double fixRate) {
    return static_cast<int64_t>(std::floor(static_cast<double>(dear) * fixRate / 100));
}

int64_t fifthOf(double progress) { return static_cast<int64_t>(std::floor(progress * 100 / 20)); }

}  // namespace

charmReading ownCharmReading(int64_t charmExp) {
    const countLv::levelResult level = countLv::getCharmLv(charmExp);
    charmReading reading;
    // Keeps the division below from meeting a span of 0. With 30 of 120 the progress is 0.25 and
    // the text "魅力:30/120"; 1 of 1 is how the last level shows itself, with a full bar and the
    // text for the limit.
    const int64_t span = level.span > 0 ? level.span : 1;
    reading.progress = std::min(1.0, static_cast<double>(level.into) / static_cast<double>(span));
    reading.tip = level.into == 1 && level.span == 1
                      ? "魅力:已达上限"
                      : "魅力:" + std::to_string(level.into) + "/" + std::to_string(level.span);
    return reading;
}

// Intimacy is counted from the current level's threshold. With thresholds 100 and 300, a rate of
// 80 and dear 170, the way is 240 - 100 = 140 and 70 of it is done: progress 0.5, text
// "亲密度:70/140". Without a row for the next level the bar is full and the text gives the limit.
charmReading recruitedCharmReading(int64_t roleLv, int64_t limitLv, int64_t playerLv, int64_t dear,
                                   double fixRate) {
    charmReading reading;
    const common::template_::templateRow* own = gd::row("charmExp", roleLv);
    const int64_t base = own ? own->integer("dear") : 0;
    const int64_t now = dear - base;
    if (const common::template_::templateRow* next = gd::row("charmExp", roleLv + 1)) {
        const int64_t all = scaled(next->integer("dear"), fixRate) - base;
        // A threshold at or below the base (a broken row or rate) counts as reached.
        reading.progress = all > 0 ? static_cast<double>(now) / static_cast<double>(all) : 1.0;
        reading.tip = "亲密度:" + std::to_string(now) + "/" + std::to_string(all);
    } else {
        reading.progress = 1;
        reading.tip = "亲密度:已达上限";
    }
    // Intimacy may run past the threshold; the cap keeps the bar within its width, while the text
    // still shows the real numbers.
    reading.progress = std::min(reading.progress, 1.0);
    // At most one button is offered. Role 3 with limit 5 gets the upgrade, usable once progress is
    // 1. Role 5 with limit 5 gets the breakthrough if the player is at 6, and nothing if the
    // player is at 5 too.
    if (roleLv < limitLv) {
        reading.upgradeShown = true;
        reading.upgradeEnabled = reading.progress >= 1;
    } else if (roleLv < playerLv) {
        reading.breakthroughShown = true;
    }
    return reading;
}

// The mark moves only when the level or the full fifth rises. From 0.45 to 0.5 nothing happens, at
// 0.65 it answers true and stores that. A level gained with the bar back at 0.1 is also a step,
// and fifths then count from 0.1.
bool advanceTalent(std::optional<talentReading>& last, talentReading now) {
    if (!last) {
        last = now;
        return false;
    }
    if (now.level > last->level || fifthOf(now.progress) > fifthOf(last->progress)) {
        last = now;
        return true;
    }
    return false;
}

// Three outcomes: equal levels give a notice without a confirm, a missing table or cost gives an
// empty text, and otherwise the question names the gold and the intimacy needed.
upgradeQuestion upgradeQuestionOf(int64_t roleLv, int64_t playerLv, double fixRate) {
    if (playerLv == roleLv) return {false, "魅力等级已同步"};
    const common::template_::Table* levels = gd::table("charmExp");
    const auto cost = levels ? common::template_::data::charmExp::recruitUpgrade(*levels, roleLv,
                                                                                fixRate)
                             : std::nullopt;
    if (!cost) return {false, ""};
    return {true, "是否花费" + std::to_string(cost->gold) + "金币升级?\n需要亲密度达到" +
                      std::to_string(cost->intimacy) + "。"};
}

std::string temperamentOf(int64_t roleTid) {
    static const char* const names[] = {"外向", "内向", "理智", "混合", "情绪"};
    const common::template_::templateRow* row = gd::row("role", roleTid);
    const int64_t preference = row ? row->integer("preferenceId") : 0;
    // The range check guards the array: preference 2 picks names[1] and gives "内向型", while 0,
    // which an unknown role also yields, gives an empty text.
    if (preference < 1 || preference > 5) return "";
    return std::string(names[preference - 1]) + "型";
}

// An entry is either a plain id or a text whose part before the first ':' is the id: 12, "12" and
// "12:3" all mean 12. Null and other kinds give nothing.
std::optional<int64_t> passiveIdOf(const Json& entry) {
    if (entry.is_number_integer()) return entry.get<int64_t>();
    if (!entry.is_string()) return std::nullopt;
    const std::string text = entry.get<std::string>();
    return common::template_::wholeNumber(Json(text.substr(0, text.find(':'))));
}

// Forgets the page rather than closing it: the gift panel's pointer is simply dropped here,
// without the call to its exit that teardown makes.
void reset() {
    State& s = state();
    rolePages::forgetOpening(s, screen());
    s.isPage = s.onlyWidget = false;
    s.sizeAdd = 0;
    s.dataList.clear();
    s.totalPage = 0;
    s.currentRole = Json();
    s.isShow = true;
    s.subWidget = nullptr;
    s.currentPlayerInfo.reset();
    s.playerRequested = false;
    s.lastTalent.reset();
    s.widget = {};
}

TAVO_RESET(reset);

}  // namespace scene::roleinfo
