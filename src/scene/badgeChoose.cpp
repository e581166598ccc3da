// The badge picker; see badgeChoose.h.
#include "scene/badgeChoose.h"

#include <algorithm>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/consume.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/countLv_player.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeCell.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badge_info.h"
#include "scene/buy.h"
#include "scene/coupePveConfirm.h"
#include "scene/equipChoose.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/sortSetting.h"
#include "scene/teamConfirm.h"
#include "scene/teamGroup2.h"
#include "scene/tool_utils.h"

namespace scene::badgeChoose {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace userdata = logic::userdata;
namespace action = platform::engine::action;
namespace of = guide::openFunction;
using common::template_::templateRow;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr int kZ = 102;
constexpr double kDesignHeight = 960;
constexpr int kRowNum = 5;
constexpr double kLeftMargin = 10;
constexpr double kCellWidth = 116;
constexpr double kCellHeight = 120;
constexpr double kLabelWidth = 96;
constexpr double kSlide = 1000;
constexpr double kEffectTime = 0.3;
constexpr const char* kTeamEditor = "teamGroup2";  // the editor's name, as the badge card passes it
constexpr std::int64_t kUseMainChoose = 1503;
constexpr std::int64_t kEquipBadgeChoose = 1303;
constexpr std::int64_t kEquipBack = 1307;
constexpr std::int64_t kUseFinish = 15;

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

const backList::backHandler& backHandler() {
    static const backList::backHandler handler = kit::onRelease([] { onBack(); });
    return handler;
}

ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

ui::WidgetPtr child(const ui::WidgetPtr& parent, std::string_view name) {
    return parent ? std::dynamic_pointer_cast<ui::Widget>(parent->childByName(name)) : nullptr;
}

void show(const ui::WidgetPtr& widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

void pushStep(std::int64_t step) {
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
}

WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("ImageView");
    top.add("back_btn", WidgetDesc::of("Button").func(backHandler()).effect("system_02"))
        .add("guide_btn", WidgetDesc::of("Button"))
        .add("label", WidgetDesc::of("Label"));
    WidgetDesc sortBtn =
        WidgetDesc::of("Button").func(kit::onRelease([] { sortSetting::create(); }));
    sortBtn.add("text", WidgetDesc::of("Label")).add("text2", WidgetDesc::of("Label"));
    WidgetDesc topBar = WidgetDesc::of("Layout");
    topBar.add("char_num", WidgetDesc::of("Label"));
    WidgetDesc scrollBg = WidgetDesc::of("ImageView");
    scrollBg.add("scroll_bar", WidgetDesc::of("ImageView"));
    WidgetDesc list = WidgetDesc::of("Layout");
    list.add("sort_btn", sortBtn)
        .add("top_bar", topBar)
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", scrollBg)
        .add("badgelist_bg", WidgetDesc::of("ImageView"));
    return WidgetDesc::root()
        .add("topBar", top)
        .add("main_bg", WidgetDesc::of("ImageView"))
        .add("main_list", list)
        .add("badge_tmp", WidgetDesc::of("ImageView"));
}

void grow(const ui::WidgetPtr& widget, double by) {
    if (!widget) return;
    const auto size = widget->contentSize();
    widget->setContentSize(size.width, size.height + by);
}

void setSortLabels() {
    const std::string text = sortSetting::badgeLabel(badgeList::sortType());
    for (const char* path : {"main_list/sort_btn/text", "main_list/sort_btn/text2"}) {
        badgeCell::fitLabel(at(path), text, kLabelWidth);
    }
}

void drawCount() {
    if (const ui::WidgetPtr count = at("main_list/top_bar/char_num"))
        count->setText("数量" + std::to_string(state().list.size()) + "/" +
                       std::to_string(userdata::data().UserInfo.badgeMaxCnt()));
}

bool inExceptList(std::int64_t id) {
    const std::vector<std::int64_t>& except = state().exceptList;
    return id != 0 && std::ranges::find(except, id) != except.end();
}

// The guide hand of a step at (50, 50) of a cell, when the step is due.
void hand(const ui::WidgetPtr& cell, std::int64_t step) {
    of::checkOptions options;
    options.fx = 50;
    options.fy = 50;
    of::checkAndShowFunction(step, cell, options);
}

void drawBadge(const ui::WidgetPtr& cell, std::int64_t id) {
    const Json* record = badgeRecord::recordOf(id);
    const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
    if (!row) return;
    const int mode = state().chooseType;
    for (const char* name : {"btn_down", "btn_buy"}) show(child(cell, name), false);
    for (const char* name : {"Image_17", "quality", "quality_num", "lv", "lv_Image", "badge_tmp",
                             "nature_icon"})
        show(child(cell, name), true);
    const auto lv = badgeRecord::levelOf(*record);
    badgeCell::paintFace(cell, *row, lv.lv);
    for (const char* name : {"img_1", "img_2", "img_3"}) {
        if (const ui::WidgetPtr mark = child(cell, name)) {
            mark->stopAllActions();
            mark->setVisible(false);
        }
    }
    const ui::WidgetPtr mask = child(cell, "mask");
    const auto maskImage = std::dynamic_pointer_cast<ui::ImageView>(child(mask, "image"));
    const bool masked = mode == 2 ? wearsEquipment(*record) : inExceptList(id);
    show(mask, masked);
    if (masked && maskImage) maskImage->loadTexture(mode == 2 ? kEquipMask : kTeamMask);
    const of::Conf& conf = of::CONF();
    if (mode == 1 && row->id() == conf.BADGE_USE_UP) hand(cell, kUseMainChoose);
    if (mode == 2 && conf.BADGE_EQUIP_BADGE_TEMPLATEID.contains(row->id()))
        hand(cell, kEquipBadgeChoose);
}

void drawCell(const ui::WidgetPtr& cell, std::any& any) {
    const Entry* entry = std::any_cast<Entry>(&any);
    if (!cell || !entry) return;
    if (entry->kind == Entry::badge) {
        drawBadge(cell, entry->id);
        return;
    }
    for (const char* name : {"Image_17", "quality", "quality_num", "lv", "lv_Image", "badge_tmp",
                             "nature_icon", "mask", "img_1", "img_2", "img_3"})
        show(child(cell, name), false);
    const ui::WidgetPtr down = child(cell, "btn_down");
    const ui::WidgetPtr buy = child(cell, "btn_buy");
    const bool purchase = entry->kind == Entry::purchase;
    show(down, !purchase);
    // The take-down image takes no touch, so a tap on it is the cell's tap.
    if (down) down->setTouchEnabled(false);
    show(buy, purchase);
    if (buy) {
        buy->setTouchEnabled(purchase);
        if (purchase) {
            buy->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) onBuy();
            });
        }
    }
}

