#include "scene/guidePlot.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "client/globals.h"
#include "logic/video.h"
#include "common/system/core.h"
#include "common/template/data/plot.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/scheduler.h"
#include "platform/host/host.h"
#include "platform/resets.h"
#include "scene/effect.h"
#include "scene/effectPanel.h"
#include "scene/kit.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::guidePlot {

namespace {

namespace engine = platform::engine;
namespace action = platform::engine::action;
namespace ui = platform::engine::ui;
namespace sys = common::system::core;
namespace plot = common::template_::data::plot;
using engine::Vec2;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/plot";
constexpr const char* kMask = "tvUI/zhezhao2.png";
constexpr double kToolkitEase = 1;  // the rate of the toolkit's ease-in and ease-out
constexpr int64_t kTypewriterGroup = 18;
constexpr int64_t kTypewriterFirst = 180;
constexpr engine::Color3 kDark{128, 128, 128};
constexpr engine::Color3 kBright{255, 255, 255};

// A line as the overlay shows it, read out of the table when the scene starts.
struct Line {
    std::string words;
    std::string speaker;
    // Index 0 is side 1 (npc1, name1) and index 1 is side 2, so a side number is lowered by one
    // before it is used here.
    plot::sideLook sides[2];
};

struct PlotState {
    bool open = false;
    // Raised by exit and by a restart in pointAnim2, which turns the steps wrapped before that
    // into no-ops.
    std::uint64_t generation = 0;  // which overlay a delayed step belongs to
    NodePtr this_;
    // Weak, so the overlay does not keep a replaced scene alive; an expired parent also tells live
    // that the overlay is lost.
    std::weak_ptr<engine::Node> thisParent;
    bool attached = false;
    std::string selectName;
    int64_t selectId = 0;
    std::string videoPath = "video/shipin01.mp4";
    std::function<void()> finishFunc;
    bool isFinish = false;
    std::map<int64_t, Line> pointList;
    int64_t content = 0;
    bool reading = false;
    bool ended = false;
    std::function<void()> end;
    WidgetDesc widget;
    Vec2 figurePlace;  // the right figure's place in the layout
    std::weak_ptr<engine::Node> masks[2];
    std::unique_ptr<engine::TimerGroup> timers;
};

PlotState& state() {
    static PlotState s;
    return s;
}

engine::TimerGroup& timers() {
    if (!state().timers) state().timers = std::make_unique<engine::TimerGroup>();
    return *state().timers;
}

// The overlay is still where it was put: its scene runs, and once attached it is on that scene.
bool live() {
    const PlotState& s = state();
    if (!s.open) return false;
    const auto parent = s.thisParent.lock();
    if (!parent || !parent->isRunning()) return false;
    return !s.attached || (s.this_ && s.this_->isRunning());
}

std::function<void()> guarded(std::function<void()> step) {
    // The number is taken when the step is wrapped and compared when it fires: wrapped at 4 and
    // fired after exit made it 5, the step is dropped.
    const std::uint64_t generation = state().generation;
    return [generation, step = std::move(step)] {
        if (state().generation == generation && live() && step) step();
    };
}

void later(double seconds, std::function<void()> step) {
    timers().once(guarded(std::move(step)), seconds);
}

ui::WidgetPtr need(std::string_view path) { return kit::need(state().widget, path); }

void onTap();
void onSkip();

WidgetDesc treeOf() {
    using engine::Color3;
    // The names form the paths used by need and setInfo; the label inside a plate repeats its
    // plate's name, giving bg/name1/name1.
    WidgetDesc bg = WidgetDesc::of("ImageView");
    bg.add("bg", WidgetDesc::of("ImageView"))
        .add("npc1", WidgetDesc::of("ImageView"))
        .add("npc2", WidgetDesc::of("ImageView"))
        .add("name1", WidgetDesc::of("Widget").add(
                          "name1", WidgetDesc::of("Label").withShadow(Color3{0, 0, 0})))
        .add("name2", WidgetDesc::of("Widget").add(
                          "name2", WidgetDesc::of("Label").withShadow(Color3{0, 0, 0})))
        .add("desc", WidgetDesc::of("Label"))
        .add("continue", WidgetDesc::of("Label"))
        .add("skip", WidgetDesc::of("Label"))
        .add("btn_skip", WidgetDesc::of("Button").func(kit::onRelease(onSkip)));
    WidgetDesc root = WidgetDesc::root();
    root.add("bgimage", WidgetDesc::of("ImageView")).add("bg", std::move(bg));
    return root;
}

void show(std::string_view path, bool shown) {
    if (const ui::WidgetPtr widget = need(path)) widget->setVisible(shown);
}

void touch(std::string_view path, bool on) {
    if (const ui::WidgetPtr widget = need(path)) widget->setTouchEnabled(on);
}

std::string playerName() { return logic::userdata::data().UserInfo.name(); }

std::map<int64_t, Line> linesOf(int64_t group) {
    std::map<int64_t, Line> lines;
    const common::template_::Table* table = common::template_::gamedata::table("plot");
    if (!table) {
        sys::print("guidePlot: no plot table");
        return lines;
    }
    // The story overlay knows only the player's own code; "player2" stays as written.
    plot::plotContext context;
    context.playerName = playerName();
    context.anchorCodes = false;
    for (const common::template_::templateRow* row : plot::sceneLines(*table, group)) {
        // Keyed by Content, so stepping does not depend on the order of the rows; a second row
        // with the same number replaces the first.
        lines[row->integer("Content")] = {plot::wordsOf(*row, context.playerName),
                                          plot::speakerName(*row, context),
                                          {plot::sideOf(*row, 1, context),
                                           plot::sideOf(*row, 2, context)}};
    }
    return lines;
}

// Loads the layout into a new touch layer, not yet attached.
void loadOverlay() {
    PlotState& s = state();
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget);
    s.open = true;
    s.attached = false;
    if (const auto bgimage = kit::needAs<ui::ImageView>(s.widget, "bgimage"))
        bgimage->loadTexture("battle/map102.jpg");
    // Noted before anything moves the figure, because the reveal lowers it and needs the layout's
    // place to return to.
    if (const ui::WidgetPtr figure = need("bg/npc2")) s.figurePlace = figure->position();
    // The surface is an image: its taps come to a listener of its own.
    if (const ui::WidgetPtr surface = need("bg")) {
        surface->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) onTap();
        });
    }
}

