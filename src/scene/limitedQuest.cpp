/*
 * Builds a scrolling list of limited chapters from the battleChapter table, keeps it current, and
 * turns a press into either an opened chapter or a purchase question. create loads the layout,
 * measures the scroll area and fills the list while the root is still hidden; onEnter then slides
 * everything in, and onExit slides it out from the recorded resting places. Everything works on
 * the one State behind state(), whose entries hold both the chapter row and its button. A
 * one-second timer hands those entries to chapterList::tick together with the opening rule and the
 * text refresh. Callbacks carry a chapter id and look the entry up again when they run.
 */
#include "scene/limitedQuest.h"

#include <algorithm>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/timeRecover.h"
#include "common/template/gamedata.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/buy.h"
#include "scene/chapterList.h"
#include "scene/kit_screen.h"
#include "scene/tool_effect.h"

namespace scene::limitedQuest {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace chapters = common::template_::data::battleChapter;
namespace recover = common::template_::data::timeRecover;
namespace gamedata = common::template_::gamedata;
using common::template_::templateRow;
using logic::userdata::data;
using kit::childOf;
using kit::setChildText;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/limited_quest";
constexpr double kDesignHeight = 960;
constexpr double kTopMargin = 92;
constexpr double kBlank = 30;
constexpr double kSlide = 640;
// Extra start distance per row on entering: the first comes from 640, the second from 690, the
// third from 740. All take kMoveTime, so lower rows move faster rather than starting later.
constexpr double kStagger = 50;
constexpr double kBarSlide = 400;
constexpr double kMoveTime = 0.3;

// The open list's timers and listeners, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

// Declares the widgets the code looks up by path, so a name changed here must also change in
// fitLayout, buildList and the enter and exit moves. btn_tmp is the template that buildList clones
// for each drawn row.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub().noSizeChange();
    WidgetDesc entry = WidgetDesc::of("Button");
    entry.add("img_icon", WidgetDesc::of("ImageView"))
        .add("label_name", WidgetDesc::of("Label"))
        .add("label_time", WidgetDesc::of("Label"));
    root.add("scroll", WidgetDesc::of("ScrollView").add("btn_tmp", std::move(entry)));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    root.add("top_bar", WidgetDesc::of("Button")
                            .func(screen().back)
                            .effect("system_02")
                            .add("label", WidgetDesc::of("Label")));
    return root;
}

std::string itemName(std::int64_t item) {
    const templateRow* row = gamedata::row("item", item);
    return row ? row->text("name") : "";
}

// Finds an entry that has a button; a chapter that is listed but not drawn gives null. The pointer
// leads into btnList, so it must not be kept across buildList or exit, which empty that vector.
Entry* drawnEntry(std::int64_t chapterId) {
    for (Entry& entry : state().btnList) {
        if (entry.data.id() == chapterId && entry.obj) return &entry;
    }
    return nullptr;
}

// The button's brightness, set by refreshText, decides the outcome: bright opens the chapter,
// dimmed asks about buying it. A press that arrives after the list has closed, or for a chapter no
// longer drawn, does nothing.
void onPress(std::int64_t chapterId) {
    Entry* entry = isOpen() ? drawnEntry(chapterId) : nullptr;
    if (!entry) return;
    const auto button = std::dynamic_pointer_cast<ui::Widget>(entry->obj);
    if (button && button->isBright()) {
        onChapter(chapterId);
        return;
    }
    alert::Options confirm;
    confirm.okStr = "确认";
    confirm.cancelStr = "返回";
    // Captures the id and not the entry, because the box can be answered after the entries have
    // been cleared.
    confirm.okFunc = [chapterId] {
        buy::sendPurchase("buyPveChapter", [chapterId] {
            core::call(logic::interface::buyPveChapter, chapterId);
        });
    };
    alert::create(recover::confirmText(itemName(entry->data.integer("useItem"))),
                  std::move(confirm));
}

void onTick() {
    State& s = state();
    chapterList::tick(s.scorll.get(), s.btnList, checkLimitedQuest, refreshText);
}

