// The gift panel (see the header): its lists and their order, the choice of a row with the long
// press's info box, the tabs and the page view, the quantity presets, the header and the stock
// badge, the guide's hands, and the send with its gate, its four messages, the stock copy and the
// player's own entry on the gift overlay.
#include "scene/present.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/item.h"
#include "common/template/gamedata.h"
#include "logic/event.h"
#include "logic/giftRecords.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/chat.h"
#include "scene/guide/openFunction.h"
#include "scene/presentEffect.h"
#include "scene/presentPaint.h"
#include "scene/playerInfo.h"
#include "scene/roleinfo2.h"

namespace scene::present {
namespace {

namespace core = common::system::core;
namespace engine = platform::engine;
namespace action = platform::engine::action;
namespace itemTable = common::template_::data::item;
namespace openFunction = guide::openFunction;
using common::template_::templateRow;
using logic::userdata::data;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;
constexpr double kRowHeight = 90;
constexpr double kInfoFade = 0.5;
constexpr std::int64_t kActivityItem = 59;

ui::WidgetPtr at(std::string_view path) { return kit::need(state().widget, path); }

std::string pagePath(int page) { return "panel/pageview/layout_" + std::to_string(page); }

std::int64_t vipLevel() { return logic::countLv::getVipLv(data().UserInfo.vipExp()).lv; }

bool isPaint(const templateRow* item) { return item && item->integer("paint_num") > 0; }

std::string pictureOf(const templateRow& item) {
    return "item/icon_item_" + item.text("icon") + ".png";
}

const templateRow* selected(int page) {
    const State& s = state();
    const auto& index = s.selection[static_cast<std::size_t>(page - 1)];
    if (!index) return nullptr;
    if (page == kStock) {
        std::size_t n = 0;
        for (const StockEntry& entry : s.itemList) {
            if (!entry.row) continue;
            if (n++ == *index) return entry.row->data;
        }
        return nullptr;
    }
    const auto& rows = s.shopRows[static_cast<std::size_t>(page - 1)];
    return *index < rows.size() ? rows[*index].data : nullptr;
}

// The rows shown on a page, in order.
std::vector<Row*> rowsOf(int page) {
    State& s = state();
    std::vector<Row*> rows;
    if (page == kStock) {
        for (StockEntry& entry : s.itemList)
            if (entry.row) rows.push_back(&*entry.row);
    } else {
        for (Row& row : s.shopRows[static_cast<std::size_t>(page - 1)]) rows.push_back(&row);
    }
    return rows;
}

void setQuantity(std::int64_t number) {
    State& s = state();
    if (!s.quantity) return;
    s.quantity->setText(std::to_string(number));
    s.quantity->setPlaceHolder(std::to_string(number));
}

// The quantity written in the field: a whole number from 1 to 9999, else none (printed).
std::optional<std::int64_t> readQuantity() {
    const State& s = state();
    const std::string text = s.quantity ? s.quantity->text() : std::string();
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 1 ||
        number > kMaxQuantity) {
        core::print("present: the quantity", text, "is no whole number from 1 to 9999");
        return std::nullopt;
    }
    return number;
}

// The receiver: a whole number above 0, else none (printed).
std::optional<std::int64_t> receiver() {
    const std::optional<std::int64_t>& id = state().charId;
    if (!id || *id <= 0) {
        core::print("present: no receiver to send to");
        return std::nullopt;
    }
    return id;
}

void markRow(const Row& row, bool on) {
    if (!row.widget) return;
    if (const ui::WidgetPtr mark = tool::findChild(row.widget, "select_img", "ImageView"))
        mark->setVisible(on);
}

void showPresets(bool open) {
    state().presetsOpen = open;
    if (const ui::WidgetPtr list = at("panel/preset_layout")) list->setVisible(open);
}

void markPreset(std::int64_t number) {
    state().presetChosen = number;
    for (const auto& [name, value] : kPresets) {
        const std::string path = std::string("panel/preset_layout/") + name;
        if (const ui::WidgetPtr yes = at(path + "/yes_img")) yes->setVisible(value == number);
        if (const ui::WidgetPtr no = at(path + "/no_img")) no->setVisible(value != number);
    }
}

void markTab(int page) {
    for (int tab = 1; tab <= 3; ++tab)
        if (const ui::WidgetPtr button = at("panel/tab_" + std::to_string(tab)))
            button->setBright(tab == page);
}

// ---- The lists ----------------------------------------------------------------------------------

void layOut(int page) {
    const auto view = kit::needAs<ui::ScrollView>(state().widget, pagePath(page) + "/scroll");
    if (!view) return;
    const std::vector<Row*> rows = rowsOf(page);
    const double height =
        std::max(view->contentSize().height, kRowHeight * static_cast<double>(rows.size()));
    view->setInnerContainerSize({view->contentSize().width, height});
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i]->widget->setPosition(0, height - kRowHeight * static_cast<double>(i + 1));
}

