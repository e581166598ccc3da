/*
 * Drives the team tab's column of picture buttons: it describes the layout, fills the button list,
 * maps screen keys to modules and leaves loading, opening, hosting and closing to the shared
 * teamHub helpers. The main scene reaches it through subWidget(). Opening runs in a fixed order:
 * the tree is loaded, the column is built, and then the unlock check walks the finished buttons.
 * All functions share the one State behind state(), where a null this_ means closed.
 */
#include "scene/team2.h"

#include "scene/guide/openFunction.h"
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
#include "scene/package.h"
#include "scene/roleList.h"
#include "scene/roleUpgrade.h"
#include "scene/subScreenStub.h"
#include "scene/teamGroup.h"
#include "scene/teamGroup2.h"
#include "scene/tips.h"
#include "scene/tool_utils.h"

namespace scene::team2 {
namespace {

namespace ui = platform::engine::ui;
using tool::WidgetDesc;

// Added to the height of scroll_bg, whose position is corrected so that just its top edge moves.
constexpr double kListTopRaise = 28;
// The hub's band between its bars at the design height, the layout's root height.
constexpr double kDesignBandHeight = 721;

// The open hub's timers and listeners, its lookups and its delayed steps; as a team tab it has
// no back action.
kit::Screen& screen() {
    // Built on the first call and reused by every later opening.
    static kit::Screen parts(state().this_, state().widget);
    return parts;
}

WidgetDesc tree() {
    // The names double as lookup paths: onEnter uses "topBar/label", buildMenu uses "scroll_bg",
    // and dress finds img_icon and img_info in each button.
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

// Assembled anew at each call, so callbacks ask for it when they run instead of keeping one.
teamHub::Hub hub() { return teamHub::hubOf("team2", state(), subWidget(), screen(), widgetID); }

// A plain function without captures, because moduleOf takes it as a template argument.
void setRootTouches(bool on) { teamHub::setRootTouches(hub(), on); }

// Takes an index, so the entry is looked up in the list as it stands at the press.
void press(std::size_t index, const std::string& event) {
    teamHub::pressAt(hub(), state().btnList, index, event);
}

// Finds both pictures by name in one button's copy. If a child is missing or is no ImageView, the
// cast gives null and its texture is left alone.
void dress(Btn& b, const ui::WidgetPtr& clone) {
    b.img_icon = tool::findChild(clone, "img_icon");
    b.Image = tool::findChild(clone, "img_info");
    if (const auto icon = std::dynamic_pointer_cast<ui::ImageView>(b.img_icon))
        icon->loadTexture("text/" + b.icon + ".png");
    if (const auto text = std::dynamic_pointer_cast<ui::ImageView>(b.Image))
        text->loadTexture("text/" + b.info + ".png");
    b.enterFlag = false;
}

// Needs the loaded tree. The assignment inside the last call replaces the whole list, which drops
// widget handles left from an earlier opening.
void buildMenu() {
    State& s = state();
    // The title bar keeps to the top of the root, which the loader fits to the hub's band: the
    // column below it grows by the same height.
    if (const ui::WidgetPtr bar = screen().at("topBar"); bar && s.widget.obj) {
        // Negative on a shorter band: a height of 821 adds 100 to the bar's y, a height of 700
        // takes 21 off.
        const double grown = s.widget.obj->contentSize().height - kDesignBandHeight;
        bar->setPosition(bar->position().x, bar->position().y + grown);
    }
    if (const ui::WidgetPtr bg = screen().at("scroll_bg")) {
        // The bar's background keeps its lower edge and reaches 28 higher.
        const auto size = bg->contentSize();
        const double anchorY = bg->anchorPoint().y;
        // With height 500, anchor 0.5 and y 300 the lower edge is at 50. The new height of 528
        // puts y at 50 + 264 = 314, and the edge is still at 50.
        const double lower = bg->position().y - size.height * anchorY;
        bg->setContentSize(size.width, size.height + kListTopRaise);
        bg->setPosition(bg->position().x, lower + (size.height + kListTopRaise) * anchorY);
    }
    // The column grows by the screen's height above the design height.
    teamHub::buildColumn(hub(), s.btnList = defaultBtnList(), dress, press);
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

std::vector<Btn> defaultBtnList() {
    const auto entry = [](const char* icon, const char* info, int zorder, teamHub::Opens opens,
                          void (*func)(const std::string&), std::vector<int> id = {}) {
        Btn b;
        b.icon = icon;
        b.info = info;
        b.zorder = zorder;
        b.opens = opens;
        b.func = func;
        // Read before id is moved from, since the moved vector no longer tells whether a step was
        // given.
        b.isGuideBtn = !id.empty();
        b.id = std::move(id);
        return b;
    };
    return {
        entry("dwBarIcon01", "dwBarText01", 5, {"teamgroup2"}, nullptr),
        entry("dwBarIcon02", "dwBarText02", 3, {"badgeStreng"}, nullptr,
              {kBadgeStrengBadgeListBtn}),
        entry("dwBarIcon03", "dwBarText03", 1, {}, onEquipCompose, {kBadgeEquipBadgeEquipBtn}),
        entry("dwBarIcon04", "dwBarText04", 1, {"adjutant"}, nullptr),
        entry("dwBarIcon07", "dwBarText07", 1, {}, onBadgeList),
        entry("dwBarIcon05", "dwBarText05", 1, {"package"}, nullptr),
        entry("dwBarIcon06", "dwBarText06", 1, {"equipSell"}, nullptr),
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
    if (key == "stoneComposeList") return &subScreenStub::module("scene/stoneComposeList");
    if (key == "package") return &package::subWidget();
    return nullptr;
}

SubWidgetModule& subWidget() {
    return kit::moduleOf<create, onEnter, onExit, exit, setRootTouches>();
}

NodePtr create(const NodePtr& parent, const std::any&) {
    State& s = state();
    // When the load fails nothing is built and no listener is added. Otherwise buildMenu must come
    // before checkFunction, which hands the buttons' widgets to the guide.
    if (!teamHub::load(hub(), s, parent, "tavo/team2", tree(), exit, onExit, onEnter, setRootTouches))
        return nullptr;
    buildMenu();
    screen().life.listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkFunction(); });
    checkFunction();
    teamHub::asTeamTab();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    // The tab panel is hidden only when enter reports true.
    if (teamHub::enter(hub(), "topBar", "topBar/label", state().btnList, &Btn::Image, true,
                       std::move(func)))
        main::hideTabPanel();
}

void onExit(std::function<void()> func) {
    teamHub::leave(hub(), "topBar", false, state().btnList, true, std::move(func));
}

void exit() {
    if (state().this_) teamHub::close(hub(), state().btnList);
}

void createSubWidget(SubWidgetModule* m, std::optional<std::any> info) {
    teamHub::host(hub(), m, std::move(info));
}

void checkFunction() {
    State& s = state();
    if (!s.this_) return;
    guide::openFunction::checkAndShowFunction(kEquipSynthesisAfterDialog);
    for (std::size_t i = 0; i < s.btnList.size(); ++i) {
        const Btn& b = s.btnList[i];
        // Buttons with an empty id drop out here. In the default list the second button brings
        // step 202 and the third step 1302.
        for (int step : b.id) {
            guide::openFunction::checkOptions options;
            // The overlay's tap acts as the button would, while the hub still has it.
            if (b.isGuideBtn) {
                // Captures the index and not the entry, because the list is reassigned at each
                // opening and a reference could dangle by the time of the tap. The bounds check
                // covers a list that has since been emptied.
                options.callback = [i](const std::string& event) {
                    if (i < state().btnList.size()) teamHub::act(hub(), state().btnList[i], event);
                };
            }
            guide::openFunction::checkAndShowFunction(step, b.obj, options);
        }
    }
}

void onEquipCompose(const std::string& event) {
    if (event != "releaseUp") return;
    // Set before the picker opens, so that it is in place when the picker is built. Other events
    // have already returned.
    badgeChoose::state().parentFrom = "equip";
    teamHub::open(hub(), event, {"badgeChoose"});
}
void onBadgeList(const std::string& event) { teamHub::open(hub(), event, {"badgeChoose"}); }
void onExplorer(const std::string& event) {
    teamHub::openExplore(hub(), event, [](const std::string& text) { tips::create(text); });
}
void onBadgeSell(const std::string& event) { teamHub::open(hub(), event, {"badgeSell"}); }

void reset() { teamHub::reset(hub(), state()); }

TAVO_RESET(reset);

}  // namespace scene::team2