// Gives the scroll view the height the screen has beyond the 960 design height: a height of 1136
// adds 176, while 960 or less adds nothing. It must run before buildList, which draws no rows
// without the scroll list made here.
void fitLayout() {
    State& s = state();
    const double grow = std::max(0.0, globals::state().Screen.height - kDesignHeight);
    kit::growDownward(screen().at("scroll"), grow);
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll");
    if (!view) return;
    // The first row starts below the top bar, which lies over the scroll view's top.
    s.scorll = widget::scrollList::create(
        view, screen().at("scroll_bg/scroll_bar"), screen().at("scroll_bg"), kRowHeight,
        view->contentSize().width / 2, {}, "", 1, {}, kBlank, 0, kTopMargin);
}

// Works in three passes: collect every row that is not a main-line chapter, draw those open now,
// then record places. Entries that are not open stay in btnList with a null obj, so code walking
// the list has to test obj.
void buildList() {
    State& s = state();
    s.btnList.clear();
    if (s.scorll) s.scorll->clear();
    const common::template_::Table* table = gamedata::table("battleChapter");
    if (!table) return;
    // The reverse walk puts the highest ids first, and with them the top rows.
    for (auto it = table->data.rbegin(); it != table->data.rend(); ++it) {
        if (it->second.integer("type") == chapters::typeMainLine) continue;
        s.btnList.push_back(Entry{it->second, nullptr, nullptr, std::nullopt});
    }
    const ui::WidgetPtr templ = screen().at("scroll/btn_tmp");
    if (!templ || !s.scorll) return;
    for (Entry& entry : s.btnList) {
        if (!checkLimitedQuest(entry.data.id())) continue;
        const std::int64_t id = entry.data.id();
        const ui::WidgetPtr copy = templ->clone();
        copy->setName("chapter_" + std::to_string(id));
        copy->setVisible(true);
        copy->setTouchEnabled(true);
        // Holds only the id, since a reference to the entry would dangle once btnList is cleared.
        copy->addTouchEventListener([id](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) onPress(id);
        });
        entry.obj = copy;
        setChildText(copy, "label_name", entry.data.text("name"));
        // The label must be stored before refreshText, which writes the status through
        // entry.label.
        entry.label = childOf(copy, "label_time");
        refreshText(entry);
        s.scorll->pushItem(copy);
    }
    // Places are read only after every row has been pushed. onExit puts each button back on its
    // place before moving it out.
    for (Entry& entry : s.btnList) {
        if (entry.obj) entry.pos = tool::getPosition(entry.obj);
    }
}

// Gathers the buttons still attached to a parent, in list order, so onEnter's stagger leaves no
// gap for undrawn chapters.
std::vector<NodePtr> drawn() {
    std::vector<NodePtr> out;
    for (const Entry& entry : state().btnList) {
        if (entry.obj && entry.obj->parent()) out.push_back(entry.obj);
    }
    return out;
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() { return kit::moduleOf<create, onEnter, onExit, exit>(); }

// An open list is closed first, so that there is only one at a time. The order matters: fitLayout
// needs the loaded tree, buildList needs the scroll list, and the bar's place is taken before any
// entrance moves it. The root stays invisible until it is entered.
NodePtr create(const NodePtr& parent, const std::any& host) {
    if (isOpen()) exit();
    State& s = state();
    s.parent = parent;
    s.host = host;
    screen().load(kLayout, tree(), parent, subWidget());
    kit::attach(s.slot, screen().life, s.this_, parent, std::any(&subWidget()), {}, onExit,
                onEnter);
    fitLayout();
    if (const ui::WidgetPtr bar = screen().at("top_bar")) s.barPlace = tool::getPosition(bar);
    buildList();
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_))
        root->setTouchEnabled(true);
    s.this_->setVisible(false);
    s.timer = screen().life.every([](double) { onTick(); }, 1);
    screen().offerBack();
    return s.this_;
}

void onEnter(std::function<void()> continuation) {
    if (!screen().showIfOpen(continuation)) return;
    screen().enterTitle("top_bar", "top_bar/label", std::move(continuation));
    const std::vector<NodePtr> entries = drawn();
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const double from = kSlide + static_cast<double>(j) * kStagger;
        tool::createEnterEffect(entries[j], {from, 0, false, true}, kMoveTime);
    }
}

