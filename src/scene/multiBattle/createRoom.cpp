/*
 * Runs a three-page wizard that fills a working Setting and hands it to the chat room, which opens
 * the lobby. Choices do not draw anything themselves: a button or the password field writes the
 * Setting, TEAMDATA_CHANGE is pushed, and the listener registered in create redraws the pages from
 * it. Page turns follow a similar loop, with the PageView's onPage event as the only source of
 * currentPage after create. The level list, password field, header and text helpers take their
 * widgets or values as arguments and do not read the wizard's state, so they work for another
 * screen's tree too.
 */
#include "scene/multiBattle/createRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "logic/cdTimer.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/resets.h"
#include "scene/buy.h"
#include "scene/chat.h"
#include "scene/kit.h"

namespace scene::multiBattle::createRoom {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
using logic::userdata::data;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;

// root decides whether the wizard is open. setting and currentPage outlive exit and are put back
// to their defaults by the next create, so multiBattleSetting still returns the last choices after
// closing.
struct State {
    NodePtr root;
    WidgetDesc widget;
    logic::multiBattle::Setting setting;
    int currentPage = 1;
    std::shared_ptr<ui::EditBox> field;
};

State& state() {
    static State s;
    return s;
}

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// Null while closed, which lets the callers below skip their work with one check.
ui::WidgetPtr at(std::string_view path) {
    return state().root ? kit::need(state().widget, path) : nullptr;
}

void changed() { logic::event::pushEvent("TEAMDATA_CHANGE"); }

// Takes the field to write as a member pointer, so one function serves team type, join type and
// level. Pressing btn2 on page 1 sets teamType to 2 and pushes the event; drawPages then focuses
// btn2 and unfocuses btn1.
void choose(std::int64_t logic::multiBattle::Setting::*field, std::int64_t value) {
    if (!isOpen()) return;
    state().setting.*field = value;
    changed();
}

std::shared_ptr<ui::PageView> pageView() {
    return state().root ? kit::needAs<ui::PageView>(state().widget, "pages") : nullptr;
}

void showPageLabel() {
    if (const ui::WidgetPtr label = at("page_lbl"))
        label->setText(std::to_string(state().currentPage) + "/" + std::to_string(kPages));
}

// Pages count from 1 here and from 0 in the view, so turnTo(2) scrolls to index 1. currentPage is
// left alone: the onPage listener sets it to 1 + 1 = 2 once the view reports the turn, which
// covers swipes in the same way.
void turnTo(int page) {
    if (const auto pages = pageView()) pages->scrollToPage(page - 1);
}

// Steps back one page, or leaves the wizard from the first one.
void onPre() {
    if (!isOpen()) return;
    if (state().currentPage > 1) {
        turnTo(state().currentPage - 1);
        return;
    }
    // Back to the table list: it replaces the wizard once the room's game list arrives.
    chat::initRoomList(true, false);
}

void onNext() {
    if (!isOpen()) return;
    if (state().currentPage < kPages) {
        turnTo(state().currentPage + 1);
        return;
    }
    // The room exits the wizard before the lobby opens; the lobby creates the table it shows.
    logic::multiBattle::Room creating;
    // A copy, so the room being created no longer depends on the wizard's state, which is about to
    // be closed.
    creating.setting = state().setting;
    chat::enterMultiBattleRoom(creating);
}

void onChat() {
    if (isOpen()) chat::onFloatChat();
}

void onLevelDrop() {
    if (!isOpen()) return;
    // The row's choice arrives later, possibly after the wizard has closed; choose checks isOpen
    // again for that case.
    showLevelList(at("level_list"), [](std::int64_t lvLimit) {
        choose(&logic::multiBattle::Setting::lvLimit, lvLimit);
    });
}

// The pages from the working copy: the chosen button of each pair focused, the texts.
void drawPages() {
    const logic::multiBattle::Setting& s = state().setting;
    // Each button is set both ways, so the one chosen before loses its focus. A value other than 1
    // or 2 leaves both of its pair unfocused.
    const auto focus = [](const char* path, bool on) {
        if (const ui::WidgetPtr button = at(path)) button->setFocused(on);
    };
    focus("pages/page1/btn1", s.teamType == 1);
    focus("pages/page1/btn2", s.teamType == 2);
    focus("pages/page3/btn3", s.joinType == 1);
    focus("pages/page3/btn4", s.joinType == 2);
    if (const ui::WidgetPtr level = at("pages/page2/lv_lbl")) level->setText(levelText(s.lvLimit));
    if (const ui::WidgetPtr psw = at("pages/page2/psw_bg/psw_lbl")) psw->setText(passwordText(s.psw));
}

// Visibility goes to the bar as a whole, touch to each button by path. A button added to the bar
// needs its path in this list to stop taking touches while hidden.
void showBottom(bool shown) {
    if (const ui::WidgetPtr bottom = at("bottom")) bottom->setVisible(shown);
    for (const char* path : {"bottom/pre_btn", "bottom/next_btn", "bottom/chat_btn"}) {
        if (const ui::WidgetPtr button = at(path)) button->setTouchEnabled(shown);
    }
}

// Gives the wizard's buttons one behaviour: act on release, with the same effect name.
WidgetDesc button(std::function<void()> fn) {
    return WidgetDesc::of("Button").func(kit::onRelease(std::move(fn))).effect("system_02");
}

// Node names must match both the layout and the paths used in at(), drawPages and showBottom. The
// tree is made afresh for each create because loading ties it to one set of widgets.
WidgetDesc tree() {
    using S = logic::multiBattle::Setting;
    WidgetDesc page1 = WidgetDesc::of("Layout");
    page1.add("btn1", button([] { choose(&S::teamType, 1); }))
        .add("btn2", button([] { choose(&S::teamType, 2); }));
    WidgetDesc page2 = WidgetDesc::of("Layout");
    page2.add("lv_lbl", WidgetDesc::of("Label"))
        .add("down_btn", button(onLevelDrop))
        .add("psw_bg", WidgetDesc::of("Layout").add("psw_lbl", WidgetDesc::of("Label")));
    WidgetDesc page3 = WidgetDesc::of("Layout");
    page3.add("btn3", button([] { choose(&S::joinType, 1); }))
        .add("btn4", button([] { choose(&S::joinType, 2); }));
    WidgetDesc pages = WidgetDesc::of("PageView");
    pages.add("page1", std::move(page1)).add("page2", std::move(page2)).add("page3", std::move(page3));
    WidgetDesc bottom = WidgetDesc::of("Layout");
    bottom.add("pre_btn", button(onPre)).add("next_btn", button(onNext)).add("chat_btn", button(onChat));
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("header", headerTree())
        .add("page_lbl", WidgetDesc::of("Label"))
        .add("pages", std::move(pages))
        .add("level_list", WidgetDesc::of("Layout"))
        .add("bottom", std::move(bottom));
    return root;
}

// The layout is drawn for a 960 screen: the root takes the whole height, the page area grows by
// the rest and what stands above it moves up.
void fitToScreen() {
    // On a 1136 screen extra is 176; at 960 or less it is 0 and the layout stays as drawn. Needs
    // the root and tree already loaded, since at() and pageView() read them.
    const double extra = std::max(0.0, globals::state().Screen.height - kDesignHeight);
    if (extra == 0) return;
    const NodePtr& root = state().root;
    root->setContentSize(root->contentSize().width, root->contentSize().height + extra);
    for (const char* path : {"header", "page_lbl"}) {
        if (const ui::WidgetPtr w = at(path)) w->setPosition(w->position().x, w->position().y + extra);
    }
    if (const auto pages = pageView()) {
        pages->setContentSize(pages->contentSize().width, pages->contentSize().height + extra);
        for (const NodePtr& page : pages->pages()) {
            page->setContentSize(page->contentSize().width, page->contentSize().height + extra);
            // Half of the growth keeps the contents centred in the taller page: with 176 extra
            // they move up 88.
            for (const NodePtr& child : page->children())
                child->setPosition(child->position().x, child->position().y + extra / 2);
        }
    }
}

}  // namespace