void buildList() {
    State& s = state();
    badgeMarks::prune();
    setSortLabels();
    s.list = selection(s.chooseType);
    drawCount();
    for (std::size_t i = 0; i < s.list.size(); ++i)
        badgeMarks::of(s.list[i]).index = static_cast<std::int64_t>(i) + 1;
    if (!s.scroll) return;
    s.scroll->stopDraw();
    s.scroll->removeAllItem();
    int handle = 0;
    for (const Entry& entry : cells()) {
        ++handle;
        if (entry.kind == Entry::badge) badgeMarks::of(entry.id).sellId = handle;
        s.scroll->addNewItem(handle, std::any(entry));
    }
    s.scroll->draw();
}

bool isModule(const std::any& host, const sceneManager::SubWidgetModule& module) {
    const auto* pointer = std::any_cast<sceneManager::SubWidgetModule*>(&host);
    return pointer && *pointer == &module;
}

// The host's own close of its sub-screen. A host the picker does not know (or a stand-in that
// hosts nothing) gets the picker closed in place, so that the player is never left in it.
void closeByHost() {
    const std::any& host = state().host;
    if (isModule(host, coupePveConfirm::subWidget())) {
        coupePveConfirm::createSubWidget(nullptr);
        return;
    }
    if (isModule(host, teamConfirm::subWidget())) {
        teamConfirm::createSubWidget(nullptr);
        return;
    }
    if (isModule(host, teamGroup2::subWidget())) {
        teamGroup2::createSubWidget(nullptr);
        return;
    }
    core::print("badgeChoose: the host cannot close the picker; it closes itself");
    onExit([] { exit(); });
}

