/*
 * Builds a paged, scrolling list of players to invite and runs it from opening to closing.
 * create() loads the tree, gathers the entries into userList and builds the first page; later
 * pages come when the scroll list calls nextPage(), and the owner's summary may append one more
 * entry. One static State holds the tree, the entries and the paging counters; a null this_ means
 * closed, so late callbacks test isOpen() first. A tap only pushes an event, and the success event
 * returns to the host through goBack(). exit() restores the counters and entries to the starting
 * values create() relies on.
 */
#include "scene/invite_friend.h"

#include <utility>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/core.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/coupePveConfirm.h"
#include "scene/kit.h"
#include "scene/main.h"
#include "scene/roleinfo2.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::invite_friend {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace ui = platform::engine::ui;
namespace scrollList = widget::scrollList;
using logic::userdata::data;
using platform::engine::NodePtr;
using tool::WidgetDesc;

constexpr const char* kLayout = "tavo/invite_friend";
constexpr const char* kHeadMask = "tvUI/mask.png";
constexpr double kHeadSide = 103;
constexpr int kOpenTeamGroup = 2;  // the teaching pages of the team editor
// The sideways distance the list and its background travel when the screen enters or leaves.
constexpr double kSlide = 900;

State& mutableState() {
    static State s;
    return s;
}

kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// One static handler serves the back button, setBackScene and removeList, so the removal names the
// very handler that was registered.
const backList::backHandler& backHandler() {
    static const backList::backHandler handler = kit::onRelease([] { onBack(); });
    return handler;
}

// buildRow looks these names up in each clone and passes over one it cannot find, so a name
// changed here alone leaves its part of the row unfilled.
WidgetDesc rowTree() {
    WidgetDesc online = WidgetDesc::of("Layout");
    online.add("offline_bg", WidgetDesc::of("ImageView"))
        .add("online_bg", WidgetDesc::of("ImageView"))
        .add("state", WidgetDesc::of("Label"));
    WidgetDesc row = WidgetDesc::of("Layout");
    row.add("Label_name", WidgetDesc::of("Label"))
        .add("AtlasLabel_lv", WidgetDesc::of("LabelAtlas"))
        .add("Label_qinmidu_num", WidgetDesc::of("Label"))
        .add("onlinePanel", std::move(online))
        .add("panel", WidgetDesc::of("Layout"))
        .add("Label_pvp", WidgetDesc::of("Label"));
    return row;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub().noSizeChange();
    root.add("list_bg", WidgetDesc::of("ImageView"))
        .add("scroll", WidgetDesc::of("ScrollView"))
        .add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")))
        .add("scroll_temp", rowTree())
        .add("top_bar", WidgetDesc::of("ImageView")
                            .add("label", WidgetDesc::of("Label"))
                            .add("back_btn", WidgetDesc::of("Button")
                                                 .func(backHandler())
                                                 .effect("system_02"))
                            .add("guide_btn", WidgetDesc::of("Button")
                                                  .func(kit::onRelease(onGuide))));
    return root;
}

// Answers null while the list is closed, which is why callers test the result before they touch
// the widget.
ui::WidgetPtr at(std::string_view path) {
    if (!mutableState().this_) return nullptr;
    return kit::need(mutableState().widget, path);
}

// A delayed step of this opening: nothing once the list has closed or opened again.
std::function<void()> whileOpen(std::function<void()> fn) {
    // The guard holds the root weakly, so a pending step does not keep a closed list alive.
    // Comparing it with the current this_ also stops a step of an earlier opening from acting on a
    // newer one; in both cases fn is dropped, not postponed.
    return [root = std::weak_ptr<platform::engine::Node>(mutableState().this_),
            fn = std::move(fn)] {
        const NodePtr held = root.lock();
        if (held && held == mutableState().this_ && fn) fn();
    };
}

// Empty when the record is no object or its charId is not a whole number; such a record never
// matches an id in listed().
std::optional<std::int64_t> idOf(const Json& record) {
    return record.is_object() ? common::template_::wholeNumber(record.value("charId", Json()))
                              : std::nullopt;
}

// Tries the map's key first, then the charId inside each record, so a player is also found when
// the entry is stored under another key.
bool listed(const logic::userdata::IdRecordMap& map, std::int64_t charId) {
    if (map.contains(charId)) return true;
    for (const auto& [key, entry] : map) {
        if (idOf(entry) == charId) return true;
    }
    return false;
}

// The room's owner when the list must add them: in the room scene, a room whose owner is neither
// a friend nor followed.
std::optional<std::int64_t> ownerToAdd() {
    // Outside the room scene, or without a current room, no owner is asked for and the list holds
    // friends and followed players alone.
    if (sceneManager::currentScene() != sceneManager::SceneType::chatScene) return std::nullopt;
    const auto& room = data().currentRoom;
    if (!room) return std::nullopt;
    const std::optional<std::int64_t> owner = room->id;
    if (listed(data().friendList, *owner) || listed(data().attentionList, *owner))
        return std::nullopt;
    return owner;
}

