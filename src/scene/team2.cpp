#include "scene/team2.h"

#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/adjutant_select.h"
#include "scene/backList.h"
#include "scene/badgeChoose.h"
#include "scene/badgeEquip.h"
#include "scene/badgeCreate.h"
#include "scene/badgeEvolution.h"
#include "scene/badgeList2.h"
#include "scene/badgeStreng.h"
#include "scene/equipSell.h"
#include "scene/explore.h"
#include "scene/main.h"
#include "scene/roleList.h"
#include "scene/roleUpgrade.h"
#include "scene/subScreenStub.h"
#include "scene/teamGroup.h"
#include "scene/teamGroup2.h"
#include "scene/tips.h"
#include "scene/tool_utils.h"

namespace scene::team2 {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using tool::WidgetDesc;

constexpr double kRowHeight = 120;
constexpr double kListTopRaise = 28;
// The hub's band between its bars at the design height, the layout's root height.
constexpr double kDesignBandHeight = 721;
constexpr double kReturnDelay = 0.3;

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainFullSize().mainSub();
    root.add("topBar", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    root.add("scroll", WidgetDesc::of("ScrollView")
                           .add("btn_tmp", WidgetDesc::of("Button")
                                               .add("img_icon", WidgetDesc::of("ImageView"))
                                               .add("img_info", WidgetDesc::of("ImageView"))));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    return root;
}

ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// A delayed step of this opening: nothing once the hub has closed or opened again.
std::function<void()> whileOpen(std::function<void()> fn) {
    return [root = std::weak_ptr<platform::engine::Node>(state().this_), fn = std::move(fn)] {
        const NodePtr held = root.lock();
        if (held && held == state().this_ && fn) fn();
    };
}

void setShown(const NodePtr& node, bool shown) {
    if (node) node->setVisible(shown);
}

void setRootTouches(bool on) {
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
        root->setTouchEnabled(on);
}

void open(const char* key) {
    if (SubWidgetModule* m = widgetID(key)) {
        createSubWidget(m);
    } else {
        // A key the table lacks takes the hosted screen back (the hub shows again).
        createSubWidget(nullptr);
    }
}


std::vector<tool::BtnListEntry> slidingEntries() {
    std::vector<tool::BtnListEntry> list;
    for (const Btn& b : state().btnList) list.push_back({b.obj, b.pos, nullptr, b.Image});
    return list;
}

void press(std::size_t index, const std::string& event) {
    if (event != "releaseUp") return;
    State& s = state();
    if (index >= s.btnList.size()) return;
    const Btn& b = s.btnList[index];
    for (int step : b.id) logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
    AudioEngine::playEffect("system_01");
    if (b.func) b.func(event);
}

void buildMenu() {
    State& s = state();
    // The title bar keeps to the top of the root, which the loader fits to the hub's band: the
    // column below it grows by the same height.
    if (const ui::WidgetPtr bar = at("topBar"); bar && s.widget.obj) {
        const double grown = s.widget.obj->contentSize().height - kDesignBandHeight;
        bar->setPosition(bar->position().x, bar->position().y + grown);
    }
    if (const ui::WidgetPtr bg = at("scroll_bg")) {
        // The bar's background keeps its lower edge and reaches 28 higher.
        const auto size = bg->contentSize();
        const double anchorY = bg->anchorPoint().y;
        const double lower = bg->position().y - size.height * anchorY;
        bg->setContentSize(size.width, size.height + kListTopRaise);
        bg->setPosition(bg->position().x, lower + (size.height + kListTopRaise) * anchorY);
    }
    // The column grows by the screen's height above the design height.
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll");
    if (view) {
        s.list = widget::scrollList::create(view, at("scroll_bg/scroll_bar"), at("scroll_bg"),
                                            kRowHeight, view->contentSize().width / 2,
                                            widget::scrollList::OffsetHeight{true});
    }
    const ui::WidgetPtr templ = at("scroll/btn_tmp");
    if (templ) {
        templ->setVisible(false);
        templ->setTouchEnabled(false);
    }
    s.btnList = defaultBtnList();
    if (!templ || !s.list) return;
    for (std::size_t i = 0; i < s.btnList.size(); ++i) {
        Btn& b = s.btnList[i];
        b.obj = templ->clone();
        b.obj->setVisible(true);
        b.obj->setName("btn_" + std::to_string(i + 1));
        b.img_icon = tool::findChild(b.obj, "img_icon");
        b.Image = tool::findChild(b.obj, "img_info");
        if (const auto icon = std::dynamic_pointer_cast<ui::ImageView>(b.img_icon))
            icon->loadTexture("text/" + b.icon + ".png");
        if (const auto text = std::dynamic_pointer_cast<ui::ImageView>(b.Image))
            text->loadTexture("text/" + b.info + ".png");
        b.enterFlag = false;
        b.obj->addTouchEventListener([i](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) press(i, "releaseUp");
        });
        b.obj->setTouchEnabled(true);
        s.list->pushItem(b.obj);
        b.obj->setLocalZOrder(b.zorder);
    }
    for (Btn& b : s.btnList) b.pos = tool::getPosition(b.obj);
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

std::vector<Btn> defaultBtnList() {
    const auto entry = [](const char* icon, const char* info, int zorder,
                          void (*func)(const std::string&), std::vector<int> id = {}) {
        Btn b;
        b.icon = icon;
        b.info = info;
        b.zorder = zorder;
        b.func = func;
        b.isGuideBtn = !id.empty();
        b.id = std::move(id);
        return b;
    };
    return {
        entry("dwBarIcon01", "dwBarText01", 5, onTeamGroup),
        entry("dwBarIcon02", "dwBarText02", 3, onBadgeList2, {kBadgeStrengBadgeListBtn}),
        entry("dwBarIcon03", "dwBarText03", 1, onEquipCompose, {kBadgeEquipBadgeEquipBtn}),
        entry("dwBarIcon04", "dwBarText04", 1, onRoleList),
        entry("dwBarIcon07", "dwBarText07", 1, onBadgeList),
        entry("dwBarIcon05", "dwBarText05", 1, onPackageList),
        entry("dwBarIcon06", "dwBarText06", 1, onStoneSell),
    };
}

SubWidgetModule* widgetID(const std::string& key) {
    if (key == "teamgroup") return &teamGroup::subWidget();
    if (key == "teamgroup2") return &teamGroup2::subWidget();
    if (key == "badgeEquip") return &badgeEquip::subWidget();
    if (key == "badgeStreng") return &badgeStreng::subWidget();
    if (key == "badgeEvolution") return &badgeEvolution::subWidget();
    if (key == "badgeCreate") return &badgeCreate::subWidget();
    if (key == "badgeList2") return &badgeList2::subWidget();
    if (key == "badgeChoose") return &badgeChoose::subWidget();
    if (key == "roleUpgrade") return &roleUpgrade::subWidget();
    if (key == "roleList") return &roleList::subWidget();
    if (key == "explore") return &explore::subWidget();
    if (key == "adjutant") return &adjutant_select::subWidget();
    if (key == "equipSell") return &equipSell::subWidget();
    return nullptr;
}

SubWidgetModule& subWidget() {
    static SubWidgetModule module;
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any&, const std::vector<std::any>&) {
            return create(parent);
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
        module.setTouchEnabled = [](bool flag) { setRootTouches(flag); };
    }
    return module;
}