bool activityThreeRuns() {
    const auto& activities = userdata::data().operatingActivities;
    const auto found = activities.find(3);
    if (found == activities.end() || !found->second.is_object()) return false;
    const Json running = found->second.value("running", Json());
    return running.is_boolean() && running.get<bool>();
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

std::int64_t sortType() { return badgeList::sortType(); }

int modeFor(const std::any& host, const std::string& parentFrom) {
    const auto* name = std::any_cast<std::string>(&host);
    if (isModule(host, coupePveConfirm::subWidget()) || isModule(host, teamConfirm::subWidget()) ||
        isModule(host, teamGroup2::subWidget()) || (name && *name == kTeamEditor))
        return 1;
    return parentFrom == "equip" ? 2 : 3;
}

std::vector<std::int64_t> selection(int mode) {
    std::vector<std::int64_t> ids;
    for (const auto& [id, record] : userdata::data().BadgeList) {
        const templateRow* row = badgeRecord::templateOf(record);
        if (!row) {
            core::print("badgeChoose: badge", id, "has no template row; not listed");
            continue;
        }
        const std::int64_t type = row->integer("badgeType");
        if (type == 1 || (mode == 3 && (type == 2 || type == 3))) ids.push_back(id);
    }
    std::ranges::stable_sort(ids, sort::badgeSortFunc);
    return ids;
}

std::vector<Entry> cells() {
    const State& s = state();
    std::vector<Entry> out;
    if (s.chooseType == 1 && s.canDown) out.push_back({Entry::takeDown, 0});
    for (const std::int64_t id : s.list) out.push_back({Entry::badge, id});
    if (s.chooseType == 3) out.push_back({Entry::purchase, 0});
    return out;
}

bool wearsEquipment(const Json& record) {
    const Json list = record.is_object() ? record.value("equipList", Json()) : Json();
    const auto slot = [&list](int n) -> std::int64_t {
        if (list.is_array())
            return n <= static_cast<int>(list.size()) ? wholeNumber(list[n - 1]).value_or(0) : 0;
        if (list.is_object()) return wholeNumber(list.value(std::to_string(n), Json())).value_or(0);
        return 0;
    };
    return slot(1) != 0 || slot(2) != 0;
}

NodePtr create(const NodePtr& parent, const std::any& host) {
    State& s = state();
    if (s.this_) exit();
    s.host = host;
    s.parent = parent;
    s.chooseType = modeFor(host, s.parentFrom);
    if (s.chooseType != 2) {
        for (const auto& [id, record] : userdata::data().BadgeList) {
            (void)record;
            if (badgeMarks::find(id)) badgeMarks::of(id).isDisabled = false;
        }
    }
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZ);
    life().attach(s.this_);
    const char* titles[] = {"队伍选择", "幻神装备", "幻神一览"};
    if (const ui::WidgetPtr title = at("topBar/label")) title->setText(titles[s.chooseType - 1]);

    const double extra = globals::state().Screen.height - kDesignHeight;
    if (const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("main_list/scroll"))) {
        auto config = std::make_shared<widget::scrollListV2::scrollListV2Config>();
        config->scroll.rowNum = kRowNum;
        config->scroll.emptySize.left = kLeftMargin;
        config->scroll.heightOffset = extra;
        config->item.size = {kCellWidth, kCellHeight};
        config->func.itemSetFunc = drawCell;
        config->func.itemClick = [](std::any& any) {
            if (const Entry* entry = std::any_cast<Entry>(&any)) onTap(*entry);
        };
        config->func.itemLongPress = [](std::any& any) {
            if (const Entry* entry = std::any_cast<Entry>(&any)) onLongPress(*entry);
        };
        s.scroll = widget::scrollListV2::create(view, at("main_list/scroll_bg/scroll_bar"),
                                                at("main_list/scroll_bg"), at("badge_tmp"),
                                                config);
    }
    sort::initBadgeSort(badgeList::sortType());
    buildList();

    for (const char* path : {"main_list/badgelist_bg", "main_list", "main_bg"}) grow(at(path), extra);
    s.this_->setVisible(false);
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) root->setTouchEnabled(true);

    life().listen(sortSetting::kSortChanged, [](const std::vector<Json>& args) {
        const auto type = args.empty() ? std::nullopt : wholeNumber(args[0]);
        if (!type || !isOpen()) return;
        badgeList::setSortType(*type);
        buildList();
    });
    life().listen("BADGE_MAX_CNT_CHANGE", [](const std::vector<Json>&) { drawCount(); });
    const auto backHand = [] {
        if (const ui::WidgetPtr back = at("topBar/back_btn")) of::checkAndShowFunction(kEquipBack, back);
    };
    life().listen("OPEN_FUNCTION_CHANGE", [backHand](const std::vector<Json>&) { backHand(); });
    backHand();
    backList::setBackScene(backHandler());
    return s.this_;
}

