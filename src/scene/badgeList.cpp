// The badge grid; see badgeList.h.
#include "scene/badgeList.h"

#include <algorithm>
#include <map>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/badgeCell.h"
#include "scene/badgeMarks.h"
#include "scene/badgeRecord.h"
#include "scene/badge_info.h"
#include "scene/main.h"
#include "scene/sort.h"
#include "scene/sortSetting.h"
#include "scene/tool_utils.h"

namespace scene::badgeList {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace userdata = logic::userdata;
using common::template_::templateRow;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;
constexpr double kBaseHeight = 850;
constexpr int kZ = 100;
constexpr int kRowNum = 5;
constexpr double kLeftMargin = 10;
constexpr double kTickerDelay = 0.3;
constexpr double kSlide = 700;  // entrance and leave distance

namespace action = platform::engine::action;

std::int64_t& choice() {
    static std::int64_t c = 1;
    return c;
}

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// What a cell shows, so a recycled cell reloads only what differs.
struct Shown {
    std::int64_t factions = -1;
    std::int64_t quality = -1;
    std::string img;
};
std::map<const ui::Widget*, Shown>& shown() {
    static std::map<const ui::Widget*, Shown> m;
    return m;
}

ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

ui::WidgetPtr child(const ui::WidgetPtr& parent, std::string_view name) {
    return parent ? std::dynamic_pointer_cast<ui::Widget>(parent->childByName(name)) : nullptr;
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
    // The root keeps the layout's size here and grows with its background in `create`: grown by
    // the loader as well, it would stand taller than the panel it shows, and the invisible band
    // above the panel would take the touches meant for the host's title bar.
    return WidgetDesc::root()
        .noSizeChange()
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
    const std::string text = sortSetting::badgeLabel(choice());
    for (const char* path : {"sort_btn/text", "sort_btn/text2"}) {
        badgeCell::fitLabel(at(path), text, kLabelWidth);
    }
}

bool skillAtCap(const Json& targetRecord, const templateRow& targetRow) {
    const templateRow* first = gd::row("skill", targetRow.integer("skill"));
    std::int64_t cap = first ? first->integer("lvLimit") : 0;
    if (const std::int64_t second = targetRow.integer("skill2"); second != 0) {
        const templateRow* row = gd::row("skill", second);
        cap += (row ? row->integer("lvLimit") : 0) - 1;
    }
    return badgeRecord::whole(targetRecord, "skillLv") >= cap;
}

bool sameSkillGroup(const templateRow& a, const templateRow& b) {
    const templateRow* sa = gd::row("skill", a.integer("skill"));
    const templateRow* sb = gd::row("skill", b.integer("skill"));
    return sa && sb && sa->integer("group") == sb->integer("group");
}

void show(const ui::WidgetPtr& widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

// A material mark: shown from zero opacity, blinking from 0.1 s on until the cell is drawn again
// or released (the chain runs on the mark itself).
void blink(const ui::WidgetPtr& mark) {
    if (!mark) return;
    mark->setVisible(true);
    mark->setOpacity(0);
    mark->runAction(action::sequence(
        {action::delay(0.1),
         action::repeatForever(action::sequence(
             {action::fadeIn(0.2), action::delay(0.4), action::fadeOut(0.2)}))}));
}

// One round of the tip ticker: in from the right, a hold, then out to the left at 48 points a
// second; the next round shows the next tip. The chain lives on the label and ends with it.
void tickerRound(std::size_t i) {
    const auto label = at("bottom_bar/layout/label");
    if (!label || tips().empty()) return;
    const std::size_t n = i % tips().size();
    label->stopAllActions();
    label->setPosition(460, 20);
    label->setText(tips()[n]);
    const double w = label->contentSize().width;
    label->runAction(action::sequence(
        {action::easeOut(action::moveTo(0.3, {12, 20}), 2), action::delay(0.5),
         action::moveTo(0.5 * w / 24, {-w, 18}),
         action::callFunc([n] { tickerRound(n + 1); })}));
}

namespace of = guide::openFunction;
constexpr std::int64_t kStrengFinish = 2;      // the strengthen guide's group
constexpr std::int64_t kEvolutionFinish = 7;   // the awakening guide's group
constexpr std::int64_t kStrengMainChoose = 205;
constexpr std::int64_t kStrengMaterialChoose = 206;
constexpr std::int64_t kEvolutionMainChoose = 703;
constexpr platform::engine::Vec2 kHandAt{50, 50};

// The hand of a step on a cell 0.1 s later, while the badge is still not disabled and the cell
// still shows it (a recycled cell, a closed grid: nothing).
void handLater(const ui::WidgetPtr& cell, std::int64_t id, std::int64_t step) {
    const std::weak_ptr<ui::Widget> weak = cell;
    life().once([weak, id, step] {
        const ui::WidgetPtr held = weak.lock();
        if (!held || !isOpen() || badgeMarks::isDisabled(id)) return;
        const badgeMarks::Marks* m = badgeMarks::find(id);
        const auto shownEntry = m ? state().scroll->entry(static_cast<int>(m->handleId)) : nullptr;
        if (!shownEntry || shownEntry->obj != held) return;
        of::checkOptions options;
        options.fx = kHandAt.x;
        options.fy = kHandAt.y;
        of::checkAndShowFunction(step, held, options);
    }, 0.1);
}

// The workshop's guide hands on a cell.
void guideHands(const ui::WidgetPtr& cell, std::int64_t id, std::int64_t tid) {
    const Host& host = state().host;
    if (!host.view) return;
    if (of::guideRecord* g = of::guideOf(*cell); g && g->removeHandFunc) g->removeHandFunc();
    const of::Conf& conf = of::CONF();
    const bool disabled = badgeMarks::isDisabled(id);
    if (!of::isGuideFinished(kStrengFinish) && host.view == 1) {
        if (conf.BADGE_STRENG_MAIN.contains(tid) && !disabled) {
            handLater(cell, id, kStrengMainChoose);
        } else if (tid == conf.BADGE_STRENG_MATERIAL) {
            if (disabled) {
                logic::event::pushEvent("CLICK_OPEN_FUNCTION_" +
                                        std::to_string(kStrengMaterialChoose));
            } else {
                handLater(cell, id, kStrengMaterialChoose);
            }
        }
    } else if (!of::isGuideFinished(kEvolutionFinish) && host.view == 2) {
        if (conf.BADGE_EVOLUTION_MAIN.contains(tid) && !disabled)
            handLater(cell, id, kEvolutionMainChoose);
    }
}

// Paints a badge onto a cell (also a recycled one).
void drawCell(const ui::WidgetPtr& cell, std::any& entry) {
    const std::int64_t* idp = std::any_cast<std::int64_t>(&entry);
    if (!cell || !idp) return;
    const std::int64_t id = *idp;
    const Json* record = badgeRecord::recordOf(id);
    const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
    if (!row) return;
    const Host& host = state().host;

    const auto lv = badgeRecord::levelOf(*record);
    if (const auto atlas = std::dynamic_pointer_cast<ui::LabelAtlas>(child(cell, "lv")))
        tool::setAtlasLvPos(child(cell, "lv_Image"), atlas, lv.lv);

    Shown& was = shown()[cell.get()];
    const std::int64_t factions = row->integer("factions");
    const std::int64_t quality = row->integer("quality");
    const std::string img = row->text("img");
    if (was.factions != factions) {
        if (const auto frame = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "nature_icon")))
            frame->loadTexture("Image/huanshenkuang" + std::to_string(factions) + ".png");
        was.factions = factions;
    }
    if (was.quality != quality) {
        if (const auto stars =
                std::dynamic_pointer_cast<ui::LabelAtlas>(child(cell, "quality_num")))
            stars->setString(std::to_string(quality));
        was.quality = quality;
    }
    if (was.img != img) {
        if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(child(cell, "badge_tmp")))
            picture->loadTexture("Image/icon_circle_" + img + ".png");
        was.img = img;
    }

    const std::int64_t badgeType = row->integer("badgeType");
    show(child(cell, "streng_material"), host.view == 1 && badgeType == 2);
    show(child(cell, "upgrade_material"), host.view == 1 && badgeType == 3);
    const auto& ready = userdata::data().evoEnableHash;
    show(child(cell, "upgrade_enable"), host.view == 2 && ready && ready->contains(id));

    guideHands(cell, id, row->id());

    const ui::WidgetPtr overlay = child(cell, "disable_layout");
    const auto overlayImage = std::dynamic_pointer_cast<ui::ImageView>(child(overlay, "image"));
    for (const char* name : {"img_1", "img_2", "img_3", "img_4"}) {
        const ui::WidgetPtr mark = child(cell, name);
        if (!mark) continue;
        mark->stopAllActions();
        mark->setVisible(false);
    }
    show(overlayImage, false);
    show(overlay, badgeMarks::isDisabled(id));
    if (badgeMarks::isLocked(id)) {
        show(overlay, true);
        show(overlayImage, true);
        if (overlayImage) overlayImage->loadTexture(kLockImage);
    }
    switch (markFor(id, state().target)) {
        case Mark::none: break;
        case Mark::inTeam:
            show(overlay, true);
            show(overlayImage, true);
            if (overlayImage) overlayImage->loadTexture(kTeamImage);
            break;
        case Mark::limitBreak: blink(child(cell, "img_4")); break;
        case Mark::skill: blink(child(cell, "img_3")); break;
        case Mark::sameElement: blink(child(cell, "img_2")); break;
    }
}

