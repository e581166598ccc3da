/*
 * Shows the cached push messages as a tabbed list of rows that can be tapped, swiped away or
 * cleared, and keeps the tab badges in step with the cache. create builds the tree, makes the
 * list, reads the messages and lets showTab fill it through addRow; later arrivals come in by
 * event through addToList. A row's touches run through onRowTouch, which ends in tapRow or
 * deleteRow. The shown rows in State and the message cache are separate: removeShownRow changes
 * only the former, so deleting a message must change both. exit undoes what create set up.
 */
#include "scene/pushlist.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "message/pushMessage.h"
#include "platform/resets.h"
#include "scene/alert.h"
#include "scene/announceList.h"
#include "scene/backList.h"
#include "scene/friendadd.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/privateChat.h"
#include "scene/push.h"
#include "scene/roleinfo2.h"
#include "scene/sceneManager.h"
#include "scene/setting.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"
#include "widget/scrollList.h"

namespace scene::pushlist {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace userdata = logic::userdata;
namespace cache = message::pushMessage;
using common::template_::wholeField;
using tool::WidgetDesc;

constexpr const char* kAddEvent = "ADD_PUSH_LIST";
constexpr const char* kScroll = "push_scrollview";
constexpr const char* kRowTemplate = "push_info";
constexpr double kAuthoredHeight = 960;
constexpr const char* kIconPrefix = "tvUI/biaiqnchuo";
constexpr platform::engine::Color3 kTabOn{255, 255, 255};
constexpr platform::engine::Color3 kTabOff{170, 170, 170};

// A touch on a row: where it went down, where the row stood, how far it has dragged, and whether
// the row has started moving (it keeps moving for the rest of that touch).
struct Swipe {
    double touchX = 0;
    double rowX = 0;
    // Positive to the left: a touch that went down at x 500 and is now at 380 has dragged 120.
    double drag = 0;
    bool moving = false;
};

struct State {
    NodePtr this_;
    WidgetDesc widget;
    int filter = kAllTab;
    std::shared_ptr<widget::scrollList::ScrollList> list;
    std::vector<ShownRow> rows;
    // Keyed by the row's raw pointer, which keeps no row alive; removeShownRow and exit must drop
    // the entries along with the rows.
    std::map<const platform::engine::Node*, Swipe> swipes;
    kit::SaidOnce said;
    sceneManager::SubSceneModule module;
};

State& state() { return kit::stateOf<State>(); }

void onBackEvent(const std::string& event);

kit::Screen& screen() {
    // Made once, on first use, from the State's own root and tree. reset therefore assigns a fresh
    // State into the same object, and the fields named here stay where they are.
    static kit::Screen parts(state().this_, state().widget, kit::withEvent(onBackEvent));
    return parts;
}

void onBackEvent(const std::string& event) {
    // Serves both the back button and the back handler; the other touch phases are ignored.
    if (event == "releaseUp") onBack();
}

const std::vector<Json>& records() { return userdata::data().pushMessageCache; }

std::string textOf(const Json& record, const char* key) {
    // A missing or null field gives empty text and a value that is not a string is written as
    // JSON, so the number 12 becomes "12".
    const Json value = record.is_object() ? record.value(key, Json()) : Json();
    if (value.is_string()) return value.get<std::string>();
    return value.is_null() ? "" : value.dump();
}

std::optional<std::int64_t> kindOf(const Json& record) { return wholeField(record, "mType"); }

// The badge of a tab: the number of its kind over the whole cache, hidden at 0.
void updateCounts() {
    int privates = 0;
    int follows = 0;
    for (const Json& record : records()) {
        // A record with no whole-number kind yields an empty optional, which equals no tab number,
        // so it counts for neither badge.
        const std::optional<std::int64_t> kind = kindOf(record);
        if (kind == kPrivateTab) ++privates;
        if (kind == kFollowTab) ++follows;
    }
    const auto show = [](const char* tab, int count) {
        const std::string bg = std::string(tab) + "/num_bg";
        screen().setShown(bg, count > 0);
        screen().setText(bg + "/num_atlas", std::to_string(count));
    };
    show("prop_btn_2", privates);
    show("prop_btn_3", follows);
}

void highlightTab() {
    const std::pair<const char*, int> tabs[] = {
        {"prop_btn_1", kAllTab}, {"prop_btn_2", kPrivateTab}, {"prop_btn_3", kFollowTab}};
    for (const auto& [path, filter] : tabs) {
        if (const ui::WidgetPtr tab = screen().at(path))
            tab->setColor(filter == state().filter ? kTabOn : kTabOff);
    }
}

void removeShownRow(std::size_t i) {
    State& s = state();
    // Copied out first: erasing the row drops its pointer, which the swipe map and the list still
    // need. The cache is not touched.
    const NodePtr widget = s.rows[i].widget;
    s.rows.erase(s.rows.begin() + static_cast<std::ptrdiff_t>(i));
    s.swipes.erase(widget.get());
    if (s.list) s.list->removeItem(widget);
}

// Deletes the row's message (every record with its id) from the list, the cache and the table.
void deleteRow(const Json& messageId) {
    State& s = state();
    // Walks backwards because removeShownRow erases at i; the indexes still to be visited do not
    // shift.
    for (std::size_t i = s.rows.size(); i-- > 0;) {
        if (s.rows[i].record.value("messageId", Json()) == messageId) removeShownRow(i);
    }
    cache::deleteMessageByMessageId(messageId);
    // The confirmation or the follow offer may call this after the center has closed. The message
    // still leaves the cache then, but there are no badges to update.
    if (s.this_) updateCounts();
}

void confirmDelete(const Json& messageId) {
    alert::Options options;
    // The id is captured by value, since the row and its record may be gone by the time the player
    // answers.
    options.okFunc = [messageId] { deleteRow(messageId); };
    options.okStr = "确认";
    options.cancelStr = "返回";
    alert::create(kDeleteQuestion, std::move(options));
}

void openChat(const Json& record) {
    State& s = state();
    const std::optional<std::int64_t> sender = wholeField(record, "charId");
    if (!sender) return;
    // The chat covers the sender's whole conversation, so every private row from that sender goes,
    // not just the one tapped; rows of other kinds from the same sender stay.
    for (std::size_t i = s.rows.size(); i-- > 0;) {
        const Json& shown = s.rows[i].record;
        if (kindOf(shown) == kPrivateTab && wholeField(shown, "charId") == sender)
            removeShownRow(i);
    }
    cache::deletePrivateMessageByCharId(*sender);
    updateCounts();
    // Hidden rather than closed, so that onClosePrivateChat can show it again with its tab and
    // remaining rows.
    s.this_->setVisible(false);
    if (setting::state().this_) setting::state().this_->setVisible(true);
    privateChat::create(sceneManager::runningRoot(), [] { onClosePrivateChat(); },
                        Json{{"charId", *sender},
                             {"charName", textOf(record, "charName")},
                             {"dear", kChatDear}},
                        false, false, true);
}

void offerFollowBack(const Json& record) {
    const Json messageId = record.value("messageId", Json());
    friendadd::friendId() = wholeField(record, "charId").value_or(0);
    // A skipped offer has run the continuation already: the row is gone.
    if (!friendadd::create([messageId] { deleteRow(messageId); })) alert::create(kAlreadyFriends);
}

void tapRow(const Json& record) {
    const std::optional<std::int64_t> kind = kindOf(record);
    if (kind == kPrivateTab) {
        openChat(record);
    } else if (kind == kFollowTab && record.value("isFriend", false) != true) {
        offerFollowBack(record);
    } else {
        confirmDelete(record.value("messageId", Json()));
    }
}

// The sender's profile: the summary first; on it the center closes and the role page opens.
void onHead(std::int64_t sender) {
    screen().life.requestSummary(sender, [sender](const std::optional<Json>& summary) {
        // The reply arrives later: without a summary, or once the center has closed, nothing
        // opens. Because exit drops the center here, onCloseRoleInfo has to build a new one.
        if (!summary || !state().this_) return;
        exit();
        roleinfo2::create(sceneManager::runningRoot(), roleinfo2::getRoleInfoByIndex2(sender),
                          roleinfo2::Opener{[] { onCloseRoleInfo(); }, {}}, false);
    });
}

void onRowTouch(const NodePtr& row, const Json& record, ui::TouchEvent phase,
                const ui::Touch& touch) {
    Swipe& swipe = state().swipes[row.get()];
    switch (phase) {
        case ui::TouchEvent::pushDown:
            swipe = Swipe{touch.location.x, row->position().x, 0, false};
            return;
        case ui::TouchEvent::move:
            swipe.drag = swipe.touchX - touch.location.x;
            // Once set, moving stays set for the touch, so dragging back to the start does not
            // turn the swipe into a tap.
            if (swipe.drag > kMoveDistance) swipe.moving = true;
            if (swipe.moving) {
                row->setPosition(swipe.rowX - swipe.drag, row->position().y);
                // A drag of 120 gives opacity 225 and one of 1020 or more gives 0. A drag to the
                // right is negative, and the clamp holds it at 255.
                row->setOpacity(std::clamp(255 - swipe.drag / 4, 0.0, 255.0));
            }
            return;
        case ui::TouchEvent::releaseUp:
        case ui::TouchEvent::cancelUp: {
            // A copy, because deleting the row below erases the map entry that swipe refers to.
            const Swipe done = swipe;
            row->setPosition(done.rowX, row->position().y);
            row->setOpacity(255);
            // A release that never started moving is a tap. Otherwise the last drag decides:
            // beyond kDeleteDistance the message is deleted without a question, short of it the
            // row just stands back in place. A cancelled touch is never a tap but can still
            // delete.
            if (phase == ui::TouchEvent::releaseUp && !done.moving) {
                tapRow(record);
            } else if (done.drag > kDeleteDistance) {
                deleteRow(record.value("messageId", Json()));
            }
            return;
        }
    }
}

// Builds the row of a record and adds it at the end; false for a record that gets no row.
bool addRow(const Json& record) {
    State& s = state();
    const std::optional<RowText> text = rowText(record);
    const std::optional<std::int64_t> time = wholeField(record, "time");
    const ui::WidgetPtr tmpl = screen().at(kRowTemplate);
    // Checked before anything is cloned, so a refused record leaves nothing behind. Besides a
    // missing template or list, an unknown kind or a time that is not a whole number refuses it.
    if (!text || !time || !tmpl || !s.list) return false;
    if (text->name.empty() && wholeField(record, "mType") == 3)
        s.said.print("pushlist: a gift whose item is not in the item table: " +
                     textOf(record, "giftId"));
    const ui::WidgetPtr row = tmpl->clone();
    row->setVisible(true);
    const ui::WidgetPtr panel = kit::childOf(row, "list_bg");
    kit::setChildText(panel, "player_label", text->player);
    kit::setChildText(panel, "name_label", text->name);
    kit::setChildText(panel, "event_label", text->event);
    kit::setChildText(panel, "context_label", text->context);
    kit::setChildText(panel, "time_label", announceList::timeText(Json(*time)));
    // The name and the event follow one another on one line.
    const ui::WidgetPtr player = kit::childOf(panel, "player_label");
    const ui::WidgetPtr name = kit::childOf(panel, "name_label");
    const ui::WidgetPtr event = kit::childOf(panel, "event_label");
    if (player && name && event) {
        // Has to follow the setting of the texts, as the widths are measured here. With the player
        // label at x 100 and 40 wide, the name stands at 146; a name 80 wide puts the event at
        // 232.
        const double gap = 6;
        name->setPosition(player->position().x + player->contentSize().width + gap,
                          name->position().y);
        event->setPosition(name->position().x + name->contentSize().width + gap,
                           event->position().y);
    }
    // The kind can be read without a check, because rowText gave a text only for kinds 2 to 7.
    // Kind 3 picks "tvUI/biaiqnchuo3.png".
    if (const ui::WidgetPtr icon = kit::childOf(panel, "image"))
        icon->setTexture(kIconPrefix + std::to_string(*kindOf(record)) + ".png");
    const std::int64_t sender = wholeField(record, "charId").value_or(0);
    if (auto head = std::dynamic_pointer_cast<ui::ImageView>(kit::childOf(row, "head_ico"))) {
        // The image request is tied to the screen's own listeners, which belong to the life that
        // exit ends.
        tool::loadRemoteImage(screen().life.listeners, head, sender);
        head->setTouchEnabled(true);
        head->addTouchEventListener([sender](ui::TouchEvent phase, const ui::Touch&) {
            if (phase == ui::TouchEvent::releaseUp) onHead(sender);
        });
    }
    row->setTouchEnabled(true);
    // The row owns this listener, so a strong pointer in it would keep the row alive for good.
    // While a touch is handled, self holds the row, even if that touch removes it from the list.
    const std::weak_ptr<ui::Widget> weak = row;
    row->addTouchEventListener([weak, record](ui::TouchEvent phase, const ui::Touch& touch) {
        if (const ui::WidgetPtr self = weak.lock()) onRowTouch(self, record, phase, touch);
    });
    s.list->pushItem(row);
    s.rows.push_back({row, record});
    // Once the center shows a row, no private message or announcement counts as unread.
    userdata::UserData& user = userdata::data();
    user.announceListAche.clear();
    user.privateMessageListAche.clear();
    return true;
}

void showTab() {
    State& s = state();
    for (std::size_t i = s.rows.size(); i-- > 0;) removeShownRow(i);
    std::vector<Json> chosen;
    for (const Json& record : records()) {
        // The all tab takes records of unknown kind too; addRow turns them away later.
        if (s.filter == kAllTab || kindOf(record) == s.filter) chosen.push_back(record);
    }
    // Oldest first, with a missing time counting as 0. Records of equal time keep their cache
    // order here, so the reversed loop below shows the later one first.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Json& a, const Json& b) {
        return wholeField(a, "time").value_or(0) < wholeField(b, "time").value_or(0);
    });
    // Keeps the newest kRowLimit records. If the limit were 30, 45 chosen records would give first
    // = 15, and the loop would add 44 down to 15, newest at the top. Records that addRow refuses
    // still use up places, so fewer rows may show.
    const std::size_t first = chosen.size() > kRowLimit ? chosen.size() - kRowLimit : 0;
    for (std::size_t i = chosen.size(); i-- > first;) addRow(chosen[i]);
}

