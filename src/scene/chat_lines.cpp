// The room scene's chat page: the public and the private chat list in one place with the tab that
// switches them and the unread badges, the lines of players entering with their entry effects,
// the gift lines and the intimacy a gift adds, the menu a line's name opens (mention, private
// line, duel) and the player card opened from the room.
//
// Owns the chat page's record (ChatPage): both list widgets, the widgets of the stored lines, the
// spacer lines, the unread count, the menu's line, the entry animations it loaded. The scene's
// set-up builds the lists, the bus events of the room add to them, the teardown drops them; the
// public store `messageList` and the private store `clubPmList` stay with the room.
#include "scene/chat.h"
#include "scene/chat_shared.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/countLv.h"
#include "common/template/data/vip.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "logic/event.h"
#include "logic/roomAction.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "platform/resets.h"
#include "scene/expression.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo2.h"
#include "scene/tool_anim.h"

namespace scene::chat {

namespace detail {

// Empty pieces are kept: "a//b" gives "a", "" and "b", and an empty text gives one empty piece.
// The result therefore has at least one element, and callers may read the first without a check.
std::vector<std::string> splitText(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Reads the form "exp:7". "exp:07" gives 7 as well, while "exp:", "exp:0", "exp:123" and "exp:7:1"
// are plain text.
std::optional<int> expressionNumber(std::string_view text) {
    const std::vector<std::string> pieces = splitText(text, ':');
    if (pieces.size() != 2 || pieces[0] != "exp") return std::nullopt;
    const std::string& digits = pieces[1];
    // At most two characters, all digits: the conversion below can then neither throw nor
    // overflow.
    if (digits.empty() || digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int n = std::stoi(digits);
    if (n < 1 || n > expression::kCount) return std::nullopt;
    return n;
}

}  // namespace detail

namespace {

using namespace detail;
namespace action = platform::engine::action;
namespace scrollList = widget::scrollList;
namespace vip = common::template_::data::vip;
using platform::engine::Color3;
using platform::engine::Vec2;

// Lines: a text label ending past 596 wraps, two rows of 29 in the public list, as many as it
// needs in the private list; parts stand 6 apart; an expression stands 10 higher than the name.
constexpr double kWrapRight = 596;
// drawText multiplies this by the number of rows to get the height of a wrapped label.
constexpr double kRowHeight = 29;
// Also the distance from the name to the text when a line has no mention or whisper label.
constexpr double kPartGap = 6;
constexpr double kExpressionRise = 10;
// Handed to the scroll list as the item height when makeList creates it.
constexpr double kLineItemHeight = 60;
// The hidden list and the closed menu wait this far to the right.
constexpr double kAside = 2000;
// onChangePrivateUncheckCnt cuts the unread count itself to this, not just the drawn figure.
constexpr int kUncheckCap = 99;
constexpr int kPrivateTabStep = 814;  // CLUB_PRESENT_PRIVATECHAT_BTN
constexpr const char* kGuardTitle = "守护神";
constexpr const char* kGuardEffect = "shouhu_001";
const Color3 kMentionColour{175, 250, 78};
const Color3 kWhisperColour{250, 78, 135};
// The entry effect: its layer's place from the top bar's top left, the two slides, the hold.
constexpr double kEffectRight = 1000;
constexpr double kEffectDown = 400;
// Travelled twice, once in and once out. A layer starting at left + 1000 rests at left + 320 and
// ends at left - 360.
constexpr double kEffectSlide = 680;
constexpr double kEffectScale = 1.5;

std::string path(std::string_view tail) { return std::string(kChatArea) + "/" + std::string(tail); }

// Null for a missing item, a missing child or a child that is no widget, so callers test the
// result before using it.
ui::WidgetPtr part(const NodePtr& item, const char* name) {
    return item ? std::dynamic_pointer_cast<ui::Widget>(item->childByName(name)) : nullptr;
}

std::int64_t me() { return logic::userdata::data().UserInfo.id(); }

// A field of another player's record: anything but a whole number counts 0.
std::int64_t wholeField(const Json& record, const char* key) {
    if (!record.is_object() || !record.contains(key)) return 0;
    return common::template_::wholeNumber(record[key]).value_or(0);
}
std::string textField(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) && record[key].is_string()
               ? record[key].get<std::string>()
               : std::string();
}

// Without a current room nobody is a guard.
bool isGuard(std::int64_t charId) {
    const logic::userdata::CurrentRoom* current = room();
    return current && current->guardList.count(charId) > 0;
}

// The `vip` row of a VIP experience: the level's row, the last row past the table.
const common::template_::templateRow* vipRow(std::int64_t vipExp) {
    // Null is left for a missing or empty table; with at least one row there is an answer for
    // whatever experience comes in.
    const common::template_::Table* levels = common::template_::gamedata::table("vip");
    if (!levels || levels->data.empty()) return nullptr;
    const std::int64_t lv = logic::countLv::getVipLv(vipExp).lv;
    if (const auto* row = vip::rowOfLevel(*levels, lv)) return row;
    return &levels->data.rbegin()->second;
}

// The level is read from the row found, not from the experience, so an experience beyond the table
// gives the last row's level. Without a table it is 0.
std::int64_t vipLevel(std::int64_t vipExp) {
    const auto* row = vipRow(vipExp);
    return row ? row->integer("lv") : 0;
}

// Takes the position as the widget's left edge. Set the text first, since the width is read at the
// moment of the call.
double rightEnd(const ui::WidgetPtr& widget) {
    return widget->position().x + widget->contentSize().width;
}

// A copy of the line template, shown, with the parts the list measures.
NodePtr newLine() {
    // Both lists and their spacer lines are made from this one template. Null when the scene has
    // none, and the callers then draw nothing.
    const ui::WidgetPtr templ = screen().at(path("chat_renderer"));
    if (!templ) return nullptr;
    const ui::WidgetPtr item = templ->clone();
    // initChatList hides the template, and the copy has to be made visible by itself.
    item->setVisible(true);
    // The scroll list finds the parts under these keys. A line pushed without them would leave it
    // nothing to measure.
    item->setUserData(scrollList::kChatLabel, NodePtr(part(item, "chat_lbl")));
    item->setUserData(scrollList::kHeadIcon, NodePtr(part(item, "head_ico")));
    item->setUserData(scrollList::kNameLabel, NodePtr(part(item, "name_lbl")));
    return item;
}

// Steps 1 and 2 of a line: the VIP badge (the guard's title for a guard) and the sender's name,
// both opening the line menu on a release. Answers where the name ends.
double drawSender(const NodePtr& item, const Json& line) {
    const std::int64_t charId = wholeField(line, "charId");
    const ui::WidgetPtr badge = part(item, "vip_bg");
    const ui::WidgetPtr name = part(item, "name_lbl");
    if (badge) {
        std::string title;
        if (const auto* row = vipRow(wholeField(line, "vipExp"))) {
            if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(badge)) {
                image->loadTexture(vip::badgeImage(*row));
            }
            title = row->text("title");
        }
        // The guard's title replaces the VIP title after the badge picture is chosen, so a guard
        // keeps the picture of the own VIP level.
        if (isGuard(charId)) title = kGuardTitle;
        if (const ui::WidgetPtr label = part(badge, "vip_name")) label->setText(title);
    }
    // With no name label the line counts as starting at 0, and its text still gets drawn.
    if (!name) return 0;
    name->setText(textField(line, "charName"));
    // The handler is stored on the name widget itself. A strong pointer in it would make the
    // widget own itself and outlive its line.
    const std::weak_ptr<ui::Widget> weakName = name;
    // The line is captured by value, so the menu still has its data after the record has left the
    // store. The badge shares this handler and passes the name widget too, which places the menu
    // beside the name whichever of the two is touched.
    const auto openMenu = [weakName, line](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        if (const auto held = weakName.lock()) showChatTypeLayout(true, held, line);
    };
    for (const ui::WidgetPtr& control : {name, badge}) {
        if (!control) continue;
        control->setTouchEnabled(true);
        control->addTouchEventListener(openMenu);
    }
    return rightEnd(name);
}

// The expression picture at x, or false when the text is no expression.
bool drawExpression(const NodePtr& item, const std::string& context, double x) {
    // A text that is no expression leaves the item untouched, so the caller can go on and draw it
    // as words.
    const std::optional<int> n = expressionNumber(context);
    if (!n) return false;
    if (const ui::WidgetPtr text = part(item, "chat_lbl")) text->setVisible(false);
    if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(part(item, "expression_img"))) {
        picture->loadTexture(expression::picture(*n));
        picture->setVisible(true);
        // The rise is added to the template's own height. That works because the item is a fresh
        // copy; a second call on the same item would lift the picture again.
        picture->setPosition(x, picture->position().y + kExpressionRise);
    }
    return true;
}

// The text label from x: wrapped inside x to 596 when it would end past it, height rows high.
void drawText(const NodePtr& item, const std::string& text, double x, bool privateLine) {
    const auto label = std::dynamic_pointer_cast<ui::Label>(part(item, "chat_lbl"));
    if (!label) return;
    // The text goes in before the width is read, since the width decides whether the line wraps.
    label->setText(text);
    label->setPosition(x, label->position().y);
    const double end = x + label->contentSize().width;
    if (end <= kWrapRight) return;
    // With x 200 and a text 500 wide the end is 700, past 596. The label becomes 396 wide and 58
    // high in the public list, and the private list also gets ceil(700 / 596) = 2 rows. An end of
    // 1300 gives 3 rows, 87 high, in the private list, while the public one stays at 58.
    const double height = privateLine ? std::ceil(end / kWrapRight) * kRowHeight : 2 * kRowHeight;
    label->setTextAreaSize({kWrapRight - x, height});
}

// A public line's widget (steps 1 to 6); expression tells whether it shows a picture.
NodePtr drawPublicLine(const Json& line, bool& expression) {
    const NodePtr item = newLine();
    if (!item) return nullptr;
    // The sender comes first because everything after it is placed from where the name ends.
    const double nameEnd = drawSender(item, line);
    const std::string context = textField(line, "context");
    const ui::WidgetPtr mention = part(item, "dialog_lbl");
    // Tested before the mention form, and reported through the reference so that addMessage can
    // keep pictures out of the barrage.
    expression = drawExpression(item, context, nameEnd + kPartGap);
    if (expression) {
        if (mention) mention->setVisible(false);
        return item;
    }
    // "Ann@hello" becomes a mention of Ann followed by "hello". "@hello" has no name and "a@b@c"
    // has three pieces, so both are drawn as plain text with their signs. onAite writes the same
    // form into the input box.
    const std::vector<std::string> pieces = splitText(context, '@');
    if (pieces.size() == 2 && !pieces[0].empty() && mention) {
        // A mention of the viewer's own name is shown as "你".
        const std::string who =
            pieces[0] == logic::userdata::data().UserInfo.name() ? "你" : pieces[0];
        mention->setText("对" + who + "说");
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(mention))
            label->setFillColor(kMentionColour);
        mention->setPosition(nameEnd + kPartGap, mention->position().y);
        // The text starts from the mention's right end, so the label's text and position must
        // already be set.
        drawText(item, pieces[1], rightEnd(mention) + kPartGap, false);
        return item;
    }
    if (mention) mention->setVisible(false);
    drawText(item, context, nameEnd + kPartGap, false);
    return item;
}

