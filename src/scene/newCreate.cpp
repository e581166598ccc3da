/*
 * Runs the character creation screen as a chain of steps named in state.step: opening, sex,
 * leaving sex, name, leaving name, creating, done. create plays runOpening, which leads to the sex
 * step or, for a user record flagged isCreateChar, straight to sendCreation. A confirmed name
 * passes the word filter, then goes out with setInitUserNameAndSex; its success leads to
 * sendCreation, and the created event ends the screen in onCreated. Everything shares one Screen.
 * Delayed callbacks carry the generation they began in and stop once exit has raised it, while
 * taps and answers also check the step they belong to.
 */
#include "scene/newCreate.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "client/AudioEngine.h"
#include "client/bridge.h"
#include "client/globals.h"
#include "client/popup.h"
#include "client/umeng.h"
#include "logic/video.h"
#include "common/system/core.h"
#include "logic/init.h"
#include "logic/guideUpload.h"
#include "logic/interface.h"
#include "logic/quillmarch.h"
#include "logic/randomName.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/host/host.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/kit.h"
#include "scene/newCreateExtras.h"
#include "scene/tool.h"

namespace scene::newCreate {

namespace {

namespace engine = platform::engine;
namespace action = platform::engine::action;
namespace core = common::system::core;
namespace face = logic::interface;
using tool::WidgetDesc;

constexpr const char* kCreatedEvent = "ON_CREATECHAR_SUCCEED";
constexpr const char* kSexTitle = "create/text01.png";
constexpr const char* kNameTitle = "create/text02.png";
constexpr const char* kRandomUp = "create/suiji01.png";
constexpr const char* kRandomDown = "create/suiji02.png";
constexpr const char* kSureUp = "create/quereng01.png";
constexpr const char* kSureDown = "create/quereng02.png";
// The first row is for "nan" and the second for "nv"; in each, the second picture is the marked
// one.
constexpr const char* kFigures[2][2] = {{"create/nan01.png", "create/nan02.png"},
                                        {"create/nv01.png", "create/nv02.png"}};
// Height gained or lost per tick. It need not divide kTitleHeight evenly, since openTitle and
// closeTitle clamp at their ends.
constexpr int kTitleStep = 5;
// A step's panel stands this far below the screen's middle: its top meets the title strip's lower
// edge in the central frame, on the design height and on a tall screen (frame and strip raised).
constexpr double kStepRaise = 180;
constexpr double kPanelOffsetX = 7;

// One instance serves each opening of the screen in turn. exit puts the other fields back but only
// raises generation, so a callback of a closed screen does not match the next one.
struct Screen {
    State state;
    NodePtr this_;
    WidgetDesc widget;
    kit::ScreenLife life;
    engine::TimerHandle titleTimer = 0;
    double titleHeight = 0;
    std::uint64_t generation = 0;  // answers that come after the screen closed are dropped
    kit::Request name;      // setInitUserNameAndSex
    kit::Request creation;  // createCharacterV2
};

Screen& screen() {
    static Screen s;
    return s;
}

ui::WidgetPtr need(std::string_view path) { return kit::need(screen().widget, path); }

double screenHeight() { return globals::state().Screen.height; }

// ---- the tree -----------------------------------------------------------------------------------

void onSexArea(int sex, const backList::TouchArgs& args);
void onRandom(const backList::TouchArgs& args);
void onSure(const backList::TouchArgs& args);
void retryCreation();

WidgetDesc area(std::function<void(const backList::TouchArgs&)> fn) {
    return WidgetDesc::of("Layout").func(backList::makeHandler(std::move(fn)));
}

// Three touch areas cover each figure and all act alike. sexAreas lists the same paths and has to
// follow a change here.
WidgetDesc figure(const std::string& name, int sex) {
    WidgetDesc desc = WidgetDesc::of("ImageView");
    for (int i = 1; i <= 3; ++i) {
        desc.add(name + "_" + std::to_string(i),
                 area([sex](const backList::TouchArgs& args) { onSexArea(sex, args); }));
    }
    return desc;
}

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add(
        "zhezhao_panel",
        WidgetDesc::of("Layout")
            .add("zhezhao", WidgetDesc::of("ImageView"))
            .add("head_panel",
                 WidgetDesc::of("Layout")
                     .add("head", WidgetDesc::of("ImageView"))
                     .add("dialog_bg",
                          WidgetDesc::of("ImageView").add("dialog", WidgetDesc::of("Label")))));
    // The tap on the centre is bound from the start but works only while touch is enabled, which
    // creationReopens does and create and sendCreation undo.
    root.add("center", WidgetDesc::of("Layout")
                           .func(kit::onRelease(retryCreation))
                           .add("panel", WidgetDesc::of("ImageView"))
                           .add("title_panel",
                                WidgetDesc::of("Layout").add("title", WidgetDesc::of("ImageView")))
                           .add("flash", WidgetDesc::of("ImageView"))
                           .add("panel_pos", WidgetDesc::of("Widget")));
    root.add("sex",
             WidgetDesc::of("Layout").add("nan", figure("nan", 1)).add("nv", figure("nv", 2)));
    WidgetDesc random = WidgetDesc::of("ImageView");
    // The numbers of areas, three here and four for sure, must match the paths in nameAreas.
    for (int i = 1; i <= 3; ++i) random.add("random_" + std::to_string(i), area(onRandom));
    WidgetDesc sure = WidgetDesc::of("ImageView");
    for (int i = 1; i <= 4; ++i) sure.add("sure_" + std::to_string(i), area(onSure));
    root.add("name", WidgetDesc::of("Layout")
                         .add("text_input",
                              WidgetDesc::of("ImageView").add("text", WidgetDesc::of("Label")))
                         .add("random", std::move(random))
                         .add("sure", std::move(sure)));
    extras::addToTree(root);
    root.add("light", WidgetDesc::of("ImageView"));
    return root;
}

const std::vector<std::string>& sexAreas() {
    static const std::vector<std::string> paths = {"sex/nan/nan_1", "sex/nan/nan_2",
                                                   "sex/nan/nan_3", "sex/nv/nv_1",
                                                   "sex/nv/nv_2",   "sex/nv/nv_3"};
    return paths;
}

const std::vector<std::string>& nameAreas() {
    static const std::vector<std::string> paths = {
        "name/random/random_1", "name/random/random_2", "name/random/random_3", "name/sure/sure_1",
        "name/sure/sure_2",     "name/sure/sure_3",     "name/sure/sure_4"};
    return paths;
}

}  // namespace

