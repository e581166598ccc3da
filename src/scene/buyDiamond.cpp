/*
 * Runs the diamond store from the product list query to the channel's payment. create asks for the
 * list, onList filters the reply and open builds the screen. A press then reaches onProduct, which
 * pays at once or first fetches an order number, and pay turns the channel's row into JSON for the
 * iOS or Android bridge. One static Module holds the state, timers and popup entry these steps
 * share. Two tables carry the channel differences: channels() tells how a channel pays,
 * payFields() what it sends.
 */
#include "scene/buyDiamond.h"
#include "platform/resets.h"

#include <cmath>
#include <ctime>
#include <utility>

#include "client/AudioEngine.h"
#include "client/bridge.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "client/umeng.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/http.h"
#include "logic/init.h"
#include "logic/payFlight.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/scheduler.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool_utils.h"
#include "widget/scrollList.h"

namespace scene::buyDiamond {
namespace {

namespace core = common::system::core;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using engine::NodePtr;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/buy_Diamond";
constexpr double kRowHeight = 140;
// The height the layout is measured against, and the fallback when no screen height is known.
constexpr double kDesignHeight = 960;

// ---- The payment fields -----------------------------------------------------------------------

// Where a payment field's value comes from.
enum class From {
    orderId,         // the order reply's `exorderno`, text
    productId,       // the product's `id`, as received
    yuan,            // price / 100, a number
    yuanText,        // the same as text
    fen,             // the price as received
    fenText,         // the price as text
    packName,        // `diamond` + "钻石", text
    packNameCoded,   // the same, URL-encoded
    diamond,         // the product's `diamond`, as received
    channelProduct,  // the product's `productId`
    charId,          // `id` of UserInfo
    channelUser,     // `uId` of the channel login
    roomOwner,       // bCharId
    level,           // the player's level
    vip,             // "vip" + the VIP level
    balance,         // the diamond balance
    nameCoded,       // the player's name URL-encoded
    nameCodedTwice,  // and encoded again
    oppoKey,         // the deployment's oppo system key
    callback401,     // the login URL + "?type=401"
    callback601,     // the login URL + "?type=601"
    text,            // the row's fixed text
    textCoded,       // the row's fixed text URL-encoded
};

// text is null in entries built by field(). valueOf reads it for From::text and From::textCoded,
// so an entry of either kind must supply it.
struct Field {
    const char* name;
    From from;
    const char* text;  // From::text and From::textCoded
};
constexpr Field field(const char* name, From from) { return Field{name, from, nullptr}; }
// Covers plain fixed text only; an entry whose text is to be URL-encoded is written out as a whole
// Field.
constexpr Field fixed(const char* name, const char* text) { return Field{name, From::text, text}; }

struct PayFields {
    const char* channel;
    std::vector<Field> fields;
};

// The names are sent exactly as spelled, and the spelling carries meaning per channel: xy sends
// the channel login as userid, while pp sends the character's id as userId. A channel that takes
// payments needs a row here, or pay returns false. ppns and baiduA have none and are marked none
// in channels().
const std::vector<PayFields>& payFields() {
    using enum From;
    static const std::vector<PayFields> rows = {
        {"haima", {field("orderId", orderId), field("waresId", productId), field("price", yuan),
                   field("productName", packName)}},
        {"itools", {field("orderId", orderId), field("price", yuan), field("productName", packName)}},
        {"xx", {field("orderId", orderId), field("waresId", productId), field("price", yuan),
                field("productName", packName)}},
        {"baidu", {field("orderId", orderId), field("waresId", productId), field("price", fen),
                   field("productName", packName)}},
        {"i4", {fixed("serverId", "1"), field("orderId", orderId), field("waresId", productId),
                field("price", yuan), field("userId", charId), field("productName", packName)}},
        {"tongbu", {field("orderId", orderId), field("waresId", productId), field("price", yuan),
                    field("productName", packName)}},
        {"kuaiyong", {field("orderId", orderId), field("waresId", productId),
                      field("price", yuan), field("productName", packName)}},
        {"pp", {fixed("zoneId", "0"), field("orderId", orderId), field("waresId", productId),
                field("price", yuan), field("productName", packName), field("userId", charId)}},
        {"xy", {field("orderId", orderId), field("price", yuanText), field("productid", productId),
                field("uid", charId), field("userid", channelUser), field("bcharid", roomOwner)}},
        {"wdj", {field("orderId", orderId), field("price", fenText), field("desc", packName)}},
        {"mi", {field("orderId", orderId), field("price", yuanText), field("roleId", charId),
                field("roleName", nameCoded), field("roleLevel", level), field("roleVip", vip),
                field("roleDiamond", balance), fixed("zoneName", "1服")}},
        {"huawei", {field("orderId", orderId), field("price", yuanText),
                    field("productName", packName), field("productDesc", packName)}},
        {"uc", {field("price", yuan), field("productid", channelProduct), field("uid", charId),
                field("uname", nameCoded), field("ulevel", level),
                field("callbackurl", callback601), field("bcharid", roomOwner),
                field("userId", channelUser)}},
        {"360", {field("price", fen), field("productid", channelProduct),
                 field("productname", packNameCoded), field("uid", charId),
                 field("uname", nameCoded), field("callbackurl", callback601),
                 field("bcharid", roomOwner)}},
        {"oppo", {fixed("count", "1"), fixed("productid", "1"), fixed("serverid", "1"),
                  field("syskey", oppoKey), fixed("type", "301"), field("price", yuan),
                  Field{"productname", textCoded, "钻石"}, field("uid", charId),
                  field("name", nameCodedTwice), field("level", level), field("balance", balance),
                  field("bcharid", roomOwner)}},
        {"pps", {field("price", fen), field("count", diamond), field("uid", charId),
                 field("bcharid", roomOwner), field("callbackurl", callback401)}},
        {"lj_test", {field("price", fen), field("count", diamond), field("uid", charId),
                     field("bcharid", roomOwner), field("callbackurl", callback401)}},
    };
    return rows;
}

const PayFields* payFieldsOf(const std::string& channel) {
    for (const PayFields& row : payFields()) {
        // Compares the characters, as one side is a std::string. The returned pointer stays valid
        // because the table is static.
        if (channel == row.channel) return &row;
    }
    return nullptr;
}

// A number as JSON: whole values as integers, so that 6 is sent as 6 and not 6.0.
Json numberJson(double value) {
    // A price of 600 fen comes here as 6.0 and leaves as the integer 6, while 990 fen stays 9.9.
    // The 9e15 limit keeps the cast inside the range where a double still holds each whole number
    // exactly.
    if (std::floor(value) == value && std::abs(value) < 9e15) return static_cast<long long>(value);
    return value;
}

// Null, booleans, arrays and objects give empty text, so a product without a diamond value gets
// the bare word 钻石 as its pack name.
std::string textOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return core::numberText(value.get<double>());
    return "";
}

Json valueOf(const Field& f, const diamondProduct& product, const std::string& orderId,
             long long roomOwner) {
    const auto& user = logic::userdata::data().UserInfo;
    const std::string login = globals::state().loginServerUrl;
    const double yuan = static_cast<double>(product.fen) / 100;
    switch (f.from) {
        case From::orderId: return orderId;
        case From::productId: return product.id;
        case From::yuan: return numberJson(yuan);
        case From::yuanText: return core::numberText(yuan);
        // The price keeps the JSON type the list gave it; the yuan values are computed from the
        // whole number in product.fen instead.
        case From::fen: return product.price;
        case From::fenText: return textOf(product.price);
        case From::packName: return textOf(product.diamond) + "钻石";
        case From::packNameCoded: return logic::http::urlencode(textOf(product.diamond) + "钻石");
        case From::diamond: return product.diamond;
        case From::channelProduct: return product.productId;
        case From::charId: return user.id();
        case From::channelUser: return logic::userdata::data().sdkPlatformInfo.uId;
        case From::roomOwner: return roomOwner;
        case From::level: return logic::countLv::getActiveLv(user.activeExp()).lv;
        case From::vip: return "vip" + std::to_string(logic::countLv::getVipLv(user.vipExp()).lv);
        case From::balance: return user.diamonds();
        case From::nameCoded: return logic::http::urlencode(user.name());
        case From::nameCodedTwice:
            return logic::http::urlencode(logic::http::urlencode(user.name()));
        case From::oppoKey: return deploy::setting(kOppoKeySetting).value_or("");
        case From::callback401: return login + "?type=401";
        case From::callback601: return login + "?type=601";
        case From::text: return f.text;
        case From::textCoded: return logic::http::urlencode(f.text);
    }
    // Each enumerator returns above, so this null is reached only by a value outside the enum.
    return Json();
}

// The channel's payment for the product; false when the channel has no payment row. The line
// printed names the channel and the product, never a field.
bool pay(const Channel& channel, const diamondProduct& product, const std::string& orderId,
         long long roomOwner) {
    const PayFields* row = payFieldsOf(channel.name);
    if (!row) return false;
    Json fields = Json::object();
    // The order number, the product and the player's data meet here: one JSON member for each
    // entry of the channel's row, under the entry's name.
    for (const Field& f : row->fields) fields[f.name] = valueOf(f, product, orderId, roomOwner);
    core::print("buyDiamond: the", channel.name, "payment for product", textOf(product.id));
    // Only orderThenIos takes this branch, with the JSON object itself; any other way of paying
    // gets the dumped text on the Android side. Callers sort out Pay::none before they come here.
    if (channel.pay == Pay::orderThenIos) {
        bridge::platformPayIos(fields);
    } else {
        bridge::platformPayAndroid(fields.dump());
    }
    return true;
}

// ---- The store's tree -------------------------------------------------------------------------

struct Module {
    State state;
    engine::TimerGroup timers;  // the list query's delay and the refusal's box
    sceneManager::SubSceneModule popup;
};

Module& module() {
    static Module m;
    // Filled whenever it is empty, so the entry that open hands to putUp has its exit set.
    if (!m.popup.exit) m.popup.exit = [] { exit(); };
    return m;
}

backList::backHandler& backAction() {
    // One static object serves the back button, setBackScene and removeList, so the handler taken
    // off the stack is the one that was put on.
    static backList::backHandler back = kit::onRelease([] { onBack(); });
    return back;
}

// Gives null while the store is closed, so callers test the widget and need not ask whether the
// store is open.
ui::WidgetPtr bound(std::string_view path) {
    State& s = module().state;
    return s.root ? kit::need(s.widget, path) : nullptr;
}

WidgetDesc treeOf() {
    WidgetDesc top = WidgetDesc::of("ImageView");
    top.add("label", WidgetDesc::of("Label"))
        .add("back_btn", WidgetDesc::of("Button").func(backAction()).effect("system_02"))
        .add("guide", WidgetDesc::of("Button"));
    WidgetDesc pack = WidgetDesc::of("Button");
    for (const char* name : {"btn_name", "label1", "label2", "label3"})
        pack.add(name, WidgetDesc::of("Label"));
    pack.add("image", WidgetDesc::of("ImageView"));
    WidgetDesc scroll = WidgetDesc::of("ScrollView");
    // btn_tmp is the template that fill clones for each product; it is never a row of its own.
    scroll.add("btn_tmp", pack);
    WidgetDesc bar = WidgetDesc::of("ImageView");
    bar.add("scroll_bar", WidgetDesc::of("ImageView"));
    return WidgetDesc::root()
        .add("top_bar", top)
        .add("scroll", scroll)
        .add("scroll_bg", bar)
        .add("bg", WidgetDesc::of("ImageView"));
}

double screenHeight() {
    const double height = globals::state().Screen.height;
    return height > 0 ? height : kDesignHeight;
}

// A store that does not open still ends its caller's wait: the revive offer shows its choices
// again from the callback.
void runExitCallback() {
    // The callback is taken out of the state before it is called, so it runs once and may itself
    // set a new one or open the store again.
    if (std::function<void()> hook = std::exchange(module().state.onExitCallBack, nullptr)) hook();
}

// For failures before the store has a root: exit returns early then and would not reach the
// callback.
void refuse(const std::string& text) {
    popup::messageBox(text);
    runExitCallback();
}

void setLabel(const NodePtr& button, const char* name, const std::string& text) {
    if (const NodePtr label = tool::findChild(button, name)) label->setText(text);
}

void showLabel(const NodePtr& button, const char* name, bool shown) {
    if (const NodePtr label = tool::findChild(button, name)) label->setVisible(shown);
}

// Needs the root, the bound tree and the list, which is why open calls it last.
void fill() {
    State& s = module().state;
    const ui::WidgetPtr templ = bound("scroll/btn_tmp");
    if (!templ || !s.list) return;
    // The clones are taken from the hidden, disabled template, so each one is shown and enabled
    // again in the loop.
    templ->setVisible(false);
    templ->setEnabled(false);
    const Channel* channel = channelOf(handler::init::getPlatform());
    const bool raw = channel && channel->rawPrice;
    for (std::size_t i = 0; i < s.btnList.size(); ++i) {
        const diamondProduct& product = s.btnList[i];
        const ui::WidgetPtr button = templ->clone();
        // Names count from 1 and indices from 0: product 0 sits on btn_1.
        button->setName("btn_" + std::to_string(i + 1));
        button->setVisible(true);
        button->setEnabled(true);
        button->setTouchEnabled(true);
        setLabel(button, "label2", textOf(product.diamond));
        if (const NodePtr icon = tool::findChild(button, "image")) icon->setTexture(kIcon);
        // A monthly card has no diamond count to show, so two labels are hidden; priceLabel puts
        // its daily amount into label3.
        if (product.isCard) {
            setLabel(button, "label1", "购买月卡");
            showLabel(button, "label2", false);
            showLabel(button, "btn_name", false);
        }
        setLabel(button, "label3", priceLabel(product, raw));
        // The button keeps an index into btnList, not the product, so the order of btnList must
        // not change while the buttons are up.
        button->addTouchEventListener([i](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp) return;
            AudioEngine::playEffect("system_01");
            onProduct(i);
        });
        s.list->pushItem(button);
        // Kept here as well as in the list; exit clears both.
        s.buttons.push_back(button);
    }
    if (s.list->obj) s.list->obj->jumpToTop();
}

