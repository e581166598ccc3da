/*
 * Fills one panel from two sources: a podium with totals drawn from a server answer, and a paged
 * member list built from the local room data. create loads the tree, draws an empty podium, sends
 * the request, registers the listener and builds the first page through initOnlineList.
 * onGetRoomRankList later redraws the podium and takes its summary line from standingOf. Scrolling
 * to the bottom calls getNextMergeList, which clones rows from a hidden template and lets
 * layMembers place them. The panel lives in one static State that exit empties, while robotCache
 * stays filled until reset.
 */
#include "scene/roomRank.h"

#include <algorithm>

#include "logic/roomAction.h"
#include "platform/resets.h"
#include "scene/chat.h"
#include "scene/roomRows.h"
#include "scene/tool_remote.h"

namespace scene::roomRank {
namespace {

using roomRows::grow;
using roomRows::ownerId;
using roomRows::part;

namespace userdata = logic::userdata;
using tool::WidgetDesc;

constexpr const char* kTop = "scroll/rank_layout";
constexpr const char* kMembers = "scroll/member_layout";
constexpr double kTitleHeight = 60;

WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("Layout");
    top.add("title_lbl", WidgetDesc::of("Label"));
    for (int n = 1; n <= 3; ++n) {
        top.add("place_" + std::to_string(n), WidgetDesc::of("Layout")
                                                  .add("rank_lbl", WidgetDesc::of("Label"))
                                                  .add("head", WidgetDesc::of("Layout"))
                                                  .add("name_lbl", WidgetDesc::of("Label"))
                                                  .add("score_lbl", WidgetDesc::of("Label")));
    }
    top.add("total_title", WidgetDesc::of("Label"));
    top.add("total_lbl", WidgetDesc::of("Label"));
    top.add("msg_lbl", WidgetDesc::of("Label"));
    top.add("beat_layout", WidgetDesc::of("Layout")
                               .add("rank_lbl", WidgetDesc::of("Label"))
                               .add("name_lbl", WidgetDesc::of("Label"))
                               .add("score_lbl", WidgetDesc::of("Label")));
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("scroll", WidgetDesc::of("ListView")
                           .add("rank_layout", std::move(top))
                           .add("member_layout",
                                WidgetDesc::of("Layout").add("title_lbl", WidgetDesc::of("Label"))));
    // The row template stands beside the scroll list, not in it: create hides it, and
    // getNextMergeList clones it and makes each clone visible.
    root.add("member_row", WidgetDesc::of("Layout")
                               .add("head", WidgetDesc::of("Layout"))
                               .add("name_lbl", WidgetDesc::of("Label"))
                               .add("mark", WidgetDesc::of("ImageView")
                                                .add("mark_lbl", WidgetDesc::of("Label"))));
    return root;
}

// Answers null while the panel is closed, so the drawing helpers test the widget they get and need
// no check of their own.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

void setText(std::string_view path, const std::string& text) {
    if (const ui::WidgetPtr label = at(path)) label->setText(text);
}

// Draws place 0 to 2, which also indexes kPodiumHeads; the widgets count from 1, so place 0 fills
// "place_1". The old head and the touch are cleared before anything else, so a place can be
// redrawn for another player or, with a null entry, for nobody.
void drawPlace(std::size_t place, const Json* entry) {
    const std::string base = std::string(kTop) + "/place_" + std::to_string(place + 1);
    const ui::WidgetPtr box = at(base);
    const ui::WidgetPtr head = at(base + "/head");
    if (head) head->removeAllChildren();
    if (box) box->setTouchEnabled(false);
    if (!entry) {
        setText(base + "/name_lbl", kEmptyPlace);
        setText(base + "/score_lbl", "0");
        return;
    }
    const std::int64_t charId = roomRows::idOf(*entry);
    setText(base + "/name_lbl", roomRows::nameOf(*entry));
    setText(base + "/score_lbl", roomRows::scoreText(roomRows::scoreOf(*entry)));
    if (head) {
        const auto size = head->contentSize();
        const double side = kPodiumHeads[place];
        tool::loadMaskHead(charId, state().life.listeners, head, {size.width / 2, size.height / 2},
                           true, {side, side}, 0);
    }
    // A generated member's place stays without touch, so a tap on it never opens the player info
    // with a negative id.
    if (box && !roomRows::isGenerated(charId)) {
        box->setTouchEnabled(true);
        box->addTouchEventListener([charId](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) chat::showPlayerInfo(charId);
        });
    }
}

// Lays the member rows from the top of their section, which holds every row shown.
void layMembers() {
    State& s = state();
    const ui::WidgetPtr section = at(kMembers);
    if (!section) return;
    const double n = static_cast<double>(s.rows.size());
    // Each row brings its own gap: three rows give 60 + 3 * (80 + 16) = 348.
    section->setContentSize(section->contentSize().width, kTitleHeight + n * (kRowHeight + kRowGap));
    const double height = section->contentSize().height;
    if (const ui::WidgetPtr title = part(section, "title_lbl")) {
        title->setPosition(title->position().x, height - kTitleHeight / 2);
    }
    for (std::size_t k = 0; k < s.rows.size(); ++k) {
        const double kk = static_cast<double>(k);
        // y grows upwards, so the rows are counted down from the section's top edge. At a height
        // of 348, row 0 stands at 348 - 60 - 16 - 80 = 192, row 1 at 96 and row 2 at 0, the
        // section's bottom.
        s.rows[k]->setPosition(0, height - kTitleHeight - kRowGap - (kk + 1) * kRowHeight - kk * kRowGap);
    }
    if (s.list) s.list->refreshView();
}

}  // namespace

