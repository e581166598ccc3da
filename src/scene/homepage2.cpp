/*
 * Runs the hub's home page: it fits the layout to the screen height, builds one swipeable page for
 * each usable badge in the main team, shows counts on the buttons, slides the parts in and sends
 * button presses on to other screens. Everything works on the one state(), whose root this_
 * doubles as the open flag and tells one opening from the next for delayed steps. create lays out,
 * records resting places, fills the page and subscribes to events, and those events rerun the same
 * build and refresh functions. onEnter relies on those resting places, so it has an effect only
 * after create. exit stops the timers, the query and the running actions before it lets go of the
 * nodes.
 */
#include "scene/homepage2.h"

#include <algorithm>

#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/data/quest.h"
#include "common/template/gamedata.h"
#include "common/template/listtext.h"
#include "scene/guide/openFunction.h"
#include "logic/event.h"
#include "logic/http.h"
#include "logic/interface.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "platform/engine/random.h"
#include "platform/resets.h"
#include "scene/arenaRankList.h"
#include "scene/backList.h"
#include "scene/badge_info.h"
#include "scene/bigCity.h"
#include "scene/main.h"
#include "scene/pushlist.h"
#include "scene/random.h"
#include "scene/tool_utils.h"

namespace scene::homepage2 {
namespace {

namespace core = common::system::core;
namespace ui = platform::engine::ui;
namespace action = platform::engine::action;
namespace quest = common::template_::data::quest;
namespace listtext = common::template_::listtext;
using common::template_::templateRow;
using common::template_::wholeNumber;
using logic::userdata::data;
using platform::engine::ActionPtr;
using platform::engine::Vec2;
using tool::WidgetDesc;

// Above this height the page counts as tall: create moves the dots up as well, and buildPages
// lifts the badge pictures by 130 instead of 50.
constexpr double kDesignHeight = 960;
constexpr double kPageBoundary = 100;  // how far a swipe goes before it turns a page
constexpr double kSlideSeconds = 0.3;
// Applied to the gift, mail and live counts, so 140 shows as 99. The quest and activity counts are
// passed without a cap.
constexpr std::int64_t kCountCap = 99;
// The order matters: onEnter fades these in one after another in this sequence, and exit walks the
// same list to stop their actions.
constexpr const char* kLeftButtons[] = {"btn_setting", "btn_prop", "btn_notice", "btn_achieve",
                                        "btn_zhibo"};
// btn_activity is left out because it has its own slide in kSliding instead of a fade.
constexpr const char* kTopFaded[] = {"btn_gift", "btn_mail", "btn_push", "btn_yueka"};

// One holder for the page's event listeners and one-shot timers. create attaches it to the new
// root, and exit ends it with the page.
kit::ScreenLife& life() {
    static kit::ScreenLife l;
    return l;
}

// Cuts the touch arguments down to the event name, so a control handler is a plain function of a
// string and can also serve as an ordinary callback, as checkSteps does with onZhibo.
backList::backHandler handlerOf(void (*fn)(const std::string& event)) {
    return backList::makeHandler([fn](const backList::TouchArgs& args) { fn(args.event); });
}

// Describes the nodes that loadWidget binds. The names here form the slash-separated paths used
// with at(), such as "center/left/btn_zhibo/num_bg", so renaming or dropping a node here means
// changing those paths too.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root().mainSub();
    const auto button = [](void (*fn)(const std::string&)) {
        return WidgetDesc::of("Button").func(handlerOf(fn));
    };
    // A button with a count badge: showCount expects exactly this num_bg and num_atlas nesting
    // below the button.
    const auto counted = [&button](void (*fn)(const std::string&)) {
        return button(fn).add(
            "num_bg", WidgetDesc::of("ImageView").add("num_atlas", WidgetDesc::of("LabelAtlas")));
    };
    WidgetDesc left = WidgetDesc::of("Layout");
    left.add("btn_setting", button(onSetting))
        .add("btn_prop", button(onProp))
        .add("btn_notice", button(onNotice))
        .add("btn_achieve", counted(onAchieve))
        .add("btn_zhibo", counted(onZhibo));
    WidgetDesc top = WidgetDesc::of("Layout");
    top.add("btn_gift", counted(onGift))
        .add("btn_mail", counted(onMail))
        .add("btn_push", counted(onPush))
        .add("btn_yueka", button(onYueka))
        .add("btn_activity", counted(onActivity));
    WidgetDesc center = WidgetDesc::of("Layout");
    center.add("left", std::move(left))
        .add("top", std::move(top))
        .add("head", WidgetDesc::of("ImageView"))
        .add("pagePanel", WidgetDesc::of("Layout"))
        .add("pageView", WidgetDesc::of("PageView"));
    root.add("center", std::move(center));
    // The template for the page dots: buildPages clones it once for each badge, and img2 is the
    // highlight that marks the current page.
    root.add("page", WidgetDesc::of("Layout")
                         .add("img1", WidgetDesc::of("ImageView"))
                         .add("img2", WidgetDesc::of("ImageView")));
    return root;
}

// Finds a bound widget by its path from the root. It gives null while the page is closed, so
// refreshes that go through it do nothing then.
ui::WidgetPtr at(std::string_view path) {
    if (!state().this_) return nullptr;
    return kit::need(state().widget, path);
}

bool tallScreen() { return globals::state().Screen.height > kDesignHeight; }

void openInHub(const char* key) {
    if (SubWidgetModule* m = main::widgetModule(key)) main::createSubWidget(m);
}

// Step 12, for example, raises "CLICK_OPEN_FUNCTION_12".
void pushClick(int step) { logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step)); }

