/*
 * Builds the room scene, starts it once it is on show and takes it down again. create loads the
 * tree, fills the parts, asks for the room's data and registers the events; enter and
 * enterTransitionFinish start what has to wait for the entrance; exit undoes it all. They share
 * one State, whose root tells whether the scene is open, and one Screen, whose life holds the
 * listeners and timers. Parts are found by path, so the root must be there before the first lookup
 * and until the last one, which fixes much of the order in create and exit.
 */
#include "scene/chat.h"
#include "scene/chat_shared.h"
#include "platform/resets.h"

#include <string>
#include <vector>

#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "logic/cdTimer.h"
#include "logic/event.h"
#include "logic/roomAction.h"
#include "logic/userdata.h"
#include "scene/announce.h"
#include "scene/backList.h"
#include "scene/battlequest.h"
#include "scene/guide/conf.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "scene/main.h"
#include "scene/presentEffect.h"

namespace scene::chat {
namespace detail {

// Made once, on first use, over the root and tree fields of the one State. Later visits and reset
// therefore write those fields in place and never swap in another State.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

// Lends a pointer into the user data, null outside a room. Ask again after anything that may leave
// or change the room instead of keeping it.
logic::userdata::CurrentRoom* room() {
    auto& current = logic::userdata::data().currentRoom;
    return current ? &*current : nullptr;
}

// 0 stands for no room.
std::int64_t roomId() {
    const logic::userdata::CurrentRoom* current = room();
    return current ? current->id : 0;
}

// The shift is relative and adds up over calls, so create parks each area once, on a freshly
// loaded layout. A missing area is skipped.
void moveBy(std::string_view path, double dx) {
    if (const ui::WidgetPtr area = screen().at(path)) {
        area->setPosition(area->position().x + dx, area->position().y);
    }
}

}  // namespace detail

namespace {

using namespace detail;
namespace event = logic::event;
namespace SceneType = sceneManager::SceneType;
using tool::WidgetDesc;

constexpr const char* kRoomMusic = "bgm_05.mp3";
constexpr int kAfterRecruitClip = 19;  // AFTER_RECRUIT_CLIP
// Depth at which the top strip is added to the scene's root.
constexpr int kTopStripDepth = 3;
// Height the layouts are measured against: a screen of 1136 has 176 to spare, and a shorter one
// gives a negative figure.
constexpr double kDesignHeight = 960;

// The page controls call onSelected with every touch event: a press switches the page.
backList::backHandler pageControl() {
    // A single tap brings several touch events, so onSelected gets the same page more than once
    // and has to bear the repeats. A control whose data is not an int does nothing.
    return backList::makeHandler([](const backList::TouchArgs& args) {
        if (const int* page = kit::dataAs<int>(args)) onSelected(*page);
    });
}

WidgetDesc rootTree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    const auto of = [](const char* kind) { return WidgetDesc::of(kind); };
    root.add("top_bar",
             of("Layout")
                 .add("bg", of("ImageView"))
                 .add("progress_layout", of("Layout").add("label", of("Label")))
                 .add("info_btn", of("Button").add("name", of("Label")).add("charm_atlas",
                                                                              of("LabelAtlas")))
                 .add("attention_btn", of("Button"))
                 .add("fans_layout", of("Layout")
                                         .add("heart", of("ImageView"))
                                         .add("label", of("Label"))
                                         .add("num", of("Label")))
                 .add("function_btn", of("Button"))
                 .add("level_bg", of("ImageView")
                                      .add("bar_bg", of("ImageView").add("bar", of("LoadingBar")))
                                      .add("lv_atlas", of("LabelAtlas"))));
    WidgetDesc middle = of("Layout");
    // The page number travels as the button's data: selected_3 ends in onSelected(3), so one
    // handler serves all four.
    for (int page = 1; page <= 4; ++page) {
        middle.add("selected_" + std::to_string(page),
                   of("Button").func(pageControl()).data(page));
    }
    middle.add("title_2", of("ImageView"));
    middle.add("num_atlas", of("LabelAtlas"));
    root.add("middle_layout", std::move(middle));
    root.add("bottom_layout",
             of("Layout")
                 .add("layout", of("Layout").add(
                                    "chat_layout",
                                    of("Layout").add("tab_layout",
                                                     of("Layout").add("private_btn", of("Button")))))
                 .add("album_layout", of("Layout"))
                 .add("player_layout", of("Layout")));
    root.add("game_layout", of("Layout"));
    root.add("bigscreen_layout", of("Layout"));
    root.add("float_main_layout",
             of("Layout")
                 .add("present_btn", of("Button").add("num_bg", of("ImageView").add(
                                                                    "num_atlas", of("LabelAtlas"))))
                 .add("touch_layout", of("Layout"))
                 .add("btn_multi", of("Button")));
    root.add("back_btn", of("Button").func(kit::withEvent(onBack)).effect("system_02"));
    root.add("exit_btn", of("Button").effect("system_02"));
    // Takes the finished top_bar by pointer, so the bar must already have been added to the root.
    addStreamControls(*root.at("top_bar"));
    addChatPageParts(root);
    addControls(root);
    return root;
}

// Kept apart from the root's tree because it is bound to a layout of its own; exit has to clear
// its references separately.
WidgetDesc topTree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("quest", WidgetDesc::of("Button").add("img", WidgetDesc::of("ImageView")));
    root.add("limite", WidgetDesc::of("Button").add("img", WidgetDesc::of("ImageView")));
    return root;
}

