/*
 * Runs a screen for editing teams of three slots, with one page per team above a strip of roles.
 * The first touch stores a selection in the shared state, and the second touch, on a card or in
 * the strip, turns it into a placement, a swap, a removal or a refusal. Edits go straight into the
 * user data's teamInfo, then redraw the slots concerned and pass through updateTeam, which saves
 * and refreshes the figures. create must come before the other entry points, since they do nothing
 * useful while state().this_ is null, and exit tears down what create built. Page swipes reach the
 * current team only through timers.
 */
#include "scene/teamGroup.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/conf.h"
#include "scene/guide/core.h"
#include "common/template/countLv.h"
#include "logic/teamData.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badgeEquip.h"
#include "scene/main.h"
#include "scene/team2.h"
#include "scene/tool_effect.h"
#include "scene/tool_utils.h"

namespace scene::teamGroup {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace userdata = logic::userdata;
namespace countLv = logic::countLv;
namespace gamedata = common::template_::gamedata;
using tool::WidgetDesc;

// In seconds, counted from create. Page events that arrive sooner are ignored by onPageChanged, so
// the initial scroll to the stored team is not taken for a swipe.
constexpr double kPagesLiveDelay = 0.1;

// Accepts integers and floats, cutting a float's fraction off toward zero, so 3.0 and 3.9 both
// give 3. Anything else, a numeric string included, gives nullopt.
std::optional<std::int64_t> whole(const Json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) return static_cast<std::int64_t>(value.get<double>());
    return std::nullopt;
}

// A record that is not an object, a missing key and a non-numeric value all give nullopt, so
// callers need one fallback for the three cases.
std::optional<std::int64_t> field(const Json& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    const auto found = record.find(key);
    return found == record.end() ? std::nullopt : whole(*found);
}

// The guide steps the editor names have no step ids: their events are not pushed and the back
// button is not guarded (said once a run).
void sayGuideStepsDropped() {
    static bool said = false;
    if (said) return;
    said = true;
    core::print(
        "teamGroup: the guide steps EXIT_TEAM_GROUP, TEAM_SECOND_CELL_CLICK and "
        "TEAM_GROUP_ROLE have no step ids; their events are not pushed");
}

void onGuide() { guide::core::checkAndOpenGuide(guide::conf::EVENT::openTeamGroup, {}, true); }

// The names here are the paths that at() and setText() look up later, such as
// "team_bg/bg/panel/attr1/gong_label_1". Rename a node here and those strings must change with it.
WidgetDesc tree() {
    WidgetDesc attr = WidgetDesc::of("Layout");
    attr.add("gong_label_1", WidgetDesc::of("Label"))
        .add("fang_label_1", WidgetDesc::of("Label"))
        .add("ti_label_1", WidgetDesc::of("Label"));
    WidgetDesc root = WidgetDesc::root();
    root.add("top", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    root.add("back_btn", WidgetDesc::of("Button").effect("system_02").func(kit::onRelease([] {
        onBack("releaseUp");
    })));
    root.add("guide", WidgetDesc::of("Button").func(kit::onRelease([] { onGuide(); })));
    root.add("sort_btn", WidgetDesc::of("Button").add("label", WidgetDesc::of("Label")));
    root.add("team_tmp", WidgetDesc::of("Layout")
                             .add("char_1", WidgetDesc::of("ImageView"))
                             .add("char_2", WidgetDesc::of("ImageView"))
                             .add("char_3", WidgetDesc::of("ImageView")));
    root.add("team_bg", WidgetDesc::of("Layout")
                            .add("team", WidgetDesc::of("PageView"))
                            .add("team_page_tmp", WidgetDesc::of("LabelAtlas"))
                            .add("team_page", WidgetDesc::of("Layout"))
                            .add("team_name", WidgetDesc::of("Label"))
                            .add("fans", WidgetDesc::of("Label"))
                            .add("fans_name", WidgetDesc::of("Label"))
                            .add("skill_name", WidgetDesc::of("Label"))
                            .add("skill_des", WidgetDesc::of("Label"))
                            .add("leader", WidgetDesc::of("ImageView"))
                            .add("bg", WidgetDesc::of("ImageView")
                                           .add("panel", WidgetDesc::of("Layout")
                                                             .add("attr1", attr)
                                                             .add("attr2", attr)
                                                             .add("attr3", attr))));
    return root;
}

// Gives null once the screen is closed, so setText and the slide helpers turn into no-ops when
// they run late.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

void setText(std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr w = at(path)) w->setText(text);
}