bool isOpen() { return state().root != nullptr; }
const logic::multiBattle::Setting& multiBattleSetting() { return state().setting; }
int currentPage() { return state().currentPage; }
const tool::WidgetDesc& widget() { return state().widget; }
std::shared_ptr<ui::EditBox> passwordField() { return state().field; }

// The root is loaded without a parent and returned for the caller to place. Listeners are
// registered before the first changed(), because that event is what draws the pages; registered
// later, they would miss it and the pages would keep the layout's own texts.
NodePtr create() {
    if (isOpen()) exit();
    State& s = state();
    s.widget = tree();
    s.root = tool::loadWidget(kLayout, s.widget, nullptr, std::nullopt, true);
    life().attach(s.root);
    fitToScreen();
    // Reads the tree from state() at each call instead of capturing it, since the tree is replaced
    // on every create and emptied by exit.
    const auto header = [] { drawHeader(state().widget); };
    for (const char* name : {"DIAMONDS_CHANGE", "COUPONS_CHANGE", "MULTI_BATTLE_CNT_CHANGE"}) {
        life().listen(name, [header](const std::vector<Json>&) {
            if (isOpen()) header();
        });
    }
    life().listen("FLOAT_CHAT_SHOW", [](const std::vector<Json>& args) {
        // Only a first argument that is exactly true hides the bar; no argument, or any other
        // value, shows it.
        if (isOpen()) showBottom(!(args.size() > 0 && args[0] == Json(true)));
    });
    life().listen("TEAMDATA_CHANGE", [](const std::vector<Json>&) {
        if (isOpen()) drawPages();
    });
    // Paired with the close call in exit.
    logic::cdTimer::openMultiBattleCntTimer();
    header();
    s.currentPage = 1;
    if (const auto pages = pageView()) {
        // The view is put on the first page before the listener exists, so currentPage and its
        // label are set by hand around it.
        pages->scrollToPage(0);
        pages->addEventListener([](const std::string& event, ui::PageView& view) {
            if (event != "onPage" || !isOpen()) return;
            state().currentPage = view.currentPageIndex() + 1;
            showPageLabel();
        });
    }
    showPageLabel();
    // Each opening starts from the default choices rather than those of the last visit.
    s.setting = logic::multiBattle::Setting{};
    changed();
    // The tap area is psw_bg while the masked text is drawn into its child label, so the field
    // needs only the background node. Typing goes the same way as a button: setting first, then
    // the event.
    s.field = attachPasswordField(at("pages/page2/psw_bg"), [](const std::string& text) {
        if (!isOpen()) return;
        state().setting.psw = text;
        changed();
    });
    // Stays hidden until the down button fills it with rows.
    if (const ui::WidgetPtr list = at("level_list")) list->setVisible(false);
    return s.root;
}