// A delayed step of this opening: it does nothing once the page has closed or opened again.
std::function<void()> whileOpen(std::function<void()> fn) {
    // Must be called while the page is open, since it remembers the root of that moment. The weak
    // pointer keeps a waiting step from holding a closed page alive, and the comparison with this_
    // rejects a step left over from an earlier opening even if its root still exists.
    return [root = std::weak_ptr<platform::engine::Node>(state().this_), fn = std::move(fn)] {
        const NodePtr held = root.lock();
        if (held && held == state().this_) fn();
    };
}

// The same check for a repeating step: true while this opening is the open one.
std::function<bool()> thisOpening() {
    // Handed to the count pulses in refreshQuestCounts, which get it as their test for going on.
    return [root = std::weak_ptr<platform::engine::Node>(state().this_)] {
        const NodePtr held = root.lock();
        return held && held == state().this_;
    };
}

void raise(const ui::WidgetPtr& node, double by) {
    if (node) node->setPosition(node->position().x, node->position().y + by);
}

void grow(const ui::WidgetPtr& node, double by) {
    if (!node) return;
    const auto size = node->contentSize();
    node->setContentSize(size.width, size.height + by);
}

// ---- Counts -------------------------------------------------------------------------------------

// Shows value (capped when cap is given) on the button's count badge; 0 hides it.
ui::WidgetPtr showCount(const std::string& button, std::int64_t value,
                        std::optional<std::int64_t> cap) {
    // The badge is returned only when it is shown, so a caller can start a pulse on the result and
    // a hidden badge gets none.
    const ui::WidgetPtr badge = at(button + "/num_bg");
    if (!badge) return nullptr;
    badge->setVisible(value > 0);
    if (value <= 0) return nullptr;
    if (const ui::WidgetPtr number = at(button + "/num_bg/num_atlas"))
        number->setText(std::to_string(cap ? std::min(value, *cap) : value));
    return badge;
}

const common::template_::Table* questTable() {
    return common::template_::gamedata::table("quest");
}

// An id with no record counts as progress 0, so callers need not tell a quest never started from
// one at zero.
std::int64_t progressOf(std::int64_t id) {
    const auto found = data().QuestData.find(id);
    return found == data().QuestData.end() ? 0 : found->second;
}

bool collected(std::int64_t id) { return data().QuestDataReached.count(id) > 0; }

// Quests of the kind (0 quests, 1 activities) that are ready and not collected. Progress of an id
// without a quest row counts nothing.
std::int64_t readyCount(std::int64_t activity) {
    std::int64_t count = 0;
    // Walks the player's progress records and not the quest table, so a quest with no record yet
    // is not counted even if its row exists.
    for (const auto& [id, progress] : data().QuestData) {
        const templateRow* row = common::template_::gamedata::row("quest", id);
        if (!row || row->integer("activity") != activity || collected(id)) continue;
        if (quest::finished(*row, progress)) ++count;
    }
    return count;
}

// One running activity is enough to show the activity button, whether or not its reward is ready;
// the number on the button comes from readyCount(1).
bool anyActivityRuns() {
    const common::template_::Table* quests = questTable();
    if (!quests) return false;
    for (const auto& [id, row] : quests->data) {
        if (row.integer("activity") == 1 && activityRuns(row)) return true;
    }
    return false;
}

