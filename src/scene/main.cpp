/*
 * Runs the hub scene: a root with a top bar, a tab strip and a bottom bar, and one sub-screen at a
 * time between them. create builds the hidden root and its listeners, enterTransitionFinish shows
 * it and opens the first sub-screen, and exit takes everything down again. Taps on the bars end in
 * createSubWidget, which closes the current sub-screen before it builds the next one. A table maps
 * string keys to sub-screen modules and says how each affects the tab strip. The shared State
 * holds the root, the bars, the current tab and the open module, and its root pointer serves as
 * the sign that the scene is live.
 */
#include "scene/main.h"
#include "scene/main_shared.h"
#include "platform/resets.h"

#include "client/AudioEngine.h"
#include "client/bridge.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "logic/cdTimer.h"
#include "logic/event.h"
#include "scene/guide/openFunction.h"
#include "logic/userdata.h"
#include "platform/engine/layoutAnimation.h"
#include "scene/announce.h"
#include "scene/arena.h"
#include "scene/arenaRankList.h"
#include "scene/arenaResult.h"
#include "scene/badgeCreate.h"
#include "scene/battlequest.h"
#include "scene/bigCity.h"
#include "scene/club.h"
#include "scene/explore.h"
#include "scene/friend.h"
#include "scene/giftList.h"
#include "scene/homepage2.h"
#include "scene/mainIcon.h"
#include "scene/playerInfo.h"
#include "scene/presentEffect.h"
#include "scene/pveJudgeResult.h"
#include "scene/equipComposeList.h"
#include "scene/package.h"
#include "scene/pveResult.h"
#include "scene/setting.h"
#include "scene/rank.h"
#include "scene/subScreenStub.h"
#include "scene/team2.h"

namespace scene::main {
namespace detail {

// Each step number becomes part of an event name, so step 7 is pushed as CLICK_OPEN_FUNCTION_7.
// The events go out in the order of the list.
void pushClicks(std::initializer_list<int> steps) {
    for (int step : steps)
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
}

// Built once, on the first call, from the state's root and tree. create, exit and reset therefore
// all work on the same life, which holds the event listeners.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget);
    return parts;
}

}  // namespace detail