void onEnter(std::function<void()> func) {
    if (!isOpen()) return;
    State& s = state();
    s.this_->setVisible(true);
    tool::setBackButtonAndEnter(at("topBar"), at("topBar/label"), std::move(func));
    for (const char* path : {"main_bg", "main_list"}) {
        if (const ui::WidgetPtr widget = at(path)) {
            const platform::engine::Vec2 rest = widget->position();
            widget->setPosition(rest.x, rest.y - kSlide);
            widget->runAction(action::easeOut(action::moveTo(kEffectTime, rest), 2));
        }
    }
    main::hideTopPanel();
    main::hideBottomPanel();
    show(at("topBar/guide_btn"), false);
}

void onExit(std::function<void()> func) {
    if (!isOpen()) {
        if (func) func();
        return;
    }
    state().this_->stopAllActions();
    auto done = [func = std::move(func)] {
        if (!isOpen()) return;
        state().this_->setVisible(false);
        if (func) func();
    };
    if (const ui::WidgetPtr bar = at("topBar"))
        bar->runAction(action::easeIn(action::moveBy(kEffectTime, {0, -200}), 2));
    // The end is timed apart from the bar's move: a bar still landing from its entrance stops
    // its own actions when it lands, and the close must not wait on a move that never ends.
    life().once(std::move(done), kEffectTime);
    if (const ui::WidgetPtr bg = at("main_bg")) bg->runAction(action::moveBy(kEffectTime, {0, kSlide}));
    if (const ui::WidgetPtr list = at("main_list"))
        list->runAction(action::moveBy(kEffectTime, {0, -kSlide}));
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    life().exit();
    s.parentFrom.clear();
    if (s.scroll) {
        s.scroll->stopDraw();
        s.scroll->removeAllItem();
    }
    for (const auto& [id, record] : userdata::data().BadgeList) {
        (void)record;
        if (!badgeMarks::find(id)) continue;
        badgeMarks::of(id).isDisabled = false;
        badgeMarks::of(id).sellId = 0;
    }
    const NodePtr root = std::exchange(s.this_, nullptr);
    root->stopAllActions();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.scroll.reset();
    s.list.clear();
    s.canDown = false;
    s.exceptList.clear();
    backList::removeList(backHandler());
    const std::any host = std::exchange(s.host, {});
    if (s.pageOpen) {
        s.pageOpen = false;
        badge_info::exit();
    }
    s.equipOpen = false;
    if (isModule(host, coupePveConfirm::subWidget())) coupePveConfirm::onCloseBadgeInfo();
    if (isModule(host, teamConfirm::subWidget())) teamConfirm::onCloseBadgeInfo();
    if (isModule(host, teamGroup2::subWidget())) teamGroup2::onCloseBadgeInfo();
}