// Wraps a callback so that it runs only while the root node that was open at wrapping time is
// still the current one. Comparing the node, not just testing for an open screen, keeps a late
// timer from an earlier opening from acting on a newer one. The weak pointer means that a waiting
// callback does not keep the root alive.
std::function<void()> whileOpen(std::function<void()> fn) {
    return [root = std::weak_ptr<platform::engine::Node>(state().this_), fn = std::move(fn)] {
        const NodePtr held = root.lock();
        if (held && held == state().this_ && fn) fn();
    };
}

// An empty slot is one with no entry in the map, and find is used so that merely looking does not
// create one. The pointer leads into the live user data: it dies when that slot is erased, so
// don't hold it across DownToGroup or swapTeam.
const userdata::TeamSlot* slotOf(std::int64_t teamId, int pos) {
    const auto& teams = userdata::data().teamInfo;
    const auto team = teams.find(teamId);
    if (team == teams.end()) return nullptr;
    const auto slot = team->second.find(pos);
    return slot == team->second.end() ? nullptr : &slot->second;
}

// A slot may still carry the id of a badge that is no longer in BadgeList; that counts as having
// no badge, like an unset id.
const Json* badgeOf(const userdata::TeamSlot& slot) {
    if (!slot.badge) return nullptr;
    const auto& badges = userdata::data().BadgeList;
    const auto found = badges.find(*slot.badge);
    return found == badges.end() ? nullptr : &found->second;
}

// Team and position count from 1 while the arrays count from 0. The at() calls throw on a position
// out of range.
simple::role::ControlPtr& slotControl(std::int64_t teamId, int pos) {
    return state()
        .pageList.at(static_cast<std::size_t>(teamId - 1))
        .slots.at(static_cast<std::size_t>(pos - 1))
        .control;
}

// The two strip tiles are skipped when they do not exist, so this can be called whether or not the
// strip has built them.
void setTileBright(bool equip, bool drop) {
    memberList::State& strip = memberList::state();
    if (strip.equipObj) simple::role::setBright(*strip.equipObj, equip);
    if (strip.dropObj) simple::role::setBright(*strip.dropObj, drop);
}

// Takes the highlight off through the control kept in the selection, so it works alike for a team
// card and a strip card. The highlight has to go before the reset, which drops that control.
void clearSelection() {
    State& s = state();
    if (s.selectInfo && s.selectInfo->control)
        simple::role::setSelect(*s.selectInfo->control, false);
    s.selectInfo.reset();
    setTileBright(false, false);
}

// A long press of a role's card opens its detail page through the strip.
void openDetail(std::int64_t charId) {
    // Searches by charId among the strip's role entries; with no match, such as charId 0 from a
    // record lacking the field, nothing opens.
    for (const memberList::Entry& e : memberList::state().btnList) {
        if (e.isRole() && e.charId == charId) {
            memberList::showCharInfo(e);
            return;
        }
    }
}

