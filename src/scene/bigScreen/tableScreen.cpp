/*
 * Draws a dice table and leads its display through a round, while the owner of the Screen record
 * supplies rules and replies through the callbacks in s.table. create loads the layout and seats
 * the players; roundStart, userCall and roundEnd move the round along, and backToTable restores
 * the state between rounds. Most delayed steps are actions on the root or its widgets that hold
 * the Screen by reference, so the record must outlive them and exit must stop them. The picker's
 * wheels write PointCnt and Point, which a call then reads.
 */
#include "scene/bigScreen/tableScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/item.h"
#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/sprite.h"

namespace scene::bigScreen::tableScreen {

namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace gt = common::template_;
using platform::engine::Vec2;
using tool::WidgetDesc;

// The player's own seat has no slot, so a table of five needs four.
constexpr int kSlots = 4;
// Also the largest number of result rows, one for each of up to five players.
constexpr int kDice = 5;

// Null while the screen is closed or the path finds no widget, so callers test the result.
ui::WidgetPtr at(const Screen& s, std::string_view path) {
    return s.root ? kit::need(s.widget, path) : nullptr;
}
template <typename T>
std::shared_ptr<T> atAs(const Screen& s, std::string_view path) {
    return std::dynamic_pointer_cast<T>(at(s, path));
}
void shown(const Screen& s, std::string_view path, bool flag) {
    if (const ui::WidgetPtr w = at(s, path)) w->setVisible(flag);
}
// A button's brightness and touch together.
void offered(const Screen& s, std::string_view path, bool flag) {
    if (const ui::WidgetPtr w = at(s, path)) {
        w->setBright(flag);
        w->setTouchEnabled(flag);
    }
}
void picture(const Screen& s, std::string_view path, const std::string& file) {
    if (const auto image = atAs<ui::ImageView>(s, path)) image->loadTexture(file);
}
std::string slotPath(const char* prefix, int slot) {
    return std::string(prefix) + std::to_string(slot);
}

void play(const std::string& name) { AudioEngine::playEffect(name); }

// A step later in this opening: an action of the root, so exit stops it.
void later(Screen& s, double seconds, std::function<void()> fn) {
    // On a closed screen the step is dropped and fn does not run.
    if (s.root) s.root->runAction(action::sequence({action::delay(seconds), action::callFunc(std::move(fn))}));
}

// The root and everything below it stop their actions.
void stopTree(const NodePtr& node) {
    if (!node) return;
    node->stopAllActions();
    for (const NodePtr& child : node->children()) stopTree(child);
}

// Deadlines have to be in the same clock as this. A table with its own clock, such as the practice
// table, must therefore give its times from that clock.
double now(const Screen& s) { return s.table.clock ? s.table.clock() : core::getSyncedTime(); }

// Anything but 1 speaks as girl, so an unknown sex of 0 does too. userCall and onOpen use another
// rule for the player's own voice in places, where only 2 gives girl.
std::string voiceOf(int sex) { return sex == 1 ? "man" : "girl"; }

// The player's own seat is not among the views that refresh makes, so a search for the own id
// normally gives null.
const SeatView* viewOf(const Screen& s, std::int64_t charId) {
    for (const auto& [slot, view] : s.Role)
        if (view.data.charId == charId) return &view;
    return nullptr;
}

// Seats count from 1, so 0 matches none while the own seat is unknown.
int ownSeat(const Screen& s) { return s.selfInfo ? s.selfInfo->seat : 0; }

std::string callText(std::int64_t cnt, std::int64_t p) {
    return std::to_string(cnt) + "个" + std::to_string(p);
}

backList::backHandler on(Screen& s, void (*fn)(Screen&)) {
    // The handler keeps a reference to the Screen and does nothing once the root is gone.
    return kit::onRelease([&s, fn] {
        if (s.root) fn(s);
    });
}

// Names the widgets that the rest of the code reaches by path, and binds the buttons to this
// Screen. A path used with at, shown or picture must have its entry here. The parts ending in
// _tmp, image_tmp and result_one serve as templates or as single marks rather than as fixed table
// parts.
WidgetDesc tree(Screen& s) {
    const auto bubble = [] {
        return WidgetDesc::of("ImageView")
            .add("label", WidgetDesc::of("Label"))
            .add("atlas", WidgetDesc::of("LabelAtlas"));
    };
    WidgetDesc table = WidgetDesc::of("Layout");
    table.add("center", WidgetDesc::of("ImageView"));
    for (int i = 1; i <= kSlots; ++i) table.add(slotPath("tab", i), WidgetDesc::of("Layout"));
    for (int i = 1; i <= kSlots; ++i) table.add(slotPath("talk", i), bubble());
    for (int i = 1; i <= kSlots; ++i) table.add(slotPath("gu_", i), WidgetDesc::of("ImageView"));
    table.add("loading", WidgetDesc::of("LoadingBar"));
    const auto captioned = [](const char* button, backList::backHandler handler) {
        return WidgetDesc::of("Layout")
            .add(button, WidgetDesc::of("Button").func(std::move(handler)))
            .add("img", WidgetDesc::of("ImageView"));
    };
    return WidgetDesc::root()
        .add("top", WidgetDesc::of("Layout")
                        .add("tabid", WidgetDesc::of("Label"))
                        .add("member_num", WidgetDesc::of("Label"))
                        .add("bear", WidgetDesc::of("Label"))
                        .add("time", WidgetDesc::of("Label")))
        .add("char_info", ownPanelTree())
        .add("bear_bg", WidgetDesc::of("ImageView")
                            .add("bear_img", WidgetDesc::of("ImageView"))
                            .add("diamond_img", WidgetDesc::of("ImageView"))
                            .add("price_lab", WidgetDesc::of("Label")))
        .add("table", std::move(table))
        .add("image_tmp", WidgetDesc::of("Layout")
                              .add("image", WidgetDesc::of("ImageView"))
                              .add("ready", WidgetDesc::of("ImageView"))
                              .add("name", WidgetDesc::of("Label").withShadow())
                              .add("loading", WidgetDesc::of("LoadingBar"))
                              .add("head", WidgetDesc::of("ImageView"))
                              .add("disconnect", WidgetDesc::of("ImageView")))
        .add("num_panel", WidgetDesc::of("Layout"))
        .add("duihua_panel", WidgetDesc::of("ImageView").add("num", WidgetDesc::of("Label")))
        .add("bottom_normal_bar",
             WidgetDesc::of("Layout")
                 .add("owner_btn", WidgetDesc::of("Button").func(on(s, callOwner)))
                 .add("back_bg", WidgetDesc::of("Layout").add(
                                     "back_btn", WidgetDesc::of("Button")
                                                     .effect("system_02")
                                                     .func(on(s, onBack))))
                 .add("read_bg", captioned("read_btn", on(s, onReady))))
        .add("bottom_game_bar",
             WidgetDesc::of("Layout")
                 .add("bg", WidgetDesc::of("ImageView"))
                 .add("open_bg", captioned("open_btn", on(s, onOpen)))
                 .add("call_bg", captioned("call_btn", on(s, onCall)))
                 .add("select_btn", WidgetDesc::of("Button")
                                        .func(on(s, showCallUp))
                                        .add("img", WidgetDesc::of("ImageView"))))
        .add("chat_bg", WidgetDesc::of("Layout").add(
                            "chat_btn", WidgetDesc::of("Button").func(on(s, onFloatChat))))
        .add("select_plane", WidgetDesc::of("Layout")
                                 .add("left", WidgetDesc::of("ListView"))
                                 .add("right", WidgetDesc::of("ListView")))
        .add("select_btn_tmp", WidgetDesc::of("LabelAtlas"))
        .add("select_btn_tmp_1", WidgetDesc::of("LabelAtlas"))
        .add("start_img", WidgetDesc::of("ImageView"))
        .add("result_all", WidgetDesc::of("ImageView")
                               .add("open_name", WidgetDesc::of("Label"))
                               .add("open_num", WidgetDesc::of("Label"))
                               .add("all_num", WidgetDesc::of("Label"))
                               .add("win_tmp", WidgetDesc::of("ImageView"))
                               .add("lose_tmp", WidgetDesc::of("ImageView"))
                               .add("free_tmp", WidgetDesc::of("ImageView")))
        .add("result_all_2",
             WidgetDesc::of("ImageView")
                 .add("bear_image", WidgetDesc::of("ImageView"))
                 .add("active_num", WidgetDesc::of("Label"))
                 .add("active_lv_num", WidgetDesc::of("Label"))
                 .add("loading", WidgetDesc::of("ImageView").add("bar", WidgetDesc::of("LoadingBar")))
                 .add("other_img", WidgetDesc::of("ImageView")))
        .add("result_one", WidgetDesc::of("Layout")
                               .add("num", WidgetDesc::of("Label"))
                               .add("image", WidgetDesc::of("ImageView"))
                               .add("result", WidgetDesc::of("ImageView")))
        .add("win_img", WidgetDesc::of("ImageView"))
        .add("lose_img", WidgetDesc::of("ImageView"))
        .add("open_img", WidgetDesc::of("ImageView"))
        .add("game_btn", WidgetDesc::of("Button"))
        .add("loading", WidgetDesc::of("LoadingBar"));
}

void pulse(const NodePtr& node, double up, double down) {
    if (!node) return;
    // Clearing first keeps a second call from stacking two endless pulses on the same node. The
    // pulse runs until something stops the node's actions.
    node->stopAllActions();
    node->runAction(action::repeatForever(
        action::sequence({action::scaleTo(0.15, up), action::scaleTo(0.06, down)})));
}

// The turns of a shaking cup: right, left three times, and upright again.
std::vector<platform::engine::ActionPtr> shakeTurns() {
    std::vector<platform::engine::ActionPtr> turns;
    for (int i = 0; i < 3; ++i) {
        turns.push_back(action::rotateTo(0.1, 60));
        turns.push_back(action::rotateTo(0.1, -60));
    }
    turns.push_back(action::rotateTo(0.1, 0));
    return turns;
}
platform::engine::ActionPtr shake(double up, double down, platform::engine::ActionPtr then) {
    // The steps add up to 0.2 s of growing, seven turns of 0.1 s and 0.2 s of shrinking, so `then`
    // runs about 1.1 s after the start. The sound runs beside them, 0.1 s in.
    std::vector<platform::engine::ActionPtr> steps{action::scaleTo(0.2, up)};
    for (auto& turn : shakeTurns()) steps.push_back(std::move(turn));
    steps.push_back(action::scaleTo(0.2, down));
    steps.push_back(std::move(then));
    return action::spawn({action::sequence({action::delay(0.1), action::callFunc([] {
                                                play("system_05");
                                            })}),
                          action::sequence(std::move(steps))});
}

void drawPanel(Screen& s) {
    if (s.root) drawOwnPanel(s.widget);
}

// One tick of the clock, then the next one 1/3 s later on the clock label.
void tick(Screen& s, double endTime, std::function<void()> callBack) {
    const ui::WidgetPtr label = at(s, "top/time");
    if (!label) return;
    // Rounded up, so 0.2 s left still shows as 1, and the turn ends only when the deadline is
    // reached.
    const double remaining = std::ceil(endTime - now(s));
    // Without a bar the ring and the faces stay as they are, but the label and the expiry below
    // still work. That is the state between roundStart and the end of its animation if no bar was
    // set.
    if (const auto bar = s.loading.lock()) {
        const double percent = remaining / kTurnSeconds * 100;
        bar->setPercent(percent);
        const auto face = s.playHead.lock();
        // A hidden ring means that it is not the player's own turn, so the face beside the other
        // seat is the one to change.
        if (face && s.ring && !s.ring->isVisible()) {
            if (percent <= 34)
                face->loadTexture("bigScreen/biaoqing03.png");
            else if (percent <= 60)
                face->loadTexture("bigScreen/biaoqing02.png");
        }
        // The ring runs from 85 down to 15 instead of 100 to 0, and the own face goes by this
        // value. At 30 percent the ring stands at 15 + 21 = 36, so the own face is still the
        // middle one, while another seat's face has already changed to the last.
        const double ring = 15 + 0.7 * percent;
        if (s.ring) s.ring->setPercentage(ring);
        picture(s, "bottom_game_bar/select_btn/img",
                ring <= 34   ? "bigScreen/biaoqing03.png"
                : ring <= 60 ? "bigScreen/biaoqing02.png"
                             : "bigScreen/biaoqing01.png");
    }
    if (remaining <= 0) {
        label->setText("0秒");
        // expired may make a call that starts a new clock on this same label, so this chain ends
        // here and queues no further tick.
        if (s.table.expired) s.table.expired();
        if (callBack) callBack();
        return;
    }
    // A deadline far off (a bad time from outside) shows as a long wait, not an overflow.
    label->setText(std::to_string(static_cast<std::int64_t>(std::min(remaining, 1e9))) + "秒");
    // The wait sits on the label, so stopping the label's actions stops the clock. The callback is
    // handed on from tick to tick.
    label->runAction(action::sequence(
        {action::delay(1.0 / 3), action::callFunc([&s, endTime, callBack = std::move(callBack)] {
             tick(s, endTime, callBack);
         })}));
}

// A die of the own row: its face, or blank for a face outside 1 to 6.
std::string dieFile(const Json& face) {
    // Gives the picture for whole faces 1 to 6; a fraction, 0 or 7 gets none.
    const std::optional<std::int64_t> f = gt::wholeNumber(face);
    if (!f || *f < 1 || *f > 6) return "";
    return "bigScreen/" + std::to_string(*f) + ".png";
}

// Die i shows with a pop, and a copy of it at half opacity grows and fades out.
void popDie(Screen& s, std::size_t i) {
    // The row is looked up again at each pop, because the screen or its dice may have changed
    // since the step was queued. An index past the children is ignored.
    const ui::WidgetPtr row = at(s, "num_panel");
    if (!row || i >= row->children().size()) return;
    const auto die = std::dynamic_pointer_cast<ui::Widget>(row->children()[i]);
    if (!die) return;
    die->setVisible(true);
    // The die jumps to 1.35, swells to 1.62 and is back at 1 after 0.03 s.
    die->setScale(1.35);
    die->runAction(action::sequence({action::scaleTo(0.01, 1.62), action::scaleTo(0.02, 1)}));
    const ui::WidgetPtr ghost = die->clone();
    ghost->setScale(1);
    ghost->setOpacity(127);
    // The ghost joins the row after the five dice, so the indexes of the dice still waiting to pop
    // stay the same.
    row->addChild(ghost);
    // Held weakly, because the row may be emptied before the fade ends, and the ghost should not
    // be kept alive by its own action.
    const platform::engine::NodeWeak weak = ghost;
    ghost->runAction(action::sequence(
        {action::spawn({action::scaleTo(0.2, 1.5), action::fadeOut(0.2)}), action::callFunc([weak] {
             if (const NodePtr g = weak.lock()) g->removeFromParent();
         })}));
}

// The start banner drops in from above the top edge, bounces, waits and slides off to the left.
void banner(Screen& s, std::function<void()> callBack) {
    // Without a banner the callback still runs; at a round's start it is what hands out the first
    // turn.
    const ui::WidgetPtr img = at(s, "start_img");
    if (!img || !s.root) {
        if (callBack) callBack();
        return;
    }
    const double width = s.root->contentSize().width, height = s.root->contentSize().height;
    const double x = width / 2;
    img->stopAllActions();
    // Starts wholly above the top edge. On a root 960 high with a picture 100 high that is y 1010,
    // and it falls to 480. All steps together take 1 s before the callback.
    img->setPosition(x, height + img->contentSize().height / 2);
    img->setVisible(true);
    const platform::engine::NodeWeak weak = img;
    img->runAction(action::sequence({
        action::moveTo(0.2, {x, height / 2}),
        action::moveBy(0.1, {0, -50}),
        action::moveBy(0.1, {0, 50}),
        action::moveBy(0.1, {0, -25}),
        action::moveBy(0.1, {0, 25}),
        action::delay(0.2),
        action::moveBy(0.2, {-500, 0}),
        action::callFunc([weak, callBack = std::move(callBack)] {
            // Slid aside it would still stand over the table's left edge.
            if (const NodePtr held = weak.lock()) held->setVisible(false);
            if (callBack) callBack();
        }),
    }));
}

// The results' rows: 65 apart from the first, the marks and dice along each row.
constexpr double kFirstRowFromTop = 220;
// Rows go downward: the third stands 2 x 65 = 130 below the first.
constexpr double kRowStep = 65;
constexpr double kRowLeft = 40;
constexpr double kMarkX = 100;
constexpr double kRowDiceLeft = 210;
constexpr double kRowDiceStep = 45;
constexpr double kGrowIn = 0.2;  // a label's grow-in
constexpr double kDrinkGap = 130;
constexpr const char* kRestKey = "dice.rest";  // where a dropping panel or banner rests

// Where a point given from a panel's lower left corner stands among its children: a layout places
// them from its corner, any other widget from its anchor point.
Vec2 inPanel(const ui::WidgetPtr& panel, double x, double y) {
    // For x 40 in a panel 600 wide with its anchor in the middle, a layout takes 40 as it is, and
    // another widget gets 40 - 300 = -260.
    if (std::dynamic_pointer_cast<ui::Layout>(panel)) return {x, y};
    const auto size = panel->contentSize();
    const Vec2 anchor = panel->anchorPoint();
    return {x - size.width * anchor.x, y - size.height * anchor.y};
}

// The own dice's row: at bottom margin 100, raised above the call picker while it is open.
constexpr double kDiceBottom = 100;
constexpr double kDiceAbovePicker = 360;
constexpr double kDiceAbovePracticePicker = 330;
// The picker's plane on its layer, and the layer over everything.
constexpr double kPlaneX = 45;
constexpr double kPlaneY = 120;
constexpr int kPickerZ = 1000;
constexpr int kWheelEntries = 8;  // a blank, six values, a blank

void setRowBottom(Screen& s, double bottom) {
    const ui::WidgetPtr row = at(s, "num_panel");
    if (!row) return;
    // The parameter is read, changed in one value and written back, so the other margins and the
    // alignment stay.
    ui::LayoutParameter parameter = row->layoutParameter();
    parameter.margin.bottom = bottom;
    row->setLayoutParameter(parameter);
}

double entryHeight(const Wheel& wheel) {
    // 0 stands for a wheel without entries, and the callers then leave its position alone.
    const auto items = wheel.view ? wheel.view->items() : std::vector<NodePtr>{};
    return items.empty() ? 0 : items.front()->contentSize().height;
}

// The entry whose middle is nearest the wheel's middle line; at an exact half the upper one.
int middleEntry(const Wheel& wheel) {
    const double h = entryHeight(wheel);
    // Without any geometry the first value counts as the middle one.
    if (!wheel.view || h <= 0) return 1;
    const double inner = wheel.view->innerSize().height, shown = wheel.view->contentSize().height;
    // The reverse of the position set in settle. With entries 50 high, 150 shown and 400 in all,
    // an inner y of -150 gives (-150 + 400 - 75) / 50 - 0.5 = 3, so entry 3 is in the middle.
    const double at = (wheel.view->innerContainer()->position().y + inner - shown / 2) / h - 0.5;
    return static_cast<int>(std::ceil(at - 0.5));
}

// The wheel jumps to put entry k in the middle; a blank is never taken, the first or last value
// is.
void settle(Wheel& wheel, int k) {
    // Entries 0 and 7 are the blanks, so 0 becomes 1 and 7 becomes 6. The wheel's list must
    // already hold its eight entries.
    k = std::clamp(k, 1, kWheelEntries - 2);
    // The value is taken before the position, so it is right even when the view has no size to
    // scroll by.
    if (const auto& value = wheel.list[static_cast<std::size_t>(k)]) wheel.selecetNum = *value;
    const double h = entryHeight(wheel);
    if (!wheel.view || h <= 0) return;
    const double inner = wheel.view->innerSize().height, shown = wheel.view->contentSize().height;
    // Puts the middle of entry k on the wheel's middle line. With entries 50 high, 150 shown and
    // 400 in all, entry 3 gives 175 + 75 - 400 = -150.
    wheel.view->setInnerPosition({0, (k + 0.5) * h + shown / 2 - inner});
}

// A wheel of a blank, the six values from `first` and a blank, on entry `on` (1 to 6).
void fillWheel(Screen& s, Wheel& wheel, const ui::WidgetPtr& view, const ui::WidgetPtr& templ,
               std::int64_t first, int on) {
    // Starts from an empty record, so no flag or value of an earlier opening is left. If the view
    // or the template is missing, the list stays empty, which setSelectRsult takes as no wheel.
    wheel = Wheel{};
    wheel.view = std::dynamic_pointer_cast<ui::ListView>(view);
    if (!wheel.view || !templ) return;
    wheel.view->removeAllItems();
    wheel.view->setItemsMargin(0);
    const double width = wheel.view->contentSize().width;
    // Three entries fill the view and the middle one is the choice; the blanks at both ends let
    // the first and last values reach the middle.
    const double height = wheel.view->contentSize().height / 3;
    for (int i = 0; i < kWheelEntries; ++i) {
        const bool blank = i == 0 || i == kWheelEntries - 1;
        // Entry i holds first + i - 1: with first 3, entries 1 to 6 hold 3 to 8.
        wheel.list.push_back(blank ? std::nullopt : std::optional<std::int64_t>(first + i - 1));
        const auto entry = ui::Layout::create("entry" + std::to_string(i));
        entry->setContentSize(width, height);
        entry->setTouchEnabled(true);
        const ui::WidgetPtr number = templ->clone();
        number->setVisible(true);
        // The number lets touches through to its entry, which carries the listener.
        number->setTouchEnabled(false);
        number->setText(blank ? "" : std::to_string(first + i - 1));
        number->setAnchorPoint(0.5, 0.5);
        number->setPosition(width / 2, height / 2);
        entry->addChild(number);
        // A tap on an entry: the list sends no stop after a tap, so its release stands for it.
        Wheel* held = &wheel;
        entry->addTouchEventListener([&s, held, i](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp) return;
            onWheelEvent(s, *held, "onSelected", i);
            onWheelEvent(s, *held, "onStopScroll");
        });
        wheel.view->pushBackCustomItem(entry);
    }
    // Brings the inner size up to date with the new entries before settle measures it.
    wheel.view->refreshView();
    // Only these three events come from the list. A selection comes from the entry's own listener,
    // which knows its index.
    wheel.view->addEventListener([&s, held = &wheel](const std::string& event, ui::ScrollView&) {
        if (event == "pushDown" || event == "onScroll" || event == "onStopScroll")
            onWheelEvent(s, *held, event);
    });
    settle(wheel, on);
}

