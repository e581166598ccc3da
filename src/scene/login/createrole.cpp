/*
 * Runs the character creation screen as a chain of steps: sex, name, character, badge and finally
 * chosen. One static Screen holds the widgets, the current step and the player's choices, and
 * changeStep slides the panels and records which step is active. Handlers act only in their own
 * step, and most choices pass through a confirmation box before the next goto function runs. The
 * name goes through the word filter and is then sent; the badge choice ends in the call that
 * creates the character and the change to the loading scene. exit raises a generation number, by
 * which late answers and callbacks recognise that their screen is gone.
 */
#include "scene/login/createrole.h"

#include <optional>
#include <utility>

#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/badge.h"
#include "common/template/gamedata.h"
#include "logic/interface.h"
#include "logic/quillmarch.h"
#include "logic/randomName.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "platform/json.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/newCreate.h"
#include "scene/newCreateExtras.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_anim.h"

namespace login::createrole {

namespace {

namespace engine = platform::engine;
namespace action = platform::engine::action;
namespace core = common::system::core;
namespace face = logic::interface;
namespace kit = ::scene::kit;
namespace tool = ::scene::tool;
using tool::WidgetDesc;

constexpr double kSlide = 600;
// Panels waiting for their turn are parked this far left of the anchor, further out than one slide
// takes them.
constexpr double kParked = 900;
constexpr double kPageBoundary = 100;  // how far a swipe goes before it turns a badge card
constexpr double kBlinkSeconds = 0.3;
constexpr const char* kIntroArmature = "NewAnimation";
constexpr int kIntroSheets = 4;
constexpr int kIntroMovements = 8;

struct Screen {
    // The exception is textInput, which exit removes and clears because it belongs to the closed
    // layout.
    State state;  // kept over exit
    // One of "sex", "name", "character", "badge" or "chosen"; empty while the screen is closed.
    std::string step;
    NodePtr this_;
    WidgetDesc widget;
    kit::ScreenLife life;
    std::vector<std::shared_ptr<ui::Layout>> cards;
    // Differs from step at the end: after a badge is chosen step is "chosen" while this still says
    // "badge".
    std::string shownPanel;  // the step panel standing at the anchor
    // True from sending a name to the word filter until its answer; it blocks a second confirm and
    // a new random name.
    bool filterOut = false;
    bool blinkFirst = true;  // the arrows light img1 now, img2 next
    engine::ArmaturePtr intro;
    bool introTakesTap = false;
    std::uint64_t generation = 0;  // actions, dialogs and answers of a closed screen do nothing
};

Screen& screen() {
    static Screen s;
    return s;
}

ui::WidgetPtr need(std::string_view path) { return kit::need(screen().widget, path); }

// The generation is copied when the check is made. A check made at generation 4 turns false for
// good once exit moves on to 5, even if the screen has been opened again by then.
std::function<bool()> liveCheck() {
    const std::uint64_t generation = screen().generation;
    return [generation] { return screen().this_ && screen().generation == generation; };
}

void onBoy();
void onGirl();
void onOK();
void onRadnom();
void onNature(int nature);

WidgetDesc button(std::function<void()> fn) {
    return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn)));
}

WidgetDesc arrowDesc() {
    return WidgetDesc::of("Layout")
        .add("img1", WidgetDesc::of("ImageView").add("light", WidgetDesc::of("ImageView")))
        .add("img2", WidgetDesc::of("ImageView").add("light", WidgetDesc::of("ImageView")));
}

