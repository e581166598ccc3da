/*
 * Runs the sub-screen that turns crystals into a badge. `create` loads the widget tree, copies the
 * player's counts and leaves the carousel to a short timer, which calls `createBadgeList` to order
 * the templates and build the first two items. From then on the carousel's change callback drives
 * `changeSelectedItem`, which fills the texts, builds one item ahead and swaps pictures in and
 * out. The create button merely sends a request; the counts change when `onExchangeBadgeSucceed`
 * gets the answer. `exit` ends timers, lights and carousel while the tree can still be looked up,
 * and `reset` also drops the state kept between openings.
 */
#include "scene/badgeCreate.h"

#include <algorithm>
#include <cstdlib>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/layoutReader.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/effectPanel.h"
#include "scene/main.h"
#include "scene/tool_utils.h"

namespace scene::badgeCreate {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace badgeData = common::template_::data::badge;
namespace userdata = logic::userdata;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/badge_create";
// Subtracted from the real screen height in `create`: a screen 1136 high stretches the areas by
// 176. Any screen higher than this also gets the larger picture scale, 0.7 instead of 0.6.
constexpr double kDesignHeight = 960;
// The carousel's centre in the carousel area, and its build after the sub-screen is in place.
constexpr double kCarouselX = 320;
constexpr double kCarouselY = 0;
constexpr double kBuildDelay = 0.1;
constexpr double kItemWidth = 400;
constexpr double kItemHeight = 700;
// The picture on the item, standing on the stage.
constexpr platform::engine::Vec2 kPicturePlace{220, 190};
constexpr platform::engine::Color3 kSilhouette{0, 0, 0};

// The listeners and the build timer of the open screen.
kit::ScreenLife& life() {
    // One object serves every opening, so `create` attaches it to the new root and `exit` has to
    // end it before the next opening.
    static kit::ScreenLife l;
    return l;
}

const backList::backHandler& backHandler() {
    // Kept in a static so that `create`, `onBack` and `exit` all pass the same handler when they
    // register it and take it off again.
    static const backList::backHandler handler =
        backList::makeHandler([](const backList::TouchArgs& args) { onBack(args.event); });
    return handler;
}

// Adapts a control that takes just the event name, such as `onSort`, to the handler type the
// widget tree expects.
backList::backHandler handlerOf(void (*fn)(const std::string& event)) {
    return backList::makeHandler([fn](const backList::TouchArgs& args) { fn(args.event); });
}

// Describes the controls that code reaches. The names are the segments of the paths given to `at`,
// so "topBar" and "label" here are "topBar/label" there; a rename has to be made in both places.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub();
    root.add(
        "topBar",
        WidgetDesc::of("ImageView")
            .add("back_btn", WidgetDesc::of("Button").func(handlerOf(onBack)).effect("system_02"))
            .add("guide", WidgetDesc::of("ImageView"))
            .add("label", WidgetDesc::of("Label")));
    root.add("sort_btn", WidgetDesc::of("Button")
                             .func(handlerOf(onSort))
                             .add("lb1", WidgetDesc::of("Label"))
                             .add("lb2", WidgetDesc::of("Label")));
    root.add("effect_layout1", WidgetDesc::of("Layout").add("img3", WidgetDesc::of("ImageView")));
    root.add("effect_layout2", WidgetDesc::of("Layout")
                                   .add("img0", WidgetDesc::of("ImageView"))
                                   .add("img1", WidgetDesc::of("ImageView"))
                                   .add("img2", WidgetDesc::of("ImageView")));
    WidgetDesc info = WidgetDesc::of("Layout");
    info.add("bg2", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")))
        .add("label", WidgetDesc::of("Label"))
        .add("star", WidgetDesc::of("LabelAtlas"))
        .add("bar_bg", WidgetDesc::of("ImageView")
                           .add("loading_bar", WidgetDesc::of("LoadingBar"))
                           .add("num", WidgetDesc::of("LabelAtlas")))
        .add("button", WidgetDesc::of("Button").func(handlerOf(onCreate)));
    root.add("badgelist_layout", WidgetDesc::of("Layout")
                                     .add("stage", WidgetDesc::of("ImageView"))
                                     .add("info_layout", std::move(info)));
    return root;
}

// Null while the screen is closed, so no lookup runs on a tree that `exit` has cleaned. Callers
// test the result before using it.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// Can return null, after printing. `createBadgeList` then lists nothing, and `showCentred` falls
// back to the badge's own quality for the stars.
const common::template_::Table* badgeTable() {
    const common::template_::Table* table = common::template_::gamedata::table("badge");
    if (!table) core::print("badgeCreate: the badge table is not loaded; nothing to create");
    return table;
}

// A template missing from the map counts as 0. The lookup uses find, so asking does not add an
// entry.
std::int64_t held(std::int64_t tid) {
    const auto found = state().crystals.find(tid);
    return found == state().crystals.end() ? 0 : found->second;
}

// ---- Light loops ------------------------------------------------------------------------------

void startLights() {
    // The two images fade in opposite phase: this one starts at 255 and falls for 0.5 seconds
    // while img2 rises from 0, then they swap, so one brightens as the other dims.
    if (const ui::WidgetPtr img1 = at("effect_layout2/img1")) {
        img1->setOpacity(255);
        img1->runAction(action::repeatForever(
            action::sequence({action::fadeTo(0.5, 0), action::fadeTo(0.5, 255)})));
    }
    if (const ui::WidgetPtr img2 = at("effect_layout2/img2")) {
        img2->setOpacity(0);
        img2->runAction(action::repeatForever(
            action::sequence({action::fadeTo(0.5, 255), action::fadeTo(0.5, 0)})));
    }
    // Goes 51, 204, 0, 51 in 0.25 + 0.5 + 0.25 seconds. It ends at the opacity it starts with, so
    // the loop has no visible jump and keeps the one-second period of the other two lights.
    if (const ui::WidgetPtr img3 = at("effect_layout1/img3")) {
        img3->setOpacity(51);
        img3->runAction(action::repeatForever(action::sequence(
            {action::fadeTo(0.25, 204), action::fadeTo(0.5, 0), action::fadeTo(0.25, 51)})));
    }
}

// The loops repeat forever and have to be stopped explicitly. `at` finds nothing once the root is
// cleared, so `exit` calls this before that.
void stopLights() {
    for (const char* path : {"effect_layout2/img1", "effect_layout2/img2", "effect_layout1/img3"}) {
        if (const ui::WidgetPtr light = at(path)) light->stopAllActions();
    }
}

// ---- Carousel items ---------------------------------------------------------------------------

void loadPicture(Slot& slot) {
    // Nothing happens for an unbuilt item or a picture already loaded, which lets
    // `changeSelectedItem` call this on every settle.
    if (!slot.item || slot.picture) return;
    const auto picture =
        ui::ImageView::create(badgeData::figureImage(*slot.entry.badge), "picture");
    picture->setAnchorPoint(0.5, 0);
    picture->setPosition(kPicturePlace);
    picture->setScale(globals::state().Screen.height > kDesignHeight ? 0.7 : 0.6);
    // The tint is settled when the picture loads. A badge that is scrolled away and back is judged
    // again with the current obtained set, but `entry.held` is still the count from when the list
    // was built.
    if (badgeCreateOrder::silhouette(slot.entry, state().obtained)) picture->setColor(kSilhouette);
    slot.item->addChild(picture);
    slot.picture = picture;
}

// Clearing the field as well as detaching the node is what lets `loadPicture` build the picture
// again later.
void removePicture(Slot& slot) {
    if (!slot.picture) return;
    slot.picture->removeFromParent();
    slot.picture.reset();
}

// Builds the item of position index (from 0) with its picture and adds it to the carousel.
void addItem(std::size_t index, bool keepMiddle) {
    // The index counts from 0 but the item's name from 1: index 0 becomes "item_1". `slot.item`
    // has to be set before `loadPicture`, which returns at once without it.
    State& s = state();
    Slot& slot = s.list[index];
    const auto item = ui::Layout::create("item_" + std::to_string(index + 1));
    item->setContentSize(kItemWidth, kItemHeight);
    item->setAnchorPoint(0.5, 0);
    item->setUserData(ui::kMeantToOverflow,
                      std::string("a carousel item: the centre's neighbours stand half off the "
                                  "screen's sides and slide in as it turns"));
    slot.item = item;
    loadPicture(slot);
    s.carousel->pushItem(item, keepMiddle);
}

// Works with no carousel and an empty list too, so `createBadgeList` can call it before the first
// build. Pointers obtained from `centred` dangle once the list is cleared.
void closeCarousel() {
    State& s = state();
    for (Slot& slot : s.list) removePicture(slot);
    if (s.carousel) s.carousel->exit();
    s.carousel.reset();
    s.list.clear();
}

void showCentred(const Slot& slot) {
    const common::template_::templateRow& badge = *slot.entry.badge;
    const std::string name = badge.text("name");
    if (const ui::WidgetPtr plate = at("badgelist_layout/info_layout/bg2/label"))
        plate->setText(name);
    if (const ui::WidgetPtr crystalName = at("badgelist_layout/info_layout/label"))
        crystalName->setText(name + "结晶");
    if (const ui::WidgetPtr star = at("badgelist_layout/info_layout/star")) {
        const common::template_::Table* table = badgeTable();
        const badgeData::stars stars =
            table ? badgeData::starsOf(*table, badge)
                  : badgeData::stars{badge.integer("quality"), badge.integer("quality")};
        star->setText(tool::getStarStr(static_cast<int>(stars.lit), static_cast<int>(stars.total)));
    }
}

// Reads the count through `held`, not from the slot's entry, so it is right after a creation even
// though the list was not rebuilt. With 30 held of 50 the text is "30:50" and the bar stands at
// 60.
void showCount(std::int64_t tid, std::int64_t need) {
    const std::int64_t count = held(tid);
    if (const ui::WidgetPtr num = at("badgelist_layout/info_layout/bar_bg/num"))
        num->setText(std::to_string(count) + ":" + std::to_string(need));
    if (const auto bar = kit::needAs<ui::LoadingBar>(
            state().widget, "badgelist_layout/info_layout/bar_bg/loading_bar"))
        bar->setPercent(badgeCreateOrder::progressPercent(count, need));
}

// `middleIndex` counts from 1, so a middle of 3 gives `list[2]`. Null without a carousel, with an
// empty list or with an index outside it. The pointer holds until the list is next rebuilt or
// cleared.
const Slot* centred() {
    const State& s = state();
    if (!s.carousel || s.list.empty()) return nullptr;
    const int middle = s.carousel->middleIndex;
    if (middle < 1 || static_cast<std::size_t>(middle) > s.list.size()) return nullptr;
    return &s.list[static_cast<std::size_t>(middle - 1)];
}

// The crystal lists of the player state, as the server's answer left them.
void copyPlayerLists() {
    // Replaces both collections. `GotBadgeList` may be absent, which leaves the obtained set
    // empty; when present, its values are taken and its indices dropped, and repeated templates
    // collapse in the set.
    State& s = state();
    s.crystals = userdata::data().FragmentList;
    s.obtained.clear();
    if (userdata::data().GotBadgeList) {
        for (const auto& [index, tid] : *userdata::data().GotBadgeList) s.obtained.insert(tid);
    }
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() {
    static SubWidgetModule module;
    // Built again after a reset empties it.
    if (!module.create) module = kit::subScreenModule(create, onEnter, onExit, exit);
    return module;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    // Opening while already open closes the earlier screen first, so its timer, listeners and back
    // action do not outlive it.
    if (s.this_) exit();
    s.parent = parent;
    s.parentModule = parentModule;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    subWidget().this_ = s.this_;
    life().attach(s.this_);

    // The carousel area and both light layers grow with the screen's height.
    if (const ui::WidgetPtr lights = at("effect_layout1")) {
        // The size is worked out from effect_layout1 alone and given to all three areas, so they
        // stay equal whatever sizes the others had.
        const double width = lights->contentSize().width;
        const double height =
            lights->contentSize().height + globals::state().Screen.height - kDesignHeight;
        for (const char* path : {"badgelist_layout", "effect_layout1", "effect_layout2"}) {
            if (const ui::WidgetPtr area = at(path)) area->setContentSize(width, height);
        }
    }

    s.list.clear();
    s.filter = 0;
    // The layout's text is whatever it was drawn with; every opening starts on every element.
    for (const char* path : {"sort_btn/lb1", "sort_btn/lb2"}) {
        if (const ui::WidgetPtr label = at(path))
            label->setText(badgeCreateOrder::filterLabel(s.filter));
    }
    // The list is built from the timer, by which time `copyPlayerLists` below has filled the
    // counts that decide its order.
    life().once([] { createBadgeList(); }, kBuildDelay);

    startLights();
    backList::setBackScene(backHandler());
    copyPlayerLists();
    life().listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkSteps(); });
    checkSteps();
    return s.this_;
}