void onSlotTouch(std::int64_t teamId, int pos, const backList::TouchArgs& args) {
    State& s = state();
    // Cards on a page other than the current team's are ignored, for instance while a swipe has
    // brought the next page into view but its timer has not yet switched teams.
    if (!s.this_ || teamId != s.currentTeam) return;
    const userdata::TeamSlot* slot = slotOf(teamId, pos);
    const Json* role = slot ? userdata::roleById(slot->role) : nullptr;
    const std::int64_t charId = role ? field(*role, "charId").value_or(0) : 0;
    auto& press = s.pageList[static_cast<std::size_t>(teamId - 1)]
                      .slots[static_cast<std::size_t>(pos - 1)]
                      .press;
    // Left unset for an empty slot, which has no detail page to open; value_or(false) below then
    // lets its release count as an ordinary tap.
    std::optional<bool> longPressed;
    if (role && args.touch) {
        longPressed = tool::longPress(args.event, *args.touch, press,
                                      [charId](tool::LongPressInfo&, const std::string&,
                                               const ui::Touch&) { openDetail(charId); });
    }
    // A release that ends a long press stops here, so opening the detail page does not also select
    // or move the card.
    if (args.event != "releaseUp" || longPressed.value_or(false)) return;
    const simple::role::ControlPtr control = slotControl(teamId, pos);
    if (!s.selectInfo) {
        // The drop tile stays dark for slot 1, because the leader may not be removed through it;
        // an empty slot lights neither tile.
        setTileBright(role != nullptr, role != nullptr && pos != 1);
        if (control) simple::role::setSelect(*control, true);
        Selection sel;
        sel.top = true;
        sel.pos = pos;
        sel.control = control;
        s.selectInfo = sel;
        return;
    }
    if (!role) sayGuideStepsDropped();  // the second-cell step has no id
    // Copied because the calls below work from these values while clearSelection at the end resets
    // the stored selection.
    const Selection sel = *s.selectInfo;
    // Tapping the selected card again does nothing but deselect it.
    const bool sameCard = sel.top && sel.pos == pos;
    if (!sameCard) {
        if (sel.top) {
            const bool selectedEmpty = slotOf(teamId, sel.pos) == nullptr;
            // Refuses a swap that would leave slot 1 empty, from either direction. With slot 1
            // selected and empty slot 3 touched, the first half holds; with empty slot 2 selected
            // and a filled slot 1 touched, the second does.
            if ((sel.pos == 1 && !role) || (pos == 1 && selectedEmpty)) {
                alert::create(kLeaderEmpty);
            } else {
                swapTeam(sel.pos, pos);
            }
        } else {
            // The occupant is taken out before the strip's role moves in. For slot 1 that removal
            // is not saved by itself; GoToTeam saves once the new leader is in place.
            if (role) DownToGroup(pos);
            GoToTeam(sel.charId, pos);
        }
    }
    clearSelection();
}

// Draws one slot from the user data. The first call clones the card and hangs it on the slot's
// picture, and later calls update that same card, so an edit needs only another call. The indexing
// is unchecked: team and position must be in range, which updatePosInfo checks for outside
// callers.
void fillSlot(std::int64_t teamId, int pos) {
    State& s = state();
    Slot& slot =
        s.pageList[static_cast<std::size_t>(teamId - 1)].slots[static_cast<std::size_t>(pos - 1)];
    const userdata::TeamSlot* held = slotOf(teamId, pos);
    const Json* role = held ? userdata::roleById(held->role) : nullptr;
    const Json* badge = held ? badgeOf(*held) : nullptr;
    // An empty slot still gets a card, built from a record that holds just the "empty" flag, so it
    // can be touched and selected like a filled one.
    simple::role::CardInfo info(role ? *role : Json{{"empty", true}}, badge ? *badge : Json());
    info.badgeAdd = true;
    info.leader = pos == 1;
    if (!slot.control) {
        slot.control = simple::role::clone(info, nullptr, nullptr, life().listeners);
        if (!slot.control || !slot.control->obj) return;
        if (slot.pic) slot.pic->addChild(slot.control->obj);
        // Centred on the slot's picture (a child of an image stands from its anchor point).
        const auto size = slot.control->obj->contentSize();
        const auto anchor = slot.control->obj->anchorPoint();
        // For example, a card 120 wide with anchor x 0 is placed at x -60, and one with anchor x
        // 0.5 at 0.
        slot.control->obj->setPosition((anchor.x - 0.5) * size.width,
                                       (anchor.y - 0.5) * size.height);
        slot.control->obj->setVisible(true);
    } else {
        simple::role::updateInfo(slot.control, info);
    }
    // The handlers capture only the team and position and look the occupant up when touched, so
    // they stay right after the slot's role changes.
    simple::role::updateClickHandler(
        *slot.control, backList::makeHandler([teamId, pos](const backList::TouchArgs& args) {
            onSlotTouch(teamId, pos, args);
        }),
        kit::onRelease([teamId, pos] {
            if (teamId != state().currentTeam) return;
            // An empty slot has no role to wear a badge, so its badge button does nothing.
            if (slotOf(teamId, pos)) onBadge(teamId, pos);
        }));
}

void showPage(std::int64_t team) {
    State& s = state();
    setText("team_bg/team_name", "队伍" + std::to_string(team));
    for (std::size_t i = 0; i < s.pageList.size(); ++i) {
        // The current team's dot shows the character "0" and the others "1"; both are drawn by the
        // dot template's LabelAtlas.
        if (s.pageList[i].dot)
            s.pageList[i].dot->setText(static_cast<std::int64_t>(i + 1) == team ? "0" : "1");
    }
}

