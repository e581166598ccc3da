// The older badge grid; see badgeListTmp.h.
#include "scene/badgeListTmp.h"

#include <algorithm>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/badgeChoose.h"
#include "scene/badgeCell.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badge_info.h"
#include "scene/equipChoose.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/sortSetting.h"
#include "scene/tool_utils.h"

namespace scene::badgeListTmp {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace userdata = logic::userdata;
namespace action = platform::engine::action;
using common::template_::templateRow;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr int kZ = 106;
constexpr double kBaseHeight = 850;
constexpr double kEquipExtra = 90;
constexpr double kSlide = 1000;

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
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

WidgetDesc tree() {
    WidgetDesc bg = WidgetDesc::of("ImageView");
    bg.add("btn", WidgetDesc::of("Button").func(backList::TouchFn([](const backList::TouchArgs& a) {
        if (state().btnHandler) state().btnHandler(a);
    })));
    WidgetDesc scrollBg = WidgetDesc::of("ImageView");
    scrollBg.add("scroll_bar", WidgetDesc::of("ImageView"));
    WidgetDesc ticker = WidgetDesc::of("Layout");
    ticker.add("label", WidgetDesc::of("Label"));
    WidgetDesc bottom = WidgetDesc::of("Layout");
    bottom.add("char_num", WidgetDesc::of("Label")).add("layout", ticker);
    WidgetDesc sortBtn =
        WidgetDesc::of("Button").func(kit::onRelease([] { sortSetting::create(); }));
    sortBtn.add("text", WidgetDesc::of("Label")).add("text2", WidgetDesc::of("Label"));
    return WidgetDesc::root()
        .add("badgelist_bg", bg)
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", scrollBg)
        .add("badge_tmp", WidgetDesc::of("ImageView"))
        .add("bottom_bar", bottom)
        .add("sort_btn", sortBtn);
}

void grow(const ui::WidgetPtr& widget, double by) {
    if (!widget) return;
    const auto size = widget->contentSize();
    widget->setContentSize(size.width, size.height + by);
}

void setSortLabels() {
    const std::string text = sortSetting::badgeLabel(badgeList::sortType());
    for (const char* path : {"sort_btn/text", "sort_btn/text2"}) {
        badgeCell::fitLabel(at(path), text, badgeList::kLabelWidth);
    }
}

// Level, frame, stars and picture, reloaded on every draw; the equipment overlay while choosing
// for equipment; no other mark.
void drawCell(const ui::WidgetPtr& cell, std::any& entry) {
    const std::int64_t* idp = std::any_cast<std::int64_t>(&entry);
    if (!cell || !idp) return;
    const Json* record = badgeRecord::recordOf(*idp);
    const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
    if (!row) return;
    const auto lv = badgeRecord::levelOf(*record);
    badgeCell::paintFace(cell, *row, lv.lv);
    for (const char* name : {"img_1", "img_2", "img_3", "img_4", "streng_material",
                             "upgrade_material", "upgrade_enable"}) {
        if (const ui::WidgetPtr mark = child(cell, name)) {
            mark->stopAllActions();
            mark->setVisible(false);
        }
    }
    const ui::WidgetPtr overlay = child(cell, "disable_layout");
    const auto image = std::dynamic_pointer_cast<ui::ImageView>(child(overlay, "image"));
    const bool equipped = settings().isToEquip && badgeChoose::wearsEquipment(*record);
    show(overlay, equipped);
    show(image, equipped);
    if (equipped && image) image->loadTexture(kEquipImage);
    show(child(overlay, "label"), false);
}

void buildList() {
    State& s = state();
    badgeMarks::prune();
    setSortLabels();
    s.list = selection(s.host, settings());
    if (const ui::WidgetPtr count = at("bottom_bar/char_num"))
        count->setText(badgeList::countText(s.list.size()));
    for (std::size_t i = 0; i < s.list.size(); ++i)
        badgeMarks::of(s.list[i]).index = static_cast<std::int64_t>(i) + 1;
    if (!s.scroll) return;
    s.scroll->stopDraw();
    s.scroll->removeAllItem();
    int handle = 0;
    for (const std::int64_t id : s.list) {
        if (!hasCell(id, settings())) continue;
        badgeMarks::of(id).handleId = ++handle;
        s.scroll->addNewItem(handle, std::any(id));
    }
    s.scroll->draw();
}

void showRoots(bool shown) {
    const State& s = state();
    show(std::dynamic_pointer_cast<ui::Widget>(s.this_), shown);
    if (s.this_ && !std::dynamic_pointer_cast<ui::Widget>(s.this_)) s.this_->setVisible(shown);
    if (s.host.this_) s.host.this_->setVisible(shown);
}

}  // namespace