// Chooses the message and the entry shown with it. The room's owner sees the last entry listed, a
// player outside the list the entry he has to pass, the first player himself, and a player further
// down the entry just above his own. An id of 0 counts as unknown and matches nobody. row reads
// top without a check, so its index must stay below n; an empty list goes through empty instead.
Standing standingOf(const std::vector<Json>& top, const Json& myRank) {
    const std::size_t n = top.size();
    const std::int64_t mine = roomRows::idOf(myRank);
    const auto row = [&top](const std::string& rank, std::size_t i, std::string message) {
        return Standing{std::move(message), rank, roomRows::nameOf(top[i]),
                        roomRows::scoreOf(top[i])};
    };
    const auto empty = [](std::string message) {
        return Standing{std::move(message), "No.1", kEmptyPlace, 0};
    };
    constexpr const char* kOwnerLine = "好多人送我礼物哦~";
    constexpr const char* kTenLine = "只需赠送10钻石礼物就能登上前十榜单哦~";
    if (mine != 0 && mine == ownerId()) {
        return n == 0 ? empty(kOwnerLine) : row("No." + std::to_string(n), n - 1, kOwnerLine);
    }
    std::size_t place = 0;
    for (std::size_t i = 0; i < n && mine != 0; ++i) {
        if (roomRows::idOf(top[i]) == mine) {
            place = i + 1;
            break;
        }
    }
    if (place == 0) {
        if (n == 0) return empty(kTenLine);
        if (n < kTopCount) return row("No." + std::to_string(n), n - 1, kTenLine);
        // With the tenth at 500 and the player at 320, the need is 500 - 320 + 1 = 181; the added
        // 1 lifts him past the tenth instead of level with him.
        const double need = roomRows::scoreOf(top[kTopCount - 1]) - roomRows::scoreOf(myRank) + 1;
        return row("No." + std::to_string(kTopCount), kTopCount - 1,
                   "只需赠送" + roomRows::scoreText(need) + "钻石礼物就能登上前十榜单哦~");
    }
    if (place == 1) {
        return Standing{"您已经登顶本场名望榜~", "No.1", roomRows::nameOf(myRank),
                        roomRows::scoreOf(myRank)};
    }
    // place counts from 1 and the index from 0: a player at place 4 is shown "No.3", which is
    // top[2].
    return row("No." + std::to_string(place - 1), place - 2,
               "您已经登上榜单第" + std::to_string(place) + "名~");
}

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

std::map<std::int64_t, std::vector<userdata::RoomMember>>& robotCache() {
    static std::map<std::int64_t, std::vector<userdata::RoomMember>> cache;
    return cache;
}

NodePtr create(const NodePtr&) {
    State& s = state();
    if (s.this_) exit();
    s.widget = tree();
    const ui::WidgetPtr root = roomRows::loadPanel(kLayout, s.widget, [] { exit(); });
    if (!root) return nullptr;
    s.this_ = root;
    s.closing = false;
    s.list = s.widget.at("scroll")->objAs<ui::ListView>();
    roomRows::prepareList(s.list, getNextMergeList);
    if (const ui::WidgetPtr templ = at("member_row")) templ->setVisible(false);
    for (std::size_t place = 0; place < 3; ++place) drawPlace(place, nullptr);
    logic::roomAction::send(ownerId(), "getRoomRankList", Json::array({kKind, 1}));
    s.life.listen("GET_ROOM_RANK_LIST", [](const std::vector<Json>& args) {
        // Stands in a null value for an argument the answer lacks: without a kind the answer is
        // ignored, and without rows the list counts as empty.
        const auto arg = [&args](std::size_t i) { return i < args.size() ? args[i] : Json(); };
        onGetRoomRankList(arg(0), arg(1), arg(2));
    });
    initOnlineList();
    if (s.list) s.list->jumpToTop();
    return s.this_;
}

void onGetRoomRankList(const Json& kind, const Json& rows, const Json& myRank) {
    if (!isOpen() || kind != kKind) return;
    std::vector<Json> top;
    if (rows.is_array()) {
        for (const Json& row : rows) {
            // The cut comes before the sum, so total and standingOf work on at most ten entries
            // however many the server sends.
            if (top.size() == kTopCount) break;
            top.push_back(row);
        }
    }
    double total = 0;
    for (std::size_t i = 0; i < top.size(); ++i) {
        total += roomRows::scoreOf(top[i]);
        if (i < 3) drawPlace(i, &top[i]);
    }
    // Empties the places this answer did not fill, so nothing stays from an earlier one. With two
    // entries, places 0 and 1 were drawn above and place 2 is cleared here.
    for (std::size_t place = top.size(); place < 3; ++place) drawPlace(place, nullptr);
    setText(std::string(kTop) + "/total_lbl", roomRows::scoreText(total));
    const Standing standing = standingOf(top, myRank);
    setText(std::string(kTop) + "/msg_lbl", standing.message);
    setText(std::string(kTop) + "/beat_layout/rank_lbl", standing.rank);
    setText(std::string(kTop) + "/beat_layout/name_lbl", standing.name);
    setText(std::string(kTop) + "/beat_layout/score_lbl", roomRows::scoreText(standing.score));
}