// Describes the widgets that the layout is bound to. The paths given to need, such as
// "name/text_input/text", follow the nesting built here, so renaming or moving an entry means
// changing its lookups too.
WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add("panel_pos", WidgetDesc::of("Widget"));
    root.add("sex", WidgetDesc::of("Layout")
                        .add("boy", button(onBoy))
                        .add("girl", button(onGirl))
                        .add("label", WidgetDesc::of("Label"))
                        .add("img_txt", WidgetDesc::of("ImageView")));
    root.add("name", WidgetDesc::of("Layout")
                         .add("text_input",
                              WidgetDesc::of("ImageView").add("text", WidgetDesc::of("Label")))
                         .add("ok", button(onOK))
                         .add("random", button(onRadnom))
                         .add("label", WidgetDesc::of("Label"))
                         .add("img_txt", WidgetDesc::of("ImageView")));
    WidgetDesc character = WidgetDesc::of("Layout");
    // The order matters: position gives the nature number, from btnwx as 1 to btnqx as 5, and
    // gotoBadge uses that number to pick the nature's name.
    const char* buttons[] = {"btnwx", "btnnx", "btnlz", "btnhh", "btnqx"};
    for (int n = 1; n <= 5; ++n) character.add(buttons[n - 1], button([n] { onNature(n); }));
    root.add("character", std::move(character));
    root.add("badge", WidgetDesc::of("PageView"));
    root.add("p", WidgetDesc::of("Layout").add(
                      "jt_effect", WidgetDesc::of("Layout")
                                       .add("left", arrowDesc())
                                       .add("right", arrowDesc())));
    WidgetDesc card = WidgetDesc::of("Layout");
    for (const char* name : {"name", "def", "atk", "hp", "def_num", "atk_num", "hp_num", "desc"}) {
        card.add(name, WidgetDesc::of("Label"));
    }
    card.add("role_img", WidgetDesc::of("ImageView"));
    // Has no handler here, since badge_tmp is only a template; createUser gives each copy a
    // listener that knows its own badge.
    card.add("ok", WidgetDesc::of("Button"));
    card.add("role_point", WidgetDesc::of("Layout"));
    root.add("badge_tmp", std::move(card));
    root.add("Panel",
             WidgetDesc::of("Layout")
                 .add("girl", WidgetDesc::of("ImageView"))
                 .add("img", WidgetDesc::of("ImageView"))
                 .add("pn", WidgetDesc::of("ImageView"))
                 .add("talk", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label"))));
    return root;
}

engine::Vec2 anchorPlace() {
    const ui::WidgetPtr anchor = need("panel_pos");
    return anchor ? anchor->position() : engine::Vec2{0, 0};
}

// Asks text with "确认" and "返回"; "确认" runs then while the screen lives.
void confirm(const std::string& text, std::function<void()> then) {
    popup::MessageBox box;
    box.okStr = "确认";
    box.cancelStr = "返回";
    // Made when the box opens, not when it is answered, so a box that outlives its screen cannot
    // act on a newer one.
    const auto live = liveCheck();
    box.okFunc = [live, then = std::move(then)] {
        if (live()) then();
    };
    popup::messageBox(text, std::move(box));
}

// The panel left behind slides 600 left; the new one starts 600 right of the anchor and slides in.
void changeStep(const std::string& next, const std::string& text) {
    // step changes at once, before the half-second slide ends, so buttons on the departing panel
    // are already refused by their step checks. With the anchor at x 300 the new panel starts at
    // 900 and stops at 300, while the old one ends at -300.
    Screen& s = screen();
    changeText(text);
    // Going to the panel already shown must not push it out, as it is about to slide in again.
    if (!s.shownPanel.empty() && s.shownPanel != next) {
        if (const ui::WidgetPtr old = need(s.shownPanel)) {
            old->runAction(action::moveBy(0.5, {-kSlide, 0}));
        }
    }
    if (const ui::WidgetPtr panel = need(next)) {
        const engine::Vec2 place = anchorPlace();
        // A slide still running from an earlier step would otherwise pull the panel away from its
        // new course.
        panel->stopAllActions();
        panel->setPosition(place.x + kSlide, place.y);
        panel->runAction(action::moveTo(0.5, place));
    }
    s.shownPanel = next;
    s.step = next;
}

// ---- the sex step -------------------------------------------------------------------------------

void chooseSex(int sex) {
    if (screen().step != "sex") return;
    confirm(sex == 1 ? "确定选择【男】吗？" : "确定选择【女】吗？", [sex] {
        // Checked again because the step may have changed while the box was open.
        if (screen().step != "sex") return;
        screen().state.selectSex = sex;
        gotoName(sex);
    });
}

void onBoy() { chooseSex(1); }
void onGirl() { chooseSex(2); }

// ---- the name step ------------------------------------------------------------------------------

void setLabel(const std::string& text) {
    if (const ui::WidgetPtr label = need("name/text_input/text")) label->setText(text);
}

// Writes both the edit box and the label, since typedName reads the box while the label mirrors
// it.
void putName(const std::string& text) {
    if (screen().state.textInput) screen().state.textInput->setText(text);
    setLabel(text);
}

// Without an edit box the name is empty, which onOK answers with the message for a missing name.
std::string typedName() {
    const State& st = screen().state;
    return st.textInput ? st.textInput->text() : std::string();
}

// A name past 8 characters: said, and cut to its first 8. True when it was too long.
bool refuseTooLong(const std::string& name) {
    // Counts characters, not bytes. A name of 10 characters is reported and replaced by its first
    // 8; the caller stops there, so the player has to confirm the shortened name again.
    if (::scene::newCreate::countCharacters(name) <= kMaxNameLength) return false;
    popup::messageBox(kTooLongText);
    putName(::scene::newCreate::cutCharacters(name, kMaxNameLength));
    return true;
}

void onInputEvent(const std::string& event, ui::EditBox& box) {
    setLabel(box.text());
    // The length is checked only when editing ends; other events just copy the text to the label.
    if (event == "return") refuseTooLong(box.text());
}

void onRadnom() {
    if (screen().step != "name" || screen().filterOut) return;
    putName(logic::randomName::chineseName(screen().state.selectSex));
}

void onFilterAnswer(std::uint64_t generation, const std::optional<Json>& reply) {
    Screen& s = screen();
    // Returns before touching filterOut, which by now may belong to a request of the newer screen.
    if (s.generation != generation) return;
    // Cleared ahead of the other exits, so that any outcome lets the player confirm again.
    s.filterOut = false;
    if (!reply) return;  // the connection box has shown; another confirm tries again
    if (!logic::quillmarch::succeeded(*reply)) {
        popup::messageBox(logic::quillmarch::errorText(*reply));
        return;
    }
    const std::optional<std::string> text =
        logic::quillmarch::filteredText(reply->value("paras", Json()));
    // The filter reports success as the string "true", so a JSON boolean does not match here.
    if (reply->value("result", Json()) == Json("true")) {
        if (!text || text->empty()) {
            core::print("createrole: the word filter passed the name without its text; not sent");
            return;
        }
        // Sends the text the filter returned, not the text typed. The step stays "name" here.
        core::call(face::setInitUserNameAndSex, *text, s.state.selectSex);
        // Kept for the later lines that address the player by name, in gotoSex and chooseBadge.
        s.state.inputName = *text;
        return;
    }
    popup::messageBox(kFilteredText);
    // Without a text of its own the filter leaves the typed name in place.
    if (text) putName(*text);
}

void onOK() {
    Screen& s = screen();
    if (s.step != "name") return;
    if (s.filterOut) {
        core::print("createrole: a word-filter request is out; confirm ignored");
        return;
    }
    const std::string name = typedName();
    if (refuseTooLong(name)) return;
    if (name.empty()) {
        popup::messageBox(kNoNameText);
        return;
    }
    // Set before the request goes out; set afterwards, it would undo the clearing done by an
    // answer that came within the call and lock the button.
    s.filterOut = true;
    const std::uint64_t generation = s.generation;
    logic::quillmarch::msgFilterReply(name, [generation](const std::optional<Json>& reply) {
        onFilterAnswer(generation, reply);
    });
}

// ---- the nature and badge steps -----------------------------------------------------------------

void onNature(int nature) {
    if (screen().step != "character") return;
    confirm(natureText(nature), [nature] {
        // The step is tested again since the box may be answered after the screen has moved on.
        if (screen().step == "character") gotoBadge(nature);
    });
}

void setLight(const std::string& arrow, bool first, bool second) {
    if (const ui::WidgetPtr light = need("p/jt_effect/" + arrow + "/img1/light"))
        light->setVisible(first);
    if (const ui::WidgetPtr light = need("p/jt_effect/" + arrow + "/img2/light"))
        light->setVisible(second);
}

int currentPage() {
    const auto pager = kit::needAs<ui::PageView>(screen().widget, "badge");
    return pager ? pager->currentPageIndex() : 0;
}

// The right arrow blinks while a later page exists, the left while an earlier one does.
void showArrows() {
    const Screen& s = screen();
    const int page = currentPage();
    // With three cards, page 0 blinks only the right arrow, page 1 both and page 2 only the left.
    // An arrow without a page to lead to has both its lights off.
    const bool later = page + 1 < static_cast<int>(s.cards.size());
    const bool earlier = page > 0;
    setLight("right", later && s.blinkFirst, later && !s.blinkFirst);
    setLight("left", earlier && s.blinkFirst, earlier && !s.blinkFirst);
}

void hideCardParts(const std::shared_ptr<ui::Layout>& card) {
    for (const char* path : {"p", "p/jt_effect", "Panel/img"}) {
        if (const ui::WidgetPtr node = need(path)) node->setVisible(false);
    }
    if (card) card->setVisible(false);
}

// Ends the choice and plays the farewell: the guide's panel grows and moves, three lines follow at
// 3, 6 and 9 s, and after kCreationWait the character is created. card and ok may be null when
// their widgets are already gone.
void chooseBadge(int tid, const std::shared_ptr<ui::Layout>& card,
                 const std::shared_ptr<ui::Widget>& ok) {
    Screen& s = screen();
    if (s.step != "badge") return;
    // Set first: it makes further taps on any card do nothing and idles the arrow timer.
    s.step = "chosen";
    if (ok) {
        ok->setVisible(false);
        ok->setTouchEnabled(false);
    }
    hideCardParts(card);
    for (const char* path : {"p", "badge"}) {
        if (const ui::WidgetPtr node = need(path)) node->setTouchEnabled(false);
    }
    const ui::WidgetPtr panel = need("Panel");
    if (!panel) return;
    const double width = globals::state().Screen.width;
    const double height = globals::state().Screen.height;
    const auto live = liveCheck();
    // The target scales with the screen: at 1300 by 700 the panel moves to (-200, -200).
    panel->runAction(action::sequence({
        action::spawn({action::scaleTo(0.5, 1.15),
                       action::moveTo(0.5, {-width / 6.5, -height / 3.5})}),
        action::callFunc([live, tid] {
            if (!live()) return;
            Screen& sc = screen();
            // Copied now, so the line spoken three seconds later does not depend on the state at
            // that time.
            const std::string name = sc.state.inputName;
            changeText("欢迎你，新的指挥官！");
            sc.life.once([name] { changeText(name + "，你的战宠伙伴已经在等你了。"); }, 3);
            sc.life.once([] { changeText("接下来我会带你熟悉这里。"); }, 6);
            sc.life.once([] { changeText("准备好了吗？我们出发吧！"); }, 9);
            sc.life.once(
                [tid] {
                    const State& st = screen().state;
                    // The request goes out before the scene change, while this screen's choices
                    // are still being read.
                    core::call(face::createCharacterV2, st.selectSex, tid, st.nature);
                    ::scene::sceneManager::change(::scene::sceneManager::SceneType::loading);
                },
                kCreationWait);
        }),
    }));
}

// A card of the badge's row: a copy of badge_tmp; null (printed) without a row.
std::shared_ptr<ui::Layout> createUser(int tid) {
    const common::template_::templateRow* row = common::template_::gamedata::row("badge", tid);
    if (!row) {
        core::print("createrole: no badge row for the starter badge", tid);
        return nullptr;
    }
    const ui::WidgetPtr source = need("badge_tmp");
    // A copy that is not a Layout gives null here and is handled like a missing template.
    const auto card = source ? std::dynamic_pointer_cast<ui::Layout>(source->clone()) : nullptr;
    if (!card) {
        core::print("createrole: the card template is not a layout");
        return nullptr;
    }
    card->setVisible(true);
    card->setPosition(0, 0);
    // A label missing from the template is skipped, leaving the rest of the card filled in.
    const auto set = [&card](const char* name, const std::string& text) {
        if (const ui::WidgetPtr label = kit::findDescendant(card, name)) label->setText(text);
    };
    set("name", row->text("name"));
    set("def_num", std::to_string(row->integer("sdef")));
    set("atk_num", std::to_string(row->integer("satk")));
    set("hp_num", std::to_string(row->integer("shp")));
    set("desc", row->text("describe"));
    if (const auto picture =
            std::dynamic_pointer_cast<ui::ImageView>(kit::findDescendant(card, "role_img"))) {
        picture->loadTexture(common::template_::data::badge::figureImage(*row));
    }
    const std::string badgeName = row->text("name");
    if (const ui::WidgetPtr ok = kit::findDescendant(card, "ok")) {
        // Weak, because the listener is stored on the button inside this card: strong pointers
        // would form a ring that keeps the card alive after the list and the pager let it go.
        const std::weak_ptr<ui::Layout> weakCard = card;
        const std::weak_ptr<ui::Widget> weakOk = ok;
        ok->setTouchEnabled(true);
        ok->addTouchEventListener([tid, badgeName, weakCard, weakOk](ui::TouchEvent event,
                                                                    const ui::Touch&) {
            // All cards share the one step check, so a release that arrives after a choice opens
            // no further box.
            if (event != ui::TouchEvent::releaseUp || screen().step != "badge") return;
            confirm("确认选择【" + badgeName + "】成为您最初的战宠伙伴吗？",
                    [tid, weakCard, weakOk] {
                        chooseBadge(tid, weakCard.lock(), weakOk.lock());
                    });
        });
    }
    return card;
}

// ---- the intro sequence -------------------------------------------------------------------------

void playIntro(int index) {
    Screen& s = screen();
    // Taps are refused until the movement reports Complete, so an impatient player cannot skip one
    // halfway.
    s.introTakesTap = false;
    s.state.currentAnimIndex = index;
    if (s.intro) s.intro->getAnimation().play("anim" + std::to_string(index), 0);
}

}  // namespace