namespace {

using namespace detail;
namespace core = common::system::core;
namespace event = logic::event;
namespace ui = platform::engine::ui;
namespace SceneType = sceneManager::SceneType;
using tool::WidgetDesc;

constexpr const char* kOpenFunctionChange = "OPEN_FUNCTION_CHANGE";
// The hub's own layout and its entrance timeline, played again as it leaves.
constexpr const char* kLayoutFile = "main.json";
constexpr const char* kLayoutAnimation = "play";

// Turns the static rows into table entries. A new sub-screen needs a row here to be opened by key
// and to get strip and tab settings other than the defaults in createSubWidget.
std::vector<WidgetEntry> buildTable() {
    using Unit = SubWidgetModule& (*)();
    struct Row {
        const char* key;
        const char* module;
        // True keeps the tab strip on show while the sub-screen is open; false makes
        // createSubWidget hide it.
        bool strip;
        // True makes createSubWidget move the current tab to 3 and focus btn_fam, whichever tab
        // was chosen before.
        bool setsTab3;
        Unit unit;  // none: the sub-screen stand-in of the module's path
    };
    const Row rows[] = {
        {"homepage", "scene/homepage2", true, false, homepage2::subWidget},
        {"battleQuest", "scene/battlequest", true, false, battlequest::subWidget},
        {"giftList", "scene/giftList", false, false, giftList::subWidget},
        {"prop", "scene/package", false, false, package::subWidget},
        {"Team", "scene/team2", false, true, team2::subWidget},
        {"badgeCreate", "scene/badgeCreate", false, true, badgeCreate::subWidget},
        {"Club", "scene/club", false, true, club::subWidget},
        {"social", "scene/friend", false, true, friend_::subWidget},
        {"pveResult", "scene/pveResult", false, true, pveResult::subWidget},
        {"bigCity", "scene/bigCity", false, true, bigCity::subWidget},
        {"arenaResult", "scene/arenaResult", false, true, arenaResult::subWidget},
        {"arena", "scene/arena", false, true, arena::subWidget},
        {"random", "scene/random", false, true, nullptr},
        {"setting", "scene/setting", false, true, setting::subWidget},
        {"shop", "scene/shop", false, true, nullptr},
        {"rank", "scene/rank", false, true, rank::subWidget},
        {"explore", "scene/explore", false, true, explore::subWidget},
        {"stoneComposeList", "scene/stoneComposeList", false, true, nullptr},
        {"equipComposeList", "scene/equipComposeList", false, true, equipComposeList::subWidget},
        {"arenaRankList", "scene/arenaRankList", false, true, arenaRankList::subWidget},
    };
    std::vector<WidgetEntry> table;
    for (const Row& row : rows) {
        WidgetEntry entry{row.key, row.module, row.strip, row.setsTab3, {}};
        if (row.unit) {
            entry.get = row.unit;
        } else {
            // The closure owns its path as a string, so nothing in it points into the local rows,
            // which end with this function.
            entry.get = [path = std::string(row.module)]() -> SubWidgetModule& {
                return subScreenStub::module(path);
            };
        }
        table.push_back(std::move(entry));
    }
    return table;
}

// Goes back from a module to its row by comparing addresses, so each getter must answer the same
// object on every call. A module outside the table gives null, for which createSubWidget has its
// own defaults.
const WidgetEntry* entryOf(const SubWidgetModule* m) {
    for (const WidgetEntry& e : widgetID()) {
        if (&e.get() == m) return &e;
    }
    return nullptr;
}

// An unknown key leaves the current sub-screen open, because createSubWidget, which would close
// it, is not reached.
void open(const char* key) {
    if (SubWidgetModule* m = widgetModule(key)) createSubWidget(m);
}

// ---- Trees -----------------------------------------------------------------------------------

WidgetDesc rootTree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("bg_pvp", WidgetDesc::of("ImageView"));
    return root;
}

WidgetDesc topTree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    // The head picture and the VIP badge are bound by their refreshes, without a click sound.
    root.add("head_ico", WidgetDesc::of("ImageView"));
    const auto figureBar = [](const char* number) {
        return WidgetDesc::of("ImageView").add(number, WidgetDesc::of("LabelAtlas"));
    };
    root.add("top_panel",
             WidgetDesc::of("Layout")
                 .add("vipBg", WidgetDesc::of("ImageView").add("text", WidgetDesc::of("Label")))
                 .add("vip", WidgetDesc::of("Label"))
                 .add("name", WidgetDesc::of("Label"))
                 .add("lv", WidgetDesc::of("Label"))
                 .add("lv_bar_bg", WidgetDesc::of("ImageView")
                                       .add("lv_bar", WidgetDesc::of("LoadingBar"))
                                       .add("lv_per_label", WidgetDesc::of("Label")))
                 .add("gold_bar_bg", figureBar("gold_atlas"))
                 .add("money_bar_bg", figureBar("money_atlas"))
                 .add("diamonds_bar_bg", figureBar("diamonds_atlas")
                                             .add("buy_btn", WidgetDesc::of("Button").func(
                                                                 kit::withEvent(onBuyDiamonds)))));
    // Bound and never filled.
    root.add("bar_name", WidgetDesc::of("Label"));
    root.add("bar_bg", WidgetDesc::of("ImageView")
                           .add("bar", WidgetDesc::of("LoadingBar"))
                           .add("per_atlas", WidgetDesc::of("LabelAtlas")));
    root.add("gold_ico", WidgetDesc::of("ImageView"));
    root.add("diamonds_ico", WidgetDesc::of("ImageView"));
    root.add("panel", WidgetDesc::of("Layout"));
    return root;
}

