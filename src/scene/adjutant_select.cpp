// The blessing role picker; see adjutant_select.h.
#include "scene/adjutant_select.h"

#include <utility>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/role.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/resets.h"
#include "scene/backList.h"
#include "scene/badgeRecord.h"
#include "scene/coupePveConfirm.h"
#include "scene/main.h"
#include "scene/team2.h"
#include "scene/teamConfirm.h"
#include "scene/teamGroup2.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"
#include "scene/tool_utils.h"

namespace scene::adjutant_select {
namespace {

namespace core = common::system::core;
namespace gd = common::template_::gamedata;
namespace iface = logic::interface;
namespace of = guide::openFunction;
namespace roleData = common::template_::data::role;
using common::template_::templateRow;
using common::template_::wholeNumber;
using logic::userdata::data;
using tool::WidgetDesc;

constexpr const char* kHeadMask = "tvUI/mask.png";
constexpr double kHeadSize = 106;
// Both corrections go onto the background's own height, the raise before the scroll list is built
// and the cut after it: a background 600 high is 628 while the list is made and ends at 608.
constexpr double kListTopRaise = 28;
constexpr double kListShorter = 20;
constexpr double kSlide = 1000;
constexpr double kBarDrop = 200;
// The length of the list's and the bar's moves, and also the delay after which onExit runs its
// end, so the two stay in step.
constexpr double kEffectTime = 0.3;
constexpr double kCardFadeTime = 0.6;
constexpr double kWishLineY = 20;
// Distance per tick, not per second: the speed of a wish line is this over kMarqueeInterval.
constexpr double kMarqueeStepX = 2;
constexpr int kTeamGuide = 2;  // the team pages' trigger

// One object for the whole run: the back button, the entry made in create and the removals all
// name this same handler.
const backList::backHandler& backHandler() {
    static const backList::backHandler handler =
        backList::makeHandler([](const backList::TouchArgs& args) { onBack(args.event); });
    return handler;
}

// Looks a node up by its path in the loaded tree. Gives null while the picker is closed, so
// callers test the result and not the state.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

// A null parent, a missing node and a node that is no widget all give null, so lookups can be
// chained, as buildRows does from the body to the frame to the strip.
ui::WidgetPtr child(const NodePtr& parent, std::string_view name) {
    return parent ? std::dynamic_pointer_cast<ui::Widget>(parent->childByName(name)) : nullptr;
}

void setText(const ui::WidgetPtr& label, const std::string& text) {
    if (label) label->setText(text);
}

// The pointer leads into the player's role list itself. Copy the record before calling anything
// that may change that list, as onBody does.
const Json* heldRole(std::int64_t charId) {
    const auto& roles = data().RoleList;
    const auto found = roles.find(charId);
    return found == roles.end() ? nullptr : &found->second;
}

void pushStep(std::int64_t step) {
    logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
}

// The pointer form of any_cast gives null for another held type instead of throwing. Modules are
// compared by address, so the host must have been passed as a plain, non-const module pointer.
bool isModule(const std::any& host, const sceneManager::SubWidgetModule& module) {
    const auto* pointer = std::any_cast<sceneManager::SubWidgetModule*>(&host);
    return pointer && *pointer == &module;
}

// A Host answers by its own flag; among plain modules only team2 counts as a hub. In a hub a tap
// on a row's body opens the role's card and picks nothing.
bool hostIsTeamHub() {
    const std::any& host = state().parentModule;
    if (const Host* own = std::any_cast<Host>(&host)) return own->isTeamHub;
    return isModule(host, team2::subWidget());
}

// The host's own close of its child. A host the picker does not know gets the picker closed in
// place (printed), so that the player is never left in it.
void closeByHost() {
    // A copy, because the host's close may come round to exit, which clears state().parentModule;
    // `own` and the function being called would go with it.
    const std::any host = state().parentModule;
    // A Host without a close function falls through: it is no module pointer, so each test below
    // fails and the picker closes itself.
    if (const Host* own = std::any_cast<Host>(&host); own && own->createSubWidgetNone) {
        own->createSubWidgetNone();
        return;
    }
    if (isModule(host, team2::subWidget())) {
        team2::createSubWidget(nullptr);
        return;
    }
    if (isModule(host, coupePveConfirm::subWidget())) {
        coupePveConfirm::createSubWidget(nullptr);
        return;
    }
    if (isModule(host, teamConfirm::subWidget())) {
        teamConfirm::createSubWidget(nullptr);
        return;
    }
    if (isModule(host, teamGroup2::subWidget())) {
        teamGroup2::createSubWidget(nullptr);
        return;
    }
    core::print("adjutant_select: the host cannot close the picker; it closes itself");
    // The exit comes only after the leaving effect, so the pick event is still sent by onExit's
    // end before exit clears the pick.
    onExit([] { exit(); });
}

// The names here are the paths that at() and create ask for later, such as
// list_bg/scroll_bg/scroll_bar; a rename must be made in both places. `tmp` is the pattern that
// buildRows clones for each row.
WidgetDesc tree() {
    WidgetDesc top = WidgetDesc::of("ImageView");
    top.add("back_btn", WidgetDesc::of("Button").func(backHandler()).effect("system_02"))
        .add("guide_btn", WidgetDesc::of("Button").func(backList::makeHandler(
                              [](const backList::TouchArgs& args) { onGuide(args.event); })))
        .add("label", WidgetDesc::of("Label"));
    WidgetDesc scrollBg = WidgetDesc::of("ImageView");
    scrollBg.add("scroll_bar", WidgetDesc::of("ImageView"));
    WidgetDesc list = WidgetDesc::of("Layout");
    list.add("scroll", WidgetDesc::of("ScrollView")).add("scroll_bg", scrollBg);
    WidgetDesc root = WidgetDesc::root();
    root.add("topBar", top).add("list_bg", list).add("tmp", WidgetDesc::of("Layout"));
    root._mainFullSize = true;
    root._mainSub = true;
    return root;
}

// ---- Rows ---------------------------------------------------------------------------------------

// The intimacy level of a role's `dear`.
std::int64_t dearLevel(const Json& role) {
    return logic::countLv::getOpenSlotFromDear(badgeRecord::whole(role, "dear")).lv;
}

// The name of the single buff of the role's template ("" when the buff or its name is missing);
// nothing for a template without one.
std::optional<std::string> buffName(const Json& role) {
    const common::template_::Table* roles = gd::table("role");
    const templateRow* row =
        roles ? roleData::templateOf(*roles, badgeRecord::whole(role, "tid"), true) : nullptr;
    if (!row) return std::nullopt;
    const std::int64_t buff = row->integer("singleBuff");
    if (buff == 0) return std::nullopt;
    const templateRow* buffRow = gd::row("buff", buff);
    return buffRow ? buffRow->text("name") : std::string();
}

// Clearing the timer's id matters as much as the cancel: startMarquee takes a row with an id for
// one already moving and leaves it alone.
void stopMarquee(Row& row) {
    if (row.marquee) state().life.timers.cancel(*row.marquee);
    row.marquee.reset();
}

// The wish line: an icon and a name label per opened wish slot, left to right on the line's
// middle; the strip is as wide as the line.
void buildWishLine(Row& row, const Json& role) {
    if (!row.strip) return;
    row.strip->removeAllChildren();
    // The earlier marquee may have left the strip anywhere along its way; a refilled line starts
    // again from the left edge.
    row.strip->setPosition(0, row.strip->position().y);
    // `x` is where the next piece starts, `end` the right edge of the last label. They differ by
    // the gap, which must not count towards the width.
    double x = 0;
    double end = 0;
    const Json wishes = role.is_object() ? role.value("equipList", Json()) : Json();
    if (wishes.is_array()) {
        for (std::size_t i = 0; i < 4 && i < wishes.size(); ++i) {
            const Json& wish = wishes[i];
            if (!wish.is_object()) continue;
            // A slot without a whole `tid` or without a template row takes no room in the line.
            // The node names still carry the slot's number, so icon_3 may stand second.
            const auto tid = wholeNumber(wish.value("tid", Json()));
            const templateRow* template_ = tid ? gd::row("wish", *tid) : nullptr;
            if (!template_) continue;
            const std::string picture = "item/icon_type_" + template_->text("res") + ".png";
            const auto icon = ui::ImageView::create(picture, "icon_" + std::to_string(i + 1));
            icon->setAnchorPoint(0, 0.5);
            icon->setPosition(x, kWishLineY);
            row.strip->addChild(icon);
            x += icon->contentSize().width * icon->scaleX();
            const auto label = ui::Label::create(
                template_->text("name") + " Lv" +
                    std::to_string(wholeNumber(wish.value("lv", Json())).value_or(0)),
                kWishFontSize, "name_" + std::to_string(i + 1));
            label->setAnchorPoint(0, 0.5);
            label->setPosition(x, kWishLineY);
            row.strip->addChild(label);
            x += label->contentSize().width;
            // With an icon 30 wide and a label 70 wide, `end` is 100 and the next wish starts at
            // 100 + kWishGap. If no wish follows, the strip is 100 wide.
            end = x;
            x += kWishGap;
        }
    }
    // With no wish shown the width is 0, which startMarquee never finds wider than the frame. The
    // height stays that of the layout.
    row.strip->setContentSize(end, row.strip->contentSize().height);
}

// Finds the row through itemList, so the row must be entered there before it is filled. The
// strip's width must already be set by buildWishLine, as it decides whether the line moves.
void startMarquee(std::int64_t charId) {
    auto found = state().itemList.find(charId);
    if (found == state().itemList.end()) return;
    Row& row = found->second;
    if (row.marquee || !row.strip || !row.frame) return;
    // A line that fits its frame stands still.
    if (row.strip->contentSize().width <= row.frame->contentSize().width) return;
    // The timer holds the widgets weakly, so it does not keep a removed row alive; a tick that
    // finds either one gone does nothing.
    std::weak_ptr<ui::Widget> strip = row.strip;
    std::weak_ptr<ui::Widget> frame = row.frame;
    row.marquee = state().life.every(
        [strip, frame](double) {
            const auto s = strip.lock();
            const auto f = frame.lock();
            if (!s || !f || !isOpen()) return;
            s->setPosition(marqueeStep(s->position().x, s->contentSize().width,
                                       f->contentSize().width),
                           s->position().y);
        },
        kMarqueeInterval);
}

// Serves both the first fill and each refresh, so every step replaces what an earlier fill left.
// The touch handlers keep only the charId and look the role up when tapped, so they do not act on
// an old record.
void fillRow(Row& row, const Json& role) {
    const std::int64_t charId = badgeRecord::whole(role, "charId");
    // create hides the pattern before the rows are cloned from it, so each row is shown
    // explicitly.
    row.item->setVisible(true);
    // The head goes into a holder of its own, so that a refresh drops a picture still loading
    // for the row's earlier fill with it.
    if (const ui::WidgetPtr area = child(row.item, "layout")) {
        if (const auto old = area->childByName("head_holder")) old->removeFromParent();
        const auto holder = ui::Widget::create(platform::engine::NodeKind::Widget, "head_holder");
        area->addChild(holder);
        const auto size = area->contentSize();
        tool::loadMaskHead(charId, state().life.listeners, holder,
                           {size.width / 2, size.height / 2}, false, {kHeadSize, kHeadSize},
                           badgeRecord::whole(role, "sex"), {}, kHeadMask);
    }
    if (const ui::WidgetPtr touch = child(row.item, "touch")) {
        touch->setTouchEnabled(true);
        touch->addTouchEventListener([charId](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) onHead(charId);
        });
    }
    const ui::WidgetPtr body = child(row.item, "Image_adjutant");
    if (body) {
        body->setTouchEnabled(true);
        body->addTouchEventListener([charId](ui::TouchEvent event, const ui::Touch&) {
            if (event == ui::TouchEvent::releaseUp) onBody(charId);
        });
        setText(child(body, "Label_name"), role.is_object() ? role.value("name", "") : "");
        const std::string level = "DearLv." + std::to_string(dearLevel(role));
        setText(child(body, "lab_lv"), level);
        setText(child(body, "shadow"), level);
        // No buff at all leaves the label as the layout has it, or as the last fill set it; a buff
        // whose row is missing gives an empty name and blanks the label.
        if (const auto name = buffName(role)) setText(child(body, "label"), *name);
    }
    // The order counts: the old timer must go first or startMarquee returns early, and the line
    // must be rebuilt before the start so that the new width is the one compared with the frame.
    stopMarquee(row);
    buildWishLine(row, role);
    startMarquee(charId);
}

void buildRows() {
    State& s = state();
    if (s.list) s.list->clear();
    // The timers' ids live in the rows, so they are cancelled before the rows are dropped;
    // afterwards nothing could name them.
    for (auto& [charId, row] : s.itemList) stopMarquee(row);
    s.itemList.clear();
    const ui::WidgetPtr tmp = at("tmp");
    if (!tmp || !s.list) return;
    for (const auto& [charId, role] : data().RoleList) {
        Row row;
        row.item = tmp->clone();
        row.item->setName("role_" + std::to_string(charId));
        const ui::WidgetPtr body = child(row.item, "Image_adjutant");
        // Two nested nodes share the name `layout`: the outer one is the frame the wish line is
        // seen against, the inner one the strip that moves.
        row.frame = child(body, "layout");
        row.strip = child(row.frame, "layout");
        // Entered before it is filled, because startMarquee looks the row up by charId. `row` is
        // moved from here, so only `entered` may be used below.
        Row& entered = s.itemList[charId] = std::move(row);
        fillRow(entered, role);
        s.list->pushItem(entered.item);
    }
}

// The unlock marks on the first row only.
void checkUnlockMarks() {
    State& s = state();
    if (s.itemList.empty()) return;
    const Row& first = s.itemList.begin()->second;
    of::checkOptions head;
    head.fx = 53;
    head.fy = 53;
    of::checkAndShowFunction(kHeadStep, child(first.item, "touch"), head);
    of::checkOptions choose;
    choose.fx = 304;
    choose.fy = 75;
    of::checkAndShowFunction(kChooseStep, first.item, choose);
}

// The caller must have checked isOpen, as this_ is used untested. The record is fetched first, so
// an unknown role leaves the picker visible. The card goes onto the picker's parent because the
// picker itself is hidden until onCloseRoleInfo.
void openCard(std::int64_t charId) {
    State& s = state();
    const Json record = getRoleInfoByIndex(charId);
    if (record.is_null()) return;
    s.this_->setVisible(false);
    s.cardOpen = true;
    roleinfo2::create(s.parent, record, opener(), false);
}

// The two-player team takes the pick as its first blessing role when it has none, at once.
void fillCoupeTeam(const Json& role) {
    // Only the first place of the role list decides: a missing team, an empty list or a leading 0
    // all count as having no blessing role.
    auto& teams = data().newTeamList;
    const auto coupe = teams.find(kCoupeTeam);
    const Json roles = coupe == teams.end() || !coupe->second.is_object()
                           ? Json()
                           : coupe->second.value("roleList", Json());
    const bool hasRole = roles.is_array() && !roles.empty() &&
                         wholeNumber(roles[0]).value_or(0) != 0;
    if (hasRole) return;
    // The update carries badges and roles together. The badges are taken from the main team, and
    // without a list of them nothing is sent.
    const auto main = teams.find(data().mainTeamId);
    const Json badges = main == teams.end() || !main->second.is_object()
                            ? Json()
                            : main->second.value("badgeList", Json());
    if (!badges.is_array()) {
        core::print("adjutant_select: the main team", data().mainTeamId,
                    "has no badge list; the two-player team keeps no blessing role");
        return;
    }
    core::call(iface::literal::updateTeam, kCoupeTeam, badges,
               Json::array({badgeRecord::whole(role, "charId"), 0}));
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

// Moves left until the strip has wholly left the frame, then re-enters at the right edge. For a
// strip 300 wide in a frame of 200, x runs 0, -2, and so on to -300 and -302; the next step gives
// 200, then 198.
double marqueeStep(double x, double stripWidth, double frameWidth) {
    if (x >= -stripWidth && x <= frameWidth) return x - kMarqueeStepX;
    return frameWidth;
}

// Builds the picker hidden; onEnter shows it. Gives null when the layout does not load, and isOpen
// then stays false, so the other entry points do nothing to the screen.
NodePtr create(const NodePtr& parent, const std::any& parentModule,
               std::optional<double> sizeAdd2) {
    State& s = state();
    if (isOpen()) {
        // The host has set selfId for this opening; the close of the earlier one keeps it.
        const Json selfId = s.selfId;
        exit();
        s.selfId = selfId;
    }
    s.parent = parent;
    s.parentModule = parentModule;
    s.sizeAdd2 = sizeAdd2.value_or(0);
    s.selectRole = nullptr;
    s.cardOpen = false;
    // Cleared here and not in exit, so each opening may send its pick event once.
    s.pickSent = false;
    s.widget = tree();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent, kZOrder);
    if (!s.this_) {
        core::print("adjutant_select: the layout did not load; nothing opened");
        return nullptr;
    }
    s.life.attach(s.this_);
    s.this_->setVisible(false);
    if (const ui::WidgetPtr tmp = at("tmp")) tmp->setVisible(false);
    const ui::WidgetPtr listBg = at("list_bg");
    if (listBg) {
        // Pinned to the lower left, reaching 28 higher.
        const auto size = listBg->contentSize();
        listBg->setAnchorPoint(0, 0);
        listBg->setPosition(0, 0);
        listBg->setContentSize(size.width, size.height + kListTopRaise);
    }
    const auto view = kit::needAs<ui::ScrollView>(s.widget, "list_bg/scroll");
    if (view) {
        s.list = widget::scrollList::create(view, at("list_bg/scroll_bg/scroll_bar"),
                                            at("list_bg/scroll_bg"), kRowPitch,
                                            view->contentSize().width / 2,
                                            widget::scrollList::OffsetHeight{true});
        s.list->setIsOutDisplayEnabled(true);
    }
    // Shifts the whole picker up by the offset, or down when it is negative.
    if (s.sizeAdd2 != 0)
        s.this_->setPosition(s.this_->position().x, s.this_->position().y + s.sizeAdd2);
    if (listBg) {
        const auto size = listBg->contentSize();
        listBg->setContentSize(size.width, size.height - kListShorter);
    }
    backList::setBackScene(backHandler());
    // Needs the loaded `tmp` and the scroll list from above, and must come before the first
    // checkUnlockMarks, which does nothing without a row.
    buildRows();
    s.life.listen(kWishEvent, [](const std::vector<Json>& args) {
        if (args.empty()) return;
        if (const auto charId = wholeNumber(args[0])) refreshRow(*charId);
    });
    s.life.listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkUnlockMarks(); });
    checkUnlockMarks();
    subWidget().this_ = s.this_;
    return s.this_;
}