void onEnter(std::function<void()> func) {
    // Without a title bar there is no entrance to wait for, so `func` is called directly; either
    // way the caller's continuation is not lost. The bottom shadow opened here is closed by
    // `exit`.
    const ui::WidgetPtr bar = at("topBar");
    if (bar) {
        tool::setBackButtonAndEnter(bar, at("topBar/label"), std::move(func));
    } else if (func) {
        func();
    }
    main::shadowBottom();
}

void onExit(std::function<void()> func) {
    if (func) func();
}

void exit() {
    State& s = state();
    // The root is the mark of an open screen, so a second call ends here. Crystals, obtained set
    // and filter stay in the state after closing.
    if (!s.this_) return;
    // Ended first so that neither the build timer nor the unlock listener can act on a half-closed
    // screen.
    life().exit();
    main::closeShadowBottom();
    stopLights();
    closeCarousel();
    // Closed by another way than its back control (a tab of the hub), it must not leave its back
    // action behind for the next screen.
    backList::removeList(backHandler());
    // The root is moved to a local first, so `isOpen` is already false and `at` gives null while
    // the node is being detached. The local keeps the node alive until the end of the function.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
}

void onGetFragmentList(const Json& list1, const Json& list2) {
    State& s = state();
    // Cleared before reading, so the answer replaces what was held and does not merge with it. The
    // carousel is not rebuilt here; a list already on screen keeps its order.
    s.crystals.clear();
    s.obtained.clear();
    const auto whole = common::template_::wholeNumber;
    if (list1.is_object()) {
        for (const auto& [key, value] : list1.items()) {
            // Object keys are texts, so the key is wrapped as Json to go through the same
            // whole-number reading as the count: {"12": 30} stores 30 crystals for template 12.
            const std::optional<std::int64_t> tid = whole(Json(key));
            const std::optional<std::int64_t> count = whole(value);
            if (tid && count) {
                s.crystals[*tid] = *count;
            } else {
                core::print("badgeCreate: crystal entry not two whole numbers, left out", key,
                            value);
            }
        }
    } else if (list1.is_array()) {
        // In a list the position, from 0, is the template id: [null, 5] stores 5 for template 1. A
        // null marks a gap and is skipped without a print, while other unreadable values are
        // printed.
        for (std::size_t i = 0; i < list1.size(); ++i) {
            if (const std::optional<std::int64_t> count = whole(list1[i])) {
                s.crystals[static_cast<std::int64_t>(i)] = *count;
            } else if (!list1[i].is_null()) {
                core::print("badgeCreate: crystal count not a whole number, left out", list1[i]);
            }
        }
    } else if (!list1.is_null()) {
        core::print("badgeCreate: the crystal list is not a list; none held", list1);
    }
    // Shared by both forms of the second list. Just the values are template ids; an object's keys
    // are ignored.
    const auto addObtained = [&](const Json& value) {
        if (const std::optional<std::int64_t> tid = whole(value)) {
            s.obtained.insert(*tid);
        } else {
            core::print("badgeCreate: obtained template not a whole number, left out", value);
        }
    };
    if (list2.is_object()) {
        for (const auto& [key, value] : list2.items()) addObtained(value);
    } else if (list2.is_array()) {
        for (const Json& value : list2) addObtained(value);
    } else if (!list2.is_null()) {
        core::print("badgeCreate: the obtained list is not a list; none obtained", list2);
    }
}

