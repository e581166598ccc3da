/*
 * Runs a text strip on a host node: one label scrolls from right to left and takes its text from
 * several sources. chooseText ranks them, system notices first, then one-time messages, the pinned
 * text and random tips, and showKind puts the winner on the label. scrollStep moves the label, and
 * once it has left the window followUp brings in the next text of that kind or returns to
 * chooseText. Strip holds what ends with one open strip, while Held keeps the record, queue
 * position and flags across strips. The queues live in userdata, and the listeners react to events
 * about them.
 */
#include "scene/announce.h"
#include "platform/resets.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/tips.h"
#include "common/template/gamedata.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "scene/kit.h"
#include "scene/loadingMin.h"
#include "scene/sceneManager.h"

namespace scene::announce {
namespace {

namespace core = common::system::core;
namespace engine = platform::engine;
namespace ui = platform::engine::ui;
using engine::NodePtr;
using engine::TimerHandle;
using engine::Vec2;
using logic::userdata::data;
using tool::WidgetDesc;

// The height the layout is drawn for.
constexpr double kDesignHeight = 960;
constexpr double kOldFadeSeconds = 1;
// Longer than the two one-second fades of onAnnounce together, so one change of text ends before
// the next begins.
constexpr double kOldAnnounceEvery = 7;
constexpr double kOldUpdateEvery = 30;
constexpr double kSideSeconds = 0.3;

const std::vector<std::string> kOwnDefaults = {"欢迎来到Velmora！", "Velmora内测开始啦！！",
                                               "各种福利，官方相送"};

// The open strip; a new one for every create.
struct Strip {
    WidgetDesc widget;
    // Null until the layout has loaded; open() treats such a strip as closed.
    NodePtr this_;
    engine::NodeWeak parent;
    std::any parentModule;
    // Resting place of the "announce" layout node. Its moves are counted from here, so repeated
    // lifts do not add up.
    Vec2 announcePlace;
    // Resting place of the root, which slideToPlace moves separately from the layout node inside
    // it.
    Vec2 rootPlace;
    bool panelHidden = false;  // slid away by hideAnnouncePanel
    bool bandLifted = false;   // lifted off with the host's top band (setBandLifted)
    Kind kind = Kind::none;
    std::optional<TimerHandle> scroll;  // the scroll timer, or the pause before it
    std::optional<TimerHandle> pinned;
    kit::ScreenLife life;
};

// What outlives a strip.
struct Held {
    Announce record;
    // Tells that the globals' defaults were already copied, even if they turned out empty.
    bool defaultsTaken = false;
    std::size_t sysPosition = 1;  // from 1, into userdata.sysQueue
    // True until the first ON_ENTER_CHAT_ROOM is handled; reset sets it again.
    bool enterRoom = true;
    std::int64_t oldId = 1;
    std::unique_ptr<Strip> strip;
};

Held& held() {
    static Held s;
    return s;
}

// The gate for nearly everything that touches the strip: null without a strip, and also while
// create has made one whose root is not loaded yet.
Strip* open() { return held().strip && held().strip->this_ ? held().strip.get() : nullptr; }

// Looked up in the tree at each call instead of being cached; null when the strip is closed or the
// label is missing, and callers then leave the strip as it is.
std::shared_ptr<ui::Label> label() {
    Strip* strip = open();
    if (!strip) return nullptr;
    const WidgetDesc* node = strip->widget.at("announce/panel/announce_lbl");
    return node ? node->objAs<ui::Label>() : nullptr;
}

double windowWidth() {
    Strip* strip = open();
    const WidgetDesc* node = strip ? strip->widget.at("announce/panel") : nullptr;
    return node && node->obj ? node->obj->contentSize().width : 0;
}

// Null and false count as empty places in a list. Other values, including 0 and "", count as
// entries.
bool isHeld(const Json& entry) { return !entry.is_null() && !(entry.is_boolean() && !entry); }

std::string contextOf(const Json& notice) {
    if (!notice.is_object()) return "";
    const auto found = notice.find("context");
    return found != notice.end() && found->is_string() ? found->get<std::string>() : "";
}

// The system notice at the current position, or null when it is missing.
const Json* noticeAtPosition() {
    const std::vector<Json>& queue = data().sysQueue;
    const std::size_t at = held().sysPosition;
    // Position 0 arises when onNewOrRemoved finds an empty queue, and a position past the end when
    // countDownOnce has shortened it. Position 3 with two notices left gives null.
    if (at < 1 || at > queue.size() || !isHeld(queue[at - 1])) return nullptr;
    return &queue[at - 1];
}

// Stops either the repeating scroll or the pause before it, since both share one slot. Clearing
// the slot matters too, because showKind reads it to tell whether something was running.
void cancelScroll() {
    Strip* strip = open();
    if (!strip || !strip->scroll) return;
    strip->life.timers.cancel(*strip->scroll);
    strip->scroll.reset();
}

void followUp();

void scrollStep() {
    const std::shared_ptr<ui::Label> text = label();
    if (!text) return;
    const double x = text->position().x;
    const double width = windowWidth();
    // With a label 300 wide in a window 500 wide, the label keeps moving while x is between 500
    // and -300. The first step that finds it beyond -300 puts it back at 500.
    if (x >= -text->contentSize().width && x <= width) {
        text->setPosition(x - kScrollStep, text->position().y);
        return;
    }
    // Passed out on the left: in again from the right edge.
    text->setPosition(width, text->position().y);
    // Comes after the move to the right edge, because followUp can end in chooseText, and a new
    // kind may then set its own start, such as 0 for the pinned text.
    followUp();
}

// Overwrites the stored handle without cancelling it, so the slot has to be empty first; showKind
// sees to that through cancelScroll, and the pause callback by clearing it.
void startScroll() {
    Strip* strip = open();
    if (!strip) return;
    strip->scroll = strip->life.every([](double) { scrollStep(); }, kScrollInterval);
}

// Shows one kind: the running scroll (or its pause) stops, the label takes the text and, when a
// scroll was running, starts at startX; then the pause, or the scroll at once.
void showKind(Kind kind, const std::string& text, std::optional<double> startX, double pause) {
    Strip* strip = open();
    const std::shared_ptr<ui::Label> shown = label();
    if (!strip || !shown) return;
    // Read before cancelScroll, which empties the slot this tests.
    const bool wasRunning = strip->scroll.has_value();
    cancelScroll();
    strip->kind = kind;
    shown->setText(text);
    // On a fresh strip nothing was running, so its first text begins where the layout placed the
    // label.
    if (wasRunning && startX) shown->setPosition(*startX, shown->position().y);
    if (pause > 0) {
        strip->scroll = strip->life.once(
            [] {
                // The one-shot has fired, so its handle is dropped before startScroll puts the
                // repeating timer in the same slot.
                if (Strip* s = open()) s->scroll.reset();
                startScroll();
            },
            pause);
    } else {
        startScroll();
    }
}

// When the notice at the position is missing, the text and scroll already running are left
// untouched.
void showSystem() {
    const Json* notice = noticeAtPosition();
    if (!notice || !label()) return;
    showKind(Kind::system, kSystemPrefix + contextOf(*notice), windowWidth(), kNoticePause);
}

void showOnce() {
    std::vector<Json>& queue = data().oncMessage;
    if (queue.empty() || !label()) return;
    const std::string text = contextOf(queue.front());
    // Taken off the queue as it is shown, so a message runs once. The text is copied first because
    // the erase destroys the entry.
    queue.erase(queue.begin());
    showKind(Kind::once, text, windowWidth(), kNoticePause);
}

void endPinned();

void showPinned() {
    Strip* strip = open();
    if (!strip || !label()) return;
    showKind(Kind::pinned, held().record.showList, 0.0, kNoticePause);
    // Showing the pinned text again restarts its full time; an older timer left running would end
    // it early.
    if (strip->pinned) strip->life.timers.cancel(*strip->pinned);
    strip->pinned = strip->life.once(endPinned, kPinnedSeconds);
}

void endPinned() {
    Strip* strip = open();
    if (!strip) return;
    strip->pinned.reset();
    if (const std::shared_ptr<ui::Label> shown = label()) shown->setText("");
    // Emptied before chooseText, which would otherwise pick the same pinned text again.
    held().record.showList = "";
    chooseText();
}

// A random row of the tips table, never the one shown last while there are others.
std::string randomTip() {
    const common::template_::Table* tips = common::template_::gamedata::table("tips");
    const int rows = tips ? static_cast<int>(tips->length()) : 0;
    // A missing or empty table gives an empty text, and the draw below is not reached with an
    // empty range.
    if (rows < 1) return "";
    Held& s = held();
    int drawn = engine::random::intIn(1, rows);
    const auto idOf = [&](int position) {
        const common::template_::templateRow* row =
            common::template_::data::tips::tipAt(*tips, position);
        return row ? static_cast<std::int64_t>(row->number("id")) : 0;
    };
    while (rows > 1 && idOf(drawn) == s.oldId) drawn = engine::random::intIn(1, rows);
    s.oldId = drawn;
    const common::template_::templateRow* row = common::template_::data::tips::tipAt(*tips, drawn);
    return row ? row->text("text") : "";
}

void showTips() {
    // Cancelling here means showKind finds nothing running. The tip therefore starts at the x of 0
    // set below, and with no pause it scrolls at once.
    cancelScroll();
    const std::shared_ptr<ui::Label> shown = label();
    if (!shown) return;
    shown->setPosition(0, shown->position().y);
    showKind(Kind::tip, randomTip(), std::nullopt, 0);
}

void nextSystem() {
    Held& s = held();
    // Counted afresh on each pass, because countDownOnce may have removed notices while the last
    // one was scrolling.
    const std::size_t count = getCount(data().sysQueue);
    if (s.sysPosition < count) {
        ++s.sysPosition;
    } else if (count == 0) {
        chooseText();
        return;
    } else {
        // Wraps to the front, also when the position lies beyond a shortened queue. With three
        // notices the order goes 1, 2, 3 and 1 again.
        s.sysPosition = 1;
    }
    const Json* notice = noticeAtPosition();
    const std::shared_ptr<ui::Label> shown = label();
    // Only the text changes: scrollStep has already put the label at the right edge and the scroll
    // timer keeps running, so follow-up notices come without a pause.
    if (notice && shown) shown->setText(kSystemPrefix + contextOf(*notice));
}

void nextOnce() {
    std::vector<Json>& queue = data().oncMessage;
    // The last message has scrolled out and none has arrived since, so the ranking decides what
    // comes next.
    if (queue.empty()) {
        chooseText();
        return;
    }
    const std::string text = contextOf(queue.front());
    queue.erase(queue.begin());
    if (const std::shared_ptr<ui::Label> shown = label()) shown->setText(text);
}

void followUp() {
    Strip* strip = open();
    if (!strip) return;
    switch (strip->kind) {
        case Kind::system: nextSystem(); break;
        case Kind::once: nextOnce(); break;
        case Kind::tip:
            // Tips follow tips without asking chooseText, so a higher-ranked source takes over
            // only when something else calls it, as the listeners do.
            if (const std::shared_ptr<ui::Label> shown = label()) shown->setText(randomTip());
            break;
        case Kind::pinned:  // the same text comes in again
        case Kind::none: break;
    }
}

void onNewOrRemoved() {
    // Jumps to the last notice, so a newly appended one shows first: with four in the queue the
    // position becomes 4, and the rotation then goes on from 1.
    held().sysPosition = getCount(data().sysQueue);
    chooseText();
}

// Works once until reset. It starts the rotation list from the defaults and pins the last top
// message as "name： text". It does not call chooseText, so the pinned text waits until the next
// choice is made.
void onEnterChatRoom() {
    Held& s = held();
    if (!s.enterRoom) return;
    s.record.list = s.record.defaultList;
    const std::vector<Json>& top = data().topMessage;
    if (!top.empty()) {
        // A name or text that is not a text shows "".
        const Json& last = top.back();
        const auto textOf = [&](const char* field) {
            if (!last.is_object()) return std::string();
            const auto found = last.find(field);
            return found != last.end() && found->is_string() ? found->get<std::string>()
                                                              : std::string();
        };
        s.record.showList = textOf("name") + "： " + textOf("context");
    }
    s.enterRoom = false;
}

void listenAll(Strip& strip) {
    strip.life.listen("ON_ANNOUNCE_LIST", [](const std::vector<Json>&) {
        // A running rotation of system notices is left alone here, as choosing again would restart
        // its text and pause.
        if (getCount(data().sysQueue) == 0) chooseText();
    });
    strip.life.listen("NEW_SYSTEM_CONTEXT", [](const std::vector<Json>&) { onNewOrRemoved(); });
    strip.life.listen("REMOVE_SYSTEM_CONTEXT",
                      [](const std::vector<Json>&) { onNewOrRemoved(); });
    strip.life.listen("ON_ENTER_CHAT_ROOM", [](const std::vector<Json>&) { onEnterChatRoom(); });
}

WidgetDesc treeOf() {
    const auto more = kit::onRelease([] {
        core::call(logic::interface::enterChatRoom);
        loadingMin::create();
    });
    WidgetDesc panel = WidgetDesc::of("Layout");
    panel.add("announce_lbl", WidgetDesc::of("Label"));
    WidgetDesc strip = WidgetDesc::of("Layout");
    strip.add("panel", panel)
        .add("more_btn", WidgetDesc::of("Button").func(more))
        .add("announce_bg2", WidgetDesc::of("ImageView"));
    return WidgetDesc::root().add("announce", strip);
}

void takeDefaults() {
    Held& s = held();
    // The flag limits the copy to once, so later strips keep the list already in the record. reset
    // clears it, and the next create copies again.
    if (s.defaultsTaken) return;
    s.defaultsTaken = true;
    s.record.defaultList = globals::state().defaultList;
}

}  // namespace

const Announce& state() { return held().record; }

void setShowList(const std::string& text) { held().record.showList = text; }

// ---- The strip ---------------------------------------------------------------------------------

NodePtr create(const NodePtr& parent, std::any parentModule) {
    Held& s = held();
    // The defaults are settled before the parent check, so the record holds them even when create
    // returns null. The built-in list steps in only if the globals gave none.
    takeDefaults();
    if (s.record.defaultList.empty()) s.record.defaultList = kOwnDefaults;
    if (!parent) return nullptr;
    // The hosts close their strip before the next one opens; one left open would stay on its
    // screen with its timers and listeners driving the new one, so it goes first.
    exit();
    s.strip = std::make_unique<Strip>();
    Strip& strip = *s.strip;
    strip.parent = parent;
    strip.parentModule = std::move(parentModule);
    strip.widget = treeOf();
    strip.this_ = tool::loadWidget("tavo/announce", strip.widget, parent, kZOrder);
    if (!strip.this_) {
        s.strip.reset();
        return nullptr;
    }
    strip.life.attach(strip.this_);
    // Needs this_ to be set, since chooseText does nothing while open() answers null.
    chooseText();
    if (const WidgetDesc* layout = strip.widget.at("announce"); layout && layout->obj) {
        // The layout places the strip just under the top bar of a 960-high screen; a taller
        // screen keeps it there, counted from the top, instead of across the first rows of the
        // lists below.
        const double extra = globals::state().Screen.height - kDesignHeight;
        // On a screen 1136 high the strip moves up by 176. A screen of 960 or less leaves it where
        // the layout put it.
        if (extra > 0)
            layout->obj->setPosition(layout->obj->position().x, layout->obj->position().y + extra);
        // Recorded after the shift, so later offsets start from the corrected place.
        strip.announcePlace = layout->obj->position();
    }
    strip.rootPlace = strip.this_->position();
    listenAll(strip);
    return strip.this_;
}

// Ends the strip's timers and listeners before its nodes go, so none of them meets a half-removed
// strip. The record in Held stays, and a pinned text not yet finished can show in the next strip.
void exit() {
    Held& s = held();
    if (!s.strip) return;
    Strip& strip = *s.strip;
    strip.life.exit();
    if (strip.this_) strip.this_->removeFromParent();
    tool::cleanWidgetRef(strip.widget);
    s.strip.reset();
}

void stopAnnounce() { exit(); }

bool isOpen() { return open() != nullptr; }

NodePtr this_() { return open() ? open()->this_ : nullptr; }

// With no open strip it answers one shared empty tree, because a reference cannot be null; isOpen
// tells the two cases apart.
tool::WidgetDesc& widget() {
    static WidgetDesc none;
    return open() ? open()->widget : none;
}

NodePtr tickerParent() { return open() ? open()->parent.lock() : nullptr; }

Kind shownKind() { return open() ? open()->kind : Kind::none; }

// The offset counts from the resting place, not from the current one: 50 given twice leaves the
// strip 50 up, and 0 brings it back.
void setAnnouncePositionY(double y) {
    Strip* strip = open();
    if (!strip) return;
    if (const WidgetDesc* layout = strip->widget.at("announce"); layout && layout->obj)
        layout->obj->setPosition(strip->announcePlace.x, strip->announcePlace.y + y);
}

namespace {

// Slides the root to where its two lifts put it: off the screen while the top band is lifted
// (that wins over the panel's slide), 200 up while the panel is hidden, else its opening place.
void slideToPlace(Strip& strip) {
    const double rise = strip.bandLifted ? kBandLift : strip.panelHidden ? kPanelSlide : 0;
    // Ends a slide still under way, which would pull against the new one. The target is absolute,
    // so a slide cut off halfway still ends in the right place.
    strip.this_->stopAllActions();
    strip.this_->runAction(engine::action::moveTo(
        kPanelSlideSeconds, {strip.rootPlace.x, strip.rootPlace.y + rise}));
}

}  // namespace

void hideAnnouncePanel() {
    Strip* strip = open();
    if (!strip) return;
    strip->panelHidden = true;
    slideToPlace(*strip);
}

void showAnnouncePanel() {
    Strip* strip = open();
    if (!strip) return;
    strip->panelHidden = false;
    slideToPlace(*strip);
}

void setBandLifted(bool lifted) {
    Strip* strip = open();
    if (!strip) return;
    // The two flags are kept apart, so lowering the band while the panel is hidden brings the root
    // to the kPanelSlide height, not to its opening place.
    strip->bandLifted = lifted;
    slideToPlace(*strip);
}

// Starts the winning kind anew even if it is the one already showing, so its text is set again and
// any pause runs again.
void chooseText() {
    if (!open()) return;
    const logic::userdata::UserData& d = data();
    if (getCount(d.sysQueue) > 0) {
        showSystem();
    } else if (!d.oncMessage.empty()) {
        showOnce();
    } else if (!held().record.showList.empty()) {
        showPinned();
    } else {
        showTips();
    }
}

// ---- Services of the handlers ------------------------------------------------------------------

std::vector<Json> onTopFive(const std::vector<Json>& list) {
    // Copies from the back, so the newest entries come first. A list a, b, c no longer than
    // kTopCount comes back as c, b, a.
    const std::size_t count = std::min(list.size(), kTopCount);
    return std::vector<Json>(list.rbegin(), list.rbegin() + static_cast<std::ptrdiff_t>(count));
}

// Counts only held entries, so the result can be lower than the list's size: a notice, a null and
// a false count as 1.
std::size_t getCount(const std::vector<Json>& list) {
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), isHeld));
}

