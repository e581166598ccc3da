/*
 * Runs the screen where the player pours stored experience into one of their roles, chosen in a
 * carousel. `create` loads the layout, starts four animations, builds one card per role and
 * subscribes to the change events. `onUpgrade` notes the role and its experience, then sends the
 * grant. `onRoleLvChange` takes the answer, writes it to the role's record and starts the sparks,
 * and `closeGrant` refreshes the levels once the bar has filled. The handlers share one `State`,
 * in which `btnList` runs parallel to the carousel's items.
 */
#include "scene/roleUpgrade.h"

#include <cmath>
#include <string>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/role.h"
#include "common/template/gamedata.h"
#include "common/template/templateRow.h"
#include "scene/guide/conf.h"
#include "scene/guide/core.h"
#include "common/template/countLv.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/sprite.h"
#include "platform/resets.h"
#include "scene/kit_screen.h"
#include "scene/switch.h"
#include "scene/tool_remote.h"

namespace scene::roleUpgrade {

namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
namespace countLv = logic::countLv;
namespace gamedata = common::template_::gamedata;
namespace userdata = logic::userdata;
using common::template_::wholeNumber;
using platform::engine::NodePtr;
using platform::engine::Vec2;
using tool::WidgetDesc;

constexpr double kCarouselX = 320;
constexpr double kCarouselY = 170;
constexpr double kCardGap = 40;
// The level-up pictures lie on this layer of the opener's node, and the sparks one layer below.
constexpr int kBannerZ = 10000;

// Describes the widgets to bind and their handlers. The slash-separated paths used elsewhere, such
// as "bg3/exp_bar_bg/exp_bar", follow this nesting, so renaming or moving an entry here means
// changing those paths too.
WidgetDesc treeOf() {
    // Passes the event's name on unfiltered; each handler tests for "releaseUp" itself.
    const auto release = [](void (*fn)(const std::string&)) {
        return backList::makeHandler([fn](const backList::TouchArgs& args) { fn(args.event); });
    };
    WidgetDesc card = WidgetDesc::of("Layout");
    card.add("lv", WidgetDesc::of("Label"))
        .add("quality", WidgetDesc::of("ImageView"))
        .add("char_icon_layout", WidgetDesc::of("Layout").add("member_icon",
                                                              WidgetDesc::of("ImageView")))
        .add("lv_bg", WidgetDesc::of("ImageView"))
        .add("frame", WidgetDesc::of("ImageView"));
    return WidgetDesc::root()
        .add("top", WidgetDesc::of("Button").effect("system_02").func(release(onBack))
                        .add("label", WidgetDesc::of("Label")))
        .add("guide", WidgetDesc::of("Button").func(release(onGuide))
                          .add("img", WidgetDesc::of("ImageView")))
        .add("btn", WidgetDesc::of("Button").func(release(onUpgrade)))
        .add("bg1", WidgetDesc::of("ImageView"))
        .add("bg2", WidgetDesc::of("ImageView"))
        .add("bg3", WidgetDesc::of("ImageView").add(
                        "exp_bar_bg", WidgetDesc::of("ImageView").add(
                                          "exp_bar", WidgetDesc::of("LoadingBar"))))
        .add("bg4", WidgetDesc::of("ImageView")
                        .add("img", WidgetDesc::of("ImageView"))
                        .add("label_1", WidgetDesc::of("Label"))
                        .add("label_2", WidgetDesc::of("Label")))
        .add("char", std::move(card))
        .add("layout", WidgetDesc::of("Layout"));
}

std::int64_t numberIn(const Json& record, const char* key, std::int64_t fallback = 0) {
    // The fallback covers a record that is not an object as well as a field without a whole
    // number.
    return record.is_object() ? wholeNumber(record.value(key, Json())).value_or(fallback)
                              : fallback;
}

std::int64_t containerExp() { return userdata::data().UserInfo.expContainerExp(); }

std::string capacityText() {
    const auto* row = gamedata::row("expContainer", userdata::data().UserInfo.expContainerLv());
    // A container level without a table row shows a capacity of "0".
    return row ? std::to_string(row->integer("expLimit")) : "0";
}

void setLabel(const char* path, const std::string& text) {
    if (const ui::WidgetPtr label = kit::need(state().widget, path)) label->setText(text);
}

std::shared_ptr<ui::LoadingBar> bar() {
    return kit::needAs<ui::LoadingBar>(state().widget, "bg3/exp_bar_bg/exp_bar");
}

double percentOf(std::int64_t into, std::int64_t span) {
    // 30 of 120 gives 25. A span of 0 or less counts as a full bar, which also avoids dividing by
    // zero.
    return span > 0 ? static_cast<double>(into) / span * 100 : 100;
}

// The entry of the role in the middle of the carousel, or null when there is none. The pointer
// goes into `btnList`, so it must not be kept past a change of that list.
const Entry* middle() {
    const State& s = state();
    // The carousel counts from 1, so item 1 is `btnList[0]` and anything below 1 means no
    // selection.
    if (!s.list || s.list->middleIndex < 1) return nullptr;
    const auto at = static_cast<std::size_t>(s.list->middleIndex - 1);
    return at < s.btnList.size() ? &s.btnList[at] : nullptr;
}

// Touch and look change together, so an unlit button does not answer.
void setButtonOn(bool on) {
    if (const ui::WidgetPtr button = kit::need(state().widget, "btn")) {
        button->setTouchEnabled(on);
        button->setBright(on);
    }
}

// A world point in the node's own space (the inverse of its world transform).
Vec2 inNode(const NodePtr& node, Vec2 world) {
    const platform::engine::Affine t = node->worldTransform();
    // With a and d 2, b and c 0 and an offset of (10, 20), the determinant is 4 and the world
    // point (30, 60) becomes (10, 20). A node scaled to nothing has determinant 0 and no inverse;
    // the point is then returned unchanged.
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0) return world;
    const double x = world.x - t.tx;
    const double y = world.y - t.ty;
    return {(t.d * x - t.c * y) / det, (-t.b * x + t.a * y) / det};
}

