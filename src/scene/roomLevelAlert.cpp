/*
 * Builds a popup from a widget description, fills it from the current room and the level tables,
 * and slides it in and out. create sets up the one shared State, and refreshRoomLevel reads the
 * user data again on each call, so State holds none of the figures shown. Closing by a button has
 * two stages: leave marks the panel as leaving and starts the slide, and exit takes it down when
 * the slide ends. exit can also be called directly and then closes without a slide. The button
 * handlers go through leave, so a second tap during the slide does nothing.
 */
#include "scene/roomLevelAlert.h"

#include <cmath>
#include <utility>

#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/clubLv.h"
#include "common/template/data/multiBattleItem.h"
#include "common/template/gamedata.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/chat.h"
#include "scene/kit_screen.h"
#include "scene/roomRows.h"
#include "scene/tips.h"

namespace scene::roomLevelAlert {

namespace {

namespace action = platform::engine::action;
namespace ui = platform::engine::ui;
namespace gamedata = common::template_::gamedata;
using tool::WidgetDesc;

// Rows are numbered from 1, and refreshRoomLevel fills each by its number, so a change here needs
// a matching change there.
constexpr int kRows = 7;

WidgetDesc handled(const char* kind, void (*fn)(const std::string& event)) {
    return WidgetDesc::of(kind).func(kit::withEvent(fn));
}

// The names given here are the path parts that at() looks up later, such as "alert_bg/row3/value".
// Renaming a node means changing those paths too.
WidgetDesc tree() {
    WidgetDesc box = WidgetDesc::of("Layout");
    box.add("lv_lbl", WidgetDesc::of("Label"));
    box.add("bar_bg", WidgetDesc::of("ImageView").add("bar", WidgetDesc::of("LoadingBar")));
    for (int n = 1; n <= kRows; ++n) {
        box.add("row" + std::to_string(n), WidgetDesc::of("Layout")
                                               .add("caption", WidgetDesc::of("Label"))
                                               .add("value", WidgetDesc::of("Label")));
    }
    box.add("back_btn", handled("Button", onBack));
    box.add("chat_btn", handled("Button", onChat));
    box.add("present_btn", handled("Button", onPresent));
    box.add("update_btn", handled("Button", onUpdate));
    WidgetDesc root = WidgetDesc::root();
    root.add("layout", handled("Layout", onBack));
    root.add("alert_bg", std::move(box));
    return root;
}

// May give null for a node that is not there, so callers test the result before they use it.
ui::WidgetPtr at(const std::string& path) { return kit::need(state().widget, path); }

void setValue(int row, const std::string& text) {
    if (const ui::WidgetPtr value = at("alert_bg/row" + std::to_string(row) + "/value")) {
        value->setText(text);
    }
}

// The level's adventure time: "00:00:00" for none.
std::string adventureTime(const common::template_::templateRow* level) {
    // A missing level row and a time of zero or less read the same, so pveTimeText is only given a
    // row with a positive time.
    if (!level || level->integer("pveTime") <= 0) return "00:00:00";
    return common::template_::data::clubLv::pveTimeText(*level);
}

// The bonus in the form players have always been shown: reckoned in doubles in this order, so
// that level 19 reads 431 (the exact value 432 lands just below in binary).
std::int64_t bonusPercent(std::int64_t level) {
    // Level 1 has no steps and gives 0. Level 11 has 10 steps: 2 * 1.5 - 1 = 2, shown as 200.
    // Level 2 gives about 15.5, which floor cuts to 15.
    const double steps = static_cast<double>(level - 1);
    return static_cast<std::int64_t>(
        std::floor(((1 + steps * 0.1) * (1 + steps * 0.05) - 1) * 100));
}

std::int64_t goodsAtLevel(std::int64_t level) {
    const common::template_::Table* items = gamedata::table("multiBattleItem");
    return items ? common::template_::data::multiBattleItem::goodsAtLevel(*items, level) : 0;
}

// The slide of the box to its place or out to the left; then, when leaving, exit.
void slideBox(bool in) {
    const ui::WidgetPtr box = at("alert_bg");
    if (!box) return;
    const platform::engine::Vec2 place = state().boxPlace;
    const platform::engine::Vec2 out{place.x - kSlide, place.y};
    // Ends a slide still under way, so that entering and leaving do not both move the box.
    box->stopAllActions();
    if (in) {
        box->setPosition(out.x, out.y);
        box->runAction(action::easeOut(action::moveTo(kSlideSeconds, place), 2));
        return;
    }
    const NodePtr root = state().this_;
    box->runAction(action::sequence({
        action::easeIn(action::moveTo(kSlideSeconds, out), 2),
        action::callFunc([weak = platform::engine::NodeWeak(root)] {
            // If the panel was closed and opened again meanwhile, this_ is another node and the
            // old slide must not close it. The call finds this namespace's exit, not the C
            // library's.
            if (state().this_ && state().this_ == weak.lock()) exit();
        }),
    }));
}

// Starts the exit effect; false when the panel is not open or already leaving.
bool leave() {
    State& s = state();
    if (!s.this_ || s.leaving) return false;
    // Set before the slide starts, and cleared only by exit, so until then further calls return
    // false.
    s.leaving = true;
    slideBox(false);
    return true;
}

// A button: the panel leaves, then the chat page with the room's part and the toast, unless a
// dice table is open.
void toChatPage(const std::string& event, void (*roomPart)(), const char* toast) {
    // The event is tested first, so a press or a move does not start the exit.
    if (event != "releaseUp" || !leave()) return;
    // The panel is already sliding out here, so during a room game it still closes, but the page
    // stays as it is.
    if (logic::userdata::data().isInRoomGame) {
        tips::create(kInRoomGame);
        return;
    }
    // The page is selected before the room's part is called on it. All this runs at once, while
    // the box is still sliding out.
    chat::onSelected(1);
    roomPart();
    tips::create(toast);
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

NodePtr create() {
    // Tested before exit(), so a call with no scene running leaves an open panel alone.
    const NodePtr sceneRoot = sceneManager::runningRoot();
    if (!sceneRoot) {
        common::system::core::print("roomLevelAlert: no scene runs; the panel does not open");
        return nullptr;
    }
    // State is shared by all openings, so the old panel must be gone before its tree and root are
    // overwritten.
    exit();
    State& s = state();
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget);
    if (!s.this_) {
        common::system::core::print("roomLevelAlert: the layout did not load");
        return nullptr;
    }
    s.this_->setName("roomLevelAlert");
    // The backdrop covers the whole screen and the box stands in its middle, however tall.
    const platform::engine::Size screen =
        s.widget.obj ? s.widget.obj->contentSize() : platform::engine::Size{};
    if (const ui::WidgetPtr backdrop = at("layout")) {
        backdrop->setContentSize(screen.width, screen.height);
        backdrop->setTouchEnabled(true);
    }
    if (const ui::WidgetPtr box = at("alert_bg")) {
        const platform::engine::Size size = box->contentSize();
        // The place is the box's corner, which is why the anchor goes to (0, 0). On a screen 1000
        // wide a box of 600 rests at x = 200 and slides in from 200 - 800 = -600.
        s.boxPlace = {(screen.width - size.width) / 2, (screen.height - size.height) / 2};
        box->setAnchorPoint(0, 0);
        box->setPosition(s.boxPlace.x, s.boxPlace.y);
        // Touches on the box stay on it and do not close the panel.
        box->setTouchEnabled(true);
    }
    s.life.attach(s.this_);
    s.life.listen("ROOM_EXP_CHANGE", [](const std::vector<Json>&) { refreshRoomLevel(); });
    s.module.this_ = s.this_;
    // Lets the scene manager close the panel through the module, at once and without the slide.
    s.module.exit = [] { exit(); };
    sceneManager::addSubScene(s.module, kZOrder);
    // Needs this_ to be set, or it would return at once. Drawing before the slide means the box
    // comes in with its values already filled.
    refreshRoomLevel();
    slideBox(true);
    return s.this_;
}

void refreshRoomLevel() {
    if (!isOpen()) return;
    const auto& user = logic::userdata::data();
    // Points into the user data, so it is for use within this call only. With no current room the
    // panel shows the level for 0 experience and a capacity of 0.
    const logic::userdata::CurrentRoom* room =
        user.currentRoom ? &*user.currentRoom : nullptr;
    const logic::countLv::levelResult level = logic::countLv::getClubLv(room ? room->exp : 0);
    const common::template_::templateRow* row = gamedata::row("clubLv", level.lv);

    if (const ui::WidgetPtr number = at("alert_bg/lv_lbl")) number->setText(std::to_string(level.lv));
    if (const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(at("alert_bg/bar_bg/bar"))) {
        // A level with no span would divide by zero, so its bar stays empty. With 30 gained of a
        // span of 120 the bar stands at 25.
        bar->setPercent(level.span > 0 ? 100.0 * static_cast<double>(level.into) /
                                             static_cast<double>(level.span)
                                       : 0.0);
    }
    setValue(1, adventureTime(row));
    // The capacity as the server gives it; a crowded room shows its counts ten-fold.
    const std::int64_t capacity = room ? room->onlineMax : 0;
    setValue(2, std::to_string(roomRows::crowded() ? capacity * 10 : capacity));
    setValue(3, std::to_string(row ? row->integer("vipNum") : 0));
    setValue(4, std::to_string(bonusPercent(level.lv)) + "%");
    setValue(5, std::to_string(goodsAtLevel(level.lv)));

    const std::int64_t me = user.UserInfo.id();
    const bool owner = room && room->id == me;
    const bool guest = room && room->guestList && room->guestList->count(me) > 0;
    const auto figures = common::template_::data::clubLv::ownerFiguresOf(level.lv);
    // Rows 6 and 7 are filled for everyone and then hidden from all but the room's owner.
    setValue(6, figures.album);
    setValue(7, figures.share);
    for (const int n : {6, 7}) {
        if (const ui::WidgetPtr ownerRow = at("alert_bg/row" + std::to_string(n))) {
            ownerRow->setVisible(owner);
        }
    }
    if (const ui::WidgetPtr upload = at("alert_bg/update_btn")) {
        // Shown to the owner and to those on the guest list. Touch follows visibility, so a hidden
        // button is also switched off.
        upload->setVisible(owner || guest);
        upload->setTouchEnabled(owner || guest);
    }
}

void exit() {
    State& s = state();
    // These steps come before the test for an open panel, so the module, the listeners and the
    // leaving flag are cleared even when this_ is null.
    sceneManager::removeSubScene(s.module);
    s.module = {};
    s.life.exit();
    s.leaving = false;
    if (!s.this_) return;
    // this_ is emptied before the node is removed, so isOpen() is already false during the
    // removal, while the local pointer keeps the node alive until the function ends.
    const NodePtr root = std::exchange(s.this_, nullptr);
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
}

void onBack(const std::string& event) {
    if (event == "releaseUp") leave();
}

void onChat(const std::string& event) { toChatPage(event, chat::onFloatChat, kChatToast); }
void onPresent(const std::string& event) { toChatPage(event, chat::onPresent, kPresentToast); }
void onUpdate(const std::string& event) { toChatPage(event, chat::onFloatChat, kUpdateToast); }

void reset() {
    // Comes first because exit still works on the tree that the next lines drop.
    exit();
    State& s = state();
    s.widget = {};
    s.boxPlace = {};
}

TAVO_RESET(reset);

}  // namespace scene::roomLevelAlert
