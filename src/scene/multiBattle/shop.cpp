/*
 * Shows the goods a player can buy with the score earned in the current room, and counts down the
 * effects already running. create builds the state, registers the two event listeners, then fills
 * the score, the effect strip and the goods in turn. A tap on a good goes through ask to a message
 * box and from there to gameAction; nothing is deducted here, and the score shown follows
 * ROOM_SCORE_CHANGE. BUFF_CHANGE rebuilds the strip, and tick pushes that same event when an
 * effect runs out. The optional State is both the data and the open flag, so callbacks test it
 * first.
 */
#include "scene/multiBattle/shop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/multiBattleItem.h"
#include "common/template/gamedata.h"
#include "logic/event.h"
#include "logic/multiBattle.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/widget.h"
#include "platform/resets.h"
#include "scene/kit.h"
#include "scene/multiBattle/main.h"
#include "widget/scrollList.h"

namespace scene::multiBattle::shop {
namespace {

namespace core = common::system::core;
namespace items = common::template_::data::multiBattleItem;
namespace mb = logic::multiBattle;
namespace ui = platform::engine::ui;
namespace scrollList = widget::scrollList;
using platform::engine::NodePtr;
using tool::WidgetDesc;

// One cell of the effect strip. The end time is already converted from the record's milliseconds,
// so it compares directly with getSyncedTime.
struct Shown {
    NodePtr cell;
    double endTime = 0;  // seconds
};

// Lives from create to exit. The ticker handle is set exactly while the one-second timer is
// wanted, which lets onBuffChange avoid starting a second one.
struct State {
    NodePtr root;
    WidgetDesc widget;
    std::shared_ptr<scrollList::ScrollList> list;
    std::vector<NodePtr> rows;
    std::vector<Shown> buffs;
    std::optional<platform::engine::TimerHandle> ticker;
    std::int64_t score = 0;
    kit::ScreenLife life;
};

std::optional<State>& state() {
    static std::optional<State> s;
    return s;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    root.add("score_bg", WidgetDesc::of("ImageView")
                             .add("score_name", WidgetDesc::of("Label"))
                             .add("score", WidgetDesc::of("LabelAtlas")))
        .add("layout", WidgetDesc::of("Layout")
                           .add("scroll", WidgetDesc::of("ScrollView"))
                           .add("scroll_bg", WidgetDesc::of("ImageView")
                                                 .add("scroll_bar", WidgetDesc::of("ImageView"))))
        .add("buff_layout", WidgetDesc::of("Layout"))
        .add("back_btn", WidgetDesc::of("Button").func(kit::onRelease(onBack)).effect("system_02"))
        .add("item_tmp", WidgetDesc::of("Button")
                             .add("ico", WidgetDesc::of("ImageView"))
                             .add("name", WidgetDesc::of("Label"))
                             .add("cost", WidgetDesc::of("Label"))
                             .add("cost_name", WidgetDesc::of("Label"))
                             .add("desc", WidgetDesc::of("Label")))
        .add("buff_tmp", WidgetDesc::of("Layout")
                             .add("img", WidgetDesc::of("ImageView"))
                             .add("time", WidgetDesc::of("Label")));
    return root;
}

// Null while the shop is closed as well as when the widget is not found, so callers test the
// result.
ui::WidgetPtr at(std::string_view path) {
    return state() ? kit::need(state()->widget, path) : nullptr;
}

// Found by character id, not by seat. The pointer leads into the room record and is meant for
// immediate use; it is null when the own character is not among the players.
const mb::Player* ownPlayer() {
    const std::int64_t own = logic::userdata::data().UserInfo.charId();
    for (const auto& [seat, player] : main::roomData().playerList) {
        if (player.charId == own) return &player;
    }
    return nullptr;
}

void setChildText(const NodePtr& parent, const char* name, const std::string& text) {
    if (const ui::WidgetPtr w = tool::findChild(parent, name)) w->setText(text);
}

void setChildTexture(const NodePtr& parent, const char* name, const std::string& path) {
    if (const auto view = std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(parent, name)))
        view->loadTexture(path);
}

// The handle is cleared along with the timer, since a leftover handle would keep onBuffChange from
// starting a new ticker.
void stopTicker() {
    if (state() && state()->ticker) {
        state()->life.timers.cancel(*state()->ticker);
        state()->ticker.reset();
    }
}

// Every second: the first buff whose end has come rebuilds the cells; the others count down.
void tick() {
    if (!state()) return;
    const double now = core::getSyncedTime();
    for (const Shown& shown : state()->buffs) {
        if (shown.endTime <= now) {
            // One event is enough even if several effects end in the same second, because the
            // rebuild drops all that are over. The loop must end here: the handler clears the very
            // vector being walked.
            logic::event::pushEvent("BUFF_CHANGE");
            return;
        }
        setChildText(shown.cell, "time", getTimeString(shown.endTime - now));
    }
}

void ask(const common::template_::templateRow& good) {
    // The price is checked against the score last received, so an unaffordable good gets a plain
    // message without a buy button.
    const items::buyPrompt prompt = items::buyPromptOf(good, state() ? state()->score : 0);
    if (!prompt.affordable) {
        popup::messageBox(prompt.text);
        return;
    }
    // Only the id goes into the callback, which runs later when the player confirms, so it needs
    // neither the row nor the shop's state.
    const std::int64_t id = good.id();
    popup::messageBox(prompt.text, {[id] { mb::gameAction(Json{{"action", "buy"}, {"itemTmpId", id}}); },
                                    {}, "确认", "取消"});
}

}  // namespace