// A step's areas are on only from the end of its pop-in to the start of leaveStep, so taps on
// moving elements do not reach the handlers.
void setTouches(const std::vector<std::string>& paths, bool flag) {
    for (const std::string& path : paths) {
        if (const ui::WidgetPtr widget = need(path)) widget->setTouchEnabled(flag);
    }
}

void setImage(std::string_view path, const std::string& texture) {
    if (const auto image = kit::needAs<ui::ImageView>(screen().widget, path)) {
        image->loadTexture(texture);
    }
}

// ---- shared step animations ---------------------------------------------------------------------

namespace {

// The height is kept in the screen as well as on the strip, because the title timers count on from
// the stored value.
void setTitleHeight(double height) {
    screen().titleHeight = height;
    if (const ui::WidgetPtr strip = need("center/title_panel")) {
        strip->setContentSize(strip->contentSize().width, height);
    }
}

// A handle of 0 means no timer, so stopping twice does nothing. The timers also call this from
// their own callback when they reach the end.
void stopTitle() {
    Screen& s = screen();
    if (s.titleTimer != 0) s.life.timers.cancel(s.titleTimer);
    s.titleTimer = 0;
}

}  // namespace

// The strip opens about its middle line, one step a frame.
void openTitle(const std::string& texture) {
    setImage("center/title_panel/title", texture);
    // A closing that still runs would pull the height the other way on each tick, so it has to
    // stop before this one starts.
    stopTitle();
    setTitleHeight(0);
    screen().titleTimer = screen().life.every(
        [](double) {
            const double height = std::min(screen().titleHeight + kTitleStep, kTitleHeight);
            setTitleHeight(height);
            if (height >= kTitleHeight) stopTitle();
        },
        0);
}

