/*
 * Builds a ranking screen with two swipeable boards, charm as page 1 and new users as page 2, from
 * rows that arrive in batches. addPage() stores a batch in the state's lists whether or not the
 * screen is open, and drawFrom() turns stored rows into widgets, either at create() or as they
 * arrive. The life cycle runs create(), onEnter(), onExit(), exit(): the node starts hidden, is
 * shown and animated, slides away, and is then taken down together with its rows. Late answers
 * check that the screen is still open before they touch its widgets.
 */
#include "scene/rank.h"

#include <algorithm>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "common/template/countLv.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/main.h"
#include "scene/roleinfo2.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::rank {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr double kDesignHeight = 960;
constexpr double kPageBoundary = 100;  // how far a swipe goes before it turns a page
constexpr double kPageViewGrowth = 135;
constexpr double kListGrowth = 275;
constexpr double kSlide = 640;

// The screen's timers and listeners, and the rows' head-image listeners.
kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// A row's card request (its own, so a later tap replaces it and the close ends it).
kit::ScreenLife& cardLife() {
    static kit::ScreenLife l;
    return l;
}

// Gives null while the screen is closed, so callers test the result instead of checking the state
// first.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

const char* pagePath(int page) { return page == 1 ? "pageview/layout_1" : "pageview/layout_2"; }

// Page 1 is the charm board and any other number the new-user board, the same split as in
// pagePath().
Shown& shownOf(int page) { return page == 1 ? state().charm : state().newUser; }

WidgetDesc arrow() {
    const auto side = [] {
        return WidgetDesc::of("ImageView").add("light", WidgetDesc::of("ImageView"));
    };
    return WidgetDesc::of("ImageView").add("img1", side()).add("img2", side());
}

WidgetDesc boardPage() {
    WidgetDesc page = WidgetDesc::of("Layout");
    page.add("scroll", WidgetDesc::of("ScrollView"));
    page.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    // btn_tmp is the row that drawRow() clones, and btn_tmp_1 the blank that spacer() clones. Both
    // boards share this tree, so a name changed here must also change in drawRow(), spacer() and
    // create().
    WidgetDesc row = WidgetDesc::of("ImageView");
    row.add("rank_bg", WidgetDesc::of("ImageView").add("rank_atlas", WidgetDesc::of("LabelAtlas")));
    row.add("char_icon", WidgetDesc::of("ImageView"));
    for (const char* name : {"btn_name", "label_1", "label_3", "label_2"})
        row.add(name, WidgetDesc::of("Label"));
    row.add("charm_img", WidgetDesc::of("LabelAtlas"));
    page.add("btn_tmp", std::move(row));
    page.add("btn_tmp_1", WidgetDesc::of("ImageView"));
    return page;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("pageview", WidgetDesc::of("PageView")
                             .add("layout_1", boardPage())
                             .add("layout_2", boardPage()));
    root.add("jt", WidgetDesc::of("Layout").add("left", arrow()).add("right", arrow()));
    root.add("tab_btn", WidgetDesc::of("Button").add("label", WidgetDesc::of("Label")));
    root.add("top_bar", WidgetDesc::of("Button")
                            .add("label", WidgetDesc::of("Label"))
                            .effect("system_02")
                            .func(kit::onRelease(onBack)));
    return root;
}

void openCard(std::int64_t charId);

// A row as drawing steps 1 to 7 give it: the clone of the page's template with its texts, the
// head image, its page, and the tap that opens the card.
ui::WidgetPtr drawRow(int page, const Json& row, std::size_t index) {
    const ui::WidgetPtr rowTemplate = at(std::string(pagePath(page)) + "/btn_tmp");
    if (!rowTemplate) return nullptr;
    // create() hides the template before any row is drawn, so the clone has to be made visible
    // explicitly.
    const ui::WidgetPtr drawn = rowTemplate->clone();
    drawn->setVisible(true);
    const RowTexts texts = rowTexts(row, index);
    const auto write = [&drawn](const char* name, const std::string& text) {
        // Looked up by name at any depth, because rank_atlas sits inside rank_bg while the other
        // texts hang directly on the row.
        if (const ui::WidgetPtr node = kit::findDescendant(drawn, name)) node->setText(text);
    };
    write("btn_name", texts.name);
    write("label_1", texts.grade);
    write("charm_img", texts.charmImg);
    write("label_3", texts.score);
    write("label_2", texts.caption);
    write("rank_atlas", texts.place);
    // A missing or non-whole id becomes 0, which openCard() ignores, so such a row is still drawn
    // but its tap opens nothing.
    const std::int64_t charId = wholeNumber(row.value("charId", Json())).value_or(0);
    if (const auto icon =
            std::dynamic_pointer_cast<ui::ImageView>(kit::findDescendant(drawn, "char_icon")))
        tool::loadRemoteImage(life().listeners, icon, charId);
    // The page number that addPage() wrote into the row travels on the widget, so the list can
    // tell which batch the row belongs to.
    if (const auto rowPage = wholeNumber(row.value("page", Json())))
        drawn->setUserData(widget::scrollList::kPage, static_cast<int>(*rowPage));
    drawn->setTouchEnabled(true);
    drawn->addTouchEventListener([charId](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        AudioEngine::playEffect("system_01");
        openCard(charId);
    });
    return drawn;
}

