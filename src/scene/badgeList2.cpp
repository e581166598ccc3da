// The badge list; see badgeList2.h.
#include "scene/badgeList2.h"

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
#include "scene/backList.h"
#include "scene/badgeList.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badge_info.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/tool_utils.h"

namespace scene::badgeList2 {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace userdata = logic::userdata;
namespace action = platform::engine::action;
using common::template_::templateRow;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;
constexpr int kRowNum = 4;
constexpr double kCell = 135;
constexpr double kEffectTime = 0.3;
constexpr double kSlide = 640;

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

WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("Button");
    top.add("label", WidgetDesc::of("Label"));
    WidgetDesc scrollBg = WidgetDesc::of("ImageView");
    scrollBg.add("scroll_bar", WidgetDesc::of("ImageView"));
    WidgetDesc ticker = WidgetDesc::of("Layout");
    ticker.add("label", WidgetDesc::of("Label"));
    WidgetDesc bottom = WidgetDesc::of("Layout");
    bottom.add("char_num", WidgetDesc::of("Label")).add("layout", ticker);
    return WidgetDesc::root()
        .add("top", top)
        .add("back_btn", WidgetDesc::of("Button").func(backHandler()).effect("system_02"))
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg", scrollBg)
        .add("badge_tmp", WidgetDesc::of("ImageView"))
        .add("bottom_bar", bottom);
}

// The tip line: in from the right, a hold, out to the left at 48 points a second, then the next.
void tickerRound(std::size_t i) {
    const ui::WidgetPtr label = at("bottom_bar/layout/label");
    const std::vector<std::string>& tips = badgeList::tips();
    if (!label || tips.empty()) return;
    const std::size_t n = i % tips.size();
    label->stopAllActions();
    label->setPosition(405, 18);
    label->setText(tips[n]);
    const double w = label->contentSize().width;
    label->runAction(action::sequence({action::easeOut(action::moveTo(0.3, {12, 18}), 2),
                                       action::delay(0.5), action::moveTo(0.5 * w / 24, {-w, 18}),
                                       action::callFunc([n] { tickerRound(n + 1); })}));
}

void setBadgeInfo(const ui::WidgetPtr& cell, std::any& entry) {
    const std::int64_t* idp = std::any_cast<std::int64_t>(&entry);
    if (!cell || !idp) return;
    const std::int64_t id = *idp;
    const Json* record = badgeRecord::recordOf(id);
    const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
    if (!row) return;
    for (const char* name : {"Image_17", "quality", "quality_num", "lv", "badge_tmp", "nature_icon"})
        if (const ui::WidgetPtr part = child(cell, name)) part->setVisible(true);
    const auto lv = badgeRecord::levelOf(*record);
    if (const ui::WidgetPtr level = child(cell, "lv")) level->setText(std::to_string(lv.lv));
    if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "nature_icon")))
        frame->loadTexture("Image/huanshenkuang" + std::to_string(row->integer("factions")) + ".png");
    if (const ui::WidgetPtr stars = child(cell, "quality_num"))
        stars->setText(std::to_string(row->integer("quality")));
    if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "badge_tmp")))
        picture->loadTexture("Image/icon_circle_" + row->text("img") + ".png");
    if (state().linkToExplore && isBusy(id)) badgeMarks::of(id).isDisabled = true;
    const bool grey = badgeMarks::isDisabled(id);
    for (const char* name : {"img_1", "img_2", "img_3"}) {
        if (const ui::WidgetPtr mark = child(cell, name)) {
            mark->stopAllActions();
            mark->setVisible(false);
        }
    }
    for (const char* name : {"img_1", "img_2", "img_3", "badge_icon", "badge_tmp", "nature_icon"}) {
        if (const ui::WidgetPtr part = child(cell, name))
            part->setShaderKey(grey ? platform::engine::kShaderGray : platform::engine::kShaderNormal);
    }
    if (roleOf(id) > 0) {
        if (const ui::WidgetPtr mark = child(cell, "img_1")) {
            mark->setVisible(true);
            mark->setOpacity(0);
            mark->runAction(action::sequence(
                {action::delay(0.1),
                 action::repeatForever(action::sequence(
                     {action::fadeIn(0.2), action::delay(0.4), action::fadeOut(0.2)}))}));
        }
    }
}

