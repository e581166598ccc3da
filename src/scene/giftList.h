// The reward mailbox: a sub-screen of the main scene, between its bars, listing the player's
// unclaimed reward packs (the `giftPack` rows of `giftList`) with a take button on each and a
// take-all button, and a back to the home page. Taking asks the server; the gift handler updates
// the list and calls this screen back. Owns, while open, its root, its bound tree, its scroll list
// and its rows (`btnList`); the home page's gift button opens it through the main scene's
// navigation, and the gift handler calls its answers (which do nothing while it is closed).
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "logic/giftRecords.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "widget/scrollList.h"

namespace scene::giftList {

using platform::engine::NodePtr;
using sceneManager::SubWidgetModule;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/gift_list";
inline constexpr double kRowHeight = 150;
inline constexpr double kTitleWidth = 250;  // the title shrinks to this width at most
inline constexpr double kNameWidth = 120;
inline constexpr double kIconSpread = 25;  // the first four of several icons stand this far out
inline constexpr double kHalfSize = 0.5;
inline constexpr double kMoveSeconds = 0.3;
inline constexpr double kListSlide = 640;   // the list and its background come from this far left
inline constexpr double kTakeAllSlide = 200;
inline constexpr double kTitleBarDrop = 200;
inline constexpr double kRowStagger = 50;  // each row before the seventh leaves this much further
inline constexpr const char* kDateFormat = "%m月%d日收取";
inline constexpr const char* kTakenText = "礼包领取成功";
inline constexpr const char* kAllTakenText = "领取所有礼包成功";

// The icons of the fixed reward kinds by the code of a reward entry.
const std::map<std::int64_t, std::string>& Image();

// One shown row: its pack and its widget (the icon place, the title `btn_name`, `name`, `time`,
// the badge card and the take button `get` are its children).
struct Row {
    logic::giftRecords::giftPack data;
    ui::WidgetPtr widget;
};

struct State {
    NodePtr this_;
    NodePtr thisParent;
    tool::WidgetDesc widget;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<Row> btnList;
    bool takeAllShown = false;  // decided at opening
};
State& state();
bool isOpen();

// The record the main scene builds.
SubWidgetModule& subWidget();

// Whether a pack gets a row: a reward pack whose reward row is there, every login gold and badge
// crystal pack, and a pack of another kind only when its `tid` names a reward row.
bool getsRow(const logic::giftRecords::giftPack& pack);
// The local date of a time in ms as the rows show it.
std::string dateText(std::int64_t createTime);

NodePtr create(const NodePtr& parent, const std::any& parentModule);
void onEnter(std::function<void()> func = {});
void onExit(std::function<void()> func = {});
void exit();

// The gift handler's calls; each does nothing while the mailbox is closed.
void onNewGiftSend(const logic::giftRecords::giftPack& pack);
void onOpenGiftPackSucceed(std::int64_t id);
void onOpenAllGiftPackSucceed();

// The back button and the back key: the home page.
void onBack();
const backList::backHandler& backHandler();

void reset();

}  // namespace scene::giftList