const State& state() { return screen().state; }

const std::string& step() { return screen().step; }

const std::array<std::string, 5>& natureList() {
    return ::scene::newCreate::extras::natureList();
}

std::string natureText(int nature) { return ::scene::newCreate::extras::natureSentence(nature); }

// Takes one character at a time and steps on by its length in bytes, so a character of three bytes
// stays whole and moves the view by three.
std::vector<std::string> spliteText(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::string first = ::scene::newCreate::cutCharacters(text, 1);
        // An empty piece would leave the view unchanged and the loop endless.
        if (first.empty()) break;
        out.push_back(first);
        text.remove_prefix(first.size());
    }
    return out;
}

::scene::sceneManager::SceneModule sceneModule() {
    ::scene::sceneManager::SceneModule module;
    module.path = "login/createrole";
    module.create = create;
    module.exit = exit;
    return module;
}

NodePtr create() {
    Screen& s = screen();
    // Opening over an open screen closes it first, so old timers and answers are cut off before
    // the new widgets are bound.
    if (s.this_) exit();
    s.widget = treeOf();
    // Binding must precede the lookups below and initView, as they all find widgets through
    // s.widget.
    s.this_ = tool::loadWidget(kLayout, s.widget);
    s.life.attach(s.this_);
    for (const char* path : {"Panel", "p"}) {
        if (const ui::WidgetPtr node = need(path)) node->setVisible(true);
    }
    if (const ui::WidgetPtr panel = need("Panel")) panel->setTouchEnabled(true);
    initView();
    return s.this_;
}