// The events the scene hears from its set-up to its teardown; the owner's summary is asked apart.
void listenAll() {
    // Registered on the life rather than globally, so exit ends them all with one call and no list
    // of names has to be kept in step.
    kit::ScreenLife& life = screen().life;
    // Wraps a handler that takes no arguments. The inner lambda copies the function pointer, since
    // it outlives this call.
    const auto plain = [&life](const char* name, void (*fn)()) {
        life.listen(name, [fn](const std::vector<Json>&) { fn(); });
    };
    const auto withArgs = [&life](const char* name, void (*fn)(const std::vector<Json>&)) {
        life.listen(name, [fn](const std::vector<Json>& args) { fn(args); });
    };
    // Reads an event's first argument as a flag: true and any number but 0 are on; false, 0, a
    // string or no argument at all are off.
    const auto flagOf = [](const std::vector<Json>& args) {
        return !args.empty() && (args[0].is_boolean() ? args[0].get<bool>()
                                                      : args[0].is_number() && args[0] != 0);
    };
    plain("OPEN_FUNCTION_CHANGE", onOpenFunctionChange);
    plain("ON_GET_ALBUM_PHOTO_LIST", onGetAlbumPhotoList);
    withArgs("ON_SET_TITLE_SUCCEED", onSetTitleSucceed);
    withArgs("CHANGE_DEAR", onChangeDear);
    withArgs("PRESENT_MESSAGE", onPresentMessage);
    life.listen("ON_GET_FOLLOW_INFO",
                [flagOf](const std::vector<Json>& args) { onGetFollowInfo(flagOf(args)); });
    plain("ON_FOLLOW", onFollow);
    life.listen("FLOAT_CHAT_SHOW",
                [flagOf](const std::vector<Json>& args) { onFloatChatShow(flagOf(args)); });
    withArgs("ON_VIDEO_SUCC", onVideoSucc);
    withArgs("ON_VIDEO_ERROR", onVideoError);
    withArgs("SEND_EXPRESSION", onSendExpression);
    life.listen("ROOM_USER_ENTER", [](const std::vector<Json>& args) {
        onUserEnter(args.empty() ? Json() : args[0]);
    });
    withArgs("ROOM_USER_LEAVE", onUserLeave);
    withArgs("USER_CONTEXT", userContext);
    withArgs("ACTIVE_CHANGE", onChangeActive);
    withArgs("ACTIVE_TIME_CHANGE", timeStringChange);
    plain("BAG_GIFT_NUM_CHANGE", onBagGiftNumChange);
    withArgs("CLUB_PRIVATE_MESSAGE", onClubPrivateMessage);
    plain("CHANGE_PRIVATE_UNCHECK_CNT", onChangePrivateUncheckCnt);
    plain("ON_RESUME_FROM_BACKGROUND", onResumeFromBackground);
    withArgs("ON_STREAM_MESSAGE", onStreamMessage);
    withArgs("ON_REFRESH_ALBUM_CANLOOKNUM", refreshAlbumCanLookNum);
    plain("ROOM_EXP_CHANGE", refreshRoomLevel);
    // Anything but a string is passed on as an empty name, so changeChatBg always gets a string.
    life.listen("BACKGROUND_CHANGE", [](const std::vector<Json>& args) {
        changeChatBg(!args.empty() && args[0].is_string() ? args[0].get<std::string>() : "");
    });
    withArgs("PLAY_NEXT_RECORD", playNextRecord);
}

