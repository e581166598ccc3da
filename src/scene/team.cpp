#include "scene/team.h"

#include <utility>

#include "common/system/core.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/badgeChoose.h"
#include "scene/badgeEquip.h"
#include "scene/equipComposeList.h"
#include "scene/equipSell.h"
#include "scene/explore.h"
#include "scene/main.h"
#include "scene/roleUpgrade.h"
#include "scene/subScreenStub.h"
#include "scene/team2.h"
#include "scene/teamGroup.h"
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

teamHub::Hub hub() { return teamHub::hubOf("team", state(), subWidget(), screen(), widgetID); }

void setRootTouches(bool on) { teamHub::setRootTouches(hub(), on); }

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


void press(std::size_t index, const std::string& event) {
    // A button with steps acts once the unlock check has made it clickable.
    teamHub::pressAt(hub(), state().btnList, index, event, [](const Btn& b) {
        return b.id.empty() || (b.obj && b.obj->isTouchEnabled() && b.obj->isBright());
    });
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

void dress(Btn& b, const ui::WidgetPtr& clone) {
    b.image = tool::findChild(clone, "image");
    b.label = tool::findChild(clone, "label");
    if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(b.image))
        picture->loadTexture("text/" + b.picture + ".png");
    if (const auto label = std::dynamic_pointer_cast<ui::Widget>(b.label)) {
        label->setText(b.name);
        label->setVisible(false);
    }
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

std::vector<Btn> defaultBtnList() {
    const auto entry = [](const char* name, const char* picture, int zorder,
                          teamHub::Opens opens, std::vector<std::string> steps) {
        Btn b;
        b.name = name;
        b.picture = picture;
        b.zorder = zorder;
        b.opens = opens;
        b.stepNames = std::move(steps);
        return b;
    };
    return {
        entry("队伍编辑", "text001", 5, {"teamgroup2"}, {}),
        entry("战宠培养", "text004", 3, {"badgeStreng"}, {"BADGE_STRENG", "BADGE_STRENG_1"}),
        entry("使者培养", "text003", 1, {"adjutant"}, {"ROLE_STRENG"}),
        entry("出售魔魂", "text003", 1, {"equipSell", 1}, {"ROLE_STRENG"}),
        entry("出售装备", "text003", 1, {"equipSell", 2}, {"ROLE_STRENG"}),
        entry("装备合成", "text003", 1, {"equipComposeList"}, {"ROLE_STRENG"}),
        entry("魔魂石合成", "text003", 1, {"stoneComposeList"}, {"ROLE_STRENG"}),
    };
}

SubWidgetModule* widgetID(const std::string& key) {
    // The team tab's table, but for the editor (the older hub's is the stand-in), the sale screen
    // also under "badgeSell", and no badge picker (the older hub opens it itself).
    if (key == "teamgroup2") return &subScreenStub::module("scene/teamGroup2");
    if (key == "badgeSell") return &equipSell::subWidget();
    if (key == "badgeChoose") return nullptr;
    if (key == "equipComposeList") return &equipComposeList::subWidget();
    return team2::widgetID(key);
}

SubWidgetModule& subWidget() {
    return kit::moduleOf<create, onEnter, onExit, exit, setRootTouches>();
}

NodePtr create(const NodePtr& parent, const std::any&) {
    State& s = state();
    if (!teamHub::load(hub(), s, parent, kLayout, tree(), exit, onExit, onEnter, setRootTouches))
        return nullptr;
    s.slot.hostFor = [](const SubWidgetModule& m) { return hostFor(&m); };
    teamHub::buildColumn(hub(), s.btnList = defaultBtnList(), dress, press);
    screen().life.listen("OPEN_FUNCTION_CHANGE",
                         [](const std::vector<Json>&) { onOpenFunctionChange(); });
    onOpenFunctionChange();
    teamHub::asTeamTab();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    if (!teamHub::enter(hub(), "top_bar", "top_bar/lable", state().btnList, &Btn::image, false,
                        std::move(func)))
        return;
    if (const ui::WidgetPtr b1 = screen().at("btn1"))
        tool::createEnterEffect(b1, {400, 0, false, true}, 0.3);
    if (const ui::WidgetPtr b2 = screen().at("btn2"))
        tool::createEnterEffect(b2, {-400, 0, false, true}, 0.3);
    if (const ui::WidgetPtr bg = screen().at("bg"))
        tool::createEnterEffect(bg, {0, -500, false, true}, 0.3);
}

void onExit(std::function<void()> func) {
    if (!teamHub::leave(hub(), "top_bar", true, state().btnList, false, std::move(func))) return;
    if (const ui::WidgetPtr b1 = screen().at("btn1"))
        tool::createExitEffect(b1, {400, 0, true, false}, 0.3, true);
    if (const ui::WidgetPtr b2 = screen().at("btn2"))
        tool::createExitEffect(b2, {-400, 0, true, false}, 0.3, true);
    if (const ui::WidgetPtr bg = screen().at("bg"))
        tool::createExitEffect(bg, {0, -500, true, false}, 0.3, true);
}

void exit() {
    if (state().this_) teamHub::close(hub(), state().btnList);
}

void createSubWidget(SubWidgetModule* m, std::optional<std::any> info) {
    teamHub::host(hub(), m, std::move(info));
}

void onOpenFunctionChange() {
    if (!state().this_) return;
    // Every step name of the hub lacks an id: nothing to check (said once).
    sayStepsDropped();
}

void onBadgeSell(const std::string& event) { teamHub::open(hub(), event, {"badgeSell"}); }
void onBadgeList2(const std::string& event) {
    if (event != "releaseUp") return;
    // The picker opens as the plain overview: none of its mode fields set.
    badgeChoose::state().parentFrom.clear();
    badgeChoose::state().canDown = false;
    badgeChoose::state().exceptList.clear();
    createSubWidget(&badgeChoose::subWidget());
}
void onBadgeEquip(const std::string& event) { teamHub::open(hub(), event, {"badgeEquip"}); }
void onExplorer(const std::string& event) {
    teamHub::openExplore(hub(), event, [](const std::string& text) { alert::create(text); });
}

void reset() { teamHub::reset(hub(), state()); }

TAVO_RESET(reset);

}  // namespace scene::team