void open(std::vector<diamondProduct> products, long long roomOwner) {
    State& s = module().state;
    // Without a scene root there is nothing to hang the store on. The callback still runs, since
    // no later exit would do it.
    if (!sceneManager::runningSceneHasRoot()) {
        core::print("buyDiamond: no scene runs; the store does not open");
        runExitCallback();
        return;
    }
    s.btnList = std::move(products);
    s.widget = treeOf();
    s.root = alert::putUp(kLayout, "buyDiamond", s.widget, module().popup, kZOrder);
    s.bCharId = roomOwner;
    s.leaving = false;
    if (const ui::WidgetPtr guide = bound("top_bar/guide")) {
        guide->setVisible(false);
        guide->setEnabled(false);
        guide->setTouchEnabled(false);
    }
    // On a screen 1136 high, extra is 176 and the bar's background moves up by that much; at 960
    // it stays where the layout put it.
    const double extra = screenHeight() - kDesignHeight;
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll");
    // The list grows upwards with the screen; its bar's background hangs from the list's top.
    const ui::WidgetPtr barBg = bound("scroll_bg");
    if (barBg) barBg->setPosition(barBg->position().x, barBg->position().y + extra);
    if (view) {
        s.list = widget::scrollList::create(view, bound("scroll_bg/scroll_bar"), barBg, kRowHeight,
                                            view->contentSize().width / 2, true);
    }
    // Starts one screen height too low, and the action moves it up by the same amount, so it ends
    // where putUp placed it.
    s.root->setPosition(s.root->position().x, s.root->position().y - screenHeight());
    s.root->runAction(action::moveBy(kSlideSeconds, {0, screenHeight()}));
    backList::setBackScene(backAction());
    fill();
}

