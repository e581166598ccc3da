/*
 * Runs a character creation screen as three steps chosen by `currentTag`: 1 picks a sex, 2 takes a
 * name, 3 picks one of five anchors and asks for the character. `create` binds the widget tree,
 * jumps to step 3 if the record already carries `isCreateChar`, and `showStep` lays out whichever
 * step is current. A typed name goes to the word filter, then to the server, and the login
 * handler's calls move the screen on or let the player retry. The creation event plays the closing
 * animation and leads to the guide plot or straight to a new login. One static `Screen` holds it
 * all, and its generation number makes callbacks left from a closed screen do nothing.
 */
#include "scene/newCreate2.h"

#include <optional>
#include <utility>

#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/anchorInfo.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/quillmarch.h"
#include "logic/randomName.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/guidePlot.h"
#include "scene/kit.h"
#include "scene/loadingMin.h"
#include "scene/newCreate.h"
#include "scene/tool.h"

namespace scene::newCreate2 {

namespace {

namespace engine = platform::engine;
namespace action = platform::engine::action;
namespace core = common::system::core;
namespace face = logic::interface;
using tool::WidgetDesc;

constexpr const char* kCreatedEvent = "ON_CREATECHAR_SUCCEED";
constexpr double kDesignHeight = 960;
constexpr double kFigureSlide = 500;

// One instance serves every opening: `exit` empties the fields but only raises `generation`, so a
// number captured during an earlier opening no longer matches.
struct Screen {
    State state;
    NodePtr this_;
    WidgetDesc widget;
    kit::ScreenLife life;
    std::uint64_t generation = 0;  // actions, dialogs and answers of a closed screen do nothing
};

Screen& screen() {
    static Screen s;
    return s;
}

// Looks a bound widget up by its path in `treeOf`. Callers test the result for null, so a layout
// lacking a control loses that control's behaviour instead of crashing.
ui::WidgetPtr need(std::string_view path) { return kit::need(screen().widget, path); }

// Returns a test that delayed callbacks run first. Opened at generation 4 and closed, the screen
// moves to 5, so a callback holding 4 stays dead even when the screen has been opened again and
// `this_` is set.
std::function<bool()> liveCheck() {
    const std::uint64_t generation = screen().generation;
    return [generation] { return screen().this_ && screen().generation == generation; };
}

const char* const kAnchorButtons[] = {"layout_zhubo/zhubo_1", "layout_zhubo/zhubo_2",
                                      "layout_zhubo/zhubo_3", "layout_zhubo/zhubo_4",
                                      "layout_zhubo/zhubo_5"};

// Every control of the three steps, and the confirm button.
const std::vector<std::string>& allControls() {
    static const std::vector<std::string> paths = {
        "layout_xingbie/woman",  "layout_xingbie/man",   "layout_name/shuru",
        "layout_name/shuru/btn", "layout_zhubo/zhubo_1", "layout_zhubo/zhubo_2",
        "layout_zhubo/zhubo_3",  "layout_zhubo/zhubo_4", "layout_zhubo/zhubo_5",
        "btn",                   "btn_confirm"};
    return paths;
}

void setTouches(const std::vector<std::string>& paths, bool flag) {
    for (const std::string& path : paths) {
        if (const ui::WidgetPtr widget = need(path)) widget->setTouchEnabled(flag);
    }
}

// The chosen look is the button's not-bright state, hence the negation; `looksChosen` reads it
// back the same way round.
void setChosen(std::string_view path, bool chosen) {
    if (const ui::WidgetPtr widget = need(path)) widget->setBright(!chosen);
}

void setTexture(std::string_view path, const std::string& texture) {
    if (const auto image = kit::needAs<ui::ImageView>(screen().widget, path)) {
        image->loadTexture(texture);
    }
}

// Grows the node to 1.2 and snaps it back to 1, taking 0.21 s after the delay. It does not shrink
// the node first, so callers set scale 0 beforehand. With a null node it returns at once and
// `then` never runs.
void popIn(const ui::WidgetPtr& node, double delay, std::function<void()> then = {}) {
    if (!node) return;
    std::vector<engine::ActionPtr> steps = {action::delay(delay), action::scaleTo(0.2, 1.2),
                                            action::scaleTo(0.01, 1)};
    if (then) steps.push_back(action::callFunc(std::move(then)));
    node->runAction(action::sequence(std::move(steps)));
}

// Swells to 1.2 and shrinks to 0, taking 0.3 s after the delay. The node stays in the tree at
// scale 0. As in `popIn`, a null node means `then` is dropped, so a step change chained on it
// would not happen.
void popOut(const ui::WidgetPtr& node, double delay, std::function<void()> then = {}) {
    if (!node) return;
    std::vector<engine::ActionPtr> steps = {action::delay(delay), action::scaleTo(0.1, 1.2),
                                            action::scaleTo(0.2, 0)};
    if (then) steps.push_back(action::callFunc(std::move(then)));
    node->runAction(action::sequence(std::move(steps)));
}

// Declared ahead because `treeOf` stores these handlers in the tree before their definitions
// appear.
void onWoman();
void onMan();
void onConfirm();
void onRandom();
void onConfirm_zhubo();
void onZhubo(int number);

WidgetDesc button(std::function<void()> fn) {
    return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn)));
}

WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("layout_xingbie",
             WidgetDesc::of("Layout").add("woman", button(onWoman)).add("man", button(onMan)));
    root.add("layout_name",
             WidgetDesc::of("Layout").add("shuru", WidgetDesc::of("Button")
                                                       .add("btn", button(onRandom))
                                                       .add("text", WidgetDesc::of("Label"))));
    // The anchor buttons are bound by resetZhuboInfo once the step shows.
    WidgetDesc zhubo = WidgetDesc::of("Layout")
                           .add("top", WidgetDesc::of("ImageView"))
                           .add("middle", WidgetDesc::of("ImageView"))
                           .add("lab_name", WidgetDesc::of("Label"))
                           .add("lab_info", WidgetDesc::of("Label"));
    for (int k = 1; k <= 5; ++k) zhubo.add("zhubo_" + std::to_string(k), WidgetDesc::of("Button"));
    root.add("layout_zhubo", std::move(zhubo));
    root.add("image_top", WidgetDesc::of("ImageView").add("image", WidgetDesc::of("ImageView")));
    root.add("image_bottom", WidgetDesc::of("ImageView"));
    root.add("btn_confirm", button(onConfirm));
    root.add("btn", button(onConfirm_zhubo));
    return root;
}

void moveY(std::string_view path, double dy) {
    if (const ui::WidgetPtr widget = need(path)) {
        widget->setPosition(widget->position().x, widget->position().y + dy);
    }
}

// The layout is drawn for 960: a shorter screen raises the lower controls, a taller one lowers the
// create button by the difference and the middle groups by half of it.
void fitHeight() {
    // At a height of 900 the listed controls and the five anchor buttons go up by 60. At 1136 the
    // create button goes down by 176 and the three groups by 88. At exactly 960 the second branch
    // runs with a shift of 0.
    const double height = globals::state().Screen.height;
    if (height < kDesignHeight) {
        const double raise = kDesignHeight - height;
        for (const char* path : {"image_bottom", "layout_name", "btn_confirm"}) moveY(path, raise);
        for (const char* path : kAnchorButtons) moveY(path, raise);
        return;
    }
    const double lower = height - kDesignHeight;
    moveY("btn", -lower);
    for (const char* path : {"image_bottom", "layout_xingbie", "layout_name"}) {
        moveY(path, -lower / 2);
    }
}

// ---- the name field -----------------------------------------------------------------------------

void setLabel(const std::string& text) {
    if (const ui::WidgetPtr label = need("layout_name/shuru/text")) label->setText(text);
}