void onRowTouch(int page, const ui::Widget* touched, const std::string& event,
                const ui::Touch& touch);

ui::WidgetPtr makeRow(int page, const templateRow& item) {
    const ui::WidgetPtr tmp = at("panel/row_tmp");
    const auto view = kit::needAs<ui::ScrollView>(state().widget, pagePath(page) + "/scroll");
    if (!tmp || !view) return nullptr;
    const ui::WidgetPtr row = tmp->clone();
    row->setName("row_" + std::to_string(item.id()));
    row->setVisible(true);
    row->setTouchEnabled(true);
    if (const auto icon = std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(row, "icon", "ImageView")))
        icon->loadTexture(pictureOf(item));
    if (const ui::WidgetPtr name = tool::findChild(row, "name", "Label")) name->setText(item.text("name"));
    const std::weak_ptr<ui::Widget> weak = row;
    row->addTouchEventListener([page, weak](ui::TouchEvent event, const ui::Touch& touch) {
        if (const ui::WidgetPtr touched = weak.lock())
            onRowTouch(page, touched.get(), ui::touchEventName(event), touch);
    });
    view->addChild(row);
    return row;
}

void showPrice(const ui::WidgetPtr& row, const templateRow& item) {
    const itemTable::price price = itemTable::priceOf(item);
    if (const ui::WidgetPtr label = tool::findChild(row, "price", "Label"))
        label->setText(std::to_string(price.amount));
    if (!price.diamonds) {
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(
                tool::findChild(row, "price_img", "ImageView")))
            image->loadTexture(kGoldImage);
    }
}

void pulse(const ui::WidgetPtr& node) {
    node->runAction(action::repeatForever(
        action::sequence({action::scaleTo(0.3, 1.2), action::scaleTo(0.12, 1)})));
}

void greyPrestige() {
    const std::int64_t vip = vipLevel();
    for (const Row& row : state().shopRows[1]) {
        if (!row.widget) continue;
        const bool locked = row.data->integer("vipLv") > vip;
        if (const ui::WidgetPtr icon = tool::findChild(row.widget, "icon", "ImageView"))
            icon->setColor(locked ? engine::Color3{128, 128, 128} : engine::Color3{255, 255, 255});
    }
}

