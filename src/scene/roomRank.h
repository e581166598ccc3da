// The room rank panel of the room scene's members page: today's top givers of the room
// ("vipToday") with a podium for the first three, the sum of the first ten's scores and a line
// that tells the player how far he is from the list; below it the room's members, ten rows at a
// time as the list is scrolled to its bottom. In a crowded room (the `roomCrowd` setting) the
// member list is padded up to the room's shown online count with generated members (random
// names, negative ids, default heads), kept per room for the whole run so that the same ones come
// back on every opening; generated members never reach the server.
//
// Owns, from create to exit, its root (unattached: the room scene puts it into its members area),
// its tree, the merged member list with the position of the next page, and the listeners of the
// rank answer and of the heads it waits for; for the whole run, the generated members per room.
// The room scene creates and closes it (its panel `charInfoList`).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "logic/userdata.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::roomRank {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/room_rank";
inline constexpr const char* kKind = "vipToday";
inline constexpr const char* kEmptyPlace = "虚位以待";
inline constexpr std::array<double, 3> kPodiumHeads{85, 77, 69};
inline constexpr std::size_t kTopCount = 10;
inline constexpr std::size_t kPageSize = 10;
inline constexpr std::size_t kMaxRealForPadding = 9;
inline constexpr double kRowHead = 70;
inline constexpr double kRowHeight = 80;
inline constexpr double kRowGap = 16;

// The popularity section's line and the row of the entry to beat.
struct Standing {
    std::string message;
    std::string rank;
    std::string name;
    double score = 0;
};
// From the first ten entries of a "vipToday" answer and the player's own row.
Standing standingOf(const std::vector<Json>& top, const Json& myRank);

struct State {
    NodePtr this_;
    tool::WidgetDesc widget;
    kit::ScreenLife life;
    std::shared_ptr<ui::ListView> list;
    std::vector<logic::userdata::RoomMember> mergeList;
    std::size_t nextShown = 0;  // the first member not shown yet (from 0)
    std::vector<NodePtr> rows;  // the member rows shown, in order
    bool closing = false;
};
State& state();
bool isOpen();

// The generated members of each room, kept for the whole run.
std::map<std::int64_t, std::vector<logic::userdata::RoomMember>>& robotCache();

// Builds the panel unattached and answers its root; asks for today's givers (no spinner) and
// shows the first page of members.
NodePtr create(const NodePtr& parent);
// "GET_ROOM_RANK_LIST": only "vipToday" fills the popularity section.
void onGetRoomRankList(const Json& kind, const Json& rows, const Json& myRank);
// The merged member list and its first page.
void initOnlineList();
// The next ten members; nothing when all are shown.
void getNextMergeList();
void exit();

void reset();

}  // namespace scene::roomRank
