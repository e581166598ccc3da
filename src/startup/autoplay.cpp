#include "startup/autoplay.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/core.h"
#include "scene/battle/scene.h"
#include "battle/swapLogic.h"
#include "common/system/core.h"
#include "scene/login/serverlist.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "platform/resets.h"
#include "common/template/gamedata.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "scene/alert.h"
#include "scene/arena.h"
#include "scene/arenaConfirm.h"
#include "scene/arenaResult.h"
#include "scene/backList.h"
#include "scene/badgeChoose.h"
#include "scene/badgeList.h"
#include "scene/badgeStreng.h"
#include "scene/badge_info.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/bigCity.h"
#include "scene/effectPanel.h"
#include "scene/guideDialogue.h"
#include "scene/guidePlot.h"
#include "scene/homepage2.h"
#include "scene/main.h"
#include "scene/newCreate.h"
#include "scene/newGuide.h"
#include "scene/pveJudgeResult.h"
#include "scene/pveResult.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/team2.h"
#include "scene/teamConfirm.h"
#include "scene/teamGroup2.h"
#include "scene/tool_guide.h"
#include "startup/autoplayBattle.h"
#include "widget/scrollListV2.h"

namespace autoplay {

namespace {

namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace core = common::system::core;
namespace SceneType = scene::sceneManager::SceneType;
using engine::NodePtr;

// A control as the player knows it: what it is, the screen instance it belongs to (held weakly,
// as above) and a part (the intro's segment, the story's line).
struct Identity {
    std::string what;
    engine::NodeWeak instance;
    long long part = 0;