Settings& settings() {
    static Settings s;
    return s;
}

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

std::vector<std::int64_t> selection(const badgeList::Host& host, const Settings& settings) {
    std::vector<std::int64_t> ids;
    if (host.view == 3) return ids;
    const std::vector<std::int64_t> exploring = badgeList::exploringIds();
    for (const auto& [id, record] : userdata::data().BadgeList) {
        if (std::ranges::find(exploring, id) != exploring.end()) continue;
        const templateRow* row = badgeRecord::templateOf(record);
        if (!row) {
            core::print("badgeListTmp: badge", id, "has no template row; not listed");
            continue;
        }
        const std::int64_t type = row->integer("badgeType");
        if (!(type == 1 || (type == 2 && settings.isBadgeType2) ||
              (type == 3 && settings.isBadgeType3)))
            continue;
        if (host.view == 2 && row->integer("nextBadge") <= 0) continue;
        ids.push_back(id);
    }
    std::ranges::stable_sort(ids, host.view == 2 ? sort::badgeEvoSortFunc : sort::badgeSortFunc);
    return ids;
}

bool hasCell(std::int64_t id, const Settings& settings) {
    const badgeMarks::Marks* marks = badgeMarks::find(id);
    return settings.isStreng || !marks || marks->roleId <= 0;
}

NodePtr create(const NodePtr& parent, badgeList::Host host, double offsetY, bool onlyWidget) {
    State& s = state();
    if (s.this_) exit();
    s.host = std::move(host);
    s.parent = parent;
    s.onlyWidget = onlyWidget;
    s.target.reset();
    s.entered = false;
    s.widget = tree();
    s.this_ = tool::loadWidget(badgeList::kLayout, s.widget, parent, kZ, onlyWidget);
    life().attach(s.this_);
    const double extra = settings().isToEquip ? kEquipExtra : 0;
    const double growth = globals::state().Screen.height - kBaseHeight + offsetY + extra;
    grow(at("badgelist_bg"), growth);
    grow(std::dynamic_pointer_cast<ui::Widget>(s.this_), growth);
    if (extra > 0) s.this_->setPosition(s.this_->position().x, s.this_->position().y - extra);
    show(at("bottom_bar/layout"), false);  // no tip line here

    if (const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("scroll"))) {
        auto config = std::make_shared<widget::scrollListV2::scrollListV2Config>();
        config->scroll.rowNum = 5;
        config->scroll.emptySize.left = 10;
        config->scroll.heightOffset = growth;
        config->item.size = {badgeList::kCellWidth, badgeList::kCellHeight};
        config->func.itemSetFunc = drawCell;
        config->func.itemClick = [](std::any& entry) {
            if (const auto* id = std::any_cast<std::int64_t>(&entry)) onTap(*id);
        };
        config->func.itemLongPress = [](std::any& entry) {
            if (const auto* id = std::any_cast<std::int64_t>(&entry)) showInfo(*id);
        };
        s.scroll = widget::scrollListV2::create(view, at("scroll_bg/scroll_bar"), at("scroll_bg"),
                                                at("badge_tmp"), config);
    }
    sort::initBadgeSort(badgeList::sortType());
    buildList();
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) root->setTouchEnabled(true);
    life().listen(sortSetting::kSortChanged, [](const std::vector<Json>& args) {
        const auto type = args.empty() ? std::nullopt : wholeNumber(args[0]);
        if (!type || !isOpen()) return;
        badgeList::setSortType(*type);
        buildList();
    });
    main::hideBottomPanel();
    return s.this_;
}