void buildShopLists() {
    State& s = state();
    const auto* items = common::template_::gamedata::table("item");
    for (auto& rows : s.shopRows) rows.clear();
    if (!items) return;
    // The table's pages hold the offered gifts; the panel orders them itself, since the activity
    // mark reads the synced clock and the operating activities.
    itemTable::giftPages offered = itemTable::giftPagesOf(*items);
    std::array<std::vector<const templateRow*>, 2> pages{std::move(offered.first),
                                                         std::move(offered.prestige)};
    const std::int64_t vip = vipLevel();
    for (int page = kOrdinary; page <= kPrestige; ++page) {
        auto& list = pages[static_cast<std::size_t>(page - 1)];
        std::stable_sort(list.begin(), list.end(),
                         [](const templateRow* a, const templateRow* b) { return sortsBefore(*a, *b); });
        auto& rows = s.shopRows[static_cast<std::size_t>(page - 1)];
        for (const templateRow* item : list) {
            Row row{item, makeRow(page, *item)};
            if (!row.widget) continue;
            showPrice(row.widget, *item);
            const bool marked = hasActivityMark(*item) && !(page == kOrdinary && item->id() == kActivityItem);
            if (const ui::WidgetPtr mark = tool::findChild(row.widget, "activity_img", "ImageView")) {
                mark->setVisible(marked);
                if (marked) pulse(mark);
            }
            rows.push_back(row);
        }
        layOut(page);
    }
    greyPrestige();
    if (!s.shopRows[0].empty()) s.selection[0] = 0;
    for (std::size_t i = 0; i < s.shopRows[1].size(); ++i) {
        if (s.shopRows[1][i].data->integer("vipLv") <= vip) {
            s.selection[1] = i;
            break;
        }
    }
    for (int page = kOrdinary; page <= kPrestige; ++page)
        if (const auto& index = s.selection[static_cast<std::size_t>(page - 1)])
            markRow(s.shopRows[static_cast<std::size_t>(page - 1)][*index], true);
}

void stockText(const Row& row, std::int64_t count) {
    if (const ui::WidgetPtr price = tool::findChild(row.widget, "price", "Label"))
        price->setText("剩余 " + std::to_string(count) + " 个");
    if (const ui::WidgetPtr image = tool::findChild(row.widget, "price_img", "ImageView"))
        image->setVisible(false);
}

void buildStockList() {
    State& s = state();
    for (StockEntry& entry : s.itemList)
        if (entry.row && entry.row->widget) entry.row->widget->removeFromParent();
    s.itemList.clear();
    std::size_t shown = 0;
    for (const auto& [id, count] : data().itemList) {
        const templateRow* item = common::template_::gamedata::row("item", id);
        // Counts of items without a row, and negative counts, are not the player's to give.
        if (!item || count <= 0) continue;
        StockEntry entry{id, count, std::nullopt};
        if (itemTable::isGift(*item)) {
            Row row{item, makeRow(kStock, *item)};
            if (row.widget) {
                stockText(row, count);
                entry.row = row;
                ++shown;
                if (id == kPresentGift)
                    openFunction::checkAndShowFunction(kStepGiftChoose, row.widget);
            }
        }
        s.itemList.push_back(std::move(entry));
    }
    layOut(kStock);
    s.selection[2].reset();
    if (shown > 0 && openFunction::isGuideFinished(kStepFinish)) {
        s.selection[2] = 0;
        markRow(*rowsOf(kStock).front(), true);
    }
}

// ---- The header and the badge -------------------------------------------------------------------

void refreshHeader() {
    const auto& user = data().UserInfo;
    const std::int64_t level = logic::countLv::getActiveLv(user.activeExp()).lv;
    const templateRow* row = common::template_::gamedata::row("exp", level);
    const std::int64_t most = row ? row->integer("active") : 0;
    const std::int64_t active = user.active();
    const std::string header = "panel/header/";
    if (const ui::WidgetPtr field = at(header + "active_atlas"))
        field->setText(std::to_string(active) + ":" + std::to_string(most));
    if (const auto bar = kit::needAs<ui::LoadingBar>(state().widget, header + "active_bar"))
        bar->setPercent(most > 0 ? 100.0 * static_cast<double>(active) / static_cast<double>(most) : 0);
    if (const ui::WidgetPtr label = at(header + "active_label"))
        label->setText(std::to_string(active) + "/" + std::to_string(most));
    if (const ui::WidgetPtr gold = at(header + "gold_atlas")) gold->setText(std::to_string(user.gold()));
    if (const ui::WidgetPtr diamonds = at(header + "diamonds_atlas"))
        diamonds->setText(std::to_string(user.diamonds()));
}

