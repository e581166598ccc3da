/*
 * Shows the battle chapters in one of two forms, main line or limited, and opens a pressed chapter
 * in a sub-screen slot. create() settles the form from the zhuxian flag, fits the layout and fills
 * the list; onEnter() then reveals the root and lets the entry animation play; onExit() slides the
 * rows out and exit() takes everything down. These steps share one State, whose root pointer this_
 * tells open from closed, so the event handlers check it first. Timers and listeners are
 * registered on the screen's life, which exit() ends before it lets go of the rows.
 */
#include "scene/battlequest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/timeRecover.h"
#include "common/template/gamedata.h"
#include "scene/guide/openFunction.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/battleChapter.h"
#include "scene/buy.h"
#include "scene/chapterList.h"
#include "scene/chat.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/questinfo.h"
#include "scene/tool_utils.h"

namespace scene::battlequest {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace chapters = common::template_::data::battleChapter;
namespace recover = common::template_::data::timeRecover;
namespace gamedata = common::template_::gamedata;
namespace of = guide::openFunction;
using common::template_::templateRow;
using logic::userdata::data;
using platform::engine::Vec2;
using kit::childOf;
using kit::showChild;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/battlequest";
constexpr const char* kOpenFunctionChange = "OPEN_FUNCTION_CHANGE";
constexpr double kRowHeight = 135;
constexpr double kMainLineBlank = 160;
constexpr double kLimitedBlank = 210;
constexpr const char* kArrivalImage = "tvUI/kaiqi02.png";
// The key panel's labels of rows 1 and 2 of the regeneration table.
constexpr const char* kCountLabels[] = {"key_panel/label_wuzishi", "key_panel/label_caifushi"};
constexpr const char* kTimeLabels[] = {"key_panel/label_wuziTime", "key_panel/label_caifuTime"};

// The open list's timers and listeners, its lookups, its delayed steps and its back action.
kit::Screen& screen() {
    // A function-local static: the same Screen object serves each opening, so whatever one opening
    // registers has to be ended by exit() before the next.
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBack));
    return parts;
}

// What is printed once per opening: a missing regeneration row.
bool& missingRowPrinted(int row) {
    // The key timer runs every second, so without these flags a missing row would print a line
    // each time. The index has to be 0 or 1.
    static bool printed[2] = {false, false};
    return printed[row];
}

// Describes the widgets that the code below finds by path, such as "key_panel/liquBtn", so a
// renamed entry needs the same change in those path strings. The two buttons under the scroll view
// are templates: the rows are clones of them.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub().noSizeChange();
    WidgetDesc mainLine = WidgetDesc::of("Button");
    mainLine.add("label_name", WidgetDesc::of("Label"))
        .add("img_icon", WidgetDesc::of("ImageView"))
        .add("label_judian", WidgetDesc::of("Label"))
        .add("img_nature", WidgetDesc::of("ImageView"))
        .add("label_nature", WidgetDesc::of("Label"))
        .add("clear_label", WidgetDesc::of("ImageView"))
        .add("new_label", WidgetDesc::of("ImageView"))
        .add("special", WidgetDesc::of("ImageView"));
    WidgetDesc limited = WidgetDesc::of("Button");
    limited.add("label_name", WidgetDesc::of("Label"))
        .add("img_icon", WidgetDesc::of("ImageView"))
        .add("label_desc", WidgetDesc::of("Label"))
        .add("label_time", WidgetDesc::of("Label"));
    root.add("scroll", WidgetDesc::of("ScrollView")
                           .add("btn_tmp", std::move(mainLine))
                           .add("btn_tmp_limit", std::move(limited)));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    root.add("key_panel", WidgetDesc::of("Layout")
                              .add("label_wuzishi", WidgetDesc::of("Label"))
                              .add("label_wuziTime", WidgetDesc::of("Label"))
                              .add("label_caifushi", WidgetDesc::of("Label"))
                              .add("label_caifuTime", WidgetDesc::of("Label"))
                              .add("liquBtn", WidgetDesc::of("Button")));
    return root;
}

bool inRoomPane() {
    // any_cast on a pointer gives null when the host is empty or holds another type, so such an
    // opening counts as outside the room. Otherwise the host is compared by address with the chat
    // scene's module.
    const auto* host = std::any_cast<sceneManager::SceneModule*>(&state().host);
    return host && *host && *host == sceneManager::Scene(sceneManager::SceneType::chatScene);
}