void closeTitle() {
    stopTitle();
    // The first tick takes 5 away before it draws, so starting at kTitleHeight + 4 makes the first
    // height shown kTitleHeight - 1. Closing starts from there even if the strip had not fully
    // opened.
    screen().titleHeight = kTitleHeight - 1 + kTitleStep;
    screen().titleTimer = screen().life.every(
        [](double) {
            const double height = std::max(screen().titleHeight - kTitleStep, 0.0);
            setTitleHeight(height);
            if (height <= 0) stopTitle();
        },
        0);
}

// Waits, overshoots to 1.2 in 0.2 seconds, settles at 1 and then calls then. With a null node
// nothing runs, then included.
void popIn(const ui::WidgetPtr& node, double delay, std::function<void()> then) {
    if (!node) return;
    std::vector<engine::ActionPtr> steps = {action::delay(delay), action::scaleTo(0.2, 1.2),
                                            action::scaleTo(0.01, 1)};
    if (then) steps.push_back(action::callFunc(std::move(then)));
    node->runAction(action::sequence(std::move(steps)));
}

// Takes 0.3 seconds after its delay, so with a delay of 0.1 the callback comes at 0.4.
void popOut(const ui::WidgetPtr& node, double delay, std::function<void()> then) {
    if (!node) return;
    std::vector<engine::ActionPtr> steps = {action::delay(delay), action::scaleTo(0.1, 1.2),
                                            action::scaleTo(0.2, 0)};
    if (then) steps.push_back(action::callFunc(std::move(then)));
    node->runAction(action::sequence(std::move(steps)));
}

// The step's elements at scale 0 and its panel over the central frame's anchor.
void placeStep(const std::string& panel, const std::vector<std::string>& elements) {
    // popIn scales from the present size. Without this the elements would stand at full size
    // during its delay.
    for (const std::string& element : elements) {
        if (const ui::WidgetPtr widget = need(panel + "/" + element)) widget->setScale(0);
    }
    const ui::WidgetPtr step = need(panel);
    const ui::WidgetPtr anchor = need("center/panel_pos");
    if (!step || !anchor || !screen().this_) return;
    // The screen's root is not scaled or turned: a world x less the root's is an x on it.
    const double x = anchor->worldTransform().apply({0, 0}).x - screen().this_->worldTransform().tx;
    // An anchor at world x 320 with the root at 0 gives x 327, and a screen 960 high gives y 480 -
    // 180 = 300.
    step->setPosition(x + kPanelOffsetX, screenHeight() / 2 - kStepRaise);
}

namespace {

// element is a name below the step's panel and delay the seconds before it pops out.
struct Leaving {
    std::string element;
    double delay;
};

// The step's touch areas stop, the title closes, the elements pop out; after the last the panel
// is parked and next runs.
void leaveStep(const std::string& panel, const std::vector<std::string>& areas,
               const std::vector<Leaving>& elements, std::function<void()> next) {
    // Switched off before the animation, so a tap on an element that is on its way out cannot
    // choose or confirm again.
    setTouches(areas, false);
    closeTitle();
    const std::uint64_t generation = screen().generation;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        std::function<void()> then;
        // Only the last element carries the continuation, so it needs the longest delay: with 0,
        // 0.05 and 0.1 the elements are gone at 0.3, 0.35 and 0.4 seconds. An empty list would not
        // reach next at all.
        if (i + 1 == elements.size()) {
            then = [panel, next, generation] {
                if (screen().generation != generation) return;
                if (const ui::WidgetPtr step = need(panel)) step->setPosition(kParkedX, 0);
                if (next) next();
            };
        }
        popOut(need(panel + "/" + elements[i].element), elements[i].delay, std::move(then));
    }
}

// ---- the sex step -------------------------------------------------------------------------------

void markSex(int sex) {
    // Both pictures are set each time, so marking one figure also unmarks the other.
    setImage("sex/nan", kFigures[0][sex == 1 ? 1 : 0]);
    setImage("sex/nv", kFigures[1][sex == 2 ? 1 : 0]);
}