void buildList() {
    State& s = state();
    s.list.clear();
    for (const auto& [id, record] : userdata::data().BadgeList) {
        if (!badgeRecord::templateOf(record)) {
            core::print("badgeList2: badge", id, "has no template row; not listed");
            continue;
        }
        s.list.push_back(id);
    }
    std::ranges::stable_sort(s.list, sort::badgeSortFunc);
    refreshBadgeNum();
    if (!s.scroll) return;
    s.scroll->stopDraw();
    s.scroll->removeAllItem();
    for (std::size_t i = 0; i < s.list.size(); ++i) {
        const int handle = static_cast<int>(i) + 1;
        badgeMarks::of(s.list[i]).sellId = handle;
        badgeMarks::of(s.list[i]).index = handle;
        s.scroll->addNewItem(handle, std::any(s.list[i]));
    }
    s.scroll->draw();
}

void slide(std::string_view path, platform::engine::Vec2 by, bool in) {
    const ui::WidgetPtr widget = at(path);
    if (!widget) return;
    if (in) {
        const platform::engine::Vec2 rest = widget->position();
        widget->setPosition(rest.x + by.x, rest.y + by.y);
        widget->runAction(action::easeOut(action::moveTo(kEffectTime, rest), 2));
    } else {
        widget->runAction(action::moveBy(kEffectTime, by));
    }
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

bool isBusy(std::int64_t id) {
    const std::vector<std::int64_t> exploring = badgeList::exploringIds();
    if (std::ranges::find(exploring, id) != exploring.end()) return true;
    for (const auto& [teamId, slots] : userdata::data().teamInfo) {
        (void)teamId;
        for (const auto& [slot, entry] : slots) {
            if (slot >= 1 && slot <= 3 && entry.badge == id) return true;
        }
    }
    return false;
}

std::int64_t roleOf(std::int64_t id) {
    const badgeMarks::Marks* marks = badgeMarks::find(id);
    return marks ? marks->roleId : 0;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    if (s.this_) exit();
    s.host = parentModule;
    s.parent = parent;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    life().attach(s.this_);
    auto& user = userdata::data();
    for (const auto& [id, record] : user.BadgeList) {
        (void)record;
        badgeMarks::of(id).isDisabled = false;
        badgeMarks::of(id).roleId = 0;
    }
    for (const auto& [teamId, slots] : user.teamInfo) {
        (void)teamId;
        for (const auto& [slot, entry] : slots) {
            if (slot < 1 || slot > 3 || !entry.badge) continue;
            if (user.RoleList.count(entry.role) && user.BadgeList.count(*entry.badge))
                badgeMarks::of(*entry.badge).roleId = entry.role;
        }
    }
    if (const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("scroll"))) {
        auto config = std::make_shared<widget::scrollListV2::scrollListV2Config>();
        config->scroll.rowNum = kRowNum;
        config->scroll.emptySize.top = 200;
        config->scroll.emptySize.left = 55;
        config->scroll.emptySize.bottom = 50;
        config->scroll.heightOffset = globals::state().Screen.height - kDesignHeight + 120;
        config->item.size = {kCell, kCell};
        config->func.itemSetFunc = setBadgeInfo;
        config->func.itemClick = [](std::any& entry) {
            if (const auto* id = std::any_cast<std::int64_t>(&entry)) badgetClick(*id);
        };
        s.scroll = widget::scrollListV2::create(view, at("scroll_bg/scroll_bar"), at("scroll_bg"),
                                                at("badge_tmp"), config);
    }
    buildList();
    s.this_->setVisible(false);
    life().once([] { tickerRound(0); }, 0.3);
    life().listen("BADGE_MAX_CNT_CHANGE", [](const std::vector<Json>&) { refreshBadgeNum(); });
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) root->setTouchEnabled(true);
    backList::setBackScene(backHandler());
    return s.this_;
}