// The paths container/btn_home, btn_battle and btn_fam are also built from strings in
// changeTabButton, so a renamed button must change in both places.
WidgetDesc tabTree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("container",
             WidgetDesc::of("Layout")
                 .add("btn_home", WidgetDesc::of("Button").func(kit::withEvent(onHome)))
                 .add("btn_battle", WidgetDesc::of("Button").func(kit::withEvent(onBattle)))
                 .add("btn_fam", WidgetDesc::of("Button").func(kit::withEvent(onFam))));
    return root;
}

WidgetDesc bottomTree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    // Wraps a handler that takes the touch phase as a string; the handlers shown here act on
    // "releaseUp" alone and ignore the other phases.
    const auto button = [](void (*fn)(const std::string&)) {
        return WidgetDesc::of("Button").func(kit::withEvent(fn));
    };
    root.add("bottom_panel",
             WidgetDesc::of("Layout")
                 .add("bg", WidgetDesc::of("ImageView"))
                 .add("main_btn", button(onMain))
                 .add("team_btn", button(onTeam))
                 .add("comm_btn", button(onBigCity).add("num_bg", WidgetDesc::of("ImageView").add(
                                                                      "num_atlas",
                                                                      WidgetDesc::of("LabelAtlas"))))
                 .add("shop_btn", button(onShop))
                 .add("friend_btn", button(onFriend).add("count_bg",
                                                         WidgetDesc::of("ImageView").add(
                                                             "count", WidgetDesc::of("Label"))))
                 .add("touch_layout", WidgetDesc::of("Layout"))
                 .add("activeBg", WidgetDesc::of("ImageView")
                                      .add("img_move", WidgetDesc::of("ImageView"))
                                      .add("progressBar", WidgetDesc::of("LoadingBar"))
                                      .add("lb_nowActive", WidgetDesc::of("Label"))
                                      .add("lb_totalActive", WidgetDesc::of("Label"))
                                      .add("lb_time", WidgetDesc::of("Label"))));
    root.add("unable_layout", WidgetDesc::of("Layout"));
    return root;
}

ui::WidgetPtr bound(WidgetDesc& tree, std::string_view path) { return kit::need(tree, path); }

// Places a bar's layout on its touch layer: its top edge `gap` below the screen's top edge, or
// its bottom edge on the screen's bottom edge when gap is none; then adds the layer to the root.
void placeBar(const NodePtr& layer, WidgetDesc& tree, std::optional<double> gap, int depth,
              platform::engine::Vec2& rest) {
    // Heights count upwards from the bottom edge. On a screen 960 high, a gap of 60 puts the top
    // left corner of the layout at y = 900.
    const double height = globals::state().Screen.height;
    if (tree.obj) {
        if (gap) {
            tree.obj->setAnchorPoint(0, 1);
            tree.obj->setPosition(0, height - *gap);
        } else {
            tree.obj->setAnchorPoint(0, 0);
            tree.obj->setPosition(0, 0);
        }
        // The resting place is recorded only when the layout was bound; otherwise rest keeps its
        // earlier value.
        rest = tree.obj->position();
    }
    // Needs the root in place, so create loads it before it places the first bar.
    state().this_->addChild(layer, depth);
}