// For an object the values are counted; a text, a number or null gives 0.
std::size_t getCount(const Json& list) {
    if (!list.is_array() && !list.is_object()) return 0;
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), isHeld));
}

void countDownOnce() {
    std::vector<Json>& queue = data().sysQueue;
    // An entry that moves up into the place of a removed one waits for the next pass.
    std::size_t at = 0;
    while (at < queue.size()) {
        Json& notice = queue[at];
        // A notice that is no object, or has no outTime, gives null here and is removed by the
        // number test below.
        const Json outTime = notice.is_object() ? notice.value("outTime", Json()) : Json();
        // Tested before the step is taken off, so a notice that reaches 0 in this pass stays in
        // the queue until a later one removes it.
        if (!outTime.is_number() || outTime.get<double>() <= 0) {
            // A removal sends no event from here; nextSystem notices it when it counts the queue
            // again.
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (outTime.is_number_integer()) {
            // Whole numbers stay whole; going through double would turn the stored value into a
            // floating one.
            notice["outTime"] =
                outTime.get<std::int64_t>() - static_cast<std::int64_t>(kOutTimeStepMs);
        } else {
            notice["outTime"] = outTime.get<double>() - kOutTimeStepMs;
        }
        ++at;
    }
}

void updateSysByTime() {
    Announce& s = held().record;
    // Keeps a single countdown running: a second one would take two steps off each second. The
    // timer belongs to the record, not to the strip, so it goes on when the strip closes.
    if (s.sysTimer) core::unSchedule(*s.sysTimer);
    countDownOnce();
    s.sysTimer = core::schedule([](double) { countDownOnce(); }, 1);
}

// ---- The older rotation -------------------------------------------------------------------------

void startOldRotation() {
    Strip* strip = open();
    if (!strip) return;
    strip->life.every([](double) { onAnnounce(); }, kOldAnnounceEvery);
    strip->life.every([](double) { onUpdateAnnounce(); }, kOldUpdateEvery);
}

void onAnnounce() {
    const std::shared_ptr<ui::Label> shown = label();
    if (!shown) return;
    // Held weakly because the strip may close during the fade, and the callback should not keep
    // the label alive.
    const std::weak_ptr<ui::Label> weak = shown;
    shown->runAction(engine::action::sequence({engine::action::fadeOut(kOldFadeSeconds),
                                       engine::action::callFunc([weak] {
                                           // Swapped between the two fades, while the label is
                                           // invisible, so the change itself is not seen.
                                           if (const auto text = weak.lock())
                                               text->setText(randomTip());
                                       }),
                                       engine::action::fadeIn(kOldFadeSeconds)}));
}

bool checkText(const std::string& text) {
    const std::vector<std::string>& defaults = held().record.defaultList;
    return std::find(defaults.begin(), defaults.end(), text) != defaults.end();
}

// Answers the place, counted from 1, of the first text that is not a default; 0 means there are
// only defaults or nothing.
std::size_t checkNoText() {
    const std::vector<std::string>& list = held().record.list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!checkText(list[i])) return i + 1;
    }
    return 0;
}