bool mainSceneRuns() {
    return sceneManager::currentScene() == sceneManager::SceneType::mainScene && main::isLive();
}

void setText(const NodePtr& parent, const char* name, const std::string& text) {
    if (const ui::WidgetPtr label = tool::findChild(parent, name, "Label")) label->setText(text);
}

void setImage(const NodePtr& parent, const char* name, const std::string& file) {
    // The pointer cast gives null both for a child that is not found and for one that is not an
    // ImageView; in either case the row keeps its picture.
    if (auto image =
            std::dynamic_pointer_cast<ui::ImageView>(tool::findChild(parent, name, "ImageView")))
        image->loadTexture(file);
}

std::string itemName(std::int64_t itemId) {
    const templateRow* item = gamedata::row("item", itemId);
    return item ? item->text("name") : "";
}

// Table rows are numbered from 1 and the key arrays from 0: index 0 reads row 1, index 1 reads row
// 2.
const templateRow* keyRow(int index) { return gamedata::row("timeRecover", index + 1); }

// ---- Marks ------------------------------------------------------------------------------------

void hideMark(const ui::WidgetPtr& mark) {
    // The pulse is stopped before the scale is put back, since a stopped action leaves the node at
    // the size it had reached and a running one would change it again.
    if (!mark) return;
    mark->stopAllActions();
    mark->setScale(1);
    mark->setVisible(false);
}

// startAni records that the row's marks have been started, and onGetPveSpecialInfo() reads it
// before pulsing a row. A row held back for its arrival has not come through here yet: only its
// specialFlag is updated meanwhile, and it catches up when arrivalDone() calls this.
void showAniEffect(MainEntry& entry) {
    entry.startAni = true;
    if (entry.specialFlag) chapterList::pulse(childOf(entry.obj, "special"));
    if (!entry.newFlag) return;
    chapterList::markNew(entry.obj, "new_label", entry.data.id(),
                         of::CONF().PVE_CHAPTER_HAND_DIALOG, kPveChapterNew);
}

// ---- Presses ----------------------------------------------------------------------------------

void onMainLinePress(std::int64_t chapterId) {
    if (!isOpen()) return;
    AudioEngine::playEffect("system_01");
    // The event name ends in the guide step's number, not the chapter's, so it is the same for
    // every row.
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kPveChapterNew));
    // A chapter opens only while the slot is empty, so a second press does not put another
    // sub-screen over the first.
    if (!state().slot.child) onChapter(chapterId);
    if (inRoomPane()) chat::hideTable();
}

// Finds a limited chapter that is drawn; an entry without a node is passed over, so a chapter
// outside its time window gives null. The pointer leads into limitedList and must not be kept
// across a change of that vector.
LimitedEntry* limitedEntry(std::int64_t chapterId) {
    for (LimitedEntry& entry : state().limitedList) {
        if (entry.data.id() == chapterId && entry.obj) return &entry;
    }
    return nullptr;
}

// The button's brightness serves as the open flag. refreshText() dims a key chapter that is locked
// and never touches a timed chapter's brightness. A bright button opens the chapter; a dim one
// leads to an alert, either the wait for the next key or a confirmation whose OK sends the
// purchase.
void onLimitedPress(std::int64_t chapterId) {
    State& s = state();
    LimitedEntry* entry = isOpen() ? limitedEntry(chapterId) : nullptr;
    if (!entry) return;
    if (const auto button = std::dynamic_pointer_cast<ui::Widget>(entry->obj);
        button && button->isBright()) {
        onChapter(chapterId);
        if (inRoomPane()) chat::hideTable();
        return;
    }
    const std::int64_t item = entry->data.integer("useItem");
    const std::string name = itemName(item);
    std::optional<std::int64_t> wait;
    // Searches the two regeneration rows for this chapter's key. If it is the item of row 2 with a
    // predicted count of 0 and a wait of 90, the alert tells of 90 seconds; with a count of 1 the
    // wait stays empty and the confirmation follows. A key found in neither row also goes to the
    // confirmation.
    for (int r = 0; r < 2 && !wait; ++r) {
        const templateRow* row = keyRow(r);
        if (row && row->integer("tid") == item && s.keys[r].predicted <= 0) wait = s.keys[r].wait;
    }
    if (wait) {
        alert::create(recover::notYetText(name, *wait));
        return;
    }
    alert::Options confirm;
    // The id is captured by value, because the entry pointer may no longer be valid by the time
    // the player answers.
    confirm.okFunc = [chapterId] {
        buy::sendPurchase("buyPveChapter", [chapterId] {
            core::call(logic::interface::buyPveChapter, chapterId);
        });
    };
    alert::create(recover::confirmText(name), std::move(confirm));
}