// Sets the bottom bar's touch area to lead to the tab after the current one. The picture follows
// the same cycle: tab 1 shows csName02, tab 2 shows csName03 and tab 3 shows csName01.
void bindNextTabArea() {
    State& s = state();
    const ui::WidgetPtr area = bound(s.bottomWidget, "bottom_panel/touch_layout");
    const auto image = std::dynamic_pointer_cast<ui::ImageView>(
        bound(s.bottomWidget, "bottom_panel/activeBg/img_move"));
    static const char* const kNames[] = {"text/csName02.png", "text/csName03.png",
                                         "text/csName01.png"};
    // A tab outside 1 to 3 counts as 1, which keeps the index into the three names in range.
    const int tab = s.nowTab >= 1 && s.nowTab <= 3 ? s.nowTab : 1;
    if (image) image->loadTexture(kNames[tab - 1]);
    WidgetDesc* areaDesc = s.bottomWidget.at("bottom_panel/touch_layout");
    if (!area || !areaDesc) return;
    // The tab is captured by value, so a tap acts on the tab that was current at binding time.
    // Each branch ends in changeTabButton, which comes back here and binds the area for the new
    // tab.
    tool::addTouchHandler(*areaDesc, kit::onRelease([tab] {
        State& st = state();
        if (tab == 1) {
            // The flag is set before open because open builds the sub-screen at once. Tabs 2 and 3
            // share the battleQuest module and differ here only in this flag.
            battlequest::setZhuxian(true);
            open("battleQuest");
            // Must precede changeTabButton, which reads nowTab through bindNextTabArea to pick the
            // next picture and target.
            st.nowTab = 2;
            changeTabButton("battle");
        } else if (tab == 2) {
            battlequest::setZhuxian(false);
            open("battleQuest");
            st.nowTab = 3;
            changeTabButton("fam");
        } else {
            pushClicks({kThirdPveHomeBtn, kFourthPveHomeBtn, kBadgeEquipCityBtn});
            open("homepage");
            st.nowTab = 1;
            changeTabButton("home");
        }
    }));
}

void listenAll() {
    kit::ScreenLife& life = screen().life;
    // Adapts a refresh function without parameters to the listener's signature and drops the
    // event's arguments.
    const auto refresh = [&life](const char* name, void (*fn)()) {
        life.listen(name, [fn](const std::vector<Json>&) { fn(); });
    };
    refresh("COUPONS_CHANGE", onCoupons);
    refresh("GOLD_CHANGE", onChangeGold);
    refresh("DIAMONDS_CHANGE", onChangeDiamonds);
    refresh("VIPEXP_CHANGE", updateVip);
    refresh("HEAD_ICON_CHANGE", loadHeadIcon);
    refresh("REFRESH_FRAGMENT_NUM", onRefreshFragmentNum);
    refresh("ACTIVE_CHANGE", onChangeActive);
    refresh("ACTIVE_EXP_CHANGE", onChangeActiveExp);
    refresh("LUCKY_TIME_CHANGE", refreshProgress);
    refresh("PVP_CNT_CHANGE", refreshProgress);
    life.listen("ACTIVE_TIME_CHANGE", [](const std::vector<Json>& args) {
        // An event without arguments, or whose first argument is not a string, is ignored, since
        // get<std::string> would throw on another type.
        if (!args.empty() && args[0].is_string()) timeStringChange(args[0].get<std::string>());
    });
    // Registered so that their pushes find a listener; they change nothing on screen.
    for (const char* quiet : {"EXP_CONTAINER_CHANGE", "CHARME_CHANGE", "ON_UPDATE_QUEST_COUNT",
                              "ON_QUEST_FINISH", "REFRESH_BOTTOM_SOCIAL"}) {
        life.listen(quiet, [](const std::vector<Json>&) {});
    }
}

// The pointer is cleared before the module's exit runs, so code called from that exit finds no
// sub-screen open and cannot close the same one twice.
void exitSubWidget() {
    SubWidgetModule* current = state().subWidget;
    state().subWidget = nullptr;
    if (current && current->exit) core::xpcall(current->exit);
}

}  // namespace

const std::vector<WidgetEntry>& widgetID() {
    // Filled on the first call and never changed afterwards, so the entry pointers that entryOf
    // hands out stay valid.
    static const std::vector<WidgetEntry> table = buildTable();
    return table;
}

// Null means that the key has no row; callers must test for it, as open and opened do.
SubWidgetModule* widgetModule(std::string_view key) {
    for (const WidgetEntry& e : widgetID()) {
        if (e.key == key) return &e.get();
    }
    core::print("widgetID: no entry", std::string(key));
    return nullptr;
}

State& state() { return kit::stateOf<State>(); }

bool isLive() { return state().this_ != nullptr; }

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/main";
    module.create = create;
    module.enter = enter;
    module.enterTransitionFinish = enterTransitionFinish;
    module.exitTransitionStart = exitTransitionStart;
    module.exit = exit;
    module.setTouchEnabled = setTouchEnabled;
    return module;
}

