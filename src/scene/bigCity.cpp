/*
 * Builds the city on the hub's root, wires its building buttons and keeps the clouds and the
 * market count going while it is open. create loads the tree through the shared screen parts,
 * attaches the sub-screen slot, then starts the clouds and the two listeners. Four of the
 * buildings open a module of the hub through openInHub, whereas a club press only requests the
 * room list, and the directory is hosted in the city's own slot once onGetRoomList has the reply.
 * The handlers of server replies and events first test state().this_, because they can be called
 * while the city is closed.
 */
#include "scene/bigCity.h"

#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "scene/guide/openFunction.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "platform/engine/random.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/club.h"
#include "scene/kit_screen.h"
#include "scene/godBuilding.h"
#include "scene/loadingMin.h"
#include "scene/main.h"
#include "scene/random.h"
#include "scene/subScreenStub.h"
#include "scene/tool_utils.h"

namespace scene::bigCity {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
using tool::WidgetDesc;

// These names must match the children of city_layout in tree(). A building left out here would
// keep its touches while a sub-screen is open, since setBuildingTouches walks this list.
constexpr const char* kBuildings[] = {"club_btn", "divine_house", "theater", "market",
                                      "god_building"};
constexpr double kDayNightSeconds = 30;

// The open city's listeners and timers and its lookups; the city has no back action.
kit::Screen& screen() {
    // Built once over the state's own this_ and widget: load fills them, and create reads s.this_
    // right afterwards. The state object must therefore stay where it is, and reset assigns into
    // it.
    static kit::Screen parts(state().this_, state().widget);
    return parts;
}

// The lookups below use this nesting as paths, such as "city_layout/market/num_bg/num_atlas", so a
// node renamed or moved here has to be changed there too.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub();
    const auto building = [](void (*fn)(const std::string&)) {
        return WidgetDesc::of("Button")
            .func(kit::withEvent(fn))
            .add("title_bg", WidgetDesc::of("ImageView"));
    };
    const auto count = [] {
        return WidgetDesc::of("ImageView").add("num_atlas", WidgetDesc::of("LabelAtlas"));
    };
    WidgetDesc city = WidgetDesc::of("Layout");
    city.add("club_btn", building(onClub))
        .add("divine_house", building(onLamp))
        .add("theater", building(onTheater).add("num_bg", count()))
        .add("market", building(onBadgeCreate).add("num_bg", count()))
        .add("god_building", building(onArena))
        .add("big_city", WidgetDesc::of("ImageView"))
        .add("big_city_night", WidgetDesc::of("ImageView"));
    for (int i = 1; i <= 5; ++i)
        city.add("cloud_" + std::to_string(i), WidgetDesc::of("ImageView"));
    root.add("city_layout", std::move(city));
    root.add("topBar", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    root.add("top_bar", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    root.add("black_layout", WidgetDesc::of("Layout"));
    return root;
}

ui::WidgetPtr building(const char* name) { return screen().at(std::string("city_layout/") + name); }

void setBuildingTouches(bool on) {
    for (const char* name : kBuildings) {
        if (const ui::WidgetPtr b = building(name)) b->setTouchEnabled(on);
    }
}

// Step 803 becomes the event "CLICK_OPEN_FUNCTION_803". The building handlers push it before they
// do anything else, so it goes out even when onClub then turns the press down.
void pushClick(int step) { logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step)); }

// Looks the key up in the hub's table, not in widgetID, and does nothing when the hub has no
// module for it.
void openInHub(const char* key) {
    if (SubWidgetModule* m = main::widgetModule(key)) main::createSubWidget(m);
}

