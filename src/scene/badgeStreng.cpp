// The badge workshop: its three views over one badge grid, the slots of a main badge and its
// materials, their cells and marks, the panels' previews, the guide hands, the wait for a request's
// answer, and the screen's life from create to exit; see badgeStreng.h. Strengthening, awakening
// and the material choice build on it in badgeStreng_strengthen.cpp, badgeStreng_awakening.cpp and
// badgeStreng_materials.cpp.
#include "scene/badgeStreng.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "logic/event.h"
#include "logic/nc.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/badgeMarks.h"
#include "scene/badge_info.h"
#include "scene/badgeStreng_shared.h"
#include "scene/guide/conf.h"
#include "scene/guide/core.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/team2.h"
#include "scene/tool_utils.h"

namespace scene::badgeStreng {
namespace detail {

constexpr int kZ = 100;
// create measures the extra height from here: a screen 1136 high gives 1136 - 960 = 176, which
// stretches the background and lifts the upper parts.
constexpr double kDesignHeight = 960;
// The embedded grid's height less the screen's: it fills the band from the top of the badge tab
// bar up to the preview panels' lower edge (288 high at the design height).
constexpr double kGridOffset = -562;
// The badge screens' tab bar along the foot of the screen, which the grid stands on.
constexpr double kTabBarHeight = 100;
// Where the panels of the other two views are parked, and also the distance onExit slides the
// panels by.
constexpr double kPanelAway = -640;
constexpr double kRowY = 50;
// The widest a skill name may be drawn; updateInfo scales a longer one down to it.
constexpr double kSkillNameWidth = 140;
constexpr platform::engine::Color3 kGrey{128, 128, 128};
constexpr platform::engine::Color3 kWhite{255, 255, 255};

// Ordered by view, so view 1 reads entry 0; panelOf does the shift.
const char* const kPanels[] = {"info_streng", "info_update", "info_break"};

// The view is clamped to 1 to 3, so 0 reads the first row and 9 the third instead of running off
// the table.
const ViewText& textOf(int view) {
    static const ViewText texts[] = {
        {"幻神强化", "请点击需要强化的幻神头像", "请点击放入强化素材", "强化"},
        {"幻神觉醒", "请点击需要觉醒的幻神头像", "", "觉醒"},
        {"幻神突破", "请点击需要突破的幻神头像", "请点击放入突破素材", "突破"},
    };
    return texts[std::clamp(view, 1, 3) - 1];
}
const char* panelOf(int view) { return kPanels[std::clamp(view, 1, 3) - 1]; }

// The open workshop's timers and listeners, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}
// The workshop's other files reach the record's life and lookups by these.
kit::ScreenLife& life() { return screen().life; }
ui::WidgetPtr at(std::string_view path) { return screen().at(path); }
// A sub-screen opened over the workshop.
kit::SubHost& subHost() {
    static kit::SubHost host;
    return host;
}

// Lets isOpen answer true without a loaded screen. setOpen writes it and reset clears it; exit
// leaves it as it is.
bool& forcedOpen() {
    static bool open = false;
    return open;
}

// The three panels use the same field names, so the view picks the prefix: view 2 and "gold_now"
// give "info_update/gold_now".
ui::WidgetPtr panelField(int view, const std::string& field) {
    return screen().at(std::string(panelOf(view)) + "/" + field);
}

// A template without a growth id counts as cap 0, so maxLevelIsOne answers false for it.
std::int64_t baseCapOf(const templateRow& row) {
    const std::optional<badgeData::growId> grow = badgeData::growIdOf(row);
    return grow ? grow->cap : 0;
}
// The order of the list carries the roles: entry 0 is the main badge and the later ones are its
// materials, so an empty list means no main badge.
bool hasMain() { return !state().list.empty(); }
std::optional<std::int64_t> mainId() {
    if (!hasMain()) return std::nullopt;
    return state().list.front().id;
}
// Starts at 1 to pass over the main badge; a list holding the main badge alone gives an empty
// result.
std::vector<std::int64_t> materialIds() {
    std::vector<std::int64_t> ids;
    for (std::size_t k = 1; k < state().list.size(); ++k) ids.push_back(state().list[k].id);
    return ids;
}

// ---- Automatic-choice buttons, labels, gold --------------------------------------------------

void setAutoButton(int view, bool enabled) {
    // Touch, brightness and colour change together, so the button looks as it behaves.
    const ui::WidgetPtr button = panelField(view, "btn_select");
    if (!button) return;
    button->setTouchEnabled(enabled);
    button->setBright(enabled);
    button->setColor(enabled ? kWhite : kGrey);
}

void setText(const ui::WidgetPtr& widget, const std::string& text) {
    if (widget) widget->setText(text);
}

// Writes into the parked panels too, so a view switch shows the current sum without another call.
void showGold() {
    const std::string gold = std::to_string(data().UserInfo.gold());
    for (int view = 1; view <= 3; ++view) setText(panelField(view, "gold_now"), gold);
}

void placePanels(int view) {
    for (int v = 1; v <= 3; ++v) {
        if (const ui::WidgetPtr panel = screen().at(panelOf(v))) {
            // A slide still running, such as the one onEnter starts on info_streng, would pull the
            // panel away from the place set on the next line.
            panel->stopAllActions();
            panel->setPosition(v == view ? 0 : kPanelAway, panel->position().y);
        }
    }
}

// ---- Marks ------------------------------------------------------------------------------------

bool maxLevelIsOne(const Json& record) {
    const templateRow* row = templateOf(record);
    return row && baseCapOf(*row) == 1;
}

// The older team layout's pairs: the role of each filled slot 1-3 whose role and badge are owned.
void writeRoleIds() {
    // The 0 comes first for each record, so a badge that has left its team since the last visit
    // does not keep its old role.
    for (auto& [id, record] : data().BadgeList) {
        if (record.is_object()) record["roleId"] = 0;
    }
    for (const auto& [team, slots] : data().teamInfo) {
        (void)team;
        for (const auto& [place, slot] : slots) {
            // Skips places outside 1 to 3, slots without a badge and slots whose role is 0; the
            // next checks drop roles and badges that are no longer owned. A badge standing in
            // several teams ends with the role of the last one visited.
            if (place < 1 || place > 3 || !slot.badge || slot.role == 0) continue;
            if (!data().RoleList.count(slot.role)) continue;
            const auto badge = data().BadgeList.find(*slot.badge);
            if (badge == data().BadgeList.end() || !badge->second.is_object()) continue;
            badge->second["roleId"] = slot.role;
        }
    }
}

// Sets the marks for a workshop without a main badge. The marks outlast the screen, so the three
// used here are cleared first and then set from the present records; the order matters, as the
// clearing loop would wipe anything set before it.
void marksAtCreate() {
    badgeMarks::prune();
    for (const auto& [id, record] : data().BadgeList) {
        badgeMarks::Marks& m = badgeMarks::of(id);
        m.isDisabled = false;
        m.isExplore = false;
        m.isLocked = false;
        (void)record;
    }
    writeRoleIds();
    for (const std::int64_t id : grid::exploringIds()) {
        // An exploring id without an owned record gets no mark.
        if (data().BadgeList.count(id)) badgeMarks::of(id).isExplore = true;
    }
    for (const auto& [id, record] : data().BadgeList) {
        // A badge whose cap is level 1 cannot gain a level, so it is not offered as the main badge
        // of view 1, the view create starts in.
        if (maxLevelIsOne(record)) badgeMarks::of(id).isDisabled = true;
    }
}

// A main badge placed in view 1 or 3: teams, other groups (view 3), locks, the main badge.
void marksForMain(std::int64_t main) {
    // Runs while the slots are still empty: it overwrites the disabled mark of every owned badge
    // and would free materials already chosen.
    const templateRow* mainRow = templateOf(main);
    const std::int64_t group = mainRow ? mainRow->integer("groupId") : 0;
    for (const auto& [id, record] : data().BadgeList) {
        badgeMarks::Marks& m = badgeMarks::of(id);
        // An assignment, not an addition. A badge disabled because its cap is 1 becomes free here
        // unless it stands in a team: it was barred as a main badge, not as a material.
        m.isDisabled = sort::inTeam(id);
        if (state().view == 3) {
            // Breaking needs a material of the main badge's group: with a main badge of group 12,
            // one of group 13 is disabled, and so is one without a template.
            const templateRow* row = templateOf(record);
            if (!row || row->integer("groupId") != group) m.isDisabled = true;
        }
        m.isLocked = data().badgeLockHash.count(id) > 0;
    }
    // Comes after the loop, which has just cleared this mark if the main badge is in no team.
    badgeMarks::of(main).isDisabled = true;
}

// The view is handed to the grid before the refresh so that it redraws for the right one. With a
// target the main badge's id goes along, or nothing while the slots are empty.
void refreshGrid(bool withTarget) {
    if (!grid::isOpen()) return;
    grid::state().host.view = state().view;
    grid::refreshBadgeList(withTarget ? mainId() : std::nullopt);
}

// ---- Cells ------------------------------------------------------------------------------------

void drawCell(const ui::WidgetPtr& cell, std::int64_t id) {
    // Without an owned record or a template the cell keeps the look of its template; past this
    // check a missing child widget skips its own part alone.
    const Json* record = recordOf(id);
    const templateRow* row = templateOf(id);
    if (!cell || !record || !row) return;
    const auto lv = levelOf(*record);
    if (const auto atlas =
            std::dynamic_pointer_cast<ui::LabelAtlas>(tool::findChild(cell, "lv", "LabelAtlas")))
        tool::setAtlasLvPos(tool::findChild(cell, "lv_Image"), atlas, lv.lv);
    if (const auto frame =
            std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(cell, "nature_icon")))
        frame->loadTexture(badgeData::elementFrame(row->integer("factions")));
    if (const auto stars = std::dynamic_pointer_cast<ui::LabelAtlas>(
            tool::findChild(cell, "quality_num", "LabelAtlas")))
        stars->setString(std::to_string(row->integer("quality")));
    if (const auto picture =
            std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(cell, "badge_tmp")))
        picture->loadTexture(badgeData::circleIcon(*row));
}