// A clone of the template, shown, with a press on release.
void recordPlaces() {
    // Stores where the list has put each row, for slidingEntries() to hand on, so it has to run
    // after the rows are pushed. A row without a parent has no place yet and keeps its old value.
    for (MainEntry& entry : state().mainList) {
        if (entry.obj && entry.obj->parent()) entry.pos = tool::getPosition(entry.obj);
    }
}

// ---- Building ---------------------------------------------------------------------------------

void buildMainLine() {
    // The rows are left untouchable at the end of this build. Touch comes later, from the entry
    // step or, when a new chapter is being brought in, from arrivalDone().
    State& s = state();
    if (s.scorll) s.scorll->clear();
    if (const ui::WidgetPtr panel = screen().at("key_panel")) panel->setVisible(false);
    const ui::WidgetPtr templ = screen().at("scroll/btn_tmp");
    if (!templ || !s.scorll) return;
    const auto& special = data().pveSpecialInfo.zodiac;
    const std::vector<chapters::mainLineEntry> rows =
        chapters::mainLineChapters(data().UserInfo.pvePointClear(), special);
    for (const chapters::mainLineEntry& row : rows) {
        MainEntry entry;
        // The template row is copied, so the entry needs neither the local list of rows nor the
        // pointer inside it.
        entry.data = *row.row;
        entry.specialFlag = row.special;
        entry.newFlag = row.isNew;
        const std::int64_t id = row.row->id();
        // The press carries the id instead of a reference to the entry, which is moved into the
        // vector further down.
        entry.obj = chapterList::cloneOf(templ, [id] { onMainLinePress(id); });
        setText(entry.obj, "label_name", row.row->text("name"));
        setImage(entry.obj, "img_icon", chapters::iconFile(*row.row));
        setText(entry.obj, "label_judian", std::to_string(row.points));
        const std::string nature = chapters::elementIconFile(row.nature);
        showChild(entry.obj, "img_nature", !nature.empty());
        showChild(entry.obj, "label_nature", !nature.empty());
        if (!nature.empty()) setImage(entry.obj, "img_nature", nature);
        // The cleared mark is settled at once. The new and special marks start hidden, and
        // showAniEffect() deals with them once the row is in the list.
        showChild(entry.obj, "clear_label", !entry.newFlag);
        showChild(entry.obj, "new_label", false);
        showChild(entry.obj, "special", false);
        entry.obj->setTouchEnabled(false);
        s.mainList.push_back(std::move(entry));
    }
    // While holding is true the first row stays out of the list until its arrival. With three rows
    // and newQuestStart set, rows 1 and 2 are pushed and row 0 waits, which is why the loops over
    // listed rows start at 1. An empty list never holds, so front() is not asked of it.
    s.holding = s.newQuestStart && !s.mainList.empty();
    for (std::size_t i = 0; i < s.mainList.size(); ++i) {
        MainEntry& entry = s.mainList[i];
        if (i == 0 && s.holding) {
            chapterList::holdOutside(*s.scorll, entry.obj);
            continue;
        }
        s.scorll->pushItem(entry.obj);
    }
    recordPlaces();
    for (std::size_t i = s.holding ? 1 : 0; i < s.mainList.size(); ++i)
        showAniEffect(s.mainList[i]);
    s.scorll->setTouchEnabled(false);
    if (s.scorll->obj) s.scorll->obj->setTouchEnabled(true);
    for (const MainEntry& entry : s.mainList) entry.obj->setTouchEnabled(false);
}

void onChapterTick() {
    State& s = state();
    chapterList::tick(s.scorll.get(), s.limitedList, checkLimitedQuest, refreshText);
}

