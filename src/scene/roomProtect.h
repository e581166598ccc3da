// The guardian panel of the room scene's album and guards page: the room's name, the owner's head,
// a slideshow of the owner's album, the eight guardian seats (a taken seat shows its guard, his
// remaining term and opens his card; a free one opens the purchase dialog for anyone but the
// owner), and below them the room's four all-time rank lists, one section per answer, asked for one
// kind at a time as the list is scrolled to its bottom. The photo frame opens the album page in the
// panel's album area. The panel neither prices nor times a seat: the server answers a purchase.
//
// Owns, from create to exit, its root (unattached: the room scene puts it into its album area),
// its tree, the seats' state, the last rank kind asked for, the slideshow and the listeners of the
// rank answers and of the pictures it waits for. The room scene creates and closes it; the guard
// handlers call onGetGuardList and onBuyGuardSucceed while it is open.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logic/userdata.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace scene::roomProtect {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/room_protect";
inline constexpr int kSeats = 8;
inline constexpr double kOwnerHead = 85;
inline constexpr double kGuardHead = 85;
inline constexpr double kRowHead = 70;
inline constexpr double kRowHeight = 80;
inline constexpr double kRowGap = 16;
// The slideshow: a picture waits, fades in, holds, and fades out while the next one starts.
inline constexpr double kSlideWait = 0.3;
inline constexpr double kSlideFade = 0.5;
inline constexpr double kSlideHold = 1.0;

// The all-time rank lists, in the order they are asked for.
struct RankKind {
    const char* kind;
    const char* title;
    const char* unit;
};
inline constexpr std::array<RankKind, 4> kRankKinds{{{"vip", "名望总榜", "名望"},
                                                     {"friend", "亲密度总榜", "亲密度"},
                                                     {"battle", "攻打次数总榜", "次"},
                                                     {"online", "空间时长总榜", "分钟"}}};

// One picture of the slideshow: the server file id to show (a video's thumbnail) and whether it
// stands for a video.
struct Slide {
    std::string file;
    bool video = false;
};

struct State {
    NodePtr this_;
    NodePtr parent;  // the room scene's root: the purchase dialog opens on it
    tool::WidgetDesc widget;
    kit::ScreenLife life;
    std::shared_ptr<ui::ListView> list;
    // The guard drawn in each seat (seat n at n - 1); none: free.
    std::array<std::optional<logic::userdata::RoomGuard>, kSeats> seats;
    std::optional<std::size_t> lastKind;  // the index in kRankKinds asked for last
    std::vector<Slide> slides;
    int slideRound = 0;  // bumped by exit: a late picture of a closed panel is dropped
    bool closing = false;
};
State& state();
bool isOpen();

// Builds the panel unattached on the room scene's root and answers its root: asks for the guard
// list and the first rank kind and listens for the rank answers.
NodePtr create(const NodePtr& parent);

// The guard handler's whole seat list: the section is drawn again from it.
void onGetGuardList(const Json& guards);
// A bought seat: drawn at once.
void onBuyGuardSucceed(const Json& guard);

// Asks for the next rank kind ("vip" first); nothing after the last.
void getNextRankList();
// A rank answer ("GET_ROOM_RANK_LIST"): a section at the end of the list; another kind is ignored.
void onGetRoomRankList(const Json& kind, const Json& rows, const Json& myRank);

// The photo frame's tap: the album page in the album area.
void openAlbum();

// Closes the panel and the album page; nothing when it is not open.
void exit();

void reset();

}  // namespace scene::roomProtect