void refreshBadge() {
    const auto* items = common::template_::gamedata::table("item");
    const std::int64_t held = items ? itemTable::heldGifts(*items, data().itemList) : 0;
    const ui::WidgetPtr badge = at("panel/tab_3/num_bg");
    if (!badge) return;
    badge->stopAllActions();
    badge->setScale(1);
    badge->setVisible(held > 0);
    if (held <= 0) return;
    if (const ui::WidgetPtr number = tool::findChild(badge, "num", "Label"))
        number->setText(std::to_string(std::min(held, kBadgeCap)));
    pulse(badge);
}

void pointAtStockTab() {
    const ui::WidgetPtr image = at("panel/tab_3/img");
    openFunction::checkOptions options;
    options.callback = [](const std::string& event) {
        if (event == "releaseUp") tapTab(kStock);
    };
    if (image) openFunction::checkAndShowFunction(kStepStockTab, image, options);
}

// ---- Events -------------------------------------------------------------------------------------

// The layout is drawn for a 960 screen: the panel, its page view and lists grow by the extra height
// and what stands above the pages keeps its distance from the panel's top.
void growByScreen(double extra) {
    if (extra <= 0) return;
    auto grow = [extra](const ui::WidgetPtr& node) {
        if (node) node->setContentSize(node->contentSize().width, node->contentSize().height + extra);
    };
    grow(at("bg"));
    grow(at("panel"));
    grow(at("panel/pageview"));
    for (int page = 1; page <= 3; ++page) {
        grow(at(pagePath(page)));
        grow(at(pagePath(page) + "/scroll"));
    }
    for (const char* name : {"panel/header", "panel/tab_1", "panel/tab_2", "panel/tab_3",
                             "panel/back_btn"}) {
        if (const ui::WidgetPtr node = at(name))
            node->setPosition(node->position().x, node->position().y + extra);
    }
}

void onItemNumChange(const std::vector<Json>& args) {
    State& s = state();
    const std::optional<std::int64_t> id =
        args.empty() ? std::nullopt : common::template_::wholeNumber(args[0]);
    if (!id) return;
    const auto entry = std::find_if(s.itemList.begin(), s.itemList.end(),
                                    [&](const StockEntry& e) { return e.itemId == *id; });
    if (entry == s.itemList.end() || !entry->row) return;
    const auto held = data().itemList.find(*id);
    const std::int64_t count = held == data().itemList.end() ? 0 : held->second;
    if (count > 0) {
        entry->num = count;
        stockText(*entry->row, count);
        return;
    }
    entry->row->widget->removeFromParent();
    s.itemList.erase(entry);
    // The other rows' indices moved: the page keeps no selection, as when the selected row went.
    if (s.selection[2]) {
        for (Row* row : rowsOf(kStock)) markRow(*row, false);
        s.selection[2].reset();
    }
    layOut(kStock);
}

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("Layout").func(kit::withEvent(onBack)).effect("system_02"));
    WidgetDesc panel = WidgetDesc::of("Layout");
    panel.add("back_btn", WidgetDesc::of("Button").func(kit::withEvent(onBack)).effect("system_02"));
    WidgetDesc header = WidgetDesc::of("Layout");
    for (const char* name : {"active_atlas", "gold_atlas", "diamonds_atlas"})
        header.add(name, WidgetDesc::of("LabelAtlas"));
    header.add("active_bar", WidgetDesc::of("LoadingBar"));
    header.add("active_label", WidgetDesc::of("Label"));
    panel.add("header", std::move(header));
    for (int tab = 1; tab <= 3; ++tab) {
        WidgetDesc button = WidgetDesc::of("Button").func(kit::onRelease([tab] { tapTab(tab); }));
        button.add("img", WidgetDesc::of("ImageView").func(kit::onRelease([tab] { tapTab(tab); })));
        if (tab == kStock) button.add("num_bg", WidgetDesc::of("ImageView"));
        panel.add("tab_" + std::to_string(tab), std::move(button));
    }
    WidgetDesc pages = WidgetDesc::of("PageView");
    for (int page = 1; page <= 3; ++page)
        pages.add("layout_" + std::to_string(page),
                  WidgetDesc::of("Layout").add("scroll", WidgetDesc::of("ScrollView")));
    panel.add("pageview", std::move(pages));
    panel.add("row_tmp", WidgetDesc::of("Layout"));
    panel.add("num_field_bg", WidgetDesc::of("ImageView"));
    panel.add("num_btn", WidgetDesc::of("Button").func(kit::onRelease(onQuantityButton)));
    panel.add("send_btn", WidgetDesc::of("Button").func(kit::onRelease(onSend)));
    WidgetDesc presets = WidgetDesc::of("Layout");
    for (const auto& [name, number] : kPresets) {
        WidgetDesc row = WidgetDesc::of("Layout").func(kit::onRelease([number = number] { choosePreset(number); }));
        row.add("yes_img", WidgetDesc::of("ImageView"));
        row.add("no_img", WidgetDesc::of("ImageView"));
        presets.add(name, std::move(row));
    }
    panel.add("preset_layout", std::move(presets));
    WidgetDesc info = WidgetDesc::of("Layout");
    info.add("dear_atlas", WidgetDesc::of("LabelAtlas"));
    info.add("exp_atlas", WidgetDesc::of("LabelAtlas"));
    panel.add("info_layout", std::move(info));
    root.add("panel", std::move(panel));
    return root;
}