WidgetDesc tabButton(int filter, bool badge) {
    WidgetDesc tab = WidgetDesc::of("Button").func(kit::onRelease([filter] { selectTab(filter); }));
    // Only tabs with a badge bind these parts; updateCounts looks them up by this same path.
    if (badge)
        tab.add("num_bg", WidgetDesc::of("ImageView").add("num_atlas", WidgetDesc::of("LabelAtlas")));
    return tab;
}

WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("back_btn", kit::eventButton(onBackEvent).effect("system_02"));
    root.add(kScroll, WidgetDesc::of("ScrollView"));
    root.add(kRowTemplate, WidgetDesc::of("Layout"));
    root.add("prop_btn_1", tabButton(kAllTab, false));
    root.add("prop_btn_2", tabButton(kPrivateTab, true));
    root.add("prop_btn_3", tabButton(kFollowTab, true));
    root.add("di", WidgetDesc::of("Layout").add(
                       "clearBtn", WidgetDesc::of("Button").func(kit::onRelease(onClear))));
    return root;
}

// The layer fills the screen: what stands at the top rises by the extra height, and the list
// reaches up as far.
void fitToScreen(const NodePtr& root) {
    // On a screen 1136 high the extra is 176: a button at y 900 moves to 1076 and the list grows
    // by 176 without moving. A screen of 960 or less changes nothing.
    const double extra = globals::state().Screen.height - kAuthoredHeight;
    if (extra <= 0) return;
    for (const NodePtr& child : root->children()) {
        const std::string& name = child->name();
        // These two keep their place: the "di" panel and the row template, which is only copied
        // from.
        if (name == "di" || name == kRowTemplate) continue;
        if (name == kScroll) {
            child->setContentSize(child->contentSize().width, child->contentSize().height + extra);
            continue;
        }
        child->setPosition(child->position().x, child->position().y + extra);
    }
}

}  // namespace

