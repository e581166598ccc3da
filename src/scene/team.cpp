#include "scene/team.h"

#include <utility>

#include "common/system/core.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/badgeChoose.h"
#include "scene/badgeEquip.h"
#include "scene/equipSell.h"
#include "scene/explore.h"
#include "scene/main.h"
#include "scene/roleUpgrade.h"
#include "scene/subScreenStub.h"
#include "scene/team2.h"
#include "scene/teamGroup.h"
#include "scene/teamHub.h"
#include "scene/tool_utils.h"

namespace scene::team {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using tool::WidgetDesc;


WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainFullSize().mainSub();
    root.add("top_bar", WidgetDesc::of("ImageView").add("lable", WidgetDesc::of("Label")));
    root.add("scroll", WidgetDesc::of("ScrollView")
                           .add("btn_tmp", WidgetDesc::of("Button")
                                               .add("image", WidgetDesc::of("ImageView"))
                                               .add("label", WidgetDesc::of("Label"))));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    // The side buttons act on every release; no unlock step guards them.
    root.add("btn1", WidgetDesc::of("Button")
                         .func(kit::onRelease([] { onBadgeSell("releaseUp"); }))
                         .add("label", WidgetDesc::of("Label")));
    root.add("btn2", WidgetDesc::of("Button")
                         .func(kit::onRelease([] { onBadgeList2("releaseUp"); }))
                         .add("label", WidgetDesc::of("Label")));
    root.add("bg", WidgetDesc::of("Layout"));
    return root;
}

// The open hub's timers and listeners, its lookups and its delayed steps; as a team tab it has
// no back action.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget);
    return parts;
}

teamHub::Hub hub() {
    State& s = state();
    return {"team", s.thisParent, s.list, s.slot, s.afterEnter, subWidget(), screen()};
}

void setRootTouches(bool on) {
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
        root->setTouchEnabled(on);
}

void open(const char* key, std::optional<std::any> info = std::nullopt) {
    // A key the table lacks takes the hosted screen back (the hub shows again).
    createSubWidget(widgetID(key), std::move(info));
}

// What a hosted screen is handed as its parent module: the form of "take me back" (or, for the
// editor and the badge assignment, "host this instead") that the screen reads.
std::any hostFor(const SubWidgetModule* m) {
    const auto back = [] { createSubWidget(nullptr); };
    if (m == &roleUpgrade::subWidget()) return roleUpgrade::Host{back};
    if (m == &explore::subWidget()) return explore::Host{back};
    if (m == &teamGroup::subWidget()) {
        teamGroup::Host host;
        host.createSubWidget = [](SubWidgetModule* next) { createSubWidget(next); };
        return host;
    }
    if (m == &badgeEquip::subWidget()) {
        // Opened from the editor, leaving the assignment goes back to the editor.
        badgeEquip::Host host;
        host.createSubWidget = [](SubWidgetModule* next) { createSubWidget(next); };
        host.editor = &teamGroup::subWidget();
        return host;
    }
    return std::function<void()>(back);
}


std::vector<tool::BtnListEntry> slidingEntries() {
    std::vector<tool::BtnListEntry> list;
    for (const Btn& b : state().btnList) list.push_back({b.obj, b.pos, nullptr, b.image});
    return list;
}

void press(std::size_t index, const std::string& event) {
    if (event != "releaseUp") return;
    State& s = state();
    if (index >= s.btnList.size()) return;
    const Btn& b = s.btnList[index];
    // A button with steps acts once the unlock check has made it clickable.
    const bool clickable = b.id.empty() || (b.obj && b.obj->isTouchEnabled() && b.obj->isBright());
    teamHub::press(b.id, clickable, b.func);
}

// Said once a run: the hub's step names have no step ids, so its buttons carry no steps.
void sayStepsDropped() {
    static bool said = false;
    if (said) return;
    said = true;
    core::print(
        "team: the unlock steps BADGE_STRENG, BADGE_STRENG_1, ROLE_STRENG and BADGE_SELL "
        "have no step ids; the hub's buttons carry no steps and always act");
}

void buildColumn() {
    State& s = state();
    s.btnList = defaultBtnList();
    std::vector<int> zorders;
    for (const Btn& b : s.btnList) zorders.push_back(b.zorder);
    const auto dress = [](std::size_t i, const ui::WidgetPtr& clone) {
        Btn& b = state().btnList[i];
        b.obj = clone;
        b.image = tool::findChild(b.obj, "image");
        b.label = tool::findChild(b.obj, "label");
        if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(b.image))
            picture->loadTexture("text/" + b.picture + ".png");
        if (const auto label = std::dynamic_pointer_cast<ui::Widget>(b.label)) {
            label->setText(b.name);
            label->setVisible(false);
        }
        if (b.func) {
            b.obj->addTouchEventListener([i](ui::TouchEvent event, const ui::Touch&) {
                press(i, ui::touchEventName(event));
            });
            b.obj->setTouchEnabled(true);
        }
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
    const auto entry = [](const char* name, const char* picture, int zorder,
                          void (*func)(const std::string&), std::vector<std::string> steps) {
        Btn b;
        b.name = name;
        b.picture = picture;
        b.zorder = zorder;
        b.func = func;
        b.stepNames = std::move(steps);
        return b;
    };
    return {
        entry("队伍编辑", "text001", 5, onTeamGroup, {}),
        entry("战宠培养", "text004", 3, onBadgeStreng, {"BADGE_STRENG", "BADGE_STRENG_1"}),
        entry("使者培养", "text003", 1, onRoleList, {"ROLE_STRENG"}),
        entry("出售魔魂", "text003", 1, onStoneSell, {"ROLE_STRENG"}),
        entry("出售装备", "text003", 1, onEquipSell, {"ROLE_STRENG"}),
        entry("装备合成", "text003", 1, onEquipCompose, {"ROLE_STRENG"}),
        entry("魔魂石合成", "text003", 1, onStoneCompose, {"ROLE_STRENG"}),
    };
}

