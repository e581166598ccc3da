/*
 * Builds the menu by cloning one row template per entry and routes each row's release to a server
 * request or a dialog. A single State carries the opening: create fills it after running exit, and
 * exit empties it again. The two lists open in two steps, a press that registers a listener and
 * sends the request, then an answer whose event drops the listener and hands the sub-screen to the
 * slot. Adding by ID runs from the alert box through playerId to a summary request with a life of
 * its own. Callbacks that may come late look at this_ again before they touch the menu.
 */
#include "scene/friend.h"
#include "platform/resets.h"

#include "client/AudioEngine.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "logic/interface.h"
#include "platform/json.h"
#include "scene/alert.h"
#include "scene/attentionConfirmList.h"
#include "scene/attentionList.h"
#include "scene/friendList.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/playerInfo.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo2.h"
#include "scene/tool_utils.h"

namespace scene::friend_ {
namespace {

namespace core = common::system::core;
namespace event = logic::event;
namespace face = logic::interface;
using tool::WidgetDesc;

// The largest id the server's numbers carry exactly.
constexpr std::int64_t kLargestId = std::int64_t{1} << 53;

// The open menu's timers and listeners and its back action.
kit::Screen& screen() {
    // One object for the whole program: exit ends its life but does not destroy it, so create
    // registers and exit removes the very same back handler.
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

// The add-by-ID summary request: its own life, so that the menu's close ends the wait.
kit::ScreenLife& addLife() {
    static kit::ScreenLife l;
    return l;
}

// The slash paths used further down, such as "scroll/btn_tmp" and "scroll_bg/scroll_bar", are
// spelled from these names; a rename here has to be made there too.
WidgetDesc treeOf() {
    WidgetDesc root = WidgetDesc::root().mainFullSize().mainSub();
    root.add("top_bar", WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label")));
    root.add("scroll", WidgetDesc::of("ScrollView")
                           .add("btn_tmp", WidgetDesc::of("Button")
                                               .add("image", WidgetDesc::of("ImageView"))
                                               .add("name", WidgetDesc::of("ImageView"))));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    return root;
}

// Takes null, so a page that closes after the menu has gone can still ask for it to be shown.
void show(const NodePtr& node, bool shown) {
    if (node) node->setVisible(shown);
}

// A child that is missing or is not an ImageView is passed over, and the row keeps the template's
// picture.
void loadImage(const ui::WidgetPtr& row, const char* child, const std::string& name) {
    if (auto image =
            std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(row, child, "ImageView"))) {
        image->loadTexture(imageFile(name));
    }
}

// The template itself stays hidden and untouchable; only its copies show. Without a template no
// row gets a widget, which onEnter and onExit allow for.
void buildRows() {
    State& s = state();
    const ui::WidgetPtr rowTemplate = kit::need(s.widget, "scroll/btn_tmp");
    if (!rowTemplate) return;
    rowTemplate->setVisible(false);
    rowTemplate->setTouchEnabled(false);
    for (Entry& entry : s.rows) {
        // Cloned after the template was hidden and made untouchable, so both settings are turned
        // back on for the copy.
        const ui::WidgetPtr copy = rowTemplate->clone();
        copy->setVisible(true);
        loadImage(copy, "image", entry.icon);
        loadImage(copy, "name", entry.label);
        entry.widget = copy;
        // The listener owns this copy of the action and so keeps no reference into s.rows, which
        // exit clears.
        const std::function<void()> action = entry.action;
        copy->setTouchEnabled(true);
        copy->addTouchEventListener([action](ui::TouchEvent phase, const ui::Touch&) {
            if (phase == ui::TouchEvent::pushDown) AudioEngine::playEffect("system_01");
            if (phase != ui::TouchEvent::releaseUp) return;
            AudioEngine::playEffect("system_01");
            if (action) action();
        });
        if (s.list) s.list->pushItem(copy);
    }
}

double rowCentreX() {
    const ui::WidgetPtr scroll = kit::need(state().widget, "scroll");
    return scroll ? scroll->contentSize().width / 2 : 0;
}

// A list entry's request: one listener however often the entry is pressed before the answer
// (each press sends again), and on the first answer the list opens once.
void askForList(logic::event::ListenerRef& wait, const char* eventName, std::string_view request,
                const char* key) {
    // wait has to be one of the State members: the listener captures it by reference and reads it
    // only when the answer comes.
    if (!state().this_) return;
    if (!wait) {
        wait = event::makeListener([eventName, key, &wait](const std::vector<Json>&) {
            // Unregistered before the list opens, so the answer to a repeated press finds no
            // listener here. wait itself stays set and the next press registers the same object
            // again.
            const logic::event::ListenerRef held = wait;
            event::unListen(eventName, held);
            createSubWidget(widgetID(key));
        });
    }
    // Registered before the request goes out, so that the answer cannot come unheard.
    event::listen(eventName, wait);
    core::call(request);
    popup::openSpinner();
}

void endWait(logic::event::ListenerRef& wait, const char* eventName) {
    if (wait) event::unListen(eventName, wait);
    wait.reset();
}

void openRolePage(std::int64_t charId) {
    State& s = state();
    if (!s.this_) return;
    // The menu only hides; onCloseRoleInfo, handed over as the opener, shows it again.
    show(s.this_, false);
    roleinfo2::create(s.thisParent, getRoleInfoByIndex(charId),
                      roleinfo2::Opener{onCloseRoleInfo, {}}, false);
}

// The player card of the summary asked for by ID: follow, or the role page.
void openAddCard(const Json& summary) {
    // The conversion gets a copy, so the caller's summary stays as it came whatever is done to the
    // argument.
    Json answer = summary;
    Json record = playerInfo::initSimpleUserInfoWithInit(answer);
    const std::int64_t charId = common::template_::wholeField(record, "charId").value_or(0);
    roleSimpleInfo::Buttons buttons;
    buttons.func1 = [charId] { core::call(face::follow, charId); };
    buttons.func2 = [charId] { openRolePage(charId); };
    buttons.name1 = kFollowCaption;
    buttons.name2 = kDetailCaption;
    // The card tells the menu through the opener when the profile card it opens closes.
    roleSimpleInfo::create(record, 2, std::move(buttons),
                           std::any(roleinfo2::Opener{onClosePlayerInfo, {}}));
}

}  // namespace

// For example "HyBarIcon_01" becomes "text/HyBarIcon_01.png".
std::string imageFile(const std::string& name) { return "text/" + name + ".png"; }

std::vector<Entry> btnList() {
    return {
        {"HyBarIcon_01", "HyBarText_01", onFriendList, nullptr},
        {"HyBarIcon_02", "HyBarText_02", onAttentionList, nullptr},
        {"HyBarIcon_04", "HyBarText_04", onAddById, nullptr},
    };
}

SubWidgetModule* widgetID(const std::string& key) {
    if (key == "friendList") return &friendList::subWidget();
    if (key == "attentionList") return &attentionList::subWidget();
    if (key == "attentionConfirmList") return &attentionConfirmList::subWidget();
    core::print("friend: no sub-screen", key);
    return nullptr;
}

State& state() { return kit::stateOf<State>(); }

SubWidgetModule& subWidget() {
    SubWidgetModule& module = kit::rootedModuleOf<create, onEnter, onExit, exit>();
    if (!module.setTouchEnabled) module.setTouchEnabled = setTouchEnabled;
    return module;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    exit();
    State& s = state();
    s.thisParent = parent;
    s.parentModule = parentModule;
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    if (!s.this_) return nullptr;
    screen().life.attach(s.this_);
    kit::attach(s.slot, screen().life, s.this_, parent, std::any(&subWidget()), {}, onExit,
                onEnter);
    // The lists run their entrance from their own create.
    s.slot.showList = [](bool shown) { show(state().this_, shown); };
    s.slot.touches = setTouchEnabled;
    s.slot.enterChild = false;
    s.slot.openDelay.reset();
    s.slot.returnDelay.reset();
    friendList::fitToBand(s.widget, {"top_bar"});
    // buildRows pushes into this list, so it is made first. The column lies at half the scroll
    // view's width as read after fitToBand: a width of 640 gives 320.
    s.list = widget::scrollList::create(
        kit::needAs<ui::ScrollView>(s.widget, "scroll"), kit::need(s.widget, "scroll_bg/scroll_bar"),
        kit::need(s.widget, "scroll_bg"), kRowHeight, rowCentreX());
    s.rows = btnList();
    buildRows();
    if (s.list && s.list->obj) s.list->obj->jumpToTop();
    s.this_->setTouchEnabled(true);
    if (const ui::WidgetPtr bar = kit::need(s.widget, "top_bar")) bar->setTouchEnabled(false);
    backList::setBackScene(screen().back);
    return s.this_;
}

void onEnter(std::function<void()> func) {
    State& s = state();
    if (screen().passIfClosed(func)) return;
    show(s.this_, true);
    const ui::WidgetPtr bar = kit::need(s.widget, "top_bar");
    if (bar) {
        // One branch takes func: the bar's entrance, or, when the layout has no bar, a direct
        // call, so the caller is not left waiting.
        tool::setBackButtonAndEnter(bar, kit::need(s.widget, "top_bar/label"), std::move(func));
    } else if (func) {
        func();
    }
    std::vector<tool::BtnListEntry> entries;
    for (const Entry& entry : s.rows) {
        if (!entry.widget) continue;
        entries.push_back({entry.widget, tool::getPosition(entry.widget),
                           tool::findChild(entry.widget, "name"), nullptr});
    }
    tool::setBtnListAnimation(entries, true);
}

void onExit(std::function<void()> func) {
    State& s = state();
    if (screen().passIfClosed(func)) return;
    show(s.this_, false);
    // func hangs on a timer of the menu's life and not on a row's effect, so it does not depend on
    // there being rows.
    screen().life.once([func = std::move(func)] {
        if (func) func();
    }, kMoveSeconds);
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const ui::WidgetPtr& row = s.rows[i].widget;
        if (!row) continue;
        // Places count from 1. The first row moves by -640 - 6 * 50 = -940, the second by -890 and
        // the third by -840, all in the same time.
        const double place = static_cast<double>(i + 1);
        tool::createExitEffect(row, {-kRowSlide - (7 - place) * kRowStagger, 0, true, false},
                               kMoveSeconds, true);
    }
}

// Copes with a menu that is not open, since create and reset both call it first. The waits and
// lives end before the list, the rows and the root go, so their callbacks do not meet a
// half-cleared state.
void exit() {
    State& s = state();
    endWait(s.friendsWait, "ON_GET_FRIEND_LIST");
    endWait(s.followsWait, "ON_GET_FOLLOW_LIST");
    addLife().exit();
    screen().life.exit();
    backList::removeList(screen().back);
    kit::clear(s.slot);
    if (s.list) s.list->removeScorll();
    s.list.reset();
    s.rows.clear();
    if (s.this_) s.this_->removeFromParent();
    s.this_ = nullptr;
    tool::cleanWidgetRef(s.widget);
    s.widget = WidgetDesc{};
    s.thisParent = nullptr;
    s.parentModule.reset();
    subWidget().this_ = nullptr;
}

void createSubWidget(SubWidgetModule* m) {
    // A followers page can come from the server while the menu is closed; there is then no slot to
    // fill.
    if (!state().this_) {
        core::print("friend: the menu is not open; no sub-screen opened");
        return;
    }
    kit::fill(state().slot, m);
}

void onBack() {
    main::createSubWidget(main::widgetModule("homepage"));
    backList::removeList(screen().back);
}

const backList::backHandler& backHandler() { return screen().back; }

void onGetBeFollowList(const Json& list) {
    // Read before the page is added: if adding moves the count, a later read would take the first
    // page for a following one and the list would not open.
    const bool firstPage = attentionConfirmList::confirm_page() == 0;
    attentionConfirmList::addBtnList(list);
    if (firstPage) createSubWidget(widgetID("attentionConfirmList"));
}

void onAttentionConfirmList(const std::string& event) {
    if (event != "releaseUp") return;
    core::call(face::getBeFollowPush, 1);
    popup::openSpinner();
}

void onCloseRoleInfo() {
    main::showTopPanel();
    main::showBottomPanel();
    show(state().this_, true);
}

void onClosePlayerInfo() { onCloseRoleInfo(); }

Json getRoleInfoByIndex(std::int64_t id) { return roleinfo2::getRoleInfoByIndex2(id); }

void setTouchEnabled(bool) {}

void onFriendList() {
    askForList(state().friendsWait, "ON_GET_FRIEND_LIST", face::getFriendList, "friendList");
}

void onAttentionList() {
    askForList(state().followsWait, "ON_GET_FOLLOW_LIST", face::getFollowList, "attentionList");
}

void onAddById() {
    alert::Options options;
    options.title = kAddTitle;
    options.okStr = kAddOk;
    options.cancelStr = kAddCancel;
    options.input = true;
    options.myExit = true;
    options.okFunc = [] {
        // The text is read at the press. A missing field counts as empty text, which onAddConfirm
        // ignores.
        const auto field = alert::textInput();
        onAddConfirm(field ? field->text() : std::string());
    };
    options.cancelFunc = [] {};
    alert::create("", std::move(options));
    // The field can be had only once the box exists, hence after create. playerId checks the same
    // length again.
    if (const auto field = alert::textInput()) field->setMaxLength(kIdLength);
}

// Empty text does nothing, a bad id turns the warning on and leaves this function without closing
// the box, and a good id closes the box and asks for the summary.
void onAddConfirm(const std::string& text) {
    if (text.empty()) return;
    const std::optional<std::int64_t> id = playerId(text);
    if (!id) {
        alert::setWarn(true);
        return;
    }
    alert::exit();
    // Only the summary of this id opens the card; a refusal or the time-out ends the wait.
    addLife().exit();
    addLife().requestSummary(*id, [](const std::optional<Json>& summary) {
        if (summary && state().this_) openAddCard(*summary);
    });
}

// Leading zeros are allowed, so "0012" gives 12, while "12a", "-5" and "0" give nothing.
std::optional<std::int64_t> playerId(const std::string& text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(kIdLength)) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value is at most 2^53 before the next step. Ten times that
        // plus 9 is about 9.0e16, far inside 64 bits, so even 40 digits cannot overflow.
        if (value > kLargestId) return std::nullopt;
    }
    if (value < 1) return std::nullopt;
    return value;
}

void reset() {
    // Runs before the state is replaced, because exit needs the listeners and the root still held
    // there to take them down.
    exit();
    state() = State{};
    subWidget().this_ = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::friend_