NodePtr create() {
    // A shop still open is torn down first, so its listeners, timer and widgets do not live on
    // beside the new ones.
    exit();
    state().emplace();
    State& s = *state();
    s.widget = tree();
    s.root = tool::loadWidget(kLayout, s.widget, nullptr, std::nullopt, true);
    s.life.attach(s.root);
    // Both templates are hidden once here; the code that clones them makes each clone visible.
    for (const char* templ : {"item_tmp", "buff_tmp"}) {
        if (const ui::WidgetPtr w = at(templ)) w->setVisible(false);
    }
    s.life.listen("ROOM_SCORE_CHANGE", [](const std::vector<Json>&) { onRoomScoreChange(); });
    s.life.listen("BUFF_CHANGE", [](const std::vector<Json>&) { onBuffChange(); });
    onRoomScoreChange();
    onBuffChange();
    initView();
    return s.root;
}

// The user data holds one score per room. A room without an entry counts as 0, which also makes
// ask treat the player as having nothing to spend.
void onRoomScoreChange() {
    if (!state()) return;
    const auto scores = logic::userdata::data().UserInfo.roomScoreMap();
    const auto found = scores.find(main::roomData().roomId);
    state()->score = found == scores.end() ? 0 : found->second;
    if (const ui::WidgetPtr score = at("score_bg/score")) score->setText(std::to_string(state()->score));
}

void onBuffChange() {
    if (!state()) return;
    State& s = *state();
    for (const Shown& shown : s.buffs) shown.cell->removeFromParent();
    s.buffs.clear();
    // The time is read once, so the filter and the texts below work from the same moment.
    const double now = core::getSyncedTime();
    std::vector<mb::Buff> running;
    if (const mb::Player* own = ownPlayer()) {
        for (const mb::Buff& buff : own->buffList) {
            // The exact opposite of the test in tick: an effect ending right now is over in both,
            // so a rebuild set off by tick does not bring it back. Infinite and NaN end times are
            // left out. The player's record is not changed, only filtered.
            if (std::isfinite(buff.endTime) && now < buff.endTime / 1000) running.push_back(buff);
        }
    }
    std::vector<std::int64_t> ids;
    for (const mb::Buff& buff : running) ids.push_back(buff.templateId);
    const ui::WidgetPtr templ = at("buff_tmp");
    const ui::WidgetPtr layout = at("buff_layout");
    // The strip keeps the order of the ids given: each shown good is the next running buff of its id.
    std::size_t next = 0;
    for (const items::runningEffect& effect : items::runningStrip(ids)) {
        while (next < running.size() && running[next].templateId != effect.good->id()) ++next;
        // Running out of matches ends the strip instead of reading past the vector. Stepping next
        // forward after each match gives two effects with the same id their own end times.
        if (next == running.size() || !templ || !layout) break;
        const double endTime = running[next++].endTime / 1000;
        const ui::WidgetPtr cell = templ->clone();
        cell->setVisible(true);
        // Cells fill a column from top to bottom, then move one column right. If a column held 3,
        // the fourth cell would have i = 4, column 1 and r = 1, and so stand 2 row heights up, at
        // the top of the second column.
        const int i = static_cast<int>(s.buffs.size()) + 1;
        const int column = (i - 1) / kBuffsPerColumn;
        const int r = (i - 1) % kBuffsPerColumn + 1;
        cell->setPosition(column * kBuffColumn, (kBuffsPerColumn - r) * kBuffRow);
        setChildTexture(cell, "img", effect.icon);
        setChildText(cell, "time", getTimeString(endTime - now));
        layout->addChild(cell);
        s.buffs.push_back({cell, endTime});
    }
    if (s.buffs.empty()) {
        stopTicker();
    } else if (!s.ticker) {
        // A ticker already running is kept through a rebuild, so the countdown holds its beat.
        s.ticker = s.life.every([](double) { tick(); }, 1.0);
    }
}