void refreshQuestCounts() {
    State& s = state();
    if (const ui::WidgetPtr badge = showCount("center/left/btn_achieve", readyCount(0), {}))
        tool::pulseCount(s.questPulse, badge, thisOpening());
    const ui::WidgetPtr activity = at("center/top/btn_activity");
    // The quest badge above is already done by now, so a missing activity button costs only its
    // own part.
    if (!activity) return;
    const bool runs = anyActivityRuns();
    // Visibility and touch are switched together, so the hidden button takes no presses.
    activity->setVisible(runs);
    activity->setTouchEnabled(runs);
    if (const ui::WidgetPtr badge = showCount("center/top/btn_activity", readyCount(1), {}))
        tool::pulseCount(s.activityPulse, badge, thisOpening());
}

void refreshGiftCount() {
    if (isOpen()) showCount("center/top/btn_gift", data().UserInfo.giftNum(), kCountCap);
}

void refreshMailCount() {
    if (isOpen()) {
        showCount("center/top/btn_mail",
                  static_cast<std::int64_t>(data().pushMessageCache.size()), kCountCap);
    }
}

// ---- The live count -----------------------------------------------------------------------------

bool isOne(const Json& value) {
    // Accepts 1, 1.0 and "1". A JSON true is neither a number nor a string and counts as not live.
    if (value.is_number()) return value.get<double>() == 1;
    return value.is_string() && value.get<std::string>() == "1";
}

}  // namespace

// Empty means only that the body was not JSON. A reply of another shape, without errCode 0 or
// without a list array gives 0. For example, errCode 0 with the list [[7,"a",1],[8,"b",0],[9,"c"]]
// gives 1: the second entry is not live and the third is too short.
std::optional<std::int64_t> liveCountOf(const std::string& body) {
    // With exceptions turned off, a bad body comes back as a discarded value, which the next test
    // catches, instead of throwing.
    const Json reply = Json::parse(body, nullptr, false);
    if (reply.is_discarded()) {
        core::print("homepage: the live list reply is not JSON");
        return std::nullopt;
    }
    if (!reply.is_object()) return 0;
    const auto code = reply.find("errCode");
    const auto list = reply.find("list");
    if (code == reply.end() || wholeNumber(*code) != 0 || list == reply.end() ||
        !list->is_array())
        return 0;
    std::int64_t live = 0;
    for (const Json& entry : *list) {
        // An anchor's entry is [id, name, live, ...]; anything shorter says nothing.
        if (entry.is_array() && entry.size() >= 3 && isOne(entry[2])) ++live;
    }
    return live;
}