// These packs carry a ready price text and no fen value. That text is what makes priceLabel show
// it unchanged and onProduct take the App Store path.
std::vector<diamondProduct> appStorePacks() {
    struct Pack {
        int diamonds;
        const char* price;
    };
    static const Pack packs[] = {
        {1000, "价格$9.9"}, {3000, "价格$29.9"}, {6800, "价格$64.99"}, {10800, "价格$99.99"}};
    std::vector<diamondProduct> out;
    int number = 0;
    for (const Pack& pack : packs) {
        ++number;
        diamondProduct product;
        product.id = number;
        product.diamond = pack.diamonds;
        product.priceText = pack.price;
        // The setting's name ends in the pack's number, 1 to 4. A missing setting leaves the id
        // empty.
        product.appStoreId = deploy::setting(kAppStoreIdSetting + std::to_string(number)).value_or("");
        out.push_back(std::move(product));
    }
    return out;
}

void onList(const std::string& body, bool ok, long long roomOwner) {
    State& s = module().state;
    // Cleared first, so that a later create does not try to cancel a request that has already
    // finished.
    s.listRequest = 0;
    // Pushed ahead of the checks, so a refused list gets it as well as a good one.
    logic::event::pushEvent("LOADINGMIN_CHANGE", {true});
    s.btnList.clear();
    const std::optional<Json> reply = logic::quillmarch::replyObject("buyDiamond list", body, ok);
    if (!reply) {
        refuse(kClosedText);
        return;
    }
    const std::string message = logic::quillmarch::fieldText(*reply, "errMsg");
    // An errMsg that is empty or the text "true" is no refusal. Any other message refuses the list
    // even if the reply counts as succeeded, and becomes the text of the box.
    if (!logic::quillmarch::succeeded(*reply) || (message != "true" && !message.empty())) {
        core::print("buyDiamond: the product list is refused");
        const std::string text = message.empty() ? kMaintenanceText : message;
        // Belongs to the store's timer group, so a create within the delay cancels the box
        // together with the callback it would run.
        module().timers.once([text] { refuse(text); }, kRefusalDelay);
        return;
    }
    std::vector<diamondProduct> products;
    // A missing list, or one that is not an array, leaves no products, and the store opens empty.
    const Json list = reply->value("list", Json::array());
    if (list.is_array()) {
        const auto cardTime = logic::userdata::data().UserInfo.cardBuyTime();
        // The purchase time is divided by 1000 before the check: 1500000000000 is passed as
        // 1500000000. While the card runs, card products are left out below.
        const bool cardRuns =
            tool::checkCardDays(static_cast<double>(cardTime) / 1000, kCardDays);
        for (const Json& entry : list) {
            if (!entry.is_object()) continue;
            if (common::template_::wholeField(entry, "paraName") == kFundProduct) continue;
            std::optional<diamondProduct> product = productOf(entry);
            // An entry that cannot be read drops out alone; the others are still offered.
            if (!product) continue;
            if (product->isCard && cardRuns) continue;
            products.push_back(std::move(*product));
        }
    }
    open(std::move(products), roomOwner);
}

}  // namespace