void removeSlotAt(std::size_t index);
void removeBadge(std::int64_t id);

// Long press (held 0.3 s within 30 points) opens the badge's page; a plain release takes it out.
void armCell(const ui::WidgetPtr& cell, std::int64_t id) {
    cell->setTouchEnabled(true);
    struct Press {
        platform::engine::Vec2 at;
        bool pressed = false;
        bool longDone = false;
    };
    // Shared by the listener and the delayed action, which run at different times but must agree
    // on whether the long press has fired.
    const auto press = std::make_shared<Press>();
    // The cell holds this listener, so a strong pointer here would make the cell own itself and
    // never be freed.
    const std::weak_ptr<ui::Widget> weak = cell;
    cell->addTouchEventListener([press, weak, id](ui::TouchEvent event, const ui::Touch& touch) {
        const ui::WidgetPtr held = weak.lock();
        // While input is shut the event is dropped whole, a release included, and the press state
        // stays as it was.
        if (!held || !state().touchFlag) return;
        switch (event) {
            case ui::TouchEvent::pushDown:
                press->at = touch.location;
                press->pressed = true;
                press->longDone = false;
                // A timer left from an earlier press would fire early for this one.
                held->stopAllActions();
                held->runAction(action::sequence(
                    {action::delay(kLongPressSeconds), action::callFunc([press, id] {
                         // Set before the page opens, so the release that follows is known to end
                         // a long press.
                         press->longDone = true;
                         grid::showInfo(id);
                     })}));
                break;
            case ui::TouchEvent::move:
                // Either axis counts alone: a move of 31 points sideways stops the long press. The
                // press itself stays valid, so letting go afterwards still takes the badge out.
                if (press->pressed && (std::abs(touch.location.x - press->at.x) > kLongPressSlop ||
                                       std::abs(touch.location.y - press->at.y) > kLongPressSlop))
                    held->stopAllActions();
                break;
            case ui::TouchEvent::releaseUp:
                if (!press->pressed) break;
                press->pressed = false;
                held->stopAllActions();
                // The press has already opened the page; the release must not remove the badge as
                // well.
                if (press->longDone) break;
                AudioEngine::playEffect("system_16");
                // This cell holds the main badge and is about to empty the slots, which leaves the
                // automatic choice nothing to work for.
                if (state().view != 2 && !state().list.empty() && state().list.front().id == id)
                    setAutoButton(state().view, false);
                // This may remove the very cell whose listener is running; held keeps it alive
                // until the listener returns.
                removeBadge(id);
                break;
            case ui::TouchEvent::cancelUp:
                press->pressed = false;
                held->stopAllActions();
                break;
        }
    });
}