NodePtr create(const NodePtr& parent) {
    State& s = state();
    if (s.this_) exit();
    s.parent = parent;
    s.widget = tree();
    s.this_ = tool::loadWidget("tavo/team2", s.widget, parent);
    if (!s.this_) return nullptr;
    s.this_->setLocalZOrder(4);
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    kit::attach(s.slot, life(), s.this_, parent, std::any(&subWidget()), {}, onExit, onEnter);
    s.slot.returnDelay = kReturnDelay;
    s.slot.returned = [] { setRootTouches(true); };
    buildMenu();
    life().listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkFunction(); });
    checkFunction();
    // With the hub showing, the back key leaves the app.
    backList::setBackScene(nullptr, true);
    main::changeSelectedBottomBtn("team");
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    if (!isOpen()) {
        if (func) func();
        return;
    }
    main::showTopPanel();
    main::hideTabPanel();
    s.this_->setVisible(true);
    const auto arrived = whileOpen([func = std::move(func)] {
        if (func) func();
        std::function<void()> after = std::move(state().afterEnter);
        state().afterEnter = nullptr;
        if (after) after();
    });
    if (const ui::WidgetPtr bar = at("topBar")) {
        tool::setBackButtonAndEnter(bar, at("topBar/label"), arrived);
    } else {
        arrived();
    }
    tool::setBtnListAnimation(slidingEntries(), true);
    main::showBottomPanel();
}