void onExit(std::function<void()> continuation) {
    State& s = state();
    if (screen().passIfClosed(continuation)) return;
    const std::function<void()> done = screen().hideThen(std::move(continuation));
    // An entrance still running would stop these moves: everything leaves from its place.
    screen().leaveFrom("top_bar", s.barPlace, {-kBarSlide, 0, true, false}, kMoveTime, done);
    std::size_t j = 0;
    // j counts each attached button, even one without a recorded place, so the other rows keep
    // their distances.
    for (Entry& entry : s.btnList) {
        if (!entry.obj || !entry.obj->parent()) continue;
        ++j;
        if (!entry.pos) continue;
        entry.obj->stopAllActions();
        tool::setPosition(entry.obj, *entry.pos);
        // The reverse of the entrance: the first row travels 640 + 6 * 50 = 940 to the left, the
        // second 890, the seventh 640 and the eighth 590.
        const double by = kSlide + (7 - static_cast<double>(j)) * kStagger;
        tool::createExitEffect(entry.obj, {-by, 0, false, false}, kMoveTime, true);
    }
}

// Does nothing when already closed, so it may be called twice. Pending steps and the timer end and
// the buttons' actions stop before the slot, the root and the entries are let go.
void exit() {
    State& s = state();
    if (!s.this_) return;
    screen().life.exit();
    s.timer.reset();
    for (const Entry& entry : s.btnList) {
        if (entry.obj) entry.obj->stopAllActions();
    }
    kit::clear(s.slot);
    screen().dropRoot();
    subWidget().this_.reset();
    s.btnList.clear();
    s.scorll.reset();
    s.barPlace.reset();
    s.parent.reset();
    s.host.reset();
}

void createSubWidget(SubWidgetModule* module, bool noEffect) {
    if (!isOpen()) {
        core::print("limitedQuest: createSubWidget while the list is closed; nothing done");
        return;
    }
    // A null module empties the slot.
    kit::fill(state().slot, module, noEffect);
}

// Both fields receive the same id, and they are set before the slot is filled with the
// battleChapter module.
void onChapter(std::int64_t chapterId) {
    if (!isOpen()) return;
    battleChapter::fields().groupId = chapterId;
    battleChapter::fields().chapterId = chapterId;
    createSubWidget(&battleChapter::subWidget());
}

bool checkLimitedQuest(std::int64_t chapterId) { return battlequest::checkLimitedQuest(chapterId); }

// Timed chapters only get their remaining time. Other chapters also have their button brightened
// or dimmed, which is what onPress later reads. getDiffTime is given an end and a start, so the
// remaining time is added to now first.
void refreshText(Entry& entry) {
    if (!entry.obj) return;
    const double now = core::getSyncedTime();
    std::string text;
    if (entry.data.integer("type") == chapters::typeTimed) {
        text = "剩余时间 " +
               core::getDiffTime(now + chapters::timedRemaining(entry.data, now), now);
    } else {
        const auto& opened = data().pveChapterInfo;
        const auto found = opened.find(entry.data.id());
        const std::optional<double> openedMs =
            found == opened.end() ? std::nullopt : std::optional<double>(found->second);
        // openedMs is dereferenced below only when this is true, so keyOpen has to answer false
        // for a chapter without an opening time.
        const bool open = chapters::keyOpen(entry.data, openedMs, now);
        if (const auto button = std::dynamic_pointer_cast<ui::Widget>(entry.obj))
            button->setBright(open);
        text = open ? "剩余时间 " + core::getDiffTime(
                                        now + chapters::keyRemaining(entry.data, *openedMs, now),
                                        now)
                    : "未开启";
    }
    if (entry.label) entry.label->setText(text);
}

// An id that is not a whole number is ignored, as is a chapter that is not drawn. Otherwise the
// status and brightness change at once, without waiting for the next tick.
void onBuyPvpCntSucceed(const Json& chapterId) {
    if (!isOpen()) return;
    const std::optional<std::int64_t> id = common::template_::wholeNumber(chapterId);
    if (!id) return;
    if (Entry* entry = drawnEntry(*id)) refreshText(*entry);
}

void onBack(const std::string& event) {
    if (event != "releaseUp") return;
    // The pointer form of any_cast gives null when no host was passed or it has another type,
    // where the reference form would throw. Only battlequest as host is told to empty its slot;
    // the back entry is removed in either case.
    const auto* host = std::any_cast<SubWidgetModule*>(&state().host);
    if (isOpen() && host && *host) {
        if (*host == &battlequest::subWidget()) battlequest::createSubWidget(nullptr);
    }
    backList::removeList(screen().back);
}

// Replaces the state and the module record outright instead of going through exit().
void reset() {
    screen().life.exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::limitedQuest