// Gives null when the layout has no template. place then records the slot without a cell, which is
// why the code walking the list tests obj.
ui::WidgetPtr makeCell(std::int64_t id) {
    const ui::WidgetPtr templ = screen().at("badge_tmp");
    if (!templ) return nullptr;
    const ui::WidgetPtr cell = templ->clone();
    cell->setName("slot_" + std::to_string(id));
    cell->setVisible(true);
    drawCell(cell, id);
    armCell(cell, id);
    return cell;
}

void layoutRow() {
    const ui::WidgetPtr row = screen().at("info/m");
    if (!row) return;
    // Positions are computed for the materials alone, so the material at list index 1 takes xs[0].
    // The main badge sits in a holder of its own and is not moved.
    const std::vector<double> xs = materialRowX(materialIds().size(), row->contentSize().width);
    for (std::size_t k = 1; k < state().list.size(); ++k) {
        if (const ui::WidgetPtr& obj = state().list[k].obj) obj->setPosition(xs[k - 1], kRowY);
    }
}

// Empties the slots without touching marks, grid or panels; removeAll adds those steps where they
// are wanted.
void removeCells() {
    for (Slot& slot : state().list) {
        if (slot.obj) {
            // Ends a long press still counting, so it cannot open a page for a cell that is gone.
            slot.obj->stopAllActions();
            slot.obj->removeFromParent();
        }
    }
    state().list.clear();
}

// ---- Slots -------------------------------------------------------------------------------------

bool canBeMain(std::int64_t id) {
    const Json* record = recordOf(id);
    if (!record) return false;
    if (state().view == 1) {
        const auto lv = levelOf(*record);
        const common::template_::Table* levels = gd::table("badgeExp");
        // The experience table decides: no row for the present level means there is nothing left
        // to gain, and a table that is not found refuses the badge too.
        if (!levels || !levels->find(lv.lv)) {
            alert::create("亲！使者都已经满级啦~照顾下其他同学好嘛~");
            return false;
        }
    } else if (state().view == 3 && whole(*record, "limitBreak") >= 5) {
        alert::create("亲！幻神突破满啦~照顾下其他同学好嘛~");
        return false;
    }
    return true;
}

// Puts a badge in the next free slot: the first becomes the main badge, later ones materials. The
// checks come before any change, so a refused badge leaves slots, marks and hints as they were.
void place(std::int64_t id, bool automatic) {
    State& s = state();
    if (!recordOf(id)) return;
    // One place for the main badge plus kMaxStrengNum for materials. A full list shakes the tapped
    // badge; an automatic choice stops silently, as nobody tapped.
    if (s.list.size() >= kMaxStrengNum + 1) {
        if (!automatic) grid::shakeBadge(id);
        return;
    }
    const bool asMain = s.list.empty();
    NodePtr holder;
    if (asMain) {
        if (!canBeMain(id)) return;
        showAlert(true, textOf(s.view).materialHint);
        setAutoButton(s.view, true);
        // Safe to overwrite all marks at this point because the list is still empty.
        marksForMain(id);
        holder = screen().at("info/main");
    } else {
        badgeMarks::of(id).isDisabled = true;
        showAlert(false);
        holder = screen().at("info/m");
    }
    const ui::WidgetPtr cell = makeCell(id);
    if (cell && holder) {
        holder->addChild(cell);
        if (asMain) cell->setPosition(kCellInHolder);
    }
    const templateRow* row = templateOf(id);
    // Recorded even when no cell could be made; a missing template is kept as id 0.
    s.list.push_back(Slot{id, row ? row->id() : 0, cell});
    // Follows the push, as the grid's target, the preview and the row spacing are all read from
    // the list.
    refreshGrid(true);
    updateInfo();
    layoutRow();
}

void removeSlotAt(std::size_t index) {
    State& s = state();
    if (index >= s.list.size()) return;
    // The materials were chosen for this main badge, so they cannot stay without it: taking out
    // entry 0 empties the slots and resets the marks.
    if (index == 0) {
        setAutoButton(s.view, false);
        removeAll();
        showAlert(true, textOf(s.view).mainHint);
        return;
    }
    Slot slot = s.list[index];
    if (slot.obj) slot.obj->removeFromParent();
    // Freed before the grid is refreshed, so the badge can be picked again at once.
    badgeMarks::of(slot.id).isDisabled = false;
    s.list.erase(s.list.begin() + static_cast<std::ptrdiff_t>(index));
    refreshGrid(true);
    updateInfo();
    layoutRow();
}