ui::WidgetPtr child(const NodePtr& parent, const char* name) {
    return parent ? tool::findChild(parent, name) : nullptr;
}

void setText(const ui::WidgetPtr& widget, const std::string& text) {
    if (widget) widget->setText(text);
}

// One row: a copy of the template filled from the entry, tappable to invite, its head to open the
// player's card.
NodePtr buildRow(const ui::WidgetPtr& templ, const Json& record, int page) {
    // All shown values come from entryOf with its defaults, so an incomplete server entry still
    // gives a complete row.
    const Entry entry = entryOf(record);
    const ui::WidgetPtr row = templ->clone();
    // create() hides the template and the clone starts out hidden with it, so each row has to be
    // shown explicitly.
    row->setVisible(true);
    setText(child(row, "Label_name"), entry.charName);
    setText(child(row, "AtlasLabel_lv"), std::to_string(entry.level));
    setText(child(row, "Label_qinmidu_num"), entry.dear);
    if (const ui::WidgetPtr online = child(row, "onlinePanel")) {
        if (const ui::WidgetPtr off = child(online, "offline_bg")) off->setVisible(!entry.online);
        if (const ui::WidgetPtr on = child(online, "online_bg")) on->setVisible(entry.online);
        setText(child(online, "state"), entry.online ? kOnline : kOffline);
    }
    // The arena title is looked up by level, not by experience; without a table row for that level
    // the label keeps the layout's own text.
    const std::int64_t arenaLv = logic::countLv::getPvpLv(entry.pvpExp).lv;
    if (const auto* title = common::template_::gamedata::row("pvpExp", arenaLv)) {
        setText(child(row, "Label_pvp"), title->text("name"));
    }
    // The raw charId may be missing or not whole. The row is still built then, but its head gets
    // no picture and takes no touches.
    const std::optional<std::int64_t> charId = common::template_::wholeNumber(entry.charId);
    if (const ui::WidgetPtr head = child(row, "panel")) {
        if (charId) {
            // The picture wait is tied to this screen's listeners, so it ends with the screen in
            // exit().
            tool::loadMaskHead(*charId, life().listeners, head, {kHeadSide / 2, kHeadSide / 2},
                               false, {kHeadSide, kHeadSide}, 0, {}, kHeadMask);
        }
        head->setTouchEnabled(charId.has_value());
        // The listener can outlive the opening that made it, hence the isOpen() test before it
        // reads the parent from the state.
        head->addTouchEventListener([charId](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp || !isOpen() || !charId) return;
            roleinfo2::create(mutableState().parent, getRoleInfoByIndex(*charId),
                              roleinfo2::Opener{onCloseRoleInfo, {}});
        });
    }
    row->setTouchEnabled(true);
    // The row carries the server's entry as it came: the lobby reads the friend from it.
    row->addTouchEventListener([record](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp && isOpen())
            logic::event::pushEvent("ON_INVITE_FRIEND", {record});
    });
    // The page number is stored on the row under the scroll list's own key, so it must be the page
    // the row was built for, not the next one.
    row->setUserData(scrollList::kPage, page);
    return row;
}

// Needed after rows are pushed: it has the list work out again which items are in view, as a
// scroll would.
void updateShown() {
    State& s = mutableState();
    if (s.list && s.list->obj) s.list->updateItemsVisible(*s.list->obj, "onScroll");
}

// Builds the next page: the entries from renderIndex, ten at most, each once.
void resetScroll() {
    State& s = mutableState();
    const ui::WidgetPtr templ = at("scroll_temp");
    if (!s.list || !templ) return;
    // The page number and the start are taken before the counters move on, since both describe the
    // page being built now.
    const int page = s.page;
    const int first = s.renderIndex;
    s.page += 1;
    // Advances by a whole page even when fewer entries remain. With 23 entries the pages cover 1
    // to 10, 11 to 20 and 21 to 23, and renderIndex ends at 31; onGetSimpleUserInfo relies on this
    // to see that place 24 lies in a built page.
    s.renderIndex += kPageSize;
    for (int i = first; i < first + kPageSize; ++i) {
        // renderIndex counts from 1, so the last valid i equals the size and the array is read at
        // i - 1. An empty list stops here at once.
        if (i > static_cast<int>(s.userList.size())) break;
        s.list->pushItem(buildRow(templ, s.userList[static_cast<std::size_t>(i - 1)], page));
    }
    updateShown();
}