// Up 50, down 50, up 25, down 25, 0.1 s each.
platform::engine::ActionPtr bounce() {
    return action::sequence({action::moveBy(0.1, {0, 50}), action::moveBy(0.1, {0, -50}),
                             action::moveBy(0.1, {0, 25}), action::moveBy(0.1, {0, -25})});
}

// Back between rounds: the reset, the refresh and the chat button back; the table hears whether
// the player can afford the next round.
void backToTable(Screen& s, bool nomoney) {
    // The reset empties the seats, so it must come before the set-up that fills them.
    setAllDefualtStatus(s);
    // A table with its own set-up replaces the shared refresh; the practice table deals its next
    // round there.
    if (s.table.setUp)
        s.table.setUp(false);
    else
        refresh(s);
    // showEndPlane's drop turned the turn controls on and the chat button off; this reverses both.
    setProgressVisible(s, false);
    if (s.table.backAtTable) s.table.backAtTable(nomoney);
}

// The second panel: the drinks clink and the player's stamina fills its bar.
void drinksPanel(Screen& s, bool nomoney) {
    const ui::WidgetPtr panel = at(s, "result_all_2");
    const auto drink = atAs<ui::ImageView>(s, "result_all_2/bear_image");
    // Without the panel there would be nothing to touch, so the way back is taken at once.
    if (!panel || !drink) {
        backToTable(s, nomoney);
        return;
    }
    panel->setVisible(true);
    panel->setTouchEnabled(true);
    if (s.item) drink->loadTexture("item/icon_item_" + s.item->text("icon") + ".png");
    // Two drinks stand 130 to each side of this. In a panel 600 wide the middle is 300 for a
    // layout, and 0 for a widget anchored at its centre.
    const double middle = inPanel(panel, panel->contentSize().width / 2, 0).x;
    const double y = drink->position().y;
    // The last round left the drink moved and turned, so its place and shape are set anew before
    // it moves again.
    drink->stopAllActions();
    drink->setRotation(0);
    drink->setScale(1);
    drink->setPosition(middle - kDrinkGap, y);
    // A copy left from an earlier opening of the panel would otherwise stay beside the new one.
    if (s.mirrored) s.mirrored->removeFromParent();
    s.mirrored = drink->clone();
    s.mirrored->setName("bear_image_mirrored");
    if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(s.mirrored)) image->setFlippedX(true);
    s.mirrored->setPosition(middle + kDrinkGap, y);
    panel->addChild(s.mirrored);
    play("system_52");
    // Each drink moves 105 of its 130 inward, so they stop 25 from the middle. A lean of 10 ends
    // at -35 degrees and a lean of -10 at 35, which keeps the pair mirrored.
    const auto clink = [](double toward, double lean) {
        return action::sequence({action::moveBy(0.2, {toward, 0}), action::rotateTo(0.1, lean),
                                 action::scaleTo(0.1, 1.3), action::scaleTo(0.1, 1),
                                 action::rotateTo(0.1, -35 * lean / 10)});
    };
    drink->runAction(clink(105, 10));
    s.mirrored->runAction(clink(-105, -10));

    const auto& user = logic::userdata::data().UserInfo;
    const std::int64_t lv = logic::countLv::getActiveLv(user.activeExp()).lv;
    const std::int64_t cap = logic::countLv::staminaCap(lv).value_or(0);
    const std::int64_t stamina = user.active();
    if (const ui::WidgetPtr w = at(s, "result_all_2/active_lv_num")) w->setText(std::to_string(lv));
    const auto bar = atAs<ui::LoadingBar>(s, "result_all_2/loading/bar");
    if (bar) bar->setPercent(0);
    if (const ui::WidgetPtr w = at(s, "result_all_2/active_num")) w->setText("0/" + std::to_string(cap));
    shown(s, "result_all_2/other_img", false);
    // The bar first shows 0 and gets its real value 0.3 s later. The numbers are those read when
    // the panel opened; a level without a cap gives 0 and an empty bar.
    later(s, 0.3, [&s, stamina, cap] {
        if (const auto b = atAs<ui::LoadingBar>(s, "result_all_2/loading/bar"))
            b->setPercent(cap > 0 ? static_cast<double>(stamina) / static_cast<double>(cap) * 100 : 0);
        if (const ui::WidgetPtr w = at(s, "result_all_2/active_num"))
            w->setText(std::to_string(stamina) + "/" + std::to_string(cap));
    });
    panel->addTouchEventListener([&s, nomoney](ui::TouchEvent, const ui::Touch&) {
        const ui::WidgetPtr p = at(s, "result_all_2");
        // Touch being off marks the panel as already left, so further events of the same touch
        // change nothing.
        if (!p || !p->isTouchEnabled()) return;
        p->setTouchEnabled(false);
        p->addTouchEventListener({});
        if (const ui::WidgetPtr d = at(s, "result_all_2/bear_image")) d->runAction(action::rotateTo(0.1, 0));
        if (s.mirrored) s.mirrored->removeFromParent();
        s.mirrored = nullptr;
        later(s, 0, [&s, nomoney] { backToTable(s, nomoney); });
    });
}

}  // namespace