void attach() {
    PlotState& s = state();
    const auto parent = s.thisParent.lock();
    // A repeated call changes nothing, which pointAnim relies on when the overlay is already up.
    if (!parent || !s.this_ || s.attached) return;
    parent->addChild(s.this_, kDepth);
    s.attached = true;
}

void runEnd() {
    PlotState& s = state();
    if (s.ended) return;
    // Set before the end step is called, so a late tap, a skip or a second call cannot run it
    // twice.
    s.ended = true;
    s.reading = false;
    touch("bg", false);
    touch("bg/btn_skip", false);
    if (s.end) s.end();
}

void onTap() {
    PlotState& s = state();
    if (!s.reading || !live()) return;
    // Lines follow by number, not by position: with 1, 2 and 4 in the map, the tap on 2 finds no 3
    // and ends the story.
    const int64_t next = s.content + 1;
    if (!s.pointList.count(next)) {
        runEnd();
        return;
    }
    setInfo(next);
}

void onSkip() {
    if (!state().reading || !live()) return;
    runEnd();
}

// After the curtain: the text, then the skip button and the hint come in and taps count.
void curtainOpened() {
    const ui::WidgetPtr desc = need("bg/desc");
    if (!desc) return;
    desc->setVisible(true);
    desc->setOpacity(0);
    desc->runAction(action::sequence({action::fadeIn(0.5), action::callFunc(guarded([] {
        PlotState& s = state();
        if (s.ended) return;
        s.reading = true;
        touch("bg", true);
        touch("bg/btn_skip", true);
        for (const auto& [path, seconds] : {std::pair{"bg/btn_skip", 0.2},
                                            std::pair{"bg/continue", 0.25}}) {
            if (const ui::WidgetPtr widget = need(path)) {
                widget->setVisible(true);
                widget->setOpacity(0);
                widget->runAction(action::fadeIn(seconds));
            }
        }
    }))}));
}