void buildList() {
    State& s = state();
    badgeMarks::prune();
    setSortLabels();
    s.list = selection(s.host, settings());
    if (const ui::WidgetPtr count = at("bottom_bar/char_num"))
        count->setText(countText(s.list.size()));
    for (auto& [id, marks] : badgeMarks::all()) {
        (void)marks;
        badgeMarks::of(id).index = 0;
        badgeMarks::of(id).handleId = 0;
    }
    for (std::size_t i = 0; i < s.list.size(); ++i)
        badgeMarks::of(s.list[i]).index = static_cast<std::int64_t>(i) + 1;
    if (!s.scroll) return;
    s.scroll->stopDraw();
    s.scroll->removeAllItem();
    if (!settings().isStreng) return;
    for (std::size_t i = 0; i < s.list.size(); ++i) {
        const int handle = static_cast<int>(i) + 1;
        badgeMarks::of(s.list[i]).handleId = handle;
        s.scroll->addNewItem(handle, std::any(s.list[i]));
    }
    s.scroll->draw();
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

std::int64_t sortType() { return choice(); }

void setSortType(std::int64_t type) { choice() = type; }

std::vector<std::int64_t> exploringIds() {
    std::vector<std::int64_t> ids;
    const Json& explore = userdata::data().UserInfo.field("explore");
    if (!explore.is_object()) return ids;
    const auto slots = explore.find("roleList");
    if (slots == explore.end() || !slots->is_structured()) return ids;
    for (const Json& slot : *slots) {
        const auto id =
            slot.is_object() ? wholeNumber(slot.value("badgeId", Json())) : std::nullopt;
        if (!id) {
            core::print("badgeList: an exploration slot's badge id does not read; skipped");
            continue;
        }
        if (*id != 0) ids.push_back(*id);
    }
    return ids;
}

std::vector<std::int64_t> selection(const Host& host, const Settings& settings) {
    const std::vector<std::int64_t> exploring = exploringIds();
    std::vector<std::int64_t> ids;
    for (const auto& [id, record] : userdata::data().BadgeList) {
        if (std::ranges::find(exploring, id) != exploring.end()) continue;
        const templateRow* row = badgeRecord::templateOf(record);
        if (!row) {
            core::print("badgeList: badge", id, "has no template row; not listed");
            continue;
        }
        const std::int64_t type = row->integer("badgeType");
        if (!(type == 1 || (type == 2 && settings.isBadgeType2) ||
              (type == 3 && settings.isBadgeType3)))
            continue;
        if (host.view == 2 && row->integer("nextBadge") <= 0) continue;
        if (host.view == 3 && row->integer("groupId") <= 0) continue;
        ids.push_back(id);
    }
    const auto order = host.view == 2   ? sort::badgeEvoSortFunc
                       : host.view == 3 ? sort::badgeBreakSortFunc
                                        : sort::badgeSortFunc;
    std::ranges::stable_sort(ids, order);
    return ids;
}

Mark markFor(std::int64_t id, std::optional<std::int64_t> target) {
    if (!target || *target == id) return Mark::none;
    if (sort::inTeam(id)) return Mark::inTeam;
    const Json* record = badgeRecord::recordOf(id);
    const Json* targetRecord = badgeRecord::recordOf(*target);
    const templateRow* row = record ? badgeRecord::templateOf(*record) : nullptr;
    const templateRow* targetRow = targetRecord ? badgeRecord::templateOf(*targetRecord) : nullptr;
    if (!row || !targetRow) return Mark::none;
    const std::int64_t group = targetRow->integer("groupId");
    if (row->integer("groupId") == group && group > 0 &&
        badgeRecord::whole(*targetRecord, "limitBreak") < 5)
        return Mark::limitBreak;
    if ((sameSkillGroup(*row, *targetRow) || row->integer("skillPercent") != 0) &&
        !skillAtCap(*targetRecord, *targetRow))
        return Mark::skill;
    if (row->integer("factions") == targetRow->integer("factions")) return Mark::sameElement;
    return Mark::none;
}

std::string countText(std::size_t n) {
    return "数量" + std::to_string(n) + "/" +
           std::to_string(userdata::data().UserInfo.badgeMaxCnt());
}

NodePtr create(const NodePtr& parent, Host host, double offsetY, bool onlyWidget) {
    State& s = state();
    if (s.this_) exit();
    s.host = std::move(host);
    s.parent = parent;
    s.onlyWidget = onlyWidget;
    s.target.reset();
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZ, onlyWidget);
    life().attach(s.this_);

    s.grow = globals::state().Screen.height - kBaseHeight + offsetY;
    grow(at("badgelist_bg"), s.grow);
    grow(std::dynamic_pointer_cast<ui::Widget>(s.this_), s.grow);
    // The action and sort buttons stand above the list's upper edge, which moves with the list's
    // height: left where the layout puts them, a taller list would run over them.
    for (const char* path : {"badgelist_bg/btn", "sort_btn"}) {
        if (const ui::WidgetPtr button = at(path))
            button->setPosition(button->position().x, button->position().y + s.grow);
    }

    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("scroll"));
    if (view) {
        auto config = std::make_shared<widget::scrollListV2::scrollListV2Config>();
        config->scroll.rowNum = kRowNum;
        config->scroll.emptySize.left = kLeftMargin;
        config->scroll.heightOffset = s.grow;
        config->item.size = {kCellWidth, kCellHeight};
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

    sort::initBadgeSort(choice());
    buildList();

    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    life().listen(sortSetting::kSortChanged, [](const std::vector<Json>& args) {
        const auto type = args.empty() ? std::nullopt : wholeNumber(args[0]);
        if (type) onSortChanged(*type);
    });
    life().once([] { tickerRound(0); }, kTickerDelay);
    main::hideBottomPanel();
    return s.this_;
}