void onSexArea(int sex, const backList::TouchArgs& args) {
    if (args.event != "releaseUp" || screen().state.step != "sex") return;
    // Stored and marked before the question is asked. Cancelling leaves the mark in place, and a
    // tap on the other figure replaces it.
    screen().state.selectSex = sex;
    markSex(sex);
    popup::MessageBox box;
    box.okStr = "确认";
    box.cancelStr = "返回";
    const std::uint64_t generation = screen().generation;
    box.okFunc = [generation] {
        // The box can still be up after the screen or the step has gone, so both are tested again.
        // Changing the step right after makes a second confirm do nothing.
        if (screen().generation != generation || screen().state.step != "sex") return;
        screen().state.step = "leaving sex";
        extras::hideBubble();
        // "nan" is listed last with the longer delay, so the name step starts when both figures
        // are gone.
        leaveStep("sex", sexAreas(), {{"nv", 0}, {"nan", 0.1}}, startNameStep);
    };
    popup::messageBox("确认选择" + sexName(sex) + "吗?", std::move(box));
}

// ---- the name step ------------------------------------------------------------------------------

void setLabel(const std::string& text) {
    if (const ui::WidgetPtr label = need("name/text_input/text")) label->setText(text);
}

void setLabelShown(bool shown) {
    if (const ui::WidgetPtr label = need("name/text_input/text")) label->setVisible(shown);
}

std::string labelText() {
    const ui::WidgetPtr label = need("name/text_input/text");
    return label ? label->text() : std::string();
}

// Runs for any event of the box. The label copies the text but is shown only while the box is
// empty, and isEditing tells onSure which of the two to read.
void onInputEvent(const std::string& event, ui::EditBox& box) {
    State& st = screen().state;
    if (box.text().empty()) {
        // Once opened and emptied, the prompt does not come back.
        box.setPlaceHolder("");
        st.isEditing = false;
        setLabelShown(true);
    } else {
        st.isEditing = true;
        setLabelShown(false);
    }
    setLabel(box.text());
    // Checked only at "return", so text still being typed can be longer; onSure checks the length
    // again for a confirm that comes earlier.
    if (event == "return" && countCharacters(box.text()) > kMaxNameLength) {
        popup::messageBox(kTooLongOnReturnText);
        const std::string cut = cutCharacters(box.text(), kMaxNameLength);
        box.setText(cut);
        setLabel(cut);
    }
}

void buildTextInput() {
    State& st = screen().state;
    const ui::WidgetPtr field = need("name/text_input");
    if (!field) return;
    // The box starts hidden, and the first tap on the field brings it up in place of the label.
    st.textInput = addNameBox(field, 15, kMaxNameLength, false, onInputEvent);
    // The field is not among nameAreas, so setTouches leaves it alone and it is enabled here once.
    field->setTouchEnabled(true);
    field->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        State& state = screen().state;
        if (event != ui::TouchEvent::releaseUp || !state.textInput) return;
        setLabelShown(false);
        state.textInput->setVisible(true);
        state.textInput->openKeyboard();
        // Set at the tap, so onSure reads the box even if no input event has come yet.
        state.isEditing = true;
    });
}

// One confirm makes two requests in turn: filterOut covers the word filter and name the server
// call after it. Random and confirm are ignored during both, so neither can replace or resend a
// name under way.
bool requestOut() { return screen().state.filterOut || kit::waiting(screen().name); }

// Both are set because onSure may read either one, depending on isEditing.
void putName(const std::string& text) {
    if (screen().state.textInput) screen().state.textInput->setText(text);
    setLabel(text);
}

void onRandom(const backList::TouchArgs& args) {
    if (args.event == "pushDown") setImage("name/random", kRandomDown);
    if (args.event == "cancelUp") setImage("name/random", kRandomUp);
    if (args.event != "releaseUp") return;
    setImage("name/random", kRandomUp);
    if (requestOut()) {
        core::print("newCreate: a name request is out; random ignored");
        return;
    }
    putName(logic::randomName::chineseName(screen().state.selectSex));
}