ui::WidgetPtr spacer(int page) {
    const ui::WidgetPtr spacerTemplate = at(std::string(pagePath(page)) + "/btn_tmp_1");
    if (!spacerTemplate) return nullptr;
    const ui::WidgetPtr made = spacerTemplate->clone();
    made->setVisible(false);
    return made;
}

// Draws the board's rows from place first on, keeping the spacer after the last.
void drawFrom(int page, std::size_t first) {
    // The index runs over the whole stored list, not over the batch, so places continue across
    // pages: with 10 rows stored and 10 more arriving, first is 10 and the new rows show places 11
    // to 20. When there is nothing new to draw it returns before the spacer is touched.
    Shown& board = shownOf(page);
    const std::vector<Json>& rows = page == 1 ? state().btnList : state().newUserList;
    if (!board.list || first >= rows.size()) return;
    if (board.bottomSpacer) board.list->removeItem(board.bottomSpacer);
    for (std::size_t i = first; i < rows.size(); ++i) {
        if (const ui::WidgetPtr row = drawRow(page, rows[i], i)) {
            board.list->pushItem(row);
            // Kept in step with the list for the animations: onEnter() flies these rows in and
            // onExit() slides them out.
            board.drawn.push_back(row);
        }
    }
    if (board.bottomSpacer) board.list->pushItem(board.bottomSpacer);
    if (board.list->obj) board.list->updateItemsVisible(*board.list->obj, "");
}

// Appends one batch to a board. Null counts as an empty batch and is not printed, unlike other
// values that are not lists. The counter holds the number of batches that brought at least one
// row: with counter 1, the next rows are tagged page 2 and the counter becomes 2.
void addPage(int page, const Json& rows, std::vector<Json>& list, int& counter) {
    const char* boardName = page == 1 ? "charm" : "newUser";
    if (!rows.is_array() && !rows.is_null())
        core::print("rank: rows that are not a list, read as none", boardName);
    if (!rows.is_array()) return;
    const std::size_t before = list.size();
    for (const Json& row : rows) {
        if (!row.is_object()) {
            core::print("rank: a row that is not a record, left out", boardName);
            continue;
        }
        Json kept = row;
        kept["page"] = counter + 1;
        list.push_back(std::move(kept));
    }
    // A batch without usable rows leaves the counter alone, so the same page number is given to
    // the next batch that has some.
    if (list.size() == before) return;
    ++counter;
    // While the screen is closed the rows are only stored; makeList() draws them all from place 0
    // at the next create().
    if (isOpen()) drawFrom(page, before);
}

void setTitle(const std::string& text) {
    if (const ui::WidgetPtr title = at("top_bar/label")) title->setText(text);
}

void setListsTouchable(bool on) {
    for (Shown* board : {&state().charm, &state().newUser})
        if (board->list) board->list->setTouchEnabled(on);
}

void setPagingEnabled(bool on) {
    if (const ui::WidgetPtr view = at("pageview")) view->setTouchEnabled(on);
}

