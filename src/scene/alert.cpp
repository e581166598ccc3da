/*
 * Runs one modal box at a time and, apart from it, keeps one notice as plain data. create fills
 * the shared AlertState, loads the layout, attaches it to the scene and puts the cancel handler on
 * the back stack; a press reaches onOk or onCancel, which run the caller's action and then usually
 * exit. The file's private helpers find widgets by path in the state's tree, so they work only
 * once the layout is loaded into it. putUp, takeDown, coverScreen and onEnter get what they work
 * on as parameters, so other boxes can use them with their own state. The notice functions touch
 * no widgets: createNotice stores and prints a record, and the press functions run its actions.
 */
#include "scene/alert.h"
#include "platform/resets.h"

#include <utility>

#include "client/AudioEngine.h"
#include "scene/color.h"
#include "common/system/core.h"
#include "client/globals.h"
#include "scene/backList.h"
#include "scene/buyDiamond.h"
#include "scene/sceneManager.h"

namespace scene::alert {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr int kZOrder = kBoxZOrder;
// A button label wider than this drops to the smaller size.
constexpr double kLabelWidth = 130;
constexpr double kSmallLabelSize = 30;
constexpr int kInputLength = 40;

WidgetDesc buttonDesc(const backList::backHandler& handler) {
    WidgetDesc button = WidgetDesc::of("Button").func(handler);
    button._textAnchorY = 1;
    return button.add("img", WidgetDesc::of("ImageView")).add("label", color::alertBtnTextColor());
}

// Other touch phases are dropped here, so an action runs once the finger is lifted and not on the
// press itself.
backList::backHandler onRelease(void (*action)()) {
    return backList::makeHandler([action](const backList::TouchArgs& args) {
        if (args.event == "releaseUp") action();
    });
}

struct AlertState {
    // Null means that no box is open; the functions that act on the open box test this first.
    NodePtr root;  // `this`
    WidgetDesc widget;
    Action okFunc;
    Action cancelFunc;
    bool myExit = false;
    bool input = false;
    std::shared_ptr<ui::EditBox> textInput;
    std::optional<core::TimerHandle> alertHandler;
    std::uint64_t opened = 0;  // which box is open, counting every create
    // Kept in the state so that the button, setBackScene and removeList all get the same handler.
    backList::backHandler cancelHandler = onRelease(onCancel);
    backList::backHandler okHandler = onRelease(onOk);
    std::optional<Notice> notice;
    sceneManager::SubSceneModule module{nullptr, [] { exit(); }};
};

AlertState& state() {
    static AlertState s;
    return s;
}

bool given(const std::optional<std::string>& label) { return label && !label->empty(); }

// Tests the UTF-8 pattern of a three-byte character: a lead byte 1110xxxx and two bytes 10xxxxxx.
// It reads text[at] to text[at + 2] without a bounds check, so the caller must have checked the
// length.
bool isThreeByteCharacter(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    return (byte(0) & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80;
}

WidgetDesc treeOf(const AlertState& s) {
    WidgetDesc panel = WidgetDesc::of("ImageView");
    panel.add("tital", WidgetDesc::of("Label"))
        .add("label", WidgetDesc::of("Label"))
        .add("cancel_btn", buttonDesc(s.cancelHandler))
        .add("ok_btn", buttonDesc(s.okHandler))
        .add("text_input", WidgetDesc::of("ImageView").add("nameTxt", WidgetDesc::of("Label")))
        .add("warn", WidgetDesc::of("Label"));
    return WidgetDesc::root().add("layout", WidgetDesc::of("ImageView")).add("alert_bg", panel);
}

// Answers null both for a path that is not in the tree and for an entry with no widget bound. The
// pointer does not own the widget, so it must not be kept past exit.
ui::Widget* widgetAt(const char* path) {
    WidgetDesc* node = state().widget.at(path);
    return node ? node->obj.get() : nullptr;
}

void hideButton(const char* path) {
    if (ui::Widget* button = widgetAt(path)) {
        button->setVisible(false);
        button->setTouchEnabled(false);
    }
}

// The one button left moves to the middle between the two buttons' places.
void centreButton(const char* path) {
    // Both places count, including that of the hidden button, which hideButton leaves where it
    // was. With the buttons at x = 170 and x = 470, the remaining one moves to 320.
    ui::Widget* ok = widgetAt("alert_bg/ok_btn");
    ui::Widget* cancel = widgetAt("alert_bg/cancel_btn");
    ui::Widget* button = widgetAt(path);
    if (!ok || !cancel || !button) return;
    button->setPosition((ok->position().x + cancel->position().x) / 2, button->position().y);
}

void showButtonLabel(const std::string& button, const std::string& text) {
    WidgetDesc* label = state().widget.at(button + "/label");
    if (!label || !label->obj) return;
    // The text is set before the width is measured, with the blank from countStr included, since
    // that blank can push a label over the limit.
    setButtonLabel(*label, countStr(text));
    if (label->obj->contentSize().width > kLabelWidth) {
        // The shadow is a separate label and has to shrink along with the text, or the two would
        // no longer line up.
        for (ui::Widget* each : {label->obj.get(), label->shadow.lock().get()}) {
            if (auto* text = dynamic_cast<ui::Label*>(each)) text->setFontSize(kSmallLabelSize);
        }
    }
    // The caption takes the place of the picture inside the button.
    if (ui::Widget* picture = widgetAt((button + "/img").c_str())) picture->setVisible(false);
}

void initEditBox() {
    AlertState& s = state();
    ui::Widget* field = widgetAt("alert_bg/text_input");
    if (!field) return;
    const auto box = ui::EditBox::create({360, 56}, "Image/empty.png", "editBox");
    box->setAnchorPoint(0.5, 0.5);
    box->setPosition(field->pointFromCorner(field->contentSize().width / 2,
                                             field->contentSize().height / 2));
    box->setFont(globals::state().DEFAULT_FONT, 30);
    box->setFontColor({255, 255, 255});
    box->setReturnType(ui::KeyboardReturnType::done);
    box->setMaxLength(kInputLength);
    box->setPlaceHolder("");
    box->setText("");
    field->addChild(box);
    s.textInput = box;
    if (ui::Widget* name = widgetAt("alert_bg/text_input/nameTxt")) name->setText("");
    // The listener stays on the field, so it holds the edit box weakly and does not prolong its
    // life; a tap after the edit box is gone does nothing.
    const std::weak_ptr<ui::EditBox> weak = box;
    field->setTouchEnabled(true);
    field->addTouchEventListener([weak](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        if (const auto held = weak.lock()) held->openKeyboard();
    });
}

}  // namespace

// The length is counted in bytes: "确认" has 6 and gets a blank after byte 3, while "购买钻石" has 12
// and is returned unchanged.
std::string countStr(const std::string& label) {
    // Only two whole three-byte characters: a Latin label of six letters stays as it is.
    if (label.size() != 6 || !isThreeByteCharacter(label, 0) || !isThreeByteCharacter(label, 3))
        return label;
    return label.substr(0, 3) + " " + label.substr(3);
}

void coverScreen(const NodePtr& dimmer) {
    if (!dimmer) return;
    const double screenHeight = globals::state().Screen.height;
    const platform::engine::Size size = dimmer->contentSize();
    // Adds the screen's height beyond 960 to the present height: on a screen of 1136 the dimmer
    // grows by 176. The change is relative, so call this once per loaded layout.
    dimmer->setContentSize(size.width, size.height + screenHeight - 960);
    // A box whose root keeps its drawn height stands centred on a taller screen: the dimmer
    // reaches down to the screen's bottom edge from there.
    if (const platform::engine::Node* root = dimmer->parent()) {
        // With a root 960 high on a screen of 1136, the dimmer moves down by 88, half of the
        // difference. A root as high as the screen gives 0 and no move. The dimmer must already
        // hang under its root here.
        const double below = (screenHeight - root->contentSize().height) / 2;
        if (below > 0) dimmer->setPosition(dimmer->position().x, dimmer->position().y - below);
    }
    dimmer->setTouchEnabled(true);
}

void setButtonLabel(WidgetDesc& label, const std::string& text) {
    if (label.obj) label.obj->setVisible(true);
    if (const auto shadow = label.shadow.lock()) shadow->setVisible(true);
    tool::setLabelVal(label, text);
}

NodePtr putUp(const std::string& layout, const std::string& name, WidgetDesc& widget,
              sceneManager::SubSceneModule& module, int z) {
    const NodePtr root = tool::loadWidget(layout, widget);
    root->setName(name);
    // Comes before module.this_ is replaced, while the module still names the earlier root.
    sceneManager::removeSubScene(module);
    module.this_ = root;
    sceneManager::addSubScene(module, z);
    return root;
}

// The arguments are references so that the caller's own root, timer and module are left empty. A
// second call then stops at the null root.
void takeDown(NodePtr& root, WidgetDesc& widget, std::optional<core::TimerHandle>& entrance,
              sceneManager::SubSceneModule& module) {
    if (!root) return;
    if (entrance) core::unSchedule(*entrance);
    entrance.reset();
    tool::cleanWidgetRef(widget);
    root->removeFromParent();
    root = nullptr;
    module.this_ = nullptr;
}

platform::engine::TimerHandle onEnter(const NodePtr& dimmer, const NodePtr& panel) {
    AudioEngine::playEffect("system_13");
    // The timer has to stop itself, but its handle is known only once schedule has returned. The
    // callback therefore shares this slot, which is filled by the assignment below. It stays 0
    // when the dimmer is not an ImageView and no timer starts.
    auto handle = std::make_shared<core::TimerHandle>(0);
    if (auto* picture = dynamic_cast<ui::ImageView*>(dimmer.get())) {
        picture->loadTexture("tvUI/chunbai.png");
        const platform::engine::NodeWeak weak = dimmer;
        auto elapsed = std::make_shared<double>(0);
        *handle = core::schedule(
            [weak, elapsed, handle](double seconds) {
                *elapsed += seconds;
                const NodePtr held = weak.lock();
                // Also ends the timer when the dimmer has been destroyed in the meantime. At 0.5 s
                // the opacity is set to exactly 150, whatever the last frame's step gave.
                if (!held || *elapsed >= 0.5) {
                    if (held) held->setOpacity(150);
                    core::unSchedule(*handle);
                    return;
                }
                // A linear ramp over 0.3 s: at 0.35 s the opacity is 150 * 0.15 / 0.3 = 75. Up to
                // 0.2 s the dimmer's opacity is left untouched.
                if (*elapsed > 0.2) held->setOpacity(150 * (*elapsed - 0.2) / 0.3);
            },
            0);
    }
    if (panel) {
        panel->setScale(1, 0.1);
        tool::effectParam grow;
        grow.time = 0.1;
        grow.scaleX = 1;
        grow.scaleY = 1.3;
        tool::effectParam settle;
        settle.time = 0.01;
        settle.scaleX = 1;
        settle.scaleY = 1;
        tool::createTwoEffet(tool::Effect::scale, grow, tool::Effect::scale, settle, panel);
    }
    return *handle;
}

NodePtr create(const std::string& text, Options options) {
    // Runs before the scene check, so an open box is closed even when this call ends up answering
    // null.
    exit();
    std::string shownText = text;
    // Only this exact text is replaced. The caller's OK action and both captions are overwritten,
    // while a cancel action, title or input flag is kept.
    if (text == "钻石不足") {
        shownText = "老板！钻石不足了呢！需不需要去屯点货?";
        options.okStr = "购买钻石";
        options.cancelStr = "关闭";
        options.okFunc = [] { buyDiamond::create(); };
    }
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    AlertState& s = state();
    s.widget = treeOf(s);
    const NodePtr root = tool::loadWidget("tavo/alert", s.widget);
    root->setName("alert");
    // Decides which buttons remain. With no action and no caption, only OK stays, as a close
    // button; with just a cancel action, only cancel stays, even if an OK caption was given. Every
    // other mix keeps both: with an OK action alone, cancel simply closes the box. This has to
    // follow loadWidget, because the helpers need bound widgets.
    if (!options.okFunc && !options.cancelFunc && !given(options.okStr) &&
        !given(options.cancelStr)) {
        options.okStr = "关闭";
        options.cancelStr = "关闭";
        hideButton("alert_bg/cancel_btn");
        centreButton("alert_bg/ok_btn");
    } else if (!options.okFunc && options.cancelFunc) {
        if (!given(options.cancelStr)) options.cancelStr = "关闭";
        hideButton("alert_bg/ok_btn");
        centreButton("alert_bg/cancel_btn");
    }
    // An empty caption counts as not given and falls back to the default.
    const std::string okLabel = given(options.okStr) ? *options.okStr : "确认";
    const std::string cancelLabel = given(options.cancelStr) ? *options.cancelStr : "返回";

    // One entry per scene however many boxes it opens in turn.
    sceneManager::removeSubScene(s.module);
    s.module.this_ = root;
    sceneManager::addSubScene(s.module, kZOrder);
    s.root = root;
    ++s.opened;
    s.okFunc = std::move(options.okFunc);
    s.cancelFunc = std::move(options.cancelFunc);

    if (ui::Widget* message = widgetAt("alert_bg/label")) message->setText(shownText);
    coverScreen(s.widget.at("layout")->obj);
    showButtonLabel("alert_bg/cancel_btn", cancelLabel);
    showButtonLabel("alert_bg/ok_btn", okLabel);
    if (ui::Widget* title = widgetAt("alert_bg/tital")) {
        if (given(options.title)) {
            title->setText(*options.title);
        } else {
            title->setVisible(false);
        }
    }
    if (ui::Widget* warn = widgetAt("alert_bg/warn")) warn->setVisible(false);
    if (!options.input) {
        if (ui::Widget* field = widgetAt("alert_bg/text_input")) field->setVisible(false);
    } else {
        s.input = true;
        if (ui::Widget* field = widgetAt("alert_bg/text_input")) field->setVisible(true);
        // The edit box takes the place of the message, so the text of an input box is set but not
        // shown.
        if (ui::Widget* message = widgetAt("alert_bg/label")) message->setVisible(false);
        initEditBox();
    }
    s.myExit = options.myExit;

    // The handle is kept so that exit can stop a fade that is still running.
    s.alertHandler = onEnter(s.widget.at("layout")->obj, s.widget.at("alert_bg")->obj);
    backList::setBackScene(s.cancelHandler);
    return root;
}

void exit() {
    AlertState& s = state();
    if (s.root) {
        takeDown(s.root, s.widget, s.alertHandler, s.module);
        // Dropping the actions also releases whatever they captured. onOk and onCancel work on
        // their own copies, so an action may call exit while it runs.
        s.okFunc = nullptr;
        s.cancelFunc = nullptr;
        s.textInput = nullptr;
        s.myExit = false;
    }
    backList::removeList(s.cancelHandler);
}

void setWarn(bool flag) {
    if (!state().root) return;
    if (ui::Widget* warn = widgetAt("alert_bg/warn")) warn->setVisible(flag);
}

void onOk() {
    AlertState& s = state();
    if (!s.root) return;
    // Copied: the action may open another box, which replaces this one.
    const Action action = s.okFunc;
    // This and the box number are read before the action runs, since the action may open another
    // box and change both. If box 4 is pressed and its action opens box 5, the numbers differ at
    // the end and box 5 stays open.
    const bool keepOpen = s.myExit;
    const std::uint64_t pressed = s.opened;
    if (action) core::xpcall(action);
    // Leaves before the sound as well, so a box that stays open after OK does not play the closing
    // effect.
    if (keepOpen) return;
    AudioEngine::playEffect("system_08");
    // Only the box that was pressed: a box the action opened stays.
    if (s.root && s.opened == pressed) exit();
}

// Unlike onOk, this ignores myExit: cancel closes its box even when OK would keep it open.
void onCancel() {
    AlertState& s = state();
    if (!s.root) return;
    const Action action = s.cancelFunc;
    const std::uint64_t pressed = s.opened;
    if (action) core::xpcall(action);
    AudioEngine::playEffect("system_08");
    // As for OK: a box the action opened stays.
    if (s.root && s.opened == pressed) exit();
}

NodePtr this_() { return state().root; }
WidgetDesc& widget() { return state().widget; }
std::shared_ptr<ui::EditBox> textInput() { return state().textInput; }
bool input() { return state().input; }

std::optional<Box> box() {
    if (!state().root) return std::nullopt;
    const auto visible = [](const char* path) {
        const ui::Widget* widget = widgetAt(path);
        return widget && widget->isVisible();
    };
    const auto text = [](const char* path) {
        const ui::Widget* widget = widgetAt(path);
        return widget ? widget->text() : std::string();
    };
    Box shown;
    // Labels are read whether or not they are visible, so a hidden button still reports its
    // caption; only the title is blanked when hidden.
    shown.text = text("alert_bg/label");
    shown.title = visible("alert_bg/tital") ? text("alert_bg/tital") : "";
    shown.okShown = visible("alert_bg/ok_btn");
    shown.cancelShown = visible("alert_bg/cancel_btn");
    shown.okLabel = text("alert_bg/ok_btn/label");
    shown.cancelLabel = text("alert_bg/cancel_btn/label");
    shown.input = visible("alert_bg/text_input");
    return shown;
}

void createNotice(const std::string& text, Action okFunc, Action cancelFunc,
                  std::optional<std::string> okStr, std::optional<std::string> cancelStr) {
    Notice made;
    made.title = kNoticeTitle;
    made.text = text;
    // value_or replaces only a missing caption; an empty one is kept here, unlike in create.
    made.okCaption = okStr.value_or(kLayoutOkCaption);
    made.cancelCaption = cancelStr.value_or(kLayoutCancelCaption);
    made.okX = kLayoutOkX;
    made.cancelX = kLayoutCancelX;
    made.ok = std::move(okFunc);
    made.cancel = std::move(cancelFunc);
    // Either a cancel action or a cancel caption is enough to keep the button. Without both, OK
    // moves to (170 + 470) / 2 = 320.
    if (!made.cancel && !cancelStr) {
        made.cancelShown = false;
        made.okX = (kLayoutOkX + kLayoutCancelX) / 2;
    }
    // Printed before the record is moved into the state, because its captions are empty or
    // unspecified afterwards.
    core::print(std::string(kNoticeTitle) + ":", text, "[" + made.okCaption + "]",
                made.cancelShown ? "[" + made.cancelCaption + "]" : std::string());
    state().notice = std::move(made);
}

const std::optional<Notice>& notice() { return state().notice; }

// A press does not remove the notice; it stands until an action or another caller closes or
// replaces it, or the state is reset.
void pressNoticeOk() {
    if (!state().notice) return;
    // Copied: the action may replace the notice.
    const Action action = state().notice->ok;
    if (action) action();
}

void pressNoticeCancel() {
    if (!state().notice || !state().notice->cancelShown) return;
    // Copied for the same reason as in pressNoticeOk: closing or replacing the notice would
    // destroy the function while it runs.
    const Action action = state().notice->cancel;
    if (action) action();
}

void closeNotice() { state().notice.reset(); }

void reset() {
    // Must come before the state is replaced: the fresh state builds new handlers, and the old
    // cancel handler could then no longer be taken off the back stack.
    exit();
    state() = AlertState{};
}

TAVO_RESET(reset);

}  // namespace scene::alert