// Builds in a fixed order: a tree has to be loaded before its controls can be looked up, and both
// the strip and the bottom bar must be loaded before the first changeTabButton, which touches
// both.
NodePtr create() {
    State& s = state();
    if (s.this_) exit();  // a root left from a visit whose exit never came
    s.staminaMode = 1;
    s.levelMemory = 0;
    s.widget = rootTree();
    s.this_ = tool::loadWidget("tavo/main", s.widget);
    s.topWidget = topTree();
    s.top = tool::loadWidget("tavo/main_top", s.topWidget);
    s.bottomWidget = bottomTree();
    s.bottom = tool::loadWidget("tavo/main_bottom", s.bottomWidget);
    placeBar(s.top, s.topWidget, kTopBarGap, kBarDepth, s.topRest);
    s.tabWidget = tabTree();
    s.tab = tool::loadWidget("tavo/main_tab", s.tabWidget);
    placeBar(s.tab, s.tabWidget, kTabStripGap, kTabStripDepth, s.tabRest);
    // Set first, so that changeTabButton binds the touch area for the step from tab 1 to tab 2.
    s.nowTab = 1;
    changeTabButton("home");
    placeBar(s.bottom, s.bottomWidget, std::nullopt, kBarDepth, s.bottomRest);
    if (const ui::WidgetPtr mainBtn = bound(s.bottomWidget, "bottom_panel/main_btn")) {
        mainBtn->setVisible(false);
        mainBtn->setTouchEnabled(false);
    }
    // The animation's data is loaded before the armature of the same name is created from it.
    tool::loadAnim("function_14");
    s.bottomAnim = platform::engine::Armature::create("function_14");
    if (const ui::WidgetPtr bg = bound(s.bottomWidget, "bottom_panel/bg"); bg && s.bottomAnim) {
        s.bottomAnim->getAnimation().playWithIndex(0, 1);
        s.bottomAnim->getAnimation().setSpeedScale(1);
        // For a background of 640 by 100 anchored at (0.5, 0), the offset comes to (0, 50).
        const platform::engine::Size size = bg->contentSize();
        const platform::engine::Vec2 anchor = bg->anchorPoint();
        // A child of an image stands from the image's anchor point: the centre is this far off it.
        s.bottomAnim->setPosition(size.width * (0.5 - anchor.x), size.height * (0.5 - anchor.y));
        bg->addChild(s.bottomAnim);
    }
    addBadgeTab();
    hideBadgePanel();
    const auto& user = logic::userdata::data();
    if (user.currentRoom) {
        s.roomIcon = mainIcon::create(user.currentRoom->id);
        // The icon exists only for a player with a current room. exit takes a non-null roomIcon as
        // the sign that mainIcon::exit is due.
        if (s.roomIcon) s.this_->addChild(s.roomIcon, kRoomIconDepth);
    }
    setInfo();
    loadHeadIcon();
    // Stays hidden until enterTransitionFinish shows it, so the refreshes below work on a root
    // that is not yet visible.
    s.this_->setVisible(false);
    // The life is attached to the root before listenAll registers the listeners on it.
    screen().life.attach(s.this_);
    listenAll();
    initPvpCntTimer();
    initLuckyTimer();
    initExploreTimer();
    onRefreshFragmentNum();
    updateVip();
    platform::engine::layoutAnimation::play(kLayoutFile, kLayoutAnimation);
    // Replaces the value that placeBar recorded with the layout's position after the entrance
    // timeline was started. The strip and the bottom bar keep the values from placeBar.
    if (s.topWidget.obj) s.topRest = s.topWidget.obj->position();
    if (const ui::WidgetPtr count = bound(s.bottomWidget, "bottom_panel/friend_btn/count_bg"))
        count->setVisible(false);
    logic::userdata::data().nowScene = "main";
    return s.this_;
}

void enter() {
    State& s = state();
    if (!s.this_) return;
    announce::create(s.this_);
    announce::setAnnouncePositionY(0);
}