void setBadgeListBtn(const std::string& title, backList::TouchFn handler) {
    const auto button = std::dynamic_pointer_cast<ui::Button>(at("badgelist_bg/btn"));
    if (!button) return;
    if (title.empty()) {
        button->setVisible(false);
        button->setTouchEnabled(false);
        return;
    }
    button->setVisible(true);
    button->setTouchEnabled(true);
    button->setTitleText(title);
    state().btnHandler = std::move(handler);
}

void refreshBadgeList(std::optional<std::int64_t> target) {
    if (!isOpen()) return;
    state().target = target;
    buildList();
}

void onTap(std::int64_t id) {
    State& s = state();
    if (!isOpen()) return;
    const Json info = badgeRecord::pageInfo(id);
    if (info.is_null()) return;
    AudioEngine::playEffect("system_16");
    showRoots(false);
    if (settings().isToEquip) {
        s.equipOpen = true;
        equipChoose::create(s.parent, id, [] { onCloseEquipChoose(); });
        return;
    }
    s.pageOpen = true;
    badge_info::create(s.parent, info,
                       badgeRecord::pagingOpener(getBadgeInfoByIndex, onCloseBadgeInfo),
                       true, true, {}, s.onlyWidget);
}

void showInfo(std::int64_t) {}

Json getBadgeInfoByIndex(std::int64_t index) {
    return badgeRecord::pageInfoAt(state().list, index);
}

void onCloseBadgeInfo() {
    State& s = state();
    s.pageOpen = false;
    showRoots(true);
    if (s.host.onCloseBadgeInfo) s.host.onCloseBadgeInfo();
}

void onCloseEquipChoose() {
    State& s = state();
    if (!isOpen() || !s.equipOpen) return;
    s.equipOpen = false;
    showRoots(true);
    buildList();
}

void shakeBadge(std::int64_t id) {
    const State& s = state();
    if (!s.scroll) return;
    const badgeMarks::Marks* m = badgeMarks::find(id);
    if (!m || m->handleId == 0) return;
    s.scroll->effectWithObj(static_cast<int>(m->handleId), [](const ui::WidgetPtr& cell) {
        cell->setRotation(0);
        cell->runAction(action::sequence(
            {action::rotateTo(0.1, 15), action::rotateTo(0.1, -15), action::rotateTo(0.1, 0)}));
    });
}

void onEnter(double seconds) {
    State& s = state();
    if (!s.this_ || s.entered) return;
    s.entered = true;
    const auto rest = s.this_->position();
    s.this_->setPosition(rest.x, rest.y - kSlide);
    s.this_->runAction(action::easeOut(action::moveTo(seconds, rest), 2));
}

void onExit(double seconds) {
    State& s = state();
    if (!s.this_) return;
    s.entered = false;
    s.this_->runAction(action::easeIn(action::moveBy(seconds, {0, -kSlide}), 2));
}

void exit() {
    State& s = state();
    if (s.pageOpen) {
        s.pageOpen = false;
        badge_info::exit();
    }
    life().exit();
    if (s.scroll) {
        s.scroll->stopDraw();
        s.scroll->removeAllItem();
    }
    badgeMarks::clearFlags();
    for (const std::int64_t id : s.list) {
        badgeMarks::of(id).index = 0;
        badgeMarks::of(id).handleId = 0;
    }
    if (s.this_) {
        s.this_->stopAllActions();
        s.this_->removeFromParent();
    }
    s = State{};
}

void reset() {
    life().exit();
    state() = State{};
    settings() = Settings{};
}

TAVO_RESET(reset);

}  // namespace scene::badgeListTmp