namespace {

void askLiveCount() {
    State& s = state();
    const std::string address = logic::quillmarch::loginServerQuery(12, {});
    // The id is kept so that exit can cancel a query still under way. The reply sets it back to 0,
    // which stands for no query waiting.
    s.liveRequest = logic::http::request(
        address, [](const std::string&, const std::string& body, bool ok) {
            State& st = state();
            st.liveRequest = 0;
            if (!ok) return;  // a failed request leaves the count as it was
            // An unreadable reply shows as 0 and so hides the badge, unlike a failed request,
            // which returns before this line.
            showCount("center/left/btn_zhibo", liveCountOf(body).value_or(0), kCountCap);
        });
}

// ---- The monthly card ---------------------------------------------------------------------------

void shake(const ui::WidgetPtr& button) {
    State& s = state();
    // Stops the previous round first, so two shakes never turn the button at once, for instance
    // after two card refreshes within a second.
    if (s.cardShake && s.cardShake->isRunning()) button->stopAction(s.cardShake);
    const double leg = 0.075;
    const ActionPtr once = action::sequence(
        {action::rotateTo(leg, 10), action::rotateTo(leg, -10), action::rotateTo(leg, 0)});
    // The action is held by the button it runs on, so capturing the button strongly in its
    // callback would make a cycle that keeps both alive.
    const std::weak_ptr<ui::Widget> weak = button;
    // One swing takes 3 x 0.075 = 0.225 seconds and is done twice, 0.45 seconds in all. After a
    // pause of 1 to 5 the callback calls shake again, so each round draws a new random pause,
    // which a plain endless repeat of this sequence would not do.
    s.cardShake = button->runAction(action::sequence({
        action::repeat(once, 2),
        action::delay(platform::engine::random::intIn(1, 5)),
        action::callFunc(whileOpen([weak] {
            if (const ui::WidgetPtr held = weak.lock()) shake(held);
        })),
    }));
}

void refreshCard() {
    State& s = state();
    const ui::WidgetPtr button = at("center/top/btn_yueka");
    if (!button) return;
    // Starts from a known state whatever ran before: the shake is stopped, the button upright and
    // hidden. Without the rotation reset, a shake stopped in mid-swing would leave the button
    // tilted.
    if (s.cardShake && s.cardShake->isRunning()) button->stopAction(s.cardShake);
    s.cardShake.reset();
    button->setRotation(0);
    button->setVisible(false);
    button->setTouchEnabled(false);
    const auto& user = data().UserInfo;
    const bool valid = tool::checkCardDays(static_cast<double>(user.cardBuyTime()) / 1000, 30);
    // Both conditions must hold: the card is still within its days and a gift can be collected
    // now. Otherwise the button stays hidden as set above, which is also how it disappears after
    // ON_GET_CARD_SUCCEED once the gift is taken.
    if (!valid || !tool::checkCanGetCard(static_cast<double>(user.cardGetTime()) / 1000)) return;
    button->setVisible(true);
    button->setTouchEnabled(true);
    const std::weak_ptr<ui::Widget> weak = button;
    // The shake waits one second and checks visibility again, because another refresh may have
    // hidden the button in the meantime.
    life().once(whileOpen([weak] {
                    const ui::WidgetPtr held = weak.lock();
                    if (held && held->isVisible()) shake(held);
                }),
                1);
}

// The entrance's moving parts, by path, and where each rests once it has arrived.
constexpr const char* kSliding[] = {"center/left", "center/top", "center/top/btn_activity",
                                    "center/pageView", "center/pagePanel"};

// Must run after create has resized and raised the parts and before onEnter moves them aside;
// otherwise the entrance would end in the wrong place. Positions are relative to each part's
// parent.
void keepRests() {
    State& s = state();
    s.rests.clear();
    for (const char* path : kSliding) {
        if (const ui::WidgetPtr node = at(path)) s.rests.push_back({path, node->position()});
    }
}

// Gives a place only for the paths in kSliding, and only after keepRests has run.
std::optional<Vec2> restOf(std::string_view path) {
    for (const auto& [name, place] : state().rests) {
        if (name == path) return place;
    }
    return std::nullopt;
}

// ---- Badge pages --------------------------------------------------------------------------------

ui::WidgetPtr dotHighlight(int page) {
    // Page numbers start at 1 while the vector starts at 0. Numbers out of range give null, so
    // callers need no check at either end.
    const State& s = state();
    if (page < 1 || page > static_cast<int>(s.pages.size())) return nullptr;
    return tool::findChild(s.pages[page - 1].dot, "img2", "ImageView");
}

// Ignores numbers out of range, so onPageEvent can pass the neighbours of the first and last page
// without testing for them.
void showPicture(int page, bool shown) {
    const State& s = state();
    if (page < 1 || page > static_cast<int>(s.pages.size())) return;
    s.pages[page - 1].picture->setVisible(shown);
}

void openBadge(const Json& owned, std::int64_t tid) {
    AudioEngine::playEffect("system_16");
    // This page is hidden, not closed, so its state survives under the badge screen.
    // onCloseBadgeInfo, passed below as the closing hook, brings it and the panels back.
    main::hideBottomPanel();
    if (state().this_) state().this_->setVisible(false);
    // Fields the badge record lacks are passed on as null. owned must be a JSON object, since
    // value() throws on anything else.
    const Json record = {{"badgeTid", tid},
                         {"badgeExp", owned.value("exp", Json())},
                         {"badgeBreakTime", owned.value("breakTime", Json())},
                         {"index", owned.value("index", Json())},
                         {"badgeSkillLv", owned.value("skillLv", Json())},
                         {"badgeId", owned.value("id", Json())},
                         {"badgeInfo", owned}};
    badge_info::create(main::state().this_, record, badge_info::Opener{{}, [] { onCloseBadgeInfo(); }},
                       false, true);
}

void buildPages() {
    State& s = state();
    const auto& user = data();
    // With no badges yet, this returns before isShowTeam is set, so a later list event can still
    // build the pages. Once the flag is set, further events leave the pages alone and no badge is
    // added twice.
    if (!s.this_ || user.BadgeList.empty() || s.isShowTeam) return;
    s.isShowTeam = true;
    const ui::WidgetPtr head = at("center/head");
    const auto view = kit::needAs<ui::PageView>(s.widget, "center/pageView");
    const ui::WidgetPtr panel = at("center/pagePanel");
    const ui::WidgetPtr dotTemplate = at("page");
    if (!head || !view || !panel || !dotTemplate) return;
    const auto team = user.newTeamList.find(user.mainTeamId);
    if (team == user.newTeamList.end() || !team->second.is_object()) {
        core::print("homepage: no main team", user.mainTeamId);
        return;
    }
    const Json slots = team->second.value("badgeList", Json::array());
    if (!slots.is_array()) return;
    const double lift = tallScreen() ? 130 : 50;
    for (const Json& slot : slots) {
        // Empty slots, badges the player does not own and badges without a tid are skipped and
        // leave no gap: slots [0, 5, 9] with 5 and 9 owned give pages 1 and 2.
        const std::int64_t id = wholeNumber(slot).value_or(0);
        if (id == 0) continue;
        const auto owned = user.BadgeList.find(id);
        if (owned == user.BadgeList.end()) continue;
        const std::int64_t tid = wholeNumber(owned->second.value("tid", Json())).value_or(0);
        if (tid == 0) continue;
        const templateRow* row = common::template_::gamedata::row("badge", tid);
        const int n = static_cast<int>(s.pages.size()) + 1;
        // head serves purely as a template; create hides it, and each clone starts hidden too.
        const ui::WidgetPtr picture = head->clone();
        if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(picture))
            image->loadTexture("Image/icon_npc_" + (row ? row->text("img") : "") + ".png");
        // Where the template stands over the page view at rest, moved by the template's offset.
        const Vec2 viewAt = restOf("center/pageView").value_or(view->position());
        picture->setPosition(head->position().x - viewAt.x + (row ? row->number("imgOffsetX") : 0),
                             head->position().y - viewAt.y + lift);
        picture->setVisible(false);
        picture->setTouchEnabled(true);
        picture->addTouchEventListener(
            [badge = owned->second, tid](ui::TouchEvent event, const ui::Touch&) {
                if (event == ui::TouchEvent::releaseUp) openBadge(badge, tid);
            });
        // Adds view pages only where the view has too few, so pages it already holds are filled
        // first.
        while (static_cast<int>(view->pages().size()) < n) {
            const auto page = ui::Layout::create();
            page->setContentSize(view->contentSize().width, view->contentSize().height);
            view->addPage(page);
        }
        view->pages()[n - 1]->addChild(picture);
        const ui::WidgetPtr dot = dotTemplate->clone();
        dot->setVisible(true);
        // Dots stand 40 apart, starting at 20: pages 1, 2 and 3 get x = 20, 60 and 100.
        dot->setPosition(40.0 * n - 20, dot->position().y);
        if (const ui::WidgetPtr highlight = tool::findChild(dot, "img2", "ImageView"))
            highlight->setVisible(false);
        panel->addChild(dot);
        s.pages.push_back({dot, picture});
    }
    // Needed before the clamp below, whose upper bound would otherwise be 0, under its lower bound
    // of 1.
    if (s.pages.empty()) return;
    s.currentPage = std::clamp(view->currentPageIndex() + 1, 1, static_cast<int>(s.pages.size()));
    const ui::WidgetPtr current = s.pages[s.currentPage - 1].picture;
    // The picture is transparent before it becomes visible, so the timer's fade starts from
    // nothing and the picture does not flash up first.
    current->setOpacity(0);
    life().once(whileOpen([current] {
                    current->setVisible(true);
                    current->runAction(action::fadeIn(0.3));
                }),
                0);
    panel->setVisible(false);
    if (const ui::WidgetPtr highlight = dotHighlight(s.currentPage)) highlight->setVisible(true);
    if (s.pages.size() >= 2) {
        panel->setVisible(true);
        // Paging events are listened to only with two or more pages; a single badge needs neither
        // dots nor neighbours.
        view->addEventListener(
            [](const std::string& event, ui::PageView&) { onPageEvent(event); });
    } else {
        for (const char* image : {"img1", "img2"}) {
            if (const ui::WidgetPtr part = tool::findChild(s.pages[0].dot, image, "ImageView"))
                part->setVisible(false);
        }
    }
}