WidgetDesc ownPanelTree() {
    return WidgetDesc::of("Layout")
        .add("active_atlas", WidgetDesc::of("LabelAtlas"))
        .add("img", WidgetDesc::of("ImageView")
                        .add("bar", WidgetDesc::of("LoadingBar"))
                        .add("label", WidgetDesc::of("Label").stroke(std::nullopt, 2)))
        .add("gold_atlas", WidgetDesc::of("LabelAtlas"))
        .add("diamonds_atlas", WidgetDesc::of("LabelAtlas"));
}

// Works on whichever tree has ownPanelTree under char_info; the dice table and the table list both
// use it. The values come from the user data on each call, so it can be repeated after any change.
void drawOwnPanel(tool::WidgetDesc& widget) {
    const auto& user = logic::userdata::data().UserInfo;
    const std::int64_t stamina = user.active();
    const std::int64_t cap =
        logic::countLv::staminaCap(logic::countLv::getActiveLv(user.activeExp()).lv).value_or(0);
    const std::string a = std::to_string(stamina), c = std::to_string(cap);
    // The atlas takes a colon and the label a slash: stamina 30 of 120 gives 30:120 here, a bar at
    // 25 percent and 30/120 below.
    if (const ui::WidgetPtr atlas = kit::need(widget, "char_info/active_atlas")) atlas->setText(a + ":" + c);
    if (const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(kit::need(widget, "char_info/img/bar")))
        bar->setPercent(cap > 0 ? static_cast<double>(stamina) / static_cast<double>(cap) * 100 : 0);
    if (WidgetDesc* label = widget.at("char_info/img/label"); label && label->obj)
        tool::setLabelVal(*label, a + "/" + c);
    if (const ui::WidgetPtr gold = kit::need(widget, "char_info/gold_atlas"))
        gold->setText(std::to_string(user.gold()));
    if (const ui::WidgetPtr diamonds = kit::need(widget, "char_info/diamonds_atlas"))
        diamonds->setText(std::to_string(user.diamonds()));
}