// Gathers the rows for the slide-in, each with its recorded place and name label. Whatever is not
// in the list is left out: the held first row of the main line, and limited chapters without a
// node. The places must have been recorded before this is called.
std::vector<tool::BtnListEntry> slidingEntries() {
    std::vector<tool::BtnListEntry> list;
    State& s = state();
    if (s.mainLineShown) {
        for (std::size_t i = s.holding ? 1 : 0; i < s.mainList.size(); ++i) {
            const MainEntry& entry = s.mainList[i];
            list.push_back({entry.obj, entry.pos, childOf(entry.obj, "label_name"), nullptr});
        }
    } else {
        for (const LimitedEntry& entry : s.limitedList) {
            if (entry.obj)
                list.push_back({entry.obj, entry.pos, childOf(entry.obj, "label_name"), nullptr});
        }
    }
    return list;
}

void buildLimited() {
    State& s = state();
    // The old timer is cancelled before its id is overwritten; otherwise a repeated build would
    // leave it ticking beside the new one with nothing left to cancel it by. The key timer below
    // follows the same rule.
    if (s.chapterTimer) screen().life.timers.cancel(*s.chapterTimer);
    s.chapterTimer = screen().life.every([](double) { onChapterTick(); }, 1);
    if (s.scorll) s.scorll->clear();
    if (const ui::WidgetPtr panel = screen().at("key_panel")) panel->setVisible(true);
    if (const ui::WidgetPtr claim = screen().at("key_panel/liquBtn")) {
        claim->setVisible(false);
        claim->setTouchEnabled(false);
    }
    // Run once directly, so that the key counts appear without waiting for the first second. It
    // also fills s.keys, which a press on a locked chapter reads.
    onKeyTimer();
    if (s.keyTimer) screen().life.timers.cancel(*s.keyTimer);
    s.keyTimer = screen().life.every([](double) { onKeyTimer(); }, 1);
    const common::template_::Table* table = gamedata::table("battleChapter");
    const ui::WidgetPtr templ = screen().at("scroll/btn_tmp_limit");
    if (!table || !templ || !s.scorll) return;
    // Walks the table from its end, so the last chapter is drawn first: rows 101, 102, 103 come
    // out as 103, 102, 101.
    for (auto it = table->data.rbegin(); it != table->data.rend(); ++it) {
        if (it->second.integer("type") == chapters::typeMainLine) continue;
        // A chapter gets its entry even while it cannot be shown. Its node then stays null, and
        // that is how the rest of the code recognises an undrawn chapter.
        s.limitedList.push_back(LimitedEntry{it->second, nullptr, nullptr, std::nullopt});
    }
    for (LimitedEntry& entry : s.limitedList) {
        if (!checkLimitedQuest(entry.data.id())) continue;
        const std::int64_t id = entry.data.id();
        entry.obj = chapterList::cloneOf(templ, [id] { onLimitedPress(id); });
        setText(entry.obj, "label_name", entry.data.text("name"));
        setText(entry.obj, "label_desc", entry.data.text("desc"));
        setImage(entry.obj, "img_icon", chapters::iconFile(entry.data));
        entry.label = childOf(entry.obj, "label_time");
        entry.obj->setTouchEnabled(true);
        // Has to follow the assignments of the node and the label: refreshText() returns at once
        // without a node and writes its result through the label.
        refreshText(entry);
        s.scorll->pushItem(entry.obj);
    }
    // The places are read in a pass of their own, after the last push and before the slide-in that
    // is given them.
    for (LimitedEntry& entry : s.limitedList) {
        if (entry.obj) entry.pos = tool::getPosition(entry.obj);
    }
    s.scorll->setTouchEnabled(true);
    tool::setBtnListAnimation(slidingEntries(), true);
}

// The layout's fit: the list takes the screen's extra height (and the host's), its top edge
// staying where it is; in a host with an extra height the root rises and the key panel keeps its
// place on the screen.
void fitLayout() {
    State& s = state();
    const double offset = s.topBarOffSet;
    const double screenExtra = globals::state().Screen.height - chapterList::kDesignHeight;
    if (s.extraHeight != 0) {
        const double rise = s.extraHeight + offset;
        s.this_->setPosition(s.this_->position().x, s.this_->position().y + rise);
        if (const ui::WidgetPtr panel = screen().at("key_panel"))
            panel->setPosition(panel->position().x, panel->position().y - rise);
    }
    // With a screen extra of 64, a host extra of 100 and an offset of 20, the root goes up by 120,
    // the key panel goes down by 120 inside it, and the list grows by 184. Without a host extra
    // neither root nor panel moves and the list grows by 84. The list object is made afterwards,
    // on the scroll widget already grown.
    const double grow = screenExtra + s.extraHeight + offset;
    kit::growDownward(screen().at("scroll"), grow);
    s.scorll = chapterList::makeList(screen(), kRowHeight,
                                     s.mainLineShown ? kMainLineBlank : kLimitedBlank,
                                     {"scroll/btn_tmp", "scroll/btn_tmp_limit"});
}

