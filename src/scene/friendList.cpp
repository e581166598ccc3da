/*
 * Shows the player's friends as a scrolling list whose rows open a private chat or, from the
 * portrait, a role page. Opening loads the layout, turns the friend records in the user data into
 * rows, plays the entry animation and asks a server which friends are live; the answer later
 * repaints single rows. The rows, nodes and pending request sit in one shared state that callbacks
 * look up when they run, so closing has to cancel the request and end the listeners. The functions
 * that take a ListParts keep nothing themselves: openParts comes first, then buildRows, and
 * closeParts undoes both.
 */
#include "scene/friendList.h"
#include "platform/resets.h"

#include "client/globals.h"
#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/http.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "scene/badge_info.h"
#include "scene/buy.h"
#include "scene/friend.h"
#include "scene/main.h"
#include "scene/privateChat.h"
#include "scene/roleinfo2.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::friendList {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
using common::template_::wholeField;
using common::template_::wholeNumber;
using tool::WidgetDesc;

constexpr const char* kCountPrefix = "好友数量 ";

// One screen object serves every opening. It is built on first use, and closing empties the state
// it works with instead of destroying it.
kit::Screen& screen() {
    static kit::Screen parts(state().this_, state().widget, kit::onRelease(onBack));
    return parts;
}

void show(const NodePtr& node, bool shown) {
    if (node) node->setVisible(shown);
}

ui::WidgetPtr part(const ui::WidgetPtr& row, const char* name) {
    return kit::findDescendant(row, name);
}

void showOnline(const ui::WidgetPtr& row, const char* text, bool online) {
    if (const ui::WidgetPtr label = part(row, "state")) label->setText(text);
    if (const ui::WidgetPtr bg = part(row, "online_bg")) bg->setVisible(online);
    if (const ui::WidgetPtr bg = part(row, "offline_bg")) bg->setVisible(!online);
}

// Does nothing once the list is closed, because thisParent is cleared then and the page would have
// no parent to open in.
void openRolePage(std::int64_t charId) {
    State& s = state();
    if (!s.this_) return;
    roleinfo2::create(s.thisParent, getRoleInfoByIndex(charId),
                      roleinfo2::Opener{onCloseRoleInfo, {}}, false);
}

// Builds one row from the hidden template. The clone has to be made visible again, since buildRows
// hides the template before any row is drawn.
ui::WidgetPtr drawRow(const ui::WidgetPtr& rowTemplate, const Row& row) {
    const ui::WidgetPtr drawn = rowTemplate->clone();
    drawn->setVisible(true);
    fillRow(drawn, row.data);
    showOnline(drawn, row.data.isLogin ? kOnline : kOffline, row.data.isLogin);
    if (const ui::WidgetPtr panel = part(drawn, "panel")) {
        const std::int64_t sex = wholeField(row.record, "sex").value_or(0);
        tool::loadMaskHead(row.id, screen().life.listeners, panel, {kHeadSize / 2, kHeadSize / 2},
                           false, {kHeadSize, kHeadSize}, sex, {}, kHeadMask);
    }
    // The touch handlers hold copies of the id and the record. Rows shift inside the vector when
    // one is removed, so a reference to the row could end up pointing at another friend or at
    // nothing.
    const std::int64_t charId = row.id;
    if (const ui::WidgetPtr icon = part(drawn, "char_icon")) {
        icon->setTouchEnabled(true);
        icon->addTouchEventListener([charId](ui::TouchEvent phase, const ui::Touch&) {
            if (phase == ui::TouchEvent::releaseUp) openRolePage(charId);
        });
    }
    const Json partner = row.record;
    drawn->setTouchEnabled(true);
    drawn->addTouchEventListener([partner](ui::TouchEvent phase, const ui::Touch&) {
        if (phase == ui::TouchEvent::releaseUp) openChat(state(), partner, onClosePrivateChat);
    });
    return drawn;
}