Vec2 worldAnchor(const platform::engine::Node& node) {
    const platform::engine::Size size = node.contentSize();
    // The anchor is a fraction of the size: 0.5, 0.5 on a 200 by 20 node is the local point (100,
    // 10), which the transform then carries into world space.
    return node.worldTransform().apply(
        {node.anchorPoint().x * size.width, node.anchorPoint().y * size.height});
}

// Fills one cloned card and notes in its entry what the screen needs later: the id to match
// answers, the progress for the bar and the level label to rewrite.
void fillCard(Entry& entry, const tool::WidgetDesc& desc, const Json& role) {
    const countLv::levelResult lv = countLv::getRoleLv(numberIn(role, "exp"));
    entry.id = numberIn(role, "id");
    entry.level = lv.lv;
    entry.into = lv.into;
    entry.span = lv.span;
    entry.lv = kit::need(desc, "lv");
    if (entry.lv) entry.lv->setText("Lv" + std::to_string(lv.lv));
    const std::int64_t charm = countLv::getCharmLv(numberIn(role, "charmExp")).lv;
    if (const auto quality = kit::needAs<ui::ImageView>(desc, "quality"))
        quality->loadTexture("Image/charm_" + std::to_string(charm) + ".png");
    const auto icon = kit::needAs<ui::ImageView>(desc, "char_icon_layout/member_icon");
    if (!icon) return;
    const userdata::UserInfoRecord& player = userdata::data().UserInfo;
    // The fallback -1 keeps a missing owner apart from an owner of 0, and only an explicit 0 leads
    // to the template's picture below.
    const std::int64_t owner = numberIn(role, "owner", -1);
    if (entry.id != player.initRoleId() && owner == 0) {
        const auto* row = gamedata::row("role", numberIn(role, "tid"));
        // A missing template row or an empty picture name falls through to the remote photo, so
        // the icon still gets a source.
        const std::string picture =
            row ? common::template_::data::role::cardPicture(*row, charm) : "";
        if (!picture.empty()) {
            icon->loadTexture(picture);
            return;
        }
    }
    // An owner above 0 supplies the photo. Otherwise, as for the player's initial role with owner
    // 0, the record's own `charId` is used.
    const std::int64_t photoOf = owner > 0 ? owner : numberIn(role, "charId");
    tool::loadRemotePhoto(state().life.listeners, icon, photoOf);
}

