/*
 * Builds, animates and tears down the game's main page. create loads the widget tree, fits it to
 * the screen height and registers listeners; onEnter slides the parts in, and exit takes
 * everything down so that a later create starts fresh. The functions share the State object behind
 * state() and find nodes by path through screen(), so a path that yields no node usually just
 * skips its step. Button handlers act on "releaseUp" and open other pages, whose close hooks make
 * this page visible again. The team card, charm photos, drag panel, lights and banner paging are
 * separate groups working on the same State.
 */
#include "scene/homepage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/newGuide.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/http.h"
#include "logic/interface.h"
#include "logic/nc.h"
#include "logic/quillmarch.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/random.h"
#include "platform/host/host.h"
#include "platform/resets.h"
#include "scene/arenaRankList.h"
#include "scene/backList.h"
#include "scene/badge_info.h"
#include "scene/bigCity.h"
#include "scene/homepage2.h"
#include "scene/kit.h"
#include "scene/kit_screen.h"
#include "scene/main.h"
#include "scene/playerInfo.h"
#include "scene/privateChat.h"
#include "scene/pushlist.h"
#include "scene/rank.h"
#include "scene/roleinfo2.h"
#include "scene/tool_utils.h"

namespace scene::homepage {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace coverFlow = widget::coverFlow;
using common::template_::wholeNumber;
using logic::userdata::data;
using platform::engine::ActionPtr;
using tool::WidgetDesc;

// create subtracts this from the real screen height; the difference is the extra room it spreads
// over the page.
constexpr double kDesignHeight = 960;
constexpr double kEnterSeconds = 0.3;
// Applied only where showCount is called with capped set: 250 messages show as 99, while 250 gifts
// show as 250.
constexpr std::int64_t kCountCap = 99;

// Paths of the bound tree.
constexpr const char* kStone = "middle_layout/stone_img";
constexpr const char* kMagic1 = "middle_layout/magic_bg1";
constexpr const char* kMagic2 = "middle_layout/magic_bg2";
constexpr const char* kSelected = "middle_layout/selected_layout";
constexpr const char* kTeam = "middle_layout/team_layout";
constexpr const char* kInfo = "middle_layout/info_btn";
constexpr const char* kGiftBtn = "middle_layout/gift_btn";
constexpr const char* kFog = "middle_layout/fog_img";
constexpr const char* kBanner = "top_bg";
constexpr const char* kBottom = "bottom_layout";
constexpr const char* kPve = "bottom_layout/pve_btn";
constexpr const char* kExplore = "bottom_layout/explore_btn";
constexpr const char* kCut = "panel/cut_layout";
constexpr const char* kDrag = "panel/cut_layout/drag_layout";
constexpr const char* kLights = "panel/cut_layout/light_layout";
// A prefix, not a whole path: a position from 1 to 3 is appended, and slotPart then adds the
// child, as in role2/img1.
constexpr const char* kSlots = "middle_layout/team_layout/team_list_bg/role";

// The open page's timers and listeners, its lookups and its delayed steps.
kit::Screen& screen() {
    // Built once, on the first call, from two members of State. reset assigns a new State into the
    // same object, so these members keep their addresses.
    static kit::Screen parts(state().this_, state().widget);
    return parts;
}

// The listener of a profile answer asked for by the slideshow, while it waits.
logic::event::ListenerRef& simpleInfoListener() {
    // Lives outside State, so assigning a fresh State does not end the wait; exit and reset call
    // stopWaitingForProfile for that.
    static logic::event::ListenerRef ref;
    return ref;
}

// A button with the num_bg and num_atlas children that showCount looks up, so a button without
// them cannot show a count.
WidgetDesc counted(void (*fn)(const std::string&)) {
    return WidgetDesc::of("Button")
        .func(kit::withEvent(fn))
        .add("num_bg", WidgetDesc::of("ImageView").add("num_atlas", WidgetDesc::of("LabelAtlas")));
}

// img1 is the frame shown while the slot is not selected and img2 the one shown while it is;
// exactly one of them is made visible at a time.
WidgetDesc roleSlot() {
    return WidgetDesc::of("Layout")
        .add("img1", WidgetDesc::of("ImageView"))
        .add("img2", WidgetDesc::of("ImageView"))
        .add("role_ico", WidgetDesc::of("ImageView"));
}

// Declares the nodes the page binds and the handlers of its buttons. The names joined with slashes
// are the paths used everywhere else, so renaming a node here means changing the path constants
// and the literal paths too.
WidgetDesc tree() {
    WidgetDesc root = WidgetDesc::root();
    root.add("bg", WidgetDesc::of("ImageView"));
    root.add(
        kBanner,
        WidgetDesc::of("ImageView")
            .add("pageview", WidgetDesc::of("PageView"))
            .add("left_btn", WidgetDesc::of("Button").func(kit::withEvent(onAdLeft)))
            .add("right_btn", WidgetDesc::of("Button").func(kit::withEvent(onAdRight)))
            .add("ad_render", WidgetDesc::of("Layout").add("ad_img", WidgetDesc::of("ImageView"))));
    WidgetDesc role = WidgetDesc::of("Layout");
    role.add("frame_img", WidgetDesc::of("ImageView"))
        .add("cut_layout", WidgetDesc::of("Layout").add("img", WidgetDesc::of("ImageView")))
        .add("name", WidgetDesc::of("Label").withShadow())
        .add("quality_atlas", WidgetDesc::of("LabelAtlas"))
        .add("nature_1", WidgetDesc::of("ImageView"))
        .add("nature_2", WidgetDesc::of("ImageView"))
        .add("nature_3", WidgetDesc::of("ImageView"));
    WidgetDesc middle = WidgetDesc::of("Layout");
    middle.add("fog_img", WidgetDesc::of("ImageView"))
        .add("magic_bg1", WidgetDesc::of("ImageView"))
        .add("magic_bg2", WidgetDesc::of("ImageView"))
        .add("stone_img", WidgetDesc::of("ImageView"))
        .add("selected_layout", WidgetDesc::of("Layout")
                                    .add("role_layout", std::move(role))
                                    .add("role_shadow", WidgetDesc::of("ImageView"))
                                    .add("badge_img", WidgetDesc::of("ImageView"))
                                    .add("badge_shadow", WidgetDesc::of("ImageView")))
        .add("team_layout",
             WidgetDesc::of("Layout")
                 .add("team_list_bg", WidgetDesc::of("ImageView")
                                          .add("role1", roleSlot())
                                          .add("role2", roleSlot())
                                          .add("role3", roleSlot()))
                 .add("team_title_bg",
                      WidgetDesc::of("ImageView").add("label", WidgetDesc::of("Label"))))
        .add("info_btn", counted(onAnnounce))
        .add("gift_btn", counted(onGift));
    root.add("middle_layout", std::move(middle));
    root.add(kBottom,
             WidgetDesc::of("Layout")
                 .add("pve_btn", WidgetDesc::of("Button").func(kit::withEvent(onBattleQuest)))
                 .add("explore_btn", counted(onClub))
                 .add("arena_btn", WidgetDesc::of("Button").func(kit::withEvent(onRank))));
    WidgetDesc lights = WidgetDesc::of("Layout");
    // Two rows of seven: light1 to light7 and light01 to light07. runChain puts the same names
    // together from its prefix and the step number.
    for (int n = 1; n <= 7; ++n) {
        lights.add("light" + std::to_string(n), WidgetDesc::of("ImageView"));
        lights.add("light0" + std::to_string(n), WidgetDesc::of("ImageView"));
    }
    root.add("panel", WidgetDesc::of("Layout").add(
                          "cut_layout", WidgetDesc::of("Layout")
                                            .add("drag_layout", WidgetDesc::of("Layout"))
                                            .add("light_layout", std::move(lights))
                                            .add("photo_layout", WidgetDesc::of("Layout"))
                                            .add("photo_booth", WidgetDesc::of("Layout"))
                                            .add("label_no", WidgetDesc::of("Label"))
                                            .add("label_name", WidgetDesc::of("Label"))));
    // A pattern card: addRender and nextPage clone it and fill in the clone, so its child names
    // must stay as their lookups expect.
    root.add("pic_layout", WidgetDesc::of("Layout")
                               .add("pic", WidgetDesc::of("ImageView"))
                               .add("bg1", WidgetDesc::of("ImageView"))
                               .add("bg2", WidgetDesc::of("ImageView"))
                               .add("bg3", WidgetDesc::of("ImageView"))
                               .add("charmLv", WidgetDesc::of("LabelAtlas"))
                               .add("name", WidgetDesc::of("Label")));
    // Only its height is read, by maxOffset, as the part of the drag layout that stays in reach.
    root.add("btn_tmp", WidgetDesc::of("Button"));
    return root;
}

// y grows upwards here, so moving down subtracts, and a negative amount moves the node up.
void moveDown(std::string_view path, double by) {
    if (const ui::WidgetPtr node = screen().at(path))
        node->setPosition(node->position().x, node->position().y - by);
}

void pushClick(int step) { logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step)); }