void showInfo(const templateRow& item) {
    const ui::WidgetPtr box = at("panel/info_layout");
    if (!box) return;
    if (const ui::WidgetPtr dear = at("panel/info_layout/dear_atlas"))
        dear->setText(":" + std::to_string(item.integer("dear")));
    if (const ui::WidgetPtr exp = at("panel/info_layout/exp_atlas"))
        exp->setText(":" + std::to_string(item.integer("multi_shop_exp")));
    box->stopAllActions();
    box->setVisible(true);
    box->setOpacity(0);
    box->runAction(action::fadeIn(kInfoFade));
}

void hideInfo() {
    if (const ui::WidgetPtr box = at("panel/info_layout")) {
        box->stopAllActions();
        box->setVisible(false);
    }
}

void onRowTouch(int page, const ui::Widget* touched, const std::string& event,
                const ui::Touch& touch) {
    State& s = state();
    if (!isOpen()) return;
    const std::vector<Row*> rows = rowsOf(page);
    // The stock rows close up when one goes: the row is found by its widget.
    std::optional<std::size_t> place;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->widget.get() == touched) place = i;
    if (!place) return;
    const templateRow* item = rows[*place]->data;
    const std::optional<bool> wasLong =
        tool::longPress(event, touch, s.press,
                        [item](tool::LongPressInfo&, const std::string&, const ui::Touch&) {
                            showInfo(*item);
                        });
    if (event == "releaseUp" || event == "cancelUp") {
        if (wasLong.value_or(false)) {
            hideInfo();
            return;
        }
        hideInfo();
    }
    if (event == "releaseUp") choose(page, *place);
}

}  // namespace

// ---- The module ---------------------------------------------------------------------------------

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

sceneManager::SubWidgetModule& module() {
    static sceneManager::SubWidgetModule m = [] {
        sceneManager::SubWidgetModule made;
        made.create = [](const NodePtr& parent, const std::any& parentModule,
                         const std::vector<std::any>& args) {
            const bool* only = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
            return create(parent, parentModule, only && *only);
        };
        made.onEnter = onEnter;
        made.onExit = onExit;
        made.exit = [] { exit(); };
        return made;
    }();
    return m;
}

bool hasActivityMark(const templateRow& item) {
    if (item.id() == kActivityItem) {
        const std::time_t now = static_cast<std::time_t>(core::getSyncedTime());
        std::tm local{};
        localtime_r(&now, &local);
        if (local.tm_year == 2015 - 1900 && local.tm_mon == 8 &&
            (local.tm_mday == 26 || local.tm_mday == 27))
            return true;
    }
    const auto& activities = data().operatingActivities;
    const auto found = activities.find(1);
    if (found == activities.end() || !found->second.is_object()) return false;
    const Json& activity = found->second;
    if (!common::template_::flagField(activity, "openFlag")) return false;
    const Json list = activity.value("itemList", Json::array());
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const Json& id) {
        return common::template_::wholeNumber(id) == item.id();
    });
}