// Meant to run once per loaded tree: it adds to the current heights, so a second call would
// stretch the widgets again.
void initView() {
    if (!state()) return;
    // The layout is stretched by what the design height has beyond 960: at 1136, the panel, the
    // scroll view and its bar background each grow by 176. This comes before the scroll list is
    // made, so the list starts from the final sizes.
    const double extra = platform::engine::Director::instance().designSize().height - 960;
    for (const char* path : {"layout", "layout/scroll", "layout/scroll_bg"}) {
        if (const ui::WidgetPtr w = at(path)) w->setContentSize(w->contentSize().width, w->contentSize().height + extra);
    }
    if (const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("layout/scroll"))) {
        state()->list = scrollList::create(view, at("layout/scroll_bg/scroll_bar"), at("layout/scroll_bg"),
                                           kRowHeight, 0);
    }
    initItemList();
}

void initItemList() {
    if (!state() || !state()->list) return;
    const auto* table = common::template_::gamedata::table("multiBattleItem");
    const ui::WidgetPtr templ = at("item_tmp");
    if (!table || !templ) return;
    // The shop level comes from the room's shop experience and is read once per call; it decides
    // which goods shopList returns.
    const std::int64_t level = logic::countLv::getClubLv(main::roomData().shopExp).lv;
    for (const auto* good : items::shopList(*table, level)) {
        const ui::WidgetPtr row = templ->clone();
        row->setVisible(true);
        setChildTexture(row, "ico", "item/icon_item_" + good->text("ico") + ".png");
        setChildText(row, "name", good->text("name"));
        setChildText(row, "cost", std::to_string(good->integer("cost")));
        setChildText(row, "desc", good->text("desc"));
        row->setTouchEnabled(true);
        // The listener keeps the pointer to the template row, which must therefore stay loaded as
        // long as the shop's rows can be tapped.
        row->addTouchEventListener([good](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp && state()) ask(*good);
        });
        // Rows are appended without clearing, so this expects an empty list, as initView provides.
        state()->list->pushItem(row);
        state()->rows.push_back(row);
    }
}

std::string getTimeString(double timeInt) {
    if (timeInt <= 0) return "00:00";
    // Fractions are cut off, so 65.9 gives 01:05 and the last part of a second already reads
    // 00:00. Both numbers stay below 60, so the text fits the buffer.
    const auto whole = static_cast<std::int64_t>(std::floor(timeInt));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>((whole / 60) % 60), static_cast<int>(whole % 60));
    return text;
}

void onBack() { main::exitPanel(); }

// Does nothing when the shop is closed. The timer, listeners and list go while the widgets still
// exist, and the state goes last because the steps before it read from it; references into it are
// dead afterwards.
void exit() {
    if (!state()) return;
    stopTicker();
    state()->life.exit();
    if (state()->list) state()->list->clear();
    tool::cleanWidgetRef(state()->widget);
    if (state()->root) state()->root->removeFromParent();
    state().reset();
}

bool isOpen() { return state().has_value(); }

const WidgetDesc& widget() {
    // A shared empty tree stands in while the shop is closed, so the returned reference is valid
    // either way.
    static const WidgetDesc none;
    return state() ? state()->widget : none;
}

std::vector<NodePtr> itemRows() { return state() ? state()->rows : std::vector<NodePtr>{}; }

std::vector<NodePtr> buffCells() {
    std::vector<NodePtr> out;
    if (state()) {
        for (const Shown& shown : state()->buffs) out.push_back(shown.cell);
    }
    return out;
}

bool tickerRunning() { return state() && state()->ticker.has_value(); }

void reset() { exit(); }

TAVO_RESET(reset);

}  // namespace scene::multiBattle::shop