void enterTransitionFinish() {
    State& s = state();
    if (!s.this_) return;
    logic::cdTimer::openActiveTimer();
    AudioEngine::playMusic("bgm_01.mp3", true);
    s.this_->setVisible(true);
    // Stays empty when an after-loading action opens the sub-screen; only the numbered choice
    // below fills it.
    s.openedFirst.reset();
    sceneManager::SceneModule* module = sceneManager::Scene(SceneType::mainScene);
    if (module && module->afterLoadingEnd) {
        // The action opens the sub-screen itself; nothing was open to close.
        s.subWidget = nullptr;
        sceneManager::runAfterLoadingEnd(SceneType::mainScene);
    } else {
        // Remembers which number was opened, including numbers without a case, such as 2, which
        // open nothing.
        s.openedFirst = s.nextSubWidget;
        switch (s.nextSubWidget) {
            case 0: open("homepage"); break;
            case 1: open("battleQuest"); break;
            // Goes through the button's handler rather than open, so the click steps are pushed as
            // for a tap. The phase must be "releaseUp", or the handler returns at once.
            case 3: onBigCity("releaseUp"); break;
            case 4: open("arenaResult"); break;
            case 5: open("Club"); break;
            case 6: open("arena"); break;
            default: break;  // the bars stand over an empty middle
        }
    }
    bridge::showToolBar();
    if (!s.this_) return;  // the first sub-screen left the scene
    // Listening starts only after the first sub-screen is open, so the direct call that follows
    // brings the guide hands up to date once for whatever changed before.
    screen().life.listen(kOpenFunctionChange,
                         [](const std::vector<Json>&) { onOpenFunctionChange(); });
    onOpenFunctionChange();
}

void exitTransitionStart() {
    announce::stopAnnounce();
    bridge::hideToolBar();
}

// Does nothing without a root. Timers, listeners and running actions stop first, while the nodes
// they work on still exist; the root and the bars are let go last.
void exit() {
    State& s = state();
    if (!s.this_) return;
    if (s.roomIcon) mainIcon::exit();
    s.roomIcon.reset();
    stopTimers();
    logic::cdTimer::closeActiveTimer();
    screen().life.exit();
    presentEffect::exit();
    // The bars slide as their layers or their trees, whichever the panel operations move.
    for (const NodePtr& node :
         std::initializer_list<NodePtr>{s.top, s.topWidget.obj, s.bottom, s.bottomWidget.obj, s.this_}) {
        // Any of these may be null, for example a bar whose layout was not bound.
        if (node) node->stopAllActions();
    }
    platform::engine::layoutAnimation::play(kLayoutFile, kLayoutAnimation);
    platform::engine::layoutAnimation::releaseAll();
    if (s.bottomAnim) s.bottomAnim->getAnimation().pause();
    s.bottomAnim.reset();
    // Runs before the root is dropped, so the sub-screen's own exit still finds its parent in
    // place.
    exitSubWidget();
    playerInfo::exit();
    screen().dropRoot();
    // Only the three bars' trees are cleaned here; the root's tree is the one screen() was built
    // with.
    for (WidgetDesc* tree : {&s.topWidget, &s.tabWidget, &s.bottomWidget})
        tool::cleanWidgetRef(*tree);
    s.top.reset();
    s.tab.reset();
    s.bottom.reset();
    s.levelMemory = 0;
}

void setTouchEnabled(bool flag) {
    if (isLive()) setBottomTouches(flag);
}