// `func` is called even when nothing is open, so a host waiting for the entrance goes on. With a
// list background it is handed to the slide instead.
void onEnter(std::function<void()> func) {
    State& s = state();
    if (!isOpen()) {
        if (func) func();
        return;
    }
    main::hideTabPanel();
    if (data().isInRoomGame) {
        main::hideTopPanel();
        main::hideBottomPanel();
    } else {
        main::showTopPanel();
        main::showBottomPanel();
    }
    s.this_->setVisible(true);
    tool::setBackButtonAndEnter(at("topBar"), at("topBar/label"));
    if (const ui::WidgetPtr listBg = at("list_bg")) {
        tool::createEnterEffect(listBg, {0, -kSlide, false, true}, kEffectTime, std::move(func));
    } else if (func) {
        func();
    }
}

// When the picker is open, `func` waits for kEffectTime; when it is closed, `func` runs at once.
void onExit(std::function<void()> func) {
    if (!isOpen()) {
        if (func) func();
        return;
    }
    const ui::WidgetPtr bar = at("topBar");
    if (const ui::WidgetPtr listBg = at("list_bg"))
        tool::createExitEffect(listBg, {0, -kSlide, false, true}, kEffectTime);
    auto done = [func = std::move(func)] {
        State& st = state();
        // If the picker was closed in the meantime, neither the pick nor `func` goes out from
        // here.
        if (!isOpen()) return;
        st.this_->setVisible(false);
        // The host hears of the pick only now, once the picker is out of the way; once per
        // opening, however often the host asks for the exit.
        if (!st.pickSent) {
            st.pickSent = true;
            // The event carries null when the player left without picking. It must precede `func`,
            // which may call exit and so clear selectRole.
            logic::event::pushEvent(kPickEvent, {st.selectRole});
        }
        if (func) func();
    };
    if (bar) tool::createExitEffect(bar, {0, -kBarDrop, true, false}, kEffectTime);
    // The end is timed apart from the bar's move: a bar still landing from its entrance stops
    // its own actions when it lands, and the close must not wait on a move that never ends.
    state().life.once(std::move(done), kEffectTime);
}