// The owner's summary: the row goes at the end, at once when its place lies in a built page.
void onGetSimpleUserInfo(const std::optional<Json>& summary) {
    State& s = mutableState();
    // Cleared before the early return, so a refused request does not leave the list waiting.
    s.waitingForOwner = false;
    if (!isOpen() || !summary) return;  // refused or no answer: the list stays as it is
    s.userList.push_back(*summary);
    const int index = static_cast<int>(s.userList.size());
    const ui::WidgetPtr templ = at("scroll_temp");
    // With 5 entries before, the owner is number 6, below renderIndex 11, and the row is built
    // now. With 10 before, the owner is number 11, which no page has covered yet; nextPage()
    // builds that row, and building it here as well would show it twice.
    if (index < s.renderIndex && s.list && templ) {
        // s.page already names the next page, so the row belongs to the one before it.
        s.list->pushItem(buildRow(templ, *summary, s.page - 1));
        updateShown();
    }
}

}  // namespace

const State& state() { return mutableState(); }

bool isOpen() { return mutableState().this_ != nullptr; }

Entry entryOf(const Json& record) {
    Entry entry;
    if (!record.is_object()) return entry;
    entry.charId = record.value("charId", Json());
    const Json name = record.value("charName", Json());
    if (name.is_string()) entry.charName = name.get<std::string>();
    const Json exp = record.value("activeExp", Json());
    // The level is derived from the experience; a missing or non-numeric activeExp leaves it at 1.
    // A fraction is cut off before the lookup, so 120.9 counts as 120.
    if (exp.is_number()) {
        entry.level = logic::countLv::getActiveLv(static_cast<std::int64_t>(exp.get<double>())).lv;
    }
    const Json dear = record.value("dear", Json());
    if (dear.is_string()) {
        entry.dear = dear.get<std::string>();
    } else if (dear.is_number()) {
        // The server may send this value as text or as a number; a number is turned into text here
        // so that the label takes both.
        entry.dear = core::numberText(dear.get<double>());
    }
    const Json login = record.value("isLogin", Json());
    // Only an explicit false means offline. A missing value, a null or a number such as 0 leaves
    // the player online.
    entry.online = !(login.is_boolean() && !login.get<bool>());
    const Json pvp = record.value("pvpExp", Json());
    if (pvp.is_number()) entry.pvpExp = static_cast<std::int64_t>(pvp.get<double>());
    return entry;
}

sceneManager::SubWidgetModule& subWidget() {
    static sceneManager::SubWidgetModule module;
    // The callbacks are filled in on first use and again after reset() has emptied the module, so
    // callers always receive a usable one.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& host,
                           const std::vector<std::any>& args) {
            // The host passes its options by position: onlyWidget first, sizeAdd2 second.
            return create(parent, host, kit::argAt<bool>(args, 0), kit::argAt<double>(args, 1));
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
    }
    return module;
}

NodePtr create(const NodePtr& parent, const std::any& host, std::optional<bool> onlyWidget,
               std::optional<double> sizeAdd2) {
    // Closing first matters because exit() empties userList and resets the counters; without it
    // the new entries would be added behind the old ones.
    if (isOpen()) exit();
    State& s = mutableState();
    s.parent = parent;
    s.host = host;
    s.onlyWidget = onlyWidget.value_or(false);
    s.sizeAdd2 = sizeAdd2.value_or(0);
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kDepth, s.onlyWidget);
    // The module mirrors the root for the host; exit() clears both, so the two must be set and
    // dropped together.
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    if (const ui::WidgetPtr templ = at("scroll_temp")) templ->setVisible(false);
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "scroll");
    // The extra height is what the screen has beyond 960, adjusted by sizeAdd2. A height of 1136
    // with sizeAdd2 at -40 gives 136, and the root is moved by the same -40 below.
    const double extra = globals::state().Screen.height - 960 + s.sizeAdd2;
    scrollList::Host pages;
    pages.nextPage = [](int page) { nextPage(page); };
    s.list = scrollList::create(view, at("scroll_bg/scroll_bar"), at("scroll_bg"), kRowHeight,
                                view ? view->contentSize().width / 2 : 0, extra, "", 1, pages);
    s.list->setIsOutDisplayEnabled(true);
    s.list->setPageEnabled(true);
    if (s.sizeAdd2 != 0)
        s.this_->setPosition(s.this_->position().x, s.this_->position().y + s.sizeAdd2);
    backList::setBackScene(backHandler());
    life().listen("ON_INVITE_SUCCEED", [](const std::vector<Json>&) {
        if (isOpen()) goBack();
    });
    // Friends are added before followed players, and this order fixes the row numbers that paging
    // works with.
    for (const auto* group : {&data().friendList, &data().attentionList}) {
        for (const auto& [key, entry] : *group) s.userList.push_back(entry);
    }
    // The friends do not wait for the owner: their rows are built now, the owner's when it comes.
    resetScroll();
    if (const std::optional<std::int64_t> owner = ownerToAdd()) {
        // Set before the request goes out, so that an answer arriving during the call is not
        // overwritten by a late true.
        s.waitingForOwner = true;
        life().requestSummary(*owner, onGetSimpleUserInfo);
    }
    return s.this_;
}