void createBadgeList() {
    State& s = state();
    if (!s.this_) return;
    // Also reached from `onSort` with a carousel standing, so the old one and its slots go before
    // the new ones are made.
    closeCarousel();
    const auto area = kit::need(s.widget, "badgelist_layout");
    widget::scaleList::Host host;
    host.changeSelectedItem = [] { changeSelectedItem(); };
    s.carousel = widget::scaleList::create(area, kCarouselX, kCarouselY, 0, std::move(host), true);
    if (const common::template_::Table* table = badgeTable()) {
        // Each entry keeps the crystal count of this moment for ordering and tint. Without the
        // table the list stays empty and the carousel gets no items.
        for (const badgeCreateOrder::Entry& entry :
             badgeCreateOrder::orderedTemplates(*table, s.crystals, s.obtained, s.filter)) {
            s.list.push_back(Slot{entry, nullptr, nullptr});
        }
    }
    // Only the first two are built now; the rest one ahead of the centre as it moves.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, s.list.size()); ++i) addItem(i, false);
}

void changeSelectedItem() {
    State& s = state();
    if (!s.this_) return;
    const Slot* slot = centred();
    // The carousel can report a change while nothing valid is centred; the display then stays as
    // it is.
    if (!slot) return;
    showCentred(*slot);
    showCount(slot->entry.badge->id(), slot->entry.need);

    const int middle = s.carousel->middleIndex;
    const int last = static_cast<int>(s.list.size());
    // Builds ahead when the centre reaches the last built item. With 5 positions and 2 built,
    // settling on 2 adds `list[2]`, the third. Position 1 needs nothing because two items were
    // built at the start, and the last position has no successor.
    if (middle != 1 && middle != last && middle == s.carousel->listCnt) {
        addItem(static_cast<std::size_t>(middle), true);
    }
    // The centre and its neighbours hold pictures, nothing else does: a tap on a far item may
    // jump more than one place, so every built item is looked at, not only the two beside.
    for (int index = 1; index <= s.carousel->listCnt && index <= last; ++index) {
        Slot& at = s.list[static_cast<std::size_t>(index - 1)];
        // With the centre on 3 of 4 built items, 2, 3 and 4 hold pictures and 1 loses its own. The
        // emptied item stays in the carousel, so positions do not shift.
        if (std::abs(index - middle) <= 1) {
            loadPicture(at);
        } else {
            removePicture(at);
        }
    }
}

