/*
 * Puts up the fund popup, fills one row for each step of the fund, and starts its purchase or a
 * reward claim. What a row offers follows from the player's stored fund value and level, and the
 * whole list is rebuilt whenever a purchase or claim event arrives. A purchase runs from onBuy
 * through the channel's product list to onFundList, which hands the matching product to the
 * diamond shop's order code. The state exists only while the popup does: closing slides the panel
 * out first, and exit then tears everything down.
 */
#include "scene/financing.h"
#include "platform/resets.h"

#include <string>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/financing.h"
#include "common/template/data/gametemplate.h"
#include "common/template/templateRow.h"
#include "logic/http.h"
#include "logic/init.h"
#include "logic/interface.h"
#include "logic/payFlight.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "scene/alert.h"
#include "scene/buyDiamond.h"
#include "scene/sceneManager.h"
#include "widget/scrollList.h"

namespace scene::financing {
namespace {

namespace core = common::system::core;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace fund = common::template_::data::financing;
using engine::NodePtr;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/financing";
constexpr double kRowHeight = 100;

// Empty while the popup is closed. Functions that may run late check it through isOpen or bound
// before touching a widget.
std::optional<State>& mutableState() {
    static std::optional<State> s;
    return s;
}

// The same entry object must go to both putUp and takeDown, so it is a static and not part of the
// popup's state.
sceneManager::SubSceneModule& popupEntry() {
    static sceneManager::SubSceneModule module;
    if (!module.exit) module.exit = [] { exit(); };
    return module;
}

// Gives null when the popup is closed, so a caller tests one pointer for both a closed popup and a
// missing widget.
ui::WidgetPtr bound(std::string_view path) {
    std::optional<State>& s = mutableState();
    return s && s->root ? kit::need(s->widget, path) : nullptr;
}

// The teardown is handed to the slide as its continuation; calling exit directly would make the
// panel vanish without moving.
void close() {
    onExit([] { exit(); });
}

WidgetDesc treeOf() {
    WidgetDesc buy = WidgetDesc::of("Button").func(kit::onRelease([] { onBuy(); }));
    buy.add("label", WidgetDesc::of("Label"));
    WidgetDesc bar = WidgetDesc::of("ImageView");
    bar.add("scroll_bar", WidgetDesc::of("ImageView"));
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("back_btn", WidgetDesc::of("Button").func(kit::onRelease(close)))
        .add("title", WidgetDesc::of("Label"))
        .add("label", WidgetDesc::of("Label"))
        .add("img", WidgetDesc::of("ImageView"))
        .add("buy", buy)
        .add("scroll_bg", bar)
        .add("scroll", WidgetDesc::of("ScrollView"));
    WidgetDesc button = WidgetDesc::of("Button");
    button.add("text", WidgetDesc::of("Label"));
    WidgetDesc row = WidgetDesc::of("Layout");
    row.add("btn", button)
        .add("name", WidgetDesc::of("Label"))
        .add("line", WidgetDesc::of("ImageView"))
        .add("zuanshi", WidgetDesc::of("ImageView"))
        .add("zuanshi_num", WidgetDesc::of("Label"))
        .add("mojinshi", WidgetDesc::of("ImageView"))
        .add("mojinshi_num", WidgetDesc::of("Label"));
    // The row template "tmp" stands beside the panel, not inside the scroll view; create hides it
    // and initView clones it.
    return WidgetDesc::root().mainFullSize().mainSub().add("bg", panel).add("tmp", row);
}

void setText(const NodePtr& row, const char* name, const std::string& text) {
    if (const NodePtr label = tool::findChild(row, name)) label->setText(text);
}

// A missing or non-whole value reads as 0, which the view treats as a fund not yet bought.
std::int64_t fundState() {
    return common::template_::wholeNumber(logic::userdata::data().UserInfo.field("financing"))
        .value_or(0);
}

// The fund's entry of the product list, as the store's product: nothing is sold without it.
void onFundList(const std::string& body, bool ok) {
    const std::optional<Json> reply = logic::quillmarch::replyObject("financing list", body, ok);
    std::optional<buyDiamond::diamondProduct> product;
    if (reply && logic::quillmarch::succeeded(*reply)) {
        const Json list = reply->value("list", Json::array());
        // A list that is not an array counts as empty and so ends in the same branch as a list
        // without the fund.
        for (const Json& entry : list.is_array() ? list : Json::array()) {
            if (common::template_::wholeField(entry, "paraName") != buyDiamond::kFundProduct)
                continue;
            product = buyDiamond::productOf(entry, false);
            break;
        }
    }
    if (!product) {
        core::print("financing: no fund product in the channel's list");
        // The flight begun in onBuy has to end on this path, or it would stay open with no order
        // following. When a product is found it is left open here for the order.
        logic::payFlight::end("no fund product");
        popup::messageBox(buyDiamond::kClosedText);
        return;
    }
    product->id = buyDiamond::kFundProduct;
    // The type is tested first because reading a number or null as a string would throw. An entry
    // without a usable name gets the fund's own.
    if (!product->diamond.is_string() || product->diamond.get<std::string>().empty())
        product->diamond = kFundName;
    // Stored before the order is asked for, since getOrderId receives only the product id.
    buyDiamond::state().buyItem = *product;
    buyDiamond::getOrderId(buyDiamond::kFundProduct);
}

}  // namespace

State& state() {
    static State closed;
    // While closed, callers get an empty stand-by state and not a null. Changes to it never reach
    // a popup, because create builds a new state.
    return mutableState() ? *mutableState() : closed;
}

bool isOpen() { return mutableState() && mutableState()->root; }

NodePtr create() {
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    // Takes down a popup still open at once, without its slide, so that two never stand together.
    exit();
    // A new state also starts with leaving unset, so a close cut short earlier cannot block the
    // next one.
    State& s = mutableState().emplace();
    s.widget = treeOf();
    s.root = alert::putUp(kLayout, "financing", s.widget, popupEntry(), kZOrder);
    s.life.attach(s.root);
    // The layout's own root, inside the node the scene holds.
    if (const ui::WidgetPtr root = s.widget.obj) {
        root->setTouchEnabled(true);
        // The panel takes the touches on it; a release anywhere else closes the popup.
        root->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) close();
        });
    }
    if (const ui::WidgetPtr panel = bound("bg")) panel->setTouchEnabled(true);
    if (const ui::WidgetPtr templ = bound("tmp")) templ->setVisible(false);
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "bg/scroll");
    // Without the scroll view the list stays null, and initView stops before it builds rows.
    if (view) {
        s.list = widget::scrollList::create(view, bound("bg/scroll_bg/scroll_bar"),
                                            bound("bg/scroll_bg"), kRowHeight, 0);
    }
    initView();
    onEnter();
    // Both events rebuild the rows from the player data, so buttons change only after that data
    // has been updated and the event sent.
    s.life.listen("ON_BUY_FINANCING", [](const std::vector<Json>&) { initView(); });
    s.life.listen("ON_GET_FINANCING_SUCCEED", [](const std::vector<Json>&) { initView(); });
    return s.root;
}