std::optional<RowText> rowText(const Json& record) {
    const std::optional<std::int64_t> kind = kindOf(record);
    const std::string name = textOf(record, "charName");
    // A missing count reads as 0, so the gift and charge lines always have a number to print.
    const std::string num = std::to_string(wholeField(record, "num").value_or(0));
    if (kind == 2) return RowText{"来自", name, "的私聊", textOf(record, "context")};
    if (kind == 3) {
        const auto* item =
            common::template_::gamedata::row("item", wholeField(record, "giftId").value_or(0));
        // An item with no row in the table leaves its name empty: a count of 3 then reads "×3".
        return RowText{"玩家", name, "赠送你", (item ? item->text("name") : "") + "×" + num};
    }
    if (kind == 4) {
        if (record.value("isFriend", false) == true)
            return RowText{"玩家", name, "和你成为好友", "终于可以快乐的玩耍了~"};
        return RowText{"玩家", name, "关注了你", "一个人玩游戏好寂寞，我们一起玩吧~"};
    }
    if (kind == 5) return RowText{"玩家", name, "招募了你", "哈哈，终于攒到你了~"};
    if (kind == 6) {
        // Whole division, rounding down: 1250 gives 12 and 99 gives 0.
        const std::int64_t bonus = wholeField(record, "num").value_or(0) / 100;
        return RowText{"玩家", name, "在充值了" + num + "钻石",
                       "您额外获得了" + std::to_string(bonus) + "点礼物提成"};
    }
    if (kind == 7) {
        return RowText{"玩家", name,
                       "招募的使者升阶至" + std::to_string(wholeField(record, "lv").value_or(0)) +
                           "星",
                       "我好厉害的嘞！"};
    }
    // No text means no row: addRow refuses the record, though it stays in the cache.
    return std::nullopt;
}