void onCharmChange(const std::vector<Json>& args) {
    // The event's first argument is the id whose stars are redrawn; an event with no arguments or
    // a non-numeric id is ignored.
    if (args.empty()) return;
    if (const auto id = whole(args[0])) memberList::redrawStars(*id);
}

// Builds the pages and dots by cloning two hidden templates, then fills the slots. The current
// team must already be set, as it decides the lit dot and the page scrolled to. The page listener
// is added after that scroll.
void buildPages() {
    State& s = state();
    const ui::WidgetPtr templ = at("team_tmp");
    const auto view = kit::needAs<ui::PageView>(s.widget, "team_bg/team");
    const ui::WidgetPtr dotTemplate = at("team_bg/team_page_tmp");
    const ui::WidgetPtr dotRow = at("team_bg/team_page");
    if (templ) templ->setVisible(false);
    if (dotTemplate) dotTemplate->setVisible(false);
    for (int n = 1; n <= kTeams; ++n) {
        Page& page = s.pageList[static_cast<std::size_t>(n - 1)];
        if (dotTemplate && dotRow) {
            page.dot = dotTemplate->clone();
            page.dot->setVisible(true);
            page.dot->setText("1");
            // Dots sit 30 apart starting at 15, so the third is at 15 + 2 * 30 = 75.
            page.dot->setPosition(15 + (n - 1) * 30, dotRow->contentSize().height / 2);
            dotRow->addChild(page.dot);
        }
        if (templ && view) {
            page.page = templ->clone();
            page.page->setVisible(true);
            page.page->setName("team_" + std::to_string(n));
            if (const auto layout = std::dynamic_pointer_cast<ui::Layout>(page.page)) {
                view->addPage(layout);
            }
            for (int pos = 1; pos <= 3; ++pos) {
                // The pictures are searched for inside the clone, since the paths in the widget
                // tree lead to the template's own children.
                page.slots[static_cast<std::size_t>(pos - 1)].pic =
                    tool::findChild(page.page, "char_" + std::to_string(pos));
            }
        }
        for (int pos = 1; pos <= 3; ++pos) fillSlot(n, pos);
    }
    showPage(s.currentTeam);
    if (view) {
        // Pages count from 0, so team 3 is page 2; onPageChanged adds the 1 back.
        view->scrollToPage(static_cast<int>(s.currentTeam - 1));
        view->addEventListener([](const std::string& event, ui::PageView& page) {
            if (event == "onPage") onPageChanged(page.currentPageIndex());
        });
    }
}

// A slide in from the offset and back to the resting place.
void slideIn(std::string_view path, double dx) {
    if (const ui::WidgetPtr node = at(path))
        tool::createEnterEffect(node, {dx, 0, false, true}, 0.3);
}
void slideOut(std::string_view path, double dx) {
    if (const ui::WidgetPtr node = at(path)) {
        tool::createExitEffect(node, {dx, 0, true, false}, 0.3, true);
    }
}

}  // namespace

// A non-null this_ is what marks the screen as open, and the functions here test it before
// touching widgets.
State& state() {
    static State s;
    return s;
}

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

bool isOpen() { return state().this_ != nullptr; }

NodePtr create(const NodePtr& parent, Host host, bool onlyWidget) {
    State& s = state();
    // There is one shared state, so an editor that is still open is torn down before its fields
    // are overwritten.
    if (s.this_) exit();
    s.parent = parent;
    s.host = std::move(host);
    s.onlyWidget = onlyWidget;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZOrder, onlyWidget);
    if (!s.this_) return nullptr;
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    simple::role::init();
    s.this_->setVisible(false);
    s.selectInfo.reset();
    // The stored page is forced into 1 to kTeams because it is used, minus 1, as an index into
    // pageList; a stored 0 becomes team 1.
    s.currentTeam = std::clamp<std::int64_t>(userdata::data().teamPage, 1, kTeams);
    // Runs before buildPages, so the cards are drawn from the team data as this call leaves it.
    logic::teamData::cleanTeam();
    buildPages();
    // Swipes are held off until the timer below fires.
    s.pagesLive = false;
    life().once(whileOpen([] { state().pagesLive = true; }), kPagesLiveDelay);
    life().listen("CHANGE_ROLE_CHARM_EXP", onCharmChange);
    s.memberListView = memberList::create(parent, s.currentTeam, onlyWidget);
    if (s.memberListView) s.memberListView->setVisible(false);
    // The back button's unlock step has no id; nothing to check (said once).
    life().listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { sayGuideStepsDropped(); });
    sayGuideStepsDropped();
    showAttribute();
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    // Kept in the state because the same handle is needed to take the entry off the back list
    // again, in onBack or in exit.
    s.back = kit::onRelease([] { onBack("releaseUp"); });
    backList::setBackScene(s.back);
    return s.this_;
}