// The controls that are pictures take their handlers once bound: the level button on its release,
// the game page's title on every touch event, as the page controls.
void bindImageControls() {
    // Runs after the layout is loaded, since a handler can be added only to a bound object; a
    // control the layout lacks is passed over.
    State& s = state();
    if (WidgetDesc* level = s.widget.at("top_bar/level_bg"); level && level->obj) {
        tool::addTouchHandler(*level, kit::withEvent(onLevel));
    }
    if (WidgetDesc* title = s.widget.at("middle_layout/title_2"); title && title->obj) {
        tool::addTouchHandler(*title, backList::makeHandler([](const backList::TouchArgs&) {
                                  onSelected(2);
                              }));
    }
}

void loadTopStrip() {
    State& s = state();
    // The strip is a child of the scene's root, so the root must be loaded first. It starts hidden
    // and without touch.
    const double height = globals::state().Screen.height;
    s.widgetTop = topTree();
    s.thisTop = tool::loadWidget("tavo/chat_top", s.widgetTop, s.this_, kTopStripDepth);
    if (s.thisTop) {
        s.thisTop->setVisible(false);
        s.thisTop->setTouchEnabled(false);
        // The sum comes to the height less 390: 570 on a screen of 960 and 746 on one of 1136. The
        // strip thus keeps its distance from the top edge.
        s.thisTop->setPosition(0, height / 2 + 90 + (height - kDesignHeight) / 2);
    }
    setTable(true);
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/chat";
    module.create = create;
    module.enter = enter;
    module.enterTransitionFinish = enterTransitionFinish;
    module.exitTransitionStart = exitTransitionStart;
    module.exit = exit;
    module.setTouchEnabled = setTouchEnabled;
    return module;
}