void initView() {
    if (!isOpen()) return;
    State& s = *mutableState();
    const std::int64_t financing = fundState();
    // A bought fund hides the purchase button, and nothing in this popup shows it again.
    if (financing > 0) {
        if (const ui::WidgetPtr buy = bound("bg/buy")) {
            buy->setVisible(false);
            buy->setEnabled(false);
        }
    }
    // Cleared before the early return below, so a refresh that finds no template or table leaves
    // an empty list and not outdated rows.
    if (s.list) s.list->clear();
    s.rows.clear();
    const ui::WidgetPtr templ = bound("tmp");
    const auto* table = common::template_::data::gametemplate::gameTemplate()["financing"];
    if (!templ || !table || !s.list) return;
    const std::int64_t level =
        logic::countLv::getActiveLv(logic::userdata::data().UserInfo.activeExp()).lv;
    for (const fund::stepLine& line : fund::fundList(*table, financing, level)) {
        const long long id = line.step->id();
        const ui::WidgetPtr row = templ->clone();
        // The name carries the step's id, not its place in the list: the step with id 12 becomes
        // "row_12".
        row->setName("row_" + std::to_string(id));
        row->setVisible(true);
        setText(row, "name", line.need);
        setText(row, "zuanshi_num", line.diamonds);
        setText(row, "mojinshi_num", line.crystals);
        if (const ui::WidgetPtr button = tool::findChild(row, "btn")) {
            // A step offering nothing has no button, a claimable one has a live button, and a
            // claimed one keeps a visible but dead button with the claimed text.
            button->setVisible(line.shown != fund::button::none);
            button->setEnabled(line.shown == fund::button::claim);
            button->setTouchEnabled(line.shown == fund::button::claim);
            if (line.shown == fund::button::claimed) setText(button, "text", kClaimedText);
            // The id is copied because the step line is gone once the loop moves on.
            button->addTouchEventListener([id](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) onClaim(id);
            });
        }
        s.list->pushItem(row);
        s.rows.push_back(row);
    }
    // Each refresh rebuilds the list, so it also returns to the top after a claim.
    if (s.list->obj) s.list->obj->jumpToTop();
}