// A cloud drifts left at its own height at 20 to 200 points a second (drawn anew each pass) and
// comes back in from the right edge.
void drift(const ui::WidgetPtr& cloud) {
    // The time is distance over speed, so the pace stays even wherever the cloud starts: 200 wide
    // at x 540 with speed 100, it needs (540 + 100) / 100 = 6.4 s to reach x -100.
    const double width = cloud->contentSize().width;
    const double from = cloud->position().x;
    const double speed = platform::engine::random::intIn(20, 200);
    // The action runs on the cloud itself, so a shared pointer captured in it would keep the cloud
    // alive through its own action.
    const std::weak_ptr<ui::Widget> weak = cloud;
    cloud->runAction(action::sequence({
        action::moveTo((from + width / 2) / speed, {-width / 2, cloud->position().y}),
        action::callFunc([weak, width] {
            const ui::WidgetPtr held = weak.lock();
            // Each pass starts the next, so this test is what ends the chain once the cloud or the
            // city is gone.
            if (!held || !state().this_) return;
            // From the second pass on the way is 640 + width: for a cloud 200 wide that is 840
            // points, between 4.2 s at speed 200 and 42 s at speed 20.
            held->setPosition(640 + width / 2, held->position().y);
            drift(held);
        }),
    }));
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

// An unknown key is logged and gives null. createSubWidget takes null as the order to close the
// hosted sub-screen, so test the result before passing it on.
SubWidgetModule* widgetID(const std::string& key) {
    if (key == "Club") return &club::subWidget();
    if (key == "godBuilding") return &godBuilding::subWidget();
    if (key == "lamp") return &subScreenStub::module("scene/lamp");
    core::print("bigCity: no sub-screen", key);
    return nullptr;
}

SubWidgetModule& subWidget() {
    return kit::moduleOf<create, onEnter, onExit, exit, setBuildingTouches>();
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    // A create while the city is open closes it first, so that the old listeners, clouds and
    // hosted sub-screen do not outlive their tree.
    if (s.this_) exit();
    s.parent = parent;
    s.parentModule = parentModule;
    // Has to come before the slot is attached, since attach is given the s.this_ that this call
    // fills.
    screen().load("tavo/big_city", tree(), parent, subWidget());
    // The city stays in view under its sub-screens, which it makes as its exit begins; its
    // buildings take no touches while one is open.
    kit::attach(s.slot, screen().life, s.this_, parent, std::any(&subWidget()), {}, onExit,
                onEnter);
    s.slot.showList = [](bool) {};
    s.slot.touches = setBuildingTouches;
    s.slot.openDelay.reset();
    s.slot.returnDelay.reset();
    for (int i = 1; i <= 5; ++i) {
        if (const ui::WidgetPtr cloud = screen().at("city_layout/cloud_" + std::to_string(i)))
            drift(cloud);
    }
    screen().life.listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkSteps(); });
    screen().life.listen("REFRESH_FRAGMENT_NUM",
                         [](const std::vector<Json>&) { onRefreshFragmentNum(); });
    // Both are run once by hand, because the events only report changes that come after the
    // listeners are in place.
    checkSteps();
    onRefreshFragmentNum();
    backList::setBackScene(nullptr, true);
    main::showTopPanel();
    main::showBottomPanel();
    // exit sets this back to true; the two calls belong together.
    main::setFragmentVisible(false);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    const ui::WidgetPtr bar = screen().at("topBar");
    if (!bar) {
        // The continuation runs even without a title bar, so whoever waits for the entrance is not
        // held up.
        if (func) func();
        return;
    }
    tool::setBackButtonAndEnter(bar, screen().at("topBar/label"), std::move(func));
}

void onExit(std::function<void()> func) {
    if (const ui::WidgetPtr bar = screen().at("topBar"))
        bar->runAction(action::moveBy(0.3, {0, -200}));
    // func runs while the bar is still sliding, and before the top panel is shown, so the panel
    // comes after whatever func builds.
    if (func) func();
    main::showTopPanel();
}

// Does nothing when the city is closed, so create and reset can call it freely. The root goes near
// the end because the cloud lookups and the slot still need the tree.
void exit() {
    State& s = state();
    if (!s.this_) return;
    // Ends the listeners first, so that no event reaches a city that is half taken down.
    screen().life.exit();
    main::showTopPanel();
    main::setFragmentVisible(true);
    for (int i = 1; i <= 5; ++i) {
        if (const ui::WidgetPtr cloud = screen().at("city_layout/cloud_" + std::to_string(i)))
            cloud->stopAllActions();
    }
    // Guarded so that an error while the hosted sub-screen closes does not keep the timer and the
    // root from being released.
    core::xpcall([] { kit::clear(state().slot); });
    if (s.dayNightTimer) core::unSchedule(*s.dayNightTimer);
    // onDayNightChange starts a timer only when this is empty, so a handle left here would keep
    // the next opening from getting one.
    s.dayNightTimer.reset();
    screen().dropRoot();
    subWidget().this_.reset();
    s.marketPulse.reset();
}

void createSubWidget(SubWidgetModule* m, const std::string&) { kit::fill(state().slot, m); }

void onGetRoomList(const Json& list) {
    State& s = state();
    if (!s.this_) return;
    // The directory must be hosted before its rows are added. A sub-screen already in the slot is
    // left in place.
    if (!s.slot.child) createSubWidget(&club::subWidget(), "club_btn");
    club::State& directory = club::state();
    // In this case the reply's rows are not added: the play list is requested instead, and the
    // flag is dropped so that the next reply goes to addBtnList.
    if (directory.clubType == 1 && directory.needGetPlayList) {
        club::getCharPlayList();
        directory.needGetPlayList = false;
    } else {
        club::addBtnList(list);
    }
}

void onGetRecruitList(const Json& list) {
    if (!state().this_) return;
    // Read before addBtnList runs, so the test sees the page as it stood when the reply came.
    // Later pages only add rows and do not host the hall again.
    const bool first = godBuilding::state().recruit_page == 0;
    godBuilding::addBtnList(list);
    if (first) createSubWidget(&godBuilding::subWidget(), "god_building");
}