// ---- The channels -----------------------------------------------------------------------------

const std::vector<Channel>& channels() {
    using enum Pay;
    // The second column is what the list query sends as paratype, and it can differ from the
    // channel's name: oppo asks with 3, lj_test with pps and tongbu with tb. The first column must
    // match what getPlatform returns.
    static const std::vector<Channel> rows = {
        {"haima", "haima", false, orderThenIos},   {"oppo", "3", false, androidAtOnce},
        {"itools", "itools", false, orderThenIos}, {"pps", "pps", false, androidAtOnce},
        {"lj_test", "pps", false, androidAtOnce},  {"ppns", "ppns", false, none},
        {"uc", "uc", false, orderThenAndroid},     {"360", "360", false, orderThenAndroid},
        {"xy", "xy", false, orderThenIos},         {"xx", "xx", false, orderThenIos},
        {"baidu", "baidu", false, orderThenIos},   {"i4", "i4", false, orderThenIos},
        {"pp", "pp", false, orderThenIos},         {"tongbu", "tb", false, orderThenIos},
        {"kuaiyong", "ky", false, orderThenIos},   {"wdj", "wdj", false, orderThenAndroid},
        {"mi", "mi", false, orderThenAndroid},     {"huawei", "hw", false, orderThenAndroid},
        {"baiduA", "baidug", true, none},
    };
    return rows;
}