void setLabelShown(bool shown) {
    if (const ui::WidgetPtr label = need("layout_name/shuru/text")) label->setVisible(shown);
}

std::string labelText() {
    const ui::WidgetPtr label = need("layout_name/shuru/text");
    return label ? label->text() : std::string();
}

// Writes both the input and the label, so `confirmName` finds the same text whichever of them
// `isEditing` points to.
void putName(const std::string& text) {
    if (screen().state.textInput) screen().state.textInput->setText(text);
    setLabel(text);
}

// Keeps the label a copy of the input on each event, and swaps which one is shown. Emptying the
// input brings back the label with empty text, not the prompt; `confirmName` refuses both.
void onInputEvent(const std::string& event, ui::EditBox& box) {
    State& st = screen().state;
    if (box.text().empty()) {
        // The placeholder is cleared so that it does not show in the same place as the label that
        // is made visible next.
        box.setPlaceHolder("");
        st.isEditing = false;
        setLabelShown(true);
    } else {
        st.isEditing = true;
        setLabelShown(false);
    }
    setLabel(box.text());
    // The length is checked on return only, so a name may run over while it is being typed. The
    // cut keeps whole characters and goes to both holders.
    if (event == "return" && newCreate::countCharacters(box.text()) > kMaxNameLength) {
        popup::messageBox(kTooLongOnReturnText);
        putName(newCreate::cutCharacters(box.text(), kMaxNameLength));
    }
}

void buildTextInput() {
    State& st = screen().state;
    const ui::WidgetPtr field = need("layout_name/shuru");
    // An existing input means the field is already set up; going on would add a second edit box
    // and a second touch listener.
    if (!field || st.textInput) return;
    st.textInput = newCreate::addNameBox(field, 35, kMaxNameLength, false, onInputEvent);
    st.isEditing = false;
    // The input starts hidden with the label in its place, and a tap swaps them. From then on
    // `isEditing` makes the input the source of the name, until an event finds it empty.
    field->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        State& state = screen().state;
        if (event != ui::TouchEvent::releaseUp || !state.textInput) return;
        setLabelShown(false);
        state.textInput->setVisible(true);
        state.textInput->openKeyboard();
        state.isEditing = true;
    });
}

// While one of these is out, confirm, random and the create button do nothing. The buttons stay
// touchable meanwhile, so clearing the flag is enough to let the player try again.
bool requestOut() {
    const State& st = screen().state;
    return st.filterOut || st.nameOut || st.creationOut;
}

// ---- the steps ----------------------------------------------------------------------------------

void showAnchor(int number) {
    const AnchorText text = anchorText(number);
    if (const ui::WidgetPtr name = need("layout_zhubo/lab_name")) {
        name->setText(text.name);
        name->setVisible(true);
    }
    if (const ui::WidgetPtr info = need("layout_zhubo/lab_info")) {
        info->setText(text.info);
        info->setVisible(true);
    }
}

void markAnchor(int number) {
    for (int k = 1; k <= 5; ++k) setChosen(kAnchorButtons[k - 1], k == number);
}

// Binds the anchor buttons to their numbers.
void resetZhuboInfo() {
    for (int k = 1; k <= 5; ++k) {
        if (const ui::WidgetPtr anchor = need(kAnchorButtons[k - 1])) {
            anchor->addTouchEventListener([k](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) onZhubo(k);
            });
        }
    }
}