// Opens nothing when there is no module for the key, unlike createSubWidget, which falls back to
// the home page.
void openInHub(const char* key) {
    if (SubWidgetModule* m = main::widgetModule(key)) main::createSubWidget(m);
}

// Only hides the root: the page still counts as open, its listeners and timers go on, and comeBack
// shows it again.
void hidePage() {
    if (state().this_) state().this_->setVisible(false);
}

// Shows value (capped at 99) on the button's count; no count or 0 hides it.
void showCount(const std::string& button, std::optional<std::int64_t> value, bool capped) {
    const ui::WidgetPtr badge = screen().at(button + "/num_bg");
    if (!badge) return;
    // A missing value is treated as 0, so both hide the badge, and negative numbers do the same.
    const std::int64_t n = value.value_or(0);
    badge->setVisible(n > 0);
    if (n <= 0) return;
    if (const ui::WidgetPtr number = screen().at(button + "/num_bg/num_atlas"))
        number->setText(std::to_string(capped ? std::min(n, kCountCap) : n));
}

// Gives 0 for a record that is no object, a missing key or a value that is not a whole number, so
// callers cannot tell these from a real 0.
std::int64_t numberOf(const Json& record, const char* key) {
    if (!record.is_object()) return 0;
    const auto found = record.find(key);
    return found == record.end() ? 0 : wholeNumber(*found).value_or(0);
}

// Gives an empty text for a record that is no object, a missing key or a value of another type,
// instead of throwing.
std::string textOf(const Json& record, const char* key) {
    if (!record.is_object()) return {};
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// An owner of 0 or none means the charId counts: owner 5 with charId 9 gives 5, owner 0 with
// charId 9 gives 9.
std::int64_t ownerOrChar(const Json& role) {
    const std::int64_t owner = numberOf(role, "owner");
    return owner != 0 ? owner : numberOf(role, "charId");
}

// ---- The entrance's moving parts ----------------------------------------------------------------

struct Rest {
    // A node's path and the place where it stands once the entrance is over.
    std::string path;
    Vec2 place;
};
// Filled by create through keepRests, read by slideFrom, and emptied by exit and reset. It is kept
// apart from State, so it has to be cleared separately.
std::vector<Rest>& rests() {
    static std::vector<Rest> r;
    return r;
}

// A node must be listed here to slide in, since slideFrom does nothing without a stored rest. exit
// also goes through this list to stop running actions.
constexpr const char* kSliding[] = {kBanner, kBottom, kTeam, kInfo, kGiftBtn, kStone, kSelected};

// Takes the positions as they are now, so it has to run after create has shifted the nodes for the
// screen height and before any animation moves them.
void keepRests() {
    rests().clear();
    for (const char* path : kSliding) {
        if (const ui::WidgetPtr node = screen().at(path))
            rests().push_back({path, node->position()});
    }
}

std::optional<Vec2> restOf(std::string_view path) {
    for (const Rest& r : rests()) {
        if (r.path == path) return r.place;
    }
    return std::nullopt;
}

// Puts the node at its rest plus the given offset and moves it back to the rest. The target is
// absolute, so a slide that starts while the node is displaced still ends in the right place.
// Without the node or a stored rest it returns early, and then is not called.
void slideFrom(const char* path, Vec2 from, std::function<void()> then = {}) {
    const ui::WidgetPtr node = screen().at(path);
    const std::optional<Vec2> rest = restOf(path);
    if (!node || !rest) return;
    // An earlier move still running would pull against the new one.
    node->stopAllActions();
    node->setPosition(rest->x + from.x, rest->y + from.y);
    std::vector<ActionPtr> steps{action::easeOut(action::moveTo(kEnterSeconds, *rest), 2)};
    // Being the last step of the sequence, the callback runs after the node has arrived.
    if (then) steps.push_back(action::callFunc(screen().whileOpen(std::move(then))));
    node->runAction(action::sequence(std::move(steps)));
}

// ---- Idle animation -----------------------------------------------------------------------------

void stoneCycle() {
    // One round of the float: a second up, a second down and a pause of 0.2 seconds, after which
    // the stone's sequence calls this function again with a new random height. Stopping the
    // stone's actions therefore ends the loop.
    const ui::WidgetPtr stone = screen().at(kStone);
    if (!stone) return;
    const double h = platform::engine::random::intIn(20, 30);
    stone->runAction(
        action::sequence({action::moveBy(1, {0, h}), action::moveBy(1, {0, -h}), action::delay(0.2),
                          action::callFunc(screen().whileOpen(stoneCycle))}));
    // The card gets the same height as the stone, so the two rise and sink together. Its 2 seconds
    // are over before the next round starts at 2.2, so its moves do not pile up.
    if (const ui::WidgetPtr card = screen().at(kSelected))
        card->runAction(action::sequence({action::moveBy(1, {0, h}), action::moveBy(1, {0, -h})}));
}

// Turns in three equal parts and then begins again: a step of 120 goes to 120, 240 and 360, a step
// of -120 the other way round. One full turn takes three times the given seconds.
void turn(std::string_view path, double step, double seconds) {
    const ui::WidgetPtr circle = screen().at(path);
    if (!circle) return;
    // The endless action runs on this very node, so a strong pointer in its callback would keep
    // the node alive.
    const std::weak_ptr<ui::Widget> weak = circle;
    circle->runAction(action::repeatForever(action::sequence({
        action::rotateTo(seconds, step),
        action::rotateTo(seconds, 2 * step),
        action::rotateTo(seconds, 3 * step),
        // A whole turn is where it started: the next round turns on from 0.
        action::callFunc([weak] {
            if (const ui::WidgetPtr held = weak.lock()) held->setRotation(0);
        }),
    })));
}

// ---- Drag panel ---------------------------------------------------------------------------------

void applyOffset() {
    // The panel's height is always worked out from restY plus the offset and not from where it is
    // now, so repeated calls do not drift. Without a stored restY, nothing moves.
    State& s = state();
    const ui::WidgetPtr cut = screen().at(kCut);
    if (!cut || !s.restY) return;
    cut->setPosition(cut->position().x, *s.restY + s.offset);
}

void snapTo(double target) {
    State& s = state();
    const ui::WidgetPtr cut = screen().at(kCut);
    if (!cut || !s.restY) return;
    // onTouched ignores input while this is false, so a drag cannot fight the 0.2 second move. The
    // callback at the end of the move turns touch on again.
    s.DrugCanTouch = false;
    // The offset takes its final value at once, ahead of the animation, so a press after the snap
    // starts from the right number.
    s.offset = target;
    cut->stopAllActions();
    cut->runAction(action::sequence({
        action::moveTo(0.2, {cut->position().x, *s.restY + target}),
        action::callFunc(screen().whileOpen([] { state().DrugCanTouch = true; })),
    }));
}

// The point in drag_layout's own space (its lower-left corner at 0, 0).
Vec2 inDragLayout(Vec2 world) {
    const ui::WidgetPtr drag = screen().at(kDrag);
    if (!drag) return world;
    const platform::engine::Rect bounds = drag->worldBounds();
    const platform::engine::Size size = drag->contentSize();
    // Scales world units to the layout's own units. A layout 300 wide that covers 600 in the world
    // gives 0.5, so a point 100 to the right of its edge becomes 50. A width or height of 0 uses 1
    // to avoid dividing by zero.
    const double sx = bounds.width > 0 ? size.width / bounds.width : 1;
    const double sy = bounds.height > 0 ? size.height / bounds.height : 1;
    return {(world.x - bounds.x) * sx, (world.y - bounds.y) * sy};
}

// Takes 35 off the left and right and 11 off the top and bottom. A box of 200 by 60 at 0, 0
// accepts x from 35 to 165 and y from 11 to 49; one narrower than 70 or lower than 22 accepts no
// point. The point must be in the same space as the control's bounding box.
bool inShrunkRect(const ui::WidgetPtr& control, Vec2 point) {
    if (!control) return false;
    const platform::engine::Rect box = control->boundingBox();
    return point.x >= box.x + 35 && point.x <= box.x + box.width - 35 && point.y >= box.y + 11 &&
           point.y <= box.y + box.height - 11;
}

// ---- Slideshow ----------------------------------------------------------------------------------

void openProfile(const Json& record) {
    // Both panels are hidden here, and onClosePlayerInfo is handed over so that closing the
    // profile shows them again.
    main::hideTopPanel();
    main::hideBottomPanel();
    playerInfo::create(state().parent, {onClosePlayerInfo}, record);
}

// Does nothing when no listener is held, so it can be called repeatedly and from any of the ways a
// wait can end.
void stopWaitingForProfile() {
    if (simpleInfoListener()) logic::event::unListen("simple_user_info", simpleInfoListener());
    simpleInfoListener().reset();
}

void pressPhoto(const CharmRow& row) {
    // The player's own profile is put together from local data; for anyone else a request goes out
    // and the profile opens when the answer event arrives.
    if (row.charId == data().UserInfo.charId()) {
        openProfile(playerInfo::initSimpleUserInfo());
        return;
    }
    // Drops the wait of an earlier press first, so pressing several photos quickly leaves one
    // listener and one answer does not open several profiles.
    stopWaitingForProfile();
    // The listener is in place before the request is sent, so even an immediate answer finds it.
    simpleInfoListener() =
        logic::event::listen("simple_user_info", [](const std::vector<Json>& args) {
            onGetSimpleUserInfo(args.empty() ? Json() : args[0]);
        });
    core::call(logic::interface::getSimpleUserInfo, row.charId);
}

// position is the place in the charm list counted from 1, as kept in currentPos.
void setPhotoLabels(int position, const std::string& name) {
    if (const ui::WidgetPtr no = screen().at(std::string(kCut) + "/label_no"))
        no->setText("魅力使者 NO." + std::to_string(position));
    if (const ui::WidgetPtr label = screen().at(std::string(kCut) + "/label_name"))
        label->setText(name);
}

// The picture inside a clone of pic_layout. It can be null, and nextPage then fades the whole card
// instead.
ui::WidgetPtr photoOf(const ui::WidgetPtr& card) {
    return tool::findChild(card, "pic", "ImageView");
}

}  // namespace