bool noText() { return checkNoText() == 0; }

void onUpdateAnnounce() {
    Announce& record = held().record;
    const std::size_t at = checkNoText();
    if (at == 0 || record.defaultList.empty()) return;
    // Replaces one text per call, so the list returns to defaults step by step. At place 5 with
    // three defaults, (5 - 1) % 3 = 1 picks the second; the check above rules out a division by
    // zero.
    record.list[at - 1] = record.defaultList[(at - 1) % record.defaultList.size()];
}

// Like setAnnouncePositionY it counts from the resting place, but it glides there, first stopping
// a move already under way.
void sideToTop(double height) {
    Strip* strip = open();
    const WidgetDesc* layout = strip ? strip->widget.at("announce") : nullptr;
    if (!layout || !layout->obj) return;
    layout->obj->stopAllActions();
    layout->obj->runAction(engine::action::moveTo(
        kSideSeconds, {strip->announcePlace.x, strip->announcePlace.y + height}));
}

void sideToBottom(double height) {
    (void)height;  // back to the layout place, whatever height it went up by
    // In the chat scene the strip stays where it is.
    if (sceneManager::currentScene() == sceneManager::SceneType::chatScene) return;
    Strip* strip = open();
    const WidgetDesc* layout = strip ? strip->widget.at("announce") : nullptr;
    if (!layout || !layout->obj) return;
    layout->obj->stopAllActions();
    layout->obj->runAction(engine::action::moveTo(kSideSeconds, strip->announcePlace));
}

// Reads the top margin of the layout parameter, not the position that the moves above write; 0
// without an open strip.
double getAnnouncePositionY() {
    Strip* strip = open();
    const WidgetDesc* layout = strip ? strip->widget.at("announce") : nullptr;
    return layout && layout->obj ? layout->obj->layoutParameter().margin.top : 0;
}

void reset() {
    Held& s = held();
    if (s.strip) {
        s.strip->life.exit();
        if (s.strip->this_) s.strip->this_->removeFromParent();
    }
    // Has to come before the assignment below, which drops the handle and would leave the
    // countdown running with nothing to stop it by.
    if (s.record.sysTimer) core::unSchedule(*s.record.sysTimer);
    s.strip.reset();
    s = Held{};
}

TAVO_RESET(reset);

}  // namespace scene::announce