// func is the caller's continuation. It runs at once when the screen is closed or has no top bar;
// otherwise it is handed to the bar's entrance and dropped if the screen closes first.
void onEnter(std::function<void()> func) {
    State& s = state();
    if (!s.this_) {
        if (func) func();
        return;
    }
    main::hideTopPanel();
    s.this_->setVisible(true);
    if (const ui::WidgetPtr bar = at("top")) {
        tool::setBackButtonAndEnter(bar, at("top/label"), whileOpen([func] {
                                        if (func) func();
                                    }));
    } else if (func) {
        func();
    }
    slideIn("team_bg", 640);
    slideIn("sort_btn", -300);
    slideIn("back_btn", -450);
    slideIn("guide", -450);
    memberList::onEnter(0.3);
}

void onExit(std::function<void()> func) {
    State& s = state();
    if (!s.this_) {
        if (func) func();
        return;
    }
    // The host's continuation runs even when the editor is let go before the exit has played;
    // it is never held by the editor's own nodes or timers.
    core::performWithDelay(
        [root = std::weak_ptr<platform::engine::Node>(s.this_), func = std::move(func)] {
            if (const NodePtr held = root.lock(); held && held == state().this_) {
                held->setVisible(false);
            }
            if (func) func();
        },
        0.3);
    if (const ui::WidgetPtr bar = at("top")) {
        tool::createExitEffect(bar, {0, -200, true, false}, 0.3, true);
    }
    slideOut("team_bg", 640);
    slideOut("sort_btn", -300);
    slideOut("back_btn", -450);
    slideOut("guide", -450);
    memberList::onExit(0.3);
}

// Calling it on a closed screen is harmless, which create and reset rely on. The screen's
// listeners and timers go first, then the cards and their press timers, and the nodes last.
void exit() {
    State& s = state();
    if (!s.this_) return;
    life().exit();
    s.pageTimer.reset();
    s.stripTimer.reset();
    simple::role::clean();
    for (Page& page : s.pageList) {
        for (Slot& slot : page.slots) {
            // Long-press timers are scheduled with core, so they are cancelled here one by one; a
            // timer left running would open a detail page after the cards are gone.
            if (slot.press->longPressInfo && slot.press->longPressInfo->Timer) {
                core::unSchedule(*slot.press->longPressInfo->Timer);
            }
            slot.press->longPressInfo.reset();
            if (slot.control) simple::role::remove(*slot.control);
        }
        page = Page{};
    }
    if (s.back) backList::removeList(s.back);
    s.back = nullptr;
    s.selectInfo.reset();
    main::showTopPanel();
    main::showBottomPanel();
    // The state lets go of the root before it is removed, so code that runs during the removal
    // already sees the screen as closed. The local pointer keeps the node alive until then.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    memberList::exit();
    s.memberListView.reset();
    s.parent.reset();
}

void onBack(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !s.this_) return;
    sayGuideStepsDropped();
    // The entry comes off the list before leaving, so a second press of the back key does not
    // reach this screen again during the exit.
    if (s.back) backList::removeList(s.back);
    if (s.host.createSubWidget) {
        // Calling a copy keeps the function object alive even if the call leads to the stored host
        // being replaced.
        const auto call = s.host.createSubWidget;  // the host's close exits the editor
        call(nullptr);
        return;
    }
    core::print("teamGroup: no host to take the editor back; it closes itself");
    // Plays the exit first; exit() then runs as the continuation, 0.3 seconds later.
    onExit([] { exit(); });
}