void onClub(const std::string& event) {
    if (event != "releaseUp") return;
    pushClick(kClubClubBtn);
    // The directory's building acts only once its step has made it usable.
    const ui::WidgetPtr club = building("club_btn");
    const guide::openFunction::guideRecord* record =
        club ? guide::openFunction::guideOf(*club) : nullptr;
    if (!record || !record->clickEnabled) return;
    club::State& directory = club::state();
    directory.clubPageStart = directory.requestPage;
    directory.clubPageEnd = 0;
    logic::roomAction::getRoomList(directory.clubType, directory.requestPage);
    loadingMin::create();
}

void onLamp(const std::string& event) {
    if (event != "releaseUp") return;
    pushClick(kLotteryRandomBtn);
    // Set before the screen is opened, since openInHub may build it at once.
    random::parentFrom() = "bigcity";
    openInHub("random");
}

void onTheater(const std::string& event) {
    if (event != "releaseUp") return;
    pushClick(kEquipSynthesisHcjBtn);
    openInHub("equipComposeList");
}

void onBadgeCreate(const std::string& event) {
    if (event != "releaseUp") return;
    pushClick(kBadgeCreateSchoolBtn);
    openInHub("badgeCreate");
}

void onArena(const std::string& event) {
    if (event != "releaseUp") return;
    pushClick(kArenaArenaBtn);
    main::enterPvp();
    openInHub("arena");
}

void onRefreshFragmentNum() {
    if (!state().this_) return;
    // A missing badge table counts as 0, which hides the number instead of showing a stale one.
    const common::template_::Table* badges = common::template_::gamedata::table("badge");
    const std::int64_t count = badges ? common::template_::data::badge::creatableCount(
                                            *badges, logic::userdata::data().FragmentList)
                                      : 0;
    const ui::WidgetPtr badge = screen().at("city_layout/market/num_bg");
    if (!badge) return;
    if (count <= 0) {
        badge->setVisible(false);
        return;
    }
    badge->setVisible(true);
    if (const ui::WidgetPtr number = screen().at("city_layout/market/num_bg/num_atlas"))
        number->setText(std::to_string(count));
    tool::pulseCount(state().marketPulse, badge, [] { return state().this_ != nullptr; });
}

void checkSteps() {
    if (!state().this_) return;
    // Each building's step gets the building's handler as the press the guide's hand performs.
    const auto step = [](int id, const char* name, void (*handler)(const std::string&)) {
        guide::openFunction::checkOptions options;
        options.callback = handler;
        guide::openFunction::checkAndShowFunction(id, building(name), options);
    };
    step(kLotteryRandomBtn, "divine_house", onLamp);
    // This step has no building to point at, so it takes neither widget nor handler. It keeps its
    // place ahead of the club button's step.
    guide::openFunction::checkAndShowFunction(kClubCityDialog);
    step(kClubClubBtn, "club_btn", onClub);
    step(kEquipSynthesisHcjBtn, "theater", onTheater);
    step(kBadgeCreateSchoolBtn, "market", onBadgeCreate);
    step(kArenaArenaBtn, "god_building", onArena);
}

void onGodBuilding(const std::string& event) {
    if (event != "releaseUp") return;
    core::call(logic::interface::getSelfRecruitStatus);
    core::call(logic::interface::getRecruitList, 1);
    loadingMin::create();
}

void onPve(const std::string& event) {
    if (event == "releaseUp") openInHub("battleQuest");
}

void onDayNightChange(bool day) {
    State& s = state();
    if (!s.this_) return;
    s.day = day;
    if (const ui::WidgetPtr picture = screen().at("city_layout/big_city")) picture->setVisible(day);
    if (const ui::WidgetPtr night = screen().at("city_layout/big_city_night"))
        night->setVisible(!day);
    for (const char* name : kBuildings) {
        if (const ui::WidgetPtr b = building(name))
            b->setColor(day ? platform::engine::Color3{255, 255, 255}
                            : platform::engine::Color3{120, 120, 160});
    }
    if (!s.dayNightTimer) {
        s.dayNightTimer =
            screen().life.every([](double) { onDayNightChange(!state().day); }, kDayNightSeconds);
    }
}

std::vector<Json> indexRoomList() {
    std::vector<Json> rooms;
    for (const auto& [id, room] : logic::userdata::data().RoomList) rooms.push_back(room);
    return rooms;
}

void setVisible(bool flag) {
    if (const ui::WidgetPtr picture = screen().at("city_layout/big_city"))
        picture->setVisible(flag);
    if (const ui::WidgetPtr bar = screen().at("top_bar")) bar->setVisible(flag);
}

void reset() {
    exit();
    // exit returns early when the city is closed, so the listeners and timers are ended here for
    // that case as well.
    screen().life.exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::bigCity
