// The older member and rank panel of a room: a header with the room's level (a tap on its bar
// shows the room experience rules) and one list that a switch button cycles through five kinds,
// the room's members and four of its rank lists. Each kind's rows are kept per room and shown
// again without asking for 10 s (members) or 30 s (ranks); the rank kinds come a page at a time.
// A crowded room (the `roomCrowd` setting) pads a short members answer with generated members
// up to the room's shown online count, made afresh for every answer; they never reach the server.
//
// Owns, from create to exit, its root (unattached: the caller hangs it), its tree, the scroll
// list, the current kind, the switch animation's flag and the listeners of the guest changes and
// the pictures it waits for; for the whole run, the rows kept per kind and room. Its caller opens
// and closes it; while it is open the room handlers hand it the room experience, the members and
// the rank answers.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::charInfoList {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/char_info_list";
inline constexpr double kRowHeight = 130;
inline constexpr std::size_t kMaxMembers = 100;
inline constexpr std::size_t kMaxRealForPadding = 9;
inline constexpr double kSlide = 700;
inline constexpr double kSwitchSeconds = 0.3;
inline constexpr const char* kOnlineMark = "online";  // a generated member row's online mark

// The kinds, in the order of the switch's cycle (after the last comes the first).
struct Kind {
    const char* key;
    const char* request;  // the room sub-action
    const char* rankKind;  // the first argument of a rank request; "" for the members
    const char* title;     // the title image
    const char* scoreName;
    bool paged;  // asked for a page at a time; the rows show their place
    double reuseSeconds;
};
inline constexpr std::array<Kind, 5> kKinds{{
    {"online", "getRoomMember", "", "text/bangText05.png", "空间积分", false, 10},
    {"giftRank", "getRoomRankList", "gift", "text/bangText01.png", "空间积分", true, 30},
    {"friendRank", "getRoomRankList", "friend", "text/bangText02.png", "亲密度", true, 30},
    {"battleRank", "getRoomRankList", "battle", "text/bangText03.png", "攻打次数", true, 30},
    {"onlineRank", "getRoomRankList", "online", "text/bangText04.png", "空间时长", true, 30},
}};

// One kind's rows for one room.
struct Cache {
    std::vector<Json> rows;  // each with its `rank`
    std::int64_t page = 1;   // the page to ask for next
    bool ended = false;      // an empty page came
    double askedAt = 0;      // local seconds
    std::size_t drawn = 0;
};

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    kit::ScreenLife life;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::size_t current = 0;  // the index in kKinds
    std::int64_t roomId = 0;
    bool switching = false;
    platform::engine::Vec2 titleHome;  // where the title stands between switches
    // The member rows drawn, with their ids (the guest change redraws their marks).
    std::vector<std::pair<std::int64_t, NodePtr>> drawnRows;
};
State& state();
bool isOpen();

// The rows kept per kind index and room id, for the whole run.
std::map<std::pair<std::size_t, std::int64_t>, Cache>& caches();

// Builds the panel unattached and answers its root: loads the kind ("online" unless another key
// is given), listens for "GUEST_CHANGE" and asks for the room experience.
NodePtr create(const NodePtr& parent, const std::string& kind = "online");

// The room experience: the level and the bar.
void onGetRoomExp(const Json& exp);
// The five lines of the experience alert for the room's experience.
std::string expRules(std::int64_t exp);
void onGetRoomMember(const Json& list);
// A rank answer: it goes to the kind whose rank argument is kind.
void onGetRoomRankList(const Json& kind, const Json& page, const Json& rows);

// Shows the current kind: its cached rows, or asks for it when it has none or they are too old.
void initRankList();
// Stores rows for the kind (index in kKinds), sorted by score when sortByScore; draws the new
// ones when the kind is current.
void addRankListData(std::size_t kind, const std::vector<Json>& rows, bool sortByScore = false);
// One row of the current kind into the list.
void rankRender(const Json& row);

// The switch button: the next kind, with the animation; ignored while one runs.
void onTable(const std::string& event);
void showPlayerInfo(std::int64_t charId);
void onClosePlayerInfo();
void exit();

void reset();

}  // namespace scene::charInfoList