// Swaps the sub-screen in this order: exit the old one, set the tab and the strip, create the new
// one, run the callback, then onEnter. Opening the module that is already open closes it and
// builds it afresh, and a null module only closes the current one.
void createSubWidget(SubWidgetModule* m, std::optional<bool> noEffect,
                     const std::function<void()>& callback, const std::vector<std::any>&) {
    State& s = state();
    if (!s.this_) {
        core::print("createSubWidget: the main scene is not live; nothing opened");
        return;
    }
    exitSubWidget();
    // Recorded before create runs, so code called from the module's create already sees it as the
    // open one.
    s.subWidget = m;
    if (!m) return;
    const WidgetEntry* entry = entryOf(m);
    // A module outside the table counts as one that hides the strip and sets tab 3.
    const bool setsTab3 = entry ? entry->setsTab3 : true;
    const bool strip = entry ? entry->strip : false;
    if (setsTab3) {
        // Set before changeTabButton, so that the touch area is bound for the step from tab 3 back
        // to home.
        s.nowTab = 3;
        changeTabButton("fam");
    }
    if (strip) {
        showTabPanel();
    } else {
        hideTabPanel();
    }
    sceneManager::SceneModule* hub = sceneManager::Scene(SceneType::mainScene);
    // Holds its own reference, so the root outlives the create call even if that call makes the
    // scene drop it.
    const NodePtr root = s.this_;
    if (m->create) {
        core::xpcall([&] {
            NodePtr made = m->create(root, std::any(hub), {});
            // When create answers null, the module's root pointer stays as it was.
            if (made) m->this_ = std::move(made);
        });
    }
    if (callback) core::xpcall(callback);
    // Runs last, and only when the caller left noEffect empty.
    if (!noEffect && m->onEnter) core::xpcall([m] { m->onEnter(nullptr); });
}

void enterPveResult() {
    // The result sub-screen is opened from the callback given to the judge screen, not directly by
    // this call.
    pveJudgeResult::create(pveResult::state().info, [] { open("pveResult"); });
}

// Clears the focus of all three tabs and then sets one, so "battle" focuses container/btn_battle.
// It does not set nowTab: callers do that first, because the touch area bound at the end depends
// on it.
void changeTabButton(const std::string& name) {
    State& s = state();
    if (!s.this_) return;
    for (const char* button : {"btn_home", "btn_battle", "btn_fam"}) {
        const ui::WidgetPtr b = bound(s.tabWidget, std::string("container/") + button);
        if (b) b->setFocused(false);
    }
    if (const ui::WidgetPtr chosen = bound(s.tabWidget, "container/btn_" + name))
        chosen->setFocused(true);
    bindNextTabArea();
}

void onHome(const std::string& event) {
    if (event != "releaseUp") return;
    state().nowTab = 1;
    changeTabButton("home");
    open("homepage");
}

void onBattle(const std::string& event) {
    if (event != "releaseUp") return;
    state().nowTab = 2;
    changeTabButton("battle");
    battlequest::setZhuxian(true);
    open("battleQuest");
    // Puts the focus on this tab again and rebinds the touch area once the sub-screen has been
    // built.
    changeTabButton("battle");
    // These are the steps whose guide hands onOpenFunctionChange and armBattleButton put on
    // btn_battle, so a tap reports each of them as clicked.
    pushClicks({kPveBattleBtn, kThirdPveBattleBtn, kFourthPveBattleBtn});
}

void onFam(const std::string& event) {
    if (event != "releaseUp") return;
    state().nowTab = 3;
    changeTabButton("fam");
    battlequest::setZhuxian(false);
    open("battleQuest");
    changeTabButton("fam");
}

void onBigCity(const std::string& event) {
    if (event != "releaseUp") return;
    pushClicks({kLotteryCityBtn, kClubCityBtn, kEquipSynthesisCityBtn, kArenaCityBtn});
    // At the top of the city, with no child screen in its slot, a tap opens nothing. With a child
    // open, the city is closed and built anew, which leads back to its top. The click steps are
    // pushed in both cases.
    const bool atCityTop =
        state().subWidget == &bigCity::subWidget() && bigCity::state().slot.child == nullptr;
    if (!atCityTop) open("bigCity");
}

void changeSelectedBottomBtn(const std::string&) {}