// The numbered steps build on each other: the tree and the root come first, then the parts that
// look things up in them, then the requests and listeners, and the choice of the page last, when
// all areas are in place.
NodePtr create() {
    State& s = state();
    if (s.this_) exit();  // a root left from a visit whose exit never came
    // 1. The room music starts silent: it is heard once the video and the anchor are off.
    AudioEngine::playMusic(kRoomMusic, true);
    // Playing at volume 0 leaves the track running, so it needs no new start when it is to be
    // heard.
    AudioEngine::setMusicVolume(0);
    startStreamMode();
    if (checkPlatform()) getVideoInfo();
    // 2, 3.
    s.gameStatus = false;
    s.selectedPage = 1;
    // The tree must be fresh for each visit, as loading binds the layout's objects into it.
    s.widget = rootTree();
    s.this_ = tool::loadWidget("tavo/chat", s.widget);
    bindImageControls();
    // The life needs the new root before its first timer, which the next steps may already set.
    screen().life.attach(s.this_);
    loadTopStrip();
    // 4.
    if (globals::state().platform == "Windows") screen().life.once(runGuideVideoCallback, 2.0);
    // 5. Each set-up draws the online count anew: the scene before it showed the last figure.
    if (logic::userdata::CurrentRoom* current = room()) current->oldOnline.reset();
    initEditBox();
    initPageView();
    initRoomInfo();
    initTopChatList();
    changeTalkOrType(false);
    refreshRoomLevel();
    // 6. The owner's summary is this scene's own: its answer never reaches another screen.
    const std::int64_t id = roomId();
    // The id is read once, so the requests of this set-up all go to the same room.
    logic::roomAction::send(id, "getGuestList");
    screen().life.requestSummary(id, onGetSimpleUserInfoRecruitEnter);
    logic::roomAction::getAlbumPhotoList(id);
    logic::roomAction::send(id, "getRoomTaskState");
    // 7, 8, 9.
    listenAll();
    // Called by hand with no arguments so that these parts are drawn now and need not wait for
    // their first event.
    onChangeActive({});
    onBagGiftNumChange();
    // Without a current room the layout's own background stays.
    if (const logic::userdata::CurrentRoom* current = room()) changeChatBg(current->background);
    screen().setShown("top_bar/progress_layout", false);
    // 10, 11.
    backList::setBackScene(screen().back);
    main::addBadgeTab(s.this_);
    main::hideBadgePanel();
    // 12.
    screen().setShown("top_bar/bg", true);
    // Phones took the other branch at the start and asked for the video's data; the remaining
    // platforms draw the state here.
    if (!checkPlatform()) refreshStateLayout();
    // 13.
    initPveView();
    refreshMiddleLayout();
    refreshFloatMainLayout(0);
    chatBgEffect();
    initExitBtn();
    // 14. Page 1 is the only page on the screen.
    moveBy(kGameArea, kParkedOffset);
    moveBy(kBigScreenArea, kParkedOffset);
    // 15.
    if (!s.notInitRoom) {
        // The usual way in sets up the room list; when notInitRoom was raised before the scene was
        // made, page 5 is chosen instead.
        initRoomList(true, true);
    } else {
        onSelected(5);
    }
    // The flag holds for one set-up only: cleared here, it lets the next visit take the usual way
    // again.
    s.notInitRoom = false;
    // 16.
    logic::userdata::data().nowScene = "chat";
    logic::userdata::data().beforeConnect = "chat";
    return s.this_;
}

void enter() {
    State& s = state();
    if (!s.this_) return;
    announce::create(s.this_);
    // The guide's opening event is skipped in a room for which checkIsGuideChar holds.
    if (!checkIsGuideChar(roomId())) guide::core::checkAndOpenGuide(guide::conf::EVENT::openChat);
}

void enterTransitionFinish() {
    State& s = state();
    if (!s.this_) return;
    // Paired with closeActiveTimer in exit.
    logic::cdTimer::openActiveTimer();
    playMusicByState();
    // Cleared before it runs: a hook that sets it again waits for the next entrance.
    sceneManager::runAfterLoadingEnd(SceneType::chatScene);
    if (!s.this_) return;  // the hook left the room
    // Put off with a zero delay, so it runs from the life's timer and not inside the transition's
    // callback. If the room is left before that, exit ends the life and the block never runs.
    screen().life.once(
        [] {
            const auto& user = logic::userdata::data().UserInfo;
            // The player's own entrance goes through the same function as other people's, with the
            // fields built from the user data in place of an event's argument.
            onUserEnter(
                Json{{"charId", user.id()}, {"charName", user.name()}, {"vipExp", user.vipExp()}});
            guide::openFunction::checkAndShowFunction(kAfterRecruitClip);
            onOpenFunctionChange();
            playVideoWhenSceneStart();
        },
        0);
}

void exitTransitionStart() { announce::stopAnnounce(); }