// Wraps a board's scroll view in a paged list and draws the rows stored so far. Needs the state's
// widget tree loaded and the templates hidden, since it clones them at once.
void makeList(int page, double extraHeight) {
    const std::string path = pagePath(page);
    const auto view = kit::needAs<ui::ScrollView>(state().widget, path + "/scroll");
    if (!view) return;
    widget::scrollList::Host host;
    host.nextPage = [](int n) { nextPage(n); };
    host.releasePageAndScroll = [] { onTouchRule("onStopScroll"); };
    host.onScrollTouched = [](const std::string& event, ui::ScrollView&) { onTouchRule(event); };
    Shown& board = shownOf(page);
    board.list = widget::scrollList::create(view, at(path + "/scroll_bg/scroll_bar"),
                                            at(path + "/scroll_bg"), kItemHeight, kStartX,
                                            extraHeight + kListGrowth, "", 1, host, 0,
                                            kScrollHeight);
    if (!board.list) return;
    board.list->setIsOutDisplayEnabled(true);
    board.list->setPageEnabled(true);
    const std::vector<Json>& rows = page == 1 ? state().btnList : state().newUserList;
    if (!rows.empty()) {
        // The top spacer goes in first and the bottom one after it; drawFrom() then lifts the
        // bottom one out, adds the rows and puts it back, which leaves the rows between the two.
        board.topSpacer = spacer(page);
        if (board.topSpacer) board.list->pushItem(board.topSpacer);
    }
    board.bottomSpacer = spacer(page);
    if (board.bottomSpacer) board.list->pushItem(board.bottomSpacer);
    drawFrom(page, 0);
}

void openCard(std::int64_t charId) {
    State& s = state();
    if (!s.this_ || charId == 0) return;
    const roleinfo2::Opener opener{onCloseRoleInfo, {}};
    // The player's own card needs no request and opens at once; any other card waits for a summary
    // from the server.
    if (charId == logic::userdata::data().UserInfo.charId()) {
        roleinfo2::create(s.parent, roleinfo2::getRoleInfoByIndex(), opener);
        return;
    }
    // Ends the request of an earlier tap, so that two quick taps do not open two cards.
    cardLife().exit();
    cardLife().requestSummary(charId, [charId, opener](const std::optional<Json>& summary) {
        // The answer may come after the screen has closed, and a failed request brings no summary;
        // in both cases no card is opened.
        if (!summary || !state().this_) return;
        roleinfo2::create(state().parent, roleinfo2::getRoleInfoByIndex2(charId), opener);
    });
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

::scene::sceneManager::SubWidgetModule& subWidget() {
    // Filled on first use, and again after reset() has blanked it, so callers get a module with
    // its functions set.
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) module = kit::subScreenModule(create, onEnter, onExit, exit);
    return module;
}

void addBtnList(const Json& rows) { addPage(1, rows, state().btnList, state().charm_page); }

void addNewUserList(const Json& rows) {
    addPage(2, rows, state().newUserList, state().newuser_page);
}

// Asks the server for one more page of the board on display, which is taken from s.page. The rows
// come back through an event whose name depends on the board.
void nextPage(int page) {
    State& s = state();
    if (!s.this_) return;
    const bool charm = s.page == 1;
    popup::openSpinner();
    core::call(logic::interface::getRankList, std::string(charm ? "charm" : "newUser"), page);
    // Drops the listener of an unanswered request, so that one answer is not added twice.
    if (s.pageListener) logic::event::unListen(s.pageEvent, s.pageListener);
    s.pageEvent = charm ? "GET_RANK_LIST_charm" : "GET_RANK_LIST_newUser";
    // The board is captured by value: if the player swipes to the other page before the answer
    // comes, the rows still go to the board they were asked for.
    s.pageListener = life().listen(s.pageEvent, [charm](const std::vector<Json>& args) {
        State& st = state();
        logic::event::pushEvent("LOADINGMIN_CHANGE", {true});
        // One answer per request: the listener is removed before the rows are added, so a later
        // event of the same name adds nothing until nextPage() listens again.
        logic::event::unListen(st.pageEvent, st.pageListener);
        st.pageListener.reset();
        const Json rows = args.empty() ? Json() : args.front();
        if (charm) {
            addBtnList(rows);
        } else {
            addNewUserList(rows);
        }
    });
}

// Keeps sideways page turning and list scrolling from acting on the same drag: each forbid event
// switches one off and the other on, and the end of the touch or of the scrolling switches both on
// again. Other events change nothing.
void onTouchRule(const std::string& event) {
    if (!isOpen()) return;
    if (event == "forbid_pageview") {
        setPagingEnabled(false);
        setListsTouchable(true);
    } else if (event == "forbid_scrollview") {
        setListsTouchable(false);
        setPagingEnabled(true);
    } else if (event == "releaseUp" || event == "cancelUp" || event == "onStopScroll") {
        setPagingEnabled(true);
        setListsTouchable(true);
    }
}