// Adds to the shared tree what only this list has: the online mark and head panel in each row, and
// the count strip with its button. The row must be complete before listTree, which moves it into
// the scroll view.
WidgetDesc treeOf() {
    WidgetDesc row = rowFields();
    row.add("onlinePanel", WidgetDesc::of("ImageView")
                               .add("online_bg", WidgetDesc::of("ImageView"))
                               .add("offline_bg", WidgetDesc::of("ImageView"))
                               .add("state", WidgetDesc::of("Label")));
    row.add("panel", WidgetDesc::of("Layout"));
    WidgetDesc root = listTree(screen(), std::move(row));
    root.add("number", WidgetDesc::of("ImageView")
                           .add("label", WidgetDesc::of("Label"))
                           .add("btn_add", WidgetDesc::of("Button").func(
                                               kit::onRelease(onAddFriendPlaces))));
    return root;
}

// Gives "shown/limit", for example "12/50" for twelve rows and a limit of 50. It counts the rows
// built, so a record that rowsOf left out is not included. With no known limit it logs and gives
// "12/0".
std::string limitText() {
    const std::optional<std::int64_t> limit = logic::followRows::friendLimit();
    if (!limit) core::print("friendList: no friend limit for the player's level");
    return std::to_string(state().btnList.size()) + "/" + std::to_string(limit.value_or(0));
}

// Keeps the request's id so that exit can cancel it. The callback sets the id back to 0 before
// handling the answer, so 0 means nothing is pending and a finished request is not cancelled
// later.
void askLiveState() {
    State& s = state();
    s.charPlayList.clear();
    s.liveRequest = logic::http::request(
        globals::state().loginServerUrl + kLiveQuery,
        [](const std::string&, const std::string& body, bool ok) {
            state().liveRequest = 0;
            onLiveReply(body, ok);
        });
}

}  // namespace

// ---- Row pieces -----------------------------------------------------------------------------------

std::string lastLoginText(std::int64_t lastLoginMillis) {
    // The stored time is in milliseconds and getDiffTime is given seconds. Dividing as a double
    // keeps the fraction: 1500 becomes 1.5.
    return "上次登录：" + core::getDiffTime(static_cast<double>(lastLoginMillis) / 1000) + "前";
}

// The glyphs count from 0 while levels count from 1, so level 1 gives "0" and level 8 gives "7".
// Any other level gives an empty text and a log line.
std::string charmGlyph(std::int64_t charmExp) {
    const std::int64_t level = logic::countLv::getCharmLv(charmExp).lv;
    if (level < 1 || level > 8) {
        core::print("friendList: charm level", level, "has no grade glyph");
        return "";
    }
    return std::to_string(level - 1);
}

// The experience is first turned into a level, and that level is the key of the template row
// holding the name. A level without a row leaves the label empty.
std::string pvpName(std::int64_t pvpExp) {
    const std::int64_t level = logic::countLv::getPvpLv(pvpExp).lv;
    if (const common::template_::templateRow* row = gd::row("pvpExp", level))
        return row->text("name");
    core::print("friendList: no arena rank row", level);
    return "";
}

// Fills only the fields from rowFields, so it works for any row built on them. The level number is
// placed together with its icon, and is skipped unless both exist and the number is a LabelAtlas.
// The badge icon is hidden in every row.
void fillRow(const ui::WidgetPtr& row, const logic::followRows::followEntry& entry) {
    kit::setChildText(row, "btn_name", entry.charName);
    if (const ui::WidgetPtr icon = kit::findDescendant(row, "image_lv")) {
        if (auto atlas = std::dynamic_pointer_cast<ui::LabelAtlas>(kit::findDescendant(row, "lv")))
            tool::setAtlasLvPos(icon, atlas, logic::countLv::getActiveLv(entry.activeExp).lv);
    }
    kit::setChildText(row, "quality_img", charmGlyph(entry.charmExp));
    kit::setChildText(row, "label_4", std::to_string(entry.dear));
    kit::setChildText(row, "label_3", lastLoginText(entry.lastLoginTime));
    kit::setChildText(row, "pvpLevel", pvpName(entry.pvpExp));
    kit::showChild(row, "badge_icon", false);
}

// Rows come out in ascending order of the map's key. The row's id is taken from the record itself,
// not from that key, and its widget stays null until buildRows draws it.
std::vector<Row> rowsOf(const std::map<std::int64_t, Json>& list) {
    std::vector<Row> rows;
    for (const auto& [id, record] : list) {
        std::optional<logic::followRows::followEntry> entry = logic::followRows::readFollowEntry(record);
        if (!entry) {
            core::print("friendList: a row without a whole charId left out");
            continue;
        }
        rows.push_back({*entry, record, entry->charId, nullptr});
    }
    return rows;
}