// Draws sender, whisper label and content from left to right, with x moving on past each part. If
// the template has no whisper label, the content follows the name directly.
NodePtr drawPrivateLine(const Json& line) {
    const NodePtr item = newLine();
    if (!item) return nullptr;
    const double nameEnd = drawSender(item, line);
    double x = nameEnd + kPartGap;
    if (const ui::WidgetPtr whisper = part(item, "dialog_lbl")) {
        // The addressee is compared by id, not by name, so a namesake is not taken for the viewer.
        const std::string who = wholeField(line, "targetCharId") == me()
                                    ? std::string("你")
                                    : textField(line, "targetCharName");
        whisper->setText("悄悄对" + who + "说");
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(whisper))
            label->setFillColor(kWhisperColour);
        whisper->setPosition(x, whisper->position().y);
        x = rightEnd(whisper) + kPartGap;
    }
    const std::string context = textField(line, "context");
    // The flag gives a long private text as many rows as it needs instead of two.
    if (!drawExpression(item, context, x)) drawText(item, context, x, true);
    return item;
}

// A hidden copy of the line template as the list's last line, in place of the old one.
void renewSpacer(const std::shared_ptr<scrollList::ScrollList>& list, NodePtr& spacer) {
    // Call this after pushing a real line: the old spacer is taken out and a new one goes to the
    // end, so it stays below the newest line. Pushing a line without renewing would leave the
    // hidden gap in the middle of the list.
    if (!list) return;
    if (spacer) list->removeItem(spacer);
    spacer = newLine();
    // Without a template the list simply has no spacer, and the reference stays empty for the next
    // call.
    if (!spacer) return;
    spacer->setVisible(false);
    list->pushItem(spacer);
}