bool sortsBefore(const templateRow& a, const templateRow& b) {
    const std::int64_t paintA = a.integer("paint_num"), paintB = b.integer("paint_num");
    if (paintA != paintB) return paintA > paintB;
    const bool markA = hasActivityMark(a), markB = hasActivityMark(b);
    if (markA != markB) return markA;
    const std::int64_t vipA = a.integer("vipLv"), vipB = b.integer("vipLv");
    if (vipA != vipB) return vipA < vipB;
    const std::int64_t goldA = a.integer("gold"), goldB = b.integer("gold");
    if ((goldA > 0) != (goldB > 0)) return goldA > 0;
    if (goldA > 0) return goldA < goldB;
    return a.integer("diamonds") < b.integer("diamonds");
}

NodePtr create(const NodePtr& parent, const std::any& parentModule, bool onlyWidget) {
    if (isOpen()) exit();
    State& s = state();
    s.parent = parent;
    s.parentModule = parentModule;
    s.onlyWidget = onlyWidget;
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kDepth, onlyWidget);
    if (!s.this_) return nullptr;
    module().this_ = s.this_;
    s.life.attach(s.this_);
    if (const ui::WidgetPtr tmp = at("panel/row_tmp")) tmp->setVisible(false);
    growByScreen(globals::state().Screen.height - kDesignHeight);
    if (const auto view = kit::needAs<ui::PageView>(s.widget, "panel/pageview")) {
        view->addEventListener([](const std::string& event, ui::PageView& pages) {
            if (event == "onPage") showPage(pages.currentPageIndex() + 1);
        });
    }
    s.page = kOrdinary;
    s.selection = {};
    buildShopLists();
    buildStockList();
    if (const ui::WidgetPtr place = at("panel/num_field_bg")) {
        s.quantity = ui::EditBox::create({place->contentSize().width, place->contentSize().height});
        s.quantity->setName("num_field");
        s.quantity->setMaxLength(kQuantityLength);
        s.quantity->setInputMode(ui::EditBoxInputMode::numeric);
        s.quantity->setTouchEnabled(false);
        s.quantity->setAnchorPoint(place->anchorPoint().x, place->anchorPoint().y);
        s.quantity->setPosition(place->position());
        place->parent()->addChild(s.quantity, place->localZOrder() + 1);
    }
    const templateRow* first = selected(kOrdinary);
    setQuantity(isPaint(first) ? first->integer("paint_num") : 1);
    markPreset(1);
    showPresets(false);
    hideInfo();
    markTab(kOrdinary);
    s.life.listen("ITEM_NUM_CHANGE", onItemNumChange);
    s.life.listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { pointAtStockTab(); });
    for (const char* name : {"ACTIVE_CHANGE", "GOLD_CHANGE", "DIAMONDS_CHANGE"})
        s.life.listen(name, [](const std::vector<Json>&) { refreshHeader(); });
    s.life.listen("BAG_GIFT_NUM_CHANGE", [](const std::vector<Json>&) { refreshBadge(); });
    s.life.listen("VIPEXP_CHANGE", [](const std::vector<Json>&) { greyPrestige(); });
    pointAtStockTab();
    refreshHeader();
    refreshBadge();
    return s.this_;
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    s.life.exit();
    if (s.quantity) s.quantity->removeFromParent();
    s.this_->removeFromParent();
    const std::optional<std::int64_t> charId = s.charId;
    std::map<std::int64_t, std::int64_t> stock = std::move(s.stockCopy);
    s.this_ = nullptr;
    s.parent = nullptr;
    s.parentModule.reset();
    s.widget = {};
    s.shopRows = {};
    s.itemList.clear();
    s.selection = {};
    s.quantity = nullptr;
    s.presetsOpen = false;
    s.press = std::make_shared<tool::LongPressInfo>();
    s.closing = false;
    s.isNpc = false;
    s.charId = charId;
    s.stockCopy = std::move(stock);
    module().this_ = nullptr;
}

void onEnter(std::function<void()> func) {
    if (func) func();
}