// Null means an unknown channel: create then refuses to open, and onProduct starts no payment.
const Channel* channelOf(const std::string& name) {
    for (const Channel& channel : channels()) {
        if (name == channel.name) return &channel;
    }
    return nullptr;
}

// entry must be a JSON object, as value() throws on other types; onList skips the rest beforehand.
// The price has to be a whole number, the diamonds only when wholeDiamond is set.
std::optional<diamondProduct> productOf(const Json& entry, bool wholeDiamond) {
    namespace tpl = common::template_;
    const std::optional<int64_t> fen = tpl::wholeField(entry, "paraValue");
    const std::optional<int64_t> diamonds = tpl::wholeField(entry, "diamond");
    if (!fen || (wholeDiamond && !diamonds)) {
        core::print("buyDiamond: product " + textOf(entry.value("paraName", Json())) +
                    " skipped: its price or diamonds are not whole numbers");
        return std::nullopt;
    }
    diamondProduct product;
    product.id = entry.value("paraName", Json());
    product.diamond = entry.value("diamond", Json());
    // The const operator[] requires the key to exist; the check on fen, read from the same key,
    // comes first for that reason.
    product.price = entry["paraValue"];
    product.fen = *fen;
    product.coupon = entry.value("coupon", Json());
    product.productId = entry.value("paraId", Json(0));
    product.type = tpl::wholeField(entry, "type").value_or(0);
    product.firstNum = tpl::wholeField(entry, "firstnum").value_or(0);
    // Type 1 marks the monthly card. A missing type counts as 0 and so as an ordinary pack.
    product.isCard = product.type == 1;
    return product;
}