namespace {

namespace of = guide::openFunction;

bool opened(const char* key) {
    const SubWidgetModule* shown = state().subWidget;
    // The null test comes first: with nothing open, an unknown key would otherwise compare null
    // with null and count as open.
    return shown && shown == widgetModule(key);
}

void checkSteps(std::initializer_list<int> steps, WidgetDesc& tree, const char* path,
                const of::checkOptions& options) {
    const ui::WidgetPtr control = bound(tree, path);
    for (int step : steps) of::checkAndShowFunction(step, control, options);
}

// Options for a hand turned by 180 degrees. A null handler leaves the callback unset, as for the
// touch area.
of::checkOptions turned(void (*handler)(const std::string&), double scale = 1) {
    of::checkOptions options;
    options.rotate = 180;
    options.handScale = scale;
    if (handler) options.callback = handler;
    return options;
}

// True only while the hand's node still exists: the record keeps a weak pointer, so a record left
// behind by a removed hand does not count.
bool carriesDrawnHand(WidgetDesc& tree, const char* path) {
    const ui::WidgetPtr control = tree.at(path) ? tree.at(path)->obj : nullptr;
    const of::guideRecord* record = control ? of::guideOf(*control) : nullptr;
    return record && !record->open_hand1.expired();
}

}  // namespace

// Offers guide hands on the controls that lead to a screen the player is not on. With bigCity
// open, for example, the team button and the touch area are checked, while the city button and the
// battle tab are not.
void onOpenFunctionChange() {
    if (!isLive()) return;
    State& s = state();
    if (!opened("Team"))
        checkSteps({kBadgeStrengTeamBtn, kBadgeEquipTeamBtn}, s.bottomWidget,
                   "bottom_panel/team_btn", turned(onTeam));
    if (!opened("bigCity") && !opened("random") && !opened("badgeCreate"))
        checkSteps({kClubCityBtn, kLotteryCityBtn, kEquipSynthesisCityBtn, kArenaCityBtn},
                   s.bottomWidget, "bottom_panel/comm_btn", turned(onBigCity));
    if (!opened("homepage") && !opened("battleQuest")) {
        of::checkOptions area = turned(nullptr, 1.5);
        area.fx = 90;
        area.fy = 80;
        checkSteps({kThirdPveHomeBtn, kFourthPveHomeBtn, kBadgeEquipCityBtn}, s.bottomWidget,
                   "bottom_panel/touch_layout", area);
    }
    // The battle tab is checked only from the homepage. The branch above skips the touch area
    // there, so these two controls are never checked in the same pass.
    if (opened("homepage")) {
        of::checkOptions battle;
        battle.callback = onBattle;
        checkSteps({kPveBattleBtn, kThirdPveBattleBtn, kFourthPveBattleBtn}, s.tabWidget,
                   "container/btn_battle", battle);
    }
}

// Takes down the hand already on the battle tab, if its record has a removal function, and then
// checks the three steps again. Unlike onOpenFunctionChange, it does so whichever sub-screen is
// open.
void armBattleButton() {
    if (!isLive()) return;
    const ui::WidgetPtr button = bound(state().tabWidget, "container/btn_battle");
    if (!button) return;
    if (of::guideRecord* record = of::guideOf(*button); record && record->removeHandFunc)
        record->removeHandFunc();
    of::checkOptions battle;
    battle.callback = onBattle;
    for (int step : {kPveBattleBtn, kThirdPveBattleBtn, kFourthPveBattleBtn})
        of::checkAndShowFunction(step, button, battle);
}

// Looks at the city and team buttons only; hands on the touch area or the battle tab do not count.
bool isMainGuideExist() {
    if (!isLive()) return false;
    State& s = state();
    return carriesDrawnHand(s.bottomWidget, "bottom_panel/comm_btn") ||
           carriesDrawnHand(s.bottomWidget, "bottom_panel/team_btn");
}

void hideAnnouncePanel() { announce::hideAnnouncePanel(); }

void showAnnouncePanel() { announce::showAnnouncePanel(); }

void reset() {
    State& s = state();
    screen().life.exit();
    if (s.this_) s.this_->removeFromParent();
    // Assigned into the existing object, so references to the state stay valid. Every field
    // returns to its default, including nextSubWidget, which exit leaves alone.
    s = State{};
}

TAVO_RESET(reset);

}  // namespace scene::main
