// The diamond store: asks the login server for the running channel's product list, shows one
// button per pack (and the 30-day card while none runs) over the running scene, and on a tap
// starts the channel's payment through the platform bridge, most channels after an order id from
// the login server. Nothing is credited here: the game server sends the new balance, the card and
// the fund. The growth fund pays through the same order request and payment (buyItem and
// getOrderId) without opening the store.
//
// Owns the open store (its tree, list and back action), the products read when it opened, the
// product being paid for, the room owner it was opened for and the exit callback a caller may set
// (the battle's revive offer). Driven by the screens that sell diamonds (the hub's top bar, the
// profile card, the message box's offer, the battle's revive offer) and by the fund.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace widget::scrollList {
struct ScrollList;
}

namespace scene::buyDiamond {

inline constexpr int kZOrder = 20;
inline constexpr double kSlideSeconds = 0.2;
inline constexpr double kQueryDelay = 0.2;    // from create to the list query
inline constexpr double kRefusalDelay = 0.2;  // from a refused list to its box
inline constexpr double kExitDelay = 0.3;     // from the slide out to exit
inline constexpr int kFundProduct = 99;       // the growth fund, never listed
inline constexpr int kCardDays = 30;
inline constexpr const char* kClosedText = "暂时不开放充值";
inline constexpr const char* kMaintenanceText = "维护中";
inline constexpr const char* kIcon = "text/ScBarIcon_01.png";
// The deployment settings of the oppo payment's system key and the App Store packs' identifiers
// (the pack number 1 to 4 follows the prefix).
inline constexpr const char* kOppoKeySetting = "oppoSyskey";
inline constexpr const char* kAppStoreIdSetting = "appstoreProductId";

// How a tap on a pack pays on a channel.
enum class Pay {
    orderThenIos,      // an order id, then the iOS payment
    orderThenAndroid,  // an order id, then the Android payment
    androidAtOnce,     // the Android payment from the tap
    none,              // listed, but a tap starts nothing
};

struct Channel {
    const char* name;      // the value of getPlatform()
    const char* paratype;  // the list query's code
    bool rawPrice;         // the price label is the price as received, not yuan
    Pay pay;
};
// The channels the store serves, one row each; any other channel ("tavo" included) is refused.
const std::vector<Channel>& channels();
const Channel* channelOf(const std::string& name);

// One product of the list.
struct diamondProduct {
    Json id;         // `paraName`, as received
    Json diamond;    // `diamond`, as received: the diamonds the pack gives
    Json price;      // `paraValue`, as received: the price in fen
    long long fen = 0;  // the price as a whole number
    Json coupon;     // kept, not shown
    Json productId;  // `paraId`, the channel's product id; 0 when absent
    long long type = 0;
    long long firstNum = 0;
    bool isCard = false;
    std::string appStoreId;  // the App Store packs only
    std::string priceText;   // the App Store packs only: their fixed label
};

// An entry of the list as a product: nothing (printed) when its `paraValue` or, with
// wholeDiamond, its `diamond` does not read as a whole number.
std::optional<diamondProduct> productOf(const Json& entry, bool wholeDiamond = true);
// The product-list query of the running channel; nothing for a channel the store does not serve.
std::optional<std::string> productListQuery();
// The yuan of a price in fen, printed without trailing zeros: 600 "6", 680 "6.8".
std::string yuanText(long long fen);
// The label of a product on the running channel.
std::string priceLabel(const diamondProduct& product, bool rawPrice);

struct State {
    std::vector<diamondProduct> btnList;     // display order
    std::optional<diamondProduct> buyItem;   // being paid for
    long long bCharId = 0;                   // the room owner while open
    std::function<void()> onExitCallBack;    // run once when the store closes

    tool::WidgetDesc widget;
    platform::engine::NodePtr root;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<platform::engine::NodePtr> buttons;  // one per product of btnList
    bool leaving = false;
    std::int64_t listRequest = 0;   // the list query waiting for its reply
    std::int64_t orderRequest = 0;  // the last order query sent
};
State& state();
platform::engine::NodePtr this_();
bool isOpen();

// Opens the store; bCharId is the owner of the room the player is in (none or 0 elsewhere).
void create(std::optional<long long> bCharId = std::nullopt);
// Closes at once: the tree, the room owner, buyItem; then runs and clears onExitCallBack.
void exit();
// The back button and key: slides down, then exit.
void onBack();

// A tap on the product at index of btnList.
void onProduct(std::size_t index);
// The order query (type 54) for the channel product id, with the player and the room owner.
void getOrderId(const Json& productId);
// The order reply: the channel's payment from buyItem, then the analytics report.
void onGetOrderId(const std::string& body, bool ok);

void reset();

}  // namespace scene::buyDiamond