// Handles a touch on an entry of the strip, the counterpart of onSlotTouch. An entry is a role or
// one of two tiles, equip and drop. Without a selection a role becomes the selection; with a team
// slot selected, the role goes into that slot or the drop tile empties it.
void onCharInPage(const std::string& event, const std::optional<ui::Touch>& touch,
                  const memberList::Entry& entry, const simple::role::ControlPtr& control) {
    State& s = state();
    if (!s.this_) return;
    if (entry.isRole() && touch) {
        const std::int64_t charId = entry.charId;
        const auto pressed = tool::longPress(event, *touch, entry.press,
                                             [charId](tool::LongPressInfo&, const std::string&,
                                                      const ui::Touch&) { openDetail(charId); });
        if (pressed.value_or(false)) return;
    }
    if (event != "releaseUp") return;
    sayGuideStepsDropped();  // the strip role's and the second cell's steps have no ids
    const std::int64_t team = s.currentTeam;
    if (entry.equip) {
        // Falls back to slot 1 when no filled team slot is selected. The selection is left as it
        // is, since the badge assignment takes over from here.
        int pos = 1;
        if (s.selectInfo && s.selectInfo->top && slotOf(team, s.selectInfo->pos)) {
            pos = s.selectInfo->pos;
        }
        onBadge(team, pos);
        return;
    }
    // An exploring role can be neither selected nor placed. Returning here keeps an earlier
    // selection, so the player can go on to pick another role for the same slot.
    if (entry.isRole() && memberList::isExploring(entry.id)) {
        alert::create(memberList::kExploring);
        return;
    }
    if (!s.selectInfo) {
        if (entry.drop) {
            alert::create(kPickDrop);
            return;
        }
        if (control) simple::role::setSelect(*control, true);
        Selection sel;
        sel.top = false;
        sel.charId = entry.charId;
        sel.control = control;
        s.selectInfo = sel;
        return;
    }
    const Selection sel = *s.selectInfo;
    if (sel.top) {
        const bool filled = slotOf(team, sel.pos) != nullptr;
        if (entry.drop) {
            // With slot 1 selected the drop is refused, with an empty slot 2 there is nothing to
            // drop, and with a filled slot 2 the role is taken out.
            if (sel.pos == 1) {
                alert::create(kLeaderEmpty);
            } else if (!filled) {
                alert::create(kSlotEmpty);
            } else {
                DownToGroup(sel.pos);
            }
        } else {
            GoToTeam(entry.charId, sel.pos);
        }
    } else if (entry.drop || entry.charId != sel.charId) {
        alert::create(kPickSlot);
    }
    clearSelection();
}

void updatePosInfo(std::int64_t teamId, int pos) {
    // The range checks matter because fillSlot indexes the page and slot arrays without any.
    if (!state().this_ || teamId < 1 || teamId > kTeams || pos < 1 || pos > 3) return;
    fillSlot(teamId, pos);
}

// Puts a held role into a slot of the current team, along with the badge remembered for it in that
// team if the badge is still usable. Whatever the slot held is overwritten.
void GoToTeam(std::int64_t charId, int pos) {
    State& s = state();
    if (!s.this_ || pos < 1 || pos > 3) return;
    const Json* role = userdata::roleByCharId(charId);
    // The strip and the selection work with charId, while a team slot stores the held record's own
    // id, so the role is translated first.
    const auto id = role ? field(*role, "id") : std::nullopt;
    if (!id) {
        core::print("teamGroup: no held role", charId, "to place");
        return;
    }
    userdata::UserData& d = userdata::data();
    const std::int64_t team = s.currentTeam;
    std::optional<std::int64_t> badge;
    auto& remembered = d.teamInfoTmp[team];
    if (const auto found = remembered.find(*id); found != remembered.end()) {
        if (d.BadgeList.contains(found->second)) {
            badge = found->second;
        } else {
            // The badge is gone: forget it here and in the local table.
            remembered.erase(found);
            logic::teamData::delTeamTmpInfo(team, *id);
        }
    }
    if (badge) {
        // A badge already worn in another slot of this team is not taken from it; the role then
        // enters without one. The target slot is left out of the check because its content is
        // about to be replaced.
        for (const auto& [other, slot] : d.teamInfo[team]) {
            if (other != pos && slot.badge == badge) {
                badge.reset();
                break;
            }
        }
    }
    d.teamInfo[team][pos] = userdata::TeamSlot{*id, badge};
    updatePosInfo(team, pos);
    updateTeam();
    if (!badge) {
        alert::Options options;
        // The alert's cancel button is put to use as a shortcut to the badge assignment for the
        // slot just filled.
        options.cancelFunc = [team, pos] { onBadge(team, pos); };
        options.cancelStr = kPairButton;
        alert::create(kPlacedWithoutBadge, options);
    }
}