void exit() {
    State& s = state();
    backList::removeList(backHandler());
    for (auto& [charId, row] : s.itemList) stopMarquee(row);
    s.itemList.clear();
    s.life.exit();
    if (s.this_) {
        s.this_->stopAllActions();
        s.this_->removeFromParent();
    }
    tool::cleanWidgetRef(s.widget);
    s.list.reset();
    s.this_.reset();
    subWidget().this_.reset();
    s.parent.reset();
    s.parentModule.reset();
    s.selectRole = nullptr;
    s.cardOpen = false;
    // The host sets this before an opening, so it must not outlast the close; create saves it
    // around its own call of exit.
    s.selfId = 0;
}

void onBack(const std::string& event) {
    if (event != "releaseUp" || !isOpen()) return;
    // Removed now rather than left to exit, which in the picker's own fallback close comes only
    // after the leaving effect.
    backList::removeList(backHandler());
    closeByHost();
}

void onGuide(const std::string& event) {
    if (event != "releaseUp") return;
    guide::core::checkAndOpenGuide(kTeamGuide, {}, true);
}

// While a card is open further taps are ignored, so no second card is stacked on the first.
void onHead(std::int64_t charId) {
    if (!isOpen() || state().cardOpen) return;
    pushStep(kHeadStep);
    openCard(charId);
}