// func runs even when the list is closed, so a host that chains its next step on it is not left
// hanging.
void onEnter(std::function<void()> func) {
    if (!isOpen()) {
        if (func) func();
        return;
    }
    main::showTopPanel();
    main::showBottomPanel();
    main::hideTabPanel();
    mutableState().this_->setVisible(true);
    if (const ui::WidgetPtr bar = at("top_bar")) {
        // func is handed to the bar's entrance and wrapped in whileOpen, so it is dropped if the
        // list closes before the entrance ends.
        tool::setBackButtonAndEnter(bar, at("top_bar/label"), whileOpen(std::move(func)));
    } else if (func) {
        func();
    }
    for (const char* name : {"scroll", "list_bg"}) {
        const ui::WidgetPtr w = at(name);
        if (!w) continue;
        // Opacity starts at 0 so that the fade and the slide, both 0.3 s long, begin from an
        // invisible widget.
        w->setOpacity(0);
        w->runAction(action::fadeIn(0.3));
        tool::createEnterEffect(w, {kSlide, 0, false, true}, 0.3);
    }
}

void onExit(std::function<void()> func) {
    if (!isOpen()) {
        if (func) func();
        return;
    }
    // Hides the root without closing the list: the state, the rows and the listeners stay until
    // exit() is called.
    const std::function<void()> done = whileOpen([func = std::move(func)] {
        mutableState().this_->setVisible(false);
        if (func) func();
    });
    if (const ui::WidgetPtr bar = at("top_bar"))
        tool::createExitEffect(bar, {-640, 0, true, false}, 0.3, true);
    if (const ui::WidgetPtr bg = at("list_bg")) {
        bg->runAction(action::fadeOut(0.3));
        tool::createExitEffect(bg, {kSlide, 0, true, false}, 0.3, true);
    }
    if (const ui::WidgetPtr list = at("scroll")) {
        list->runAction(action::fadeOut(0.3));
        // Only the scroll's effect carries the final step, so it runs once although three widgets
        // move. Without a scroll widget it runs immediately.
        tool::createExitEffect(list, {kSlide, 0, true, false}, 0.3, true, done);
    } else {
        done();
    }
}

void exit() {
    State& s = mutableState();
    // Listeners and pending requests end first, so none of them can reach the list while it is
    // being dismantled.
    life().exit();
    if (s.list) s.list->clear();
    s.list.reset();
    if (s.this_) {
        // this_ is emptied before the root leaves its parent, so whatever the removal triggers
        // already sees the list as closed.
        const NodePtr root = std::move(s.this_);
        s.this_.reset();
        root->removeFromParent();
        tool::cleanWidgetRef(s.widget);
    }
    subWidget().this_.reset();
    // The counters start at 1, not 0. They are reset even when nothing was open, which makes a
    // repeated exit() harmless.
    s.renderIndex = 1;
    s.page = 1;
    s.userList = Json::array();
    s.waitingForOwner = false;
    s.parent.reset();
    s.host.reset();
    backList::removeList(backHandler());
}

// The page argument is ignored, since the state's own counters decide which entries come next.
void nextPage(int) {
    if (isOpen()) resetScroll();
}

Json getRoleInfoByIndex(std::int64_t charId) { return coupePveConfirm::roleCardRecord(charId); }

// Undoes what opening the player's card did to the screen: both main panels and the list's root
// are shown again.
void onCloseRoleInfo() {
    if (!isOpen()) return;
    main::showTopPanel();
    main::showBottomPanel();
    mutableState().this_->setVisible(true);
}

void onBack() {
    if (isOpen()) goBack();
}

void goBack() {
    // The pointer form of any_cast answers null for an empty or differently typed host instead of
    // throwing. The type must match exactly, so a host has to be passed as a plain SubWidgetModule
    // pointer.
    const auto* host = std::any_cast<sceneManager::SubWidgetModule*>(&mutableState().host);
    if (host && *host == &coupePveConfirm::subWidget()) {
        coupePveConfirm::createSubWidget(nullptr);
    } else {
        core::print("invite_friend: the list has no host screen to return to");
    }
    // The back action is removed on both paths, so a second back press does not come here again.
    backList::removeList(backHandler());
}

void onGuide() { guide::core::checkAndOpenGuide(kOpenTeamGroup, {}, true); }

void reset() {
    exit();
    // exit() has to run first: replacing the state while open would lose the root without taking
    // it off its parent.
    mutableState() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::invite_friend