void onFilterAnswer(std::uint64_t generation, const std::optional<Json>& reply) {
    Screen& s = screen();
    // A reply meant for a closed screen must not clear the flag of a newer one.
    if (s.generation != generation) return;
    // Cleared ahead of the checks, so each early return below leaves the player able to confirm
    // again. When the name is sent, the request itself takes over as the guard.
    s.state.filterOut = false;
    if (!reply) return;  // the connection box has shown; another confirm tries again
    const std::optional<std::string> text =
        logic::quillmarch::filteredText(reply->value("paras", Json()));
    if (!logic::quillmarch::succeeded(*reply)) {
        popup::messageBox(logic::quillmarch::errorText(*reply));
        return;
    }
    // The comparison is with the text "true"; a JSON boolean true would not count as passed.
    if (reply->value("result", Json()) == Json("true")) {
        // What goes to the server is the filter's text, not the typed name, so without that text
        // there is nothing to send.
        if (!text || text->empty()) {
            core::print("newCreate: the word filter passed the name without its text; not sent");
            return;
        }
        const int sex = s.state.selectSex;
        kit::send(s.name, "setInitUserNameAndSex",
                  [&text, sex] { core::call(face::setInitUserNameAndSex, *text, sex); });
        return;
    }
    popup::messageBox(kFilteredText);
    // Without a text of its own the filter leaves the typed name in place.
    if (text) putName(*text);
}

void onSure(const backList::TouchArgs& args) {
    if (args.event == "pushDown") setImage("name/sure", kSureDown);
    if (args.event == "cancelUp") setImage("name/sure", kSureUp);
    if (args.event != "releaseUp") return;
    setImage("name/sure", kSureUp);
    State& st = screen().state;
    if (requestOut()) {
        core::print("newCreate: a name request is out; confirm ignored");
        return;
    }
    const std::string name = st.isEditing && st.textInput ? st.textInput->text() : labelText();
    // The prompt is turned away like an empty name, so it cannot be sent as one.
    if (name.empty() || name == kPrompt) {
        popup::messageBox(kNoNameText);
        return;
    }
    if (countCharacters(name) > kMaxNameLength) {
        popup::messageBox(kTooLongText);
        // The shortened name is only put back on the screen; the player has to confirm it.
        putName(cutCharacters(name, kMaxNameLength));
        return;
    }
    // Set before the call. If the reply came within it, setting the flag afterwards would leave
    // the buttons blocked.
    st.filterOut = true;
    const std::uint64_t generation = screen().generation;
    logic::quillmarch::msgFilterReply(name, [generation](const std::optional<Json>& reply) {
        onFilterAnswer(generation, reply);
    });
}

// ---- the creation -------------------------------------------------------------------------------

void retryCreation() {
    // creationRefused is set by creationReopens and cleared by sendCreation, so several quick taps
    // send one request.
    if (!screen().state.creationRefused || kit::waiting(screen().creation)) return;
    sendCreation();
}

// The creation went unanswered or was refused: a tap on the central frame sends it again.
void creationReopens() {
    Screen& s = screen();
    // Runs as the request's reopen callback. A screen that has closed or already reached "done" is
    // left alone.
    if (!s.this_ || s.state.step != "creating") return;
    s.state.creationRefused = true;
    if (const ui::WidgetPtr center = need("center")) center->setTouchEnabled(true);
}