// Empties a slot by erasing its entry, which is how emptiness is stored. Callers must see to it
// that slot 1 is filled again right after.
void DownToGroup(int pos) {
    State& s = state();
    if (!s.this_ || pos < 1 || pos > 3) return;
    userdata::data().teamInfo[s.currentTeam].erase(pos);
    updatePosInfo(s.currentTeam, pos);
    // Slot 1 is never saved empty: the placement that follows saves the new leader.
    if (pos != 1) updateTeam();
}

void swapTeam(int pos, int newPos) {
    State& s = state();
    if (!s.this_) return;
    auto& slots = userdata::data().teamInfo[s.currentTeam];
    const auto a = slots.find(pos);
    const auto b = slots.find(newPos);
    // Both slots are copied out before the erases, which invalidate the iterators. An empty side
    // stays absent: swapping a filled slot 2 with an empty slot 3 leaves no entry for 2, not a
    // blank one. The leader rule is checked by onSlotTouch, not here.
    std::optional<userdata::TeamSlot> first, second;
    if (a != slots.end()) first = a->second;
    if (b != slots.end()) second = b->second;
    slots.erase(pos);
    slots.erase(newPos);
    if (second) slots[pos] = *second;
    if (first) slots[newPos] = *first;
    updatePosInfo(s.currentTeam, pos);
    updatePosInfo(s.currentTeam, newPos);
    updateTeam();
}

// The common last step of an edit. Call it after teamInfo has been changed, as the strip, the save
// and the labels all follow what is there by then.
void updateTeam() {
    State& s = state();
    memberList::refreshTeamId(s.currentTeam);
    logic::teamData::teamChangeSave();
    updateLeader();
    showAttribute();
}

Figures slotFigures(std::int64_t teamId, int pos) {
    const userdata::TeamSlot* slot = slotOf(teamId, pos);
    const Json* role = slot ? userdata::roleById(slot->role) : nullptr;
    const Json* badge = slot ? badgeOf(*slot) : nullptr;
    // A role counts only together with a badge, so if either is missing the slot gets default
    // figures.
    if (!role || !badge) return {};
    const countLv::badgeAttribute b = countLv::getBadgeBaseAttributeByInfo(*badge);
    const countLv::baseAttribute r = countLv::getHeldRoleBaseAttribute(*role);
    const auto scaled = [](std::int64_t badgeValue, std::int64_t roleValue) {
        // The role's value is a bonus in ten-thousandths on the badge's value, rounded down. A
        // badge value of 155 with a role value of 1000 gives 155 * 1.1 = 170.5, so 170.
        return static_cast<std::int64_t>(std::floor(static_cast<double>(badgeValue) *
                                                    (1 + static_cast<double>(roleValue) / 10000)));
    };
    return {scaled(b.atk, r.atk), scaled(b.def, r.def), scaled(b.hp, r.hp)};
}

void showAttribute() {
    State& s = state();
    if (!s.this_) return;
    for (int pos = 1; pos <= 3; ++pos) {
        const Figures f = slotFigures(s.currentTeam, pos);
        const std::string attr = "team_bg/bg/panel/attr" + std::to_string(pos) + "/";
        setText(attr + "gong_label_1", std::to_string(f.atk));
        setText(attr + "fang_label_1", std::to_string(f.def));
        setText(attr + "ti_label_1", std::to_string(f.hp));
    }
    updateLeader();
}