// Sets the opening position, from create and again when the intro ends or its armature is missing.
// A player whose isCreateChar flag is set goes straight to the character step under the stored
// name; others start with the sex step.
void initView() {
    Screen& s = screen();
    changeText("你好，欢迎来到这里！我是你的向导。");
    const engine::Vec2 place = anchorPlace();
    for (const char* path : {"name", "badge"}) {
        if (const ui::WidgetPtr panel = need(path)) panel->setPosition(place.x - kParked, place.y);
    }
    if (const ui::WidgetPtr arrows = need("p/jt_effect")) arrows->setVisible(false);
    if (const auto pager = kit::needAs<ui::PageView>(s.widget, "badge"))
        pager->setBoundary(kPageBoundary);
    if (logic::userdata::data().UserInfo.flag("isCreateChar")) {
        // Moved by hand because changeStep slides out only the panel recorded in shownPanel.
        if (const ui::WidgetPtr sex = need("sex")) sex->setPosition(place.x - kParked, place.y);
        gotoCharacter(logic::userdata::data().UserInfo.text("name"));
        return;
    }
    if (const ui::WidgetPtr sex = need("sex")) sex->setPosition(place);
    if (const ui::WidgetPtr boy = need("sex/boy")) boy->setTouchEnabled(true);
    // Set directly and not through changeStep: the first panel simply stands at the anchor,
    // without a slide.
    s.shownPanel = "sex";
    s.step = "sex";
}