// ---- Entrance -----------------------------------------------------------------------------------

// Slides the part in from dx beside its resting place; an entrance still running there stops
// first, so the part always ends at rest.
void slideFrom(const char* path, double dx, std::function<void()> then = {}) {
    const ui::WidgetPtr node = at(path);
    if (!node) return;
    // A part without a recorded rest is not moved at all, and its then is not called either.
    const std::optional<Vec2> rest = restOf(path);
    if (!rest) return;
    node->stopAllActions();
    node->setPosition(rest->x + dx, rest->y);
    std::vector<ActionPtr> steps{action::easeOut(action::moveTo(kSlideSeconds, *rest), 2)};
    // The follow-up goes last in the sequence, so it runs on arrival, after kSlideSeconds, and is
    // dropped if the page has closed by then.
    if (then) steps.push_back(action::callFunc(whileOpen(std::move(then))));
    node->runAction(action::sequence(std::move(steps)));
}

}  // namespace

State& state() {
    static State s;
    return s;
}

bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() {
    static SubWidgetModule module;
    // An empty create marks the module as not filled in. reset() clears the module, and the next
    // call fills it again here.
    if (!module.create) {
        module.create = [](const NodePtr& parent, const std::any& parentModule,
                           const std::vector<std::any>&) { return create(parent, parentModule); };
        module.onEnter = [](std::function<void()> func) { onEnter(std::move(func)); };
        module.onExit = [](std::function<void()> func) { onExit(std::move(func)); };
        module.exit = [] { exit(); };
    }
    return module;
}