void buildCarousel() {
    State& s = state();
    const auto area = kit::needAs<ui::Widget>(s.widget, "layout");
    const tool::WidgetDesc* templateCard = s.widget.at("char");
    // The template is only a pattern for the clones. It is hidden before the checks below, so it
    // does not show even when no carousel can be built.
    if (templateCard && templateCard->obj) templateCard->obj->setVisible(false);
    if (!area || !templateCard || !templateCard->obj) return;
    widget::scaleList::Host owner;
    // The carousel reports a new selection through this, and the bar then follows the middle card.
    owner.changeSelectedItem = [] { changeSelectedItem(); };
    s.list = widget::scaleList::create(area, kCarouselX, kCarouselY, kCardGap, owner, false);
    WidgetDesc cardDesc = *templateCard;
    cardDesc._ignore = true;
    for (const auto& [charId, role] : userdata::data().RoleList) {
        const ui::WidgetPtr card = templateCard->obj->clone();
        card->setVisible(true);
        // Binds a copy of the description to this clone, so the lookups in `fillCard` reach the
        // clone's widgets and not the template's.
        const WidgetDesc bound = tool::loadWidgetForClone(cardDesc, card);
        Entry entry;
        entry.obj = card;
        fillCard(entry, bound, role);
        // Entry and card are added in the same order, which `middle` relies on. A card pushed
        // without its entry would shift the ones after it to the wrong role.
        s.btnList.push_back(entry);
        s.list->pushItem(card);
    }
}

// ---- The answer ----

void playBanner() {
    // The pictures hang on the opener's node, not on this screen's root, so closing the screen
    // does not cut the banner short. Each one removes itself at the end.
    const NodePtr parent = state().parent;
    if (!parent) return;
    for (int k = 1; k <= 4; ++k) {
        const auto picture = platform::engine::Sprite::create("tvUI/levelup0" + std::to_string(k) +
                                                              ".png");
        if (!picture) continue;
        // Centres the four pictures around x 320, 80 apart: 200, 280, 360 and 440.
        picture->setPosition(320 + 80 * (k - 2.5), 500);
        picture->setVisible(false);
        parent->addChild(picture, kBannerZ);
        // The pictures hop in one after another but leave together. The first waits 0.1 s, hops
        // for 0.2 and waits 0.3; the fourth waits 0.4, hops for 0.2 and waits 0. Both rise and
        // fade from 0.6 s on.
        picture->runAction(action::sequence({
            action::delay(0.1 * k),
            action::callFunc([](const NodePtr& node, platform::engine::Action&) {
                node->setVisible(true);
            }),
            action::moveBy(0.1, {0, 40}),
            action::moveBy(0.1, {0, -40}),
            action::delay((4 - k) * 0.1),
            action::moveBy(0.3, {0, 100}),
            action::fadeOut(0.3),
            action::callFunc([](const NodePtr& node, platform::engine::Action&) {
                node->removeFromParent();
            }),
        }));
    }
}

// After the sparks: the role's levels from its record into every entry of it, the bar, and the
// banner on a new level.
void closeGrant(std::int64_t roleId, std::int64_t oldLevel) {
    State& s = state();
    const Json* role = userdata::roleById(roleId);
    // This runs after a delay, so the screen may have closed or the role may be gone by then.
    if (!s.this_ || !role) return;
    const countLv::levelResult lv = countLv::getRoleLv(numberIn(*role, "exp"));
    for (Entry& entry : s.btnList) {
        if (entry.id != roleId) continue;
        entry.level = lv.lv;
        entry.into = lv.into;
        entry.span = lv.span;
        if (entry.lv) entry.lv->setText("Lv" + std::to_string(lv.lv));
    }
    // After a level-up the bar stands at 100; this drops it to the progress within the new level.
    if (const auto shown = bar()) shown->setPercent(percentOf(lv.into, lv.span));
    if (lv.lv != oldLevel) playBanner();
}