void onCreated() {
    Screen& s = screen();
    State& st = s.state;
    // The first created event marks the step, so a repeated one does not report or change the
    // scene again.
    if (st.step == "done") return;
    st.step = "done";
    // The event serves as the answer to createCharacterV2, so the request is settled here.
    kit::answered(s.creation);
    const logic::userdata::UserInfoRecord& info = logic::userdata::data().UserInfo;
    const Json id = info.record.value("id", Json());
    // The guide reports run in order: 3 when the opening leads to the sex step, 4 when the
    // creation is sent, 5 here.
    logic::guideUpload::uploadGuide(5);
    umeng::umengUserLevel(1);
    handler::init::sendSDKEvent("createRole");
    umeng::umengUserInfo(id, info.record.value("sex", Json()), 0, handler::init::getPlatform());
    extras::onCreationAnswer();
    const std::uint64_t generation = s.generation;
    // Tests the generation again, because a video or the half-second flash can lie between the
    // event and this call.
    const auto leave = [generation] {
        if (screen().generation != generation) return;
        video::stopVideo();
        if (platform::host::C_platform() == "Android") bridge::setVideoSize(false, 0, 40, 640, 480);
        if (screen().this_) screen().this_->setVisible(false);
        popup::changeScene(popup::SceneType::newGuide);
    };
    const auto flash = [generation, leave] {
        if (screen().generation != generation) return;
        const ui::WidgetPtr light = need("light");
        // Without the light widget the scene changes at once, so a missing picture does not hold
        // the player here.
        if (!light) {
            leave();
            return;
        }
        light->stopAllActions();
        light->setScale(0);
        light->runAction(action::sequence({action::scaleTo(0.5, 4), action::callFunc(leave)}));
    };
    // With the intro videos on, the after-creation video plays first and its end runs the flash.
    if (!extras::playAfterCreation(flash)) flash();
}

}  // namespace

const State& state() { return screen().state; }

// Only 2 gives the female word; 1 and any other number give the male one.
std::string sexName(int sex) { return sex == 2 ? "女性" : "男性"; }


std::shared_ptr<ui::EditBox> addNameBox(const ui::WidgetPtr& field, double fontSize, int maxLength,
                                        bool visible, ui::EditBoxListener listener) {
    auto box = ui::EditBox::create({300, 40}, "Image/empty.png", "textInput");
    box->setAnchorPoint(0.5, 0.5);
    box->setPosition(0, 0);
    box->setFont(globals::state().DEFAULT_FONT, fontSize);
    box->setFontColor({255, 255, 255});
    box->setReturnType(ui::KeyboardReturnType::done);
    box->setMaxLength(maxLength);
    box->setPlaceHolder(kPrompt);
    box->setText("");
    box->setVisible(visible);
    // Registered last, so nothing done while setting up the box can reach the listener.
    box->registerScriptEditBoxHandler(std::move(listener));
    field->addChild(box);
    return box;
}

// Counts UTF-8 characters by the width their lead byte announces: "a中" is 1 + 3 bytes and counts
// 2. A byte that fits no pattern counts as one, so the loop moves on with any input.
std::size_t countCharacters(std::string_view text) {
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t width = 1;
        if (lead >= 0xF0 && lead <= 0xF7) {
            width = 4;
        } else if (lead >= 0xE0) {
            // Lead bytes from 0xF8 up also land here and get width 1, as does a stray continuation
            // byte, which matches none of the branches.
            width = lead <= 0xEF ? 3 : 1;
        } else if (lead >= 0xC0) {
            width = 2;
        }
        // A lead byte whose continuation bytes are missing counts one by itself.
        for (std::size_t k = 1; k < width; ++k) {
            // The length is tested first, so text cut inside a character is not read past its end.
            // The bytes E4 B8 alone count 2.
            if (at + k >= text.size() ||
                (static_cast<unsigned char>(text[at + k]) & 0xC0u) != 0x80u) {
                width = 1;
                break;
            }
        }
        at += width;
        ++count;
    }
    return count;
}

// Cuts between characters, so "a中b" cut to 2 keeps 4 bytes. Text with fewer characters comes back
// whole.
std::string cutCharacters(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t kept = 0; kept < count && at < text.size(); ++kept) {
        const std::size_t rest = text.size() - at;
        // The width of the next character as countCharacters reads it.
        std::size_t width = 1;
        // Runs from wide to narrow, because a lead byte alone also counts as one. For "中b" 4 bytes
        // count 2 and 3 bytes count 1, so the width is 3; if no width fits, it stays 1.
        for (std::size_t w = std::min<std::size_t>(4, rest); w > 1; --w) {
            if (countCharacters(text.substr(at, w)) == 1) {
                width = w;
                break;
            }
        }
        at += width;
    }
    return std::string(text.substr(0, at));
}

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module;
    module.path = "scene/newCreate";
    module.create = create;
    module.exit = exit;
    return module;
}