// ---- The arrival of a new chapter -------------------------------------------------------------

void arrivalDone(const std::shared_ptr<ui::ImageView>& image) {
    // Ends the hold. The first row gets the marks that buildMainLine() withheld, all rows become
    // touchable, and the places are recorded again now that no row is held back.
    State& s = state();
    image->removeFromParent();
    s.arrival.reset();
    s.holding = false;
    if (!s.mainList.empty()) showAniEffect(s.mainList.front());
    for (MainEntry& entry : s.mainList) entry.obj->setTouchEnabled(true);
    recordPlaces();
}

void newQuestEffect() {
    State& s = state();
    if (!s.holding || s.mainList.empty() || !s.scorll) return;
    s.arrival = chapterList::arrive(screen(), *s.scorll, s.mainList.front().obj, kArrivalImage,
                                    0.2, arrivalDone);
}

// ---- The slot ---------------------------------------------------------------------------------

// The list is back from a sub-screen: the root swallows touches again, and the room pane's tab
// bar comes back.
void afterReturn() {
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
        root->setTouchEnabled(true);
    if (inRoomPane()) chat::showTable();
}

// Keeps at most one entry step waiting. onEnter() calls this before it schedules a new one, and
// onChapter() before it opens a sub-screen, so that a late entry does not play underneath it.
void dropEntryStep() {
    State& s = state();
    if (s.entryStep) screen().life.timers.cancel(*s.entryStep);
    s.entryStep.reset();
}

}  // namespace

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() { return kit::moduleOf<create, onEnter, onExit, exit>(); }

::scene::sceneManager::SceneModule sceneModule() {
    ::scene::sceneManager::SceneModule module;
    module.path = "scene/battlequest";
    module.create = [] {
        const NodePtr root =
            platform::engine::Node::create(platform::engine::NodeKind::Node, "scene/battlequest");
        create(root);
        // create() leaves the root hidden and onEnter() is what shows it, so a list run as a scene
        // of its own starts its entry here.
        onEnter({});
        return root;
    };
    module.exit = [] { exit(); };
    module.setTouchEnabled = [](bool flag) {
        if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
            root->setTouchEnabled(flag);
    };
    return module;
}

// The flag chooses the form of the next opening. create() copies it to mainLineShown, so a change
// while the list is open does not mix the two forms.
bool zhuxian() { return state().zhuxian; }
void setZhuxian(bool mainLine) { state().zhuxian = mainLine; }

NodePtr create(const NodePtr& parent, const std::any& host, std::optional<bool> onlyWidget,
               std::optional<double> extraHeight) {
    // A list that is still open is closed first, as the state and the screen object have room for
    // one opening only.
    if (isOpen()) exit();
    State& s = state();
    s.mainLineShown = s.zhuxian;
    s.keys[0] = s.keys[1] = {};
    missingRowPrinted(0) = missingRowPrinted(1) = false;
    chapterList::open(s, screen(), subWidget(), parent, host, onlyWidget, extraHeight, kLayout,
                      tree(), onExit, onEnter);
    s.slot.returned = afterReturn;
    // Must come after mainLineShown is set, which decides the list's blank space, and before the
    // build functions, which need the list object made here.
    fitLayout();
    s.this_->setVisible(false);
    if (const auto root = std::dynamic_pointer_cast<ui::Widget>(s.this_)) root->setTouchEnabled(true);

    if (s.mainLineShown) {
        buildMainLine();
        main::state().nowTab = 2;
        main::changeTabButton("battle");
    } else {
        buildLimited();
        main::state().nowTab = 3;
        main::changeTabButton("fam");
    }
    screen().offerBack();
    screen().life.listen(kOpenFunctionChange,
                         [](const std::vector<Json>&) { onOpenFunctionChange(); });
    // Called once directly, since the listener hears only of changes from now on.
    onOpenFunctionChange();
    // A list opened inside a room takes the room's zodiac through the same path as a server
    // answer. If the room's info has none, the empty object takes the special mark off every row.
    const auto& room = data().currentRoom;
    if (isOpen() && room && room->pveInfo) {
        Json info = Json::object();
        if (room->pveInfo->zodiac) info["zodiac"] = *room->pveInfo->zodiac;
        onGetPveSpecialInfo(info);
    }
    return s.this_;
}