// ---- Module -------------------------------------------------------------------------------------

State& state() { return kit::stateOf<State>(); }

// Tells whether a root node exists, not whether it can be seen: a page hidden behind another one
// is still open.
bool isOpen() { return state().this_ != nullptr; }

SubWidgetModule& subWidget() { return kit::moduleOf<create, onEnter, onExit, exit>(); }

// Gives modules for these five keys only. Any other key is logged and gives null, which
// createSubWidget turns into the home page.
SubWidgetModule* widgetID(std::string_view key) {
    for (const char* known : {"Club", "badgeCreate", "arena", "rank", "battleQuest"}) {
        if (key == known) return main::widgetModule(key);
    }
    core::print("homepage: no entry", std::string(key));
    return nullptr;
}

NodePtr create(const NodePtr& parent, const std::any& parentModule) {
    State& s = state();
    // Opening again while open tears the old page down first, so listeners, timers and requests
    // are not doubled.
    if (s.this_) exit();
    s.parent = parent;
    s.parentModule = parentModule;
    // Everything below looks nodes up by path, so the tree has to be loaded before them.
    screen().load("tavo/homepage", tree(), parent, subWidget());
    const Json& server = logic::nc::state().server;
    // The server data may be missing or have another shape; what is not a list becomes an empty
    // one, so onPage can count the tips without checking.
    const Json tips = server.is_object() ? server.value("mainTips", Json::array()) : Json::array();
    s.mainTips = tips.is_array() ? tips : Json::array();

    // Taller screens give the middle the extra height and bring the scene down into it.
    const double d = globals::state().Screen.height - kDesignHeight;
    // The middle is resized by the difference whether it is positive or negative; the scaling and
    // shifting below is done only for screens of at least the design height.
    if (const ui::WidgetPtr middle = screen().at("middle_layout")) {
        const auto size = middle->contentSize();
        middle->setContentSize(size.width, size.height + d);
    }
    if (d >= 0) {
        // A screen 1136 high gives d = 176 and p = 1: the scale becomes 0.9 + 0.1 = 1, the stone
        // and the card go down by 90, the team and the two side buttons by 50, the fog and the
        // bottom by 30. At exactly 960 the scale is 0.9 and nothing is shifted.
        const double p = d / 176;
        const double scale = 0.9 + d / 1760;
        for (const char* path : {kStone, kMagic1, kMagic2, kSelected}) {
            if (const ui::WidgetPtr node = screen().at(path)) node->setScale(scale);
        }
        moveDown(kStone, 90 * p);
        moveDown(kSelected, 90 * p);
        for (const char* path : {kTeam, kInfo, kGiftBtn}) moveDown(path, 50 * p);
        moveDown(kFog, 30 * p);
        moveDown(kBottom, 30 * p);
    }
    // The zero point of the drag panel: offsets are added to this height.
    if (const ui::WidgetPtr cut = screen().at(kCut)) s.restY = cut->position().y;
    // Taken after the shifts above and before homepageEffect starts to move the stone and the
    // card; otherwise the entrance would end at the wrong places.
    keepRests();

    // The banner stays hidden (createAdList).
    for (const char* path : {"top_bg", "top_bg/pageview", "top_bg/left_btn", "top_bg/right_btn"}) {
        if (const ui::WidgetPtr node = screen().at(path)) {
            node->setVisible(false);
            node->setTouchEnabled(false);
        }
    }
    homepageEffect();

    // Counts are drawn once from the present data, as the listeners below react only to later
    // changes.
    refreshGiftNum();
    refreshSettingNum();
    screen().life.listen("REFRESH_GIFT_NUM", [](const std::vector<Json>&) { refreshGiftNum(); });
    screen().life.listen("REFRESH_SETTING_NUM",
                         [](const std::vector<Json>&) { refreshSettingNum(); });
    screen().life.listen("NEW_PUSH_MESSAGE", [](const std::vector<Json>&) { onPushMessage(); });
    screen().life.listen("OPEN_FUNCTION_CHANGE",
                         [](const std::vector<Json>&) { onOpenFunctionChange(); });
    // Called directly as well, so the button matches what is unlocked now and not only after the
    // next change.
    onOpenFunctionChange();

    // The handle is kept so that exit can cancel the check if the page closes before it is due.
    s.chatHandler = screen().life.once(screen().whileOpen(dealOfflineMessage), kOfflineCheckDelay);
    // On this page the device's back key leaves the app.
    backList::setBackScene(nullptr, true);
    // Only starts the request; the count on the explore button changes when the answer arrives.
    getPlayList();
    return s.this_;
}