// Takes the widget out of the scroll list before the row is erased, since the row holds the
// pointer needed for that. It returns right after the erase because the iterator is no longer
// valid. An unknown id changes nothing, and only the first match goes.
void removeRow(std::vector<Row>& rows, widget::scrollList::ScrollList* list,
               std::int64_t charId) {
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        if (row->data.charId != charId) continue;
        if (list && row->widget) list->removeItem(row->widget);
        rows.erase(row);
        return;
    }
}

// An entry is an array with the character id first and the live flag third. For character 42, an
// entry with 42 and 1 in those places is live; with 0 in the third, or fewer than three elements,
// it is not.
bool isLive(const Json& entry, std::int64_t charId) {
    if (!entry.is_array() || entry.size() < 3) return false;
    return wholeNumber(entry[0]) == charId && wholeNumber(entry[2]) == 1;
}

// Nothing means the body was not a usable answer: unreadable JSON, an errCode other than 0, or no
// list array. An empty vector is a valid answer with nobody in it. List elements that are not
// arrays are dropped, so callers can index what remains after checking its size.
std::optional<std::vector<Json>> readAnchorList(const std::string& body) {
    std::string error;
    const std::optional<Json> read = platform::readJson(body, error);
    if (!read || !read->is_object()) return std::nullopt;
    const auto code = read->find("errCode");
    const auto list = read->find("list");
    if (code == read->end() || wholeNumber(*code) != 0 || list == read->end() ||
        !list->is_array()) {
        return std::nullopt;
    }
    std::vector<Json> entries;
    for (const Json& entry : *list) {
        if (entry.is_array()) entries.push_back(entry);
    }
    return entries;
}

// ---- What the two lists share --------------------------------------------------------------------

WidgetDesc rowFields() {
    WidgetDesc row = WidgetDesc::of("Button");
    for (const char* label : {"btn_name", "label_4", "label_3", "pvpLevel"})
        row.add(label, WidgetDesc::of("Label"));
    row.add("image_lv", WidgetDesc::of("ImageView"));
    row.add("lv", WidgetDesc::of("LabelAtlas"));
    row.add("quality_img", WidgetDesc::of("LabelAtlas"));
    row.add("char_icon", WidgetDesc::of("ImageView"));
    row.add("badge_icon", WidgetDesc::of("ImageView"));
    return row;
}

// Builds the outline both lists load their layout with. The names are also the paths used later,
// such as "scroll/btn_tmp" or "scroll_bg/scroll_bar", so renaming one here breaks the kit::need
// calls that look it up.
WidgetDesc listTree(const kit::Screen& screen, WidgetDesc row) {
    WidgetDesc root = WidgetDesc::root().mainFullSize().mainSub();
    root.add("top_bar", WidgetDesc::of("ImageView")
                            .add("label", WidgetDesc::of("Label"))
                            .add("back_btn", WidgetDesc::of("Button")
                                                 .func(screen.back)
                                                 .effect("system_02"))
                            .add("guide", WidgetDesc::of("Button")));
    root.add("tab_btn", WidgetDesc::of("Button").add("label", WidgetDesc::of("Label")));
    root.add("scroll", WidgetDesc::of("ScrollView").add("btn_tmp", std::move(row)));
    root.add("scroll_bg",
             WidgetDesc::of("ImageView").add("scroll_bar", WidgetDesc::of("ImageView")));
    return root;
}

// Gives the extra screen height to the list and moves the named widgets up by the same amount.
// With no extra height the layout stays as loaded.
void fitToBand(WidgetDesc& tree, std::initializer_list<const char*> above) {
    const double extra = tree.addSizeHeight;
    if (extra <= 0) return;
    if (const ui::WidgetPtr view = kit::need(tree, "scroll")) {
        const platform::engine::Size size = view->contentSize();
        view->setContentSize(size.width, size.height + extra);
    }
    if (const ui::WidgetPtr bg = kit::need(tree, "scroll_bg")) {
        const platform::engine::Size size = bg->contentSize();
        bg->setContentSize(size.width, size.height + extra);
        // A centred image grows equally at both ends, so it moves up by half the growth. With 100
        // extra, 50 would stick out below; raising it by 50 keeps the bottom edge in place.
        bg->setPosition(bg->position().x, bg->position().y + extra / 2);
    }
    for (const char* path : above) {
        if (const ui::WidgetPtr widget = kit::need(tree, path))
            widget->setPosition(widget->position().x, widget->position().y + extra);
    }
}