void onSort(const std::string& event) {
    if (event != "releaseUp") return;
    State& s = state();
    if (!s.this_) return;
    // Steps through 0, 1, 2, 3, 4 and back to 0. The rebuild below sorts by the current counts, so
    // creations made since the last build show in the order as well.
    s.filter = badgeCreateOrder::nextFilter(s.filter);
    for (const char* path : {"sort_btn/lb1", "sort_btn/lb2"}) {
        if (const ui::WidgetPtr label = at(path))
            label->setText(badgeCreateOrder::filterLabel(s.filter));
    }
    createBadgeList();
}

void onCreate(const std::string& event) {
    if (event != "releaseUp") return;
    // Pushed on every release, even when no badge is centred and no request follows. The event's
    // name ends in the button's step number, 1402.
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kBadgeCreateBtn));
    // The server judges every press: the crystals are not counted here and presses are not held
    // back, so two quick presses send two requests.
    if (const Slot* slot = centred())
        core::call(logic::interface::exchangeBadge, slot->entry.badge->id());
}

// Leaves by asking the main scene for the bigCity sub-screen; `exit` is not called from here.
void onBack(const std::string& event) {
    if (event != "releaseUp") return;
    backList::removeList(backHandler());
    if (SubWidgetModule* city = main::widgetModule("bigCity")) main::createSubWidget(city);
}