// Has two ways in. With createSubWidgetNow set, the page stays hidden and the stored afterEnter
// step runs; otherwise the parts slide in and func runs when the banner has arrived.
void onEnter(std::function<void()> func) {
    State& s = state();
    main::showTopPanel();
    // Below this line the root is used without a check, so a closed page has to leave here.
    if (screen().passIfClosed(func)) return;
    if (s.createSubWidgetNow) {
        // The flag holds for one entry only; the next onEnter plays the normal entrance.
        s.createSubWidgetNow = false;
        s.this_->setVisible(false);
        screen().life.once(screen().whileOpen([func = std::move(func)] {
                        if (func) func();
                        // The step is taken out of State before it runs, so it cannot run twice
                        // and may store a new one itself.
                        if (auto after = std::exchange(state().afterEnter, {})) after();
                    }),
                    0);
        return;
    }
    // The slides move the stone and the card themselves; the idle animation starts again once
    // both have arrived, so a slide and the float never pull the same node.
    stopAllEffect();
    // Shared by the copies of the callback handed to the two slides. The equality test lets the
    // second arrival alone start the idle animation.
    const auto arrived = std::make_shared<int>(0);
    const auto oneArrived = [arrived] {
        if (++*arrived == 2) homepageEffect();
    };
    // The banner has been made invisible, but its slide still serves as the clock for func, which
    // runs when the 0.3 seconds are over.
    slideFrom(kBanner, {0, -100}, std::move(func));
    slideFrom(kBottom, {0, -180});
    slideFrom(kTeam, {-240, 0});
    slideFrom(kInfo, {-180, 0});
    slideFrom(kGiftBtn, {-180, 0});
    // Offsets are relative to the rest: a stone resting at y 500 starts at -140 and rises into
    // place.
    slideFrom(kStone, {0, -640}, oneArrived);
    slideFrom(kSelected, {640, 0}, oneArrived);
    for (const char* path : {kMagic1, kMagic2}) {
        if (const ui::WidgetPtr circle = screen().at(path)) {
            // The circles do not slide but fade in from nothing; their turning was stopped above
            // and resumes with the idle animation.
            circle->setOpacity(0);
            circle->runAction(action::fadeIn(kEnterSeconds));
        }
    }
    s.this_->setVisible(true);
}

void onExit(std::function<void()>) {}

// Takes the page down in an order that matters: first what could still call back, then what hangs
// in the tree, then the tree, and last the plain values. On a closed page it returns at once, so
// it can be called twice.
void exit() {
    State& s = state();
    if (!s.this_) return;
    // The delayed check, the idle animation, the direct-open pair.
    if (s.chatHandler) screen().life.timers.cancel(*s.chatHandler);
    s.chatHandler.reset();
    stopAllEffect();
    // A pending direct-open step belongs to this opening and must not run on the next one.
    s.afterEnter = {};
    s.createSubWidgetNow = false;
    // The four listeners and every other timer of the opening.
    screen().life.exit();
    // Network requests are held by number and not by the screen's timers, so they are cancelled
    // separately; 0 stands for no request.
    if (s.liveRequest) logic::http::cancelRequest(s.liveRequest);
    s.liveRequest = 0;
    stopWaitingForProfile();
    // The slideshow's photos and the record's listeners.
    for (ui::WidgetPtr& photo : s.photos) {
        if (photo) photo->removeFromParent();
        photo.reset();
    }
    // Ends the listeners registered under names in this hash, among them the added and click
    // events from addRender.
    tool::cleanEventHash(*s.eventHash);
    if (s.coverFlow) s.coverFlow->clear();
    s.coverFlow.reset();
    // The pointer is cleared before the call, so if the sub page's exit leads back here it is not
    // closed a second time.
    if (SubWidgetModule* own = std::exchange(s.subWidget, nullptr); own && own->exit) own->exit();
    for (const char* path : kSliding) {
        if (const WidgetDesc* node = s.widget.at(path); node && node->obj)
            node->obj->stopAllActions();
    }
    if (s.this_) s.this_->stopAllActions();
    // The root goes only now, since the steps above still look nodes up or detach children from
    // it.
    screen().dropRoot();
    subWidget().this_.reset();
    s.parent.reset();
    s.parentModule.reset();
    // From here on State goes back to its starting values, as the same object serves the next
    // opening. DrugCanTouch matters most: a snap cut off by closing would otherwise leave touch
    // turned off.
    s.btnList.clear();
    s.charmRows.clear();
    s.count = 0;
    s.currentPos = 0;
    s.offset = 0;
    s.restY.reset();
    s.DrugCanTouch = true;
    rests().clear();
}

// Null means the home page, so an unknown key passed on from widgetID leads back here. If that
// module is missing too, nothing opens.
void createSubWidget(SubWidgetModule* m) {
    if (!m) m = main::widgetModule("homepage");
    if (m) main::createSubWidget(m);
}

// The callers have stopped any earlier run (create builds fresh nodes; the entrance stops it).
void homepageEffect() {
    if (!isOpen()) return;
    stoneCycle();
    // The two circles turn in opposite directions, one full turn in 6 seconds and the other in 3.
    turn(kMagic1, 120, 2);
    turn(kMagic2, -120, 1);
}

// Stops the nodes wherever they are and does not put them back. The slides in onEnter bring the
// stone and the card to their rest afterwards.
void stopAllEffect() {
    for (const char* path : {kStone, kSelected, kMagic1, kMagic2}) {
        if (const WidgetDesc* node = state().widget.at(path); node && node->obj)
            node->obj->stopAllActions();
    }
}

// ---- Close hooks --------------------------------------------------------------------------------

namespace {
// The common end of the close hooks: undoes hidePage and the hidden panels. The panels return even
// if this page has been closed in the meantime.
void comeBack() {
    main::showTopPanel();
    main::showBottomPanel();
    if (isOpen()) state().this_->setVisible(true);
}
}  // namespace

void onClosePlayerInfo() { comeBack(); }
void onCloseRoleInfo() { comeBack(); }
void onCloseBadgeInfo() { comeBack(); }
void onClosePrivateChat() { comeBack(); }

// ---- Counts -------------------------------------------------------------------------------------

void refreshGiftNum() {
    if (isOpen()) showCount(kGiftBtn, data().UserInfo.giftNum(), false);
}

void refreshSettingNum() {
    // The number is the size of the local message cache, so a change to the cache shows up only
    // after this is called again.
    if (isOpen()) showCount(kInfo, static_cast<std::int64_t>(data().pushMessageCache.size()), true);
}

void onPushMessage() { refreshSettingNum(); }

// An empty num hides the badge just as 0 does.
void refreshZhiboInfo(std::optional<std::int64_t> num) {
    if (isOpen()) showCount(kExplore, num, true);
}

void onOpenFunctionChange() {
    if (const ui::WidgetPtr pve = screen().at(kPve))
        guide::openFunction::checkAndShowFunction(kPveBattleBtn, pve);
}