void onEnter(std::function<void()> func) {
    if (!isOpen()) return;
    if (const ui::WidgetPtr view = at("scroll")) {
        view->setOpacity(0);
        view->runAction(action::fadeIn(kEffectTime));
    }
    state().this_->setVisible(true);
    tool::setBackButtonAndEnter(at("top"), at("top/label"), std::move(func));
    slide("bottom_bar", {-kSlide, 0}, true);
    slide("back_btn", {-kSlide, 0}, true);
    main::hideTopPanel();
}

void onExit(std::function<void()> func) {
    if (!isOpen()) {
        if (func) func();
        return;
    }
    state().this_->stopAllActions();
    if (const ui::WidgetPtr top = at("top")) {
        top->runAction(action::sequence(
            {action::easeIn(action::moveBy(kEffectTime, {0, 200}), 2), action::callFunc([func] {
                 if (isOpen()) state().this_->setVisible(false);
                 if (func) func();
             })}));
    } else if (func) {
        func();
    }
    if (const ui::WidgetPtr view = at("scroll")) view->runAction(action::fadeOut(kEffectTime));
    slide("bottom_bar", {-kSlide, 0}, false);
    slide("back_btn", {-kSlide, 0}, false);
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    life().exit();
    if (s.scroll) {
        s.scroll->stopDraw();
        s.scroll->removeAllItem();
    }
    for (const auto& [id, record] : userdata::data().BadgeList) {
        (void)record;
        if (badgeMarks::find(id)) badgeMarks::of(id).isDisabled = false;
    }
    const NodePtr root = std::exchange(s.this_, nullptr);
    root->stopAllActions();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.scroll.reset();
    s.list.clear();
    s.linkToExplore = false;
    s.host.reset();
    backList::removeList(backHandler());
    if (s.pageOpen) {
        s.pageOpen = false;
        badge_info::exit();
    }
}

void onBack() {
    if (!isOpen()) return;
    backList::removeList(backHandler());
    // A host that takes the list back through its own child slot (the exploration screen) hands
    // a function for it; without one the list closes itself.
    if (const auto* takeBack = std::any_cast<std::function<void()>>(&state().host)) {
        if (*takeBack) {
            const std::function<void()> call = *takeBack;  // the host's close exits this list
            call();
            return;
        }
    }
    onExit([] { exit(); });
}

void badgetClick(std::int64_t id) {
    State& s = state();
    if (!isOpen()) return;
    if (s.linkToExplore) {
        if (isBusy(id)) return;
        logic::event::pushEvent("BADGE_SELECTED", {Json(id)});
        onBack();
        return;
    }
    const Json info = badgeRecord::pageInfo(id);
    if (info.is_null()) return;
    AudioEngine::playEffect("system_16");
    s.this_->setVisible(false);
    main::hideBottomPanel();
    s.pageOpen = true;
    badge_info::create(s.parent, info,
                       badgeRecord::pagingOpener(getBadgeInfoByIndex, onCloseBadgeInfo),
                       true, true);
}

void refreshBadgeNum() {
    if (const ui::WidgetPtr count = at("bottom_bar/char_num"))
        count->setText("幻神数量" + std::to_string(state().list.size()) + "/" +
                       std::to_string(userdata::data().UserInfo.badgeMaxCnt()));
}

Json getBadgeInfoByIndex(std::int64_t index) {
    return badgeRecord::pageInfoAt(state().list, index);
}

void onCloseBadgeInfo() {
    State& s = state();
    s.pageOpen = false;
    main::showBottomPanel();
    if (s.this_) s.this_->setVisible(true);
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

}  // namespace scene::badgeList2