// Loads the layout and connects the parts. It returns false when the layout does not load, and
// then neither the module nor the slot has been touched. The slot keeps the address of the module
// and a reference to the parts, so both must outlive it.
bool openParts(ListParts& parts, kit::Screen& screen, SubWidgetModule& module, const char* layout,
               WidgetDesc tree, const NodePtr& parent, const std::any& parentModule, Step leave,
               Step enter, void (*touches)(bool flag)) {
    parts.thisParent = parent;
    parts.parentModule = parentModule;
    parts.widget = std::move(tree);
    parts.this_ = tool::loadWidget(layout, parts.widget, parent);
    if (!parts.this_) return false;
    module.this_ = parts.this_;
    screen.life.attach(parts.this_);
    kit::attach(parts.slot, screen.life, parts.this_, parent, std::any(&module), {}, leave, enter);
    parts.slot.showList = [&parts](bool shown) { show(parts.this_, shown); };
    parts.slot.touches = touches;
    parts.slot.enterChild = false;
    // Runs before the scroll list is created, so that the list is set up on views that already
    // have their final size.
    fitToBand(parts.widget, {"top_bar", "tab_btn"});
    const ui::WidgetPtr scroll = kit::need(parts.widget, "scroll");
    parts.list = widget::scrollList::create(
        std::dynamic_pointer_cast<ui::ScrollView>(scroll),
        kit::need(parts.widget, "scroll_bg/scroll_bar"), kit::need(parts.widget, "scroll_bg"),
        kRowHeight, scroll ? scroll->contentSize().width / 2 : 0);
    parts.this_->setTouchEnabled(true);
    // The shared layout has a guide button, but these lists give it no handler, so it is hidden
    // and takes no touches.
    if (const ui::WidgetPtr guide = kit::need(parts.widget, "top_bar/guide")) {
        guide->setVisible(false);
        guide->setTouchEnabled(false);
    }
    return true;
}

// Replaces the stored rows and draws a widget for each. The vector is filled completely before
// drawing starts, so the row references stay valid during the loop. Without a template nothing
// changes, and the old rows stay.
void buildRows(ListParts& parts, const std::map<std::int64_t, Json>& list, DrawRow draw) {
    const ui::WidgetPtr rowTemplate = kit::need(parts.widget, "scroll/btn_tmp");
    if (!rowTemplate) return;
    rowTemplate->setVisible(false);
    rowTemplate->setTouchEnabled(false);
    parts.btnList = rowsOf(list);
    for (Row& row : parts.btnList) {
        row.widget = draw(rowTemplate, row);
        if (parts.list) parts.list->pushItem(row.widget);
    }
    if (parts.list && parts.list->obj) parts.list->obj->jumpToTop();
}

// The continuation goes to the bar's entry animation, or runs directly when the layout has no bar,
// so the caller's next step is not lost. Rows without a widget are left out of the animation.
void enterParts(const ListParts& parts, std::function<void()> func) {
    show(parts.this_, true);
    if (const ui::WidgetPtr bar = kit::need(parts.widget, "top_bar")) {
        tool::setBackButtonAndEnter(bar, kit::need(parts.widget, "top_bar/label"), std::move(func));
    } else if (func) {
        func();
    }
    std::vector<tool::BtnListEntry> entries;
    for (const Row& row : parts.btnList) {
        if (row.widget)
            entries.push_back({row.widget, tool::getPosition(row.widget),
                               kit::findDescendant(row.widget, "btn_name"), nullptr});
    }
    tool::setBtnListAnimation(entries, true);
}