void onTap(const Entry& entry) {
    if (!isOpen() || entry.kind == Entry::purchase) return;
    const State& s = state();
    if (s.chooseType == 1) {
        Json picked = Json{{"id", 0}};
        std::int64_t tid = 0;
        if (entry.kind == Entry::badge) {
            const Json* record = badgeRecord::recordOf(entry.id);
            if (!record) return;
            picked = *record;
            tid = badgeRecord::whole(*record, "tid");
        }
        // The pick goes out before the host closes the picker, so the host's slot is current when
        // it shows itself again.
        logic::event::pushEvent("BADGE_CHOOSE_CLIKE", {picked});
        closeByHost();
        pushStep(kUseMainChoose);
        if (tid == of::CONF().BADGE_USE_UP) of::checkAndShowFunction(kUseFinish);
        return;
    }
    if (entry.kind != Entry::badge) return;
    if (s.chooseType == 2) {
        pushStep(kEquipBadgeChoose);
        AudioEngine::playEffect("system_16");
        state().equipOpen = true;
        state().this_->setVisible(false);
        equipChoose::create(s.parent, entry.id, [] { onCloseEquipChoose(); });
        return;
    }
    onLongPress(entry);
}

void onLongPress(const Entry& entry) {
    if (!isOpen() || entry.kind != Entry::badge) return;
    State& s = state();
    const Json info = badgeRecord::pageInfo(entry.id);
    if (info.is_null()) return;
    AudioEngine::playEffect("system_16");
    s.this_->setVisible(false);
    main::hideBottomPanel();
    s.pageOpen = true;
    badge_info::create(s.parent, info,
                       badgeRecord::pagingOpener(getBadgeInfoByIndex, onCloseBadgeInfo),
                       true, true);
}

void onBack() {
    if (!isOpen()) return;
    pushStep(kEquipBack);
    closeByHost();
    backList::removeList(backHandler());
}

void onBuy() {
    if (!isOpen()) return;
    const std::string gain = activityThreeRuns() ? "10" : "5";
    buy::create("道具包裹扩充", "现有包裹数量",
                std::to_string(logic::countLv::getBadgeNum()) + "/" +
                    std::to_string(userdata::data().UserInfo.badgeMaxCnt()),
                "此次操作将增加" + gain + "个包裹容量", common::template_::data::consume::bagPlaces,
                [] {
                    core::call(logic::interface::buyMaxBadgeCnt);
                });
}

Json getBadgeInfoByIndex(std::int64_t index) {
    return badgeRecord::pageInfoAt(state().list, index);
}

void onCloseBadgeInfo() {
    State& s = state();
    s.pageOpen = false;
    if (s.this_) s.this_->setVisible(true);
}

void onCloseEquipChoose() {
    State& s = state();
    if (!isOpen() || !s.equipOpen) return;
    s.equipOpen = false;
    s.this_->setVisible(true);
    buildList();
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module = [] {
        ::scene::sceneManager::SubWidgetModule m;
        m.create = [](const NodePtr& parent, const std::any& host, const std::vector<std::any>&) {
            const NodePtr root = create(parent, host);
            subWidget().this_ = root;
            return root;
        };
        m.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        m.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        m.exit = [] {
            exit();
            subWidget().this_ = nullptr;
        };
        m.setTouchEnabled = [](bool flag) {
            if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
                root->setTouchEnabled(flag);
        };
        return m;
    }();
    return module;
}

void reset() {
    life().exit();
    if (state().this_) state().this_->removeFromParent();
    state() = State{};
    subWidget().this_ = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::badgeChoose