void curtain() {
    PlotState& s = state();
    const double h = globals::state().Screen.height;
    // Upper and lower mask: open, close again, open wider, close half way, leave the screen.
    const double upper[] = {h, h / 2 + 250, h + 200, h / 2 + 450, h + 1000};
    // On a 960 screen the upper mask goes to 960, 730, 1160, 930 and 1960, the lower one to 0,
    // 230, -200, 130 and -1000. Each move takes 2.5 / 5 = 0.5 s, and both arrays need one entry
    // for each of the five moves.
    const double lower[] = {0, h / 2 - 250, -200, h / 2 - 350, -1000};
    for (int which = 0; which < 2; ++which) {
        const auto mask = ui::ImageView::create(kMask, which == 0 ? "mask_upper" : "mask_lower");
        mask->setScale(2);
        if (which == 1) mask->setFlippedY(true);
        mask->setPosition(320, which == 0 ? h / 2 + 250 : h / 2 - 250);
        s.this_->addChild(mask, 1000);
        s.masks[which] = mask;
        std::vector<engine::ActionPtr> moves;
        for (int k = 0; k < 5; ++k) {
            engine::ActionPtr move =
                action::moveTo(kCurtainSeconds / 5, {320, which == 0 ? upper[k] : lower[k]});
            moves.push_back(k % 2 == 0 ? action::easeIn(std::move(move), kToolkitEase)
                                       : action::easeOut(std::move(move), kToolkitEase));
        }
        // Only the lower mask carries the follow-up, as both run equally long and curtainOpened
        // must run once.
        if (which == 1) moves.push_back(action::callFunc(guarded(curtainOpened)));
        mask->runAction(action::sequence(std::move(moves)));
    }
}

// Closes the overlay of an earlier create whose scene may be gone.
void dropEarlier() {
    if (!state().open) return;
    if (!live()) sys::print("guidePlot: the earlier story was left with its scene");
    exit();
}

// The end of the opening story: the right figure rises in a shower of sparks, the celebration
// panel shows the gift badge, and the player's tap on it hands control back.
void revealAndCelebrate() {
    PlotState& s = state();
    // Copied out because exit clears finishFunc after 3 s, while the panel may still be waiting
    // for its tap.
    auto pending = std::make_shared<std::function<void()>>(s.finishFunc);
    if (const auto figure = kit::needAs<ui::ImageView>(s.widget, "bg/npc2")) {
        figure->loadTexture("npc/npc_7.png");
        figure->setVisible(true);
        figure->setColor(kBright);
        figure->stopAllActions();
        // Starts 500 below its layout place and is back there after 0.5 s.
        figure->setPosition(s.figurePlace.x, s.figurePlace.y - 500);
        figure->runAction(action::easeIn(action::moveTo(0.5, s.figurePlace), kToolkitEase));
        const engine::Size size = figure->contentSize();
        const auto sparks = std::make_shared<effect::Follower>(effect::follower(
            "effect/time.plist", figure, {-size.width / 2, size.height / 2}, 10000));
        if (sparks->obj) sparks->obj->setScale(2);
        // The sparks are stopped a second before they are removed. Both closures share the
        // follower, which keeps it alive until the later one has run.
        later(2, [sparks] {
            if (sparks->stop) sparks->stop();
        });
        later(3, [sparks] {
            if (sparks->remove) sparks->remove();
            exit();
        });
    } else {
        later(3, [] { exit(); });
    }
    effectPanel::input().badgeTmpId = 3;
    // The callback runs once, however the panel is tapped.
    effectPanel::create(4, [pending] {
        // Moved out and emptied before the call, so a second tap, even one during the callback,
        // finds nothing to run.
        std::function<void()> callback = std::move(*pending);
        *pending = nullptr;
        if (callback) callback();
    }, {}, true);
}

}  // namespace

void create(std::function<void()> callback, std::optional<std::string> name,
            std::optional<int64_t> number) {
    const NodePtr parent = sceneManager::runningRoot();
    // Returns before the earlier overlay is touched, so that one stays and the new callback is
    // dropped.
    if (!parent) return;
    // Must come before the fields are filled, since exit wipes the name, the number and the
    // callback.
    dropEarlier();
    PlotState& s = state();
    s.selectName = name.value_or("");
    if (number) {
        s.selectId = *number;
        s.videoPath = "video/shipin0" + std::to_string(*number) + ".mp4";
    }
    s.finishFunc = std::move(callback);
    s.thisParent = parent;
    pointAnim2(kOpeningGroup, revealAndCelebrate);
}