// Switches off every control, shows the groups of the current step, then starts its entrance.
// Controls come back at the end of the animations, after checking that the same step is still
// current. A tag other than 1 or 2 is laid out as step 3.
void showStep() {
    Screen& s = screen();
    const int tag = s.state.currentTag;
    setTouches(allControls(), false);
    const auto show = [](std::string_view path, bool shown) {
        if (const ui::WidgetPtr widget = need(path)) widget->setVisible(shown);
    };
    show("layout_xingbie", tag == 1);
    show("layout_name", tag == 2);
    show("layout_zhubo", tag == 3);
    show("btn", tag == 3);
    for (const char* path : {"image_top", "image_bottom", "btn_confirm"}) show(path, tag != 3);
    const auto live = liveCheck();
    if (tag == 1) {
        setTexture("image_top/image", std::string(kImages) + "xinText01.png");
        setChosen("layout_xingbie/woman", s.state.selectSex == 2);
        setChosen("layout_xingbie/man", s.state.selectSex == 1);
        if (const ui::WidgetPtr confirm = need("btn_confirm")) confirm->setScale(0);
        const ui::WidgetPtr woman = need("layout_xingbie/woman");
        const ui::WidgetPtr man = need("layout_xingbie/man");
        if (woman) {
            // The resting place is read before the figure is moved away, as it is the target of
            // the slide. With x at 200, the woman starts at -300 and returns to 200; the man comes
            // from the other side.
            const engine::Vec2 place = woman->position();
            woman->setPosition(place.x - kFigureSlide, place.y);
            woman->runAction(action::sequence({action::delay(0.3), action::moveTo(0.2, place)}));
        }
        if (man) {
            const engine::Vec2 place = man->position();
            man->setPosition(place.x + kFigureSlide, place.y);
            // Only this slide carries the follow-up, as both figures arrive together at 0.5 s. The
            // confirm button then pops in, and touches open at about 0.81 s.
            man->runAction(action::sequence({
                action::delay(0.3),
                action::moveTo(0.2, place),
                action::callFunc([live] {
                    if (!live()) return;
                    popIn(need("btn_confirm"), 0.1, [live] {
                        if (live() && screen().state.currentTag == 1) {
                            setTouches({"layout_xingbie/woman", "layout_xingbie/man",
                                        "btn_confirm"},
                                       true);
                        }
                    });
                }),
            }));
        }
        return;
    }
    if (tag == 2) {
        setTexture("image_top/image", std::string(kImages) + "xinText02.png");
        buildTextInput();
        // The field accepts taps at once, while random and confirm wait for the pop-in. The
        // confirm button is not animated here because it is still at full scale from step 1.
        setTouches({"layout_name/shuru"}, true);
        const ui::WidgetPtr field = need("layout_name/shuru");
        if (!field) return;
        field->setScale(0);
        popIn(field, 0.1, [live] {
            if (live() && screen().state.currentTag == 2) {
                setTouches({"layout_name/shuru/btn", "btn_confirm"}, true);
            }
        });
        return;
    }
    setTexture("bg", std::string(kImages) + "zbBg.png");
    resetZhuboInfo();
    const ui::WidgetPtr create = need("btn");
    const ui::WidgetPtr middle = need("layout_zhubo/middle");
    // The create button and the middle picture start transparent, and the anchor buttons at scale
    // 0, so that the fades and pop-ins below have something to bring in.
    if (create) create->setOpacity(0);
    if (middle) middle->setOpacity(0);
    for (const char* path : kAnchorButtons) {
        if (const ui::WidgetPtr anchor = need(path)) anchor->setScale(0);
    }
    for (const char* path : {"layout_zhubo/lab_name", "layout_zhubo/lab_info"}) show(path, false);
    markAnchor(1);
    if (create) create->runAction(action::sequence({action::delay(0.1), action::fadeIn(0.5)}));
    if (!middle) return;
    middle->runAction(action::sequence({
        action::delay(0.1),
        action::fadeIn(0.5),
        action::callFunc([live] {
            if (!live()) return;
            for (int k = 1; k <= 5; ++k) {
                std::function<void()> then;
                // The five buttons pop in together, so only the last one carries the callback that
                // opens touches and shows the first anchor's texts. That comes about 0.81 s after
                // the step starts.
                if (k == 5) {
                    then = [live] {
                        if (!live() || screen().state.currentTag != 3) return;
                        std::vector<std::string> controls(std::begin(kAnchorButtons),
                                                          std::end(kAnchorButtons));
                        controls.emplace_back("btn");
                        setTouches(controls, true);
                        showAnchor(1);
                    };
                }
                popIn(need(kAnchorButtons[k - 1]), 0, std::move(then));
            }
        }),
    }));
}