void onEnter(std::function<void()> continuation) {
    if (screen().passIfClosed(continuation)) return;
    // A second call replaces the waiting step together with its continuation, so only the latest
    // one runs.
    dropEntryStep();
    State& s = state();
    s.entryStep = screen().life.once(
        screen().whileOpen([continuation = std::move(continuation)] {
            State& st = state();
            st.entryStep.reset();
            st.this_->setVisible(true);
            main::showTabPanel();
            if (continuation) continuation();
            // The continuation may have closed the list, so this is asked again before the rows
            // are touched.
            if (!isOpen()) return;
            if (st.mainLineShown && !st.mainList.empty())
                tool::setBtnListAnimation(slidingEntries(), true);
            // Both branches wait half a second. With a held row the arrival starts then, and
            // arrivalDone() turns the touches on; otherwise the main-line rows become touchable
            // directly. Limited rows received their touch when they were built.
            if (st.holding) {
                screen().life.once(screen().whileOpen(newQuestEffect), 0.5);
            } else {
                const auto touchable = screen().whileOpen([] {
                    if (!state().mainLineShown) return;
                    for (MainEntry& entry : state().mainList) entry.obj->setTouchEnabled(true);
                });
                screen().life.once(touchable, 0.5);
            }
            // Cleared so that the next opening does not hold a row again. From here on, holding
            // alone carries the state of the arrival.
            st.newQuestStart = false;
        }),
        0);
}

void onExit(std::function<void()> continuation) {
    State& s = state();
    if (screen().passIfClosed(continuation)) return;
    // The drawn entries with their place in the list (from 1).
    std::vector<std::pair<NodePtr, int>> drawn;
    if (s.mainLineShown) {
        for (std::size_t i = s.holding ? 1 : 0; i < s.mainList.size(); ++i)
            drawn.push_back({s.mainList[i].obj, static_cast<int>(i) + 1});
    } else {
        // The place is counted over the whole vector, undrawn entries included: with entries 0 and
        // 2 drawn, the pairs carry 1 and 3.
        for (std::size_t i = 0; i < s.limitedList.size(); ++i) {
            if (s.limitedList[i].obj) drawn.push_back({s.limitedList[i].obj, static_cast<int>(i) + 1});
        }
    }
    const std::function<void()> done = screen().hideThen(std::move(continuation));
    // Without a row there is no effect to call the end step, so it runs straight away and the
    // caller's continuation is not lost.
    if (drawn.empty()) {
        done();
        return;
    }
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        const auto& [node, i] = drawn[k];
        // The distance shrinks by 50 for each place down the list: place 1 moves by kSlide + 300,
        // place 7 by kSlide, place 8 by kSlide - 50. The minus sign below sends the rows towards
        // negative x.
        const double by = chapterList::kSlide + (7 - i) * 50.0;
        // Only the last drawn row carries the end step, so it is handed over once however many
        // rows there are.
        tool::createExitEffect(node, {-by, 0, true, false}, 0.3, true,
                               k + 1 == drawn.size() ? done : std::function<void()>{});
    }
}

// Does nothing when the list is closed, so create() and reset() can call it freely. zhuxian and
// newQuestStart are not cleared here, as they are set for an opening still to come.
void exit() {
    State& s = state();
    if (!s.this_) return;
    screen().life.exit();
    // The ids are forgotten right after the life has ended; a kept one would be cancelled by the
    // next build although its timer is gone.
    s.chapterTimer.reset();
    s.keyTimer.reset();
    s.entryStep.reset();
    for (const MainEntry& entry : s.mainList) {
        entry.obj->stopAllActions();
        // The marks run actions of their own, apart from those of the row, so they are stopped
        // separately.
        for (const char* mark : {"new_label", "special"}) {
            if (const ui::WidgetPtr m = childOf(entry.obj, mark)) m->stopAllActions();
        }
    }
    for (const LimitedEntry& entry : s.limitedList) {
        if (entry.obj) entry.obj->stopAllActions();
    }
    chapterList::drop(s, screen(), subWidget());
    s.mainList.clear();
    s.limitedList.clear();
    s.holding = false;
    s.parent.reset();
    s.host.reset();
}