void onPage(int index) {
    State& s = state();
    if (!s.this_) return;
    // The page view counts from 0 while the state counts from 1, so index 0 is the charm board and
    // index 1 the new-user board.
    s.page = index == 0 ? 1 : 2;
    setTitle(s.page == 1 ? "魅力排行榜" : "新人榜");
    if (WidgetDesc* arrows = s.widget.at("jt")) tool::refreshJtEffect(*arrows, s.page, 2);
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    if (s.this_) {
        // Opened again while open: the rows stay, the screen is built anew.
        const std::vector<Json> charmRows = s.btnList, newRows = s.newUserList;
        // exit() below clears the rows and both counters, so they are copied first and put back
        // together; rows without their counter would make the next batch repeat page numbers.
        const int charmPages = s.charm_page, newPages = s.newuser_page;
        exit();
        s.btnList = charmRows, s.newUserList = newRows;
        s.charm_page = charmPages, s.newuser_page = newPages;
    }
    s.parent = parent;
    s.parentModule = parentModule;
    s.page = 1;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    // Height beyond the 960 design goes to the page view and the lists. On a screen 1136 high,
    // extra is 176, so the page view grows by 176 + 135 = 311 and each list is given 176 + 275 =
    // 451.
    const double extra = globals::state().Screen.height - kDesignHeight;
    if (const ui::WidgetPtr charmView = at("pageview/layout_1/scroll")) {
        const platform::engine::Vec2 p = charmView->position();
        charmView->setPosition(p.x, p.y + kCharmListRaise);
    }
    const auto view = kit::needAs<ui::PageView>(s.widget, "pageview");
    if (view) {
        const platform::engine::Size size = view->contentSize();
        view->setContentSize(size.width, size.height + extra + kPageViewGrowth);
        view->setBoundary(kPageBoundary);
        view->addEventListener([](const std::string& event, ui::PageView& pages) {
            if (event == "onPage") onPage(pages.currentPageIndex());
        });
    }
    // Has to come before makeList(), so that the templates themselves do not show behind the rows
    // cloned from them.
    for (const char* hidden : {"pageview/layout_1/btn_tmp", "pageview/layout_1/btn_tmp_1",
                               "pageview/layout_2/btn_tmp", "pageview/layout_2/btn_tmp_1"})
        if (const ui::WidgetPtr node = at(hidden)) node->setVisible(false);
    makeList(1, extra);
    makeList(2, extra);
    // Noted now because rows of later batches join the same drawn list, and onEnter() should fly
    // in only those present at opening.
    s.openingCharmRows = s.charm.drawn.size();
    if (view) view->scrollToPage(0);
    if (WidgetDesc* arrows = s.widget.at("jt")) tool::refreshJtEffect(*arrows, 1, 2);
    // Stays hidden until onEnter(), so the screen is not seen standing still before its entrance.
    s.this_->setVisible(false);
    if (const ui::WidgetPtr tab = at("tab_btn")) {
        tab->setVisible(false);
        if (const ui::WidgetPtr label = kit::findDescendant(tab, "label")) label->setText("总榜");
    }
    // The handler is kept in the state because exit() needs the same one to take it off the back
    // list.
    s.back = kit::onRelease(onBack);
    backList::setBackScene(s.back);
    return s.this_;
}

// Shows the screen and starts the entrance. On a closed screen func runs at once, so a caller
// waiting for it is not left hanging; otherwise it is handed to the top bar's entrance.
void onEnter(std::function<void()> func) {
    State& s = state();
    if (!s.this_) {
        if (func) func();
        return;
    }
    s.this_->setVisible(true);
    if (const ui::WidgetPtr bar = at("top_bar"))
        tool::setBackButtonAndEnter(bar, at("top_bar/label"), std::move(func));
    // The charm rows there at opening fly in, and the bottom panel comes with them.
    if (s.openingCharmRows > 0) {
        std::vector<tool::BtnListEntry> entries;
        for (std::size_t i = 0; i < s.openingCharmRows && i < s.charm.drawn.size(); ++i) {
            const ui::WidgetPtr& row = s.charm.drawn[i];
            entries.push_back({row, tool::getPosition(row), kit::findDescendant(row, "btn_name"),
                               nullptr});
        }
        tool::setBtnListAnimation(entries, true);
    }
    main::hideTopPanel();
}