void onExit(std::function<void()> func) {
    State& s = state();
    if (!isOpen()) {
        if (func) func();
        return;
    }
    const auto done = whileOpen([func = std::move(func)] {
        setShown(state().this_, false);
        if (func) func();
    });
    if (const ui::WidgetPtr bar = at("topBar")) {
        tool::createExitEffect(bar, {0, -200, false, false}, 0.3, true, done);
    } else {
        done();
    }
    for (std::size_t i = 0; i < s.btnList.size(); ++i) {
        const Btn& b = s.btnList[i];
        if (!b.obj) continue;
        const double by = 640 + (7 - static_cast<double>(i + 1)) * 100;
        tool::createExitEffect(b.obj, {-by, 0, true, false}, 0.3, true,
                               whileOpen([] { setShown(state().this_, false); }));
    }
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    life().exit();
    if (s.list) s.list->clear();
    s.list.reset();
    kit::clear(s.slot);
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.btnList.clear();
    s.parent.reset();
}

void createSubWidget(SubWidgetModule* m, std::optional<std::any> info) {
    State& s = state();
    if (!isOpen()) {
        core::print("team2: createSubWidget while the hub is closed; nothing done");
        return;
    }
    if (s.slot.moving) return;  // from a press or close until the switch has ended
    if (m) s.slot.args = info ? std::vector<std::any>{*info} : std::vector<std::any>{};
    kit::fill(s.slot, m);
}

void checkFunction() {
    State& s = state();
    if (!s.this_) return;
    guide::openFunction::checkAndShowFunction(kEquipSynthesisAfterDialog);
    for (const Btn& b : s.btnList) {
        for (int step : b.id) {
            guide::openFunction::checkOptions options;
            if (b.isGuideBtn) options.callback = b.func;
            guide::openFunction::checkAndShowFunction(step, b.obj, options);
        }
    }
}

void onTeamGroup(const std::string& event) {
    if (event == "releaseUp") open("teamgroup2");
}
void onBadgeList2(const std::string& event) {
    if (event == "releaseUp") open("badgeStreng");
}
void onEquipCompose(const std::string& event) {
    if (event != "releaseUp") return;
    badgeChoose::state().parentFrom = "equip";
    open("badgeChoose");
}
void onRoleList(const std::string& event) {
    if (event == "releaseUp") open("adjutant");
}
void onBadgeList(const std::string& event) {
    if (event == "releaseUp") open("badgeChoose");
}
void onPackageList(const std::string& event) {
    if (event == "releaseUp") createSubWidget(&subScreenStub::module("scene/package"));
}
void onStoneSell(const std::string& event) {
    if (event == "releaseUp") open("equipSell");
}
void onBadgeEquip(const std::string& event) {
    if (event == "releaseUp") open("badgeEquip");
}
void onBadgeStreng(const std::string& event) {
    if (event == "releaseUp") open("badgeStreng");
}
void onRoleUpgrade(const std::string& event) {
    if (event == "releaseUp") open("roleUpgrade");
}
void onBadgeEvolution(const std::string& event) {
    if (event == "releaseUp") open("badgeEvolution");
}
void onBadgeCreate(const std::string& event) {
    if (event == "releaseUp") open("badgeCreate");
}
void onEquipSell(const std::string& event) {
    if (event == "releaseUp") open("equipSell");
}
void onStoneCompose(const std::string& event) {
    if (event == "releaseUp") createSubWidget(&subScreenStub::module("scene/stoneComposeList"));
}
void onExplorer(const std::string& event) {
    if (event != "releaseUp") return;
    const std::int64_t exp = logic::userdata::data().UserInfo.activeExp();
    if (logic::countLv::getActiveLv(exp).lv < kExploreLevel) {
        tips::create(std::string(kExploreRefused));
        return;
    }
    open("explore");
}
void onBadgeSell(const std::string& event) {
    if (event == "releaseUp") open("badgeSell");
}

void reset() {
    exit();
    life().exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::team2