// ---- Anchors and the offline message ------------------------------------------------------------

void getPlayList() {
    State& s = state();
    // Keeps one request under way at a time, so an older answer cannot overwrite a newer one.
    if (s.liveRequest) logic::http::cancelRequest(s.liveRequest);
    s.liveRequest =
        logic::http::request(logic::quillmarch::loginServerQuery(12, {}),
                             [](const std::string& header, const std::string& body, bool ok) {
                                 // Forgets the number before the answer is handled, so exit or a
                                 // new call does not cancel a request that is already done.
                                 state().liveRequest = 0;
                                 onGetCharPlayList(header, body, ok);
                             });
}

void onGetCharPlayList(const std::string&, const std::string& body, bool flag) {
    if (!flag || !isOpen()) return;  // a failed request leaves the count as it was
    // Not JSON: unchanged; any other JSON answer than a list counts what it lists, else 0.
    if (const std::optional<std::int64_t> live = homepage2::liveCountOf(body))
        refreshZhiboInfo(*live);
}

// Opens the chat with the sender of a message the player came in through. Needs both a messageId
// and a stored sender, and uses the id up even if no chat can open.
void dealOfflineMessage() {
    auto& user = data();
    if (!user.messageId) return;
    user.messageId.reset();  // a pushed message is answered at most once
    if (!user.offlineMessage || !isOpen()) return;
    // A copy, so what is used below does not depend on the stored message staying there while the
    // chat opens.
    const logic::userdata::OfflineSender sender = *user.offlineMessage;
    if (sender.charId <= 0) {
        core::print("homepage: the pushed message's sender id", sender.charId,
                    "is no character; no chat opens");
        return;
    }
    hidePage();
    main::hideTopPanel();
    main::hideBottomPanel();
    privateChat::create(state().parent, onClosePrivateChat,
                        Json{{"charId", sender.charId}, {"charName", sender.charName}});
}

// ---- Controls -----------------------------------------------------------------------------------

void onBattleQuest(const std::string& event) {
    if (event != "releaseUp") return;
    // The click is reported before the check below, so it counts even if the button turns out to
    // be locked.
    pushClick(kPveBattleBtn);
    const ui::WidgetPtr pve = screen().at(kPve);
    const guide::openFunction::guideRecord* record =
        pve ? guide::openFunction::guideOf(*pve) : nullptr;
    // The touch goes no further while the button has no guide record or its record forbids
    // clicking.
    if (!record || !record->clickEnabled) return;
    createSubWidget(widgetID("battleQuest"));
}

void onClub(const std::string& event) {
    if (event != "releaseUp") return;
    SubWidgetModule* city = main::widgetModule("bigCity");
    if (!city) return;
    // The city page has to be created first, because its own club handler is then called as if the
    // player had released the club button there.
    main::createSubWidget(city, true);
    bigCity::onClub("releaseUp");
}

void onRank(const std::string& event) {
    if (event != "releaseUp") return;
    // Picks the ranking to show before the page opens. The cover flow's click listener comes
    // through here as well, by passing "releaseUp" itself.
    arenaRankList::perCurrentRank() = arenaRankList::rankInfo().at("vipExp");
    createSubWidget(main::widgetModule("arenaRankList"));
}

void onAnnounce(const std::string& event) {
    if (event == "releaseUp") pushlist::create();
}

void onGift(const std::string& event) {
    if (event == "releaseUp") ::battle::newGuide::startGuideBattle();
}

// ---- a. Team view -------------------------------------------------------------------------------

namespace {
// Searches the current team page only and gives null if the role is not in it. The pointer leads
// into the user data, so it must not be kept beyond a change of the team.
const logic::userdata::TeamSlot* slotOfRole(std::int64_t roleId) {
    const auto& user = data();
    const auto team = user.teamInfo.find(user.teamPage);
    if (team == user.teamInfo.end()) return nullptr;
    for (const auto& [position, slot] : team->second) {
        if (slot.role == roleId) return &slot;
    }
    return nullptr;
}

ui::WidgetPtr slotPart(int index, const char* part) {
    return screen().at(std::string(kSlots) + std::to_string(index) + "/" + part);
}
}  // namespace

void createTeam() {
    State& s = state();
    if (!isOpen()) return;
    // All three slots are hidden first, so a position that is empty or whose role is unknown stays
    // hidden without further work.
    for (int n = 1; n <= 3; ++n) {
        if (const ui::WidgetPtr slot = screen().at(std::string(kSlots) + std::to_string(n))) {
            slot->setVisible(false);
            slot->setTouchEnabled(false);
        }
    }
    const auto& user = data();
    const auto team = user.teamInfo.find(user.teamPage);
    if (team == user.teamInfo.end()) return;
    std::optional<Json> first;
    for (int position = 1; position <= 3; ++position) {
        const auto slot = team->second.find(position);
        // A role id of 0 marks an empty position.
        if (slot == team->second.end() || slot->second.role == 0) continue;
        const auto role = user.RoleList.find(slot->second.role);
        if (role == user.RoleList.end()) {
            core::print("homepage: the team's role", slot->second.role, "is not in the role list");
            continue;
        }
        if (!first) {
            first = role->second;
            // Set before createTeamRole, which chooses the frame by it. With position 1 empty and
            // 2 and 3 filled, selectIndex is 2, so slot 2 gets img2 and slot 3 gets img1.
            s.selectIndex = position;
        }
        createTeamRole(role->second, position);
    }
    if (first) refreshSelectRole(*first);
}

void createTeamRole(const Json& role, int index) {
    const ui::WidgetPtr slot = screen().at(std::string(kSlots) + std::to_string(index));
    if (!slot) return;
    slot->setVisible(true);
    slot->setTouchEnabled(true);
    if (const auto head = std::dynamic_pointer_cast<ui::ImageView>(slotPart(index, "role_ico")))
        tool::loadRemoteImage(state().eventHash, head, ownerOrChar(role));
    const bool selected = index == state().selectIndex;
    if (const ui::WidgetPtr frame = slotPart(index, "img1")) frame->setVisible(!selected);
    if (const ui::WidgetPtr frame = slotPart(index, "img2")) frame->setVisible(selected);
    // The listener holds its own copy of the role, so after a change to the role data createTeam
    // has to run again for the slot to pass on the new values.
    slot->addTouchEventListener([role, index](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp || !isOpen()) return;
        State& s = state();
        // The old slot is reset before the new one is marked. In this order, tapping the slot that
        // is already selected leaves it selected.
        if (const ui::WidgetPtr old = slotPart(s.selectIndex, "img1")) old->setVisible(true);
        if (const ui::WidgetPtr old = slotPart(s.selectIndex, "img2")) old->setVisible(false);
        if (const ui::WidgetPtr now = slotPart(index, "img1")) now->setVisible(false);
        if (const ui::WidgetPtr now = slotPart(index, "img2")) now->setVisible(true);
        s.selectIndex = index;
        refreshSelectRole(role);
    });
}