// Sends sparks from the container's picture to the bar, and each landing raises the bar by up to
// 10 points. `closing` runs shortly after the landing that reaches `target`.
void progress(double start, double target, std::function<void()> closing) {
    State& s = state();
    // One spark for each 10 points or part of them: from 35 to 62 is 27 points, so three sparks.
    const int sparks = static_cast<int>(std::ceil((target - start) / 10));
    const auto shown = bar();
    const auto container = kit::needAs<ui::ImageView>(s.widget, "bg4/img");
    if (sparks <= 0 || !shown || !container || !s.parent) return;
    shown->setPercent(start);
    // The sparks are children of the opener's node, so both end points are converted into its
    // space. Either widget may sit under other parents with their own position and scale.
    const Vec2 from = inNode(s.parent, worldAnchor(*container));
    const Vec2 barPoint = inNode(s.parent, worldAnchor(*shown));
    const double barWidth = shown->contentSize().width;
    // Shared by the sparks of this one grant, so that `closing` is scheduled once even if more of
    // them land after the target is met.
    auto reached = std::make_shared<bool>(false);
    // Sparks live on the opener's node and can outlast this screen; a weak reference lets a late
    // one notice that the bar is gone.
    const std::weak_ptr<ui::LoadingBar> weakBar = shown;
    for (int k = 1; k <= sparks; ++k) {
        const auto spark = platform::engine::Sprite::create(container->texture());
        if (!spark) continue;
        spark->setPosition(from.x, from.y);
        spark->setScale(0);
        s.parent->addChild(spark, kBannerZ - 1);
        // The curves fan out with the spark's number: the first bends 100 to the left of the
        // start, the fifth goes straight down and the sixth bends 25 to the right.
        const Vec2 control{from.x + (k - 5) * 25.0, from.y - 200};
        // Landing points are a tenth of the bar's width apart. The sixth spark lands on the bar's
        // anchor, the first half a width to its left.
        const Vec2 land{barPoint.x + (k - 6) / 10.0 * barWidth, barPoint.y};
        // Spark k starts after 0.1 * k seconds and flies for 1, swelling to 1.5 and shrinking to
        // 0.2 on the way, so the bar rises in steps 0.1 s apart.
        spark->runAction(action::sequence({
            action::delay(k * 0.1),
            action::spawn({
                action::bezierTo(1, control, control, land),
                action::sequence({action::scaleTo(0.5, 1.5), action::scaleTo(0.5, 0.2)}),
            }),
            action::callFunc([weakBar, target, reached, closing](const NodePtr& node,
                                                                 platform::engine::Action&) {
                node->removeFromParent();
                const auto held = weakBar.lock();
                if (!held || *reached) return;
                const double left = target - held->percent();
                // The last step goes exactly to the target: from 35 to 62 the bar shows 45, 55 and
                // then 62, since only 7 points are left.
                held->setPercent(left < 10 ? target : held->percent() + 10);
                if (held->percent() < target) return;
                *reached = true;
                core::performWithDelay(closing, 0.05);
            }),
        }));
    }
}

// Takes the role's new total experience as its first argument. The role is not taken from the
// event but from the id noted when the grant was sent.
void onRoleLvChange(const std::vector<Json>& args) {
    State& s = state();
    // The wait ends and the button lights again before the argument is looked at, so an unusable
    // answer does not leave the screen locked.
    kit::answered(s.request);
    setButtonOn(!s.btnList.empty());
    const std::optional<std::int64_t> exp = args.empty() ? std::nullopt : wholeNumber(args[0]);
    if (!s.needAddExpRoleId || !exp) return;
    const std::int64_t roleId = *s.needAddExpRoleId;
    Json* role = userdata::roleById(roleId);
    if (!role) return;
    // Measured from the experience noted at the tap, as the line below overwrites the record.
    const countLv::levelResult before = countLv::getRoleLv(s.noteExp);
    (*role)["exp"] = *exp;
    const countLv::levelResult after = countLv::getRoleLv(*exp);
    // When the level changes the bar first fills to the end, and `closeGrant` later sets the
    // progress in the new level. Within one level it goes straight to the new percentage.
    const double target = after.lv != before.lv ? 100 : percentOf(after.into, after.span);
    const Entry* shown = middle();
    // The carousel moved to another role: nothing on screen changes.
    if (!shown || shown->id != roleId) return;
    const std::int64_t oldLevel = before.lv;
    // The closing step gets the id and old level by value and looks the role up again when it
    // runs.
    progress(percentOf(before.into, before.span), target,
             [roleId, oldLevel] { closeGrant(roleId, oldLevel); });
}

void pulseGuide() {
    const ui::WidgetPtr picture = kit::need(state().widget, "guide/img");
    if (!picture) return;
    // The scale is read first, so the picture returns to its own size after each pulse. One pulse
    // takes 0.42 s and the eight together about 3.4 s.
    const double scale = picture->scaleX();
    picture->runAction(action::repeat(
        action::sequence({action::scaleTo(0.3, scale * 1.2), action::scaleTo(0.12, scale)}), 8));
}