void scrollDown(const std::shared_ptr<scrollList::ScrollList>& list) {
    if (list && list->obj) list->obj->scrollToPercentVertical(100, 0.5);
}

// The first build's scroll waits for the lists to be laid out.
void scrollDownLater(const std::shared_ptr<scrollList::ScrollList>& list) {
    // The weak pointer lets the teardown drop the list within the 0.3 s wait; the callback then
    // does nothing.
    const std::weak_ptr<scrollList::ScrollList> weak = list;
    screen().life.once(
        [weak] {
            if (const auto held = weak.lock()) scrollDown(held);
        },
        0.3);
}

// Turns a stored message into the field names drawPrivateLine reads, so stored and newly arrived
// messages are drawn by the same code.
Json privateRecord(const logic::userdata::ClubPrivateMessage& m) {
    return Json{{"roomId", m.roomId},         {"charId", m.charId},
                {"charName", m.charName},     {"targetCharId", m.targetCharId},
                {"targetCharName", m.targetCharName}, {"context", m.context},
                {"time", m.time},             {"vipExp", m.vipExp}};
}

std::shared_ptr<scrollList::ScrollList> makeList(const char* view, const char* bar) {
    const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(screen().at(path(view)));
    const ui::WidgetPtr barBg = screen().at(path(bar));
    // The bar's handle is a child of its background, hence the path built from the background's
    // name.
    const ui::WidgetPtr barItself = screen().at(path(std::string(bar) + "/bar"));
    scrollList::Host host;
    // Both lists report their touches to onScrollTouched, so pressing either one closes the line
    // menu.
    host.onScrollTouched = [](const std::string& event, ui::ScrollView&) { onScrollTouched(event); };
    return scrollList::create(scroll, barItself, barBg, kLineItemHeight, 0, {}, "chat", 1, host);
}

// Builds the public list from the room's store. lineObjs gets one entry for each stored record,
// null for those that show no line, because addMessageToCache removes widgets by the same index as
// records.
void createBtn2() {
    ChatPage& c = chatPage();
    c.lineObjs.clear();
    // Taken by reference, not as a copy: the missing vipExp filled in below is written back into
    // the store.
    for (Json& record : logic::userdata::data().messageList) {
        NodePtr obj;
        // The test for an object stands first because the reads after it need one. System records
        // and type 5 have no place in the list.
        if (!record.is_object() || record.value("isSystem", false) ||
            wholeField(record, "type") == 5) {
            c.lineObjs.push_back(nullptr);
            continue;
        }
        if (!record.contains("vipExp") || !record["vipExp"].is_number()) record["vipExp"] = 0;
        bool expression = false;
        obj = drawPublicLine(record, expression);
        if (obj && c.scroll) c.scroll->pushItem(obj, true);
        c.lineObjs.push_back(obj);
    }
    // The spacer line lays the list out once.
    renewSpacer(c.scroll, c.bottomRender2);
    // From here on addMessage also feeds the barrage. Setting it after the loop keeps the time of
    // building quiet.
    c.addMsgFinish = true;
    scrollDownLater(c.scroll);
}

void createPrivateBtn() {
    ChatPage& c = chatPage();
    const auto& store = logic::userdata::data().clubPmList;
    if (const auto found = store.find(roomId()); found != store.end()) {
        for (const logic::userdata::ClubPrivateMessage& m : found->second) {
            // The initial flag keeps old messages from counting as unread and leaves the layout to
            // the spacer below.
            addPrivateMessage(privateRecord(m), true);
        }
    }
    renewSpacer(c.privateScroll, c.bottomRender3);
    scrollDownLater(c.privateScroll);
}