// With flag set the text is shown but textStr keeps its former value. Otherwise textStr changes at
// once, while the label follows half a second later, when it has faded out.
void changeText(const std::string& text, bool flag) {
    Screen& s = screen();
    if (!flag) s.state.textStr = text;
    if (const ui::WidgetPtr label = need("Panel/talk/label")) {
        // A later change replaces the pending one.
        label->stopAllActions();
        // The label's own action holds this callback, so a strong pointer would tie the label to
        // itself.
        const std::weak_ptr<ui::Widget> weak = label;
        label->runAction(action::sequence({
            action::fadeOut(0.5),
            action::callFunc([weak, text] {
                if (const auto l = weak.lock()) l->setText(text);
            }),
            action::fadeIn(0.5),
        }));
    }
    if (const ui::WidgetPtr talk = need("Panel/talk")) {
        talk->stopAllActions();
        // The bubble tips and fades for 0.25 s and is back at 0.75 s, so the text is swapped while
        // the bubble is returning.
        talk->runAction(action::sequence({
            action::spawn({action::rotateTo(0.25, 45), action::fadeOut(0.25)}),
            action::spawn({action::rotateTo(0.5, 0), action::fadeIn(0.5)}),
        }));
    }
}

// noAnim only places the panel and sets the step; the guide's line stays and no other panel is
// moved away.
void gotoSex(bool noAnim) {
    Screen& s = screen();
    if (noAnim) {
        if (const ui::WidgetPtr sex = need("sex")) sex->setPosition(anchorPlace());
        s.shownPanel = "sex";
        s.step = "sex";
        return;
    }
    changeStep("sex", s.state.inputName + "，请重新选择你的性别。");
}