// A tap has three outcomes: in a hub it opens the card, before the kRoleInfoClip guide is finished
// it counts as a tap on the head, and otherwise it picks the role. A pick already made blocks
// further taps while the picker slides out.
void onBody(std::int64_t charId) {
    State& s = state();
    if (!isOpen() || s.cardOpen || !s.selectRole.is_null()) return;
    if (hostIsTeamHub()) {
        openCard(charId);
        return;
    }
    if (!of::isGuideFinished(kRoleInfoClip)) {
        onHead(charId);
        return;
    }
    const Json* role = heldRole(charId);
    if (!role) return;
    // Set before closeByHost, because the end of onExit reads the pick from the state.
    s.selectRole = *role;
    // Kept apart from the state and the role list, since the host's close may clear selectRole
    // before fillCoupeTeam needs the record.
    const Json picked = *role;
    // Off the back-key stack at once: from here the back key belongs to the host.
    backList::removeList(backHandler());
    closeByHost();
    fillCoupeTeam(picked);
    pushStep(kChooseStep);
}

// Gives the card its record in one of two shapes: the player's own from UserInfo, or a held role's
// with needGetSimpleUserInfo set. Any other charId gives null, on which openCard stops. 0 is never
// taken for the player.
Json getRoleInfoByIndex(std::int64_t charId) {
    const auto& info = data().UserInfo;
    if (charId != 0 && charId == info.id()) {
        Json record = {{"index", charId}, {"roleTid", info.tid()}, {"isLogin", 1},
                       {"badgeTid", 0}};
        for (const char* key : {"activeExp", "fansCount", "believer", "roomId", "sign", "sex",
                                "createTime", "recruitOpen", "voiceFile"}) {
            // Only fields that UserInfo has are copied; the others stay absent instead of becoming
            // null.
            if (info.has(key)) record[key] = info.record.at(key);
        }
        return record;
    }
    const Json* role = heldRole(charId);
    if (!role) return nullptr;
    return Json{{"index", charId},
                {"roleTid", badgeRecord::whole(*role, "tid")},
                {"roleId", role->value("id", Json())},
                {"masterId", charId},
                {"charId", charId},
                {"needGetSimpleUserInfo", true},
                {"badgeTid", 0}};
}