void onEnter() {
    const ui::WidgetPtr panel = bound("bg");
    if (!panel) return;
    // The current position is taken as the resting place, so this must run while the panel stands
    // still; in the middle of a slide it would fix the wrong place.
    const engine::Vec2 rest = panel->position();
    panel->setPosition(rest.x - kSlideDistance, rest.y);
    panel->runAction(action::easeOut(action::moveTo(kSlideSeconds, rest), kEaseRate));
}

void onExit(std::function<void()> func) {
    const ui::WidgetPtr panel = bound("bg");
    // Without a panel there is nothing to slide and func runs at once. During a slide already
    // under way func is dropped, so a second tap on back does not start another slide.
    if (!panel || mutableState()->leaving) {
        if (!panel && func) func();
        return;
    }
    mutableState()->leaving = true;
    // Stops an entrance still running, which would otherwise pull the panel back. The slide out is
    // relative, so it starts from wherever the panel is.
    panel->stopAllActions();
    panel->runAction(action::sequence(
        {action::easeIn(action::moveBy(kSlideSeconds, {-kSlideDistance, 0}), kEaseRate),
         action::callFunc([func] {
             // Run on the next frame, not inside the panel's own action.
             if (isOpen()) {
                 mutableState()->life.once(func, 0);
             } else if (func) {
                 func();
             }
         })}));
}

void exit() {
    std::optional<State>& s = mutableState();
    // Makes a repeated call do nothing, which create, reset and the end of the slide rely on.
    if (!s || !s->root) return;
    s->life.exit();
    if (s->list) s->list->clear();
    // This popup has no entrance timer, so an empty handle fills that parameter.
    std::optional<engine::TimerHandle> noEntrance;
    alert::takeDown(s->root, s->widget, noEntrance, popupEntry());
    // Comes last, because the root and tree passed to takeDown live in this state.
    s.reset();
}

void onBuy() {
    const std::optional<std::string> query = buyDiamond::productListQuery();
    // A purchase already in flight ends the tap here, before a box or a request. From here on,
    // each failing path must end the flight.
    if (!logic::payFlight::begin(std::to_string(buyDiamond::kFundProduct))) return;
    if (!query) {
        logic::payFlight::end("no store on this channel");
        popup::messageBox(buyDiamond::kClosedText);
        return;
    }
    core::print("financing: product list query (type 50) for", handler::init::getPlatform());
    // The answer uses nothing of the popup, so the purchase goes on even if the popup has closed
    // meanwhile.
    logic::http::request(*query, [](const std::string&, const std::string& body, bool ok) {
        onFundList(body, ok);
    });
}

void onClaim(long long rowId) {
    // Checked again with the fund value of this moment, since the rows show the one from the last
    // refresh. A refusal comes back as the text to show, and nothing is sent.
    if (const std::optional<std::string> refusal = fund::claimRefusal(rowId, fundState())) {
        popup::messageBox(*refusal);
        return;
    }
    core::call(logic::interface::getFinancingReward);
}

void reset() {
    exit();
    // exit leaves a state without a root alone, as after a failed putUp, so it is dropped here.
    mutableState().reset();
}

TAVO_RESET(reset);

}  // namespace scene::financing