void createSubWidget(SubWidgetModule* module, bool noExit, bool noEnter,
                     std::function<void()> continuation) {
    // When the list is closed the request ends with the printed line and the continuation is not
    // called, so a caller must not count on it.
    if (!isOpen()) {
        core::print("battlequest: createSubWidget while the chapter list is closed; nothing done");
        return;
    }
    kit::fill(state().slot, module, noExit, noEnter, std::move(continuation));
}

void onChapter(std::int64_t chapterId) {
    if (!isOpen()) return;
    dropEntryStep();
    // The chapter is passed through the sub-screen's own fields, as createSubWidget() takes only
    // the module. They have to be set before that call.
    battleChapter::fields().groupId = chapterId;
    battleChapter::fields().chapterId = chapterId;
    createSubWidget(&battleChapter::subWidget());
}

void onQuest(std::int64_t pointId) {
    if (!isOpen()) return;
    questinfo::questId() = pointId;
    createSubWidget(&questinfo::subWidget());
}

// Does nothing for an id that is not a whole number or for a chapter that is not drawn. The row's
// text and brightness are renewed before the chapter opens, so the list is already right when the
// player comes back to it.
void onBuyPvpCntSucceed(const Json& chapterId) {
    if (!isOpen()) return;
    const std::optional<std::int64_t> id = common::template_::wholeNumber(chapterId);
    if (!id) return;
    LimitedEntry* entry = limitedEntry(*id);
    if (!entry) return;
    refreshText(*entry);
    onChapter(*id);
}

void onGetBuyPveChapter() {
    if (!isOpen()) return;
    for (LimitedEntry& entry : state().limitedList) {
        // The second test leaves out a timed chapter whose window has closed since it was drawn.
        if (entry.obj && checkLimitedQuest(entry.data.id())) refreshText(entry);
    }
}

// A zodiac of 5 marks the rows whose template says 5 and clears the others. A record whose zodiac
// is absent or not a whole number clears the mark on every row, while a record that is not an
// object changes nothing.
void onGetPveSpecialInfo(const Json& record) {
    if (!isOpen() || !record.is_object()) return;
    const auto found = record.find("zodiac");
    const std::optional<std::int64_t> zodiac =
        found == record.end() ? std::nullopt : common::template_::wholeNumber(*found);
    for (MainEntry& entry : state().mainList) {
        const ui::WidgetPtr mark = childOf(entry.obj, "special");
        if (zodiac && entry.data.integer("zodiac") == *zodiac) {
            entry.specialFlag = true;
            if (entry.startAni) chapterList::pulse(mark);
        } else {
            entry.specialFlag = false;
            hideMark(mark);
        }
    }
}

// Decides whether a chapter belongs in the limited list at this moment. A key chapter does even
// while locked, since its row shows the lock; a timed one only inside its window by the synced
// clock. Unknown ids and other types, the main line among them, do not.
bool checkLimitedQuest(std::int64_t chapterId) {
    const templateRow* row = gamedata::row("battleChapter", chapterId);
    if (!row) return false;
    switch (row->integer("type")) {
        case chapters::typeKey:
            return true;
        case chapters::typeTimed:
            return chapters::timedOpen(*row, chapters::calendarOf(core::getSyncedTime()));
        default:
            return false;
    }
}

