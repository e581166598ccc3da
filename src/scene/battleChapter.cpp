/*
 * Lists the points of one chapter as scroll rows and turns a press on a row into team
 * confirmation, a level message or a purchase offer. `create` builds the hidden tree, makes the
 * scroll list and fills it; `onEnter` shows it and slides the rows in, `onExit` slides them out,
 * and `exit` ends the timers and drops the tree. All of them share the one `State`, whose `this_`
 * tells whether the list is open. Resting places are stored before anything moves, so that leaving
 * can start from them. When a new point is due, its row stays outside the list and the rows ignore
 * touch until the arrival has ended.
 */
#include "scene/battleChapter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/consume.h"
#include "common/template/gamedata.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/battlequest.h"
#include "scene/chapterList.h"
#include "scene/buy.h"
#include "scene/chat.h"
#include "scene/friendChoose.h"
#include "scene/judgeAlert.h"
#include "scene/kit.h"
#include "scene/kit_screen.h"
#include "scene/limitedQuest.h"
#include "scene/main.h"
#include "scene/teamConfirm.h"
#include "scene/tool_utils.h"

namespace scene::battleChapter {
namespace {

namespace core = common::system::core;
namespace gamedata = common::template_::gamedata;
namespace badges = common::template_::data::badge;
namespace points = common::template_::data::battlePoint;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace of = guide::openFunction;
using common::template_::templateRow;
using logic::userdata::data;
using kit::childOf;
using kit::setChildText;
using kit::showChild;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/battleChapter";
constexpr double kRowHeight = 130;
constexpr double kBlank = 30;
constexpr const char* kArrivalImage = "tvUI/kaiqi01.png";
constexpr std::int64_t kHalfCost = 2;  // the room bonus kind that halves the stamina cost
// Indexed by bonus kind minus one, so kind 2 shows `e_1`. `buildList` checks the range 1 to 4
// before indexing; a further mark needs that check widened too.
constexpr const char* kBonusMarks[] = {"e_0", "e_1", "e_2", "e_3"};

// The open list's timers and listeners, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    // Built on first use and kept for every later opening, so timers left in it have to be ended
    // by `exit`.
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

// What this opening has said about room data it cannot show.
kit::SaidOnce& said() {
    static kit::SaidOnce once;
    return once;
}

// The names are the ones looked up by path later, such as `scroll/btn_tmp` and `top_bar/label`.
// `btn_tmp` is cloned once per point and `judge` once per star, so renaming a node means changing
// its lookups too.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub().noSizeChange();
    WidgetDesc entry = WidgetDesc::of("Button");
    entry.add("new_img", WidgetDesc::of("ImageView"))
        .add("clear_img", WidgetDesc::of("ImageView"))
        .add("name", WidgetDesc::of("Label"))
        .add("event_number", WidgetDesc::of("Label"))
        .add("life_number", WidgetDesc::of("Label"))
        .add("label_process", WidgetDesc::of("Label"))
        .add("star_layout", WidgetDesc::of("Layout"))
        .add("img_arrow", WidgetDesc::of("ImageView"));
    for (const char* mark : kBonusMarks) entry.add(mark, WidgetDesc::of("ImageView"));
    root.add("scroll", WidgetDesc::of("ScrollView").add("btn_tmp", std::move(entry)));
    root.add("judge", WidgetDesc::of("ImageView").add("img", WidgetDesc::of("ImageView")));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    root.add("top_bar", WidgetDesc::of("ImageView")
                            .add("label", WidgetDesc::of("Label"))
                            .add("back_btn", WidgetDesc::of("Button")
                                                 .func(screen().back)
                                                 .effect("system_02"))
                            .add("guide_btn", WidgetDesc::of("Button")));
    return root;
}

bool inRoomPane() {
    // The pointer form of `any_cast` gives null for an empty host or one of another type, so a
    // host counts only when it was stored as exactly `SubWidgetModule*`.
    const auto* host = std::any_cast<SubWidgetModule*>(&state().host);
    if (!host || !*host) return false;
    return sceneManager::currentScene() == sceneManager::SceneType::chatScene;
}

// The room's special record, when the player is in a room that has one.
const logic::userdata::PveSpecialInfo* roomSpecial() {
    const auto& room = data().currentRoom;
    if (!room || !room->pveInfo) return nullptr;
    // Points into the user data itself: read it at once and don't keep it past a change of the
    // room.
    return &*room->pveInfo;
}

// ---- Marks ------------------------------------------------------------------------------------

void showAniEffect(Entry& entry) {
    entry.startAni = true;
    if (!entry.newFlag) return;
    chapterList::markNew(entry.obj, "new_img", entry.data.id(), of::CONF().PVE_QUEST_HAND_DIALOG,
                         kPveQuestNew);
}

// The arrival can shift the rows already listed, so the places taken by `buildList` are read again
// afterwards; `onExit` starts its moves from them. A row without a parent has no place in the list
// and keeps its old record.
void recordPlaces() {
    for (Entry& entry : state().btnList) {
        if (entry.obj && entry.obj->parent()) entry.pos = tool::getPosition(entry.obj);
    }
}

void setEntriesTouchable(bool touchable) {
    for (Entry& entry : state().btnList) entry.obj->setTouchEnabled(touchable);
}

// ---- The star row -----------------------------------------------------------------------------

void showPointJudge(Entry& entry) {
    const std::int64_t id = entry.data.id();
    const std::int64_t cleared = data().UserInfo.pvePointClear();
    const auto judged = data().pveJudge.find(id);
    // A point never judged gives nullopt rather than an empty text. The view looks into the map's
    // entry and serves only within this call; `starText` is kept as a string of its own.
    const std::optional<std::string_view> judge =
        judged == data().pveJudge.end() ? std::nullopt
                                        : std::optional<std::string_view>(judged->second);
    entry.starText = points::starText(id, cleared, judge);
    const points::starLine line = points::starLineOf(entry.data, cleared, judge);
    entry.stars = line.count;
    entry.lit = line.lit;
    const ui::WidgetPtr row = childOf(entry.obj, "star_layout");
    const ui::WidgetPtr templ = screen().at("judge");
    if (row && templ) {
        row->removeAllChildren();
        const double middle = row->contentSize().height / 2;
        // `count` stars are drawn and the first `lit` of them show their inner image: with a count
        // of 3 and 2 lit, `star_1` and `star_2` show it and `star_3` doesn't. `centres` must hold
        // at least `count` places.
        for (std::size_t i = 0; i < line.count; ++i) {
            const ui::WidgetPtr star = templ->clone();
            star->setName("star_" + std::to_string(i + 1));
            star->setVisible(true);
            star->setPosition(line.centres[i], middle);
            showChild(star, "img", i < line.lit);
            row->addChild(star);
        }
    }
    const ui::WidgetPtr arrow = childOf(entry.obj, "img_arrow");
    if (!arrow) return;
    arrow->setTouchEnabled(line.count > 0);
    if (line.count == 0) return;
    // The listener outlives this call, while `entry` is a local of `buildList` that is later moved
    // into `btnList`. Hence the copies: a captured reference would dangle by the first touch.
    const templateRow point = entry.data;
    const std::string text = entry.starText;
    arrow->addTouchEventListener([point, text](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp && isOpen()) judgeAlert::create(point, text);
    });
}

// ---- Presses ----------------------------------------------------------------------------------

void onPointPress(std::int64_t pointId, std::int64_t loss) {
    if (!isOpen()) return;
    AudioEngine::playEffect("system_01");
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kPveQuestNew));
    // The room's record as it is now, against the time the list was built.
    const std::optional<std::int64_t> bonus = roomBonus(pointId, state().builtAt);
    // Worked out afresh, not taken from the row's `cost`, since the room's record may have
    // changed. A bonus that merely ran out while the list was open still counts: built at 100 s,
    // expiry at 160 s, pressed at 200 s, the test is 100 against 160. Without a bonus the empty
    // optional is unequal to `kHalfCost`, which gives the full cost.
    const double cost = logic::countLv::staminaCost(loss, bonus == kHalfCost);
    const logic::userdata::UserInfoRecord& info = data().UserInfo;
    const std::int64_t level = logic::countLv::getActiveLv(info.activeExp()).lv;
    const logic::countLv::staminaDecision decision =
        logic::countLv::staminaCheck(cost, info.active(), logic::countLv::staminaCap(level));
    switch (decision.step) {
        case logic::countLv::staminaStep::go:
            // Only this branch looks at the slot. The two messages below appear even while it is
            // occupied, and the sound and the click event have already gone out by now.
            if (!state().slot.child) onQuest(pointId);
            return;
        case logic::countLv::staminaStep::levelUp:
            alert::create(kLevelUpText);
            return;
        case logic::countLv::staminaStep::offerPurchase: {
            alert::Options offer;
            // One frame later: the box has closed by then.
            offer.okFunc = [] { screen().life.once(screen().whileOpen(buy), 0); };
            offer.okStr = "购买活力";
            offer.cancelStr = "取消";
            alert::create(kPurchaseText, std::move(offer));
            return;
        }
    }
}

// ---- Building ---------------------------------------------------------------------------------

void buildList() {
    State& s = state();
    if (s.scorll) s.scorll->clear();
    s.btnList.clear();
    // One time for the whole build, set before the first `roomBonus` call, so that all rows are
    // judged at the same moment and `onPointPress` can judge by it again.
    s.builtAt = core::getSyncedTime();
    const ui::WidgetPtr templ = screen().at("scroll/btn_tmp");
    const templateRow* chapter = gamedata::row("battleChapter", fields().groupId);
    // The old rows are gone by now, so an unknown chapter leaves an empty list; the entrance and
    // the exit both cope with having no rows.
    if (!templ || !s.scorll || !chapter) return;
    s.mainLine = chapter->integer("type") == common::template_::data::battleChapter::typeMainLine;
    const std::vector<points::listedPoint> listed = points::listPoints(
        fields().groupId, data().UserInfo.pvePointClear(), data().pveClear);
    for (const points::listedPoint& point : listed) {
        Entry entry;
        entry.data = *point.row;
        entry.newFlag = point.isNew;
        const std::int64_t id = point.row->id();
        const std::int64_t loss = point.row->integer("loss");
        entry.obj = chapterList::cloneOf(templ, [id, loss] { onPointPress(id, loss); });
        entry.obj->setName("point_" + std::to_string(id));
        setChildText(entry.obj, "name", point.row->text("name"));
        setChildText(entry.obj, "event_number", point.row->text("eventList"));
        setChildText(entry.obj, "label_process", std::to_string(point.row->integer("process")));
        for (const char* mark : {"new_img", "clear_img"}) showChild(entry.obj, mark, false);
        for (const char* mark : kBonusMarks) showChild(entry.obj, mark, false);
        entry.bonus = roomBonus(id, s.builtAt);
        // Another kind would index outside `kBonusMarks`. It is dropped before the cost is worked
        // out, so a row with kind 5 looks like one without a bonus, at full cost.
        if (entry.bonus && (*entry.bonus < 1 || *entry.bonus > 4)) {
            said().print("battleChapter: the room gives point " + std::to_string(id) +
                      " the bonus kind " + std::to_string(*entry.bonus) + ", which has no mark");
            entry.bonus.reset();
        }
        if (entry.bonus) showChild(entry.obj, kBonusMarks[*entry.bonus - 1], true);
        entry.cost = logic::countLv::staminaCost(loss, entry.bonus == kHalfCost);
        setChildText(entry.obj, "life_number", costText(entry.cost));
        // Cleared is inferred from not being new, and shown in main line chapters only; a row
        // therefore never carries both marks.
        if (s.mainLine && !entry.newFlag) showChild(entry.obj, "clear_img", true);
        showPointJudge(entry);
        // With an arrival due, every row starts deaf to touch; `arrivalDone` turns them all on.
        entry.obj->setTouchEnabled(!fields().newQuestStart);
        s.btnList.push_back(std::move(entry));
    }
    // An arrival needs a row to bring in, so an empty chapter never holds.
    s.holding = fields().newQuestStart && !s.btnList.empty();
    for (std::size_t i = 0; i < s.btnList.size(); ++i) {
        Entry& entry = s.btnList[i];
        if (i == 0 && s.holding) {
            // The held row gets neither its marks nor a resting place here; `arrivalDone` sees to
            // both once the row has joined the list.
            chapterList::holdOutside(*s.scorll, entry.obj);
            continue;
        }
        showAniEffect(entry);
        s.scorll->pushItem(entry.obj);
        // Read after `pushItem`, so that it is the row's place in the list and not the one the
        // clone came with.
        entry.pos = tool::getPosition(entry.obj);
    }
}

// The list takes the screen's extra height and the host's; with the host's the root rises by it.
void fitLayout() {
    // Has to run after `chapterList::open`, which receives the host's extra height, and before
    // `buildList`, which adds no rows without `scorll`.
    State& s = state();
    const double screenExtra = globals::state().Screen.height - chapterList::kDesignHeight;
    if (s.extraHeight != 0)
        s.this_->setPosition(s.this_->position().x, s.this_->position().y + s.extraHeight);
    // With a screen 60 higher than the design and 40 more from the host, the scroll grows by 100
    // while the root rises by only 40.
    const double grow = screenExtra + s.extraHeight;
    kit::growDownward(screen().at("scroll"), grow);
    s.scorll = chapterList::makeList(screen(), kRowHeight, kBlank, {"scroll/btn_tmp", "judge"});
}

// ---- The arrival of a new point ---------------------------------------------------------------

void arrivalDone(const std::shared_ptr<ui::ImageView>& image) {
    State& s = state();
    image->removeFromParent();
    s.arrival.reset();
    // Cleared before the places are recorded: from here on `onExit` treats the first row like the
    // others, and needs the place that `recordPlaces` gives it.
    s.holding = false;
    if (!s.btnList.empty()) showAniEffect(s.btnList.front());
    setEntriesTouchable(true);
    recordPlaces();
}

void newQuestEffect() {
    State& s = state();
    if (!s.holding || s.btnList.empty() || !s.scorll) return;
    // A lone arriving row has no listed neighbours, so the wait is cut from 0.2 s to almost
    // nothing.
    const double wait = s.btnList.size() == 1 ? 0.001 : 0.2;
    s.arrival = chapterList::arrive(screen(), *s.scorll, s.btnList.front().obj, kArrivalImage,
                                    wait, arrivalDone);
}

std::vector<tool::BtnListEntry> slidingEntries() {
    std::vector<tool::BtnListEntry> list;
    State& s = state();
    // While the first row is held it has no place in the list to slide to, so the slide begins
    // with the second.
    for (std::size_t i = s.holding ? 1 : 0; i < s.btnList.size(); ++i) {
        const Entry& entry = s.btnList[i];
        list.push_back({entry.obj, entry.pos, childOf(entry.obj, "name"), nullptr});
    }
    return list;
}

}  // namespace

Fields& fields() {
    static Fields f;
    return f;
}

State& state() { return kit::stateOf<State>(); }

// Presses, timers and server replies can come after the list has closed, so such entry points ask
// this before touching the tree.
bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() { return kit::moduleOf<create, onEnter, onExit, exit>(); }

NodePtr create(const NodePtr& parent, const std::any& host, std::optional<bool> onlyWidget,
               std::optional<double> extraHeight) {
    // Opening again while open closes the earlier list first, so its timers and rows don't mix
    // with the new ones.
    if (isOpen()) exit();
    State& s = state();
    said().clear();
    chapterList::open(s, screen(), subWidget(), parent, host, onlyWidget, extraHeight, kLayout,
                      tree(), onExit, onEnter);
    s.slot.returnDelay = 0.3;
    s.slot.closeBeforeEntry = true;
    fitLayout();
    // Taken before `onEnter` moves the bar. Taken during the slide, it would be a point on the
    // way, and `onExit` would leave from there.
    if (const ui::WidgetPtr bar = screen().at("top_bar")) s.barPlace = tool::getPosition(bar);
    buildList();
    if (const templateRow* chapter = gamedata::row("battleChapter", fields().groupId)) {
        if (const ui::WidgetPtr title = screen().at("top_bar/label"))
            title->setText(chapter->text("name"));
    }
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    s.this_->setVisible(false);
    screen().offerBack();
    return s.this_;
}

void onEnter(std::function<void()> continuation) {
    State& s = state();
    if (!screen().showIfOpen(continuation)) return;
    main::hideTabPanel();
    screen().enterTitle("top_bar", "top_bar/label", std::move(continuation));
    if (!s.btnList.empty()) tool::setBtnListAnimation(slidingEntries(), true);
    if (inRoomPane()) chat::showBottom();
    if (s.holding) screen().life.once(screen().whileOpen(newQuestEffect), 0.5);
    // `buildList` has already turned the flag into `holding`. Left set, it would make the next
    // opening hold back its first row as well.
    fields().newQuestStart = false;
}

void onExit(std::function<void()> continuation) {
    State& s = state();
    if (screen().passIfClosed(continuation)) return;
    // The continuation hangs on the top bar's move alone; the rows take the same 0.3 s and report
    // nothing.
    const std::function<void()> done = screen().hideThen(std::move(continuation));
    // An entrance still running would stop these moves (and their end) and leave things where
    // it had got to: everything leaves from its resting place.
    screen().leaveFrom("top_bar", s.barPlace, {0, -500, true, false}, 0.3, done);
    for (std::size_t i = s.holding ? 1 : 0; i < s.btnList.size(); ++i) {
        Entry& entry = s.btnList[i];
        if (!entry.pos) continue;
        // Stopped before the row is put back, or an entrance still running would move it away from
        // its resting place again.
        entry.obj->stopAllActions();
        tool::setPosition(entry.obj, *entry.pos);
        // Upper rows travel further in the same time: the first goes `kSlide` + 300, the seventh
        // `kSlide`, the eighth `kSlide` - 50. The index counts from the top even when the held
        // first row is skipped.
        const double by = chapterList::kSlide + (7 - static_cast<double>(i + 1)) * 50.0;
        tool::createExitEffect(entry.obj, {-by, 0, true, false}, 0.3, true);
    }
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    // The timers end first, so that no delayed step finds a tree half taken down.
    screen().life.exit();
    for (const Entry& entry : s.btnList) {
        entry.obj->stopAllActions();
        // The new mark's pulse runs on the mark itself, so stopping the row's actions doesn't
        // reach it.
        if (const ui::WidgetPtr mark = childOf(entry.obj, "new_img")) mark->stopAllActions();
    }
    chapterList::drop(s, screen(), subWidget());
    s.btnList.clear();
    s.barPlace.reset();
    s.holding = false;
    s.parent.reset();
    s.host.reset();
}

void createSubWidget(SubWidgetModule* module) {
    if (!isOpen()) {
        core::print("battleChapter: createSubWidget while the point list is closed; nothing done");
        return;
    }
    kit::fill(state().slot, module);
}

void onQuest(std::int64_t pointId) {
    if (!isOpen()) return;
    // Set before the slot is filled, so that the point is in place whenever the slot creates the
    // screen.
    teamConfirm::state().questId = pointId;
    createSubWidget(&teamConfirm::subWidget());
}

void buy() {
    const logic::userdata::UserInfoRecord& info = data().UserInfo;
    const std::int64_t level = logic::countLv::getActiveLv(info.activeExp()).lv;
    // A level without a cap reads as 0 in the box, for example "12/0". The figure is only shown;
    // confirming runs `buyActive`, and nothing here changes the stamina.
    const std::int64_t cap = logic::countLv::staminaCap(level).value_or(0);
    scene::buy::create("恢复活力", "当前活力",
                       std::to_string(info.active()) + "/" + std::to_string(cap),
                       "此次操作将回复全部活力", common::template_::data::consume::stamina, [] {
                           core::call(logic::interface::literal::buyActive);
                       });
}

void onBack(const std::string& event) {
    if (event != "releaseUp") return;
    const auto* host = std::any_cast<SubWidgetModule*>(&state().host);
    if (isOpen() && host && *host && *host == &battlequest::subWidget())
        battlequest::createSubWidget(nullptr);
    // `isOpen` has to be asked first again: emptying the first host's slot may have run `exit`,
    // which resets `state().host`, and `host` points into that. The short circuit keeps it from
    // being read then.
    if (isOpen() && host && *host && *host == &limitedQuest::subWidget())
        limitedQuest::createSubWidget(nullptr);
    backList::removeList(screen().back);
}

std::optional<std::int64_t> roomBonus(std::int64_t pointId, double at) {
    const logic::userdata::PveSpecialInfo* special = roomSpecial();
    if (!special || !special->expireTime) return std::nullopt;
    // The expiry is in milliseconds and `at` in seconds. An expiry of 160500 becomes 160.5: at
    // 160.5 the bonus still holds, at 160.6 it is gone. The cast before the division keeps the
    // half second.
    if (at > static_cast<double>(*special->expireTime) / 1000) return std::nullopt;
    const auto kind = special->point.find(pointId);
    if (kind == special->point.end()) return std::nullopt;
    return kind->second;
}

namespace {

bool isFriend(const Json& entry) {
    // Only a real boolean true makes a friend; a 1 or a text "true" puts the helper among the
    // others without dropping it.
    const Json* flag = entry.contains("isFriend") ? &entry["isFriend"] : nullptr;
    return flag && flag->is_boolean() && flag->get<bool>();
}

// A helper who may lend: a leader role and a team badge whose template is known.
bool mayHelp(const Json& entry, std::size_t index) {
    if (!entry.is_object() || !entry.contains("leader") || entry["leader"].is_null()) return false;
    const Json* badge = entry.contains("badge") ? &entry["badge"] : nullptr;
    // A `tid` sent as text or as a fraction drops the helper silently; only an integer without a
    // template row is printed, with the helper counted from 1.
    if (!badge || !badge->is_object() || !badge->contains("tid") ||
        !(*badge)["tid"].is_number_integer()) {
        return false;
    }
    const std::int64_t tid = (*badge)["tid"].get<std::int64_t>();
    const templateRow* row = gamedata::row("badge", tid);
    if (!row) {
        core::print("battleChapter: helper " + std::to_string(index + 1) + " lends badge " +
                    std::to_string(tid) + ", which has no row; dropped");
        return false;
    }
    return row->integer("badgeType") == badges::typeTeam;
}

}  // namespace

// Two lists filled in one pass keep the received order: other A, friend B, other C, friend D come
// out as B, D, A, C.
Json orderHelpers(const Json& list) {
    Json friends = Json::array();
    Json others = Json::array();
    if (!list.is_array()) return friends;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        if (!mayHelp(entry, i)) continue;
        (isFriend(entry) ? friends : others).push_back(entry);
    }
    for (const Json& entry : others) friends.push_back(entry);
    return friends;
}

std::string costText(double cost) {
    const double whole = std::floor(cost);
    // 15 equals its floor and prints as "15"; `to_string` on the double itself would give
    // "15.000000". 2.5 differs from its floor 2 and goes on to the one-decimal format.
    if (whole == cost) return std::to_string(static_cast<std::int64_t>(whole));
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", cost);
    return text;
}

void onGetNotFriendUser(const Json& list) {
    if (!isOpen()) return;
    // The list is stored before the helper choice enters the slot. A reply that comes after
    // closing leaves the stored list as it was.
    friendChoose::btnList() = orderHelpers(list);
    createSubWidget(&friendChoose::subWidget());
}

void reset() {
    exit();
    // `exit` returns at once when the list is closed, so the timers are ended here for that case
    // too.
    screen().life.exit();
    state() = State{};
    fields() = {};
    subWidget() = {};
    said().clear();
}

TAVO_RESET(reset);

}  // namespace scene::battleChapter