void onCloseRoleInfo() {
    State& s = state();
    if (!isOpen()) return;
    // Undoes openCard. Without this the rows would go on ignoring every tap.
    s.cardOpen = false;
    main::showTopPanel();
    main::showBottomPanel();
    main::hideTabPanel();
    s.this_->setVisible(true);
    // Made fully transparent after being shown, so that the fade starts from nothing.
    s.this_->setOpacity(0);
    tool::createEffect(tool::Effect::fadeIn, kit::effect().time(kCardFadeTime), s.this_);
}

roleinfo2::Opener opener() {
    roleinfo2::Opener o;
    o.onCloseRoleInfo = [] { onCloseRoleInfo(); };
    return o;
}

// Updates an existing row only: a charId with no row, or one no longer held, is ignored, and no
// row is added for a role gained while the picker is open.
void refreshRow(std::int64_t charId) {
    State& s = state();
    if (!isOpen()) return;
    const auto found = s.itemList.find(charId);
    const Json* role = heldRole(charId);
    if (found == s.itemList.end() || !role) return;
    fillRow(found->second, *role);
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    // The functions are set on the first call only. `this_` is not among them: create sets it and
    // exit clears it.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& host,
                           const std::vector<std::any>& args) {
            // The offset may come as a double or as an int, which are different types to std::any,
            // so both are tried; an int 40 becomes 40.0. With neither, create uses 0.
            std::optional<double> offset = kit::argAt<double>(args, 0);
            if (!offset) {
                if (const auto whole = kit::argAt<int>(args, 0)) offset = *whole;
            }
            return create(parent, host, offset);
        };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
        module.setTouchEnabled = [](bool flag) {
            if (const auto root = std::dynamic_pointer_cast<ui::Widget>(state().this_))
                root->setTouchEnabled(flag);
        };
    }
    return module;
}

// Works whether or not the picker is open, so it can run before and after each test.
void reset() {
    exit();
    state().selfId = 0;
}

// Registered with order 0, so it runs ahead of any late reset of the same library.
TAVO_RESET(reset);

}  // namespace scene::adjutant_select