std::string animationPath(int number, const char* tail) {
    // For number 2 and ".ExportJson" this gives "Anim/RoleUpgrade_2/RoleUpgrade_2.ExportJson".
    // Loading and unloading both build the name here, so they address the same file.
    const std::string n = std::to_string(number);
    return "Anim/RoleUpgrade_" + n + "/RoleUpgrade_" + n + tail;
}

}  // namespace

State& state() {
    static State s;
    return s;
}

void create(const NodePtr& parent, Host host) {
    // Has to come before the assignments below, since closing an open screen clears the parent and
    // the host.
    exit();
    State& s = state();
    s.parent = parent;
    s.host = std::move(host);
    s.widget = treeOf();
    s.this_ = tool::loadWidget(kLayout, s.widget, parent);
    s.life.attach(s.this_);
    // The stored amount and the capacity are two labels side by side, so the first carries the
    // slash: "120/" followed by "500". Each has its own change event below.
    setLabel("bg4/label_1", std::to_string(containerExp()) + "/");
    setLabel("bg4/label_2", capacityText());
    s.life.listen("EXP_CONTAINER_CHANGE", [](const std::vector<Json>&) {
        setLabel("bg4/label_1", std::to_string(containerExp()) + "/");
    });
    s.life.listen("ROLE_LV_CHANGE", onRoleLvChange);
    s.life.listen("EXP_CONTAINER_LV_CHANGE",
                  [](const std::vector<Json>&) { setLabel("bg4/label_2", capacityText()); });
    const ui::WidgetPtr stage = kit::need(s.widget, "bg2");
    for (int number = 1; number <= 4; ++number) {
        // An animation's file is registered before the animation is created from it by name.
        // `exit` unregisters the same four.
        platform::engine::armatureRegistry().addArmatureFileInfo(
            animationPath(number, ".ExportJson"));
        const auto armature =
            platform::engine::Armature::create("RoleUpgrade_" + std::to_string(number));
        if (!armature) continue;
        armature->getAnimation().playWithIndex(0);
        if (stage) stage->addChild(armature);
        s.armatures.push_back(armature);
    }
    buildCarousel();
    s.life.listen("END_FIRST_GUIDE", [](const std::vector<Json>&) { pulseGuide(); });
    if (s.this_) s.this_->setTouchEnabled(true);
    // With no role to receive experience the button stays unlit.
    setButtonOn(!s.btnList.empty());
    if (s.btnList.empty()) {
        if (const auto shown = bar()) shown->setPercent(0);
    } else {
        // Sets the bar for the card that is in the middle at the start, without waiting for the
        // player to move the carousel.
        changeSelectedItem();
    }
    s.back = backList::makeHandler([](const backList::TouchArgs& args) { onBack(args.event); });
    backList::setBackScene(s.back);
}

// There is no entrance animation, so the caller's continuation runs at once.
void onEnter(std::function<void()> func) {
    if (func) func();
}

// Only hides the screen and goes on; the state, listeners and widgets remain until `exit`.
void onExit(std::function<void()> func) {
    State& s = state();
    if (s.this_) s.this_->setVisible(false);
    for (const auto& armature : s.armatures) armature->setVisible(false);
    if (func) func();
}

void changeSelectedItem() {
    const Entry* shown = middle();
    if (!shown) return;
    // Uses the progress stored in the entry, which changes when the card is filled and when a
    // grant closes.
    if (const auto progressBar = bar()) {
        progressBar->setPercent(percentOf(shown->into, shown->span));
    }
}