NodePtr create(const NodePtr& parent, const std::any&) {
    State& s = state();
    // A second create closes the open page first, so listeners, timers and pages never double up.
    if (s.this_) exit();
    s.widget = tree();
    s.this_ = tool::loadWidget("tavo/homepage2", s.widget, parent);
    subWidget().this_ = s.this_;
    life().attach(s.this_);
    if (const ui::WidgetPtr push = at("center/top/btn_push")) {
        push->setVisible(false);
        push->setTouchEnabled(false);
    }
    // Taller screens give the page view the extra height; the left column and the dots keep to
    // the middle of it.
    const double extra = globals::state().Screen.height - kDesignHeight;
    // On a height of 1136, extra is 176: center and page view grow by 226, the left column rises
    // by 88 and the dots by 38. At exactly 960 the growth is 50, the column rises by 55 and the
    // dots stay.
    grow(at("center"), extra + 50);
    grow(at("center/pageView"), extra + 50);
    if (extra > 0) {
        raise(at("center/left"), extra / 2);
        raise(at("center/pagePanel"), extra / 2 - 50);
    } else {
        raise(at("center/left"), 55);
    }
    if (const auto view = kit::needAs<ui::PageView>(s.widget, "center/pageView")) {
        view->setClippingEnabled(true);
        view->setBoundary(kPageBoundary);
    }
    if (const ui::WidgetPtr head = at("center/head")) head->setVisible(false);
    // Comes before buildPages, which places the badge pictures by the page view's rest.
    keepRests();

    buildPages();
    refreshQuestCounts();
    refreshGiftCount();
    refreshMailCount();
    refreshCard();
    askLiveCount();

    // The team and badge lists may arrive after the page opens, in either order, so both events
    // try the build again; buildPages itself ignores calls once it has gone ahead.
    const auto pages = [](const std::vector<Json>&) { buildPages(); };
    life().listen("ON_GET_TEAM_LIST", pages);
    life().listen("ON_GET_BADGE_LIST", pages);
    life().listen("REFRESH_GIFT_NUM", [](const std::vector<Json>&) { refreshGiftCount(); });
    life().listen("NEW_PUSH_MESSAGE", [](const std::vector<Json>&) { refreshMailCount(); });
    life().listen("OPEN_FUNCTION_CHANGE", [](const std::vector<Json>&) { checkSteps(); });
    life().listen("ON_BUY_CARD", [](const std::vector<Json>&) { refreshCard(); });
    life().listen("ON_GET_CARD_SUCCEED", [](const std::vector<Json>&) { refreshCard(); });

    checkSteps();
    // On the home page the device's back key leaves the app.
    backList::setBackScene(nullptr, true);
    main::state().nowTab = 1;
    main::changeTabButton("home");
    return s.this_;
}

void onEnter(std::function<void()> func) {
    main::showTopPanel();
    // Without an open page there is nothing to slide, but the caller's continuation still runs, at
    // once.
    if (!isOpen()) {
        if (func) func();
        return;
    }
    for (const char* name : kLeftButtons) {
        if (const ui::WidgetPtr b = at(std::string("center/left/") + name)) {
            // A fade left from an earlier entrance would go on raising the opacity that is set to
            // 0 next.
            b->stopAllActions();
            b->setOpacity(0);
        }
    }
    for (const char* name : kTopFaded) {
        if (const ui::WidgetPtr b = at(std::string("center/top/") + name)) b->setOpacity(0);
    }
    // The caller's func runs when the left column lands, 0.3 seconds in, and before the buttons
    // fade. The fades start 0.1 apart and last 0.2, so the fifth ends 0.6 seconds after landing.
    slideFrom("center/left", -350, [func = std::move(func)] {
        state().this_->setVisible(true);
        if (func) func();
        double delay = 0;
        for (const char* name : kLeftButtons) {
            if (const ui::WidgetPtr b = at(std::string("center/left/") + name)) {
                b->stopAllActions();
                b->runAction(action::sequence({action::delay(delay), action::fadeIn(0.2)}));
            }
            // Grows even when a button is missing, so the others keep their time slots.
            delay += 0.1;
        }
    });
    life().once(whileOpen([] {
                    for (const char* name : kTopFaded) {
                        if (const ui::WidgetPtr b = at(std::string("center/top/") + name))
                            b->runAction(action::fadeIn(0.2));
                    }
                }),
                0.2);
    slideFrom("center/top", -250);
    slideFrom("center/top/btn_activity", 700);
    slideFrom("center/pageView", 640);
    slideFrom("center/pagePanel", 640);
}