void removeBadge(std::int64_t id) {
    State& s = state();
    // In view 2 the main badge alone can be taken out; a tap on a material cell ends here without
    // effect. The claims belong to that main badge and go with it.
    if (s.view == 2) {
        if (s.list.empty() || s.list.front().id != id) return;
        removeAll();
        s.claims.clear();
        logic::event::pushEvent("STRENG_GUIDE_CHANGE");
        showAlert(true, textOf(2).mainHint);
        return;
    }
    const auto found = std::find_if(s.list.begin(), s.list.end(),
                                    [id](const Slot& slot) { return slot.id == id; });
    if (found == s.list.end()) return;
    const std::size_t index = static_cast<std::size_t>(found - s.list.begin());
    // Sizes are those before the removal. With 2 entries, taking out the material leaves a lone
    // main badge, so the material hint fits; if it is the main badge that goes, removeSlotAt shows
    // the main hint afterwards and that one stays.
    if (s.list.size() == 1) {
        showAlert(true, textOf(s.view).mainHint);
    } else if (s.list.size() == 2) {
        showAlert(true, textOf(s.view).materialHint);
    }
    removeSlotAt(index);
}

Json resultPage(const Json& record, std::int64_t id, Json extra) {
    Json page{{"badgeTid", whole(record, "tid")},
              {"badgeExp", whole(record, "exp")},
              {"badgeSkillLv", whole(record, "skillLv")},
              {"badgeBreakTime", 0},
              {"badgeId", id}};
    // Fields of extra replace the defaults above, the break time of 0 for instance. badgeInfo is
    // written after them, so extra cannot replace the record.
    for (const auto& field : extra.items()) page[field.key()] = field.value();
    page["badgeInfo"] = record;
    return page;
}

void openResultPage(Json page, std::function<void()> afterClose) {
    State& st = state();
    // The grid hangs beside the workshop under the same parent, not inside its root, so it has to
    // be hidden separately.
    st.this_->setVisible(false);
    if (grid::isOpen() && grid::state().grid.this_) grid::state().grid.this_->setVisible(false);
    badge_info::Opener opener;
    opener.getBadgeInfoByIndex = [](std::int64_t) { return std::nullopt; };
    // The grid's own closing step runs first. The workshop may have closed while the page was up,
    // and then neither its root nor afterClose may be touched.
    opener.onCloseBadgeInfo = [afterClose = std::move(afterClose)] {
        grid::onCloseBadgeInfo();
        if (!state().this_) return;
        state().this_->setVisible(true);
        afterClose();
    };
    badge_info::create(st.parent, std::move(page), std::move(opener), false, true, {},
                       st.onlyWidget);
}

// Slots whose badge has left `BadgeList` since it was placed go (printed); a missing main badge
// empties them all.
void dropVanished() {
    State& s = state();
    if (!s.list.empty() && !recordOf(s.list.front().id)) {
        core::print("badgeStreng: the main badge is no longer owned; the slots are emptied",
                    s.list.front().id);
        removeAll();
        showAlert(true, textOf(s.view).mainHint);
        return;
    }
    // The awakening view's material cells stand for listed templates, claimed or not.
    if (s.view == 2) return;
    bool changed = false;
    // Runs from the back so that erasing does not shift the entries still to visit, and stops
    // before entry 0: a list of 3 visits 2, then 1.
    for (std::size_t k = s.list.size(); k-- > 1;) {
        if (recordOf(s.list[k].id)) continue;
        core::print("badgeStreng: a material is no longer owned; taken out", s.list[k].id);
        if (s.list[k].obj) s.list[k].obj->removeFromParent();
        s.list.erase(s.list.begin() + static_cast<std::ptrdiff_t>(k));
        changed = true;
    }
    // One redraw after the loop serves however many materials went.
    if (!changed) return;
    refreshGrid(true);
    updateInfo();
    layoutRow();
}

// ---- Guide --------------------------------------------------------------------------------------

void removeStartHands() {
    // The buttons of views 1 and 2, the two that onGuideChange puts a hand on.
    for (int view : {1, 2}) {
        const ui::WidgetPtr button = panelField(view, "btn");
        if (!button) continue;
        if (of::guideRecord* g = of::guideOf(*button); g && g->removeHandFunc) g->removeHandFunc();
    }
}

// True when the slots hold what the lesson asks for: a main badge among the configured templates
// and, as the first material, the one configured template. Template ids are compared, not badge
// ids.
bool guidedSetup() {
    const State& s = state();
    if (s.list.size() < 2) return false;
    const of::Conf& conf = of::CONF();
    const templateRow* main = templateOf(s.list[0].id);
    const templateRow* material = templateOf(s.list[1].id);
    return main && material && conf.BADGE_STRENG_MAIN.contains(main->id()) &&
           material->id() == conf.BADGE_STRENG_MATERIAL;
}

void onGuideChange() {
    if (!state().this_) return;
    // Hands are taken away first and put back if the lesson still applies, so repeated events do
    // not pile them up and a changed slot loses its hand.
    removeStartHands();
    const State& s = state();
    if (!of::isGuideFinished(kStrengFinish) && s.view == 1 && guidedSetup()) {
        // Here the guide gets the start action itself, run when its event is a release.
        of::checkOptions options;
        options.callback = [](const std::string& event) {
            if (event == "releaseUp") onStart();
        };
        of::checkAndShowFunction(kStrengStartBtn, panelField(1, "btn"), options);
    } else if (!of::isGuideFinished(kEvolutionFinish) && s.view == 2 && hasMain()) {
        const templateRow* main = templateOf(s.list[0].id);
        if (main && of::CONF().BADGE_EVOLUTION_MAIN.contains(main->id())) {
            of::checkAndShowFunction(kEvolutionBeforeDialog);
            of::checkOptions options;
            options.rotate = 180;
            of::checkAndShowFunction(kEvolutionStartBtn, panelField(2, "btn"), options);
        }
    }
}

// Offers the guide three kinds of step at once: the back button, with onBack as its action, the
// step after the gift and the opening dialog.
void onOpenFunctionChange() {
    if (!state().this_) return;
    of::checkOptions options;
    options.callback = [](const std::string& event) { onBack(event); };
    of::checkAndShowFunction(kStrengBackBtn, screen().at("top/back_btn"), options);
    of::checkAndShowFunction(kEvolutionAfterGift);
    of::checkAndShowFunction(kStrengBeforeDialog);
}

// ---- The request -------------------------------------------------------------------------------