void gotoName(int sex) {
    changeStep("name", std::string(sex == 2 ? "美女" : "帅哥") + "，请告诉我你的名字吧！");
    // Coming back to this step keeps the existing box and what was typed in it.
    if (!screen().state.textInput) initEditBox();
}

void gotoCharacter(const std::string& name) {
    changeStep("character", name + "，请选择一种性格吧。");
}

// nature must be 1 to 5, since it indexes the five names as nature - 1. The pages are rebuilt from
// the start, so a second visit does not pile up cards.
void gotoBadge(int nature) {
    Screen& s = screen();
    State& st = s.state;
    st.nature = nature;
    // The sex in the user data wins over the local choice: a player who entered at the character
    // step never passed the sex step here.
    if (const std::optional<std::int64_t> sex = logic::userdata::data().UserInfo.numberIf("sex")) {
        st.selectSex = static_cast<int>(*sex);
    }
    const std::string& natureName = natureList()[static_cast<std::size_t>(nature - 1)];
    changeStep("badge", "你选择了" + natureName + "，" + natureName + "的你需要一位战宠伙伴。");
    // 1 takes the boys' list; any other value takes the girls'.
    const auto& ids = st.selectSex == 1 ? kBadgeBoyList : kBadgeGirlList;
    st.badgeList.assign(ids.begin(), ids.end());
    s.cards.clear();
    const auto pager = kit::needAs<ui::PageView>(s.widget, "badge");
    if (pager) pager->removeAllChildren();
    for (const int tid : st.badgeList) {
        std::shared_ptr<ui::Layout> card = createUser(tid);
        // A badge without a card is left out of both the list and the pager, so page numbers and
        // the card count that showArrows compares stay in step.
        if (!card) continue;
        s.cards.push_back(card);
        if (pager) pager->addPage(card);
    }
    if (pager) {
        pager->scrollToPage(0);
        pager->setTouchEnabled(true);
        // Updates the arrows as soon as the page view reports an event, without waiting for the
        // next blink.
        pager->addEventListener([](const std::string&, ui::PageView&) { showArrows(); });
    }
    if (const ui::WidgetPtr arrows = need("p/jt_effect")) arrows->setVisible(true);
    s.blinkFirst = true;
    showArrows();
    s.life.every(
        [](double) {
            Screen& sc = screen();
            // Once a badge is chosen the timer still ticks but leaves the lights alone.
            if (sc.step != "badge") return;
            sc.blinkFirst = !sc.blinkFirst;
            showArrows();
        },
        kBlinkSeconds);
}

void setViewVisible(bool flag) {
    for (const char* path : {"Panel", "p"}) {
        if (const ui::WidgetPtr node = need(path)) node->setVisible(flag);
    }
}

void initEditBox() {
    State& st = screen().state;
    const ui::WidgetPtr field = need("name/text_input");
    if (!field) return;
    st.textInput = ::scene::newCreate::addNameBox(field, 15, kInputMaxLength, true, onInputEvent);
    // The edit box shows the text from now on; the hidden label is still updated by setLabel.
    if (const ui::WidgetPtr label = need("name/text_input/text")) label->setVisible(false);
    field->setTouchEnabled(true);
    // Makes the whole field open the keyboard. The box is read from the state at the tap, because
    // exit clears it.
    field->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp && screen().state.textInput) {
            screen().state.textInput->openKeyboard();
        }
    });
}