void redrawTabBadge() {
    const ChatPage& c = chatPage();
    // The tab's badge is for a reader of the public list; with the private list open there is
    // nothing to point to.
    screen().setShown(path("tab_layout/num_bg"), c.currentChatType == 1 && c.privateUncheckCnt > 0);
    screen().setText(path("tab_layout/num_bg/num_atlas"), std::to_string(c.privateUncheckCnt));
}

// The enter line's text: " VIP<level>" in front from VIP 2 on.
std::string enterLine(const Json& member) {
    // A player at VIP 3 gives " VIP3【Ann】 进入房间"; at VIP 1 the prefix is left out.
    const std::int64_t lv = vipLevel(wholeField(member, "vipExp"));
    const std::string prefix = lv >= 2 ? " VIP" + std::to_string(lv) : std::string();
    return prefix + "【" + textField(member, "charName") + "】 进入房间";
}

// The entry effect's layer leaves: a hold of 1 s, the second slide, gone.
void leaveLater(const NodePtr& layer) {
    // The move is relative, so it continues from wherever the first slide ended. Removing the
    // layer takes its armature along.
    layer->runAction(action::sequence(
        {action::delay(1), action::easeIn(action::moveBy(1, {-kEffectSlide, 0}), 2),
         action::callFunc([](const NodePtr& node, platform::engine::Action&) {
             node->removeFromParent();
         })}));
}

void openFullCard(const Json& record) {
    if (!isOpen()) return;
    roleinfo2::Opener opener;
    opener.onCloseRoleInfo = onCloseRoleInfo;
    roleinfo2::create(state().this_, record, opener, false, false, true);
}

}  // namespace

// One record for the whole program, made on first use. It outlives the scene, so its widgets and
// flags must be dropped by the teardown functions below.
ChatPage& chatPage() {
    static ChatPage page;
    return page;
}

// Belongs to a real entry into a room, not to each opening of the scene. clearPartState leaves
// this flag alone, so a scene reopened in the same room does not count the player again.
void roomEntered() { chatPage().ownEntryCounted = false; }

// ---- Binding ---------------------------------------------------------------------------------------

void addChatPageParts(tool::WidgetDesc& root) {
    const auto of = [](const char* kind) { return tool::WidgetDesc::of(kind); };
    // Parts are added just where their parent is described. The names must match the paths used
    // elsewhere, such as path("scroll") in makeList, or the lookups there find nothing.
    if (tool::WidgetDesc* area = root.at(kChatArea)) {
        area->add("chat_renderer", of("Layout"));
        area->add("scroll", of("ScrollView"));
        area->add("scroll_bar", of("ImageView").add("bar", of("ImageView")));
        area->add("private_scroll", of("ScrollView"));
        area->add("private_scroll_bar", of("ImageView").add("bar", of("ImageView")));
        if (tool::WidgetDesc* tabs = area->at("tab_layout")) {
            // This button is already described and merely gets its handler; its counterpart
            // all_btn is added whole.
            if (tool::WidgetDesc* privateBtn = tabs->at("private_btn"))
                privateBtn->func(kit::onRelease(onTabPrivate));
            tabs->add("all_btn", of("Button").func(kit::onRelease(onTabAll)));
            tabs->add("num_bg", of("ImageView").add("num_atlas", of("LabelAtlas")));
        }
    }
    if (tool::WidgetDesc* middle = root.at("middle_layout")) {
        middle->add("pm_num_bg", of("ImageView").add("num_atlas", of("LabelAtlas")));
    }
    // These two layouts hang directly on the root. The input field's handler passes every touch
    // phase on, and onTextInput picks out the release itself; the other handlers here are wrapped
    // to run on a release.
    root.add("chat_type_layout",
             of("Layout")
                 .add("aite_btn", of("Button").func(kit::onRelease(onAite)))
                 .add("pm_btn", of("Button").func(kit::onRelease(onPm)))
                 .add("pk_btn", of("Button").func(kit::onRelease(onPk))));
    root.add("float_chat_layout",
             of("Layout")
                 .add("function_btn", of("Button"))
                 .add("type_layout",
                      of("Layout")
                          .add("expression_btn", of("Button"))
                          .add("text_input_img",
                               of("ImageView").func(backList::makeHandler(
                                   [](const backList::TouchArgs& args) { onTextInput(args.event); })))
                          .add("send_btn", of("Button").func(kit::onRelease(onSend)))
                          .add("record_btn", of("Button")))
                 .add("talk_layout",
                      of("Layout").add("type_btn", of("Button").func(kit::onRelease(onType)))));
}

// ---- The lists -------------------------------------------------------------------------------------

void initChatList() {
    ChatPage& c = chatPage();
    // The template stays in the scene to be copied from and must not show as a line of its own.
    if (const ui::WidgetPtr templ = screen().at(path("chat_renderer"))) templ->setVisible(false);
    c.scroll = makeList("scroll", "scroll_bar");
    c.privateScroll = makeList("private_scroll", "private_scroll_bar");
    // The resting places are taken before anything is moved. changeSelectedChatScroll sets both
    // lists from them, so reading them after a switch could record a place 2000 too far right.
    if (c.scroll && c.scroll->obj) c.listPlace = c.scroll->obj->position();
    if (c.scroll && c.scroll->scorllBarbg) c.barPlace = c.scroll->scorllBarbg->position();
    // Hiding is done by position, so the private view has to be visible from the start.
    if (const ui::WidgetPtr view = screen().at(path("private_scroll"))) view->setVisible(true);
    // The menu is moved aside first and made visible after that, so it does not appear over the
    // room.
    closeLineMenu();
    if (const ui::WidgetPtr menu = screen().at("chat_type_layout")) menu->setVisible(true);
    createBtn2();
    createPrivateBtn();
    // Comes last, when both lists exist and are filled: it puts the private one aside and draws
    // the badges.
    changeSelectedChatScroll(1);
}