NodePtr create(const NodePtr&, bool noEnter) {
    // Opening again starts afresh on the all tab, and closing the earlier center announces
    // "NEW_PUSH_MESSAGE" once more.
    exit();
    if (!sceneManager::runningSceneHasRoot()) return nullptr;
    State& s = state();
    s.filter = kAllTab;
    s.said.clear();
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, nullptr, kZOrder, true);
    if (!s.this_) return nullptr;
    screen().life.attach(s.this_);
    s.module.this_ = s.this_;
    s.module.exit = [] { exit(); };
    sceneManager::addSubScene(s.module, kZOrder);
    // Comes before the list is made, so that the list is created on a scroll view already at its
    // final height.
    fitToScreen(s.this_);
    if (const ui::WidgetPtr tmpl = screen().at(kRowTemplate)) tmpl->setVisible(false);
    if (!noEnter) {
        const platform::engine::Vec2 place = s.this_->position();
        // Starts one screen height below its place and slides up to it. With noEnter it simply
        // stands there, as when the player info popup hands back to it.
        s.this_->setPosition(place.x, place.y - globals::state().Screen.height);
        tool::createEffect(tool::Effect::move,
                           kit::effect().time(kSlideSeconds).to(place.x, place.y), s.this_);
    }
    // showTab below depends on this: addRow refuses every record while there is no list.
    s.list = widget::scrollList::create(screen().as<ui::ScrollView>(kScroll), nullptr, nullptr,
                                        kRowHeight, 0);
    cache::readAllMessage();
    showTab();
    screen().life.listen(kAddEvent, [](const std::vector<Json>& args) {
        addToList(args.empty() ? Json() : args.front());
    });
    // Closes a banner still on show. New ones are held back by push::create itself, which shows
    // nothing while this_ answers a root.
    push::exit();
    screen().offerBack();
    updateCounts();
    highlightTab();
    return s.this_;
}