bool sendRequest(bool awakening, const std::function<void()>& transmit) {
    // The kind is noted inside the callback, right before transmitting, so if the callback does
    // not run, a request already waiting keeps its own kind.
    return kit::send(request(), awakening ? "breakThroughBadge" : "strengthBadge", [&] {
        state().awakening = awakening;
        transmit();
    });
}

// Both kinds share one wait, and state().awakening tells which is out. If a strengthening waits
// and an awakening answer arrives, it counts as unasked and the wait goes on; otherwise the wait
// is settled as answered or unreadable.
kit::Arrival arrivalOf(bool awakening, bool readable) {
    if (kit::expecting(request()) && state().awakening != awakening) return kit::Arrival::unasked;
    return readable ? kit::answered(request()) : kit::unreadable(request());
}

// Redraws the workshop from the records as they stand. Vanished badges go first, because the lines
// after it draw the main badge and preview the materials from their records.
void showRecordsAsTheyAre(kit::Arrival arrival) {
    State& s = state();
    dropVanished();
    if (hasMain()) drawCell(s.list.front().obj, s.list.front().id);
    refreshGrid(hasMain());
    updateInfo();
    // Another kind of arrival does not open input, since it did not end a wait in time.
    if (arrival == kit::Arrival::inTime) s.touchFlag = true;
}

// A dropped connection loses the request: no answer will come, and the server's badge list after
// the reconnection shows what it did.
void onSpinnerChange() {
    // Needs both a reconnection and a pending answer; an ordinary change of the spinner passes
    // without effect.
    if (!logic::nc::state().reConnectFlag || !kit::expecting(request())) return;
    core::print("badgeStreng: the connection dropped; the workshop takes input again");
    kit::exit(request());
    state().touchFlag = true;
}

}  // namespace detail

using namespace detail;


// ---- Module -------------------------------------------------------------------------------------

State& state() { return kit::stateOf<State>(); }

kit::Request& request() {
    static kit::Request r;
    // Set on the first call and again if it has been emptied since, so a wait that ends through it
    // opens the workshop's input.
    if (!r.reopen) r.reopen = [] { state().touchFlag = true; };
    return r;
}

bool isOpen() { return state().this_ != nullptr || forcedOpen(); }
void setOpen(bool open) { forcedOpen() = open; }

namespace {
// The hosts' create: the workshop as a screen of its own, never a bare widget.
NodePtr createHosted(const NodePtr& parent, const std::any& parentModule) {
    return create(parent, parentModule);
}
}  // namespace

::scene::sceneManager::SubWidgetModule& subWidget() {
    return kit::moduleOf<createHosted, onEnter, onExit, exit, setTouchEnabled>();
}

std::vector<double> materialRowX(std::size_t count, double width) {
    std::vector<double> xs;
    if (count == 0) return xs;
    const double n = static_cast<double>(count);
    // Cells stand 120 apart until they no longer fit, then share the width. With width 500, 3
    // cells give x = 130, 250, 370; 5 cells would need 600, so they close up to 100 apart at 50,
    // 150, 250, 350, 450. The row is centred either way.
    const double spacing = n * 120 > width ? width / n : 120;
    for (std::size_t k = 0; k < count; ++k) {
        xs.push_back(width / 2 - spacing * (n - 1) / 2 + static_cast<double>(k) * spacing);
    }
    return xs;
}