std::optional<std::string> productListQuery() {
    const Channel* channel = channelOf(handler::init::getPlatform());
    if (!channel) return std::nullopt;
    return logic::quillmarch::loginServerQuery(50, {{"paratype", channel->paratype}});
}

std::string yuanText(long long fen) { return core::numberText(static_cast<double>(fen) / 100); }

// The first match wins: a ready text, then the card, then the raw price, then yuan. A card
// therefore shows its price in yuan even in a channel with raw prices. A pack of 600 fen with
// firstNum 60 shows 6 yuan and the bonus of 60.
std::string priceLabel(const diamondProduct& product, bool rawPrice) {
    if (!product.priceText.empty()) return product.priceText;
    if (product.isCard) {
        return "价格¥" + yuanText(product.fen) + " 三十天内，每天可领取" +
               std::to_string(product.firstNum) + "个魔晶石";
    }
    if (rawPrice) return textOf(product.price);
    std::string text = "价格¥" + yuanText(product.fen);
    if (product.firstNum > 0)
        text += " 首次充值额外获赠" + std::to_string(product.firstNum) + "个魔晶石";
    return text;
}

State& state() { return module().state; }
NodePtr this_() { return module().state.root; }
bool isOpen() { return module().state.root != nullptr; }

void create(std::optional<long long> bCharId) {
    Module& m = module();
    // Closing an open store runs its callback. With none open, exit returns at once and a callback
    // set beforehand stays for the store about to open.
    exit();
    // A store asked for again while its list is on the way asks once more.
    m.timers.cancelAll();
    if (m.state.listRequest) logic::http::cancelRequest(std::exchange(m.state.listRequest, 0));
    const std::optional<std::string> query = productListQuery();
    if (!query) {
        // The App Store packs stand ready for a build that sells through it; none does yet.
        m.state.btnList = appStorePacks();
        core::print("buyDiamond: channel", handler::init::getPlatform(), "has no store");
        refuse(kClosedText);
        return;
    }
    // Without a room owner 0 is kept and later sent as bCharId.
    const long long roomOwner = bCharId.value_or(0);
    // The address and the owner are captured by value, because the timer fires after create has
    // returned.
    m.timers.once(
        [address = *query, roomOwner] {
            popup::openSpinner();
            core::print("buyDiamond: product list query (type 50) for", handler::init::getPlatform());
            // The request's number is kept so that a new create can cancel it.
            module().state.listRequest = logic::http::request(
                address, [roomOwner](const std::string&, const std::string& body, bool ok) {
                    onList(body, ok, roomOwner);
                });
        },
        kQueryDelay);
}

// Takes the store apart from the outside in: the back handler, the list and its buttons, then the
// root and the tree. The callback comes last, so it sees a closed store and may open a new one.
// Does nothing while no store is open.
void exit() {
    Module& m = module();
    State& s = m.state;
    if (!s.root) return;
    s.root->stopAllActions();
    backList::removeList(backAction());
    if (s.list) s.list->clear();
    s.list.reset();
    s.buttons.clear();
    // The entrance here is an action on the root, already stopped above, so takeDown gets an empty
    // timer slot.
    std::optional<engine::TimerHandle> noEntrance;
    alert::takeDown(s.root, s.widget, noEntrance, m.popup);
    s.root.reset();
    s.widget = WidgetDesc();
    s.bCharId = 0;
    // An order reply that comes after this finds no product, so onGetOrderId pays nothing and ends
    // the payment flight.
    s.buyItem.reset();
    s.leaving = false;
    runExitCallback();
}