void leaveRows(const ListParts& parts) {
    for (std::size_t i = 0; i < parts.btnList.size(); ++i) {
        if (const ui::WidgetPtr& row = parts.btnList[i].widget) {
            // Places count from 1, and each later row slides one stagger less. The first row goes
            // kRowSlide plus six staggers to the left, the seventh exactly kRowSlide, and the
            // eighth one stagger less than that.
            const double place = static_cast<double>(i + 1);
            tool::createExitEffect(row, {-kRowSlide - (7 - place) * kRowStagger, 0, true, false},
                                   kMoveSeconds, true);
        }
    }
}

// As on entering, the continuation is handed to the bar's animation, or called at once when there
// is no bar.
void leaveBar(const ListParts& parts, std::function<void()> func) {
    if (const ui::WidgetPtr bar = kit::need(parts.widget, "top_bar")) {
        tool::createExitEffect(bar, {0, kBarDrop, true, false}, kMoveSeconds, true,
                               std::move(func));
    } else if (func) {
        func();
    }
}

// The order matters: listeners end and the child slot empties while the nodes still exist, the
// scroll list lets go before its view is removed, and the widget references are cleaned before the
// tree is replaced. The pointers are checked because reset also comes through here with nothing
// open.
void closeParts(ListParts& parts, kit::Screen& screen, SubWidgetModule& module) {
    screen.life.exit();
    backList::removeList(screen.back);
    kit::clear(parts.slot);
    if (parts.list) parts.list->removeScorll();
    parts.list.reset();
    if (parts.this_) parts.this_->removeFromParent();
    parts.this_ = nullptr;
    module.this_ = nullptr;
    tool::cleanWidgetRef(parts.widget);
    parts.widget = WidgetDesc{};
    parts.thisParent = nullptr;
    parts.parentModule.reset();
    if (badge_info::isOpen()) badge_info::exit();
    parts.btnList.clear();
}

// Undoes what openChat hid: the hub's two panels and the list itself. If the list has been closed
// meanwhile, only the panels come back.
void showAgain(const ListParts& parts) {
    main::showTopPanel();
    main::showBottomPanel();
    show(parts.this_, true);
}

void setPartsTouchEnabled(const ListParts& parts, const kit::Screen& screen, bool flag) {
    if (parts.list) parts.list->setTouchEnabled(flag);
    for (const char* path : {"top_bar", "tab_btn"}) {
        if (const ui::WidgetPtr widget = screen.at(path)) widget->setTouchEnabled(flag);
    }
}

// A null module empties the slot. The name in who only marks the log line, so that it shows which
// list refused.
void fillSlot(ListParts& parts, SubWidgetModule* m, const char* who) {
    if (!parts.this_) {
        core::print(who, "the list is not open; no sub-screen opened");
        return;
    }
    kit::fill(parts.slot, m);
}

// Emptying the friend menu's slot is what takes this list off the screen; the back handler is then
// removed so that the back key no longer reaches it.
void backToMenu(const kit::Screen& screen) {
    friend_::createSubWidget(nullptr);
    backList::removeList(screen.back);
}

// Hides the list and panels without closing anything, so the rows and their state survive the
// chat. The callback passed in has to bring them back, as showAgain does.
void openChat(const ListParts& parts, const Json& partner,
              std::function<void()> onClosePrivateChat) {
    if (!parts.this_) return;
    show(parts.this_, false);
    main::hideTopPanel();
    main::hideBottomPanel();
    privateChat::create(parts.thisParent, std::move(onClosePrivateChat), partner);
}

// ---- The screen -----------------------------------------------------------------------------------

State& state() { return kit::stateOf<State>(); }

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() {
    return kit::moduleOf<create, onEnter, onExit, exit, setTouchEnabled>();
}

// Opening while already open closes the first opening completely, including its request. The rows
// must be built before the count text, which counts them, and before onEnter, which animates them.
// Returns null when the layout does not load.
NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    if (state().this_) exit();
    State& s = state();
    if (!openParts(s, screen(), subWidget(), kLayout, treeOf(), parent, parentModule, onExit,
                   onEnter, setTouchEnabled)) {
        return nullptr;
    }
    // treeOf ties this button to onAddFriendPlaces; hidden and without touches, it does not offer
    // that purchase here.
    if (const ui::WidgetPtr add = kit::need(s.widget, "number/btn_add")) {
        add->setVisible(false);
        add->setTouchEnabled(false);
    }
    buildRows(s, logic::userdata::data().friendList, drawRow);
    refreshFriendsNum();
    onEnter();
    askLiveState();
    backList::setBackScene(screen().back);
    screen().life.listen(kCountEvent, [](const std::vector<Json>&) { refreshFriendsNum(); });
    return s.this_;
}