NodePtr create() {
    Screen& s = screen();
    // Closing the earlier screen also raises the generation, so its pending callbacks fall away.
    if (s.this_) exit();
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget);
    s.life.attach(s.this_);
    s.life.listen(kCreatedEvent, [](const std::vector<Json>&) { onCreated(); });
    // No tap handler accepts this step, so nothing can be chosen until the opening has run.
    s.state.step = "opening";

    // Hidden until runOpening shows it, and closed to taps until a creation has to be sent again.
    if (const ui::WidgetPtr center = need("center")) {
        center->setVisible(false);
        center->setTouchEnabled(false);
    }
    if (screenHeight() > kDesignHeight) {
        for (const char* path : {"center", "zhezhao_panel/head_panel"}) {
            if (const ui::WidgetPtr widget = need(path)) {
                widget->setPosition(widget->position().x, widget->position().y + kTallScreenRaise);
            }
        }
    }
    if (const ui::WidgetPtr strip = need("center/title_panel")) {
        // With the anchor at half height the strip grows both up and down. The raise by half the
        // full height goes with that change of anchor.
        strip->setAnchorPoint(0, 0.5);
        strip->setPosition(strip->position().x, strip->position().y + kTitleHeight / 2);
        setTitleHeight(0);
    }
    for (const char* panel : {"sex", "name"}) {
        if (const ui::WidgetPtr widget = need(panel))
            widget->setPosition(kParkedX, screenHeight() / 2);
    }
    setTouches(sexAreas(), false);
    setTouches(nameAreas(), false);
    extras::onOpen(screenHeight() > kDesignHeight);

    // A flagged record skips the sex and name steps; sendCreation then takes the sex from the
    // record.
    if (logic::userdata::data().UserInfo.flag("isCreateChar")) {
        runOpening(sendCreation);
    } else {
        runOpening(startSexStep);
        logic::guideUpload::uploadGuide(3);
    }
    AudioEngine::stopMusic();
    // An empty stack: the back key leaves the app, or works an open dialog's cancel.
    backList::setBackScene(nullptr, true);
    return s.this_;
}

// The delays add up: the mask moves at 0.1 seconds, the centre grows at 0.2, the flash starts at
// 0.4 when the centre has its full size, and step runs at 0.5.
void runOpening(std::function<void()> step) {
    Screen& s = screen();
    if (!s.state.textInput) buildTextInput();
    if (const ui::WidgetPtr center = need("center")) center->setScale(0.1);
    if (const ui::WidgetPtr head = need("zhezhao_panel/head_panel")) head->setOpacity(0);
    if (!s.this_) return;
    const std::uint64_t generation = s.generation;
    // Tested at each stage, because the screen can close between any two of them.
    const auto live = [generation] { return screen().generation == generation; };
    s.this_->runAction(action::sequence({
        action::delay(0.1),
        action::callFunc([live] {
            if (!live()) return;
            const ui::WidgetPtr mask = need("zhezhao_panel/zhezhao");
            const ui::WidgetPtr panel = need("zhezhao_panel");
            if (mask && panel) {
                mask->runAction(
                    action::moveTo(0.1, {mask->position().x, panel->contentSize().height}));
            }
        }),
        action::delay(0.1),
        action::callFunc([live] {
            if (!live()) return;
            if (const ui::WidgetPtr center = need("center")) {
                center->setVisible(true);
                center->runAction(action::scaleTo(0.2, 1));
            }
        }),
        action::delay(0.2),
        action::callFunc([live] {
            if (!live()) return;
            if (const ui::WidgetPtr flash = need("center/flash")) {
                flash->runAction(action::repeatForever(
                    action::sequence({action::fadeIn(0.8), action::fadeOut(0.8)})));
            }
        }),
        action::delay(0.1),
        action::callFunc([live, step = std::move(step)] {
            if (live() && step) step();
        }),
    }));
}

