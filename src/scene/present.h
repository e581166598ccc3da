// The gift panel: the sub-screen in which the player chooses a gift and a quantity and sends it to
// one receiver. Three pages in a page view, one per tab: ordinary gifts bought with gold or
// diamonds, prestige gifts that unlock with the VIP level, and the gift items in stock; a header
// with stamina, gold and diamonds; the quantity presets; the send button with the tutorial's gate,
// the four send messages, the stock test and the player's own animation on the gift overlay; a
// paint gift goes through the paint pad, which opens on the panel's parent.
//
// Owns the module state while open (its tree, lists, selections, quantity field, timers and
// listeners); `charId` (set by the host before it opens the panel) and the last stock copy outlive
// a closing. Hosts: the room scene, the profile card and the role pages, each through its own
// `createSubWidget`; the overlay calls `refreshPresentBtnState`.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/template/templateRow.h"
#include "platform/engine/widget.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::present {

using platform::engine::NodePtr;
namespace ui = platform::engine::ui;

inline constexpr const char* kLayout = "tavo/present";
inline constexpr int kDepth = 107;
inline constexpr int kOrdinary = 1;
inline constexpr int kPrestige = 2;
inline constexpr int kStock = 3;
inline constexpr std::int64_t kPresentGift = 22;    // the tutorial's stock gift
inline constexpr std::int64_t kStepFinish = 8;      // the gift tutorial finished
inline constexpr std::int64_t kStepStockTab = 806;
inline constexpr std::int64_t kStepGiftChoose = 807;
inline constexpr std::int64_t kStepSendButton = 808;
inline constexpr std::int64_t kMaxQuantity = 9999;
inline constexpr int kQuantityLength = 4;
inline constexpr std::int64_t kBadgeCap = 99;
inline constexpr const char* kGoldImage = "tvUI/gold2.png";
inline constexpr const char* kShortText = "道具不足!";
inline constexpr const char* kGateStockText = "请点击「库存礼物」完成送礼引导";
// The preset rows and their numbers, in the layout's order.
inline constexpr std::array<std::pair<const char*, std::int64_t>, 7> kPresets{{
    {"layout_2", 1314}, {"layout_3", 520}, {"layout_4", 188}, {"layout_5", 66},
    {"layout_6", 99}, {"layout_7", 10}, {"layout_8", 1}}};

// One row of a list: its item row and its widget.
struct Row {
    const common::template_::templateRow* data = nullptr;
    ui::WidgetPtr widget;
};

// A stock entry: every item with a positive count when the list was built; gift items have a row.
struct StockEntry {
    std::int64_t itemId = 0;
    std::int64_t num = 0;
    std::optional<Row> row;
};

struct State {
    std::optional<std::int64_t> charId;  // who receives the gifts; kept after closing
    bool isNpc = false;
    std::map<std::int64_t, std::int64_t> stockCopy;  // kept after closing

    // While open.
    platform::engine::NodePtr this_;
    platform::engine::NodePtr parent;
    std::any parentModule;
    bool onlyWidget = false;
    tool::WidgetDesc widget;
    kit::ScreenLife life;
    int page = kOrdinary;
    std::array<std::optional<std::size_t>, 3> selection{};  // the row index of each page
    std::array<std::vector<Row>, 2> shopRows;  // pages 1 and 2
    std::vector<StockEntry> itemList;
    std::shared_ptr<ui::EditBox> quantity;
    bool presetsOpen = false;
    std::int64_t presetChosen = 1;
    std::shared_ptr<tool::LongPressInfo> press = std::make_shared<tool::LongPressInfo>();
    bool closing = false;
};
State& state();
bool isOpen();
sceneManager::SubWidgetModule& module();

platform::engine::NodePtr create(const platform::engine::NodePtr& parent,
                                 const std::any& parentModule, bool onlyWidget = false);
void exit();
void onEnter(std::function<void()> func);
void onExit(std::function<void()> func);
void onBack(const std::string& event);
// The item id of the current page's selection; 0 without one.
std::int64_t getSelectTid();

// The sort of the two shop pages: paint gifts first by `paint_num`, the activity mark, the lower
// `vipLv`, gold-priced by `gold` before diamond-priced by `diamonds`.
bool sortsBefore(const common::template_::templateRow& a, const common::template_::templateRow& b);
// Whether an item carries the activity mark.
bool hasActivityMark(const common::template_::templateRow& item);

// The steps the controls take, also the tests' way in.
void choose(int page, std::size_t row);
void showPage(int page);    // the page view settled on the page
void tapTab(int page);
void onQuantityButton();
void choosePreset(std::int64_t number);
void onSend();
void presentWithPaint(const std::string& paint);
// The send button's state after a send, a preset, and each time the gift overlay took an entry or
// closed; nothing while the panel is closed.
void refreshPresentBtnState();

void reset();

}  // namespace scene::present