void pointAnim2(int64_t group, std::function<void()> end) {
    PlotState& s = state();
    if (s.this_) {
        // A runner started again: what the earlier one scheduled stays with it.
        if (s.timers) s.timers->cancelAll();
        // Cancelling the timers does not reach steps held in node actions; the new number stops
        // those.
        ++s.generation;
        tool::cleanWidgetRef(s.widget);
        s.this_->removeFromParent();
    }
    // create has set the parent already; a direct caller may not have one yet, or its scene has
    // gone.
    if (s.thisParent.expired()) s.thisParent = sceneManager::runningRoot();
    loadOverlay();
    s.pointList = linesOf(group);
    s.content = 0;
    s.reading = false;
    s.ended = false;
    s.end = std::move(end);
    if (!s.pointList.count(1)) {
        sys::print("guidePlot: group", group, "has no line 1; the story ends at once");
        runEnd();
        return;
    }
    attach();
    setInfo(1);
    // Until the curtain has opened nothing takes a tap.
    touch("bg", false);
    touch("bg/btn_skip", false);
    show("bg/btn_skip", false);
    show("bg/continue", false);
    show("bg/desc", false);
    curtain();
}

void setInfo(int64_t content) {
    PlotState& s = state();
    const auto found = s.pointList.find(content);
    if (found == s.pointList.end()) return;
    s.content = content;
    const Line& line = found->second;
    // Both plates are hidden first, as the loop below only shows the side that has one and would
    // leave the last speaker's plate up.
    show("bg/name1", false);
    show("bg/name2", false);
    if (WidgetDesc* desc = s.widget.at("bg/desc"); desc && desc->obj) {
        tool::setLabelVal(*desc, line.words);
    }
    for (int side = 1; side <= 2; ++side) {
        const std::string k = std::to_string(side);
        const plot::sideLook& look = line.sides[side - 1];
        if (look.plate) {
            show("bg/name" + k, true);
            if (WidgetDesc* label = s.widget.at("bg/name" + k + "/name" + k); label && label->obj)
                tool::setLabelVal(*label, line.speaker);
        }
        const auto figure = kit::needAs<ui::ImageView>(s.widget, "bg/npc" + k);
        if (!figure) continue;
        // Dimming tints the picture with 128 of 255 in each colour; a side with an empty portrait
        // is hidden and loads no texture.
        figure->setColor(look.dimmed ? kDark : kBright);
        figure->setVisible(!look.portrait.empty());
        if (!look.portrait.empty()) figure->loadTexture(look.portrait);
    }
}

void exit() {
    // The parent and the video path are kept, so a later pointAnim2 can use the same scene while
    // it lives.
    PlotState& s = state();
    video::stopVideo();
    if (s.timers) s.timers->cancelAll();
    tool::cleanWidgetRef(s.widget);
    if (s.this_) s.this_->removeFromParent();
    s.this_ = nullptr;
    s.widget = WidgetDesc{};
    s.open = false;
    s.attached = false;
    s.reading = false;
    s.end = nullptr;
    s.pointList.clear();
    ++s.generation;
    s.finishFunc = nullptr;
    s.selectName.clear();
    s.selectId = 0;
    s.isFinish = false;
}

void videoSucc() { sys::print("videoSucc"); }
void videoFail() { sys::print("videoFail"); }

void videoFinish() {
    PlotState& s = state();
    // If the video ends first it only sets the marker, and textEnded then runs the end step; if
    // the text ended first, the callback runs here.
    if (!s.isFinish) {
        s.isFinish = true;
        return;
    }
    if (s.finishFunc) s.finishFunc();
}