// ---- Records ---------------------------------------------------------------------------------------

std::optional<Player> playerOf(const Json& record) {
    // The id is the one field a player cannot do without. A missing seat or sex becomes 0, and
    // tableOf then drops the player for seat 0.
    const std::optional<std::int64_t> charId = gt::wholeField(record, "charId");
    if (!charId) {
        core::print("dice table: a player without a whole character id left out", record);
        return std::nullopt;
    }
    Player p;
    p.charId = *charId;
    // A name of another type than text becomes empty, so the player still gets a seat.
    const Json& name = record.value("name", Json());
    p.name = name.is_string() ? name.get<std::string>() : "";
    p.seat = static_cast<int>(gt::wholeField(record, "seat").value_or(0));
    p.sex = static_cast<int>(gt::wholeField(record, "sex").value_or(0));
    return p;
}

std::optional<DiceTable> tableOf(const Json& record) {
    // Checked before any field is read, since reading a field with a default needs an object.
    if (!record.is_object()) {
        core::print("dice table: no table record", record);
        return std::nullopt;
    }
    const std::optional<std::int64_t> limit = gt::wholeField(record, "userLimit");
    // Two to five are the sizes that seatMap has slots for, so another size refuses the whole
    // table.
    if (!limit || *limit < 2 || *limit > 5) {
        core::print("dice table: a table of other than 2 to 5 seats", record.value("userLimit", Json()));
        return std::nullopt;
    }
    const Json& players = record.value("playerInfo", Json());
    if (!players.is_object()) {
        core::print("dice table: playerInfo is not a map", players);
        return std::nullopt;
    }
    DiceTable t;
    t.ownerId = gt::wholeField(record, "ownerId").value_or(0);
    t.tableId = gt::wholeField(record, "tableId").value_or(0);
    t.itemId = gt::wholeField(record, "itemId").value_or(0);
    t.userLimit = static_cast<int>(*limit);
    for (const auto& [key, value] : players.items()) {
        std::optional<Player> p = playerOf(value);
        if (!p) continue;
        // Only this player is dropped and the table stays: seat 4 at a table of three has no slot
        // to stand in.
        if (p->seat < 1 || p->seat > t.userLimit) {
            core::print("dice table: a seat outside the table left out", p->charId, p->seat);
            continue;
        }
        t.playerInfo.push_back(std::move(*p));
    }
    return t;
}

// ---- Seat views ------------------------------------------------------------------------------------

void talk(SeatView& view, const std::string& str, std::int64_t number) {
    if (!view.talk) return;
    if (const ui::WidgetPtr label = tool::findChild(view.talk, "label")) label->setText(str);
    // The atlas counts from 0, so face 1 is written as 0 and face 6 as 5. A number outside 1 to 6
    // clears it.
    if (const ui::WidgetPtr atlas = tool::findChild(view.talk, "atlas"))
        atlas->setText(number >= 1 && number <= 6 ? std::to_string(number - 1) : "");
    view.talk->setVisible(true);
}

void remove(SeatView& view) {
    // Takes the seat off the table but leaves its record in Role; the callers erase that
    // themselves.
    if (view.tab) view.tab->setVisible(false);
    if (view.copy) view.copy->removeFromParent();
    view.copy = nullptr;
    if (view.talk) view.talk->setVisible(false);
}

void ready(SeatView& view, bool flag) {
    if (view.ready) view.ready->setVisible(flag);
}

// ---- Lifecycle -------------------------------------------------------------------------------------

bool isOpen(const Screen& s) { return s.root != nullptr; }

void reset(Screen& s) {
    // The screen closes while its callbacks are still there, because closing an open picker gives
    // the touches back through one of them.
    exit(s);
    s.table = {};
    s.data.reset();
    s.selfInfo.reset();
    s.widget = {};
    s.item = nullptr;
    s.OwnFlag = s.Readyflag = s.canOpen = s.isShowCallUp = s.callRefused = false;
    s.curUserCnt = 0;
    s.calledCnt = 0;
    s.PointCnt = 5;
    s.Point = 6;
    s.lastTime = 0;
    s.resultObj = nullptr;
    s.scale1 = Wheel{};
    s.scale2 = Wheel{};
}

NodePtr create(Screen& s, const NodePtr& parent) {
    // The set-up needs the table's size and the own seat to place the others, so both must be
    // filled in before create.
    if (!s.data || !s.selfInfo) {
        core::print("dice table: no screen without the table and the own seat");
        return nullptr;
    }
    // An open screen is closed first. exit keeps data and selfInfo, so the check above still
    // holds.
    if (s.root) exit(s);
    auto& user = logic::userdata::data();
    // Built before loading, which ties the entries of this tree to the layout's widgets.
    s.widget = tree(s);
    s.root = tool::loadWidget(kLayout, s.widget, parent);
    if (!s.root) return nullptr;
    user.isInRoomGame = true;
    s.parent = parent;
    s.life.attach(s.root);

    s.endPlaneObj.clear();
    s.resultObj = nullptr;
    // Clears the seats and panels before the set-up below; the other way round it would wipe the
    // seats just made.
    setAllDefualtStatus(s);
    s.Readyflag = false;
    s.OwnFlag = false;
    shown(s, "top/time", false);

    if (s.table.setUp)
        s.table.setUp(true);
    else
        refresh(s, true);

    shown(s, "loading", false);
    shown(s, "table/loading", false);
    // The result panels grow with the screen: at a height of 1136 they gain 156, and at 960 they
    // lose 20. The layout is loaded anew on each opening, so the change does not add up.
    const double taller = globals::state().Screen.height - 960 - 20;
    for (const char* panel : {"result_all", "result_all_2"}) {
        if (const ui::WidgetPtr w = at(s, panel)) {
            const auto size = w->contentSize();
            w->setContentSize(size.width, size.height + taller);
        }
    }

    const ui::WidgetPtr bar = at(s, "bottom_game_bar");
    const ui::WidgetPtr think = at(s, "bottom_game_bar/select_btn");
    s.ring = platform::engine::ProgressTimer::create(platform::engine::Sprite::create("progress/bar.png"));
    if (s.ring && bar) {
        // The ring sits 30 below the select button, or at the bar's middle and y 0 if there is no
        // such button.
        const Vec2 at = think ? think->position() : Vec2{bar->contentSize().width / 2, 30};
        s.ring->setPosition(at.x, at.y - 30);
        s.ring->setRotation(-180);
        s.ring->setPercentage(100);
        bar->addChild(s.ring);
    }
    setProgressVisible(s, false);

    s.life.listen("ACTIVE_CHANGE", [&s](const std::vector<Json>&) { onChangeActive(s); });
    s.life.listen("GOLD_CHANGE", [&s](const std::vector<Json>&) { onChangeGold(s); });
    s.life.listen("DIAMONDS_CHANGE", [&s](const std::vector<Json>&) { onChangeDiamonds(s); });
    s.life.listen("FLOAT_CHAT_SHOW", [&s](const std::vector<Json>& args) {
        // Only a boolean true counts as the chat being shown; no argument or another type counts
        // as hidden.
        onFloatChatShow(s, !args.empty() && args[0].is_boolean() && args[0].get<bool>());
    });
    drawPanel(s);

    user.nowScene = "game";
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.root)) root->setTouchEnabled(true);
    return s.root;
}

void refresh(Screen& s, bool flag) {
    if (!s.root || !s.data || !s.selfInfo) return;
    const DiceTable& d = *s.data;
    setBottom(s, 2);

    s.OwnFlag = s.selfInfo->charId == d.ownerId;
    picture(s, "bottom_normal_bar/read_bg/img",
            s.OwnFlag ? "bigScreen/text005.png" : "bigScreen/text006.png");
    if (const ui::WidgetPtr button = at(s, "bottom_normal_bar/read_bg/read_btn"))
        button->setTouchEnabled(true);

    // The player's own seat is drawn by the bars and the dice row, so the loop makes views for the
    // others only.
    for (const Player& p : d.playerInfo) {
        if (p.charId == s.selfInfo->charId) continue;
        const int slot = getCurrectSeat(s, p.seat);
        if (slot < 1) continue;
        // createRole would overwrite this record and leave its copied widget on the tab, so the
        // old seat is taken off first.
        if (const auto old = s.Role.find(slot); old != s.Role.end()) {
            remove(old->second);
            s.Role.erase(old);
        }
        // The owner is marked ready from the start; the others begin unmarked.
        ready(createRole(s, slot, p), p.charId == d.ownerId);
    }

    s.item = gt::gamedata::row("item", d.itemId);
    // Without an item row the drink's box is hidden and its name stays empty, but the rest of the
    // table is still drawn.
    shown(s, "bear_bg", s.item != nullptr);
    std::string drink;
    if (s.item) {
        drink = s.item->text("name");
        picture(s, "bear_bg/bear_img", "item/icon_item_" + s.item->text("icon") + ".png");
        const gt::data::item::price price = gt::data::item::priceOf(*s.item);
        // A price of 0 that is not in diamonds leaves the layout's own picture and label as they
        // are.
        if (price.diamonds || price.amount != 0) {
            picture(s, "bear_bg/diamond_img", price.diamonds ? "tvUI/diamond.png" : "tvUI/gold2.png");
            if (const ui::WidgetPtr label = at(s, "bear_bg/price_lab"))
                label->setText(std::to_string(price.amount));
        }
    } else {
        core::print("dice table: no item row for the drink", d.itemId);
    }

    if (const ui::WidgetPtr w = at(s, "top/tabid")) w->setText("桌号" + std::to_string(d.tableId));
    if (const ui::WidgetPtr w = at(s, "top/member_num"))
        w->setText(std::to_string(d.userLimit) + "人场");
    if (const ui::WidgetPtr w = at(s, "top/bear")) w->setText("酒水:" + drink);

    if (!flag)
        if (const auto layout = std::dynamic_pointer_cast<ui::Layout>(s.root)) layout->doLayout();
}