std::string timeFormate(double seconds) {
    // Written as a negated comparison so that NaN is caught along with negative values.
    if (!(seconds >= 0)) return "00:00:00";
    // Fractions are cut off: 3725.9 becomes 3725, which gives 1 hour, 125 / 60 = 2 minutes and 5
    // seconds, printed as 01:02:05. Hours do not wrap at 24, so 90000 prints 25:00:00.
    const auto whole = static_cast<std::int64_t>(std::floor(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                  static_cast<long long>(whole % 3600 / 60), static_cast<long long>(whole % 60));
    return text;
}

// Writes the row's time line and, for a key chapter, also sets the brightness that
// onLimitedPress() takes as open or locked. A row without a node is left alone.
void refreshText(LimitedEntry& entry) {
    if (!entry.obj) return;
    const double now = core::getSyncedTime();
    const auto button = std::dynamic_pointer_cast<ui::Widget>(entry.obj);
    std::string text;
    if (entry.data.integer("type") == chapters::typeTimed) {
        // getDiffTime() is given two moments, so the remaining time is added to the present to
        // make the end: at 1000 with 60 left it receives 1060 and 1000.
        text = "剩余时间 " + core::getDiffTime(now + chapters::timedRemaining(entry.data, now), now);
    } else {
        const auto& opened = data().pveChapterInfo;
        const auto at = opened.find(entry.data.id());
        const std::optional<double> openedMs =
            at == opened.end() ? std::nullopt : std::optional<double>(at->second);
        // A chapter without a recorded opening passes an empty time here. The dereference below
        // relies on the answer being false in that case.
        const bool open = chapters::keyOpen(entry.data, openedMs, now);
        if (button) button->setBright(open);
        if (open) {
            text = "剩余时间 " +
                   core::getDiffTime(now + chapters::keyRemaining(entry.data, *openedMs, now), now);
        } else {
            const std::int64_t item = entry.data.integer("useItem");
            // The locked text needs the key's name, so an item missing from the table gets the
            // plain wording instead.
            text = gamedata::row("item", item) ? recover::lockedText(itemName(item)) : "未开启";
        }
    }
    if (entry.label) entry.label->setText(text);
}

// Works out both key counts from the item list, the recovery records and the synced clock. The
// results go to the labels and to s.keys, where a press on a locked chapter finds the count and
// the wait.
void onKeyTimer() {
    State& s = state();
    if (!isOpen()) return;
    const double now = core::getSyncedTime();
    for (int r = 0; r < 2; ++r) {
        const ui::WidgetPtr count = screen().at(kCountLabels[r]);
        const ui::WidgetPtr time = screen().at(kTimeLabels[r]);
        const templateRow* row = keyRow(r);
        if (!row) {
            if (!missingRowPrinted(r)) {
                core::print("battlequest: no timeRecover row " + std::to_string(r + 1) +
                            "; its key item is not shown");
                missingRowPrinted(r) = true;
            }
            if (count) count->setText("");
            if (time) time->setText("");
            // Cleared so that no count from an earlier tick outlives its row.
            s.keys[r] = {};
            continue;
        }
        const recover::projection p = recover::project(*row, data().itemList, data().itemRecover, now);
        s.keys[r].predicted = p.count;
        if (p.secondsToNext) {
            s.keys[r].wait = *p.secondsToNext;
            if (time) time->setText(timeFormate(static_cast<double>(*p.secondsToNext)));
        } else if (time) {
            time->setText("00:00:00");
        }
        if (count) count->setText("×" + std::to_string(p.count));
    }
}

void onOpenFunctionChange() {
    if (!isOpen()) return;
    // The arena step is tried only while the main scene runs; the steps below are tried in a room
    // as well.
    if (mainSceneRuns()) of::checkAndShowFunction(kArenaBeforeDialog);
    for (int step : {kPveNewFinish, kClubPresentAfterPveDialog, kBadgeStrengFightAfterDialog,
                     kLotteryBeforeDialog, kEquipSynthesisBeforeDialog})
        of::checkAndShowFunction(step);
    // A stored value of 2 still qualifies, 3 no longer does.
    if (of::isGuideFinished(kPveThreeBadgeGift) && data().UserInfo.pvePointClear() <= 2)
        of::autoSetTeam();
}

void onBack(const std::string& event) {
    if (event != "releaseUp") return;
    // In the main scene the homepage is opened in the list's stead. Elsewhere there is nothing to
    // switch to, and only the back entry is removed.
    if (mainSceneRuns()) {
        if (SubWidgetModule* home = main::widgetModule("homepage")) main::createSubWidget(home);
    }
    backList::removeList(screen().back);
}

void reset() {
    exit();
    // exit() returns early when the list is closed, so the life is ended here for that case too.
    // The state is replaced only afterwards, because exit() needs the old rows to stop their
    // actions.
    screen().life.exit();
    state() = State{};
    subWidget() = {};
    missingRowPrinted(0) = missingRowPrinted(1) = false;
}

TAVO_RESET(reset);

}  // namespace scene::battlequest