void updateLeader() {
    State& s = state();
    if (!s.this_) return;
    // Starts from the user's own count and adds the fans of roles that wear a badge. With 1000 of
    // one's own, a badged role with 50 and an unbadged one with 30, the label shows 1050.
    std::int64_t fans = userdata::data().UserInfo.fansCount();
    for (int pos = 1; pos <= 3; ++pos) {
        const userdata::TeamSlot* slot = slotOf(s.currentTeam, pos);
        const Json* role = slot ? userdata::roleById(slot->role) : nullptr;
        if (role && badgeOf(*slot)) fans += field(*role, "fans").value_or(0);
    }
    setText("team_bg/fans", std::to_string(fans));
    // These defaults stay when slot 1 is empty, its role wears no badge, or its skill cannot be
    // resolved.
    std::string name = "无";
    std::string description;
    const userdata::TeamSlot* leader = slotOf(s.currentTeam, 1);
    const Json* role = leader ? userdata::roleById(leader->role) : nullptr;
    if (role && badgeOf(*leader)) {
        const Json skills = role->value("passiveSkill", Json());
        if (skills.is_array() && !skills.empty() && skills[0].is_string()) {
            const std::string text = skills[0].get<std::string>();
            // The first passive skill is text whose part before the colon is the id: "12:3" looks
            // up row 12. Without a colon the whole text is taken.
            const std::string first = text.substr(0, text.find(':'));
            std::int64_t id = 0;
            const auto [stop, error] =
                std::from_chars(first.data(), first.data() + first.size(), id);
            const common::template_::templateRow* passive =
                error == std::errc{} && stop == first.data() + first.size() && !first.empty()
                    ? gamedata::row("passive", id)
                    : nullptr;
            if (passive) {
                name = passive->text("name");
                description = passive->text("description");
            }
        }
    }
    setText("team_bg/skill_name", name);
    setText("team_bg/skill_des", description);
}

void onBadge(std::int64_t teamId, int pos) {
    State& s = state();
    if (!s.this_) return;
    // The target team and slot are set before the host is called, so they are in place when it
    // opens the assignment screen.
    badgeEquip::setTeamId(static_cast<int>(teamId));
    badgeEquip::setPosId(pos);
    badgeEquip::setBackRole(true);
    if (s.host.createSubWidget) {
        const auto call = s.host.createSubWidget;
        call(&badgeEquip::subWidget());
    } else {
        core::print("teamGroup: no host to open the badge assignment");
    }
}

// Switches teams in two delayed steps: first the state, labels and stored page, then, another
// kPageDelay later, the strip. Swiping from team 1 over 2 to 3 faster than the delay replaces the
// pending switch to 2, so just the one to 3 takes place.
void onPageChanged(int index) {
    State& s = state();
    if (!s.this_ || !s.pagesLive) return;
    const std::int64_t team = index + 1;
    if (team < 1 || team > kTeams || team == s.currentTeam) return;
    if (s.pageTimer) life().timers.cancel(*s.pageTimer);
    s.pageTimer = life().once(whileOpen([team] {
                                  State& st = state();
                                  st.pageTimer.reset();
                                  st.currentTeam = team;
                                  showPage(team);
                                  showAttribute();
                                  userdata::data().teamPage = team;
                                  // A strip refresh still waiting for the previous team is
                                  // dropped, since it would redraw the strip for a team no longer
                                  // shown.
                                  if (st.stripTimer) life().timers.cancel(*st.stripTimer);
                                  st.stripTimer =
                                      life().once(whileOpen([team] {
                                                      state().stripTimer.reset();
                                                      memberList::refreshTeamId(team, true);
                                                  }),
                                                  kPageDelay);
                              }),
                              kPageDelay);
}

SubWidgetModule& subWidget() {
    static SubWidgetModule module;
    // The callbacks are filled in on first use and again after reset() has emptied the module.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& parentModule,
                           const std::vector<std::any>& args) {
            Host host;
            // The parent may be handed over as a ready Host or as a pointer to team2's module,
            // which is wrapped into one. With anything else the host stays empty, and onBack
            // closes the editor by itself.
            if (const Host* given = std::any_cast<Host>(&parentModule)) {
                host = *given;
            } else if (const auto* hub = std::any_cast<SubWidgetModule*>(&parentModule);
                       hub && *hub == &team2::subWidget()) {
                host.createSubWidget = [](SubWidgetModule* m) { team2::createSubWidget(m); };
            }
            // The first argument is onlyWidget; when it is absent, false is used.
            return create(parent, std::move(host), kit::argAt<bool>(args, 0).value_or(false));
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
    }
    return module;
}

void reset() {
    exit();
    // exit() returns early when no screen is open, so life() is shut down here as well, before the
    // state is replaced.
    life().exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::teamGroup