// A chat line goes to the list, the store and the barrage. System lines and type 5 go to the
// barrage alone, and an expression stays out of the barrage.
void addMessage(Json data, bool initial) {
    ChatPage& c = chatPage();
    if (!data.is_object()) return;
    bool expression = false;
    const bool listLine = !data.value("isSystem", false) && wholeField(data, "type") != 5;
    if (listLine) {
        if (!data.contains("vipExp") || !data["vipExp"].is_number()) data["vipExp"] = 0;
        // With the scene closed no widget is made, but the record is still stored below with a
        // null in its place.
        const NodePtr obj = isOpen() ? drawPublicLine(data, expression) : nullptr;
        if (obj && c.scroll) c.scroll->pushItem(obj);
        // An initial line is neither stored nor scrolled to, and the caller has to renew the
        // spacer.
        if (!initial) {
            // The spacer goes behind the new line first, then the store may drop its oldest line,
            // and the scroll comes last so that it aims at the final length.
            renewSpacer(c.scroll, c.bottomRender2);
            addMessageToCache(data, obj);
            scrollDown(c.scroll);
        }
    }
    // Quiet until createBtn2 has finished, and again after clearPartState.
    if (c.addMsgFinish && !expression) {
        showBarrage(textField(data, "context"), data.value("vipExp", Json()),
                    data.value("charId", Json()));
    }
}

// Keeps messageList and lineObjs the same length, so that entry n of one belongs to entry n of the
// other. Add or remove in both or in neither.
void addMessageToCache(const Json& data, const NodePtr& obj) {
    ChatPage& c = chatPage();
    std::vector<Json>& store = logic::userdata::data().messageList;
    // The widgets follow the store index for index; a store changed behind the scene's back
    // (another room entered) starts the widget record afresh.
    if (c.lineObjs.size() != store.size()) c.lineObjs.assign(store.size(), nullptr);
    store.push_back(data);
    c.lineObjs.push_back(obj);
    // At most kMessageLength records stay. In a full store the new record pushes out the first one
    // together with its widget.
    if (store.size() <= logic::userdata::kMessageLength) return;
    store.erase(store.begin());
    // Copied before the erase, as the list still needs the pointer to remove the line. A null here
    // means the oldest record had no widget.
    const NodePtr oldest = c.lineObjs.front();
    c.lineObjs.erase(c.lineObjs.begin());
    if (oldest && c.scroll) c.scroll->removeItem(oldest);
}

// Draws the message and leaves clubPmList alone. With the scene closed it does nothing, not even
// count the message as unread.
void addPrivateMessage(const Json& data, bool initial) {
    ChatPage& c = chatPage();
    if (!isOpen() || !data.is_object()) return;
    const NodePtr obj = drawPrivateLine(data);
    if (obj && c.privateScroll) c.privateScroll->pushItem(obj, initial);
    // The first build lays the list out once, with its spacer line.
    if (initial) return;
    // Unread means the private list is not in view: either the public tab is chosen or another
    // page than 1 is selected. A private message arriving while the list is open adds nothing.
    if (c.currentChatType == 1 || state().selectedPage != 1) {
        ++c.privateUncheckCnt;
        logic::event::pushEvent("CHANGE_PRIVATE_UNCHECK_CNT");
    }
    renewSpacer(c.privateScroll, c.bottomRender3);
    scrollDown(c.privateScroll);
}

// A kind other than 2 selects the public list. Also closes the line menu, which would otherwise
// point at a line no longer shown.
void changeSelectedChatScroll(int kind) {
    ChatPage& c = chatPage();
    if (!isOpen()) return;
    c.currentChatType = kind == 2 ? 2 : 1;
    closeLineMenu();
    const bool privateShown = c.currentChatType == 2;
    // Opening the private list marks everything in it as read; the badges are redrawn at the end.
    if (privateShown) c.privateUncheckCnt = 0;
    for (const auto& [list, shown] : {std::pair{c.scroll, !privateShown},
                                      std::pair{c.privateScroll, privateShown}}) {
        if (!list) continue;
        // The hidden list is moved, not made invisible. The place is set from the recorded one
        // each time, so switching back and forth does not add up.
        const double dx = shown ? 0 : kAside;
        if (list->obj) list->obj->setPosition(c.listPlace.x + dx, c.listPlace.y);
        if (list->scorllBarbg) list->scorllBarbg->setPosition(c.barPlace.x + dx, c.barPlace.y);
    }
    // The tab offers the other list: its button is there while that list is hidden.
    screen().setOffered(path("tab_layout/private_btn"), !privateShown);
    screen().setOffered(path("tab_layout/all_btn"), privateShown);
    redrawTabBadge();
    // Also brings the badge in the middle layout up to date, which redrawTabBadge does not touch.
    onChangePrivateUncheckCnt();
}

void onTabPrivate() {
    if (!isOpen()) return;
    // Sent before the switch and regardless of which tab is already open.
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(kPrivateTabStep));
    changeSelectedChatScroll(2);
}

void onTabAll() { changeSelectedChatScroll(1); }