void exit(Screen& s) {
    if (!s.root) return;
    // The picker closes first, while the root and the widget paths it uses are still there.
    hideCallUp(s);  // the room gets its touches back
    s.life.exit();
    s.life.listeners = std::make_shared<tool::EventHash>();
    auto& user = logic::userdata::data();
    user.isInRoomGame = false;
    s.endPlaneObj.clear();
    s.resultObj = nullptr;
    s.mirrored = nullptr;
    // Pending steps hold the Screen by reference, so they are stopped before the widgets and seats
    // they use go away.
    stopTree(s.root);
    // This timer belongs to the core scheduler and not to the root, so stopping the tree does not
    // reach it.
    if (s.duihuaHide) core::unSchedule(*s.duihuaHide);
    s.duihuaHide.reset();
    s.loading.reset();
    s.playHead.reset();
    user.nowScene = "chat";
    s.root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.root = nullptr;
    s.parent = nullptr;
    s.ring = nullptr;
    s.Role.clear();
    s.isShowCallUp = false;
}

// ---- Seats and bars --------------------------------------------------------------------------------

const std::vector<int>& seatMap(int userLimit) {
    // Entry k is the slot of the k-th player after the own seat in turn order. At a table of
    // three, the next player stands in slot 2 and the one after in slot 4.
    static const std::map<int, std::vector<int>> maps = {
        {2, {2}}, {3, {2, 4}}, {4, {1, 2, 4}}, {5, {1, 2, 3, 4}}};
    static const std::vector<int> none;
    const auto it = maps.find(userLimit);
    // Another size gives an empty map, and getCurrectSeat then answers -1.
    return it == maps.end() ? none : it->second;
}

int getCurrectSeat(const Screen& s, int seat) {
    if (!s.data || !s.selfInfo) return -1;
    const int own = s.selfInfo->seat, n = s.data->userLimit;
    const std::vector<int>& map = seatMap(n);
    if (seat == own) return -1;
    std::size_t k = 0;
    // Counts the seats met after the own one and answers when the wanted seat comes up, with -1 if
    // the map is too short.
    const auto step = [&](int met) -> std::optional<int> {
        ++k;
        if (met != seat) return std::nullopt;
        return k <= map.size() ? map[k - 1] : -1;
    };
    // First the seats after the own one, then from 1 up to it. From own seat 3 of 5, seat 1 is met
    // third, after 4 and 5, and gets slot 3.
    for (int met = own + 1; met <= n; ++met)
        if (const auto slot = step(met)) return *slot;
    for (int met = 1; met < own; ++met)
        if (const auto slot = step(met)) return *slot;
    return -1;
}

SeatView& createRole(Screen& s, int i, const Player& data) {
    SeatView& view = s.Role[i];
    view = SeatView{};
    view.slot = i;
    view.data = data;
    view.tab = at(s, "table/" + slotPath("tab", i));
    view.talk = at(s, "table/" + slotPath("talk", i));
    view.cup = at(s, "table/" + slotPath("gu_", i));
    const ui::WidgetPtr templ = at(s, "image_tmp");
    // Without the tab or the template the view keeps its data but has no copy; the code that uses
    // a view tests each widget for that reason.
    if (!view.tab || !templ) return view;
    view.tab->setVisible(true);
    view.copy = templ->clone();
    view.copy->setVisible(true);
    view.copy->setPosition(0, 0);
    view.copy->setScale(0.9);
    view.tab->addChild(view.copy);
    view.image = tool::findChild(view.copy, "image");
    view.ready = tool::findChild(view.copy, "ready");
    view.name = tool::findChild(view.copy, "name");
    view.loading = std::dynamic_pointer_cast<ui::LoadingBar>(tool::findChild(view.copy, "loading"));
    view.head = std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(view.copy, "head"));
    if (view.image && s.table.loadHead) s.table.loadHead(view.image, data.charId, true);
    // Slot 4 has its face picture 200 further left than the template: an x of 150 becomes -50.
    if (view.head && i == 4) {
        const Vec2 p = view.head->position();
        view.head->setPosition(p.x - 200, p.y);
    }
    // The bar, the face and the cup stay hidden until a turn or a shake shows them.
    if (view.loading) view.loading->setVisible(false);
    if (view.head) view.head->setVisible(false);
    if (view.cup) view.cup->setVisible(false);
    tool::setWidgetVal(view.copy, "name", data.name);
    if (view.name) view.name->setVisible(true);
    ready(view, false);
    return view;
}

void setAllDefualtStatus(Screen& s) {
    shown(s, "result_all", false);
    shown(s, "result_all_2", false);
    // Leaves the game bar up; refresh switches to the normal bar afterwards.
    setBottom(s, 1);
    for (int i = 1; i <= kSlots; ++i) {
        shown(s, "table/" + slotPath("tab", i), false);
        shown(s, "table/" + slotPath("talk", i), false);
    }
    // The copies hang on the tabs, so they are removed before the records that point to them are
    // dropped.
    for (auto& [slot, view] : s.Role) remove(view);
    s.Role.clear();
    s.Readyflag = false;
    shown(s, "num_panel", false);
}

void setBottom(Screen& s, int type) {
    const auto place = [&s](const char* bar, double bottom) {
        const ui::WidgetPtr w = at(s, bar);
        if (!w) return;
        ui::LayoutParameter parameter = w->layoutParameter();
        parameter.margin.bottom = bottom;
        w->setLayoutParameter(parameter);
    };
    // One bar sits at -8 and the other is pushed down to -200. Type 1 puts up the game bar, any
    // other type the normal one.
    place("bottom_game_bar", type == 1 ? -8 : -200);
    place("bottom_normal_bar", type == 1 ? -200 : -8);
}

void setProgressVisible(Screen& s, bool flag) {
    if (s.ring) s.ring->setVisible(flag);
    if (const ui::WidgetPtr think = at(s, "bottom_game_bar/select_btn")) {
        think->setVisible(flag);
        think->setTouchEnabled(flag);
    }
    shown(s, "bottom_game_bar/bg", flag);
    // The chat button and the turn controls take turns: one shows when the other is hidden.
    if (const ui::WidgetPtr chat = at(s, "chat_bg/chat_btn")) {
        chat->setVisible(!flag);
        chat->setTouchEnabled(!flag);
    }
    shown(s, "chat_bg", !flag);
    // Started anew on each showing; pulse stops the earlier one first, so the effects do not pile
    // up.
    if (flag) pulse(at(s, "bottom_game_bar/select_btn/img"), 1.2, 1);
}

void setGameBtnEnabled(Screen& s, bool flag) {
    // Open is first offered and then taken back below unless canOpen is set. So after another
    // player's call it stays on even when it is not the own turn, while call and select follow the
    // flag.
    offered(s, "bottom_game_bar/open_bg/open_btn", true);
    // Runs before the call button is set below, because closing the picker may light that button
    // again and the flag must have the last word.
    if (!flag) hideCallUp(s);
    picture(s, "bottom_game_bar/open_bg/img", "bigScreen/text001.png");
    if (!s.canOpen) offered(s, "bottom_game_bar/open_bg/open_btn", flag);
    offered(s, "bottom_game_bar/call_bg/call_btn", flag);
    offered(s, "bottom_game_bar/select_btn", flag);
    setProgressVisible(s, flag);
}

void setLoading(Screen& s, int seat) {
    // playHead still points to the face of the turn before, which goes back to its first picture.
    if (const auto face = s.playHead.lock(); face && s.table.practice)
        face->loadTexture("bigScreen/biaoqing01.png");
    shown(s, "loading", false);
    // Every seat is cleared first, so at most one bar runs and the last face stops pulsing.
    for (auto& [slot, view] : s.Role) {
        if (view.loading) view.loading->setVisible(false);
        if (view.head) view.head->stopAllActions();
    }
    s.loading.reset();
    if (seat == ownSeat(s)) {
        // The own bar stays hidden, yet it has to be set: tick moves the ring and the select
        // button's face only while s.loading holds a bar.
        s.loading = atAs<ui::LoadingBar>(s, "loading");
    } else {
        for (auto& [slot, view] : s.Role) {
            // If no view has this seat, s.loading stays empty and only the label counts down.
            if (view.data.seat != seat) continue;
            s.loading = view.loading;
            if (view.loading) view.loading->setVisible(true);
            if (view.head) {
                view.head->loadTexture("bigScreen/biaoqing01.png");
                view.head->setVisible(true);
                pulse(view.head, 0.7, 0.6);
            }
            s.playHead = view.head;
            break;
        }
    }
    if (const auto bar = s.loading.lock()) bar->setPercent(100);
    if (s.ring) s.ring->setPercentage(100);
}

// ---- Round display ---------------------------------------------------------------------------------

void startAnim(Screen& s, const std::vector<Json>& list, std::function<void()> callBack) {
    if (!s.root) return;
    for (auto& [slot, view] : s.Role) {
        if (!view.cup) continue;
        view.cup->stopAllActions();
        view.cup->setVisible(true);
        // Weak, so that a cup removed during the shake is simply skipped.
        const platform::engine::NodeWeak cup = view.cup;
        view.cup->runAction(shake(0.6, 0.5, action::callFunc([cup] {
            if (const NodePtr held = cup.lock()) held->setVisible(false);
        })));
    }
    const auto dice = [&s, list, callBack = std::move(callBack)] {
        // The dice are laid out hidden here and shown one by one below.
        setNumPlane(s, list, false);
        // The five dice pop at 0.15, 0.3, 0.45, 0.6 and 0.75 s, and the banner follows at 0.98 s.
        // With the shake of 1.1 s before and the banner's 1 s after, the callback comes about 3 s
        // from the start.
        for (std::size_t i = 1; i <= kDice; ++i) later(s, static_cast<double>(i) * 0.15, [&s, i] { popDie(s, i - 1); });
        later(s, 0.98, [&s, callBack] { banner(s, callBack); });
    };
    if (const ui::WidgetPtr centre = at(s, "table/center")) {
        centre->stopAllActions();
        centre->runAction(shake(1.2, 1, action::callFunc(dice)));
    } else {
        dice();
    }
}