namespace {

void writeLine(int64_t id);

// The typewriter has run out of lines.
void textEnded() {
    PlotState& s = state();
    if (platform::host::C_platform() == "Windows") {
        runEnd();
        return;
    }
    // Elsewhere the video plays beside the text: the later of the two goes on.
    if (!s.isFinish) {
        s.isFinish = true;
        return;
    }
    runEnd();
}

void writeLine(int64_t id) {
    const common::template_::templateRow* row = common::template_::gamedata::row("newPlot", id);
    // Ids are walked upwards from 180 until a row is missing or belongs to another group: if 183
    // is in group 19, the text ends after 182.
    if (!row || row->integer("groupId") != kTypewriterGroup) {
        textEnded();
        return;
    }
    const ui::WidgetPtr desc = need("bg/desc");
    if (!desc) return;
    // Each zhubo in the prompt gives way to the name passed to create.
    const std::string text = common::template_::listtext::replacedAll(
        row->text("prompt"), "zhubo", state().selectName);
    // Whole characters only: a character of several bytes never shows in part.
    const std::vector<std::string> pieces = ui::splitCodePoints(text);
    // Weak, because the widget holds the actions and the actions hold these closures; a strong
    // pointer would let the widget keep itself alive.
    const std::weak_ptr<ui::Widget> weak = desc;
    // One string shared by the steps of this line; each adds its piece, so abc appears as a, ab,
    // abc.
    auto shown = std::make_shared<std::string>();
    // The sequence for ten characters takes 0.1 + 10 x 0.1 + 1.5 + 0.2 = 2.8 s before the next
    // line.
    std::vector<engine::ActionPtr> steps{action::delay(0.1)};
    for (const std::string& piece : pieces) {
        steps.push_back(action::callFunc([weak, shown, piece] {
            *shown += piece;
            if (const auto held = weak.lock()) held->setText(*shown);
        }));
        steps.push_back(action::delay(0.1));
    }
    steps.push_back(action::delay(1.5));
    steps.push_back(action::fadeOut(0.2));
    steps.push_back(action::callFunc(guarded([weak, id] {
        if (const auto held = weak.lock()) held->setText("");
        writeLine(id + 1);
    })));
    desc->setText("");
    desc->setOpacity(0);
    desc->runAction(action::spawn({action::fadeIn(0.1), action::sequence(std::move(steps))}));
}

}  // namespace

void pointAnim(std::function<void()> end) {
    PlotState& s = state();
    if (!s.open) {
        if (s.thisParent.expired()) s.thisParent = sceneManager::runningRoot();
        // Still expired means there is no running root; the new end is then neither stored nor
        // called.
        if (s.thisParent.expired()) return;
        loadOverlay();
    }
    s.end = std::move(end);
    s.ended = false;
    s.reading = false;
    attach();
    if (WidgetDesc* desc = s.widget.at("bg/desc"); desc && desc->obj) tool::setLabelVal(*desc, "");
    if (const ui::WidgetPtr inner = need("bg/bg")) {
        inner->setContentSize(inner->contentSize().width, globals::state().Screen.height - 480);
    }
    for (const char* path : {"bg/npc1", "bg/npc2", "bg/name1", "bg/name2", "bg/btn_skip",
                             "bg/continue"}) {
        show(path, false);
    }
    touch("bg/btn_skip", false);
    const ui::WidgetPtr desc = need("bg/desc");
    if (!desc) return;
    desc->setVisible(true);
    desc->setOpacity(0);
    // Writing starts only after the emptied label has faded in, and not at all if the overlay has
    // been closed by then.
    desc->runAction(action::sequence(
        {action::fadeIn(0.2), action::callFunc(guarded([] { writeLine(kTypewriterFirst); }))}));
}

NodePtr root() { return state().open ? state().this_ : nullptr; }
bool attached() { return state().open && state().attached; }
bool reading() { return state().reading; }
bool ended() { return state().ended; }
int64_t currentContent() { return state().content; }
const std::string& selectName() { return state().selectName; }
int64_t selectId() { return state().selectId; }
const std::string& videoPath() { return state().videoPath; }
bool isFinish() { return state().isFinish; }

ui::WidgetPtr bound(std::string_view path) {
    const WidgetDesc* desc = state().widget.at(path);
    return desc ? desc->obj : nullptr;
}

NodePtr mask(int which) {
    if (which < 1 || which > 2) return nullptr;
    // Numbers run from 1, the array from 0; a mask already freed gives null.
    return state().masks[which - 1].lock();
}

void reset() {
    PlotState& s = state();
    // Cancelled before the group is destroyed; the fresh state then also restores the default
    // video path and generation 0.
    if (s.timers) s.timers->cancelAll();
    s.timers.reset();
    s = PlotState{};
}

TAVO_RESET(reset);

}  // namespace scene::guidePlot