namespace {

// One builder for the three panels: stars adds the two quality numbers of the awakening panel,
// breaks the five marks of the breaking panel. The button handlers are the same in each and choose
// by the view current at the tap.
WidgetDesc panelTree(bool breaks, bool stars = false) {
    const auto label = [] { return WidgetDesc::of("Label"); };
    WidgetDesc panel = WidgetDesc::of("Layout");
    panel.add("lv_old", label())
        .add("lv_new", label())
        .add("expbar_bg", WidgetDesc::of("ImageView").add("expbar", WidgetDesc::of("LoadingBar")))
        .add("atk_new", label())
        .add("phy_new", label())
        .add("def_new", label())
        .add("skill_name", label())
        .add("skill_lv", label())
        .add("percent", label())
        .add("gold", label())
        .add("gold_now", label())
        .add("btn", WidgetDesc::of("Button").func(kit::onRelease([] { onStart(); })))
        .add("btn_select", WidgetDesc::of("Button").func(kit::onRelease([] {
            if (state().view == 1) onStrengSelect();
            if (state().view == 2) onUpdateSelect();
            if (state().view == 3) onBreakSelect();
        })));
    if (stars) {
        panel.add("quality_old", WidgetDesc::of("LabelAtlas"));
        panel.add("quality_now", WidgetDesc::of("LabelAtlas"));
    }
    if (breaks) {
        for (int n = 1; n <= 5; ++n)
            panel.add("break" + std::to_string(n), WidgetDesc::of("ImageView"));
    }
    return panel;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("back", WidgetDesc::of("ImageView"));
    // The template makeCell clones for the slots; drawCell looks for these child names in the
    // clone.
    root.add("badge_tmp", WidgetDesc::of("Layout")
                              .add("badge_tmp", WidgetDesc::of("ImageView"))
                              .add("nature_icon", WidgetDesc::of("ImageView"))
                              .add("lv_Image", WidgetDesc::of("ImageView"))
                              .add("lv", WidgetDesc::of("LabelAtlas"))
                              .add("quality_num", WidgetDesc::of("LabelAtlas"))
                              .add("disable_layout", WidgetDesc::of("Layout")));
    root.add("info", WidgetDesc::of("Layout")
                         .add("main", WidgetDesc::of("Layout"))
                         .add("m", WidgetDesc::of("Layout")));
    root.add("alert", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    root.add("info_streng", panelTree(false));
    root.add("info_update", panelTree(false, true));
    root.add("info_break", panelTree(true));
    root.add("top", WidgetDesc::of("ImageView")
                        .add("back_btn", WidgetDesc::of("Button")
                                             .func(backList::makeHandler(
                                                 [](const backList::TouchArgs& args) {
                                                     onBack(args.event);
                                                 }))
                                             .effect("system_02"))
                        .add("guide", WidgetDesc::of("ImageView"))
                        .add("label", WidgetDesc::of("Label")));
    return root;
}

// The grid stands on the tab bar, below the preview panels (its parent spans the screen from its
// lower left corner): centred on the screen as the loader puts it, it would lie over the slots.
void placeGrid() {
    const ui::WidgetPtr& gridRoot = grid::state().grid.widget.obj;
    if (!gridRoot) return;
    // Lifts the root by its anchor's share of its height, so that its lower edge lands on 100: a
    // root 398 high with anchor 0.5 is placed at 100 + 199 = 299. The horizontal position is kept.
    gridRoot->setPosition(gridRoot->position().x,
                          kTabBarHeight + gridRoot->anchorPoint().y * gridRoot->contentSize().height);
}

void clearPanelTexts(int view) {
    for (const char* field : {"skill_name", "skill_lv", "percent"})
        setText(panelField(view, field), "");
}

// What every view switch does after its own settings.
void switchTo(int view) {
    State& s = state();
    // Set before the rest, because removeAll derives the marks from it and updateInfo picks the
    // panel by it.
    s.view = view;
    // The slots empty with every switch, so neither view keeps an automatic choice to offer.
    setAutoButton(1, false);
    setAutoButton(3, false);
    placePanels(view);
    setText(screen().at("top/label"), textOf(view).title);
    showAlert(true, textOf(view).mainHint);
    // View 1 turns both on, view 2 keeps the first alone, view 3 turns both off.
    grid::settings().isBadgeType2 = view != 3;
    grid::settings().isBadgeType3 = view == 1;
    if (grid::isOpen()) grid::state().host.view = view;
    removeAll();
    // Sent once the slots are empty, so the guide sees the new state and takes its hand off the
    // start button.
    logic::event::pushEvent("STRENG_GUIDE_CHANGE");
    refreshGrid(false);
}

}  // namespace

NodePtr create(const NodePtr& parent, const std::any& parentModule, bool onlyWidget) {
    State& s = state();
    if (s.this_) exit();
    // Input stays shut until onEnter opens it; the views, taps and the back button test this flag.
    s.touchFlag = false;
    s.parent = parent;
    s.parentModule = parentModule;
    s.onlyWidget = onlyWidget;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZ, onlyWidget);
    subWidget().this_ = s.this_;
    // Before any listener is added below, so each is tied to this root and ended by exit.
    screen().life.attach(s.this_);
    // Loaded hidden; onEnter shows it and plays the entrance.
    s.this_->setVisible(false);
    s.view = 1;
    const double extra = globals::state().Screen.height - kDesignHeight;
    if (const ui::WidgetPtr back = screen().at("back")) {
        const auto size = back->contentSize();
        back->setContentSize(size.width, size.height + extra);
    }
    // The title bar, the slots, the hint strip and the preview panels keep their distance from
    // the top of the grown root: left where the layout puts them, the grid below them, which takes
    // the extra height, would lie under them on a taller screen.
    for (const char* path : {"top", "info", "alert", "info_streng", "info_update", "info_break"}) {
        if (const ui::WidgetPtr node = screen().at(path))
            node->setPosition(node->position().x, node->position().y + extra);
    }
    if (const ui::WidgetPtr guideButton = screen().at("top/guide")) {
        guideButton->setTouchEnabled(true);
        guideButton->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp)
                guide::core::checkAndOpenGuide(guide::conf::EVENT::openBadgeStreng);
        });
    }

    // The marks must stand before the grid is created, as they tell which badges it may offer.
    marksAtCreate();

    grid::settings() = grid::Settings{true, true, true};
    grid::Host host;
    host.this_ = s.this_;
    host.badgetClick = [](std::int64_t id) { badgetClick(id); };
    host.badgeDisabledClick = [](std::int64_t id) { badgeDisabledClick(id); };
    host.onCloseBadgeInfo = [] { onCloseBadgeInfo(); };
    host.view = s.view;
    grid::create(parent, std::move(host), kGridOffset, onlyWidget);
    // Needs the grid's root, so it follows grid::create.
    placeGrid();
    grid::setBadgeListBtn("强化", [](const backList::TouchArgs& args) {
        if (args.event == "releaseUp") onStart();
    });

    backList::setBackScene(screen().back);
    showGold();
    screen().life.listen("OPEN_FUNCTION_CHANGE",
                         [](const std::vector<Json>&) { onOpenFunctionChange(); });
    screen().life.listen("STRENG_GUIDE_CHANGE", [](const std::vector<Json>&) { onGuideChange(); });
    screen().life.listen("GOLD_CHANGE", [](const std::vector<Json>&) { showGold(); });
    screen().life.listen("LOADINGMIN_CHANGE", [](const std::vector<Json>&) { onSpinnerChange(); });
    // Called once by hand, since whatever changed before the listeners were added sent no event to
    // them.
    onOpenFunctionChange();
    onGuideChange();

    placePanels(1);
    for (int view = 1; view <= 3; ++view) clearPanelTexts(view);
    setAutoButton(1, false);
    setAutoButton(3, false);
    setText(screen().at("top/label"), textOf(1).title);
    removeAll();
    logic::event::pushEvent("STRENG_GUIDE_CHANGE");
    refreshGrid(false);
    showAlert(true, textOf(1).mainHint);
    main::refreshBadgeStateNum();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    if (!s.this_) return;
    s.this_->setVisible(true);
    main::showBadgePanel(1, [] { onStrengView(); }, [] { onUpdateView(); }, [] { onBreakView(); });
    main::changeBadgeButton("streng");
    main::hideTopPanel();
    // Wraps the caller's function so that input opens first. It goes to the title bar's entrance,
    // or runs directly when there is no bar, so the workshop does not stay shut.
    auto open = [func = std::move(func)] {
        state().touchFlag = true;
        if (func) func();
    };
    if (const ui::WidgetPtr bar = screen().at("top")) {
        tool::setBackButtonAndEnter(bar, screen().at("top/label"), std::move(open));
    } else {
        open();
    }
    if (const ui::WidgetPtr panel = screen().at("info_streng")) {
        // Starts 640 to the right and slides to 0 in 0.1 s. This is the panel of view 1, the view
        // create chose.
        panel->setPosition(640, panel->position().y);
        panel->runAction(action::easeOut(action::moveTo(0.1, {0, panel->position().y}), 2));
    }
    for (const char* path : {"back", "alert"}) {
        if (const ui::WidgetPtr node = screen().at(path)) {
            node->setOpacity(0);
            node->runAction(action::fadeTo(0.5, 255));
        }
    }
    if (const ui::WidgetPtr back = screen().at("back")) {
        // The place is kept before the background is moved 1000 up, so the 0.2 s move ends where
        // the layout had it.
        const auto place = back->position();
        back->setPosition(place.x, place.y + 1000);
        back->runAction(action::moveTo(0.2, place));
    }
    grid::onEnter(0.2);
}