void chooseSex(int sex) {
    if (screen().state.currentTag != 1) return;
    screen().state.selectSex = sex;
    setChosen("layout_xingbie/woman", sex == 2);
    setChosen("layout_xingbie/man", sex == 1);
}

void onWoman() { chooseSex(2); }
void onMan() { chooseSex(1); }

void confirmSex() {
    popup::MessageBox box;
    box.okStr = "确认";
    box.cancelStr = "返回";
    const auto live = liveCheck();
    // The step is checked again because the box may be answered after the screen closed or moved
    // on. Touches go off before the figures leave, so neither can be tapped while shrinking.
    box.okFunc = [live] {
        if (!live() || screen().state.currentTag != 1) return;
        setTouches(allControls(), false);
        popOut(need("layout_xingbie/woman"), 0);
        popOut(need("layout_xingbie/man"), 0, [live] {
            if (!live()) return;
            screen().state.currentTag = 2;
            showStep();
        });
    };
    popup::messageBox("确认选择" + sexName(screen().state.selectSex) + "吗?", std::move(box));
}

// Handles the word filter's reply in order: closed screen, no reply, failed reply, passed,
// rejected. Only a passed name goes on to the server; every other outcome leaves the player in the
// name step.
void onFilterAnswer(std::uint64_t generation, const std::optional<Json>& reply) {
    Screen& s = screen();
    // Must come before `filterOut` is cleared: a late answer to a closed screen would otherwise
    // release the flag of a request sent by a newer one.
    if (s.generation != generation) return;
    s.state.filterOut = false;
    if (!reply) return;  // the connection box has shown; another confirm tries again
    if (!logic::quillmarch::succeeded(*reply)) {
        popup::messageBox(logic::quillmarch::errorText(*reply));
        return;
    }
    // What is sent is the text the filter returned, not what the player typed. It may be absent,
    // which the two branches below treat differently.
    const std::optional<std::string> text =
        logic::quillmarch::filteredText(reply->value("paras", Json()));
    if (reply->value("result", Json()) == Json("true")) {
        if (!text || text->empty()) {
            core::print("newCreate2: the word filter passed the name without its text; not sent");
            return;
        }
        loadingMin::create();
        // Set before the call, so an answer arriving during it would still find the flag up and
        // clear it. From here the login handler's calls release it.
        s.state.nameOut = true;
        core::call(face::setInitUserNameAndSex, *text, s.state.selectSex);
        return;
    }
    popup::messageBox(kFilteredText);
    // Without a text of its own the filter leaves the typed name in place.
    if (text) putName(*text);
}

// Checks cheapest first: an empty or untouched name, then the length, and only then a filter
// request. An overlong name is cut and shown but not sent, so the player sees the result and has
// to confirm again.
void confirmName() {
    State& st = screen().state;
    const std::string name = st.isEditing && st.textInput ? st.textInput->text() : labelText();
    if (name.empty() || name == kPrompt) {
        popup::messageBox(kNoNameText);
        return;
    }
    if (newCreate::countCharacters(name) > kMaxNameLength) {
        popup::messageBox(kTooLongText);
        putName(newCreate::cutCharacters(name, kMaxNameLength));
        return;
    }
    loadingMin::create();
    st.filterOut = true;
    const std::uint64_t generation = screen().generation;
    logic::quillmarch::msgFilterReply(name, [generation](const std::optional<Json>& reply) {
        onFilterAnswer(generation, reply);
    });
}