void onExit(std::function<void()>) {}

void exit() {
    State& s = state();
    if (!s.this_) return;
    // Listeners and timers end before anything is taken apart, and the query is cancelled so that
    // its reply cannot reach a later opening.
    life().exit();
    if (s.liveRequest) logic::http::cancelRequest(s.liveRequest);
    s.liveRequest = 0;
    // The page's running effects stop with it.
    for (const Page& page : s.pages) page.picture->stopAllActions();
    // Reaches the nodes through the bound tree, so all these stops must come before cleanWidgetRef
    // below.
    const auto stop = [&s](const std::string& path) {
        if (const WidgetDesc* node = s.widget.at(path); node && node->obj)
            node->obj->stopAllActions();
    };
    for (const char* path : kSliding) stop(path);
    for (const char* path : {"center/top/btn_yueka", "center/left/btn_achieve/num_bg",
                             "center/top/btn_activity/num_bg"})
        stop(path);
    for (const char* name : kLeftButtons) stop(std::string("center/left/") + name);
    for (const char* name : kTopFaded) stop(std::string("center/top/") + name);
    // The local pointer keeps the root alive until it is detached, while this_ is already empty.
    // Anything that runs during the removal therefore sees the page as closed.
    const NodePtr root = std::move(s.this_);
    s.this_.reset();
    subWidget().this_.reset();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    s.currentPage = 1;
    s.pages.clear();
    s.isShowTeam = false;
    s.rests.clear();
    s.questPulse.reset();
    s.activityPulse.reset();
    s.cardShake.reset();
}

void onCloseBadgeInfo() {
    // The page may have been closed while the badge screen was up; then the panels are left as
    // they are.
    if (!isOpen()) return;
    state().this_->setVisible(true);
    main::showTopPanel();
    main::showBottomPanel();
}

std::optional<double> GetTimeByDate(std::string_view text) {
    const std::optional<double> time = quest::localTimeOf(text);
    if (!time) core::print("homepage: not a date \"YYYY-MM-DD HH:MM\":", std::string(text));
    return time;
}

// Checks in order: not yet collected, every prerequisite collected, then either finished or within
// its time. With preQuest "101,102", both 101 and 102 must be collected; an empty preQuest asks
// for nothing.
bool activityRuns(const templateRow& row) {
    const std::int64_t id = row.id();
    if (collected(id)) return false;
    const std::string pre = row.text("preQuest");
    if (!pre.empty()) {
        for (const std::string& piece : listtext::split(pre, ',')) {
            const std::optional<std::int64_t> before = listtext::toWhole(piece);
            // A prerequisite that does not read can never be met.
            if (!before) {
                core::print("homepage: quest", id, "has a prerequisite that does not read:", pre);
                return false;
            }
            if (!collected(*before)) return false;
        }
    }
    // Comes before the time rules, so a finished activity whose reward is not collected still
    // counts after its time has run out.
    if (quest::finished(row, progressOf(id))) return true;
    const double now = core::getSyncedTime();
    switch (row.integer("timeType")) {
        case quest::timeAfterCreation: {
            const std::optional<std::int64_t> span = listtext::toWhole(row.text("timeParam"));
            if (!span) return false;
            const double created = static_cast<double>(data().UserInfo.createTime());
            // The limit is inclusive: with a timeParam of 7, an account age of 7 still runs and 8
            // does not.
            return quest::accountAge(now, created) <= *span;
        }
        case quest::timeWindow: {
            const std::vector<std::string> ends = listtext::split(row.text("timeParam"), ';');
            if (ends.size() != 2) {
                core::print("homepage: quest", id, "has no window \"start;end\"");
                return false;
            }
            const std::optional<double> start = GetTimeByDate(ends[0]);
            const std::optional<double> end = GetTimeByDate(ends[1]);
            // Both ends belong to the window. An end that does not read as a date makes the
            // activity not run.
            return start && end && *start <= now && now <= *end;
        }
        default:
            return true;
    }
}