// A closed screen leaves func to passIfClosed and animates nothing. The count strip slides in
// separately because enterParts knows only the bar and the rows.
void onEnter(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    enterParts(state(), std::move(func));
    if (const ui::WidgetPtr strip = kit::need(state().widget, "number"))
        tool::createEnterEffect(strip, {kStripSlide, 0, false, false}, kMoveSeconds);
}

// Only the bar's animation carries func. The strip and the rows leave alongside it for the same
// kMoveSeconds.
void onExit(std::function<void()> func) {
    if (screen().passIfClosed(func)) return;
    leaveBar(state(), std::move(func));
    if (const ui::WidgetPtr strip = kit::need(state().widget, "number"))
        tool::createExitEffect(strip, {kStripSlide, 0, true, false}, kMoveSeconds, true);
    leaveRows(state());
}

// The request is cancelled first, so that its answer cannot arrive for a closed list or be taken
// for that of a later opening.
void exit() {
    State& s = state();
    if (s.liveRequest != 0) logic::http::cancelRequest(s.liveRequest);
    s.liveRequest = 0;
    s.charPlayList.clear();
    closeParts(s, screen(), subWidget());  // the count listener goes with the life
}

void onBack() { backToMenu(screen()); }

const backList::backHandler& backHandler() { return screen().back; }

void createSubWidget(SubWidgetModule* m) { fillSlot(state(), m, "friendList:"); }

void onClosePrivateChat() { showAgain(state()); }
void onCloseRoleInfo() { showAgain(state()); }
void onCloseBadgeInfo() { showAgain(state()); }
void onClosePlayerInfo() { showAgain(state()); }

void setTouchEnabled(bool flag) { setPartsTouchEnabled(state(), screen(), flag); }

Json getRoleInfoByIndex(std::int64_t id) { return friend_::getRoleInfoByIndex(id); }

// Removes the row from the screen and from the state, but not the friend from the user data. The
// count text stays as it is until refreshFriendsNum runs.
void removeBtnByCharId(std::int64_t charId) {
    removeRow(state().btnList, state().list.get(), charId);
}

void refreshFriendsNum() {
    if (!state().this_) return;
    screen().setText("number/label", kCountPrefix + limitText());
}

// Counts the records in the user data, so it also works while the list is closed. It can be higher
// than the count on the strip, which covers only the rows that could be read.
std::size_t getFriendListCount() { return logic::userdata::data().friendList.size(); }

// The dialog shows the same "shown/limit" text as the strip. Nothing is sent until the player
// confirms; then the request goes out and the spinner covers the wait.
void onAddFriendPlaces() {
    buy::BuyDialog dialog;
    dialog.title = "好友目录扩充";
    dialog.label = "现有好友数量";
    dialog.value = limitText();
    dialog.effect = "此次操作将增加5个好友上限";
    dialog.priceRow = kPlacesPriceRow;
    dialog.confirm = [] {
        core::call(logic::interface::addMoreFollowCnt);
        popup::openSpinner();
    };
    dialog.cancel = [] {};
    buy::create(std::move(dialog));
}

// Only ever raises a row to live: a friend drawn as offline gets the live text and the online
// background, while friends missing from the answer keep what drawRow gave them. A failed request
// or unusable answer therefore leaves all rows as they were.
void onLiveReply(const std::string& body, bool ok) {
    if (!ok) return;
    const std::optional<std::vector<Json>> entries = readAnchorList(body);
    if (!entries) {
        core::print("friendList: the anchor list is not an answer; the online states stay");
        return;
    }
    State& s = state();
    s.charPlayList.insert(s.charPlayList.end(), entries->begin(), entries->end());
    for (const Row& row : s.btnList) {
        for (const Json& entry : s.charPlayList) {
            if (row.widget && isLive(entry, row.id)) showOnline(row.widget, kLive, true);
        }
    }
}

// Closes before clearing, because a fresh State would lose the request id and the nodes that exit
// needs to clean up.
void reset() {
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::friendList