// Needs an open screen, as the armature is added to its node. Each movement waits for a tap after
// it completes, and the last tap leads into initView.
void loadAnim() {
    Screen& s = screen();
    if (!s.this_) return;
    tool::loadAnim(kIntroArmature);
    s.intro = engine::Armature::create(kIntroArmature);
    if (!s.intro) {
        core::print("createrole: no intro armature; the opening runs at once");
        initView();
        return;
    }
    s.intro->setScale(2);
    s.intro->setPosition(globals::state().Screen.width / 2, globals::state().Screen.height / 2);
    s.this_->addChild(s.intro, 100);
    const auto live = liveCheck();
    s.intro->getAnimation().setMovementEventCallFunc(
        [live](engine::Armature&, engine::MovementEventType type, const std::string&) {
            // Completion only permits the next tap; nothing advances by itself.
            if (live() && type == engine::MovementEventType::Complete) {
                screen().introTakesTap = true;
            }
        });
    // The layout's own root widget (the screen's root is the touch group holding it).
    if (const ui::WidgetPtr rootWidget = s.widget.obj) {
        rootWidget->setTouchEnabled(true);
        // Stays attached after the intro, when nextAnim returns at once because intro is null.
        rootWidget->addTouchEventListener([](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) nextAnim();
        });
    }
    playIntro(1);
}

void nextAnim() {
    Screen& s = screen();
    if (!s.intro || !s.introTakesTap) return;
    // Movements 1 to 7 lead to the next one; the tap after movement 8 ends the intro.
    if (s.state.currentAnimIndex < kIntroMovements) {
        playIntro(s.state.currentAnimIndex + 1);
        return;
    }
    s.introTakesTap = false;
    // The armature is removed and released before its sheets are unloaded, so nothing still on
    // screen uses them.
    s.intro->removeFromParent();
    s.intro = nullptr;
    tool::unLoadAnim(kIntroArmature, kIntroSheets);
    initView();
}

void loadRole(const std::function<void()>& func) {
    if (func) func();
}

void onCheckContent(const std::string&, const std::string& body) {
    (void)platform::readJsonOrDiscarded(body);
}

void exit() {
    Screen& s = screen();
    // Raised first, so that anything triggered by the teardown below already counts as late.
    ++s.generation;
    s.life.exit();
    if (s.state.textInput) s.state.textInput->removeFromParent();
    s.state.textInput = nullptr;
    tool::cleanWidgetRef(s.widget);
    if (s.this_) s.this_->removeFromParent();
    // Remembered before this_ is cleared: a repeated exit, or one from reset with no screen open,
    // must not release the animations again.
    const bool wasOpen = s.this_ != nullptr;
    s.this_ = nullptr;
    s.widget = WidgetDesc{};
    s.cards.clear();
    s.shownPanel.clear();
    s.step.clear();
    s.filterOut = false;
    s.intro = nullptr;
    s.introTakesTap = false;
    if (!wasOpen) return;
    // The six starter badges' animations, by their rows of the animation table.
    std::vector<int> ids(kBadgeBoyList.begin(), kBadgeBoyList.end());
    // Both lists are released, whichever sex was chosen.
    ids.insert(ids.end(), kBadgeGirlList.begin(), kBadgeGirlList.end());
    for (const int tid : ids) {
        const common::template_::templateRow* badge =
            common::template_::gamedata::row("badge", tid);
        // Two lookups: the badge row's animId leads to the animation row, which holds the name and
        // sheet count to unload. If either row is missing, only this badge is skipped.
        const common::template_::templateRow* anim =
            badge ? common::template_::gamedata::row("anim", badge->integer("animId")) : nullptr;
        if (!anim) {
            core::print("createrole: no animation row for the starter badge", tid,
                        "; nothing to release");
            continue;
        }
        tool::unLoadAnim(anim->text("name"), static_cast<int>(anim->integer("pngNum")));
    }
}

NodePtr root() { return screen().this_; }

ui::WidgetPtr bound(std::string_view path) { return need(path); }

// Answers a copy, so a caller can walk it while gotoBadge or exit empties the original.
std::vector<std::shared_ptr<ui::Layout>> cards() { return screen().cards; }

void reset() {
    // Must run before the state is replaced, since it needs textInput to take the edit box off its
    // parent.
    exit();
    Screen& s = screen();
    s.state = State{};
    s.generation = 0;
}

TAVO_RESET(reset);

}  // namespace login::createrole