// May run with no wizard open, as reset does, so the steps that touch widgets are guarded.
// Listeners go first, so no event redraws a half-released tree. The root is only let go here, not
// taken out of the parent its caller gave it.
void exit() {
    State& s = state();
    life().exit();
    logic::cdTimer::closeMultiBattleCntTimer();
    if (s.field) s.field->removeFromParent();
    s.field.reset();
    if (s.root) tool::cleanWidgetRef(s.widget);
    s.root.reset();
    s.widget = {};
}

// 0 stands for no limit; 30 gives "Lv.30及以上".
std::string levelText(std::int64_t lvLimit) {
    return lvLimit == 0 ? "无限制" : "Lv." + std::to_string(lvLimit) + "及以上";
}

// An empty password has its own text instead of an empty label. "ab1" becomes three marks.
std::string passwordText(const std::string& psw) {
    if (psw.empty()) return "无密码";
    std::string masked;
    for (const char c : psw) {
        // One mark per character: count the first byte of each UTF-8 sequence.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) masked += '*';
    }
    return masked;
}

// Fills the list with one row per limit and shows it; a null list is ignored. The old rows are
// removed first, so opening it twice does not stack them.
void showLevelList(const ui::WidgetPtr& list, std::function<void(std::int64_t lvLimit)> chosen) {
    if (!list) return;
    list->removeAllChildren();
    // Rows share the height equally and are placed by their centres from the top down: a list 200
    // high with 5 limits has rows of 40 at 180, 140, 100, 60 and 20.
    const double rowHeight = list->contentSize().height / std::size(kLevelLimits);
    double y = list->contentSize().height - rowHeight / 2;
    for (const std::int64_t value : kLevelLimits) {
        auto row = ui::Button::create("lv_" + std::to_string(value));
        row->loadTextures("tvUI/multi_level_row.png");
        row->setScale9Enabled(true);
        row->setContentSize(list->contentSize().width, rowHeight);
        row->setTitleText(levelText(value));
        row->setPosition(list->contentSize().width / 2, y);
        y -= rowHeight;
        row->setTouchEnabled(true);
        // The list owns the row and the row owns this listener, so a strong pointer to the list
        // would form a cycle and none of them would be freed.
        const std::weak_ptr<ui::Widget> weakList = list;
        row->addTouchEventListener([value, chosen, weakList](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp) return;
            if (const auto shown = weakList.lock()) {
                shown->setVisible(false);
                // The rows go on the next frame: this one is still running its own listener.
                platform::engine::Director::instance().scheduler().scheduleOnce(
                    [shown] { shown->removeAllChildren(); }, 0);
            }
            // Called after the list is hidden, and also when the list is already gone, so the
            // callback has to check its own screen.
            if (chosen) chosen(value);
        });
        list->addChild(row);
    }
    list->setVisible(true);
}