void onUpgrade(const std::string& event) {
    State& s = state();
    // A further tap while a grant is under way is ignored, so the noted role and experience still
    // belong to the request that will be answered.
    if (event != "releaseUp" || kit::waiting(s.request)) return;
    const Entry* shown = middle();
    const Json* role = shown ? userdata::roleById(shown->id) : nullptr;
    if (!role) return;
    // With nothing stored no request is sent; the box offers to go to battle or to close.
    if (containerExp() <= 0) {
        popup::messageBox(kNoExp, {[] { switch_::gotoBattleScene(); }, [] {}, "去打怪", "关闭"});
        return;
    }
    const std::int64_t exp = numberIn(*role, "exp");
    const countLv::levelResult lv = countLv::getRoleLv(exp);
    // At the last level the table gives into = span: nothing is left to grant.
    const std::int64_t remainder = lv.span - lv.into;
    if (remainder <= 0) {
        if (const auto progressBar = bar()) progressBar->setPercent(100);
        return;
    }
    // Both are noted before sending, because `onRoleLvChange` needs them to know which role was
    // raised and from where.
    s.needAddExpRoleId = shown->id;
    s.noteExp = exp;
    setButtonOn(false);
    // The unlit button shows the wait; with no answer in the limit the box comes and it lights.
    s.request.spinner = false;
    // Lights the button again by the same rule as on opening: only when there are roles.
    s.request.reopen = [] { setButtonOn(!state().btnList.empty()); };
    // A grant stops at the end of the current level. With 30 of 120 reached the remainder is 90: a
    // container of 500 gives 90, one of 40 gives 40. The id is copied because the entry it comes
    // from may be gone by the time the call runs.
    const std::int64_t id = shown->id, granted = std::min(containerExp(), remainder);
    kit::send(s.request, "addRoleExp",
              [id, granted] { core::call(logic::interface::addRoleExp, id, granted); });
}

void onRequestFailed() {
    State& s = state();
    // A refusal that arrives after the screen closed is ignored.
    if (!s.this_) return;
    kit::refused(s.request);
}

void onGuide(const std::string& event) {
    if (event != "releaseUp") return;
    guide::core::checkAndOpenGuide(guide::conf::EVENT::openRoleUpgrade, {}, true);
}

void onBack(const std::string& event) {
    State& s = state();
    if (event != "releaseUp" || !s.this_) return;
    // The host is copied because its callback may close this screen, and `exit` empties `s.host`
    // while that callback is still running.
    const Host host = s.host;
    if (host.createSubWidgetNone) {
        host.createSubWidgetNone();
    } else {
        // Without a host callback the screen closes itself.
        exit();
    }
}

// Listeners go first, so no event reaches a half-closed screen. The animations are then taken off
// before their files are unregistered. Sparks and banner pictures already on the opener's node are
// left to remove themselves.
void exit() {
    State& s = state();
    if (!s.this_) return;
    s.life.exit();
    if (s.back) backList::removeList(s.back);
    s.back = nullptr;
    if (s.list) s.list->exit();
    s.list.reset();
    for (const auto& armature : s.armatures) armature->removeFromParent();
    s.armatures.clear();
    tool::cleanWidgetRef(s.widget);
    s.this_->removeFromParent();
    s.this_ = nullptr;
    s.btnList.clear();
    for (int number = 1; number <= 4; ++number) {
        platform::engine::armatureRegistry().removeArmatureFileInfo(
            animationPath(number, ".ExportJson"));
    }
    s.parent = nullptr;
    s.host = {};
    // A later level event then finds no role to credit.
    s.needAddExpRoleId.reset();
    kit::exit(s.request);
}

namespace {
// A host hands the level-up its Host record, or nothing; answers the root it made.
NodePtr createHosted(const NodePtr& parent, const std::any& parentModule) {
    // The pointer form of the cast gives null for an empty or different value, so such an opener
    // gets a default host and the back button closes the screen directly.
    const Host* host = std::any_cast<Host>(&parentModule);
    create(parent, host ? *host : Host{});
    return state().this_;
}
}  // namespace

sceneManager::SubWidgetModule& subWidget() {
    // Wraps the four functions as the module through which a host opens, shows, hides and closes
    // this screen.
    return kit::rootedModuleOf<createHosted, onEnter, onExit, exit>();
}

// Clears the state whether or not a screen is open, including the noted experience, which `exit`
// leaves as it was.
void reset() {
    State& s = state();
    s.life.exit();
    if (s.this_) s.this_->removeFromParent();
    s.this_ = nullptr;
    s.parent = nullptr;
    s.widget = {};
    s.host = {};
    s.btnList.clear();
    s.list.reset();
    s.armatures.clear();
    s.needAddExpRoleId.reset();
    s.noteExp = 0;
    kit::exit(s.request);
    s.back = nullptr;
}

TAVO_RESET(reset);

}  // namespace scene::roleUpgrade