void onChangePrivateUncheckCnt() {
    ChatPage& c = chatPage();
    // Cut before the check for an open scene, so the stored count is bounded even when nothing can
    // be drawn.
    c.privateUncheckCnt = std::min(c.privateUncheckCnt, kUncheckCap);
    if (!isOpen()) return;
    redrawTabBadge();
    const bool chatPageShown = state().selectedPage == 1;
    // This badge is for the other pages. On the chat page itself the one on the tab takes over.
    screen().setShown("middle_layout/pm_num_bg", !chatPageShown && c.privateUncheckCnt > 0);
    screen().setText("middle_layout/pm_num_bg/num_atlas", std::to_string(c.privateUncheckCnt));
}

void onClubPrivateMessage(const std::vector<Json>& args) {
    if (!args.empty()) addPrivateMessage(args[0]);
}

void clearPrivateList() {
    ChatPage& c = chatPage();
    if (c.privateScroll) c.privateScroll->clear();
    // The spacer went with the other lines. Keeping the reference would make renewSpacer ask the
    // list to remove an item it no longer holds.
    c.bottomRender3.reset();
}

void selectPrivateTab() { onTabPrivate(); }

// Sorts a line by its type: 1 and 5 are chat, 2 to 4 become rows of the top chat list, and the
// rest is dropped.
void userContext(const std::vector<Json>& args) {
    if (args.empty() || !args[0].is_object()) return;
    const Json& line = args[0];
    const std::int64_t type = wholeField(line, "type");
    if (type == 1 || type == 5) {
        addMessage(line);
        return;
    }
    if (type < 2 || type > 4) return;
    const std::string split = deploy::state().splitURLChar;
    // Replaces each slash by the configured text, turning a path into one flat name. With "_"
    // configured, "a/b/c" would become "a_b_c".
    const auto local = [&split](std::string text) {
        std::string out;
        for (char ch : text) {
            if (ch == '/') {
                out += split;
            } else {
                out += ch;
            }
        }
        return out;
    };
    logic::userdata::TopChatRow row;
    row.charName = textField(line, "charName");
    // The rows count from 1, so line types 2, 3 and 4 are stored as 1, 2 and 3.
    row.type = static_cast<int>(type - 1);
    row.charId = wholeField(line, "charId");
    row.time = wholeField(line, "time");
    row.fileName = local(textField(line, "context"));
    // context2 has two meanings: seconds for type 3, an image name for type 4. A type 2 line
    // leaves both fields at their defaults.
    if (type == 3) row.seconds = logic::countLv::checkNil(line.value("context2", Json()), 0);
    if (type == 4) row.imgFileName = local(textField(line, "context2"));
    addTopMessage(row);
    logic::userdata::data().topChatList.push_back(row);
}

// ---- Players entering and leaving ------------------------------------------------------------------

void onUserEnter(const Json& member) {
    logic::userdata::CurrentRoom* current = room();
    if (!current) return;
    const bool own = wholeField(member, "charId") == me();
    // The scene runs the player's own arrival at every entrance: it counts once per entry.
    ChatPage& c = chatPage();
    // Other players count at every arrival. The own one counts once until roomEntered clears the
    // flag, though the effect and the line below still run.
    if (!own || !c.ownEntryCounted) {
        ++current->currectOnline;
        if (own) c.ownEntryCounted = true;
    }
    setRoomOnline();
    if (!isOpen()) return;
    playUserEnterEffect(member);
    // Marked as a system line, so it appears in the barrage and is not added to the list or the
    // store.
    addMessage(Json{{"isSystem", true}, {"type", "enter"}, {"context", enterLine(member)}});
}

void onUserLeave(const std::vector<Json>&) {
    logic::userdata::CurrentRoom* current = room();
    if (!current) return;
    --current->currectOnline;
    setRoomOnline();
}

// Slides a layer with the entry animation in from the right, holds it and slides it out. A guard
// gets the guard's effect whatever the VIP level; anyone else gets the one named by the VIP row,
// or none.
void playUserEnterEffect(const Json& member) {
    State& s = state();
    ChatPage& c = chatPage();
    if (!s.this_) return;
    const bool guard = isGuard(wholeField(member, "charId"));
    std::string name = kGuardEffect;
    if (!guard) {
        const auto* row = vipRow(wholeField(member, "vipExp"));
        name = row ? vip::entryEffect(*row) : std::string();
    }
    if (name.empty()) return;
    // The set takes a name once, so an animation is loaded on first use and unloadAnimations can
    // release each loaded one exactly once.
    if (c.userEnterEffectHash.insert(name).second) tool::loadAnim(name);
    const platform::engine::ArmaturePtr armature = platform::engine::Armature::create(name);
    if (!armature) return;
    const ui::WidgetPtr topBar = screen().at("top_bar");
    // Without a top bar the place is measured from the screen's top left corner.
    const double left = topBar ? topBar->boundingBox().x : 0;
    const double top = topBar ? topBar->boundingBox().y + topBar->boundingBox().height
                              : globals::state().Screen.height;
    const auto layer = ui::Layout::create("enter_effect");
    layer->setContentSize(100, 100);
    layer->setAnchorPoint(0.5, 0.5);
    layer->setPosition(left + kEffectRight, top - kEffectDown);
    layer->setTouchEnabled(false);
    s.this_->addChild(layer, 1000);
    // The middle of the layer, which is 100 by 100.
    armature->setPosition(50, 50);
    armature->setScale(kEffectScale);
    armature->getAnimation().setSpeedScale(1);
    layer->addChild(armature);
    // A VIP effect plays while the layer slides in. A guard's waits until the layer has arrived
    // and is started in the callback below.
    if (!guard) armature->getAnimation().playWithIndex(0);
    // The layer owns the armature and the action runs on the layer, so the callback holds it
    // weakly instead of keeping it alive.
    const std::weak_ptr<platform::engine::Armature> weakArmature = armature;
    layer->runAction(action::sequence(
        {action::easeOut(action::moveBy(1, {-kEffectSlide, 0}), 2),
         action::callFunc([guard, weakArmature](const NodePtr& node, platform::engine::Action&) {
             const auto held = weakArmature.lock();
             // A VIP layer leaves straight away, about 3 s in all: slide, hold, slide. A guard's
             // layer whose armature is gone takes the same way, since no animation end would ever
             // send it off.
             if (!guard || !held) {
                 leaveLater(node);
                 return;
             }
             // The handler lives in the armature, which is a child of this layer. A strong pointer
             // would tie the two into a cycle.
             const std::weak_ptr<platform::engine::Node> weakLayer = node;
             held->getAnimation().setMovementEventCallFunc(
                 [weakLayer](platform::engine::Armature& played,
                             platform::engine::MovementEventType type, const std::string&) {
                     if (type != platform::engine::MovementEventType::Complete) return;
                     // Back to the first frame and still, so the layer holds and leaves with a
                     // resting picture.
                     played.getAnimation().gotoAndPause(0);
                     if (const auto layerHeld = weakLayer.lock()) leaveLater(layerHeld);
                 });
             // Started after the handler is set, so that the end of the animation cannot be
             // missed.
             held->getAnimation().playWithIndex(0, 0);
         })}));
}