// Puts an invisible edit box inside the given widget: the box takes the input while the caller
// draws the text itself, here as marks. Null when there is no widget. The caller keeps the
// returned field and removes it on closing.
std::shared_ptr<ui::EditBox> attachPasswordField(const ui::WidgetPtr& text,
                                                 std::function<void(const std::string&)> changed) {
    if (!text) return nullptr;
    auto field = ui::EditBox::create(text->contentSize());
    field->setName("psw_field");
    field->setMaxLength(kPasswordLength);
    field->setInputMode(ui::EditBoxInputMode::emailAddress);
    field->setInputFlag(ui::EditBoxInputFlag::password);
    field->setReturnType(ui::KeyboardReturnType::done);
    field->setVisible(false);
    // The event name is ignored: whatever the box reports, its current text is passed on, so
    // changed may receive the same text more than once.
    field->registerScriptEditBoxHandler([changed](const std::string&, ui::EditBox& box) {
        if (changed) changed(box.text());
    });
    text->addChild(field);
    // The box is invisible, so the widget around it takes the tap and opens the keyboard.
    text->setTouchEnabled(true);
    // A strong pointer in the listener would keep the field alive after the caller has removed it.
    const std::weak_ptr<ui::EditBox> weak = field;
    text->addTouchEventListener([weak](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        if (const auto held = weak.lock()) held->openKeyboard();
    });
    return field;
}

// The caller has to add this under the name "header", because drawHeader looks its nodes up with
// that prefix. The tap handler sits on the row of marks, so the four images act as one target.
WidgetDesc headerTree() {
    WidgetDesc header = WidgetDesc::of("Layout");
    header.add("diamond_lbl", WidgetDesc::of("Label"))
        .add("coupon_lbl", WidgetDesc::of("Label"))
        .add("marks", WidgetDesc::of("Layout")
                          .func(kit::onRelease(tapMarks))
                          .add("p1", WidgetDesc::of("ImageView"))
                          .add("p2", WidgetDesc::of("ImageView"))
                          .add("p3", WidgetDesc::of("ImageView"))
                          .add("p4", WidgetDesc::of("ImageView")))
        .add("buy_btn", button(tapRefill));
    return header;
}

// Reads the balances and the count afresh from the user data on each call. Nodes that are missing
// or not loaded are skipped, so it can run on a partly filled tree.
void drawHeader(const tool::WidgetDesc& tree) {
    const auto& info = data().UserInfo;
    const auto set = [&](const char* path, const std::string& text) {
        if (const WidgetDesc* node = tree.at(path); node && node->obj) node->obj->setText(text);
    };
    set("header/diamond_lbl", std::to_string(info.diamonds()));
    set("header/coupon_lbl", std::to_string(info.coupons()));
    // Keeps the count between 0 and the number of marks; a count of 2 lights p1 and p2 and dims
    // the rest.
    const std::int64_t lit = std::clamp<std::int64_t>(info.multiBattleCnt(), 0, logic::cdTimer::kMaxTickets);
    for (int i = 1; i <= logic::cdTimer::kMaxTickets; ++i) {
        const std::string path = "header/marks/p" + std::to_string(i);
        if (const WidgetDesc* node = tree.at(path); node && node->obj) node->obj->setBright(i <= lit);
    }
}

// Truncates to whole seconds: 3725.9 gives 1 hour, 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds,
// so "01:02:05". A negative time reads "00:00:00".
std::string nextPointText(double seconds) {
    const double left = std::max(0.0, seconds);
    const auto hours = static_cast<int>(std::floor(left / 3600));
    const auto minutes = static_cast<int>(std::fmod(std::floor(left / 60), 60));
    const auto rest = static_cast<int>(std::fmod(std::floor(left), 60));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, rest);
    return std::string(text) + "后恢复1点战斗点，每3小时恢复一点";
}

void tapMarks() {
    const auto& info = data().UserInfo;
    // With a full count there is no next point to wait for, so no message appears.
    if (info.multiBattleCnt() >= logic::cdTimer::kMaxTickets) return;
    // The stored time is in milliseconds and localTime in seconds, hence the division. If more
    // than one period has passed, the difference below turns negative and the text shows zero.
    const double since = core::localTime() - static_cast<double>(info.multiBattleTime()) / 1000;
    popup::messageBox(nextPointText(logic::cdTimer::kTicketPeriodSeconds - since));
}

void tapRefill() {
    const auto& info = data().UserInfo;
    // A full count opens no dialog, so there is nothing to confirm and no request goes out.
    if (info.multiBattleCnt() >= logic::cdTimer::kMaxTickets) return;
    buy::BuyDialog dialog;
    dialog.title = "恢复战斗点";
    dialog.label = "现有战斗点";
    // The total is written into the text, while the check above uses kMaxTickets; a change to one
    // needs the other.
    dialog.value = std::to_string(info.multiBattleCnt()) + "/4";
    dialog.effect = "此次操作将恢复全部战斗点";
    dialog.priceRow = kRefillUseId;
    // Only sends the request. The header is redrawn later, when one of the change events that
    // create listens to arrives.
    dialog.confirm = [] { core::call(logic::interface::buyMultiBattleCnt); };
    buy::create(std::move(dialog));
}

void reset() { exit(); }

TAVO_RESET(reset);

}  // namespace scene::multiBattle::createRoom