void setNumPlane(Screen& s, const std::vector<Json>& list, bool flag) {
    const ui::WidgetPtr row = at(s, "num_panel");
    if (!row) return;
    row->removeAllChildren();
    play("system_51");
    // A roll of another length is not shown in part: all five dice stay blank.
    const bool five = list.size() == kDice;
    if (!five) core::print("dice table: a roll of other than five dice shown blank", list.size());
    for (std::size_t i = 0; i < kDice; ++i) {
        const std::string file = five ? dieFile(list[i]) : "";
        if (five && file.empty()) core::print("dice table: a die face outside 1 to 6 shown blank", list[i]);
        const auto die = ui::ImageView::create(file, "die" + std::to_string(i + 1));
        die->setContentSize(70, 70);
        die->setAnchorPoint(0.5, 0.5);
        // The middles stand at 40, 120, 200, 280 and 360, which leaves 10 between dice 70 wide.
        die->setPosition(40 + 80 * static_cast<double>(i), row->contentSize().height / 2);
        die->setVisible(flag);
        row->addChild(die);
    }
    ui::LayoutParameter parameter = row->layoutParameter();
    // Puts the row back at its normal height in case an open picker had raised it.
    parameter.margin.bottom = 100;
    row->setLayoutParameter(parameter);
    row->setVisible(true);
}

void startTimeHanler(Screen& s, double endTime, std::function<void()> callBack) {
    const ui::WidgetPtr label = at(s, "top/time");
    if (!label) return;
    // With NaN the test for 0 never holds, and an endless deadline is never reached, so either
    // would tick on forever.
    if (!std::isfinite(endTime)) {
        core::print("dice table: a clock without a deadline not started", endTime);
        return;
    }
    // Stops the clock that is running, so only one chain of ticks lives on the label and only the
    // newest deadline can expire.
    label->stopAllActions();
    label->setVisible(true);
    tick(s, endTime, std::move(callBack));
}

void showDuihua(Screen& s, const std::string& txt) {
    const ui::WidgetPtr panel = at(s, "duihua_panel");
    if (!panel) return;
    if (const ui::WidgetPtr num = at(s, "duihua_panel/num")) num->setText(txt);
    panel->stopAllActions();
    panel->setVisible(true);
    panel->runAction(action::sequence({action::scaleTo(0.1, 1.3), action::scaleTo(0.1, 1)}));
    // The earlier timer is cancelled, or it would cut the new text short: shown at 0 s and again
    // at 2 s, the panel would vanish at 3 s instead of 5.
    if (s.duihuaHide) core::unSchedule(*s.duihuaHide);
    const platform::engine::NodeWeak weak = panel;
    s.duihuaHide = core::performWithDelay(
        [&s, weak] {
            // The timer has fired, so its handle is dropped and exit has nothing left to cancel.
            s.duihuaHide.reset();
            if (const NodePtr held = weak.lock()) held->setVisible(false);
        },
        3);
}

void hideDuihua(Screen& s) {
    const ui::WidgetPtr panel = at(s, "duihua_panel");
    if (!panel) return;
    const platform::engine::NodeWeak weak = panel;
    // A growing panel stops before it shrinks. The timer of showDuihua may still fire later and
    // then only hides a hidden panel.
    panel->stopAllActions();
    panel->runAction(action::sequence({action::scaleTo(0.1, 1.2), action::scaleTo(0.1, 0.4),
                                       action::callFunc([weak] {
                                           if (const NodePtr held = weak.lock()) held->setVisible(false);
                                       })}));
}

void setCallUp(Screen& s) {
    if (!s.root) return;
    // Must come before the flag below, since hideCallUp clears it.
    if (s.callLayer) hideCallUp(s);
    const ui::WidgetPtr planeTemplate = at(s, "select_plane");
    if (!planeTemplate) return;
    // 1. The call button says so, and the own dice rise above the picker.
    s.isShowCallUp = true;
    if (s.table.practice) shown(s, "duihua_panel", false);
    picture(s, "bottom_game_bar/call_bg/img", "bigScreen/text010.png");
    // The row's height is given for a screen 960 high and rises with a taller one: at 1136 the
    // practice row goes to 330 + 176 = 506.
    setRowBottom(s, (s.table.practice ? kDiceAbovePracticePicker : kDiceAbovePicker) +
                        globals::state().Screen.height - 960);

    // 2. The room's touches off; a layer over everything takes every touch.
    if (s.table.allTouchEnable) s.table.allTouchEnable(false);
    const auto layer = ui::Layout::create("dice_call_picker");
    const auto screen = globals::state().Screen;
    layer->setContentSize(screen.width, screen.height);
    layer->setTouchEnabled(true);
    layer->addTouchEventListener([&s](ui::TouchEvent event, const ui::Touch&) {
        // A release beside the wheels and buttons closes the picker without a call; the wheels'
        // last choice stays in PointCnt and Point.
        if (event == ui::TouchEvent::releaseUp && s.callLayer) hideCallUp(s);
    });
    const ui::WidgetPtr plane = planeTemplate->clone();
    plane->setName("select_plane");
    plane->setVisible(true);
    plane->setPosition(kPlaneX, kPlaneY);
    layer->addChild(plane);
    // The open and call buttons' stand-ins, where they are.
    const auto addControl = [&layer](const ui::WidgetPtr& button, const char* name,
                                     std::function<void()> act) {
        // The layer covers the real buttons, so an invisible area of the same size and place takes
        // their touches.
        if (!button) return;
        const platform::engine::Rect box = button->worldBounds();
        const auto stand = ui::Layout::create(name);
        stand->setContentSize(box.width, box.height);
        stand->setPosition(box.x, box.y);
        stand->setTouchEnabled(true);
        stand->addTouchEventListener([act = std::move(act)](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) act();
        });
        layer->addChild(stand);
    };
    addControl(at(s, "bottom_game_bar/call_bg/call_btn"), "call_control", [&s] {
        // A refused choice leaves the picker open, so the player can turn the wheels further.
        if (s.callRefused) return;
        // Closing empties the wheels but not PointCnt and Point, so the choice is still there for
        // the call.
        hideCallUp(s);
        if (s.table.call) s.table.call(s.PointCnt, s.Point);
    });
    addControl(at(s, "bottom_game_bar/open_bg/open_btn"), "open_control", [&s] {
        const ui::WidgetPtr open = at(s, "bottom_game_bar/open_bg/open_btn");
        // The button is read at the release and not when the picker opened, so a state that
        // changed in between counts.
        if (!open || !open->isTouchEnabled() || !open->isBright()) return;
        hideCallUp(s);
        onOpen(s);
    });
    const NodePtr& scene = platform::engine::Director::instance().runningScene();
    const NodePtr host = scene ? scene : s.parent;
    if (host) host->addChild(layer, kPickerZ);
    // Set before the wheels are filled, because setSelectRsult asks mayCall only while a layer is
    // up.
    s.callLayer = layer;

    // 3. and 4. The wheels, each on its preselected entry.
    const std::int64_t first = s.calledCnt;
    // The left wheel offers the standing count and the five above it. With first 3 a count of 4
    // starts on entry 2; a count outside 3 to 8 starts on entry 1.
    const bool countOffered = s.PointCnt >= first && s.PointCnt <= first + 5;
    fillWheel(s, s.scale1, tool::findChild(plane, "left", "ListView"), at(s, "select_btn_tmp"), first,
              countOffered ? s.PointCnt - first + 1 : 1);
    const std::int64_t face = s.Point >= 1 && s.Point <= 6 ? s.Point : 6;
    // This wheel counts from 0, so its value is the face less one. Face 6 starts on entry 6, which
    // holds 5, and setSelectRsult adds the 1 again.
    fillWheel(s, s.scale2, tool::findChild(plane, "right", "ListView"), at(s, "select_btn_tmp_1"), 0,
              static_cast<int>(face));
    if (s.table.practice)
        for (const Wheel* wheel : {&s.scale1, &s.scale2})
            if (wheel->view) wheel->view->setClippingEnabled(true);
    // 5.
    setSelectRsult(s);
}

void hideCallUp(Screen& s) {
    const bool wasOpen = s.callLayer != nullptr;
    s.isShowCallUp = false;
    // With no picker up only the flag is cleared, so callers may call this at any time.
    if (!wasOpen) return;
    // The button was dimmed for a refused choice and not for the turn, so it is lit again before
    // the mark is cleared.
    if (s.callRefused) offered(s, "bottom_game_bar/call_bg/call_btn", true);
    s.callRefused = false;
    picture(s, "bottom_game_bar/call_bg/img", "bigScreen/text002.png");
    s.callLayer->removeFromParent();
    s.callLayer = nullptr;
    if (s.table.allTouchEnable) s.table.allTouchEnable(true);
    // The wheels' listeners point at these records, so the entries go before the records are
    // emptied. An empty list also tells setSelectRsult that there is no wheel.
    for (Wheel* wheel : {&s.scale1, &s.scale2}) {
        if (wheel->view) wheel->view->removeAllItems();
        *wheel = Wheel{};
    }
    setRowBottom(s, kDiceBottom);
}