void onExchangeBadgeSucceed(const Json& tid, const Json& left) {
    const std::optional<std::int64_t> created = common::template_::wholeNumber(tid);
    const std::optional<std::int64_t> count = common::template_::wholeNumber(left);
    // Both values are checked before anything changes, so an unreadable answer leaves the counts
    // alone and starts no celebration.
    if (!created || !count) {
        core::print("badgeCreate: creation answer without a template and a count; not shown", tid,
                    left);
        return;
    }
    guide::openFunction::checkAndShowFunction(kBadgeCreateSucceed);
    // The template id is put into the panel's input before the panel is created. The closing
    // callback brings up the follow-up step.
    effectPanel::input().badgeTmpId = *created;
    effectPanel::create(1, [] { guide::openFunction::checkAndShowFunction(kBadgeCreateDialogue); });

    State& s = state();
    s.obtained.insert(*created);
    // The bounded value goes to the screen's copy and to the player state alike. The second write
    // is needed because `copyPlayerLists` overwrites the first on the next opening.
    const std::int64_t stored = userdata::bounded("FragmentList", *count, userdata::kCountRange);
    s.crystals[*created] = stored;
    userdata::data().FragmentList[*created] = stored;
    // Only the count and bar change: the order and the tints stay as built.
    if (const Slot* slot = s.this_ ? centred() : nullptr;
        slot && slot->entry.badge->id() == *created) {
        // The player may have turned the carousel or changed the filter since the press. In that
        // case just the stored count changes, and the next settle on that badge reads it through
        // `held`.
        showCount(*created, slot->entry.need);
    }
    AudioEngine::playEffect("system_03");
    logic::event::pushEvent("REFRESH_FRAGMENT_NUM");
}

void checkSteps() {
    if (!state().this_) return;
    guide::openFunction::checkAndShowFunction(kBadgeCreateClip);
    guide::openFunction::checkOptions options;
    // The step gets the button's own handler along with the button, so a press taken through the
    // guide sends the same request.
    options.callback = onCreate;
    guide::openFunction::checkAndShowFunction(kBadgeCreateBtn,
                                              at("badgelist_layout/info_layout/button"), options);
}

// `exit` does nothing when the screen is closed, so `life` is ended separately. It runs before the
// state is replaced, as it needs the root and tree; `subWidget` fills the emptied module again
// when next asked.
void reset() {
    exit();
    life().exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::badgeCreate