void exit() {
    State& s = state();
    if (!s.this_) return;
    // The timers and listeners end first, so that none of them reaches the rows and tree being
    // taken down below.
    screen().life.exit();
    backList::removeList(screen().back);
    sceneManager::removeSubScene(s.module);
    s.module = {};
    s.rows.clear();
    s.swipes.clear();
    s.list = nullptr;
    screen().dropRoot();
    // Sent last, once the center is down, so screens that show unread counts refresh after the
    // visit. Calling exit with nothing open sends nothing.
    logic::event::pushEvent("NEW_PUSH_MESSAGE");
}

NodePtr this_() { return state().this_; }
WidgetDesc& widget() { return state().widget; }

void addToList(const Json& entry) {
    State& s = state();
    if (!s.this_) return;
    // Counts the cache, not the entry, so the message must already be in the cache to show in the
    // badge. The badges change whichever tab is selected.
    updateCounts();
    // The new row goes after those already shown; selecting a tab rebuilds the list in time order
    // from the cache.
    if (s.filter == kAllTab || kindOf(entry) == s.filter) addRow(entry);
}

void onClosePrivateChat() {
    main::showTopPanel();
    main::showBottomPanel();
    // The center was only hidden by openChat, but it may have been closed in the meantime; then
    // just the panels return.
    if (state().this_) state().this_->setVisible(true);
    if (setting::state().this_) setting::state().this_->setVisible(true);
}