// Only plays the leaving and hides the screen; the nodes, listeners and rows stay until exit().
// func runs when the top bar has finished its 0.3 s move, or at once if the screen is closed or
// has no bar.
void onExit(std::function<void()> func) {
    State& s = state();
    if (!s.this_) {
        if (func) func();
        return;
    }
    if (WidgetDesc* arrows = s.widget.at("jt")) {
        tool::refreshJtEffect(*arrows, std::nullopt);
        if (arrows->obj) arrows->obj->setVisible(false);
    }
    if (const ui::WidgetPtr tab = at("tab_btn")) tab->runAction(action::moveBy(0.3, {-200, 0}));
    if (const ui::WidgetPtr bar = at("top_bar")) {
        bar->runAction(action::sequence({
            action::moveBy(0.3, {-400, 0}),
            action::callFunc([func] {
                if (func) func();
                // Read afresh from the state, because func may itself have called exit() and left
                // no node to hide.
                if (state().this_) state().this_->setVisible(false);
            }),
        }));
    } else if (func) {
        func();
    }
    int j = 0;
    // Only the visible rows of the board on display move. All take 0.3 s but the distance shrinks
    // down the list: the first goes 640 + 6 * 100 = 1240, the second 1140 and the seventh 640, so
    // upper rows leave faster.
    for (const ui::WidgetPtr& row : shownOf(s.page).drawn) {
        if (!row->isVisible()) continue;
        ++j;
        row->runAction(action::moveBy(0.3, {-(kSlide + (7 - j) * 100), 0}));
    }
}

// Takes the screen down and forgets its rows. The clearing at the end also runs when the screen is
// closed, so rows stored ahead of an opening are lost if this is called in between.
void exit() {
    State& s = state();
    if (s.this_) {
        if (WidgetDesc* arrows = s.widget.at("jt")) tool::refreshJtEffect(*arrows, std::nullopt);
        main::showTopPanel();
        // Listeners and timers end before the lists and nodes go, so none of them fires into a
        // half-removed screen.
        life().exit();
        cardLife().exit();
        backList::removeList(s.back);
        for (Shown* board : {&s.charm, &s.newUser})
            if (board->list) board->list->removeScorll();
        // The state lets go of the node first, so isOpen() is already false for anything that runs
        // while the node is being removed.
        const NodePtr root = std::move(s.this_);
        s.this_.reset();
        subWidget().this_.reset();
        root->removeFromParent();
        tool::cleanWidgetRef(s.widget);
    }
    s.back.reset();
    s.charm = {};
    s.newUser = {};
    s.parent.reset();
    s.parentModule.reset();
    s.pageListener.reset();
    s.pageEvent.clear();
    s.openingCharmRows = 0;
    s.btnList.clear();
    s.newUserList.clear();
    s.charm_page = 0;
    s.newuser_page = 0;
}

void onBack() {
    // Copied, because exit() clears the stored handler: should the switch to the homepage close
    // this screen, removeList() still gets the right one.
    const backList::backHandler back = state().back;
    if (::scene::sceneManager::SubWidgetModule* home = main::widgetModule("homepage"))
        main::createSubWidget(home);
    backList::removeList(back);
}

void onCloseRoleInfo() {
    main::showBottomPanel();
    if (state().this_) state().this_->setVisible(true);
}

// Levels 1 to 8 map to F up to SS, so level 3 gives D. A level outside that range gives an empty
// text.
std::string gradeLetter(std::int64_t level) {
    static const char* const letters[] = {"F", "E", "D", "C", "B", "A", "S", "SS"};
    if (level < 1 || level > 8) return "";
    return letters[level - 1];
}

// A missing charmExp, or one that is not a whole number, counts as 0 experience.
std::int64_t charmLevelOf(const Json& row) {
    const auto found = row.find("charmExp");
    const std::optional<std::int64_t> exp =
        found == row.end() ? std::nullopt : common::template_::wholeNumber(*found);
    return logic::countLv::getCharmLv(exp.value_or(0)).lv;
}

RowTexts rowTexts(const Json& row, std::size_t index) {
    const auto textOf = [&row](const char* field) {
        const auto found = row.find(field);
        if (found == row.end() || found->is_null()) return std::string();
        // Strings are taken as they are, since dump() would put quotes around them; a number such
        // as 120 becomes its JSON text "120".
        return found->is_string() ? found->get<std::string>() : found->dump();
    };
    const std::int64_t level = charmLevelOf(row);
    // The charm figure is one below the level while the grade uses the level itself: level 3 shows
    // D with 2. The place is the index plus one, so the first row shows 1.
    return {textOf("charName"), gradeLetter(level), std::to_string(level - 1), textOf("score"),
            "魅力值增长", std::to_string(index + 1)};
}

void reset() {
    exit();
    // exit() ends these two only when the screen is open, so they are ended again here for the
    // closed case.
    life().exit();
    cardLife().exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::rank