// Fills the large card for one role. The badge is found in steps: the role's id gives its team
// slot, the slot's badge id the owned badge, and that badge's tid the template row. If any step
// fails, kind stays null and the card shows no badge.
void refreshSelectRole(const Json& role) {
    if (!isOpen()) return;
    const std::string card = std::string(kSelected) + "/role_layout/";
    Json badge;
    const common::template_::templateRow* kind = nullptr;
    if (const logic::userdata::TeamSlot* slot = slotOfRole(numberOf(role, "id"));
        slot && slot->badge) {
        const auto owned = data().BadgeList.find(*slot->badge);
        if (owned != data().BadgeList.end()) {
            badge = owned->second;
            kind = common::template_::gamedata::row("badge", numberOf(badge, "tid"));
        }
    }
    // Without a badge the faction is 0, which matches none of the icons 1 to 3; a faction of 2
    // shows nature_2 alone.
    const std::int64_t faction = kind ? kind->integer("factions") : 0;
    for (int n = 1; n <= 3; ++n) {
        if (const ui::WidgetPtr icon = screen().at(card + "nature_" + std::to_string(n)))
            icon->setVisible(n == faction);
    }
    if (const auto photo = kit::needAs<ui::ImageView>(state().widget, card + "cut_layout/img")) {
        // A local picture goes in first, so the photo of the role selected before is not left
        // standing until the remote one has come.
        photo->loadTexture("tvUI/girl_photo.jpg");
        tool::loadRemotePhoto(state().eventHash, photo, ownerOrChar(role));
    }
    if (WidgetDesc* name = state().widget.at(card + "name"); name && name->obj)
        tool::setLabelVal(*name, textOf(role, "name"));
    if (const ui::WidgetPtr stars = screen().at(card + "quality_atlas")) {
        // Experience is turned into levels first; the role's own level and the one from
        // parentCharmExp together make up the star text.
        const std::int64_t charm = logic::countLv::getCharmLv(numberOf(role, "charmExp")).lv;
        const std::int64_t limit = logic::countLv::getCharmLv(numberOf(role, "parentCharmExp")).lv;
        stars->setText(refreshQuality(charm, limit));
    }
    if (const ui::WidgetPtr layout = screen().at(std::string(kSelected) + "/role_layout")) {
        layout->setTouchEnabled(true);
        layout->addTouchEventListener([role](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp || !isOpen()) return;
            hidePage();
            roleinfo2::create(state().parent, getRoleInfo(role),
                              roleinfo2::Opener{onCloseRoleInfo, {}});
        });
    }
    if (const auto image =
            kit::needAs<ui::ImageView>(state().widget, std::string(kSelected) + "/badge_img")) {
        // A role without a badge in the team shows no badge figure and opens no badge page.
        image->setVisible(kind != nullptr);
        // Touch is turned off together with the picture, so a listener set for an earlier role's
        // badge does not answer.
        image->setTouchEnabled(kind != nullptr);
        if (!kind) return;
        image->loadTexture("Image/icon_npc_" + kind->text("img") + ".png");
        image->addTouchEventListener([badge](ui::TouchEvent event, const ui::Touch&) {
            if (event != ui::TouchEvent::releaseUp || !isOpen()) return;
            hidePage();
            badge_info::create(state().parent, getBadgeInfo(badge),
                               badge_info::Opener{{}, [] { onCloseBadgeInfo(); }}, false, true);
        });
    }
}

std::string refreshQuality(std::int64_t charmLv, std::int64_t limitCharmLv) {
    return tool::getStarStr(static_cast<int>(charmLv), static_cast<int>(limitCharmLv));
}

// Renames the fields of a stored role to those the role page is given. Missing fields are passed
// as null, so the keys are there in any case.
Json getRoleInfo(const Json& role) {
    const auto field = [&role](const char* key) {
        return role.is_object() ? role.value(key, Json()) : Json();
    };
    Json info = {{"roleName", field("name")},
                 {"charmExp", field("charmExp")},
                 {"roleExp", field("exp")},
                 {"parentCharmExp", field("parentCharmExp")},
                 {"rolePassiveSkill", field("passiveSkill")},
                 {"roleTid", field("tid")},
                 {"roleId", field("id")},
                 {"masterId", field("charId")},
                 {"charId", ownerOrChar(role)}};
    const auto& user = data().UserInfo;
    // For a role of the player's own the profile fields come from the local record; for others a
    // flag says that they still have to be fetched. With owner 5 and charId 9, masterId is 9 and
    // charId is 5, and it is 5 that is compared with the player.
    if (ownerOrChar(role) == user.charId()) {
        for (const char* key : {"activeExp", "fansCount", "believer", "roomId", "sign", "sex",
                                "createTime", "recruitOpen", "voiceFile"})
            info[key] = user.record.value(key, Json());
        info["isLogin"] = 1;
    } else {
        info["needGetSimpleUserInfo"] = true;
    }
    return info;
}

// Gives the single fields under their new names and, in badgeInfo, the whole stored badge as well.
Json getBadgeInfo(const Json& badge) {
    const auto field = [&badge](const char* key) {
        return badge.is_object() ? badge.value(key, Json()) : Json();
    };
    return Json{{"badgeTid", field("tid")},
                {"badgeExp", field("exp")},
                {"badgeBreakTime", field("breakTime")},
                {"badgeSkillLv", field("skillLv")},
                {"badgeInfo", badge}};
}

// ---- b. Charm cover flow ------------------------------------------------------------------------

void onGetRankList(const Json& rows) {
    State& s = state();
    // Nothing makes the page listen with this handler, so there is no listener to take off here.
    if (!isOpen()) return;
    s.charmRows.clear();
    if (rows.is_array()) {
        for (const Json& row : rows) {
            const std::optional<std::int64_t> id =
                row.is_object() ? wholeNumber(row.value("charId", Json())) : std::nullopt;
            if (!id) {
                core::print("homepage: a charm row without a character id, skipped");
                continue;
            }
            s.charmRows.push_back({*id, textOf(row, "charName"), numberOf(row, "charmExp")});
            // Counts the accepted rows only, so skipped rows do not use up places.
            if (static_cast<int>(s.charmRows.size()) == kMaxCharmRows) break;
        }
    }
    // count follows the length of charmRows; nextPage uses it to choose where to go on.
    s.count = static_cast<int>(s.charmRows.size());
    if (s.count >= 1) createCoverFlow();
}

void createCoverFlow() {
    State& s = state();
    const ui::WidgetPtr holder = screen().at(std::string(kCut) + "/photo_layout");
    if (!holder) return;
    if (s.coverFlow) s.coverFlow->clear();
    s.coverFlow = coverFlow::create(holder, {}, 285, 225, 140, 3, true);
    // Moves by itself only with three cards or more.
    if (s.count >= 3) s.coverFlow->autoSwitch();
    if (const ui::WidgetPtr card = screen().at("pic_layout")) card->setVisible(false);
    // Set before the items are pushed, so it is in place from the first card on.
    s.coverFlow->renderFunc = [](coverFlow::Entry& entry) { addRender(entry); };
    for (const CharmRow& row : s.charmRows) {
        auto entry = std::make_shared<coverFlow::Entry>();
        entry->record = row;
        s.coverFlow->pushItem(entry);
    }
}