void setSelectRsult(Screen& s) {
    if (s.scale1.list.empty() || s.scale2.list.empty()) return;  // no wheels were built
    s.PointCnt = s.scale1.selecetNum;
    // The right wheel holds the face less one, so 0 to 5 become faces 1 to 6.
    s.Point = s.scale2.selecetNum + 1;
    // A table without mayCall refuses nothing here and takes whatever the wheels show.
    if (!s.table.mayCall || !s.callLayer) return;
    const bool refused = !s.table.mayCall(s.PointCnt, s.Point);
    // The button is touched only when the answer changes, so a brightness set elsewhere stays
    // otherwise.
    if (refused != s.callRefused) offered(s, "bottom_game_bar/call_bg/call_btn", !refused);
    s.callRefused = refused;
}

void onWheelEvent(Screen& s, Wheel& wheel, const std::string& event, int index) {
    // The flags tell a tap from a drag. A tap on entry 5 comes as pushDown, onSelected with 5,
    // onStopScroll, and settles on 5. A drag comes as pushDown, onScroll, onStopScroll, and
    // settles on the entry nearest the middle.
    if (event == "pushDown") {
        wheel.onScrollFlag = false;
        wheel.onSelectedFlag = true;
        wheel.onSelected2Flag = true;
    } else if (event == "onScroll") {
        wheel.onScrollFlag = true;
        wheel.onSelected2Flag = true;
    } else if (event == "onSelected") {
        // The first selection after a push keeps the drag mark, so a drag that ends on an entry
        // still goes by the middle. A selection without a push before it drops that mark and goes
        // by the index.
        if (wheel.onSelectedFlag) {
            wheel.onSelected2Flag = true;
            wheel.onSelectedFlag = false;
        } else {
            wheel.onScrollFlag = false;
            // The practice table's wheel settles on the entry even after a drag.
            wheel.onSelected2Flag = s.table.practice;
            wheel.onSelectedFlag = true;
        }
        wheel.selectIndex = index;
    } else if (event == "onStopScroll") {
        if (!wheel.onSelected2Flag) return;
        settle(wheel, wheel.onScrollFlag ? middleEntry(wheel) : wheel.selectIndex);
        // The stop is used up, so another one without a new push, scroll or selection does
        // nothing.
        wheel.onSelected2Flag = false;
        setSelectRsult(s);
    }
}

void showEffect(const NodePtr& obj, double time) {
    if (!obj) return;
    // The present scale is taken as the final one: a label at 0.5 starts at 1 and comes back to
    // 0.5. It must therefore be at rest when this is called.
    const double scaleX = obj->scaleX(), scaleY = obj->scaleY();
    obj->setVisible(true);
    obj->setScale(scaleX * 2, scaleY * 2);
    obj->setOpacity(0);
    obj->runAction(action::spawn({action::scaleTo(time, scaleX, scaleY), action::fadeIn(time)}));
}

void showEndPlane(Screen& s, const EndPlane& end) {
    const ui::WidgetPtr panel = at(s, "result_all");
    const ui::WidgetPtr templ = at(s, "result_one");
    if (!panel || !templ) return;
    // 1. The round's marks go; the panel waits hidden.
    shown(s, "duihua_panel", false);
    if (const auto head = s.playHead.lock()) head->setVisible(false);
    for (const char* name : {"open_name", "open_num", "all_num", "win_tmp", "lose_tmp", "free_tmp"})
        shown(s, std::string("result_all/") + name, false);
    // The rows are copies made for the last round, so they are taken off the panel before new ones
    // are added.
    for (ResultRow& old : s.endPlaneObj)
        if (old.row) old.row->removeFromParent();
    s.endPlaneObj.clear();
    panel->setVisible(false);
    panel->setTouchEnabled(true);
    // Touches during the animation do nothing; the listener that closes the panel is set after the
    // last step.
    panel->addTouchEventListener({});
    for (auto& [slot, view] : s.Role)
        if (view.loading) view.loading->setVisible(false);

    // 2. A row for each player.
    std::vector<DiceResultRow> rows = end.allPlayer;
    if (rows.size() > kDice) {
        core::print("dice table: results of more than five players; the rest left out", rows.size());
        rows.resize(kDice);
    }
    const ui::WidgetPtr winMark = at(s, "win_img"), loseMark = at(s, "lose_img");
    // In a layout 700 high the first row stands at 480, the second at 415 and the third at 350.
    const Vec2 first = inPanel(panel, kRowLeft, panel->contentSize().height - kFirstRowFromTop);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DiceResultRow& r = rows[i];
        ResultRow built;
        built.row = templ->clone();
        built.row->setPosition(first.x, first.y - kRowStep * static_cast<double>(i));
        built.row->setVisible(false);
        panel->addChild(built.row);
        if (const ui::WidgetPtr image = tool::findChild(built.row, "image"); image && s.table.loadHead)
            s.table.loadHead(image, r.charId, false);
        // Players who neither won nor lost get no mark.
        const ui::WidgetPtr mark = r.charId == end.win ? winMark : r.charId == end.lose ? loseMark : nullptr;
        if (mark) {
            const ui::WidgetPtr copy = mark->clone();
            copy->setName("mark");
            copy->setVisible(true);
            copy->setScale(0.5);
            copy->setPosition(kMarkX, built.row->contentSize().height / 2);
            built.row->addChild(copy);
        }
        built.label = tool::findChild(built.row, "num");
        if (built.label) {
            // Count 2 and face 5 read "= 2 个 5". The label stays hidden until its row is revealed.
            built.label->setText("= " + std::to_string(r.count) + " 个 " + std::to_string(end.callPoint));
            built.label->setVisible(false);
        }
        const bool five = r.list.size() == kDice;
        if (!five) core::print("dice table: a result row of other than five dice shown blank", r.charId);
        for (std::size_t j = 0; j < kDice; ++j) {
            const std::string file = five ? dieFile(r.list[j]) : "";
            const auto die = ui::ImageView::create(file, "die" + std::to_string(j + 1));
            die->setContentSize(70, 70);
            die->setAnchorPoint(0.5, 0.5);
            die->setScale(0.5);
            die->setPosition(kRowDiceLeft + kRowDiceStep * static_cast<double>(j),
                             built.row->contentSize().height / 2);
            die->setVisible(false);
            built.row->addChild(die);
            built.dice.push_back(die);
        }
        // startEndPlaneAim goes through these rows by index, in the order of the results.
        s.endPlaneObj.push_back(std::move(built));
    }

    // 3. The labels.
    const std::string point = std::to_string(end.callPoint);
    if (const ui::WidgetPtr w = at(s, "result_all/open_name"))
        w->setText(end.leave ? end.callName + " 强退！" : end.callName + " 叫开 " + end.beCallName);
    if (const ui::WidgetPtr w = at(s, "result_all/open_num"))
        w->setText("叫开 " + std::to_string(end.callCnt) + "个" + point);
    if (const ui::WidgetPtr w = at(s, "result_all/all_num"))
        w->setText("合计 " + std::to_string(end.cnt) + "个" + point);

    // 4. The player's outcome.
    const std::int64_t self = s.selfInfo ? s.selfInfo->charId : 0;
    // The neutral banner also serves a player who was not part of the open and a round that ended
    // because someone left. Both keep resultWon true and so get the winning sound.
    const char* banner = "free_tmp";
    s.resultWon = true;
    if (!end.leave && self == end.win) banner = "win_tmp";
    if (!end.leave && self == end.lose) {
        banner = "lose_tmp";
        s.resultWon = false;
    }
    s.resultObj = at(s, std::string("result_all/") + banner);

    // Copied out, because `end` belongs to the caller and is gone when the callbacks run.
    const bool leave = end.leave, nomoney = end.nomoney;
    startEndAnim(s, [&s, leave, nomoney] {
        startEndPlaneAim(s, [&s, nomoney] {
            // The first touch of any kind on the panel ends it.
            const ui::WidgetPtr first = at(s, "result_all");
            if (!first) return;
            first->addTouchEventListener([&s, nomoney](ui::TouchEvent, const ui::Touch&) {
                const ui::WidgetPtr p = at(s, "result_all");
                // The hidden panel marks the touch as used, so a second event does not start the
                // way back twice.
                if (!p || !p->isVisible()) return;
                p->setVisible(false);
                p->addTouchEventListener({});
                // Not from inside the panel's own listener: the drinks panel or the table next.
                later(s, 0, [&s, nomoney] {
                    if (s.table.drinksPanel)
                        drinksPanel(s, nomoney);
                    else
                        backToTable(s, nomoney);
                });
            });
        }, leave);
    }, leave);
}

void startEndAnim(Screen& s, std::function<void()> callBack, bool leave) {
    const ui::WidgetPtr panel = at(s, "result_all");
    if (!s.root || !panel) return;
    const auto drop = [&s, callBack = std::move(callBack)] {
        const ui::WidgetPtr p = at(s, "result_all");
        if (!p) return;
        p->setVisible(true);
        p->setTouchEnabled(true);
        setProgressVisible(s, true);
        const Vec2 rest = p->position();
        // The resting place is noted once, on the first drop. Read again later, it could be a
        // point in the middle of a fall.
        if (!p->userDataAs<Vec2>(kRestKey)) p->setUserData(kRestKey, rest);
        const Vec2 place = *p->userDataAs<Vec2>(kRestKey);
        p->stopAllActions();
        // Starts above the top edge by half the panel's height, falls in 0.2 s and bounces for 0.4
        // s before the callback.
        p->setPosition(place.x, s.root->contentSize().height + p->contentSize().height / 2);
        p->runAction(action::sequence({action::moveTo(0.2, place), bounce(), action::callFunc(callBack)}));
    };
    const ui::WidgetPtr open = at(s, "open_img");
    // When a player left, nobody opened, so the panel drops without the open picture.
    if (leave || !open) {
        drop();
        return;
    }
    const double width = s.root->contentSize().width, height = s.root->contentSize().height;
    // Just outside the lower right corner; the picture grows from 0 on its way to the middle. Its
    // steps take 1.4 s before the panel drops.
    const Vec2 corner{width + open->contentSize().width / 2, -open->contentSize().height / 2};
    open->stopAllActions();
    open->setPosition(corner.x, corner.y);
    open->setScale(0);
    open->setOpacity(255);
    open->setVisible(true);
    const platform::engine::NodeWeak weak = open;
    open->runAction(action::sequence({
        action::spawn({action::moveTo(0.5, {width / 2, height / 2}), action::scaleTo(0.5, 1)}),
        action::scaleTo(0.1, 0.6),
        action::scaleTo(0.1, 1.1),
        action::delay(0.4),
        action::spawn({action::fadeOut(0.3), action::scaleTo(0.3, 2)}),
        action::callFunc([weak, corner, drop] {
            if (const NodePtr held = weak.lock()) {
                held->setVisible(false);
                held->setScale(1);
                held->setOpacity(255);
                held->setPosition(corner.x, corner.y);
            }
            drop();
        }),
    }));
}