// ---- Gifts -----------------------------------------------------------------------------------------

void onPresentMessage(const std::vector<Json>& args) {
    if (args.empty() || !args[0].is_object()) return;
    const Json& gift = args[0];
    const auto* item = common::template_::gamedata::row("item", wholeField(gift, "giftId"));
    // An unknown gift is still announced, with an empty name: "【Ann】送出 x3".
    const std::string giftName = item ? item->text("name") : std::string();
    addMessage(Json{{"isSystem", true},
                    {"type", "gift"},
                    {"context", "【" + textField(gift, "charName") + "】送出 " + giftName + "x" +
                                    std::to_string(wholeField(gift, "num"))}});
}

void onChangeDear(const std::vector<Json>& args) {
    ChatPage& c = chatPage();
    if (args.empty() || !args[0].is_object()) return;
    const Json& gift = args[0];
    // Counts when the gift went to the player held in chatPlayerInfo and that player's intimacy is
    // already known; gifts to others change nothing here.
    if (!c.chatPlayerInfo || !c.chatPlayerInfo->dear ||
        wholeField(gift, "targetCharId") != c.chatPlayerInfo->charId)
        return;
    const auto* item = common::template_::gamedata::row("item", wholeField(gift, "giftId"));
    const double factor = isGuard(wholeField(gift, "charId")) ? 1.2 : 1;
    // A gift worth 2, sent twice by a guard, gives 2 × 2 × 1.2 = 4.8, and 4 is added after
    // rounding down. An unknown gift adds 0.
    const double added = static_cast<double>(item ? item->integer("dear") : 0) *
                         static_cast<double>(wholeField(gift, "num")) * factor;
    // A hair above the product: 5 × 3 × 1.2 is 17.999… in binary.
    *c.chatPlayerInfo->dear += static_cast<std::int64_t>(std::floor(added + 1e-9));
    // Reaching the needed value exactly is enough. The test runs after every counted gift, so the
    // button is also refreshed by gifts beyond that point.
    if (*c.chatPlayerInfo->dear >= c.chatPlayerInfo->needIntimate) {
        c.canRecruit = true;
        showButton();
    }
    logic::event::pushEvent("PHOTO_ALBUM_DEAR_CHANGE");
    checkAlbumWithDear(true);
}

void onSetTitleSucceed(const std::vector<Json>&) { showButton(); }

// ---- The line menu ---------------------------------------------------------------------------------

void showChatTypeLayout(bool flag, const NodePtr& headIco, const Json& data) {
    ChatPage& c = chatPage();
    const ui::WidgetPtr menu = screen().at("chat_type_layout");
    if (!menu) return;
    if (!flag) {
        // Closing moves the menu aside and keeps selectedCharData; onPk relies on that, as it
        // closes the menu before reading the line.
        menu->setPosition(kAside, menu->position().y);
        return;
    }
    // The player's own lines open no menu, since its actions are aimed at somebody else. An
    // already open menu stays where it is.
    if (!headIco || wholeField(data, "charId") == me()) return;
    // The name sits inside a scrolling list and the menu elsewhere, so the place goes through
    // world coordinates and back into those of the menu's parent.
    const platform::engine::Rect name = headIco->worldBounds();
    const platform::engine::Rect origin =
        menu->parent() ? menu->parent()->worldBounds() : platform::engine::Rect{};
    // The label stands on its top left corner: its world position is its top.
    const double x = name.x + name.width - origin.x;
    // For a name at world x 120, 80 wide, with the parent at 20, the menu stands at 180. With a
    // bottom at 500, a height of 30 and the parent at 0 it stands at 430, which is 100 below the
    // name's top.
    const double y = name.y + name.height - 100 - origin.y;
    menu->setPosition(x, y);
    menu->setVisible(true);
    c.selectedCharData = data;
}

void closeLineMenu() { showChatTypeLayout(false); }

namespace {

// The box's text and placeholder: the menu's line's name and mark.
void fillInput(const std::string& text) {
    ChatPage& c = chatPage();
    if (!c.textInput) return;
    c.textInput->setText(text);
    // The placeholder repeats the text, so the name still shows after the player has emptied the
    // box.
    c.textInput->setPlaceHolder(text);
}

}  // namespace