void onBack() {
    State& s = module().state;
    // leaving stops a second press during the slide from starting the exit over again; exit clears
    // it.
    if (!s.root || s.leaving) return;
    s.leaving = true;
    backList::removeList(backAction());
    s.root->stopAllActions();
    s.root->runAction(action::sequence({action::moveBy(kSlideSeconds, {0, -screenHeight()}),
                                        action::delay(kExitDelay), action::callFunc([] {
                                            // Closed on the next frame, not inside the root's
                                            // own action.
                                            module().timers.once([] { exit(); }, 0);
                                        })}));
}

void onProduct(std::size_t index) {
    State& s = module().state;
    // The index was fixed when the button was made, so it is checked against the list as it is
    // now.
    if (index >= s.btnList.size()) return;
    const diamondProduct& product = s.btnList[index];
    const std::string name = textOf(product.id);
    // The price text alone is enough to recognise an App Store pack, even if its id setting is
    // missing.
    if (!product.appStoreId.empty() || !product.priceText.empty()) {
        bridge::appstoreBuy(product.appStoreId, std::to_string(static_cast<long long>(std::time(nullptr))));
        return;
    }
    const Channel* channel = channelOf(handler::init::getPlatform());
    // Tested before the flight begins, so a channel that cannot pay does not leave one open.
    if (!channel || channel->pay == Pay::none) {
        core::print("buyDiamond: channel", handler::init::getPlatform(),
                    "starts no payment for product", name);
        return;
    }
    // From here a flight is open. On the path through an order, onGetOrderId ends it when no
    // payment is started.
    if (!logic::payFlight::begin(name)) return;
    // A copy, because the order reply comes later and btnList may have changed by then.
    s.buyItem = product;
    if (channel->pay == Pay::androidAtOnce) {
        // The rows of the channels that pay at once, oppo, pps and lj_test, have no order field,
        // so the empty order number is never sent.
        pay(*channel, product, "", s.bCharId);
        return;
    }
    getOrderId(product.productId);
}

// Asks by the entry's paraId, whereas the payment flight was begun under its paraName. The room
// owner is the one open stored.
void getOrderId(const Json& productId) {
    State& s = module().state;
    const auto& user = logic::userdata::data().UserInfo;
    const std::string address = logic::quillmarch::loginServerQuery(
        54, {{"charId", std::to_string(user.id())},
             {"bCharId", std::to_string(s.bCharId)},
             {"productid", textOf(productId)}});
    core::print("buyDiamond: order query (type 54) for product", textOf(productId));
    s.orderRequest = logic::http::request(address, [](const std::string&, const std::string& body,
                                                      bool ok) { onGetOrderId(body, ok); });
}

void onGetOrderId(const std::string& body, bool ok) {
    State& s = module().state;
    s.orderRequest = 0;
    // The store can be closed while the query is out, since exit does not cancel it; hence the
    // test of the root.
    if (s.root) s.root->setTouchEnabled(true);
    const std::optional<Json> reply = logic::quillmarch::replyObject("buyDiamond order", body, ok);
    const std::string orderId =
        reply ? logic::quillmarch::fieldText(*reply, "exorderno") : std::string();
    // An order number is demanded of each channel that comes this way, even of uc and 360, whose
    // rows do not send it.
    if (!reply || !logic::quillmarch::succeeded(*reply) || orderId.empty() || !s.buyItem) {
        core::print("buyDiamond: no order for the payment; nothing is paid");
        logic::payFlight::end("no order");
        return;
    }
    const diamondProduct product = *s.buyItem;
    const std::string channelName = handler::init::getPlatform();
    const Channel* channel = channelOf(channelName);
    // The conditions run from left to right, so pay is called only for a known channel that pays
    // after an order. If any part fails, the flight is ended below.
    const bool paid = channel && channel->pay != Pay::androidAtOnce && channel->pay != Pay::none &&
                      pay(*channel, product, orderId, s.bCharId);
    if (!paid) logic::payFlight::end("the channel pays without an order");
    // The amount is reported in yuan: 600 fen goes out as 6.
    umeng::umengChargeRequest(orderId, product.id,
                              numberJson(static_cast<double>(product.fen) / 100), product.diamond,
                              channelName);
}

void reset() {
    Module& m = module();
    m.timers.cancelAll();
    if (m.state.root) {
        // Dropped before exit, so that a reset closes the store without running the caller's
        // callback.
        m.state.onExitCallBack = nullptr;
        exit();
    }
    // Last, because exit still needs the root and the tree to take the store down.
    m.state = State{};
}

TAVO_RESET(reset);

}  // namespace scene::buyDiamond