// A second call returns at the guard, because the root is gone by then. The root stays set through
// the steps above dropRoot, which still look up parts by path and take their effects off live
// nodes.
void exit() {
    State& s = state();
    if (!s.this_) return;
    // 1. Every listener, the owner's summary and the room status still awaited, the scene's timers.
    screen().life.exit();
    // 2.
    stopTaskTimer();
    // Closes the timer that enterTransitionFinish opened; leaving before the entrance ended comes
    // through here too.
    logic::cdTimer::closeActiveTimer();
    if (battlequest::isOpen()) battlequest::exit();
    // Removed by its own handle before the root goes, so it does not rely on the root's removal.
    if (s.pane) s.pane->removeFromParent();
    s.pane.reset();
    liftTicker(false);
    // 3.
    backList::removeList(screen().back);
    // Drops the picture waits that loadFunc filed under the event hash, which the end of the life
    // does not name.
    cleanEvent();
    // 4.
    presentEffect::exit();
    closeAlbumEffect();
    closeTableSlots();
    closeRankPanel();
    closeGuardPanel();
    // 5.
    stopTitleRoll();
    removeEditBox();
    createSubWidget(nullptr);
    // The badge is found by path, so its pulse has to be stopped before dropRoot; after it there
    // would be nothing to find.
    if (const ui::WidgetPtr badge = screen().at("float_main_layout/present_btn/num_bg");
        badge && s.giftPulse) {
        badge->stopAction(s.giftPulse);
    }
    s.giftPulse.reset();
    s.canPulse.reset();
    s.dicePulse.reset();
    // The strip hangs on the root and leaves with it; only the extra reference is let go here.
    s.thisTop.reset();
    screen().dropRoot();
    // 6.
    forgetLists();
    // The strip's tree still refers to its nodes after the root is dropped and would keep them
    // alive.
    tool::cleanWidgetRef(s.widgetTop);
    // 7.
    clearPartState();
    closeStream();
    s.selectedPage = 1;
    // 8.
    unloadAnimations();
}

void setTouchEnabled(bool flag) { AllTouchEnable(flag); }

// Sets the flag on the root alone and does nothing while the scene is closed.
void AllTouchEnable(bool flag) {
    if (state().this_) state().this_->setTouchEnabled(flag);
}

void cleanEvent() { tool::cleanEventHash(*state().eventHash); }

void loadFunc(const tool::ImageViewPtr& obj, const std::string& fileName) {
    if (!obj || fileName.empty()) return;
    // The file may come long after the call. A weak reference lets the picture die in the
    // meantime; the callback then finds nothing and stops, where a shared one would keep a removed
    // view alive until the download ended.
    const std::weak_ptr<platform::engine::ui::ImageView> view = obj;
    tool::showMediaFile(
        fileName, state().eventHash, "",
        [view](const std::string& path) {
            if (const auto held = view.lock()) held->loadTexture(path);
        },
        deploy::setting("downloadURL").value_or(""));
}

// True on phones only. The names are compared letter by letter, so "IOS" counts and "iOS" would
// not.
bool checkPlatform() {
    const std::string& platform = globals::state().platform;
    return platform == "IOS" || platform == "Android";
}

// Of the two ways out, back_btn is offered and exit_btn is not.
void initExitBtn() {
    screen().setOffered("back_btn", true);
    screen().setOffered("exit_btn", false);
}

void initPageView() {
    const double extra = globals::state().Screen.height - kDesignHeight;
    // Both the area and the layout inside it grow by the full extra height: on a screen of 1136
    // each gains 176. The inner one does not follow its parent by itself. The sizes are added to,
    // so this fits a freshly loaded layout and must not run twice on one.
    for (const char* path : {"bottom_layout", "bottom_layout/layout"}) {
        if (const ui::WidgetPtr area = screen().at(path)) {
            const auto size = area->contentSize();
            area->setContentSize(size.width, size.height + extra);
        }
    }
    // Comes after the resizing, so the chat list is set up on an area of its final height.
    initChatList();
}

void setVisible(bool) {}
void showInputByPlatform() {}
void initImageList() {}
void onFloatChatShow(bool) {}

// Tests: the scene's record emptied without its teardown (the other units reset themselves).
void reset() {
    State& s = state();
    // The life ends before the nodes go, so no timer or listener runs against a removed root.
    screen().life.exit();
    if (s.pane) s.pane->removeFromParent();
    if (s.this_) s.this_->removeFromParent();
    // Assigned over the old record, not replaced by a new object, because screen() was made over
    // this State's fields.
    s = State{};
}

TAVO_RESET(reset);

}  // namespace scene::chat