void initOnlineList() {
    State& s = state();
    if (!isOpen()) return;
    const auto& room = userdata::data().currentRoom;
    s.mergeList = room ? room->onlineList : std::vector<userdata::RoomMember>{};
    if (room && roomRows::crowded()) {
        std::vector<userdata::RoomMember>& stored = robotCache()[room->id];
        const auto real = static_cast<std::int64_t>(s.mergeList.size());
        const std::int64_t shown = room->oldCur.value_or(0);
        // Tops up the room's stored members to the shown count. With 4 real members, 3 stored and
        // a count of 12, the loop makes 12 - 4 - 3 = 5 more. From ten real members on none is
        // made, but those already stored are still used below.
        if (s.mergeList.size() <= kMaxRealForPadding) {
            for (std::int64_t need = shown - real - static_cast<std::int64_t>(stored.size());
                 need > 0; --need) {
                stored.push_back(roomRows::generatedMember());
            }
        }
        // Takes from the front of the store, so the same members return on each opening. With a
        // count of 12, 4 real and 20 stored, the first 8 are taken; when the real members already
        // reach the count, the difference is zero or negative and none is.
        const std::int64_t taken =
            std::clamp<std::int64_t>(shown - real, 0, static_cast<std::int64_t>(stored.size()));
        s.mergeList.insert(s.mergeList.end(), stored.begin(), stored.begin() + taken);
    }
    // The highest activeExp comes first. The sort is stable, so members with equal values keep
    // their order, the real ones ahead of the generated ones.
    std::stable_sort(s.mergeList.begin(), s.mergeList.end(),
                     [](const userdata::RoomMember& a, const userdata::RoomMember& b) {
                         return a.activeExp > b.activeExp;
                     });
    // The rows are children of the section as well, so clearing the vector alone would leave the
    // old ones on screen.
    for (const NodePtr& row : s.rows) row->removeFromParent();
    s.rows.clear();
    s.nextShown = 0;
    getNextMergeList();
    // getNextMergeList returns before its layout step when there is no member, so the section is
    // shrunk to its title, 60 high, here.
    if (s.rows.empty()) layMembers();
}

void getNextMergeList() {
    State& s = state();
    const ui::WidgetPtr section = at(kMembers);
    const ui::WidgetPtr templ = at("member_row");
    if (!isOpen() || !section || !templ || s.nextShown >= s.mergeList.size()) return;
    // The last page may be short: 23 members are shown in pages that end at 10, 20 and 23.
    const std::size_t end = std::min(s.mergeList.size(), s.nextShown + kPageSize);
    for (std::size_t i = s.nextShown; i < end; ++i) {
        const userdata::RoomMember& member = s.mergeList[i];
        const ui::WidgetPtr row = templ->clone();
        row->setVisible(true);
        row->setTouchEnabled(false);
        if (const ui::WidgetPtr name = part(row, "name_lbl")) name->setText(member.charName);
        const ui::WidgetPtr mark = part(row, "mark");
        const ui::WidgetPtr markLabel = part(mark, "mark_lbl");
        // Read from the fresh clone before showGuestMark may replace it with the owner's mark, so
        // a guest's row keeps the layout's own text.
        const std::string layoutText = markLabel ? markLabel->text() : "";
        roomRows::showGuestMark(mark, markLabel, layoutText, member.charId);
        section->addChild(row);
        if (const ui::WidgetPtr head = part(row, "head")) {
            const auto size = head->contentSize();
            tool::loadMaskHead(member.charId, s.life.listeners, head,
                               {size.width / 2, size.height / 2}, true, {kRowHead, kRowHead},
                               member.sex);
        }
        s.rows.push_back(row);
    }
    s.nextShown = end;
    // All rows are placed again, not just the new page: the section has grown and positions count
    // from its top, so the older rows get new ones too.
    layMembers();
}

void exit() {
    State& s = state();
    if (!s.this_ || s.closing) return;
    // loadPanel's hook calls exit when the root leaves the stage, so closing turns away a call
    // that arrives while the teardown is running. Emptying the handler before the removal keeps
    // this exit from setting off the hook itself.
    s.closing = true;
    s.life.exit();
    const NodePtr root = s.this_;
    root->setEventHandler({});
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.this_.reset();
    s.list.reset();
    s.rows.clear();
    s.mergeList.clear();
    s.nextShown = 0;
    s.closing = false;
}

void reset() {
    exit();
    robotCache().clear();
}

TAVO_RESET(reset);

}  // namespace scene::roomRank