const std::vector<std::string>& tips() {
    static const std::vector<std::string> texts = {
        "1、长按战宠或使者头像可打开详情菜单。",
        "2、捕获的魔灵只能作为材料使用，无法配对使者参战！"};
    return texts;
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
    const NodePtr root = state().this_;
    if (!root) return;
    const auto at = root->position();
    root->setPosition(at.x, at.y - kSlide);
    root->runAction(action::easeOut(action::moveTo(seconds, at), 2));
}

void onExit(double seconds) {
    const NodePtr root = state().this_;
    if (!root) return;
    root->runAction(action::easeIn(action::moveBy(seconds, {0, -kSlide}), 2));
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
    const State& s = state();
    AudioEngine::playEffect("system_16");
    if (badgeMarks::isExplore(id)) return;
    if (s.target && *s.target != id && sort::inTeam(id)) return;
    if (badgeMarks::isDisabled(id)) {
        if (s.host.badgeDisabledClick) s.host.badgeDisabledClick(id);
        return;
    }
    if (badgeMarks::isLocked(id)) return;
    if (s.host.badgetClick) s.host.badgetClick(id);
    if (s.host.view) {
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_205");
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_206");
        logic::event::pushEvent("STRENG_GUIDE_CHANGE");
    }
}

void showInfo(std::int64_t id) {
    State& s = state();
    const Json info = badgeRecord::pageInfo(id);
    if (!isOpen() || info.is_null()) return;
    show(std::dynamic_pointer_cast<ui::Widget>(s.this_), false);
    if (s.host.this_) s.host.this_->setVisible(false);
    s.pageOpen = true;
    badge_info::create(s.parent, info,
                       badgeRecord::pagingOpener(getBadgeInfoByIndex, onCloseBadgeInfo),
                       true, true);
}

Json getBadgeInfoByIndex(std::int64_t index) {
    return badgeRecord::pageInfoAt(state().list, index);
}

void onCloseBadgeInfo() {
    State& s = state();
    s.pageOpen = false;
    if (s.this_) s.this_->setVisible(true);
    if (s.host.this_) s.host.this_->setVisible(true);
    if (s.host.onCloseBadgeInfo) s.host.onCloseBadgeInfo();
}

void onSortChanged(std::int64_t type) {
    if (!isOpen()) return;
    choice() = type;
    buildList();
}

void exit() {
    State& s = state();
    // A page opened from the grid goes with it.
    if (s.pageOpen) badge_info::exit();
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
    shown().clear();
    s = State{};
}

void reset() {
    life().exit();
    shown().clear();
    state() = State{};
    settings() = Settings{};
    choice() = 1;
}

TAVO_RESET(reset);

}  // namespace scene::badgeList