void onAite() {
    ChatPage& c = chatPage();
    if (!c.selectedCharData) return;
    // A copy, so the calls that follow cannot change the line under it.
    const Json line = *c.selectedCharData;
    onFloatChat();
    closeLineMenu();
    // The "@" form is the one drawPublicLine recognises when the line comes back. The box is
    // filled after the chat bar has been opened.
    fillInput(textField(line, "charName") + "@");
}

void onPm() {
    ChatPage& c = chatPage();
    if (!c.selectedCharData) return;
    const Json line = *c.selectedCharData;
    onFloatChat();
    closeLineMenu();
    const std::string name = textField(line, "charName");
    // The slash is what onSend splits on to tell a private line from a public one.
    fillInput(name + "/");
    // Keeps the id beside the name, so targetOf can answer from here and needs no search of the
    // room, as long as the box still holds this name.
    c.privateTarget = PrivateTarget{wholeField(line, "charId"), name};
    changeSelectedChatScroll(2);
}

void onPk() {
    ChatPage& c = chatPage();
    closeLineMenu();
    // The selected line survives the closing above. If no line was ever picked, the menu closes
    // and no duel starts.
    if (!c.selectedCharData) return;
    logic::roomAction::startPK(roomId(), logic::userdata::data().mainTeamId,
                               wholeField(*c.selectedCharData, "charId"));
}

void onScrollTouched(const std::string& event) {
    // The menu does not move with the lines, so it goes as soon as a list is touched and before it
    // can scroll away from its name.
    if (event == "pushDown") closeLineMenu();
}

// ---- The player card -------------------------------------------------------------------------------

void showPlayerInfo(std::int64_t charId) {
    if (!isOpen()) return;
    // The own card needs no request; its record is at hand locally.
    if (charId == me()) {
        openFullCard(roleinfo2::getRoleInfoByIndex());
        return;
    }
    screen().life.requestSummary(charId, onGetSimpleUserInfo);
}

void onGetSimpleUserInfo(const std::optional<Json>& summary) {
    // A failed request or an answer after the scene has closed opens nothing.
    if (!summary || !summary->is_object() || !isOpen()) return;
    Json record = *summary;
    // The card gets the player's id under this key as well; a summary without charId gives 0.
    record["masterId"] = record.value("charId", Json(0));
    const std::int64_t charId = wholeField(record, "charId");
    // A room has its owner's id. In somebody else's room the full card opens directly, while the
    // owner first gets the small card with the guest button.
    if (me() != roomId()) {
        openFullCard(record);
        return;
    }
    // Looks the guest list up anew on each call, once for the button's caption and again when the
    // button is pressed, so the command follows the list as it is at that moment.
    const auto isGuest = [charId] {
        const logic::userdata::CurrentRoom* current = room();
        return current && current->guestList && current->guestList->count(charId) > 0;
    };
    roleSimpleInfo::Buttons buttons;
    buttons.name1 = isGuest() ? "取消嘉宾" : "设置嘉宾";
    buttons.name2 = "查看详细";
    buttons.func1 = [charId, isGuest] {
        logic::roomAction::send(roomId(), isGuest() ? "removeGuest" : "inviteGuest",
                                Json::array({charId}));
    };
    // Captures its own copy of the record, because the button may be pressed long after this
    // function has returned.
    buttons.func2 = [record] { openFullCard(record); };
    roleinfo2::Opener opener;
    opener.onCloseRoleInfo = onCloseRoleInfo;
    roleSimpleInfo::create(record, 2, std::move(buttons), std::any(opener));
}

// ---- The media feed, hooks and the parts still to come ----------------------------------------------

void initTopChatList() {}
// Nothing to redraw in the room; noted in the log, where the gift handler's tests see the call.
void updateCharRankList() { stubModule::record(state().log, "updateCharRankList", {}); }
void onCloseRoleInfo() {}
void onClosePlayerInfo() {}

void addTopMessage(const logic::userdata::TopChatRow& row) {
    stubModule::record(state().log, "addTopMessage",
                       {Json{{"charName", row.charName}, {"type", row.type}, {"charId", row.charId},
                             {"fileName", row.fileName}}});
}
void checkAlbumWithDear(bool) {}

// ---- Teardown --------------------------------------------------------------------------------------

void forgetLists() {
    // Lets go of the widgets and leaves messageList and clubPmList as they are; the next
    // initChatList builds the lists from them again. A message arriving in between finds lineObjs
    // shorter than the store, and addMessageToCache fills the gap with nulls.
    ChatPage& c = chatPage();
    c.scroll.reset();
    c.privateScroll.reset();
    c.lineObjs.clear();
    c.bottomRender2.reset();
    c.bottomRender3.reset();
}

void clearPartState() {
    // Sets the page back to the public tab with nothing unread or selected. The entry flag is left
    // out on purpose of counting once, and the input box has its own removal.
    ChatPage& c = chatPage();
    c.addMsgFinish = false;
    c.currentChatType = 1;
    c.privateUncheckCnt = 0;
    c.selectedCharData.reset();
    c.chatPlayerInfo.reset();
    c.canRecruit = false;
    c.privateTarget.reset();
}

void unloadAnimations() {
    ChatPage& c = chatPage();
    // Pairs with the loading in playUserEnterEffect. Clearing the set afterwards makes the next
    // entry load its animation again.
    for (const std::string& name : c.userEnterEffectHash) tool::unLoadAnim(name);
    c.userEnterEffectHash.clear();
}

namespace {
// Replaces the whole record, including the entry flag and the recorded places that the teardown
// functions above leave alone.
void resetPage() { chatPage() = ChatPage{}; }
TAVO_RESET(resetPage);
}  // namespace

}  // namespace scene::chat