void startEndPlaneAim(Screen& s, std::function<void()> callBack, bool leave) {
    const std::size_t rows = s.endPlaneObj.size();
    // The practice table reveals its two rows more slowly.
    const double rowStep = s.table.practice ? 0.8 : 0.5, dieStep = s.table.practice ? 0.14 : 0.08,
                 labelAfter = s.table.practice ? 0.5 : 0.4;
    for (std::size_t i = 0; i < rows; ++i) {
        const double at = rowStep * static_cast<double>(i);
        later(s, at, [&s, i, dieStep, labelAfter] {
            // The rows may have been cleared since this step was queued, so the index is checked
            // again.
            if (i >= s.endPlaneObj.size()) return;
            ResultRow& r = s.endPlaneObj[i];
            if (r.row) r.row->setVisible(true);
            play("system_54");
            for (std::size_t j = 0; j < r.dice.size(); ++j) {
                const platform::engine::NodeWeak die = r.dice[j];
                // The dice follow one by one: at steps of 0.08 s the first shows after 0.08 s and
                // the fifth after 0.4 s.
                later(s, dieStep * static_cast<double>(j + 1), [die] {
                    if (const NodePtr d = die.lock()) {
                        d->setVisible(true);
                        d->setScale(1);
                        d->runAction(action::scaleTo(0.1, 0.5));
                    }
                });
            }
            const platform::engine::NodeWeak label = r.label;
            later(s, labelAfter, [label] { showEffect(label.lock(), kGrowIn); });
        });
    }
    // The totals wait half a second for each row: with four rows they come 2 s in, and the banner
    // with its sound 2.3 s in.
    const double totals = 0.5 * static_cast<double>(rows);
    later(s, totals, [&s, leave] {
        showEffect(at(s, "result_all/open_name"), kGrowIn);
        if (!leave) showEffect(at(s, "result_all/open_num"), kGrowIn);
        showEffect(at(s, "result_all/all_num"), kGrowIn);
    });
    later(s, totals + 0.3, [&s, callBack = std::move(callBack)] {
        play(s.resultWon ? "system_53" : "system_55");
        const ui::WidgetPtr banner = s.resultObj;
        if (banner && s.root) {
            // Noted once for each banner, so a later drop comes back to the layout's place and not
            // to wherever the last one stood.
            if (!banner->userDataAs<Vec2>(kRestKey)) banner->setUserData(kRestKey, banner->position());
            const Vec2 place = *banner->userDataAs<Vec2>(kRestKey);
            banner->stopAllActions();
            banner->setVisible(true);
            banner->setPosition(place.x, place.y + s.root->contentSize().height);
            banner->runAction(action::sequence({action::moveTo(0.1, place), bounce()}));
        }
        // Runs as the banner starts to fall, so the panel can be touched away from then on.
        if (callBack) callBack();
    });
}

void onChangeActive(Screen& s) { drawPanel(s); }
void onChangeGold(Screen& s) { drawPanel(s); }
void onChangeDiamonds(Screen& s) { drawPanel(s); }

void onFloatChatShow(Screen& s, bool flag) {
    // Both bars switch together; which of them is in view is decided by their margins in
    // setBottom.
    shown(s, "bottom_normal_bar", !flag);
    shown(s, "bottom_game_bar", !flag);
    shown(s, "chat_bg", !flag);
    if (const ui::WidgetPtr chat = at(s, "chat_bg/chat_btn")) {
        chat->setVisible(!flag);
        chat->setTouchEnabled(!flag);
    }
}

void startSelfRound(Screen& s, double startTime) {
    // Changes touch only and leaves the brightness as it is.
    const auto touches = [&s](bool flag) {
        for (const char* path : {"bottom_game_bar/open_bg/open_btn", "bottom_game_bar/call_bg/call_btn",
                                 "bottom_game_bar/select_btn"})
            if (const ui::WidgetPtr w = at(s, path)) w->setTouchEnabled(flag);
    };
    touches(true);
    startTimeHanler(s, startTime + kTurnSeconds, [&s, touches] {
        // Runs when the clock reaches 0, after the table's own expired callback.
        touches(false);
        hideCallUp(s);
    });
}

void roundStart(Screen& s, double last, const std::vector<Json>& list, int seat, int userCnt) {
    if (!s.root) return;
    if (s.table.gameStatus) s.table.gameStatus(true);
    s.lastTime = last / 1000;
    // The clock starts before the shaking, so the animation's 3 s or so are part of the first
    // turn.
    startTimeHanler(s, s.lastTime + kTurnSeconds);
    s.curUserCnt = userCnt;
    // The first count on offer is one more than the players: with two the picker runs from 3 to 8.
    s.calledCnt = userCnt + 1;
    // Cleared before the buttons are set, since setGameBtnEnabled keeps open lit while canOpen is
    // true.
    s.canOpen = false;
    setBottom(s, 1);
    setGameBtnEnabled(s, false);
    for (auto& [slot, view] : s.Role) ready(view, false);
    if (const auto layout = std::dynamic_pointer_cast<ui::Layout>(s.root)) layout->doLayout();
    if (s.ring) s.ring->setPercentage(100);
    startAnim(s, list, [&s, seat, userCnt] {
        // The first turn is handed out only after the banner has left.
        setLoading(s, seat);
        if (seat == ownSeat(s)) {
            setGameBtnEnabled(s, true);
            // No call stands yet, so there is nothing to open; this has to follow
            // setGameBtnEnabled, which handles all the buttons.
            offered(s, "bottom_game_bar/open_bg/open_btn", false);
            s.PointCnt = userCnt + 1;
            s.Point = 6;
        } else {
            setGameBtnEnabled(s, false);
        }
    });
}

void userCall(Screen& s, double time, std::int64_t charId, std::int64_t cnt, std::int64_t p, int n) {
    if (!s.root || !s.selfInfo) return;
    const bool own = charId == s.selfInfo->charId;
    if (own)
        showDuihua(s, callText(cnt, p));
    else
        hideDuihua(s);
    s.calledCnt = cnt;
    // The player cannot open the own call. Set before setGameBtnEnabled, which reads it.
    s.canOpen = !own;
    s.lastTime = time / 1000;
    startTimeHanler(s, s.lastTime + kTurnSeconds);
    const bool ownTurn = n == ownSeat(s);
    setLoading(s, n);
    setGameBtnEnabled(s, ownTurn);

    // A caller without a view is the player or an unknown id. The player's voice then comes from
    // selfInfo, and an unknown one speaks as man.
    const SeatView* caller = viewOf(s, charId);
    const std::string sex = caller ? voiceOf(caller->data.sex)
                            : own  ? (s.selfInfo->sex == 2 ? "girl" : "man")
                                   : "man";
    play("dhs/" + sex + "/x_" + std::to_string(cnt));
    // The face is spoken 0.8 s after the count, so the two clips follow each other.
    later(s, 0.8, [sex, p] { play("dhs/" + sex + "/y_" + std::to_string(p)); });

    if (own) {
        s.Point = p;
        s.PointCnt = cnt;
        return;
    }
    // Preselects the next raise: after 4 of face 3 the picker and the call button start from 5 of
    // face 3.
    if (ownTurn) {
        s.PointCnt = cnt + 1;
        s.Point = p;
    }
    for (auto& [slot, view] : s.Role)
        if (view.data.charId == charId) talk(view, std::to_string(cnt) + "个", p);
}

void roundEnd(Screen& s, const EndPlane& end) {
    if (!s.root) return;
    if (s.table.gameStatus) s.table.gameStatus(false);
    shown(s, "loading", false);
    shown(s, "table/loading", false);
    s.loading.reset();
    // The clock stops before the results, so it cannot expire and make a call in a finished round.
    if (const ui::WidgetPtr label = at(s, "top/time")) label->stopAllActions();
    showEndPlane(s, end);
}

// ---- Controls --------------------------------------------------------------------------------------

void onOpen(Screen& s) {
    const int sex = static_cast<int>(logic::userdata::data().UserInfo.sex());
    // With a sex of 0 the practice table speaks as man and the networked one as girl.
    play("dhs/" + (s.table.practice ? std::string(sex == 2 ? "girl" : "man") : voiceOf(sex)) + "/open");
    if (s.table.open) s.table.open();
}

void onCall(Screen& s) {
    // The first press opens the picker and the second makes the call.
    if (!s.isShowCallUp) {
        setCallUp(s);
        return;
    }
    if (s.callRefused) return;
    // The picker goes first; the chosen count and face outlast it.
    hideCallUp(s);
    if (s.table.call) s.table.call(s.PointCnt, s.Point);
}

void showCallUp(Screen& s) { setCallUp(s); }

void onReady(Screen& s) {
    if (s.table.ready) s.table.ready();
}

void onBack(Screen& s) {
    if (s.table.back) s.table.back();
}

void callOwner(Screen&) {
    popup::MessageBox box;
    box.okStr = "确认";
    popup::messageBox("该功能未开通", std::move(box));
}

void onFloatChat(Screen& s) {
    if (s.table.floatChat) s.table.floatChat();
}

}  // namespace scene::bigScreen::tableScreen
