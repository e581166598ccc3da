#include "scene/team2.h"

#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/adjutant_select.h"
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
#include "scene/teamHub.h"
#include "scene/tips.h"
#include "scene/tool_utils.h"

namespace scene::team2 {
namespace {

namespace ui = platform::engine::ui;
using tool::WidgetDesc;

constexpr double kListTopRaise = 28;
// The hub's band between its bars at the design height, the layout's root height.
constexpr double kDesignBandHeight = 721;

// The open hub's timers and listeners, its lookups and its delayed steps; as a team tab it has
// no back action.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget);
    return parts;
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

teamHub::Hub hub() {
    State& s = state();
    return {"team2", s.parent, s.list, s.slot, s.afterEnter, subWidget(), screen()};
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
    teamHub::press(b.id, true, b.func);
}

void buildMenu() {
    State& s = state();
    // The title bar keeps to the top of the root, which the loader fits to the hub's band: the
    // column below it grows by the same height.
    if (const ui::WidgetPtr bar = screen().at("topBar"); bar && s.widget.obj) {
        const double grown = s.widget.obj->contentSize().height - kDesignBandHeight;
        bar->setPosition(bar->position().x, bar->position().y + grown);
    }
    if (const ui::WidgetPtr bg = screen().at("scroll_bg")) {
        // The bar's background keeps its lower edge and reaches 28 higher.
        const auto size = bg->contentSize();
        const double anchorY = bg->anchorPoint().y;
        const double lower = bg->position().y - size.height * anchorY;
        bg->setContentSize(size.width, size.height + kListTopRaise);
        bg->setPosition(bg->position().x, lower + (size.height + kListTopRaise) * anchorY);
    }
    // The column grows by the screen's height above the design height.
    s.btnList = defaultBtnList();
    std::vector<int> zorders;
    for (const Btn& b : s.btnList) zorders.push_back(b.zorder);
    const auto dress = [](std::size_t i, const ui::WidgetPtr& clone) {
        Btn& b = state().btnList[i];
        b.obj = clone;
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
    };
    if (teamHub::buildColumn(hub(), zorders, dress).empty()) return;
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
    return kit::moduleOf<create, onEnter, onExit, exit, setRootTouches>();
}

NodePtr create(const NodePtr& parent, const std::any&) {
    State& s = state();
    if (s.this_) exit();
    s.parent = parent;
    s.widget = tree();
    s.this_ = tool::loadWidget("tavo/team2", s.widget, parent);
    if (!s.this_) return nullptr;
    s.this_->setLocalZOrder(4);
    subWidget().this_ = s.this_;
    screen().life.attach(s.this_);
    teamHub::hostInPlace(hub(), onExit, onEnter, setRootTouches);
    buildMenu();
    screen().life.listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkFunction(); });
    checkFunction();
    teamHub::asTeamTab();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    if (screen().passIfClosed(func)) return;
    main::showTopPanel();
    main::hideTabPanel();
    s.this_->setVisible(true);
    teamHub::enterBar(
        screen().at("topBar"), screen().at("topBar/label"),
        screen().whileOpen([func = std::move(func)] { teamHub::arrive(hub(), func); }));
    tool::setBtnListAnimation(slidingEntries(), true);
    main::showBottomPanel();
}

void onExit(std::function<void()> func) {
    State& s = state();
    if (screen().passIfClosed(func)) return;
    teamHub::leaveBar(screen().at("topBar"), false, screen().hideThen(std::move(func)));
    std::vector<ui::WidgetPtr> buttons;
    for (const Btn& b : s.btnList) buttons.push_back(b.obj);
    teamHub::leaveColumn(buttons, screen().hideThen({}));
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    teamHub::close(hub());
    s.btnList.clear();
}

void createSubWidget(SubWidgetModule* m, std::optional<std::any> info) {
    teamHub::host(hub(), m, std::move(info));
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
    screen().life.exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::team2