void addRender(coverFlow::Entry& entry) {
    State& s = state();
    // The pointer form of any_cast gives null for a record of another type instead of throwing.
    const CharmRow* row = std::any_cast<CharmRow>(&entry.record);
    const ui::WidgetPtr card = screen().at("pic_layout");
    if (!row || !card) return;
    const ui::WidgetPtr clone = card->clone();
    clone->setVisible(true);
    for (int n = 1; n <= 3; ++n) {
        // Chooses the card's background by its index: 1 shows bg1, 2 shows bg2, 3 and above show
        // bg3, and 0 or less falls back to bg1.
        const int frame = std::min(entry.coverFlowIndex, 3);
        if (const ui::WidgetPtr bg = tool::findChild(clone, "bg" + std::to_string(n), "ImageView"))
            bg->setVisible(n == std::max(frame, 1));
    }
    if (const ui::WidgetPtr level = tool::findChild(clone, "charmLv", "LabelAtlas"))
        level->setText(std::to_string(logic::countLv::getCharmLv(row->charmExp).lv));
    if (const ui::WidgetPtr name = tool::findChild(clone, "name", "Label"))
        name->setText(tool::setTextAli(row->charName));
    const std::string id = std::to_string(row->charId);
    clone->setUserData(coverFlow::kEventId, id);
    entry.obj = clone;
    const std::int64_t charId = row->charId;
    const std::string added = "COVER_FLOW_ADDED" + id;
    // One listener per character and opening, even if its card is rendered again. That is why the
    // listener searches the current list for the card and does not hold the clone made here.
    if (!s.eventHash->names.count(added)) {
        s.eventHash->names[added].push_back(
            logic::event::listen(added, [charId](const std::vector<Json>&) {
                const State& st = state();
                if (!st.coverFlow) return;
                for (const coverFlow::EntryPtr& e : st.coverFlow->list) {
                    const CharmRow* r = std::any_cast<CharmRow>(&e->record);
                    if (!r || r->charId != charId || !e->obj) continue;
                    if (const auto pic = std::dynamic_pointer_cast<ui::ImageView>(photoOf(e->obj)))
                        tool::loadRemotePhoto(st.eventHash, pic, charId);
                }
            }));
    }
    const std::string click = "COVER_FLOW_CLICK" + id;
    // Guarded in the same way, as a second listener would open the ranking twice for one click.
    if (!s.eventHash->names.count(click)) {
        s.eventHash->names[click].push_back(
            logic::event::listen(click, [](const std::vector<Json>&) { onRank("releaseUp"); }));
    }
}

// ---- c. Charm slideshow -------------------------------------------------------------------------

void nextPage() {
    State& s = state();
    const ui::WidgetPtr booth = screen().at(std::string(kCut) + "/photo_booth");
    const ui::WidgetPtr card = screen().at("pic_layout");
    if (!booth || !card || s.count == 0) return;
    // Runs backwards and wraps: with 3 rows the positions go 3, 2, 1 and then 3 again. A fresh 0
    // also starts at the last row.
    s.currentPos = s.currentPos <= 1 ? s.count : s.currentPos - 1;
    // currentPos counts from 1 and the list from 0. The row is copied, as the listener below
    // outlives this call.
    const CharmRow row = s.charmRows[s.currentPos - 1];
    const ui::WidgetPtr clone = card->clone();
    clone->setVisible(true);
    clone->setPosition(0, 0);
    const ui::WidgetPtr photo = photoOf(clone);
    // The new photo lies invisible over the old one until showNew fades it in.
    if (photo) photo->setOpacity(0);
    if (const auto pic = std::dynamic_pointer_cast<ui::ImageView>(photo))
        tool::loadRemotePhoto(s.eventHash, pic, row.charId);
    clone->setTouchEnabled(true);
    clone->addTouchEventListener([row](ui::TouchEvent event, const ui::Touch&) {
        if (event == ui::TouchEvent::releaseUp && isOpen()) pressPhoto(row);
    });
    booth->addChild(clone);
    // Two places take turns. The first photo goes into 0 while 1 is empty; the next one goes into
    // 1 and treats 0 as the old photo, which is freed once it has faded out.
    const int mine = s.photos[0] ? 1 : 0;
    const int other = 1 - mine;
    s.photos[mine] = clone;
    const int position = s.currentPos;
    const std::weak_ptr<ui::Widget> newPhoto = photo;
    const auto showNew = [position, name = row.charName, newPhoto, mine, other] {
        State& st = state();
        setPhotoLabels(position, name);
        if (const ui::WidgetPtr held = newPhoto.lock()) held->runAction(action::fadeIn(0.5));
        if (const ui::WidgetPtr old = st.photos[other]) {
            const std::weak_ptr<ui::Widget> weakOld = old;
            const ui::WidgetPtr oldPhoto = photoOf(old);
            (oldPhoto ? oldPhoto : old)
                ->runAction(action::sequence({
                    action::fadeTo(0.25, 0),
                    action::callFunc(screen().whileOpen([weakOld, other] {
                        State& st2 = state();
                        if (const ui::WidgetPtr gone = weakOld.lock()) gone->removeFromParent();
                        // Empties the place only if it still holds the photo that has faded, so a
                        // newer one put there is not lost.
                        if (st2.photos[other] == weakOld.lock()) st2.photos[other].reset();
                    })),
                }));
        }
        (void)mine;
        // Each slide plans the next one: half a second for the fade-in and then the time the photo
        // stands.
        screen().life.once(screen().whileOpen(nextPage), 0.5 + kSlideSeconds);
    };
    if (const ui::WidgetPtr old = s.photos[other]) {
        // With an old photo present the change has two stages: it dims to 160 in 0.25 seconds, and
        // only then does showNew fade it out and the new one in. The very first photo skips the
        // dimming.
        const ui::WidgetPtr oldPhoto = photoOf(old);
        (oldPhoto ? oldPhoto : old)->runAction(action::fadeTo(0.25, 160));
        screen().life.once(screen().whileOpen(showNew), 0.25);
    } else {
        showNew();
    }
}

void onGetSimpleUserInfo(const Json& info) {
    // The wait ends with the first answer, before the check for an open page, so nothing stays
    // registered if the page has closed.
    stopWaitingForProfile();
    if (!isOpen()) return;
    Json summary = info;
    openProfile(playerInfo::initSimpleUserInfo(summary));
}

// ---- d. Drag panel ------------------------------------------------------------------------------

double maxOffset() {
    const ui::WidgetPtr drag = screen().at(kDrag);
    const ui::WidgetPtr button = screen().at("btn_tmp");
    if (!drag || !button) return 0;
    // A layout 400 high and a button 90 high give 400 - 90 - 10 = 300. The result is kept from
    // going below 0, because the clamp in countCurrentPos needs an upper bound that is not under
    // its lower one.
    return std::max(0.0, drag->contentSize().height - button->contentSize().height - 10);
}

void onTouched(const std::string& event, const ui::Touch& touch) {
    State& s = state();
    if (!isOpen() || !s.DrugCanTouch) return;
    // The buttons in the panel get the touch first, since the end of a touch clears their pressed
    // marks further down.
    dealChildTouch(event, touch, false);
    if (event == "pushDown") {
        s.pressPoint = touch.location;
        s.pressTime = platform::host::C_CLOCK();
        // Dragging is measured from the offset at the time of the press, not from the last move.
        s.pressOffset = s.offset;
    } else if (event == "move") {
        countCurrentPos(touch.location);
    } else if (event == "releaseUp" || event == "cancelUp") {
        const double travel = touch.location.y - s.pressPoint.y;
        // Only a quick release snaps: upwards to the largest offset, downwards to 0. A slower one,
        // or one with too little travel, leaves the panel where it is.
        if (platform::host::C_CLOCK() - s.pressTime < kQuickRelease) {
            if (travel > kSnapTravel) {
                snapTo(maxOffset());
            } else if (travel < -kSnapTravel) {
                snapTo(0);
            }
        }
        for (DragButton& button : s.btnList) button.pressed = false;
    }
}

void countCurrentPos(Vec2 pos) {
    State& s = state();
    // With an offset of 50 at the press and the finger moved up by 120, wanted is 170; if the most
    // allowed is 150, the panel stops there. As this is recomputed from the press each time,
    // excess travel does not add up.
    const double wanted = s.pressOffset + (pos.y - s.pressPoint.y);
    s.offset = std::clamp(wanted, 0.0, maxOffset());
    applyOffset();
    if (wanted > kCancelTravel) {
        for (DragButton& button : s.btnList) button.pressed = false;
    }
}