void onExit(std::function<void()> func) {
    if (func) func();
}

void onBack(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !isOpen() || s.closing) return;
    s.closing = true;
    for (const char* path : {"bg", "panel/back_btn"})
        if (const ui::WidgetPtr control = at(path)) control->setTouchEnabled(false);
    // The host closes its sub-screen; a plain parent has no host, and the panel closes itself.
    if (const auto* card = std::any_cast<roleinfo2::Host>(&s.parentModule)) {
        if (card->createSubWidgetNone) {
            card->createSubWidgetNone();
            return;
        }
    }
    if (const auto* card = std::any_cast<playerInfo::Host>(&s.parentModule)) {
        if (card->createSubWidgetNone) {
            card->createSubWidgetNone();
            return;
        }
    }
    if (const auto* scene = std::any_cast<sceneManager::SceneModule*>(&s.parentModule);
        scene && *scene && *scene == sceneManager::Scene(sceneManager::SceneType::chatScene)) {
        chat::createSubWidget(nullptr);
        return;
    }
    exit();
}

std::int64_t getSelectTid() {
    const templateRow* item = isOpen() ? selected(state().page) : nullptr;
    return item ? item->id() : 0;
}

void choose(int page, std::size_t row) {
    State& s = state();
    if (!isOpen()) return;
    const std::vector<Row*> rows = rowsOf(page);
    if (row >= rows.size()) return;
    const templateRow* item = rows[row]->data;
    if (page == kPrestige) {
        if (const auto refused = itemTable::prestigeGate(*item, vipLevel())) {
            alert::create(*refused);
            return;
        }
    }
    auto& chosen = s.selection[static_cast<std::size_t>(page - 1)];
    if (chosen && *chosen < rows.size()) markRow(*rows[*chosen], false);
    chosen = row;
    markRow(*rows[row], true);
    showPresets(false);
    if (isPaint(item)) setQuantity(item->integer("paint_num"));
    if (page == kStock && item->id() == kPresentGift) {
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kStepGiftChoose));
        openFunction::checkOptions options;
        options.rotate = 180;
        options.callback = [](const std::string& event) {
            if (event == "releaseUp") onSend();
        };
        if (const ui::WidgetPtr send = at("panel/send_btn"))
            openFunction::checkAndShowFunction(kStepSendButton, send, options);
    }
}

void showPage(int page) {
    State& s = state();
    if (!isOpen() || page < kOrdinary || page > kStock) return;
    AudioEngine::playEffect("system_01");
    s.page = page;
    markTab(page);
    const templateRow* item = selected(page);
    if (isPaint(item)) setQuantity(item->integer("paint_num"));
    if (page == kStock) {
        s.stockCopy = data().itemList;
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kStepStockTab));
    }
}

void tapTab(int page) {
    State& s = state();
    if (!isOpen()) return;
    if (page == s.page) {
        markTab(page);
        return;
    }
    showPresets(false);
    if (const auto view = kit::needAs<ui::PageView>(s.widget, "panel/pageview"))
        view->scrollToPage(page - 1);
}

void onQuantityButton() {
    State& s = state();
    if (!isOpen()) return;
    if (s.presetsOpen) {
        showPresets(false);
        return;
    }
    if (isPaint(selected(s.page))) return;
    showPresets(true);
}

void choosePreset(std::int64_t number) {
    if (!isOpen() || !state().presetsOpen) return;
    showPresets(false);
    setQuantity(number);
    markPreset(number);
    refreshPresentBtnState();
}