void onCloseRoleInfo() {
    main::showTopPanel();
    main::showBottomPanel();
    create(sceneManager::runningRoot(), false);
}

void onClosePlayerInfo() {
    main::showTopPanel();
    main::showBottomPanel();
    // Passes noEnter, so the center is back in place at once instead of sliding up as it does
    // after the role page.
    create(sceneManager::runningRoot(), true);
}

void selectTab(int filter) {
    State& s = state();
    if (!s.this_) return;
    s.filter = filter;
    showTab();
    updateCounts();
    highlightTab();
}

void onClear() {
    State& s = state();
    if (!s.this_) return;
    // Empties the whole cache whatever tab is selected, so messages of the other tabs go too and
    // both badges hide.
    cache::deleteAllMessage();
    for (std::size_t i = s.rows.size(); i-- > 0;) removeShownRow(i);
    updateCounts();
}

void onBack() {
    State& s = state();
    if (!s.this_) return;
    logic::event::pushEvent("REFRESH_SETTING_NUM");
    // Removed at once, not when exit runs, so a further back key during the slide is not taken by
    // this center.
    backList::removeList(screen().back);
    tool::createEffect(tool::Effect::move,
                       kit::effect().time(kSlideSeconds).by(0, -globals::state().Screen.height),
                       s.this_);
    // The center counts as open until the slide is over, and banners stay suppressed that long.
    // The whileOpen wrapper ties the delayed exit to this opening.
    screen().life.once(screen().whileOpen([] { exit(); }), kCloseDelay);
}

int selectedTab() { return state().filter; }

const std::vector<ShownRow>& rows() { return state().rows; }

std::optional<int> badge(int filter) {
    // Any filter other than kPrivateTab reads the follow tab, so kAllTab has no answer of its own.
    const std::string tab = filter == kPrivateTab ? "prop_btn_2" : "prop_btn_3";
    const ui::WidgetPtr bg = screen().at(tab + "/num_bg");
    const ui::WidgetPtr num = screen().at(tab + "/num_bg/num_atlas");
    // A hidden badge stands for a count of 0 and answers nothing. A visible one holds digits
    // written by updateCounts, which stoi can read.
    if (!bg || !num || !bg->isVisible()) return std::nullopt;
    return std::stoi(num->text());
}

void reset() {
    // Closes before the State is replaced, because exit needs the root, list and module still held
    // there.
    exit();
    state() = State{};
}

TAVO_RESET(reset);

}  // namespace scene::pushlist