void dealChildTouch(const std::string& event, const ui::Touch& touch, bool cancelUp) {
    State& s = state();
    // The buttons' boxes are compared in the drag layout's space, so the touch is converted once
    // for all of them.
    const Vec2 point = inDragLayout(touch.location);
    if (event == "pushDown") {
        // Marks the buttons under the finger at the press. A handler runs only if the finger is
        // also inside the same shrunken box at the end and the mark has not been cleared by then.
        for (DragButton& button : s.btnList) button.pressed = inShrunkRect(button.control, point);
    } else if (event == "releaseUp" || event == "cancelUp" || cancelUp) {
        // Copies: a handler may change the list.
        const std::vector<DragButton> buttons = s.btnList;
        for (const DragButton& button : buttons) {
            if (button.pressed && inShrunkRect(button.control, point) && button.handler)
                button.handler(event, touch);
        }
    }
}

// ---- e. Resize routine --------------------------------------------------------------------------

void dealDiff(double diffy) {
    State& s = state();
    // start and end may be in either order, so the bounds are sorted first. With start 100, end
    // 300, a view of 250 and a diffy of 80, wanted is 300 and the change is 50.
    const double wanted = std::clamp(s.viewHeight + diffy, std::min(s.startHeight, s.endHeight),
                                     std::max(s.startHeight, s.endHeight));
    const double change = wanted - s.viewHeight;
    if (change == 0) return;
    // The layout moves down by just the amount the view has really grown, so the two stay in step
    // at the limits as well.
    moveDown(kDrag, change);
    setViewHeight(wanted);
}

void setViewHeight(double height) {
    State& s = state();
    s.viewHeight = height;
    if (height == 0) s.canSlideUp = true;
    // Between the two ends canSlideUp keeps its last value. The exact comparison works because
    // dealDiff clamps to endHeight itself; an endHeight of 0 is left out, as it would undo the
    // line above.
    if (height == s.endHeight && s.endHeight != 0) s.canSlideUp = false;
}

// ---- f. Light chaser ----------------------------------------------------------------------------

namespace {
// A running light of ten steps. Steps 1 to 7 switch on the light of that number, and from step 4
// the light three behind begins to fade. At step 5, light 5 comes on and light 2 goes out; steps 8
// to 10 only let 5, 6 and 7 go out, and then it starts over.
void runChain(const std::string& prefix) {
    // Shared, because the lambda is copied into the timer and the first direct call and the later
    // ones have to count on together.
    const auto step = std::make_shared<int>(0);
    const auto advanceChain = [prefix, step] {
        if (!isOpen()) return;
        *step = *step % 10 + 1;
        const std::string base = std::string(kLights) + "/" + prefix;
        if (*step <= 7) {
            if (const ui::WidgetPtr light = screen().at(base + std::to_string(*step))) {
                // Cuts off a fade still running on this light; otherwise its last step could hide
                // the light just switched on.
                light->stopAllActions();
                light->setOpacity(255);
                light->setVisible(true);
            }
        }
        if (*step >= 4) {
            if (const ui::WidgetPtr light = screen().at(base + std::to_string(*step - 3))) {
                const std::weak_ptr<ui::Widget> weak = light;
                light->runAction(action::sequence({
                    action::fadeOut(kLightStep),
                    action::callFunc([weak] {
                        if (const ui::WidgetPtr held = weak.lock()) {
                            held->setVisible(false);
                            // The fade leaves the light at 0, so the opacity is restored once it
                            // is hidden.
                            held->setOpacity(255);
                        }
                    }),
                }));
            }
        }
    };
    advanceChain();
    // Runs until the screen's timers are ended in exit.
    screen().life.every([advanceChain](double) { advanceChain(); }, kLightStep);
}
}  // namespace

// Hides all the lights and starts both rows in step. A call starts two new timers without ending
// earlier ones, so it belongs once in an opening.
void lightEffect() {
    if (!isOpen()) return;
    for (int n = 1; n <= 7; ++n) {
        for (const std::string& prefix : {std::string("light"), std::string("light0")}) {
            if (const ui::WidgetPtr light =
                    screen().at(std::string(kLights) + "/" + prefix + std::to_string(n)))
                light->setVisible(false);
        }
    }
    runChain("light");
    runChain("light0");
}

// ---- g. Banner paging ---------------------------------------------------------------------------

void onPage(const std::string& event) {
    State& s = state();
    if (event != "onPage" || !isOpen()) return;
    const auto view = kit::needAs<ui::PageView>(s.widget, "top_bg/pageview");
    if (!view) return;
    // The view counts pages from 0 and currentPage from 1; onAdLeft and onAdRight rely on that
    // difference.
    s.currentPage = view->currentPageIndex() + 1;
    const int pages = static_cast<int>(s.mainTips.size());
    // The arrows follow the number of tips: none for a single page or no page, only the right one
    // on the first, only the left one on the last and both in between.
    if (pages <= 1) {
        setLeftRightBtn(false, false);
    } else if (s.currentPage <= 1) {
        setLeftRightBtn(false, true);
    } else if (s.currentPage >= pages) {
        setLeftRightBtn(true, false);
    } else {
        setLeftRightBtn(true, true);
    }
}

// flag1 is for the left arrow and flag2 for the right one. Touch goes with visibility, so a hidden
// arrow takes no presses.
void setLeftRightBtn(bool flag1, bool flag2) {
    const std::pair<const char*, bool> arrows[] = {{"top_bg/left_btn", flag1},
                                                   {"top_bg/right_btn", flag2}};
    for (const auto& [path, shown] : arrows) {
        if (const ui::WidgetPtr arrow = screen().at(path)) {
            arrow->setVisible(shown);
            arrow->setTouchEnabled(shown);
        }
    }
}

// From page 3 the view is sent to index 3 - 2 = 1, which is page 2. On page 1 the result would be
// -1 and is held at 0.
void onAdLeft(const std::string& event) {
    if (event != "releaseUp") return;
    if (const auto view =
            isOpen() ? kit::needAs<ui::PageView>(state().widget, "top_bg/pageview") : nullptr)
        view->scrollToPage(std::max(0, state().currentPage - 2));
}

void onAdRight(const std::string& event) {
    if (event != "releaseUp") return;
    if (const auto view =
            isOpen() ? kit::needAs<ui::PageView>(state().widget, "top_bg/pageview") : nullptr)
        view->scrollToPage(state().currentPage);
}

// ---- h. Further entries -------------------------------------------------------------------------

void onArena(const std::string& event) {
    if (event != "releaseUp") return;
    main::enterPvp();
    createSubWidget(widgetID("arena"));
}

void onExplore(const std::string& event) {
    if (event == "releaseUp") createSubWidget(widgetID("Club"));
}

void onSetting(const std::string& event) {
    if (event == "releaseUp") openInHub("setting");
}

void onRandom(const std::string& event) {
    if (event == "releaseUp") openInHub("random");
}

// ---- i. Board answer handlers -------------------------------------------------------------------

// Nothing makes the page listen with either handler; a first page closes the spinner.
void onGetRankListCharmSucceed(const Json& rows) {
    // Read before the rows are added, so a page number changed by that step cannot affect the
    // answer here.
    const bool first = rank::state().charm_page == 0;
    if (first) logic::event::pushEvent("LOADINGMIN_CHANGE", {true});
    rank::addBtnList(rows);
    if (first) openInHub("rank");
}

void onGetRankListNewUserSucceed(const Json& rows) {
    // Unlike the charm answer, this one adds its rows without opening the ranking.
    if (rank::state().newuser_page == 0) logic::event::pushEvent("LOADINGMIN_CHANGE", {true});
    rank::addNewUserList(rows);
}

// Brings the module back to its state before first use, open or not. exit returns early on a
// closed page, so the timers, the profile listener and the rests kept outside State are cleared
// here once more.
void reset() {
    exit();
    screen().life.exit();
    stopWaitingForProfile();
    state() = State{};
    rests().clear();
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::homepage