    bool same(const Identity& other) const {
        const NodePtr mine = instance.lock();
        return what == other.what && part == other.part && mine && mine == other.instance.lock();
    }
};

// How far the route from the hub has come: the campaign's next point, then (when the result
// leads on to the chapter list, as a player with a chapter to go to has it) an arena round.
enum class Leg { wayIn, campaign, afterCampaign, arena, afterArena };

// A new player's trip to the team hub before its first point: one strengthening in the badge
// workshop (the guided pair: a badge of the guide's main template and one of its material), then
// the main team's first two slots swapped in the team editor and saved.
struct Trip {
    bool started = false;
    bool done = false;
    std::int64_t mainBadge = 0;
    std::int64_t material = 0;
    std::int64_t expBefore = 0;
    std::int64_t levelBefore = 0;
    bool strengthened = false;
    std::int64_t team = 0;          // the team the editor showed first
    std::int64_t swapped[2] = {};   // its first two badges as they were
    bool saveAsked = false;         // the editor's back was tapped after the swap
    bool saved = false;             // the server's answer to the save arrived
};

struct Player {
    bool started = false;
    bool playing = false;
    bool finished = false;
    Leg leg = Leg::wayIn;
    bool newPlayer = false;  // the way in went through the creation screen
    double lastBack = -1;  // the clock at the route's last back-key press
    std::string lastScreen;
    // The roots already announced: held weakly, so a new screen at a freed one's address counts.
    std::vector<engine::NodeWeak> announced;
    double clock = 0;  // game seconds seen by the frame entry
    // The control waiting for its tap: what it is, and since when it is ready.
    std::optional<Identity> waiting;
    double readySince = 0;
    std::vector<Identity> tapped;  // the controls tapped
    Trip trip;
    int dialogueTaps = 0;          // taps on guide dialogues, each line its own
    double lastDialogueTap = -1;
    engine::TimerHandle entry = 0;
    logic::event::ListenerRef teamAnswer;  // the server's answers to team saves
};

Player& player() {
    static Player p;
    return p;
}

// A control to tap: what it is (a name and the instance it belongs to) and its node.
struct Target {
    Identity identity;
    NodePtr node;
};

Identity instanceOf(const std::string& what, const NodePtr& instance, long long part = 0) {
    return Identity{what, instance, part};
}

bool wasTapped(const Identity& identity) {
    for (const Identity& done : player().tapped)
        if (done.same(identity)) return true;
    return false;
}

// The node takes touches where a finger would land: visible up to the stage and touch-enabled.
bool takesTouches(const NodePtr& node) {
    if (!node || !node->isRunning() || !node->isTouchEnabled()) return false;
    for (const engine::Node* at = node.get(); at; at = at->parent())
        if (!at->isVisible()) return false;
    return true;
}

void announce(const std::string& screen, const NodePtr& root) {
    Player& p = player();
    if (!root) return;
    for (const engine::NodeWeak& seen : p.announced)
        if (seen.lock() == root) return;
    p.announced.push_back(root);
    p.lastScreen = screen;
    core::print("== at " + screen);
}

bool atHub() {
    return scene::main::isLive() &&
           scene::main::state().subWidget == scene::main::widgetModule("homepage") &&
           scene::homepage2::isOpen();
}

// The screens of the team road: the team confirmation before a campaign battle.
void announceTeamScreens() {
    if (scene::teamConfirm::isOpen())
        announce("the team confirmation", scene::teamConfirm::state().this_);
    if (scene::team2::isOpen()) announce("the team hub", scene::team2::state().this_);
    if (scene::badgeStreng::isOpen() && scene::badgeStreng::state().this_)
        announce("the badge workshop", scene::badgeStreng::state().this_);
}

const std::string& pointName(std::int64_t point) {
    static std::string none;
    static std::string name;
    const common::template_::templateRow* row =
        common::template_::gamedata::row("battlePoint", point);
    if (!row) return none;
    name = row->text("name");
    return name;
}

// The screens of the route from the hub, each announced once per opening.
void announceRoute() {
    namespace chapters = scene::battlequest;
    namespace points = scene::battleChapter;
    Player& p = player();
    if (chapters::isOpen() && chapters::state().mainLineShown &&
        !chapters::state().mainList.empty() && !points::isOpen()) {
        const chapters::MainEntry& newest = chapters::state().mainList.front();
        const bool arriving = chapters::state().holding || chapters::state().arrival;
        announce(arriving ? "the chapter list: chapter " + std::to_string(newest.data.id()) +
                                (newest.newFlag ? " new" : "")
                          : "the chapter list",
                 chapters::state().this_);
    }
    if (points::isOpen() && !points::state().btnList.empty()) {
        announce("the point list: chapter " + std::to_string(points::fields().groupId),
                 points::state().this_);
    }
    if (scene::pveJudgeResult::isOpen())
        announce("the star popup", scene::pveJudgeResult::state().this_);
    if (scene::pveResult::isOpen()) {
        const std::optional<std::int64_t> point = scene::pveResult::state().record.pveId;
        announce("the campaign result: " + (point ? pointName(*point) : std::string()),
                 scene::pveResult::state().this_);
        if (p.leg == Leg::campaign) p.leg = Leg::afterCampaign;
    }
    if (scene::arena::isOpen() && !scene::arena::state().slot.child) {
        announce("the arena", scene::arena::state().this_);
    }
    if (scene::arenaConfirm::isOpen()) {
        announce("the arena confirmation", scene::arenaConfirm::state().this_);
    }
    if (scene::arenaResult::isOpen()) {
        const bool won = scene::arenaResult::state().result.value("succeed", 0) == 1;
        announce(std::string("the arena result: ") + (won ? "won" : "lost"),
                 scene::arenaResult::state().this_);
        if (p.leg == Leg::arena) p.leg = Leg::afterArena;
    }
}

void announceScreens() {
    const std::optional<int> current = scene::sceneManager::currentScene();
    if (current == SceneType::newCreate) {
        announce("the creation screen", scene::newCreate::root());
        player().newPlayer = true;
    }
    if (current == SceneType::newGuide) {
        announce("the first-run intro", scene::newGuide::root());
        if (scene::guidePlot::reading()) announce("the story", scene::guidePlot::root());
    }
    if (atHub()) announce("the hub: home page", scene::main::state().this_);
    announceRoute();
    announceTeamScreens();
}

ui::WidgetPtr boundAt(scene::tool::WidgetDesc& tree, std::string_view path) {
    scene::tool::WidgetDesc* node = tree.at(path);
    return node ? node->obj : nullptr;
}

NodePtr bottomBar(const char* name) {
    return boundAt(scene::main::state().bottomWidget, std::string("bottom_panel/") + name);
}

// A point of the node that a touch reaches: its centre, or else the first of a few points across
// it (a grid cell partly under the grid's sort button is tapped where it shows). None while the
// node is wholly covered (or slides in under another).
std::optional<engine::Vec2> visiblePoint(const engine::Node& node) {
    const engine::Vec2 centre = ui::testing::centreOf(node);
    if (ui::hitTest(centre) == &node) return centre;
    constexpr int kSteps = 4;
    const engine::Rect bounds = node.worldBounds();
    for (int row = 1; row < kSteps; ++row) {
        for (int column = 1; column < kSteps; ++column) {
            const engine::Vec2 point{bounds.x + bounds.width * column / kSteps,
                                     bounds.y + bounds.height * row / kSteps};
            if (ui::hitTest(point) == &node) return point;
        }
    }
    return std::nullopt;
}

// A control of the route once a touch would reach it and it was not tapped in this opening.
std::optional<Target> ready(const std::string& what, const NodePtr& instance, const NodePtr& node,
                            long long part = 0) {
    const Identity identity = instanceOf(what, instance, part);
    if (!takesTouches(node) || wasTapped(identity)) return std::nullopt;
    if (!visiblePoint(*node)) return std::nullopt;
    return Target{identity, node};
}


// ---- The team trip ------------------------------------------------------------------------------

const Json* ownedBadge(std::int64_t id) {
    const logic::userdata::IdRecordMap& badges = logic::userdata::data().BadgeList;
    const auto found = badges.find(id);
    return found == badges.end() ? nullptr : &found->second;
}

std::int64_t wholeField(const Json& record, const char* field) {
    const Json value = record.is_object() ? record.value(field, Json()) : Json();
    return value.is_number_integer() ? value.get<std::int64_t>() : 0;
}

std::int64_t badgeLevel(const Json& record) {
    return logic::countLv::getBadgeLv(wholeField(record, "tid"), wholeField(record, "exp"),
                                      record.value("breakTime", Json()),
                                      record.value("limitBreak", Json()))
        .lv;
}

// The grid cell showing a badge (the workshop's grid, or the picker's list), null while none does.
template <typename Record>
NodePtr cellOf(const std::shared_ptr<widget::scrollListV2::ScrollListV2>& scroll,
               std::int64_t id) {
    if (!scroll) return nullptr;
    for (const auto& [handle, entry] : scroll->records) {
        const Record* held = entry ? std::any_cast<Record>(&entry->record) : nullptr;
        if (!held) continue;
        if constexpr (std::is_same_v<Record, std::int64_t>) {
            if (*held == id) return entry->obj;
        } else {
            if (held->kind == scene::badgeChoose::Entry::badge && held->id == id) return entry->obj;
        }
    }
    return nullptr;
}

const Json& teamBadges(std::int64_t team) {
    static const Json none = Json::array();
    const logic::userdata::IdRecordMap& teams = logic::userdata::data().newTeamList;
    const auto found = teams.find(team);
    if (found == teams.end() || !found->second.is_object()) return none;
    const auto badges = found->second.find("badgeList");
    return badges != found->second.end() && badges->is_array() ? *badges : none;
}

std::int64_t slotBadge(const Json& badges, std::size_t slot) {
    return slot < badges.size() && badges[slot].is_number_integer()
               ? badges[slot].get<std::int64_t>()
               : 0;
}

// The workshop's pair, from the badges held when the trip starts: the first of the guide's main
// templates and the first of its material.
void planTrip(Trip& trip) {
    trip.started = true;
    const guide::openFunction::Conf& conf = guide::openFunction::CONF();
    for (const auto& [id, record] : logic::userdata::data().BadgeList) {
        const std::int64_t tid = wholeField(record, "tid");
        if (!trip.mainBadge && conf.BADGE_STRENG_MAIN.count(tid)) trip.mainBadge = id;
        if (!trip.material && tid == conf.BADGE_STRENG_MATERIAL) trip.material = id;
    }
    if (!trip.mainBadge || !trip.material) {
        core::print("autoplay: no badges for the workshop; no strengthening on the team trip");
        trip.strengthened = true;
    }
}

// The workshop: the main badge's cell, the material's, start; once the result has played (the
// celebration and the badge page, whose taps are the celebration's) the new level is printed and
// the workshop's back tapped.
std::optional<Target> workshopTarget() {
    namespace streng = scene::badgeStreng;
    Trip& trip = player().trip;
    streng::State& s = streng::state();
    if (!s.this_) return std::nullopt;
    if (trip.strengthened) {
        // Back by the back button; while no touch reaches it, or after its tap left the workshop
        // open, by the back key, a press a second.
        if (std::optional<Target> back =
                ready("workshop back", s.this_, boundAt(s.widget, "top/back_btn")))
            return back;
        Player& p = player();
        if (s.touchFlag && p.clock - p.lastBack >= 1) {
            p.lastBack = p.clock;
            scene::backList::goBackScene();
        }
        return std::nullopt;
    }
    if (scene::badge_info::isOpen() || scene::effectPanel::layer() || !s.touchFlag)
        return std::nullopt;
    const Identity start = instanceOf("workshop start", s.this_);
    if (wasTapped(start)) {
        const Json* main = ownedBadge(trip.mainBadge);
        if (scene::kit::waiting(streng::request()) || !main ||
            wholeField(*main, "exp") <= trip.expBefore || s.list.size() != 1)
            return std::nullopt;
        trip.strengthened = true;
        core::print("== badge strengthened: Lv " + std::to_string(trip.levelBefore) + " -> " +
                    std::to_string(badgeLevel(*main)));
        return std::nullopt;
    }
    const std::vector<std::int64_t> slots = streng::slotIds();
    const std::shared_ptr<widget::scrollListV2::ScrollListV2> grid =
        scene::badgeList::isOpen() ? scene::badgeList::state().grid.scroll : nullptr;
    if (slots.empty()) {
        return ready("workshop cell", s.this_, cellOf<std::int64_t>(grid, trip.mainBadge),
                     trip.mainBadge);
    }
    if (slots.size() < 2) {
        return ready("workshop cell", s.this_, cellOf<std::int64_t>(grid, trip.material),
                     trip.material);
    }
    const Json* main = ownedBadge(trip.mainBadge);
    if (!main) return std::nullopt;
    trip.expBefore = wholeField(*main, "exp");
    trip.levelBefore = badgeLevel(*main);
    // The grid's start, above its list (the panel's own lies under the hub's badge tab bar).
    return ready(start.what, s.this_,
                 scene::badgeList::isOpen()
                     ? boundAt(scene::badgeList::state().grid.widget, "badgelist_bg/btn")
                     : nullptr);
}

// The team editor on the main team's page: slot 1, the picker's cell of slot 2's badge (the two
// swap), then the editor's back, which saves the team.
std::optional<Target> editorTarget() {
    namespace editor = scene::teamGroup2;
    Trip& trip = player().trip;
    editor::State& e = editor::state();
    if (!e.this_) return std::nullopt;
    if (trip.team == 0) {
        trip.team = e.currentTeam;
        const Json& badges = teamBadges(trip.team);
        trip.swapped[0] = slotBadge(badges, 0);
        trip.swapped[1] = slotBadge(badges, 1);
        if (!trip.swapped[0] || !trip.swapped[1]) {
            core::print("autoplay: team", trip.team, "has no two badges to swap");
            trip.saved = true;
        }
    }
    if (trip.saved || trip.saveAsked) {
        return ready("editor back", e.this_, boundAt(e.widget, "top/back_btn"));
    }
    if (scene::badgeChoose::isOpen()) {
        const scene::badgeChoose::State& picker = scene::badgeChoose::state();
        return ready("picked badge", picker.grid.this_,
                     cellOf<scene::badgeChoose::Entry>(picker.grid.scroll, trip.swapped[1]));
    }
    if (e.slot.child || e.currentTeam != trip.team) return std::nullopt;
    const Json& badges = teamBadges(trip.team);
    if (slotBadge(badges, 0) == trip.swapped[1] && slotBadge(badges, 1) == trip.swapped[0]) {
        std::optional<Target> back = ready("editor back", e.this_, boundAt(e.widget, "top/back_btn"));
        if (back) trip.saveAsked = true;
        return back;
    }
    const std::size_t page = static_cast<std::size_t>(trip.team);
    if (page >= e.pageList.size() || !e.pageList[page].team_list) return std::nullopt;
    const NodePtr slot = e.pageList[page].team_list->childByName("charBg_1");
    const NodePtr head = slot ? slot->childByName("head") : nullptr;
    // A slot showing a held badge takes the tap on its head.
    return ready("editor slot 1", e.this_, head && takesTouches(head) ? head : slot);
}

// The trip from the hub: the team button, the team hub's second button (the workshop), its first
// (the team editor), then on by the battle tab.
std::optional<Target> teamTripTarget() {
    Player& p = player();
    Trip& trip = p.trip;
    if (scene::badgeStreng::isOpen() && scene::badgeStreng::state().this_) return workshopTarget();
    if (scene::teamGroup2::isOpen()) return editorTarget();
    if (scene::team2::isOpen()) {
        const scene::team2::State& hub = scene::team2::state();
        if (hub.slot.child || hub.slot.moving || hub.btnList.size() < 2) return std::nullopt;
        if (!trip.strengthened) return ready("team hub workshop", hub.this_, hub.btnList[1].obj);
        if (!trip.saveAsked && !trip.saved)
            return ready("team hub editor", hub.this_, hub.btnList[0].obj);
        if (!trip.saved) return std::nullopt;  // the save's answer is awaited
        trip.done = true;
        p.leg = Leg::campaign;
        return std::nullopt;
    }
    if (atHub()) {
        if (!trip.started) planTrip(trip);
        return ready("team button", scene::main::state().this_, bottomBar("team_btn"));
    }
    return std::nullopt;
}

// The route from the hub: the battle tab, the newest chapter, its new point, team confirmation's
// start, the battle (the battle player's), the star popup and every stage of the result; then,
// when the result leads on to the chapter list, the city's arena, its start, the confirmation's
// start, the battle and the result's back.
std::optional<Target> routeTarget() {
    namespace chapters = scene::battlequest;
    namespace points = scene::battleChapter;
    namespace result = scene::pveResult;
    Player& p = player();
    if (p.newPlayer && p.leg == Leg::wayIn && !p.trip.done) return teamTripTarget();
    if (scene::pveJudgeResult::isOpen()) {
        if (!scene::pveJudgeResult::state().mayClose) return std::nullopt;
        const NodePtr layout = boundAt(scene::pveJudgeResult::state().widget, "layout");
        return ready("star popup", layout, layout);
    }
    if (result::isOpen()) {
        if (const scene::tool::WidgetDesc* reward = result::rewardAlert()) {
            const NodePtr ok = reward->at("bg/ok_btn") ? reward->at("bg/ok_btn")->obj : nullptr;
            return ready("first-clear reward", ok, ok);
        }
        if (!result::state().started) return std::nullopt;
        // One tap a stage: it finishes the stage, and the last closes the screen.
        return ready("result", result::state().this_, result::state().this_,
                     result::state().stage);
    }
    if (scene::teamConfirm::isOpen()) {
        const NodePtr begin = boundAt(scene::teamConfirm::state().widget, "bottom_bar/begin");
        return ready("team confirmation start", scene::teamConfirm::state().this_, begin);
    }
    if (points::isOpen()) {
        if (points::state().btnList.empty()) return std::nullopt;
        if (p.leg == Leg::afterCampaign) {
            // The result led back to the point list: the route ends there, with the point it
            // opened (still arriving; the guide after the first point leads on from here).
            std::string opened;
            for (const points::Entry& entry : points::state().btnList) {
                if (entry.newFlag) opened += ", point " + std::to_string(entry.data.id()) + " new";
            }
            p.finished = true;
            p.playing = false;
            core::print("autoplay: at the point list" + opened +
                        "; the unattended player stops");
            return std::nullopt;
        }
        if (points::state().holding || points::state().arrival) return std::nullopt;
        for (const points::Entry& entry : points::state().btnList) {
            if (entry.newFlag) return ready("point", points::state().this_, entry.obj);
        }
        return std::nullopt;
    }
    if (chapters::isOpen() && chapters::state().mainLineShown) {
        if (chapters::state().holding || chapters::state().arrival) return std::nullopt;
        if (p.leg == Leg::afterCampaign) p.leg = Leg::arena;
        if (p.leg == Leg::arena) {
            // Home by the back key, as a player leaves the list: a press a second, as the top
            // handler may be a closed list's, which only takes itself off.
            if (p.clock - p.lastBack >= 1) {
                p.lastBack = p.clock;
                scene::backList::goBackScene();
            }
            return std::nullopt;
        }
        if (chapters::state().mainList.empty()) return std::nullopt;
        return ready("chapter", chapters::state().this_, chapters::state().mainList.front().obj);
    }
    if (scene::arenaResult::isOpen()) {
        return ready("arena back", scene::arenaResult::state().this_,
                     boundAt(scene::arenaResult::state().widget, "main_panel/back"));
    }
    if (scene::arenaConfirm::isOpen()) {
        return ready("arena start", scene::arenaConfirm::state().this_,
                     boundAt(scene::arenaConfirm::state().widget, "start_btn"));
    }
    if (scene::arena::isOpen() && !scene::arena::state().slot.child) {
        if (p.leg == Leg::afterArena) {
            p.finished = true;
            p.playing = false;
            core::print("autoplay: back at the arena; the unattended player stops");
            return std::nullopt;
        }
        return ready("arena hub start", scene::arena::state().this_,
                     boundAt(scene::arena::state().widget, "main_panel/start_btn"));
    }
    if (scene::bigCity::isOpen() && p.leg == Leg::arena) {
        return ready("arena building", scene::bigCity::state().this_,
                     boundAt(scene::bigCity::state().widget, "city_layout/god_building"));
    }
    if (atHub() && p.leg == Leg::arena) {
        return ready("city", scene::main::state().this_, bottomBar("comm_btn"));
    }
    // The lower bar's battle area leads to the tab after the one it shows (from the team hub home,
    // from home to the campaign): its tap is told apart by that tab.
    const long long tab = scene::main::isLive() ? scene::main::state().nowTab : 0;
    if (scene::team2::isOpen() && p.leg == Leg::campaign) {
        // Back from the team trip: home first, then on to the campaign.
        return ready("battle tab", scene::main::state().this_, bottomBar("touch_layout"), tab);
    }
    if (atHub() && (p.leg == Leg::wayIn || p.leg == Leg::campaign)) {
        p.leg = Leg::campaign;
        return ready("battle tab", scene::main::state().this_, bottomBar("touch_layout"), tab);
    }
    return std::nullopt;
}

// The guide's own controls, which a new player follows: a dialogue's lines (a tap each, not
// faster than its box takes them) and the copy of the control a guide overlay points at.
std::optional<Target> guideTarget() {
    Player& p = player();
    if (const NodePtr dialogue = scene::guideDialogue::this_()) {
        if (p.clock - p.lastDialogueTap < 0.8 || !takesTouches(dialogue)) return std::nullopt;
        return Target{instanceOf("guide dialogue", dialogue, p.dialogueTaps), dialogue};
    }
    const NodePtr layer = scene::tool::guideTouch();
    if (!layer || !layer->parent()) return std::nullopt;
    const NodePtr background = scene::kit::findDescendant(layer, "guideBackground");
    if (!background) return std::nullopt;
    for (const NodePtr& copy : background->children()) {
        if (copy->isTouchEnabled()) return ready("guide overlay", layer, copy);
    }
    return std::nullopt;
}

// The next control a new player would tap, when one is ready.
std::optional<Target> nextTarget() {
    if (const NodePtr box = scene::alert::this_()) {
        const ui::WidgetPtr ok = boundAt(scene::alert::widget(), "alert_bg/ok_btn");
        const Identity identity = instanceOf("box", box);
        if (takesTouches(ok) && !wasTapped(identity)) return Target{identity, ok};
        return std::nullopt;  // a box covers the screen
    }
    login::serverlist::State& select = login::serverlist::state();
    if (select.hasRoot && select.startButtonShown) {
        const ui::WidgetPtr start = boundAt(select.widget, "start_btn");
        const Identity identity = instanceOf("start", start);
        if (takesTouches(start) && !wasTapped(identity)) return Target{identity, start};
    }
    if (const NodePtr creation = scene::newCreate::root()) {
        for (const char* control : {"sex/nan/nan_1", "name/random/random_1", "name/sure/sure_1"}) {
            const ui::WidgetPtr node = scene::newCreate::bound(control);
            const Identity identity = instanceOf(control, creation);
            if (wasTapped(identity)) continue;
            if (takesTouches(node)) return Target{identity, node};
            break;  // the controls come in this order
        }
    }
    if (const NodePtr intro = scene::newGuide::root()) {
        const std::optional<int> waiting = scene::newGuide::waitingAfter();
        const ui::WidgetPtr surface = scene::newGuide::panel();
        if (waiting && takesTouches(surface)) {
            const Identity identity = instanceOf("intro", intro, *waiting);
            if (!wasTapped(identity)) return Target{identity, surface};
        }
    }
    if (scene::guidePlot::reading()) {
        const ui::WidgetPtr surface = scene::guidePlot::bound("bg");
        const Identity identity =
            instanceOf("story", scene::guidePlot::root(), scene::guidePlot::currentContent());
        if (takesTouches(surface) && !wasTapped(identity)) return Target{identity, surface};
    }
    if (scene::effectPanel::tapGateOpen()) {
        const NodePtr layer = scene::effectPanel::layer();
        const Identity identity = instanceOf("celebration", layer);
        if (layer && !wasTapped(identity)) return Target{identity, layer};
    }
    if (std::optional<Target> guided = guideTarget()) return guided;
    return routeTarget();
}

void tap(const Target& target) {
    Player& p = player();
    p.tapped.push_back(target.identity);
    if (target.identity.what == "guide dialogue") {
        ++p.dialogueTaps;
        p.lastDialogueTap = p.clock;
    }
    const engine::Vec2 at =
        visiblePoint(*target.node).value_or(ui::testing::centreOf(*target.node));
    ui::testing::press(at);
    ui::testing::release(at);
}

void playOnce() {
    Player& p = player();
    const std::optional<Target> target = nextTarget();
    if (!p.playing) return;  // the route ended
    if (!target) {
        p.waiting.reset();
        return;
    }
    if (!p.waiting || !p.waiting->same(target->identity)) {
        p.waiting = target->identity;
        p.readySince = p.clock;
        return;
    }
    if (p.clock - p.readySince < kSettleSeconds) return;
    p.waiting.reset();
    tap(*target);
}

}  // namespace

void look(double elapsed) {
    Player& p = player();
    p.clock += elapsed;
    announceScreens();
    // A battle on the screen is the battle player's.
    if (autoplayBattle::look(p.clock, p.playing)) return;
    if (p.playing) playOnce();
}

void start(bool playerOn) {
    Player& p = player();
    if (p.started) return;
    p.started = true;
    p.playing = playerOn;
    p.entry = engine::Director::instance().scheduler().schedule(look, 0);
    // The team trip's save is done when the server's answer for its team arrives.
    p.teamAnswer = logic::event::listen("ON_UPDATE_TEAM_OTHER", [](const std::vector<Json>& args) {
        Trip& trip = player().trip;
        if (!trip.saveAsked || trip.saved || args.empty() || args[0] != Json(trip.team)) return;
        trip.saved = true;
        core::print("== team saved: team " + std::to_string(trip.team));
    });
}

bool finished() { return player().finished; }

const std::string& lastScreen() { return player().lastScreen; }

void reset() {
    Player& p = player();
    if (p.entry != 0) engine::Director::instance().scheduler().unschedule(p.entry);
    if (p.teamAnswer) logic::event::unListen("ON_UPDATE_TEAM_OTHER", p.teamAnswer);
    p = Player{};
}

TAVO_RESET(reset);

}  // namespace autoplay