SubWidgetModule* widgetID(const std::string& key) {
    // The team tab's table, but for the editor (the older hub's is the stand-in), the sale screen
    // also under "badgeSell", and no badge picker (the older hub opens it itself).
    if (key == "teamgroup2") return &subScreenStub::module("scene/teamGroup2");
    if (key == "badgeSell") return &equipSell::subWidget();
    if (key == "badgeChoose") return nullptr;
    return team2::widgetID(key);
}

SubWidgetModule& subWidget() {
    return kit::moduleOf<create, onEnter, onExit, exit, setRootTouches>();
}

NodePtr create(const NodePtr& parent, const std::any&) {
    State& s = state();
    if (s.this_) exit();
    s.thisParent = parent;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    if (!s.this_) return nullptr;
    s.this_->setLocalZOrder(4);
    subWidget().this_ = s.this_;
    screen().life.attach(s.this_);
    teamHub::hostInPlace(hub(), onExit, onEnter, setRootTouches);
    s.slot.hostFor = [](const SubWidgetModule& m) { return hostFor(&m); };
    buildColumn();
    screen().life.listen("OPEN_FUNCTION_CHANGE",
                         [](const std::vector<Json>&) { onOpenFunctionChange(); });
    onOpenFunctionChange();
    teamHub::asTeamTab();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    if (screen().passIfClosed(func)) return;
    main::showTopPanel();
    s.this_->setVisible(true);
    teamHub::enterBar(
        screen().at("top_bar"), screen().at("top_bar/lable"),
        screen().whileOpen([func = std::move(func)] { teamHub::arrive(hub(), func); }));
    tool::setBtnListAnimation(slidingEntries());
    if (const ui::WidgetPtr b1 = screen().at("btn1"))
        tool::createEnterEffect(b1, {400, 0, false, true}, 0.3);
    if (const ui::WidgetPtr b2 = screen().at("btn2"))
        tool::createEnterEffect(b2, {-400, 0, false, true}, 0.3);
    if (const ui::WidgetPtr bg = screen().at("bg"))
        tool::createEnterEffect(bg, {0, -500, false, true}, 0.3);
    main::showBottomPanel();
}

void onExit(std::function<void()> func) {
    State& s = state();
    if (screen().passIfClosed(func)) return;
    teamHub::leaveBar(screen().at("top_bar"), true, screen().hideThen(std::move(func)));
    std::vector<ui::WidgetPtr> buttons;
    for (const Btn& b : s.btnList) buttons.push_back(b.obj);
    teamHub::leaveColumn(buttons);
    if (const ui::WidgetPtr b1 = screen().at("btn1"))
        tool::createExitEffect(b1, {400, 0, true, false}, 0.3, true);
    if (const ui::WidgetPtr b2 = screen().at("btn2"))
        tool::createExitEffect(b2, {-400, 0, true, false}, 0.3, true);
    if (const ui::WidgetPtr bg = screen().at("bg"))
        tool::createExitEffect(bg, {0, -500, true, false}, 0.3, true);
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

void onOpenFunctionChange() {
    if (!state().this_) return;
    // Every step name of the hub lacks an id: nothing to check (said once).
    sayStepsDropped();
}

void onTeamGroup(const std::string& event) {
    if (event == "releaseUp") open("teamgroup2");
}
void onBadgeStreng(const std::string& event) {
    if (event == "releaseUp") open("badgeStreng");
}
void onRoleList(const std::string& event) {
    if (event == "releaseUp") open("adjutant");
}
void onStoneSell(const std::string& event) {
    if (event == "releaseUp") open("equipSell", std::any(1));
}
void onEquipSell(const std::string& event) {
    if (event == "releaseUp") open("equipSell", std::any(2));
}
void onEquipCompose(const std::string& event) {
    if (event == "releaseUp") createSubWidget(&subScreenStub::module("scene/equipComposeList"));
}
void onStoneCompose(const std::string& event) {
    if (event == "releaseUp") createSubWidget(&subScreenStub::module("scene/stoneComposeList"));
}
void onBadgeSell(const std::string& event) {
    if (event == "releaseUp") open("badgeSell");
}
void onBadgeList2(const std::string& event) {
    if (event != "releaseUp") return;
    // The picker opens as the plain overview: none of its mode fields set.
    badgeChoose::state().parentFrom.clear();
    badgeChoose::state().canDown = false;
    badgeChoose::state().exceptList.clear();
    createSubWidget(&badgeChoose::subWidget());
}
void onBadgeEquip(const std::string& event) {
    if (event == "releaseUp") open("badgeEquip");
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
void onExplorer(const std::string& event) {
    if (event != "releaseUp") return;
    const std::int64_t exp = logic::userdata::data().UserInfo.activeExp();
    if (logic::countLv::getActiveLv(exp).lv < kExploreLevel) {
        alert::create(kExploreRefused);
        return;
    }
    open("explore");
}

void reset() {
    exit();
    screen().life.exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::team