namespace {

// The player's own entry on the overlay.
void queueOwn(const templateRow& item, std::int64_t receiverId, std::int64_t quantity,
              const std::optional<std::string>& paint) {
    const auto& user = data().UserInfo;
    Json entry = {{"charId", user.id()}, {"charName", user.name()}, {"giftId", item.id()},
                  {"num", quantity}, {"targetCharId", receiverId}};
    if (paint) entry["paint"] = *paint;
    presentEffect::addGift(entry);
}

// Whether the player's gold and diamonds pay for the quantity, in 64 bits (a price times 9999).
bool canPay(const templateRow& item, std::int64_t quantity) {
    const auto& user = data().UserInfo;
    return user.diamonds() >= item.integer("diamonds") * quantity &&
           user.gold() >= item.integer("gold") * quantity;
}

bool stockHolds(std::int64_t itemId, std::int64_t quantity) {
    const auto& copy = state().stockCopy;
    const auto found = copy.find(itemId);
    return found != copy.end() && found->second >= quantity;
}

void openPad() {
    State& s = state();
    presentPaint::create(s.parent, presentPaint::Parent{presentWithPaint}, s.onlyWidget);
}

}  // namespace

void onSend() {
    State& s = state();
    if (!isOpen()) return;
    const templateRow* item = selected(s.page);
    if (!openFunction::isGuideFinished(kStepFinish)) {
        if (s.page != kStock) {
            alert::create(kGateStockText);
            return;
        }
        if (!item || item->id() != kPresentGift) {
            const templateRow* gift = common::template_::gamedata::row("item", kPresentGift);
            alert::create("请选择「" + (gift ? gift->text("name") : std::string()) + "」");
            return;
        }
    }
    const std::optional<std::int64_t> quantity = readQuantity();
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kStepSendButton));
    const std::optional<std::int64_t> to = receiver();
    if (item && quantity && to) {
        if (s.page != kStock) {
            if (isPaint(item)) {
                openPad();
                return;
            }
            core::call(logic::interface::sendGiftToUser, *to, item->id(), *quantity);
            if (canPay(*item, *quantity)) queueOwn(*item, *to, *quantity, std::nullopt);
        } else {
            if (!stockHolds(item->id(), *quantity)) {
                alert::create(kShortText);
                return;
            }
            if (isPaint(item)) {
                openPad();
                return;
            }
            s.stockCopy[item->id()] -= *quantity;
            queueOwn(*item, *to, *quantity, std::nullopt);
            core::call(logic::interface::sendGiftFromItemList, *to, item->id(), *quantity);
            if (!openFunction::isGuideFinished(kStepFinish)) {
                onBack("releaseUp");
                return;
            }
        }
    }
    refreshPresentBtnState();
}

void presentWithPaint(const std::string& paint) {
    State& s = state();
    if (!isOpen()) return;
    const templateRow* item = selected(s.page);
    const std::optional<std::int64_t> quantity = readQuantity();
    const std::optional<std::int64_t> to = receiver();
    if (!item || !quantity || !to) return;
    if (s.page != kStock) {
        core::call(logic::interface::sendGiftToUserSpecial, *to, item->id(), *quantity, paint);
        if (canPay(*item, *quantity)) queueOwn(*item, *to, *quantity, paint);
    } else {
        s.stockCopy[item->id()] -= *quantity;
        queueOwn(*item, *to, *quantity, paint);
        core::call(logic::interface::sendGiftFromItemListSpecial, *to, item->id(), *quantity, paint);
    }
    refreshPresentBtnState();
}

void refreshPresentBtnState() {
    State& s = state();
    if (!isOpen()) return;
    const ui::WidgetPtr button = at("panel/send_btn");
    if (!button) return;
    const std::string text = s.quantity ? s.quantity->text() : std::string();
    bool enabled = text == "1" && !isPaint(selected(s.page));
    if (!enabled) {
        const std::int64_t me = data().UserInfo.id();
        const auto& overlay = presentEffect::state();
        const bool ownShown = overlay.data && overlay.data->gift.charId == me;
        const bool ownWaiting = std::any_of(overlay.giftList.begin(), overlay.giftList.end(),
                                            [me](const presentEffect::Entry& e) { return e.gift.charId == me; });
        enabled = !ownShown && !ownWaiting;
    }
    button->setTouchEnabled(enabled);
    button->setBright(enabled);
}

void reset() {
    exit();
    State& s = state();
    s.charId.reset();
    s.stockCopy.clear();
    s.isNpc = false;
}

TAVO_RESET(reset);

}  // namespace scene::present