void startSexStep() {
    Screen& s = screen();
    s.state.step = "sex";
    placeStep("sex", {"nan", "nv"});
    openTitle(kSexTitle);
    popIn(need("sex/nan"), 0);
    const std::uint64_t generation = s.generation;
    // The second figure ends at 0.1 + 0.2 + 0.01 = 0.31 seconds, after the first, so the areas
    // come on when both are in place.
    popIn(need("sex/nv"), 0.1, [generation] {
        if (screen().generation == generation) setTouches(sexAreas(), true);
    });
}

void startNameStep() {
    Screen& s = screen();
    s.state.step = "name";
    placeStep("name", {"text_input", "random", "sure"});
    openTitle(kNameTitle);
    popIn(need("name/text_input"), 0);
    popIn(need("name/random"), 0.05);
    const std::uint64_t generation = s.generation;
    // This button has the longest delay, so its end is also the end of the other two.
    popIn(need("name/sure"), 0.1, [generation] {
        if (screen().generation == generation) setTouches(nameAreas(), true);
    });
}

// Reached in three ways: from the opening, after the name step and from retryCreation. It
// therefore resets the step, the refusal and the centre's touch itself.
void sendCreation() {
    Screen& s = screen();
    State& st = s.state;
    st.step = "creating";
    st.creationRefused = false;
    if (const ui::WidgetPtr center = need("center")) center->setTouchEnabled(false);
    const logic::userdata::UserInfoRecord& info = logic::userdata::data().UserInfo;
    logic::guideUpload::setCharId(info.record.value("id", Json()));
    logic::guideUpload::uploadGuide(4);
    // A sex in the user record replaces the one chosen on the screen; without one the chosen value
    // stands.
    if (const std::optional<std::int64_t> sex = info.numberIf("sex")) {
        st.selectSex = static_cast<int>(*sex);
    }
    // Set before sending, so it is in place whenever the request fails.
    s.creation.reopen = creationReopens;
    const int sex = st.selectSex, nature = st.selectNature;
    kit::send(s.creation, "createCharacterV2",
              [sex, nature] { core::call(face::createCharacterV2, sex, 1, nature); });
}

void exit() {
    Screen& s = screen();
    // Raised first, so a callback set off by the teardown below already counts as out of date.
    ++s.generation;
    // Must come before life.exit, since it cancels the timer through life.
    stopTitle();
    kit::exit(s.name);
    kit::exit(s.creation);
    extras::exit();
    s.life.exit();
    tool::cleanWidgetRef(s.widget);
    if (s.this_) s.this_->removeFromParent();
    s.this_ = nullptr;
    s.widget = WidgetDesc{};
    // Also lets go of the edit box and puts the step back to its default, which the step checks
    // elsewhere rely on.
    s.state = State{};
    s.titleHeight = 0;
}

void onSetInitNameSucceed(const Json&) {
    Screen& s = screen();
    // Settled before the step is tested, so a late answer still frees the request.
    kit::answered(s.name);
    if (!s.this_ || s.state.step != "name") {
        core::print("newCreate: a name answer with no name step open; ignored");
        return;
    }
    s.state.step = "leaving name";
    if (s.state.textInput) s.state.textInput->endEditing();
    // "sure" goes last with the longest delay, and its end sends the creation.
    leaveStep("name", nameAreas(), {{"text_input", 0}, {"random", 0.05}, {"sure", 0.1}},
              sendCreation);
}

// The step stays "name", so the player can confirm again once the request no longer waits.
void onSetInitNameFailed() { kit::refused(screen().name); }

void onSetInitNameUnreadable() { kit::unreadable(screen().name); }

void onCreateCharFailed() { kit::refused(screen().creation); }

// The same object that state() shows as const, so a change made through it acts on the running
// screen.
State& editState() { return screen().state; }
kit::ScreenLife& life() { return screen().life; }
std::uint64_t generation() { return screen().generation; }

NodePtr root() { return screen().this_; }

ui::WidgetPtr bound(std::string_view path) { return need(path); }

void reset() {
    exit();
    // Has to follow exit, which raises the number.
    screen().generation = 0;
}

TAVO_RESET(reset);

}  // namespace scene::newCreate