void onConfirm() {
    // The tag is read once, so a single tap can serve only one step.
    const int tag = screen().state.currentTag;
    if (requestOut()) {
        core::print("newCreate2: a request is out; confirm ignored");
        return;
    }
    if (tag == 1) confirmSex();
    if (tag == 2) confirmName();
}

// Draws a name for the sex chosen in step 1 and replaces whatever was typed. The input becomes the
// visible holder; `isEditing` need not change here, as both holders now carry the same name.
void onRandom() {
    State& st = screen().state;
    if (st.currentTag != 2 || requestOut()) return;
    putName(logic::randomName::chineseName(st.selectSex));
    if (st.textInput) st.textInput->setVisible(true);
    setLabelShown(false);
}

// Changes only local state and pictures: number 3 loads `zhuboNpc03.png`. Nothing reaches the
// server until `onConfirm_zhubo` sends `selectNature`.
void onZhubo(int number) {
    State& st = screen().state;
    if (st.currentTag != 3) return;
    setTexture("layout_zhubo/middle",
               std::string(kImages) + "zhuboNpc0" + std::to_string(number) + ".png");
    st.selectNature = number;
    showAnchor(number);
    markAnchor(number);
}

// Sends the sex and the chosen number with a fixed 1 between them. `creationOut` blocks a second
// tap until the success event or `onCreateCharFailed` clears it.
void onConfirm_zhubo() {
    State& st = screen().state;
    if (st.currentTag != 3 || requestOut()) return;
    loadingMin::create();
    st.creationOut = true;
    core::call(face::createCharacterV2, st.selectSex, 1, st.selectNature);
}

// An absent saved token is handled like an empty one: it is logged, and the call still goes out.
// The function uses nothing of the screen, so it can run as a callback after the screen has
// closed.
void loginAgain() {
    const std::string token = logic::setting::value("loginToken").value_or("");
    if (token.empty()) core::print("newCreate2: no saved login token; the login will be refused");
    core::call(face::literal::loginWithToken, token);
}

// Reached through the event registered in `create`, not by a direct call. Ignored unless the
// screen is open in step 3.
void onCreateCharSucceed() {
    Screen& s = screen();
    if (!s.this_ || s.state.currentTag != 3) return;
    s.state.creationOut = false;
    logic::event::pushEvent("LOADINGMIN_CHANGE");
    setTouches(allControls(), false);
    popOut(need("layout_zhubo/middle"), 0);
    for (const char* path : kAnchorButtons) popOut(need(path), 0);
    const auto live = liveCheck();
    // Runs last, once the pop-outs are over: hides the whole screen, then either logs in at once
    // or hands `loginAgain` to the guide plot together with the chosen anchor's name and number.
    const auto hideAll = [live] {
        if (!live()) return;
        setTouches({"btn_confirm"}, false);
        for (const char* path : {"bg", "layout_xingbie", "layout_name", "layout_zhubo",
                                 "image_top", "image_bottom", "btn_confirm", "btn"}) {
            if (const ui::WidgetPtr widget = need(path)) widget->setVisible(false);
        }
        if (deploy::state().skipAllGuide) {
            loginAgain();
            return;
        }
        const int number = screen().state.selectNature;
        guidePlot::create(loginAgain,
                          common::template_::data::anchorInfo::anchorName(number), number);
    };
    // The confirm button is already hidden in step 3, so its pop-out only adds time: 0.3 s for the
    // create button plus 0.4 s, and `hideAll` runs after about 0.7 s.
    popOut(need("btn"), 0, [live, hideAll] {
        if (!live()) return;
        popOut(need("btn_confirm"), 0.1, hideAll);
    });
}

}  // namespace

const State& state() { return screen().state; }

std::string sexName(int sex) { return sex == 1 ? "男性" : "女性"; }