void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    if (const ui::WidgetPtr bar = screen().at("top")) {
        const auto place = bar->position();
        // The caller's function hangs on the bar's 0.3 s move: it runs once that is over, or at
        // once when there is no bar. Nothing is freed here; that is left to exit.
        bar->runAction(action::sequence(
            {action::easeIn(action::moveTo(0.3, {place.x, place.y - 200}), 2),
             action::callFunc([func = std::move(func)] {
                 if (func) func();
             })}));
    } else if (func) {
        func();
    }
    for (const char* path : {"info", "alert"}) {
        if (const ui::WidgetPtr node = screen().at(path)) node->setVisible(false);
    }
    for (const char* path : kPanels) {
        if (const ui::WidgetPtr panel = screen().at(path)) {
            // A relative move for the three panels: the shown one goes from 0 to -640, the parked
            // ones from -640 to -1280, out of sight throughout.
            panel->runAction(action::moveBy(0.3, {kPanelAway, 0}));
        }
    }
    if (const ui::WidgetPtr back = screen().at("back")) {
        back->runAction(action::fadeTo(0.5, 0));
        back->runAction(action::moveBy(0.2, {0, 1000}));
    }
    grid::onExit(0.2);
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    // Timers and listeners end first, so an event sent during the teardown does not reach a
    // half-closed workshop. The pending request, the open sub-screen, the slots and the grid
    // follow while the root still exists, and the root goes near the end.
    screen().life.exit();
    kit::exit(request());
    if (subHost().subWidget) {
        // A sub-screen is closed by its own exit before its host disappears; the pointer is then
        // emptied so it is not closed twice.
        if (subHost().subWidget->exit) subHost().subWidget->exit();
        subHost().subWidget = nullptr;
    }
    subHost().timers.cancelAll();
    clean();
    grid::exit();
    backList::removeList(screen().back);
    main::showTopPanel();
    if (s.this_) s.this_->stopAllActions();
    screen().dropRoot();
    subWidget().this_.reset();
    s.parentModule.reset();
    s.parent.reset();
    s.touchFlag = false;
}

// A module opens over the workshop; null closes the one that is open.
void createSubWidget(::scene::sceneManager::SubWidgetModule* m, const std::vector<std::any>& info) {
    State& s = state();
    if (!s.this_) return;
    // Written on each call, because the parent may differ from the one of an earlier opening.
    subHost().parent = s.parent;
    subHost().hostModule = std::any(&subWidget());
    subHost().hostRoot = [] { return state().this_; };
    subHost().setTouchEnabled = [](bool flag) { setTouchEnabled(flag); };
    if (m) {
        // The grid is not a child of the workshop's root, so it is hidden while the sub-screen is
        // up and shown again on closing.
        if (grid::isOpen() && grid::state().grid.this_) grid::state().grid.this_->setVisible(false);
        kit::openSub(subHost(), *m, info);
    } else {
        kit::closeSub(subHost());
        if (grid::isOpen() && grid::state().grid.this_) grid::state().grid.this_->setVisible(true);
    }
}

// ---- Views --------------------------------------------------------------------------------------

void onStrengView() {
    // A switch empties the slots, so it is refused while input is shut; the other two views follow
    // the same rule.
    if (!state().this_ || !state().touchFlag) return;
    switchTo(1);
}

void onUpdateView() {
    if (!state().this_ || !state().touchFlag) return;
    switchTo(2);
}

void onBreakView() {
    if (!state().this_ || !state().touchFlag) return;
    switchTo(3);
}

// ---- Slots --------------------------------------------------------------------------------------

void badgetClick(std::int64_t id) {
    State& s = state();
    if (!s.this_ || !s.touchFlag) return;
    // Awakening picks its materials by its own rules, so its taps do not go through place.
    if (s.view == 2) {
        badgetClickUpdate(id);
        return;
    }
    place(id, false);
}

// Takes a badge out of its slot. An id that is in no slot changes nothing, yet the guide event is
// still sent.
void badgeDisabledClick(std::int64_t id) {
    State& s = state();
    if (!s.this_ || !s.touchFlag) return;
    removeBadge(id);
    logic::event::pushEvent("STRENG_GUIDE_CHANGE");
}

void onCloseBadgeInfo() {
    if (!state().this_) return;
    // Puts the tab bar back with the three view actions, as onEnter did.
    main::showBadgePanel(1, [] { onStrengView(); }, [] { onUpdateView(); }, [] { onBreakView(); });
}

// Empties the slots and blanks the preview. With flag set, the marks and the grid are left alone,
// for a caller that sees to them itself.
void removeAll(bool flag) {
    State& s = state();
    removeCells();
    if (!flag) {
        for (const auto& [id, record] : data().BadgeList) {
            badgeMarks::Marks& m = badgeMarks::of(id);
            // Undoes marksForMain: team and group no longer matter without a main badge, and the
            // level cap of 1 bars a badge in view 1 alone.
            m.isDisabled = s.view == 1 && maxLevelIsOne(record);
            m.isLocked = false;
        }
        refreshGrid(false);
    }
    updateInfo();
}