void onPageEvent(const std::string& event) {
    State& s = state();
    const auto view = isOpen() ? kit::needAs<ui::PageView>(s.widget, "center/pageView") : nullptr;
    if (!view || s.pages.empty()) return;
    // The neighbours' pictures are normally hidden, so they are shown here to be in view while the
    // page is dragged.
    if (event == "forbid_scrollview") {
        showPicture(s.currentPage - 1, true);
        showPicture(s.currentPage + 1, true);
        return;
    }
    if (event != "onPage") return;
    showPicture(s.currentPage, true);
    // The view counts pages from 0, currentPage from 1.
    const int shown = view->currentPageIndex() + 1;
    if (shown != s.currentPage) {
        // The change waits 0.05 seconds. The old highlight goes off before currentPage is
        // overwritten, since that number is what finds it. Going from page 2 to 3 then lights dot
        // 3 and hides pictures 2 and 4.
        life().once(whileOpen([shown] {
                        State& st = state();
                        if (const ui::WidgetPtr old = dotHighlight(st.currentPage))
                            old->setVisible(false);
                        st.currentPage = shown;
                        if (const ui::WidgetPtr now = dotHighlight(shown)) now->setVisible(true);
                        showPicture(shown, true);
                        showPicture(shown - 1, false);
                        showPicture(shown + 1, false);
                    }),
                    0.05);
    } else {
        // The swipe fell back to the same page: the neighbours revealed for it are hidden again
        // and the current picture is made fully opaque.
        life().once(whileOpen([] {
                        State& st = state();
                        if (st.currentPage <= static_cast<int>(st.pages.size()))
                            st.pages[st.currentPage - 1].picture->setOpacity(255);
                        showPicture(st.currentPage - 1, false);
                        showPicture(st.currentPage + 1, false);
                    }),
                    0.05);
    }
}

void onSetting(const std::string& event) {
    if (event == "releaseUp") openInHub("setting");
}

void onProp(const std::string& event) {
    if (event != "releaseUp") return;
    pushClick(kLotteryRandomBtn);
    // Set before the screen opens, so that random already knows which page it was opened from.
    random::parentFrom() = "homepage";
    openInHub("random");
}

namespace {
// The board is chosen before the screen opens. The keys do not follow the button names: onNotice
// asks for "vipExp" and onAchieve for "questRunning".
void openBoard(const char* key) {
    arenaRankList::perCurrentRank() = arenaRankList::rankInfo().at(key);
    openInHub("arenaRankList");
}
}  // namespace

void onNotice(const std::string& event) {
    if (event == "releaseUp") openBoard("vipExp");
}

void onAchieve(const std::string& event) {
    if (event == "releaseUp") openBoard("questRunning");
}

void onActivity(const std::string& event) {
    if (event == "releaseUp") openBoard("activity");
}

void onGift(const std::string& event) {
    if (event == "releaseUp") openInHub("giftList");
}

void onMail(const std::string& event) {
    // The message list is created directly and not through the hub's sub-screen table as the other
    // lists are.
    if (event == "releaseUp") pushlist::create();
}

void onPush(const std::string& event) {
    if (event == "releaseUp") core::call(logic::interface::newPveBattle, 1, 1);
}

void onYueka(const std::string& event) {
    if (event != "releaseUp") return;
    AudioEngine::playEffect("system_58");
    core::call(logic::interface::getCardGift);
}

void onZhibo(const std::string& event) {
    if (event != "releaseUp") return;
    pushClick(kBadgeEquipClubBtn);
    SubWidgetModule* city = main::widgetModule("bigCity");
    if (!city) return;
    // The city must be opened first, as the club is reached through it. onClub is a control
    // handler too, so it is given the event name of a finished press.
    main::createSubWidget(city, true);
    bigCity::onClub("releaseUp");
}

// Runs at opening and on each OPEN_FUNCTION_CHANGE. The dialog steps are checked by number alone;
// the last step also gets the live button and onZhibo as its callback, so the guide can lead to
// the same place as a press.
void checkSteps() {
    if (!isOpen()) return;
    for (const int step : kDialogSteps) guide::openFunction::checkAndShowFunction(step);
    guide::openFunction::checkOptions options;
    options.callback = onZhibo;
    guide::openFunction::checkAndShowFunction(kBadgeEquipClubBtn, at("center/left/btn_zhibo"),
                                              options);
}

void reset() {
    exit();
    // exit() returns early when the page is closed, so life() is ended here in any case. The
    // module is cleared last because exit() itself still uses it.
    life().exit();
    state() = State{};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::homepage2