// An unknown number gives empty texts. Otherwise the info has height and weight on lines of their
// own before the row's text: 165 and 48 give "身高165CM", then "体重48KG", then the description.
AnchorText anchorText(int64_t number) {
    const common::template_::templateRow* row =
        common::template_::data::anchorInfo::anchorOf(number);
    if (!row) return {};
    return {row->text("name"), "身高" + std::to_string(row->integer("height")) + "CM\n" + "体重" +
                                   std::to_string(row->integer("weight")) + "KG\n" +
                                   row->text("info")};
}

// Opening while already open closes the old screen first, which also retires its callbacks. The
// tree is loaded before anything else because `fitHeight` and `showStep` reach their widgets
// through it. A null parent leaves the root unattached but still returned.
NodePtr create(const NodePtr& parent, const std::any&) {
    Screen& s = screen();
    if (s.this_) exit();
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget);
    if (parent && s.this_) parent->addChild(s.this_);
    s.life.attach(s.this_);
    s.life.listen(kCreatedEvent, [](const std::vector<Json>&) { onCreateCharSucceed(); });
    fitHeight();
    if (logic::userdata::data().UserInfo.flag("isCreateChar")) s.state.currentTag = 3;
    showStep();
    // An empty stack: the back key leaves the app.
    backList::setBackScene(nullptr, true);
    return s.this_;
}

// Raises the generation first, so that anything fired during the teardown already counts as stale.
// The state goes last, dropping the edit box and the request flags so the next opening starts from
// defaults. It also runs with no screen open.
void exit() {
    Screen& s = screen();
    ++s.generation;
    s.life.exit();
    tool::cleanWidgetRef(s.widget);
    if (s.this_) s.this_->removeFromParent();
    s.this_ = nullptr;
    s.widget = WidgetDesc{};
    s.state = State{};
}

sceneManager::SubWidgetModule subWidgetModule() {
    sceneManager::SubWidgetModule module;
    module.create = [](const NodePtr& parent, const std::any& parentModule,
                       const std::vector<std::any>&) { return create(parent, parentModule); };
    module.exit = exit;
    return module;
}

// The flag is cleared before the step check, so a late answer cannot leave requests blocked. Step
// 3 begins when the field has shrunk, after 0.3 s, and `showStep` then hides the three fading
// widgets before their 0.5 s are up.
void onSetInitNameSucceed(const Json&) {
    Screen& s = screen();
    s.state.nameOut = false;
    logic::event::pushEvent("LOADINGMIN_CHANGE");
    if (!s.this_ || s.state.currentTag != 2) return;
    setTouches(allControls(), false);
    for (const char* path : {"image_top", "image_bottom", "btn_confirm"}) {
        if (const ui::WidgetPtr widget = need(path)) widget->runAction(action::fadeOut(0.5));
    }
    const auto live = liveCheck();
    popOut(need("layout_name/shuru"), 0, [live] {
        if (!live()) return;
        screen().state.currentTag = 3;
        showStep();
    });
}

// Clearing the flag is all a retry needs: the step, the typed name and the enabled controls were
// left as they were when the request went out.
void onSetInitNameFailed() { screen().state.nameOut = false; }

void onCreateCharFailed() { screen().state.creationOut = false; }

std::size_t getCount(const std::vector<Json>& list) { return list.size(); }

// Compares entry by entry and stops at the first equal one; an empty list gives true.
bool notExist(const Json& value, const std::vector<Json>& list) {
    for (const Json& entry : list) {
        if (entry == value) return false;
    }
    return true;
}

NodePtr root() { return screen().this_; }

ui::WidgetPtr bound(std::string_view path) { return need(path); }

bool looksChosen(std::string_view path) {
    const ui::WidgetPtr widget = need(path);
    return widget && !widget->isBright();
}

// Goes through `exit`, so a screen still open is taken down and its listener ended before the
// counter starts over.
void reset() {
    exit();
    screen().generation = 0;
}

TAVO_RESET(reset);

}  // namespace scene::newCreate2