// Drops cells and claims without marks, redraw or preview, which suits exit, where the screen is
// about to go.
void clean() {
    removeCells();
    state().claims.clear();
}

// The main badge's id comes first, in the order of the slots; an empty list gives an empty result.
std::vector<std::int64_t> slotIds() {
    std::vector<std::int64_t> ids;
    for (const Slot& slot : state().list) ids.push_back(slot.id);
    return ids;
}

void showAlert(bool flag, const std::string& text) {
    if (!state().this_) return;
    if (const ui::WidgetPtr strip = screen().at("alert")) strip->setVisible(flag);
    setText(screen().at("alert/label"), text);
}

void updateInfo() {
    State& s = state();
    if (!s.this_) return;
    const int view = s.view;
    if (view == 2) {
        const std::optional<std::int64_t> main = mainId();
        // Without a main badge the preview gets a null record. This branch returns early and
        // leaves needGold as the last other view set it.
        const preview::Panel panel = preview::awakeningPanelOf(main ? recordOf(*main) : nullptr);
        setText(panelField(2, "gold"), std::to_string(panel.gold));
        setText(panelField(2, "skill_name"), panel.skillName);
        setText(panelField(2, "skill_lv"), panel.skillLv);
        if (const auto old =
                std::dynamic_pointer_cast<ui::LabelAtlas>(panelField(2, "quality_old")))
            old->setString(panel.qualityOld);
        if (const auto now =
                std::dynamic_pointer_cast<ui::LabelAtlas>(panelField(2, "quality_now")))
            now->setString(panel.qualityNow);
        return;
    }
    std::vector<const Json*> materials;
    // A material no longer owned goes in as null, so the vector keeps one entry per material slot.
    for (const std::int64_t id : materialIds()) materials.push_back(recordOf(id));
    const std::optional<std::int64_t> main = mainId();
    const preview::Panel panel =
        preview::panelOf(view, main ? recordOf(*main) : nullptr, materials);
    // Kept besides being shown, so the price can be read from the state without computing the
    // preview again.
    s.needGold = panel.gold;
    setText(panelField(view, "lv_old"), panel.lvOld);
    setText(panelField(view, "lv_new"), panel.lvNew);
    setText(panelField(view, "gold"), std::to_string(panel.gold));
    if (const auto bar =
            std::dynamic_pointer_cast<ui::LoadingBar>(panelField(view, "expbar_bg/expbar")))
        bar->setPercent(panel.expPercent);
    setText(panelField(view, "atk_new"), panel.atk);
    setText(panelField(view, "phy_new"), panel.phy);
    setText(panelField(view, "def_new"), panel.def);
    setText(panelField(view, "percent"), panel.percent);
    const ui::WidgetPtr name = panelField(view, "skill_name");
    const ui::WidgetPtr level = panelField(view, "skill_lv");
    if (name) {
        name->setText(panel.skillName);
        // Back to full size first, or a short name would stay shrunk from a longer one before it.
        name->setScale(1);
        const double width = name->contentSize().width;
        // A name 200 wide is scaled by 140 / 200 = 0.7 and the level text moves to 140 past its
        // position; one 90 wide keeps its size and the level text stands at 90.
        if (width > kSkillNameWidth) name->setScale(kSkillNameWidth / width);
        if (level) {
            level->setPosition(name->position().x + std::min(width, kSkillNameWidth),
                               level->position().y);
        }
    }
    setText(level, panel.skillLv);
    if (view == 3) {
        for (int n = 1; n <= 5; ++n) {
            // With 3 breaks the marks 1 to 3 show and 4 and 5 are hidden; without a main badge
            // none shows.
            if (const ui::WidgetPtr mark = panelField(3, "break" + std::to_string(n)))
                mark->setVisible(main && n <= panel.breaks);
        }
    }
}

void setTouchEnabled(bool enabled) {
    // A refusal of the request that waits: the gate opens and its spinner closes.
    if (enabled && kit::waiting(request())) kit::refused(request());
    // Written last, so the caller's value stands whatever the refusal did to the flag.
    state().touchFlag = enabled;
}

void onBack(const std::string& event) {
    if (event != "releaseUp") return;
    State& s = state();
    if (!s.this_ || !s.touchFlag) return;
    // The strengthening lesson must be finished before the screen can be left; until then the back
    // button, the back key's action and the guide's step end in this notice.
    if (!of::isGuideFinished(kStrengFinish)) {
        alert::create("请先完成「强化幻神引导」");
        return;
    }
    main::hideBadgePanel();
    main::showTopPanel();
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kStrengBackBtn));
    backList::removeList(screen().back);
    // The pointer form of any_cast answers null for another type instead of throwing, so each kind
    // of opener can be tried in turn: a sub-screen host, then the team hub, and last the main hub.
    if (kit::SubHost** host = std::any_cast<kit::SubHost*>(&s.parentModule); host && *host) {
        kit::closeSub(**host);
        return;
    }
    // The team hub takes its hosted screen back and shows its menu again.
    if (const auto* hub = std::any_cast<::scene::sceneManager::SubWidgetModule*>(&s.parentModule);
        hub && *hub == &team2::subWidget()) {
        team2::createSubWidget(nullptr);
        return;
    }
    // The hub: its middle empties, which plays nothing; the workshop plays its exit first.
    onExit([] { main::createSubWidget(nullptr); });
}

void reset() {
    exit();
    // exit returns at once when no screen is open, so the steps below repeat the clearing for that
    // case too.
    screen().life.exit();
    kit::exit(request());
    subHost().timers.cancelAll();
    subHost().subWidget = nullptr;
    // Replaces the contents of the shared state in place, so references from state() stay valid.
    state() = State{};
    forcedOpen() = false;
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeStreng
