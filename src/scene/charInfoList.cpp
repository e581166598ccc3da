/*
 * Shows a room's member list and its rank lists in one panel, from a cache kept per kind and room.
 * initRankList is the entry for a kind: it either redraws the cached rows or empties the cache and
 * sends a request. The answer returns through onGetRoomMember or onGetRoomRankList to
 * addRankListData, which numbers and stores the rows; drawPending then hands the ones not yet
 * drawn to rankRender. The single State carries the current kind and the list, and its root
 * doubles as the open flag, so create must set the root before it fills the list.
 */
#include "scene/charInfoList.h"

#include <algorithm>
#include <cmath>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/templateRow.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/resets.h"
#include "scene/chat.h"
#include "scene/loadingMin.h"
#include "scene/roomRows.h"
#include "scene/tool_remote.h"

namespace scene::charInfoList {
namespace {

using roomRows::grow;
using roomRows::ownerId;
using roomRows::part;

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace userdata = logic::userdata;
using tool::WidgetDesc;

// Side of the square picture that rankRender centres in a generated member's head.
constexpr double kHeadSize = 80;

// Parts are looked up by these names as slash-separated paths ("row/mark/mark_lbl"), so a renamed
// entry has to be renamed in each lookup too. "row" is the template that rankRender clones; it is
// never a row of the list itself.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("top_layout",
             WidgetDesc::of("Layout")
                 .add("level_title", WidgetDesc::of("Label"))
                 .add("level_atlas", WidgetDesc::of("LabelAtlas"))
                 .add("exp_bar", WidgetDesc::of("LoadingBar"))
                 .add("title_img", WidgetDesc::of("ImageView"))
                 .add("switch_btn", WidgetDesc::of("Button").func(kit::onRelease([] {
                     onTable("releaseUp");
                 }))));
    root.add("scroll", WidgetDesc::of("ScrollView"));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    root.add("row", WidgetDesc::of("Layout")
                        .add("head", WidgetDesc::of("Layout"))
                        .add("name_lbl", WidgetDesc::of("Label"))
                        .add("charm_lbl", WidgetDesc::of("Label"))
                        .add("active_lbl", WidgetDesc::of("Label"))
                        .add("score_lbl", WidgetDesc::of("Label"))
                        .add("mark", WidgetDesc::of("ImageView").add("mark_lbl",
                                                                     WidgetDesc::of("Label")))
                        .add("online_img", WidgetDesc::of("ImageView"))
                        .add("rank_lbl", WidgetDesc::of("Label")));
    return root;
}

// Answers null while the panel is closed, so a late callback may ask for a part without asking
// isOpen first; callers test the result.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

void raise(const ui::WidgetPtr& widget, double by) {
    if (widget) widget->setPosition(widget->position().x, widget->position().y + by);
}

// Makes an empty entry when the kind has none yet. Code that must know whether an entry exists
// asks caches() directly, as onGetRoomMember does.
Cache& cacheOf(std::size_t kind) { return caches()[{kind, state().roomId}]; }

// A paged kind sends its rank argument and the cache's page, so "gift" and 1 on a fresh cache; the
// members go with an empty array. The page is not moved on here but in addRankListData, once rows
// have come.
void request(std::size_t kind) {
    const Kind& k = kKinds[kind];
    Json args = Json::array();
    if (k.paged) args = Json::array({k.rankKind, cacheOf(kind).page});
    loadingMin::create();
    logic::roomAction::send(state().roomId, k.request, args);
}

// The next page of a paged kind, when the list's last page came into view.
void nextPage() {
    State& s = state();
    // An ended list stays silent: without this test each arrival at its end would ask for the same
    // empty page again.
    if (!isOpen() || !kKinds[s.current].paged || cacheOf(s.current).ended) return;
    request(s.current);
}

// Draws only what the cache gained since the last call. With 20 rows drawn and 15 more stored, it
// renders indexes 20 to 34 and leaves the first 20 nodes alone; setting drawn to 0 beforehand
// makes it draw the whole cache, which is right only on an emptied list.
void drawPending() {
    State& s = state();
    Cache& cache = cacheOf(s.current);
    if (cache.drawn > cache.rows.size()) cache.drawn = 0;
    for (; cache.drawn < cache.rows.size(); ++cache.drawn) rankRender(cache.rows[cache.drawn]);
    if (s.list) s.list->resetAllChildPostion(true);
}

// A row carrying the mark counts as online at once, which is how generated rows pass, as their
// mark is set when they are made. Any other row is online when its id is in the current room's
// online list; with no current room it is offline.
bool online(const Json& row, std::int64_t charId) {
    if (row.is_object() && row.value(kOnlineMark, false)) return true;
    const auto& room = userdata::data().currentRoom;
    if (!room) return false;
    return std::any_of(room->onlineList.begin(), room->onlineList.end(),
                       [charId](const userdata::RoomMember& m) { return m.charId == charId; });
}

std::string scoreShown(std::size_t kind, const Json& row) {
    const double score = roomRows::scoreOf(row);
    // The key is wrapped in a string because comparing two char pointers would compare addresses.
    // Time scores lose their fraction before the unit is added: 12.7 is shown from 12.
    if (std::string(kKinds[kind].key) == "onlineRank") {
        return roomRows::scoreText(std::floor(score)) + "分钟";
    }
    return roomRows::scoreText(score);
}

// Gives a generated member the fields that rankRender reads from a received row, plus a random
// score, so that both sorts of row share one path through sorting and drawing.
Json generatedRow() {
    const userdata::RoomMember member = roomRows::generatedMember();
    return Json{{"charId", member.charId},       {"charName", member.charName},
                {"charmExp", member.charmExp},   {"activeExp", member.activeExp},
                {"sex", member.sex},             {"sorce", platform::engine::random::intIn(1, 100)},
                {kOnlineMark, true}};
}

void redrawMark(const NodePtr& row, std::int64_t charId) {
    const ui::WidgetPtr mark = part(row, "mark");
    const ui::WidgetPtr label = part(mark, "mark_lbl");
    // The text is read from the template, since the row's own label may already have been changed
    // by an earlier drawing of the mark.
    const ui::WidgetPtr templLabel = at("row/mark/mark_lbl");
    roomRows::showGuestMark(mark, label, templLabel ? templLabel->text() : "", charId);
}

// Redraws the mark in place, without rebuilding the list. An event with no argument, or with one
// that is not a whole number, is ignored.
void onGuestChange(const std::vector<Json>& args) {
    if (!isOpen() || args.empty()) return;
    const auto charId = common::template_::wholeNumber(args[0]);
    if (!charId) return;
    for (const auto& [id, row] : state().drawnRows) {
        if (id == *charId) redrawMark(row, id);
    }
}

// Second half of the switch, run when the old title and list have had their time to leave. onTable
// has already moved current, so initRankList fills the list for the new kind, and the title then
// comes in from the right with its new picture.
void switchIn() {
    State& s = state();
    if (!isOpen()) return;
    initRankList();
    if (const ui::WidgetPtr title = at("top_layout/title_img")) {
        const auto home = s.titleHome;
        // The slide out lasts as long as the timer that leads here, so its last step may still be
        // pending; stopping it keeps that step from putting the title home in the middle of the
        // slide in.
        title->stopAllActions();
        title->setPosition(home.x + kSlide, home.y);
        title->runAction(action::easeOut(action::moveTo(kSwitchSeconds, home), 2));
    }
    if (s.list && s.list->obj) s.list->obj->runAction(action::fadeIn(kSwitchSeconds));
    s.life.once(
        [] {
            // Touch and the switch button come back together after the second 0.3 s, so one switch
            // blocks both for about 0.6 s.
            State& st = state();
            if (st.list) st.list->setTouchEnabled(true);
            st.switching = false;
        },
        kSwitchSeconds);
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

std::map<std::pair<std::size_t, std::int64_t>, Cache>& caches() {
    static std::map<std::pair<std::size_t, std::int64_t>, Cache> all;
    return all;
}

NodePtr create(const NodePtr&, const std::string& kind) {
    State& s = state();
    // A second create replaces the open panel; its root and list must go before the new tree
    // overwrites the references to them.
    if (s.this_) exit();
    s.widget = tree();
    const ui::WidgetPtr root = roomRows::loadPanel(kLayout, s.widget, [] { exit(); });
    if (!root) return nullptr;
    // Set before any part is touched: at() and initRankList both do nothing useful while the root
    // is null.
    s.this_ = root;
    s.life.attach(root);
    s.roomId = ownerId();
    s.switching = false;
    const auto found = std::find_if(kKinds.begin(), kKinds.end(),
                                    [&kind](const Kind& k) { return kind == k.key; });
    // The distance from the first entry is the index, so "battleRank" gives 3; an unknown key
    // falls back to the members at 0.
    s.current = found == kKinds.end() ? 0 : static_cast<std::size_t>(found - kKinds.begin());
    raise(at("top_layout"), roomRows::extraHeight());
    // Remembered once, at rest. Both halves of the switch measure from it, so a title caught in
    // mid-slide cannot shift its resting place.
    if (const ui::WidgetPtr title = at("top_layout/title_img")) s.titleHome = title->position();
    if (const ui::WidgetPtr templ = at("row")) templ->setVisible(false);
    const auto view = s.widget.at("scroll")->objAs<ui::ScrollView>();
    widget::scrollList::Host host;
    host.nextPage = [](int) { nextPage(); };
    s.list = widget::scrollList::create(view, s.widget.at("scroll_bg/scroll_bar")->obj,
                                        s.widget.at("scroll_bg")->obj, kRowHeight, 0, true, "", 1,
                                        host);
    // Rows outside the view hide, and the last page coming into view asks for the next one.
    s.list->setIsOutDisplayEnabled(true);
    if (const ui::WidgetPtr track = at("scroll_bg"); track && view) {
        // Puts the bar's track at the view's y plus its height: a view at 100 that is 700 high
        // gives 800.
        track->setPosition(track->position().x, view->position().y + view->contentSize().height);
    }
    if (const ui::WidgetPtr bar = at("top_layout/exp_bar")) {
        bar->setTouchEnabled(true);
        bar->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp) return;
            // The room is read at the tap, not at create, so the alert shows the experience as it
            // stands then; without a room it shows the rules for 0.
            const auto& room = userdata::data().currentRoom;
            popup::messageBox(expRules(room ? room->exp : 0));
        });
    }
    // Needs the list made above, the title and the room id, which is half of the cache's key.
    initRankList();
    s.life.listen("GUEST_CHANGE", onGuestChange);
    logic::roomAction::send(s.roomId, "getRoomExp");
    return s.this_;
}

std::string expRules(std::int64_t exp) {
    const logic::countLv::levelResult level = logic::countLv::getClubLv(exp);
    // A level result of 1 out of 1 is taken as the highest level and shown as full; otherwise the
    // progress is written out, for example 30/120.
    const std::string first =
        level.into == 1 && level.span == 1
            ? std::string("当前经验：已满级")
            : "当前经验：" + std::to_string(level.into) + "/" + std::to_string(level.span);
    return first + "\n1、文字聊天经验+1\n2、语音聊天经验+15\n3、上传图片经验+30\n4、上传视频经验+50";
}

void onGetRoomExp(const Json& exp) {
    if (!isOpen()) return;
    const auto value = common::template_::wholeNumber(exp);
    if (!value) return;
    const logic::countLv::levelResult level = logic::countLv::getClubLv(*value);
    if (const ui::WidgetPtr figure = at("top_layout/level_atlas")) {
        figure->setText(std::to_string(level.lv));
    }
    if (const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(at("top_layout/exp_bar"))) {
        // The cast comes before the division, as whole numbers would give 0 for 30/120 instead of
        // 25 percent. A span of 0 gives an empty bar, and the 1/1 of the highest level a full one.
        bar->setPercent(level.span > 0 ? static_cast<double>(level.into) / level.span * 100 : 0);
    }
}

// Entries that are not objects are dropped, and an answer that is not a list counts as an empty
// one. The result replaces the kept members and is sorted by score, generated rows among the real
// ones.
void onGetRoomMember(const Json& list) {
    if (!isOpen()) return;
    std::vector<Json> rows;
    if (list.is_array()) {
        for (const Json& row : list) {
            if (row.is_object()) rows.push_back(row);
        }
    }
    const auto& room = userdata::data().currentRoom;
    // Looked up with count so that the question itself makes no entry; initRankList makes one
    // before it asks, so an answer to the panel's own request finds it.
    const bool kept = caches().count({0, state().roomId}) > 0;
    // Only an answer of at most 9 members is filled up. With 4 real rows and a count of 37, 33 are
    // generated; a count of 250 is cut to 100 and gives 96; a count of 4 or less adds nothing.
    if (roomRows::crowded() && room && kept && rows.size() <= kMaxRealForPadding) {
        // The shown count comes from the server's count: never more than a full list.
        const auto target = static_cast<std::size_t>(
            std::clamp<std::int64_t>(room->oldCur.value_or(0), 0, kMaxMembers));
        while (rows.size() < target) rows.push_back(generatedRow());
    }
    addRankListData(0, rows, true);
}

// The answer's page goes unused: rows are filed under the page the cache was waiting for. A name
// that fits no kind is dropped.
void onGetRoomRankList(const Json& kind, const Json&, const Json& rows) {
    if (!isOpen() || !kind.is_string()) return;
    const std::string name = kind.get<std::string>();
    // Starts at 1 because the members at 0 have an empty rank argument, which an empty name in an
    // answer would match.
    for (std::size_t k = 1; k < kKinds.size(); ++k) {
        if (name != kKinds[k].rankKind) continue;
        std::vector<Json> received;
        if (rows.is_array()) {
            for (const Json& row : rows) {
                if (row.is_object()) received.push_back(row);
            }
        }
        addRankListData(k, received);
        return;
    }
}

// Clears the view first, then decides by the cache's age. The rows drawn are forgotten together
// with the list's items, since drawnRows would otherwise keep removed nodes alive and redraw marks
// on them.
void initRankList() {
    State& s = state();
    if (!isOpen()) return;
    const Kind& kind = kKinds[s.current];
    tool::cleanEventHash(*s.life.listeners);
    s.drawnRows.clear();
    if (s.list) {
        s.list->clear();
        s.list->setPageEnabled(kind.paged);
        s.list->maxPage = 1;
    }
    if (const auto title = std::dynamic_pointer_cast<ui::ImageView>(at("top_layout/title_img"))) {
        title->loadTexture(kind.title);
    }
    const auto key = std::make_pair(s.current, s.roomId);
    const auto found = caches().find(key);
    const double now = core::localTime();
    // Age counts from the asking, not from the answer. Members asked for 10 s ago are still
    // reused, as the comparison is strict; anything older is asked for again.
    if (found == caches().end() || now - found->second.askedAt > kind.reuseSeconds) {
        Cache& cache = caches()[key];
        // A fresh Cache also puts the page back to 1 and clears ended, so a rank list starts over
        // instead of adding to old rows. The time is set before the request goes out.
        cache = Cache{};
        cache.askedAt = now;
        request(s.current);
        return;
    }
    // The list was just emptied, so the count must go back to 0 for the cached rows to be drawn
    // again.
    found->second.drawn = 0;
    drawPending();
}

// Where every answer ends up. An unpaged kind is replaced by its answer, a paged one grows by it.
// Rows for a kind that is not on show are stored all the same, and initRankList draws them if that
// kind is chosen while they are fresh enough.
void addRankListData(std::size_t kind, const std::vector<Json>& rows, bool sortByScore) {
    State& s = state();
    if (kind >= kKinds.size()) return;
    Cache& cache = cacheOf(kind);
    const bool paged = kKinds[kind].paged;
    if (!paged) {
        cache.rows.clear();
        cache.drawn = 0;
    }
    for (const Json& row : rows) {
        Json entry = row;
        // Ranks start at 1 and run on across pages: after 20 rows, the first of the next page gets
        // 21.
        entry["rank"] = cache.rows.size() + 1;
        if (paged) entry["page"] = cache.page;
        cache.rows.push_back(std::move(entry));
    }
    if (sortByScore) {
        // A stable sort keeps equal scores in the order they came: 5, 9, 5 becomes 9, 5, 5. The
        // ranks given above no longer fit after it, so they are written anew.
        std::stable_sort(cache.rows.begin(), cache.rows.end(), [](const Json& a, const Json& b) {
            return roomRows::scoreOf(a) > roomRows::scoreOf(b);
        });
        for (std::size_t i = 0; i < cache.rows.size(); ++i) cache.rows[i]["rank"] = i + 1;
    }
    if (paged) {
        // An empty page marks the end and leaves the page number alone; any other answer moves it
        // on by one, after its rows were tagged with the old number.
        if (rows.empty())
            cache.ended = true;
        else
            ++cache.page;
    }
    if (kind == s.current && isOpen()) {
        // Replaced rows need an empty list, or the new ones would be added below the old; a paged
        // kind keeps its nodes and gets just the new rows.
        if (!paged && s.list) {
            s.list->clear();
            s.drawnRows.clear();
        }
        drawPending();
    }
}

// Clones the hidden template and fills in the parts it finds; a missing part is skipped. Level
// names are worked out here from the raw experience fields, where a missing field counts as 0.
void rankRender(const Json& row) {
    State& s = state();
    const ui::WidgetPtr templ = at("row");
    if (!templ || !s.list) return;
    const Kind& kind = kKinds[s.current];
    const ui::WidgetPtr item = templ->clone();
    item->setVisible(true);
    item->setTouchEnabled(false);
    item->setAnchorPoint(0, 0.5);  // the list places a row by its middle
    const std::int64_t charId = roomRows::idOf(row);
    const auto whole = [&row](const char* key) {
        return common::template_::wholeField(row, key).value_or(0);
    };
    if (const ui::WidgetPtr label = part(item, "name_lbl")) label->setText(roomRows::nameOf(row));
    if (const ui::WidgetPtr label = part(item, "charm_lbl")) {
        label->setText("魅力Lv." + std::to_string(logic::countLv::getCharmLv(whole("charmExp")).lv));
    }
    if (const ui::WidgetPtr label = part(item, "active_lbl")) {
        label->setText("活跃Lv." + std::to_string(logic::countLv::getActiveLv(whole("activeExp")).lv));
    }
    redrawMark(item, charId);
    if (const ui::WidgetPtr mark = part(item, "online_img")) mark->setVisible(online(row, charId));
    if (const ui::WidgetPtr label = part(item, "score_lbl")) {
        label->setText(std::string(kind.scoreName) + "：" + scoreShown(s.current, row));
    }
    if (const ui::WidgetPtr label = part(item, "rank_lbl")) {
        // The template is shared by all kinds, so the place is hidden for the members, though
        // their rows carry a rank as well.
        label->setVisible(kind.paged);
        label->setText("第" + std::to_string(whole("rank")) + "名");
    }
    if (kind.paged) item->setUserData(widget::scrollList::kPage, static_cast<int>(whole("page")));
    if (const ui::WidgetPtr head = part(item, "head")) {
        // A generated member's picture is loaded by id and sex straight into the middle of the
        // head; a real member's goes through the chat's own download check.
        if (roomRows::isGenerated(charId)) {
            const auto size = head->contentSize();
            tool::loadMaskHead(charId, s.life.listeners, head, {size.width / 2, size.height / 2},
                               true, {kHeadSize, kHeadSize}, whole("sex"));
        } else {
            chat::checkDownload(head, charId);
        }
    }
    s.list->pushItem(item, true);
    // The id is kept beside the node so that onGuestChange can find the row; rows of every kind
    // are noted, not just members.
    s.drawnRows.emplace_back(charId, item);
}

void onTable(const std::string& event) {
    State& s = state();
    // switching is tested before current moves, so quick taps cannot skip a kind or start a second
    // animation over the first.
    if (event != "releaseUp" || !isOpen() || s.switching) return;
    s.switching = true;
    // Moves on at once while the old rows are still fading, and wraps: from 4 the next is 0.
    s.current = (s.current + 1) % kKinds.size();
    if (s.list) s.list->setTouchEnabled(false);
    if (const ui::WidgetPtr title = at("top_layout/title_img")) {
        const auto home = s.titleHome;
        title->runAction(action::sequence(
            {action::easeIn(action::moveTo(kSwitchSeconds, {home.x + kSlide, home.y}), 2),
             action::callFunc([home](const NodePtr& node, platform::engine::Action&) {
                 // Returns the title home once it is out, so the slide leaves no lasting offset.
                 node->setPosition(home);
             })}));
    }
    if (s.list && s.list->obj) s.list->obj->runAction(action::fadeOut(kSwitchSeconds));
    s.life.once(switchIn, kSwitchSeconds);
}

void showPlayerInfo(std::int64_t charId) {
    // A generated id has no player behind it, so a tap on such a row opens nothing.
    if (!isOpen() || roomRows::isGenerated(charId)) return;
    chat::showPlayerInfo(charId);
}

void onClosePlayerInfo() {
    if (state().this_) state().this_->setVisible(true);
}

// Ends the life's timers and listeners first, so that none of them meets a half-closed panel. The
// cache, the current kind and the room id stay; reset clears those.
void exit() {
    State& s = state();
    if (!s.this_) return;
    s.life.exit();
    // The local reference keeps the root alive while the State already counts as closed, so a
    // nested exit during the removal returns at the guard. The handler is emptied before the node
    // leaves its parent.
    const NodePtr root = s.this_;
    s.this_.reset();
    root->setEventHandler({});
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.list.reset();
    s.drawnRows.clear();
    s.switching = false;
}

void reset() {
    // exit goes first, since it takes the open panel down before the record of its kind and room
    // is wiped.
    exit();
    state().current = 0;
    state().roomId = 0;
    caches().clear();
}

TAVO_RESET(reset);

}  // namespace scene::charInfoList
