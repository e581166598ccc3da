/*
 * Builds a view for each fighter of the battle screen and turns the battle's commands into
 * movement, effects, bars and target marks. addRole hangs an armature or picture body on the
 * battlefield and files the view by slot, with a second map from battleRole id to slot through
 * which the handlers find it. The two kinds of body part ways after that: armatures go through
 * playAnim2, pictures mostly through the monster functions. Later steps hold the view weakly and
 * check that it is still on the field, often also that nowAction is unchanged, so a newer command
 * overrides an older one. Handlers answer goOn to let play continue, or stopAction when something
 * else must call startPlay.
 */
#include "scene/battle/sceneFighters.h"

#include <algorithm>
#include <set>
#include <utility>

#include "battle/battle.h"
#include "scene/battle/monster.h"
#include "client/AudioEngine.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "platform/engine/random.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace gd = common::template_::gamedata;
namespace rnd = platform::engine::random;
namespace sys = common::system::core;
namespace ui = platform::engine::ui;
using platform::engine::Armature;
using platform::engine::ArmaturePtr;
using platform::engine::MovementEventType;
using platform::engine::Node;
using platform::engine::NodeKind;
using platform::engine::Size;
using platform::engine::Vec2;

// These draw orders belong to two parents. The hit point bar and the streak are siblings of the
// fighters on the battlefield, while the sp bar, ring and flash are children of one fighter's
// container, so a number from one group says nothing about the other.
constexpr int kHpBarZ = 100;
constexpr int kStreakZ = 30;
constexpr int kSpBarZ = 80;
constexpr int kRingZ = 66;
constexpr int kFlashZ = 10;
constexpr int kTutorialMonster = 2002;
constexpr double kHopHeight = 30;
// Time of one half of the hop: 0.05 s up and 0.05 s down, 0.1 s in all.
constexpr double kHopTime = 0.05;
constexpr double kDieTime = 1.2;
constexpr double kFlashTime = 0.5;
constexpr double kWaveGap = 0.1;
constexpr int kMaxWaves = 5;
constexpr int kSecondRowLimit = 2;

Vec2 plus(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }

// Null, with a line printed, for a missing widget, so callers have to test the result before using
// it.
ui::WidgetPtr widgetAt(std::string_view path) {
    WidgetDesc* node = state().widget.at(path);
    if (!node || !node->obj) {
        sys::print("battle scene: no widget at " + std::string(path));
        return nullptr;
    }
    return node->obj;
}

ui::WidgetPtr field() { return widgetAt("battle_scene"); }

// A null parent, a missing name and a child of another type all give null. That lets addSpBar look
// inside max1 without first checking that max1 was found.
template <typename T = ui::Widget>
std::shared_ptr<T> child(const NodePtr& parent, const char* name) {
    return parent ? std::dynamic_pointer_cast<T>(parent->childByName(name)) : nullptr;
}

// A clone of a hidden template of the battle screen, shown.
ui::WidgetPtr cloneTemplate(std::string_view path) {
    const ui::WidgetPtr tpl = widgetAt(path);
    if (!tpl) return nullptr;
    ui::WidgetPtr copy = tpl->clone();
    copy->setVisible(true);
    return copy;
}

// The fighter of a battleRole id, or null (printed) for an id no slot holds.
FighterPtr fighterOf(const view::Id& id, const char* kind) {
    State& s = state();
    // An absent id is handled like an unknown one, so both end in the same message and a null
    // return.
    const auto slot = id ? s.playerToPostion.find(*id) : s.playerToPostion.end();
    if (slot != s.playerToPostion.end()) {
        // Looked up with find, as operator[] would leave an empty entry in Role for a slot that
        // has none.
        const auto found = s.Role.find(slot->second);
        if (found != s.Role.end() && found->second) return found->second;
    }
    sys::print(std::string("battle scene: ") + kind + " for fighter " +
               (id ? std::to_string(*id) : "(none)") + ", which no slot holds; skipped");
    return nullptr;
}

// A delayed step runs only while the fighter is still on the field and, with an action given,
// its last movement command is still that one.
bool stillCurrent(const FighterPtr& view, const std::string& action) {
    // addRole takes a replaced fighter's container off the battlefield, so its parent becomes null
    // and steps still waiting for the old view end here.
    if (!view || !view->sprite || !view->sprite->parent()) return false;
    return action.empty() || view->nowAction == action;
}

// The step gets the locked fighter as its argument and should use that instead of capturing the
// view, which would keep it alive. An empty action means that a newer command does not cancel the
// step. need is passed on unscaled, unlike the action times of the same move, which go through
// scaled.
void delayed(const FighterPtr& view, const std::string& action, double need,
             std::function<void(const FighterPtr&)> step) {
    std::weak_ptr<fighterView> weak = view;
    performWithDelayBattle(
        [weak, action, step = std::move(step)] {
            const FighterPtr fighter = weak.lock();
            if (stillCurrent(fighter, action)) step(fighter);
        },
        need);
}

// An unknown slot gives the origin, and slotZ gives 0, without adding an entry to spaceInfo.
Vec2 slotPos(int slot) {
    const auto found = state().spaceInfo.find(slot);
    return found == state().spaceInfo.end() ? Vec2{} : found->second.pos;
}

int slotZ(int slot) {
    const auto found = state().spaceInfo.find(slot);
    return found == state().spaceInfo.end() ? 0 : found->second.z;
}

// False for a fighter with an armature, and also for one whose armature was not loaded, which has
// neither kind of body. In runCmd and runback such a fighter still has its container moved along
// the armature path.
bool isMonsterBody(const fighterView& view) { return !view.anim && view.animSprite; }

// Null outside 1 to 4, and each caller has its own answer to that: the streak falls back to
// "shui", while the hit point bar keeps its template's texture.
const char* elementName(int element) {
    switch (element) {
    case 1: return "shui";
    case 2: return "huo";
    case 3: return "mu";
    case 4: return "lei";
    default: return nullptr;
    }
}

// std::stod reads a leading number and ignores the rest, so "1.5x" gives 1.5. Text without a
// number, or a number out of range, throws and gives the fallback.
double numberOf(const std::string& text, double fallback) {
    if (text.empty()) return fallback;
    try {
        return std::stod(text);
    } catch (const std::exception&) {
        return fallback;
    }
}

// Plays an effect armature once where it stands and removes it when it completes.
ArmaturePtr playOnce(const std::string& name, const NodePtr& parent, int z, Vec2 pos,
                     std::function<void()> done = {}) {
    // When the armature is not registered or there is no parent, the result is null and done does
    // not run. A caller that counts running effects must therefore count after a non-null return,
    // as hurtWave does.
    if (!platform::engine::armatureRegistry().isRegistered(name)) return nullptr;
    ArmaturePtr armature = Armature::create(name);
    if (!armature || !parent) return nullptr;
    armature->setPosition(pos);
    parent->addChild(armature, z);
    armature->getAnimation().setMovementEventCallFunc(
        [done = std::move(done)](Armature& self, MovementEventType type, const std::string&) {
            if (type != MovementEventType::Complete) return;
            self.removeFromParent();
            if (done) done();
        });
    // Zero loops: the movement has to complete for the handler above to remove the armature.
    armature->getAnimation().playWithIndex(0, 0);
    return armature;
}

// Stops the hop alone and leaves the container's other actions running. The position is set back
// because a hop cut off halfway would leave the fighter raised. This happens even when there was
// no hop, so a fighter standing away from its slot is put back on it at once.
void stopHop(fighterView& view) {
    if (view.battleStatusInfo && view.sprite) view.sprite->stopAction(view.battleStatusInfo);
    view.battleStatusInfo = nullptr;
    if (view.sprite) view.sprite->setPosition(slotPos(view.slot));
}

// Clearing selectObj matters as much as removing the node, since selectTarget reads it to tell
// whether the fighter is already chosen.
void removeRing(fighterView& view) {
    if (!view.selectObj) return;
    view.selectObj->stopAllActions();
    view.selectObj->removeFromParent();
    view.selectObj = nullptr;
}

// Just a boolean true suppresses the movement. An absent value, or one of another kind such as the
// number 1, lets it play.
bool noAnimOf(const view::Value& noAnim) {
    return noAnim && noAnim->is_boolean() && noAnim->get<bool>();
}

// The hurt pair {first, second} of a command: anim row ids, 0 for an absent row.
std::pair<int64_t, int64_t> hurtPairOf(const view::Value& value) {
    std::pair<int64_t, int64_t> pair{0, 0};
    if (!value || !value->is_array()) return pair;
    // A missing or non-numeric entry becomes 0, which hurtWave skips: [12] gives {12, 0}, and
    // ["x", 7] gives {0, 7}.
    auto idAt = [&value](std::size_t i) -> int64_t {
        if (i >= value->size() || !(*value)[i].is_number()) return 0;
        return (*value)[i].get<int64_t>();
    };
    return {idAt(0), idAt(1)};
}

// One wave of a hurt: the first row, then the second unless two of its animations from this pair
// still play. A row whose armature is not loaded still sounds.
void hurtWave(const FighterPtr& view, std::pair<int64_t, int64_t> pair) {
    const ui::WidgetPtr battlefield = field();
    for (int row = 0; row < 2; ++row) {
        const int64_t id = row == 0 ? pair.first : pair.second;
        const auto* anim = id > 0 ? gd::row("anim", id) : nullptr;
        if (!anim) continue;
        const bool second = row == 1;
        // The count is kept per pair and not per fighter, so several fighters hit by the same pair
        // share the limit of two. A second row over the limit loses its sound as well as its
        // picture.
        if (second && state().hurtPairPlaying[pair] >= kSecondRowLimit) continue;
        const std::string sound = anim->text("Sound");
        if (!sound.empty()) AudioEngine::playEffect(sound);
        const std::string name = anim->text("name");
        if (!platform::engine::armatureRegistry().isRegistered(name) || !battlefield) continue;
        double op = 1;
        double rotation = 0;
        // The rows vary in different ways. The second is tilted by 7 to 30 degrees to either side
        // at its own size, while the first stays upright and takes a factor from 0.5 to 1.2.
        if (second) {
            const int degrees = rnd::intIn(7, 30);
            rotation = rnd::intIn(0, 100) < 50 ? -degrees : degrees;  // negative: anticlockwise
        } else {
            op = rnd::intIn(50, 120) / 100.0;
        }
        // A row without a scale draws the armature at its own size.
        const double rowScale = anim->number("scale") > 0 ? anim->number("scale") : 1;
        // For a row scale of 0.8, a roll of 120 gives 0.8 * 1.2 = 0.96. The second row keeps 0.8,
        // as its factor stays 1.
        const double scale = rowScale * op;
        // The effect is a child of the battlefield, so it starts from the container's position
        // there and stays at the place of the hit if the fighter then moves.
        Vec2 pos = plus(view->sprite->position(),
                        {anim->number("offsetx"), anim->number("offsety")});
        pos.y += rnd::intIn(-50, 50);
        if (!second) pos.x += rnd::intIn(-50, 50);
        std::function<void()> done;
        if (second) {
            done = [pair] {
                int& playing = state().hurtPairPlaying[pair];
                // Looking up the pair makes a new 0 if its entry is gone, and this test keeps such
                // a count from dropping to -1, which would let an extra effect through the limit.
                if (playing > 0) --playing;
            };
        }
        ArmaturePtr hurt = playOnce(name, battlefield, slotZ(view->slot) + 2, pos, std::move(done));
        if (!hurt) continue;
        armatureBlend(hurt);
        hurt->setScale(view->flip ? scale : -scale, scale);
        hurt->setRotation(rotation);
        // Counted after playOnce has succeeded, because a refused effect has no completion to take
        // the count down again. Two such counts would silence the second row of this pair for
        // good.
        if (second) ++state().hurtPairPlaying[pair];
    }
}

}  // namespace

// True loops the movement and false plays it once, after which playAnim2 returns the fighter to
// "wait". A movement not listed here loops as its armature data says.
const std::map<std::string, bool>& animPlayList() {
    static const std::map<std::string, bool> list{{"attack", false}, {"skill", false},
                                                  {"hurt", false},   {"wait", true},
                                                  {"run", true},     {"back", true}};
    return list;
}

// ---- Building a fighter ---------------------------------------------------------------------

namespace {

void addPictureRole(const FighterPtr& view, core::battleRole& roleinfo,
                    const NodePtr& battlefield) {
    const Space& space = view->spaceInfo;
    const double s = numberOf(roleinfo.scale, 1);
    const Size image = ui::imageSize(roleinfo.anim);
    const double w = image.width;
    const double h = image.height;

    // The nodes are nested by task: the container holds the slot's place and draw order and is
    // what runs move, the holder is handed to the monster functions to animate, and the body
    // carries the picture's scale and mirroring.
    NodePtr container = Node::create(NodeKind::Node, "role" + std::to_string(view->slot));
    container->setAnchorPoint(0, 0);
    container->setPosition(space.pos);
    battlefield->addChild(container, space.z);
    NodePtr parent = Node::create(NodeKind::Node, "animParent");
    // A picture 200 wide at scale 0.5 puts this node at (50, -80) and makes the holder 100 wide.
    parent->setPosition(w * s / 2, -80);
    container->addChild(parent);
    NodePtr holder = Node::create(NodeKind::Node, "animSprite");
    holder->setContentSize(w * s, h * s);
    parent->addChild(holder);
    // The body: the picture anchored at its lower left; mirrored about that edge on the
    // opposing side, which centres it on the slot.
    NodePtr body;
    if (auto tpl = std::dynamic_pointer_cast<ui::ImageView>(cloneTemplate("battle_scene/role_1"))) {
        tpl->loadTexture(roleinfo.anim);
        body = tpl;
    } else {
        body = Node::create(NodeKind::Sprite, "body");
        body->setTexture(roleinfo.anim);
    }
    body->setAnchorPoint(0, 0);
    body->setPosition(0, 0);
    body->setScale(view->flip ? -s : s, s);
    holder->addChild(body);

    // Takes the picture's raw size, since addRoleTouchLayout multiplies by the scale itself. The
    // holder's size would be scaled twice.
    view->touch = addRoleTouchLayout(container, {w, h}, s, view->slot);
    view->animSprite = holder;
    view->animParent = parent;
    // Copied before the wait movement starts below, so the clone keeps the untouched pose.
    view->animSpriteClone = ui::cloneNode(*holder);
    view->sprite = container;
    view->obj = body;
    view->offset = {0, 0};
    // A picture has no anim row to read a distance from, so both stand-offs are fixed, where
    // addArmatureRole takes them from the row.
    view->attackOffset = 100;
    view->skillOffset = 100;
    view->animSpeed = 1;
    view->animType = roleinfo.animType;
    view->roleinfo = &roleinfo;
    // Has to come after the fields above: for a picture it leads to monster::waitAnim, which is
    // given animType, sprite and animSprite.
    playAnim2(view, "wait");
    addHpBar(view, roleinfo.initFactions, static_cast<double>(roleinfo.shdow_x), -80,
             roleinfo.type, roleinfo.boss);
    addShow(view, roleinfo.initFactions, static_cast<double>(roleinfo.shdow_x),
            -80 - static_cast<double>(roleinfo.shdow_y), 1);
}

void addArmatureRole(const FighterPtr& view, core::battleRole& roleinfo,
                     const NodePtr& battlefield) {
    const Space& space = view->spaceInfo;
    // Without a row the fighter's own anim text names the armature, at scale 1, with no offset and
    // with stand-offs of 0.
    const auto* row = gd::row("anim", roleinfo.selfAnim);
    const std::string name = row ? row->text("name") : roleinfo.anim;
    double scale = row ? row->number("scale") : 1;
    if (scale <= 0) scale = 1;  // a row without a scale: the armature's own size
    // The offset is scaled along with the body, then mirrored for the unflipped side. An offsetx
    // of 20 at scale 0.5 is 10 when flipped and -10 otherwise.
    Vec2 offset{row ? row->number("offsetx") * scale : 0, row ? row->number("offsety") * scale : 0};
    if (!view->flip) offset.x = -offset.x;

    NodePtr container = Node::create(NodeKind::Node, "role" + std::to_string(view->slot));
    container->setAnchorPoint(0.5, 0.5);
    container->setPosition(space.pos);
    battlefield->addChild(container, space.z);
    auto touch = ui::Layout::create("touch");
    touch->setContentSize(100, 180);
    // Half the size to the left and down, which centres the touch area on the container's origin.
    touch->setPosition(-50, -90);
    touch->setTouchEnabled(true);
    // The listener captures the id by value, so a tap does not depend on the roleinfo reference
    // still being valid.
    const int64_t roleId = roleinfo.id;
    touch->addTouchEventListener([roleId](ui::TouchEvent event, const ui::Touch&) {
        startSkill(TouchArgs{ui::touchEventName(event), std::nullopt, nullptr, {}}, roleId);
    });
    container->addChild(touch, 100);

    if (platform::engine::armatureRegistry().isRegistered(name)) {
        view->anim = Armature::create(name);
        view->assist = Armature::create(name);
    } else {
        sys::print("battle scene: armature " + name + " of fighter " + std::to_string(roleinfo.id) +
                   " is not loaded; it is drawn without a body");
    }
    // The assist armature gets the same place and scale as the body because it plays the matching
    // "effect" movement over it. Moving or scaling one without the other would pull them apart.
    for (const ArmaturePtr& body : {view->anim, view->assist}) {
        if (!body) continue;
        body->setPosition(offset);
        body->setScale(view->flip ? -scale : scale, scale);
        container->addChild(body, 2);
    }
    if (view->assist) armatureBlend(view->assist);

    const char* element = elementName(roleinfo.factions);
    view->streak = platform::engine::MotionStreak::create(
        0.6, 8, 100, {255, 255, 255}, std::string(element ? element : "shui") + ".png");
    if (view->streak) {
        view->streak->setPosition(space.pos.x, space.pos.y - 70);
        armatureBlend(view->streak);
        // Added to the battlefield and not to the container: as a child of the fighter the trail
        // would travel along with it.
        battlefield->addChild(view->streak, kStreakZ);
    }

    view->touch = touch;
    view->streakFlag = false;
    view->cloneInfo = {name, offset, scale};
    view->spriteZ = space.z;
    view->sprite = container;
    view->obj = view->anim;
    view->objPos = offset;
    view->offset = offset;
    view->attackOffset = row ? row->number("attackOffset") : 0;
    view->skillOffset = row ? row->number("skillOffset") : 0;
    playAnim2(view, "wait");
    // Slot 11 is the first to get this layer. Its result is not stored, so view->touch remains the
    // skill area, and spTouch switches that one while the target layer stays as it is.
    if (view->slot > 10) {
        // Above the skill touch area, so that a tap on an enemy chooses it as the target.
        addRoleTouchLayout(container, {100, 150}, 1, view->slot, 101);
    }
    addSpBar(view);
    addShow(view, roleinfo.initFactions, 0, -80, 1);
    addHpBar(view, roleinfo.initFactions, 0, -80, roleinfo.type);
}

}  // namespace

void addRole(int slot, bool /*noHp*/, core::battleRole& roleinfo, const NodePtr& /*marker*/) {
    State& s = state();
    const ui::WidgetPtr battlefield = field();
    if (!battlefield) return;
    // Removing the container takes its children along, such as the sp bar and the shadow. The hit
    // point bar and the streak hang on the battlefield itself and would be left behind without
    // their own removal.
    if (auto old = s.Role.find(slot); old != s.Role.end() && old->second) {
        if (old->second->sprite) old->second->sprite->removeFromParent();
        if (old->second->hpBarBg) old->second->hpBarBg->removeFromParent();
        if (old->second->streak) old->second->streak->removeFromParent();
    }
    auto view = std::make_shared<fighterView>();
    view->slot = slot;
    view->spaceInfo = s.spaceInfo[slot];
    view->space = view->spaceInfo;
    view->flip = view->spaceInfo.side;
    // Kept as a bare pointer: the caller's battleRole must stay at the same address for as long as
    // the view is used, since later handlers read its id, power and status through it.
    view->info = &roleinfo;
    // The roster set-up sets it again for badges; the handlers need it from the start.
    view->roleinfo = &roleinfo;
    if (roleinfo.animFlag) {
        addArmatureRole(view, roleinfo, battlefield);
    } else {
        addPictureRole(view, roleinfo, battlefield);
    }
    view->sprite->setVisible(false);  // until it runs in
    s.Role[slot] = view;
    s.playerToPostion[roleinfo.id] = slot;
}

void addHpBar(const FighterPtr& view, int element, double x, double y, int /*type*/,
              int64_t boss) {
    const ui::WidgetPtr battlefield = field();
    const ui::WidgetPtr bar = cloneTemplate(boss == 1 ? "bosshpbg" : "hpbg");
    if (!bar || !battlefield) return;
    view->hpBar = child<ui::LoadingBar>(bar, "bar");
    view->round = child(bar, "round");
    view->roundLabel = child(bar, "label");
    view->hpText = child(bar, "text2");
    for (const NodePtr& hidden : {NodePtr(view->hpText), view->round, view->roundLabel}) {
        if (hidden) hidden->setVisible(false);
    }
    if (const char* name = elementName(element); name && view->hpBar) {
        // Element 2 gives "dispel/hphuo.png", or "dispel/hphuo2.png" for a boss.
        view->hpBar->loadTexture(std::string("dispel/hp") + name + (boss == 1 ? "2" : "") + ".png");
    }
    // The bar is not a child of the fighter, so every move has to send it along separately. runCmd
    // and runback add this offset to the fighter's destination, which keeps the gap between the
    // two the same.
    view->hpBarOffset = {x, y - 10};
    bar->setPosition(plus(view->spaceInfo.pos, view->hpBarOffset));
    bar->setVisible(false);  // until the fighter enters the field
    battlefield->addChild(bar, kHpBarZ);
    view->hpBarBg = bar;
}

void addSpBar(const FighterPtr& view) {
    const ui::WidgetPtr bar = cloneTemplate("sp");
    if (!bar || !view->sprite) return;
    view->powerBar = child<ui::LoadingBar>(bar, "loading");
    view->powerBtn = child(bar, "max");
    view->powerImage = child(bar, "bg");
    view->powerLabel = child(bar, "label");
    view->powerMax1 = child(bar, "max1");
    // max2 and loading2 sit inside max1, so hiding max1 below hides them too.
    view->powerMax2 = child(view->powerMax1, "max2");
    view->powerBar4 = child<ui::LoadingBar>(view->powerMax1, "loading2");
    for (const NodePtr& hidden : {view->powerLabel, view->powerBtn, view->powerMax1}) {
        if (hidden) hidden->setVisible(false);
    }
    const int64_t roleId = view->roleinfo ? view->roleinfo->id : view->info ? view->info->id : 0;
    if (auto button = std::dynamic_pointer_cast<ui::Widget>(view->powerBtn)) {
        button->setTouchEnabled(true);
        button->addTouchEventListener([roleId](ui::TouchEvent event, const ui::Touch&) {
            startSkill(TouchArgs{ui::touchEventName(event), std::nullopt, nullptr, {}}, roleId);
        });
    }
    for (const NodePtr& off : {view->powerMax1, view->powerMax2}) {
        if (off) off->setTouchEnabled(false);
    }
    bar->setPosition(0, 110);
    // As a child of the container this bar follows the fighter by itself, unlike the hit point
    // bar.
    view->sprite->addChild(bar, kSpBarZ);
    view->powerBg = bar;
    // The view stores this function in spTouch. A strong pointer in it would make the view own
    // itself, and it would not be freed.
    std::weak_ptr<fighterView> weak = view;
    view->spTouch = [weak](bool flag) {
        const FighterPtr fighter = weak.lock();
        if (!fighter) return;
        if (fighter->touch) fighter->touch->setTouchEnabled(flag);
        if (fighter->powerBtn) fighter->powerBtn->setTouchEnabled(flag);
    };
}

// The element and scale arguments have no effect. The shadow's order of 1 puts it beneath armature
// bodies, which are added at 2.
void addShow(const FighterPtr& view, int /*element*/, double x, double y, double /*scale*/) {
    const ui::WidgetPtr shadow = cloneTemplate("shadow_small_1");
    if (!shadow || !view->sprite) return;
    shadow->setPosition(x, y);
    view->sprite->addChild(shadow, 1);
    view->shadow = shadow;
}

NodePtr addRoleTouchLayout(const NodePtr& node, Size size, double scale, int slot, int z) {
    auto layer = ui::Layout::create("target");
    const double w = size.width * scale;
    const double h = size.height * scale;
    layer->setContentSize(w, h);
    // Centred on the node's origin (its children's (0, 0)).
    layer->setPosition(-w / 2, -h / 2);
    // The layer reacts to a finished tap: the other touch events are ignored, so pressing down
    // does not yet choose a target.
    layer->setTouchEnabled(true);
    layer->addTouchEventListener([slot](ui::TouchEvent event, const ui::Touch&) {
        if (event != ui::TouchEvent::releaseUp) return;
        if (state().autoFlag) return;  // auto play chooses its own targets
        selectPoint(slot);
    });
    node->addChild(layer, z);
    return layer;
}

// ---- Movements ------------------------------------------------------------------------------

void armatureBlend(const NodePtr& node) {
    if (node) node->setBlendFunc(platform::engine::kAdditiveBlend);
}

// Picture bodies get just their waiting movement through playAnim2. Their attack, hurt, run and
// return are started by the command handlers, so other names passed here do nothing.
void monsterAnim(const FighterPtr& view, const std::string& name) {
    if (!view || name != "wait") return;
    monster::waitAnim(view->animType, view, view->sprite, view->animSprite);
}

// Starts a movement on the body and, if the armature has one, its effect on the assist twin. A
// movement that does not loop ends in "wait" by itself. assistSpeed changes the twin's speed and
// leaves the body's alone.
void playAnim2(const FighterPtr& view, const std::string& name, std::optional<double> assistSpeed,
               bool noEffect) {
    if (!view) return;
    if (!view->anim) {
        monsterAnim(view, name);
        return;
    }
    const double speed = assistSpeed.value_or(1);
    platform::engine::Animation& body = view->anim->getAnimation();
    std::weak_ptr<fighterView> weak = view;
    if (name == "specialSkill") {
        // This pose has no movement of its own: the body is frozen on the first frame of "attack"
        // and lifted by 30 and back, 0.3 s in all, before it returns to "wait". The armature moves
        // inside the container, so the fighter's place on the field is unaffected.
        body.play("attack", 0);
        body.gotoAndPause(0);
        view->anim->stopAllActions();
        // Measured from the stored objPos and not from the current position, so that a lift
        // interrupted halfway does not add up with the next one.
        const Vec2 home = view->objPos;
        view->anim->runAction(act::sequence(
            {act::easeInOut(act::moveTo(0.15, plus(home, {0, 30})), 1),
             act::easeInOut(act::moveTo(0.15, home), 1), act::callFunc([weak] {
                 if (auto fighter = weak.lock()) playAnim2(fighter, "wait");
             })}));
        return;
    }
    // Ends a special skill's lift that is still running. Otherwise its last step would start
    // "wait" over the movement begun here, and the body would stay where the lift had taken it.
    view->anim->stopAllActions();
    view->anim->setPosition(view->objPos);
    std::string played = name;
    int loop = platform::engine::Animation::kLoopFromData;
    if (!body.hasMovement(played)) {
        played = "wait";  // a movement the armature lacks
        loop = 1;
    } else if (auto listed = animPlayList().find(played); listed != animPlayList().end()) {
        loop = listed->second ? 1 : 0;
    }
    body.play(played, loop);
    body.setMovementEventCallFunc(
        [weak](platform::engine::Armature& self, MovementEventType type, const std::string&) {
            // A looping movement is left alone. Without this test a completed round of "wait"
            // could start "wait" again from here.
            if (type != MovementEventType::Complete || self.getAnimation().loops()) return;
            if (auto fighter = weak.lock()) playAnim2(fighter, "wait", 1);
        });
    if (!view->assist) return;
    platform::engine::Animation& twin = view->assist->getAnimation();
    // For "attack" the twin plays "attackeffect". The name comes from the movement really played,
    // so a missing movement looks for "waiteffect".
    const std::string effect = played + "effect";
    if (noEffect || !twin.hasMovement(effect)) {
        twin.pause();
        view->assist->setVisible(false);
        return;
    }
    view->assist->setVisible(true);
    twin.play(effect, body.loops() ? 1 : 0);
    twin.setSpeedScale(speed);
    twin.setMovementEventCallFunc(
        [](platform::engine::Armature& self, MovementEventType type, const std::string&) {
            // Hides the twin after a single run, so that its last frame does not stay drawn over
            // the body.
            if (type == MovementEventType::Complete && !self.getAnimation().loops())
                self.setVisible(false);
        });
}

// ---- Link preview, targets --------------------------------------------------------------------

void enterBattleStatus(const std::vector<linkPreview>& roleList) {
    // Previews which fighters a link would involve. Raised fighters are first gathered as leaving,
    // then those still listed or with hits left are taken out again, and the rest are lowered at
    // the end. Lowering them at once would make a fighter that is in both the old and the new list
    // hop a second time.
    State& s = state();
    std::set<int> leaving;
    for (const auto& [slot, view] : s.Role) {
        if (!view || !view->battleStatus || !view->roleinfo) continue;
        // A fighter with hits left is still in the fight and keeps its raised state even when the
        // new list does not name it.
        if (view->roleinfo->battleHitCnt > 0) continue;
        setPowerBar(view, view->roleinfo->power);
        playAnim2(view, "wait");
        leaving.insert(slot);
    }
    for (const linkPreview& item : roleList) {
        for (const auto& [slot, view] : s.Role) {
            if (!view || !view->anim || !view->roleinfo) continue;
            const bool listed = view->roleinfo->id == item.id;
            if (!listed && view->roleinfo->battleHitCnt <= 0) continue;
            leaving.erase(slot);
            // The hop marks the moment of joining. A fighter that is already raised just has its
            // bar and pose refreshed.
            if (listed && !view->battleStatus) {
                stopHop(*view);
                view->battleStatusInfo = view->sprite->runAction(
                    act::sequence({act::moveBy(kHopTime, {0, kHopHeight}),
                                   act::moveBy(kHopTime, {0, -kHopHeight})}));
            }
            if (listed) {
                // Shows the power the listed fighter would have next, where an unlisted one goes
                // back to showing its present power.
                setPowerBar(view, item.next, 0, true);
            } else {
                setPowerBar(view, view->roleinfo->power);
            }
            view->battleStatus = true;
            // Started without the effect twin and paused on the first frame, so the fighter stands
            // ready to attack without striking.
            playAnim2(view, "attack", std::nullopt, true);
            view->anim->getAnimation().gotoAndPause(0);
        }
    }
    for (int slot : leaving) {
        const FighterPtr& view = s.Role[slot];
        view->battleStatus = false;
        // A dead fighter may still be in its fading movement, and stopHop would move it back to
        // its slot in the middle of that.
        if (view->roleinfo && view->roleinfo->status == conf::ROLE_STATUS::DEAD) continue;
        stopHop(*view);
    }
}

// Sends the choice as a user action and draws nothing. The ring appears when the selectTarget
// command is handled.
void selectPoint(int slot) {
    const auto found = state().Role.find(slot);
    if (found == state().Role.end() || !found->second || !found->second->roleinfo) return;
    core::battleAction action;
    action.type = conf::code(conf::UserAction::target);
    action.id = found->second->roleinfo->id;
    netValidator(std::move(action));
}

void initMonsterAnim() {}

// ---- Command handlers -------------------------------------------------------------------------

view::Answer atkCmd(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::preAttack>(command);
    const FighterPtr view = c ? fighterOf(c->roleid, "preAttack") : nullptr;
    if (!view) return view::Answer::goOn;
    if (view->anim) {
        playAnim2(view, c->skill.value_or(false) ? "skill" : "attack", c->animScale);
    } else {
        monster::atkAnim();
    }
    // Also cancels older steps: a delayed return to "wait" from an earlier "beHurt" finds another
    // action here and leaves the attack alone.
    view->nowAction = "preAttack";
    // Filled in when still empty, so a place recorded by an earlier run is kept.
    if (!view->curPos) view->curPos = view->slot;
    return view::Answer::goOn;
}

view::Answer endAttack(view::PlayState&, view::ViewCommand&) { return view::Answer::goOn; }
view::Answer endSkill(view::PlayState&, view::ViewCommand&) { return view::Answer::goOn; }

view::Answer skillStartEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::skillStartEffect>(command);
    const FighterPtr view = c ? fighterOf(c->roleid, "skillStartEffect") : nullptr;
    if (!view || !view->sprite) return view::Answer::goOn;  // nothing to wait for
    ArmaturePtr flash;
    if (platform::engine::armatureRegistry().isRegistered("function_10"))
        flash = Armature::create("function_10");
    if (flash) {
        armatureBlend(flash);
        flash->setPosition(20, 20);
        flash->setScale(view->flip ? 2 : -2, -2);
        view->sprite->addChild(flash, kFlashZ);
        flash->getAnimation().setSpeedScale(1);
        flash->getAnimation().playWithIndex(0);
    }
    // Switched on for the half second of the flash and off again by the timer below, just before
    // play resumes. The wait and the darkened background happen even if the flash armature is not
    // loaded.
    switchAnim(true);
    // The timer does not undo this: the background stays dark through the skill until
    // stopUserSkill sets it back to white.
    if (auto bg = widgetAt("battle_scene/bg")) bg->setColor({100, 100, 100});
    std::weak_ptr<Armature> weakFlash = flash;
    state().timers->once(
        [weakFlash] {
            if (auto shown = weakFlash.lock()) shown->removeFromParent();
            switchAnim(false);
            startPlay();
        },
        scaled(kFlashTime));
    // Play is held until the timer calls startPlay. The early return above sets no timer and so
    // has to answer goOn, or nothing here would resume the battle.
    return view::Answer::stopAction;
}

view::Answer stopUserSkill(view::PlayState&, view::ViewCommand&) {
    if (auto bg = widgetAt("battle_scene/bg")) bg->setColor({255, 255, 255});
    return view::Answer::goOn;
}

view::Answer preSkill(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::preSkill>(command);
    const FighterPtr view = c ? fighterOf(c->roleid, "preSkill") : nullptr;
    if (!view) return view::Answer::goOn;
    // Compares the template id tid, not the fighter's id. This fighter shows the effect alone,
    // with no pose, no sound and no change of nowAction.
    if (view->roleinfo && view->roleinfo->tid == kTutorialMonster) {
        playOnce("effects_a998", view->sprite, 100, {0, 0});
        return view::Answer::goOn;
    }
    const int64_t pose = c->skillres.value_or(0);
    const char* name = pose == 1 ? "attack" : pose == 2 ? "skill" : pose == 3 ? "specialSkill" : "";
    // A skillres other than 1, 2 or 3 leaves the body as it is, but the sound below still plays.
    if (*name) playAnim2(view, name, c->speed.value_or(1));
    if (c->sound && !c->sound->empty()) AudioEngine::playEffect(*c->sound);
    view->nowAction = "preSkill";
    return view::Answer::goOn;
}

view::Answer beHurtCmd(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::beHurt>(command);
    const FighterPtr view = c ? fighterOf(c->roleid, "beHurt") : nullptr;
    if (!view || !view->sprite) return view::Answer::goOn;
    if (!noAnimOf(c->noAnim)) {
        if (isMonsterBody(*view)) {
            monster::hurtAnim(view->animType, view, view->sprite, view->animSprite,
                              slotPos(view->slot));
        } else {
            playAnim2(view, "hurt", 1);
            view->nowAction = "beHurt";
            // Returns to "wait" if the hurt is still the last command. A run that begins meanwhile
            // sets nowAction to "run", and this step then does nothing.
            delayed(view, "beHurt", command.need.value_or(0),
                    [](const FighterPtr& fighter) { playAnim2(fighter, "wait"); });
        }
    }
    const std::pair<int64_t, int64_t> pair = hurtPairOf(c->hurtAnim);
    if (!gd::row("anim", pair.first) && !gd::row("anim", pair.second)) return view::Answer::goOn;
    // A hurtCnt of 8 is cut to 5 waves, starting at 0, 0.1, 0.2, 0.3 and 0.4 s. An absent count
    // gives one wave and 0 gives none.
    const int64_t waves = std::min<int64_t>(c->hurtCnt.value_or(1), kMaxWaves);
    std::weak_ptr<fighterView> weak = view;
    for (int64_t i = 1; i <= waves; ++i) {
        state().timers->once(
            [weak, pair] {
                const FighterPtr fighter = weak.lock();
                // The empty action lets the remaining waves go on whatever the fighter does next,
                // as long as it is on the field.
                if (stillCurrent(fighter, "")) hurtWave(fighter, pair);
            },
            kWaveGap * static_cast<double>(i - 1));
    }
    return view::Answer::goOn;
}

view::Answer skillHurtAnim(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::skillHurtAnim>(command);
    const FighterPtr view = c ? fighterOf(c->roleId, "skillHurtAnim") : nullptr;
    if (!view || !view->sprite) return view::Answer::goOn;
    const auto* anim = c->animId ? gd::row("anim", *c->animId) : nullptr;
    if (!anim) {
        sys::print("battle scene: skill hurt animation " +
                   (c->animId ? std::to_string(*c->animId) : std::string("(none)")) +
                   " has no row; skipped");
        return view::Answer::goOn;
    }
    const Vec2 pos = plus(view->sprite->position(),
                          {anim->number("offsetx"), anim->number("offsety") + rnd::intIn(-50, 50)});
    // Two above the slot's own draw order, as in hurtWave, which puts the effect in front of a
    // fighter standing in its slot.
    if (ArmaturePtr hurt = playOnce(anim->text("name"), field(), slotZ(view->slot) + 2, pos))
        armatureBlend(hurt);
    return view::Answer::goOn;
}

view::Answer runCmd(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::run>(command);
    const FighterPtr view = c ? fighterOf(c->roleid, "run") : nullptr;
    if (!view || !view->sprite || view->isDead) return view::Answer::goOn;
    const double need = command.need.value_or(0);
    if (c->back.value_or(false)) {
        view->nowAction = "run";
        runback(view, view->curPos.value_or(view->slot), view->slot, need);
        return view::Answer::goOn;
    }
    if (!c->targetid) {
        // The rules' "wait" command is a run that names no target: the fighter just stands.
        playAnim2(view, "wait");
        return view::Answer::goOn;
    }
    const auto target = state().playerToPostion.find(*c->targetid);
    if (target == state().playerToPostion.end()) {
        sys::print("battle scene: run to fighter " + std::to_string(*c->targetid) +
                   ", which no slot holds; skipped");
        return view::Answer::goOn;
    }
    const int targetSlot = target->second;
    const int targetZ = slotZ(targetSlot);
    // The attacker stops beside its target, on the side given by flip. With an offset of 100, a
    // target at x 500 and a jitter of 3, it stops at 603, or at 403 when flipped.
    double standOff = c->skillRun.value_or(false) ? view->skillOffset : view->attackOffset;
    if (view->flip) standOff = -standOff;
    const int jitter = rnd::intIn(-5, 5);
    // Ranges from -10 to 0 and sets both height and depth. A roll of 4 gives -6, which is 30 below
    // the target, and halfway there a draw order of targetZ + 6, so a fighter standing lower is
    // drawn further in front.
    const int y = rnd::intIn(0, 10) - 10;
    const Vec2 dest = plus(slotPos(targetSlot), {standOff + jitter, 5.0 * y});
    view->nowAction = "run";
    delayed(view, "run", need / 2,
            [targetZ, y](const FighterPtr& fighter) {
                fighter->sprite->setLocalZOrder(targetZ - y);
            });
    if (isMonsterBody(*view)) {
        monster::runAnim(view->animType, view, scaled(need), view->sprite, view->animSprite, dest);
        return view::Answer::goOn;
    }
    view->streakFlag = true;
    playAnim2(view, "run", 2);
    // Given no action name, so the trail is switched off even if another command has come in by
    // then.
    delayed(view, "", need + 0.5, [](const FighterPtr& fighter) { fighter->streakFlag = false; });
    std::weak_ptr<fighterView> weak = view;
    // An earlier move or hop would otherwise pull at the same position as the new run.
    view->sprite->stopAllActions();
    view->sprite->runAction(act::sequence(
        {act::easeIn(act::moveTo(scaled(need), dest), 1),
         act::callFunc([weak, targetSlot, targetZ, jitter] {
             const FighterPtr fighter = weak.lock();
             // If another command has changed nowAction during the run, the arrival is skipped:
             // the movement then playing is kept, and curPos and the draw order are not updated.
             if (!stillCurrent(fighter, "run")) return;
             playAnim2(fighter, "wait");
             fighter->curPos = targetSlot;
             // The jitter spreads attackers around targetZ + 6, and the order is kept at 2 or
             // more.
             fighter->sprite->setLocalZOrder(std::max(2, targetZ + 6 + jitter));
         })}));
    if (view->hpBarBg) {
        view->hpBarBg->stopAllActions();
        view->hpBarBg->runAction(
            act::easeIn(act::moveTo(scaled(need), plus(dest, view->hpBarOffset)), 1));
    }
    return view::Answer::goOn;
}

void runback(const FighterPtr& view, int /*slot*/, int home, double need) {
    // A return without a duration does nothing, and the fighter stays where it stands.
    if (!view || !view->sprite || need <= 0) return;
    const Vec2 place = slotPos(home);
    const int homeZ = slotZ(home);
    // Copied now so that the two delayed steps compare against the command that began this return
    // and drop out if a newer one follows.
    const std::string action = view->nowAction;
    delayed(view, action, need / 2,
            [homeZ](const FighterPtr& fighter) { fighter->sprite->setLocalZOrder(homeZ); });
    delayed(view, action, need, [](const FighterPtr& fighter) { playAnim2(fighter, "wait"); });
    // Set at the start of the return and not on arrival, unlike in runCmd.
    view->curPos = home;
    if (isMonsterBody(*view)) {
        monster::backAnim(view->animType, view, scaled(need), view->sprite, view->animSprite,
                          place);
        return;
    }
    view->streakFlag = true;
    playAnim2(view, "back");
    std::weak_ptr<fighterView> weak = view;
    if (view->hpBarBg) {
        view->hpBarBg->stopAllActions();
        view->hpBarBg->runAction(act::sequence(
            {act::easeOut(act::moveTo(scaled(need), plus(place, view->hpBarOffset)), 1),
             act::callFunc([weak] {
                 // The half second starts once the bar's move has ended, which leaves the trail
                 // time to run out after the fighter is home.
                 state().timers->once(
                     [weak] {
                         if (auto fighter = weak.lock()) fighter->streakFlag = false;
                     },
                     0.5);
             })}));
    }
    view->sprite->stopAllActions();
    view->sprite->runAction(act::moveTo(scaled(need), place));
}

view::Answer changeSp(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::changeSp>(command);
    const FighterPtr view = c ? fighterOf(c->roleid, "changeSp") : nullptr;
    if (view) setPowerBar(view, c->sp.value_or(0));
    return view::Answer::goOn;
}

view::Answer revive(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::revive>(command);
    const FighterPtr view = c ? fighterOf(c->roleid, "revive") : nullptr;
    if (!view || !view->sprite) return view::Answer::goOn;
    view->isDead = false;
    // A death still fading would hide it again at its end.
    view->sprite->stopAllActions();
    // Stopping the death halfway leaves the container partly shrunk and faded, and its closing
    // step that would restore both no longer runs, so both are reset here.
    view->sprite->setScale(1);
    view->sprite->setOpacity(255);
    view->sprite->setVisible(true);
    // A death lifts the container by up to 20 and can happen away from the slot, next to a target.
    view->sprite->setPosition(slotPos(view->slot));
    playAnim2(view, "wait");
    if (view->powerBg && view->spTouch) view->spTouch(true);
    if (view->hpBarBg) view->hpBarBg->setVisible(true);
    return view::Answer::goOn;
}

view::Answer dieCmd(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::die>(command);
    const FighterPtr view = c ? fighterOf(c->roleid, "die") : nullptr;
    // A second death command is ignored, as it would start the fade over again.
    if (!view || !view->sprite || view->isDead) return view::Answer::goOn;
    view->isDead = true;
    // The rules' selection, the ring and the remembered slot are cleared together. If one were
    // left, the next selectTarget would work from a choice that is already gone.
    if (view->selectObj) {
        if (state().bf) battle::unSelectRole(*state().bf);
        removeRing(*view);
        state().oldSelectRole = 0;
    }
    if (view->hpBarBg) view->hpBarBg->setVisible(false);
    playAnim2(view, "wait");
    const double time = scaled(kDieTime);
    view->sprite->stopAllActions();
    view->sprite->runAction(act::sequence(
        {act::spawn({act::moveBy(time, {0, 20}), act::fadeOut(time),
                     act::scaleTo(time, view->flip ? -0.5 : 0.5, 1)}),
         act::callFunc([](const NodePtr& node, platform::engine::Action&) {
             // Scale and opacity are restored after hiding, so the change is not seen and the
             // container is whole again when it is next shown.
             node->setVisible(false);
             node->setScale(1);
             node->setOpacity(255);
         })}));
    // Picture fighters have no sp bar, so there is nothing to empty or to switch off for them.
    if (view->powerBg) {
        setPowerBar(view, 0, 0);
        if (view->spTouch) view->spTouch(false);
    }
    return view::Answer::goOn;
}

view::Answer selectTarget(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::selectTarget>(command);
    if (!c) return view::Answer::goOn;
    State& s = state();
    stopFilcker();
    const int64_t roleId = c->roleId.value_or(0);
    const auto position = s.playerToPostion.find(roleId);
    // oldSelectRole holds a slot, not a role id, and 0 stands for nobody. An unknown id therefore
    // gives 0 as well, and fighterOf reports it further down.
    const int slot = roleId != 0 && position != s.playerToPostion.end() ? position->second : 0;
    if (s.oldSelectRole != 0 && s.oldSelectRole != slot) {
        if (auto old = s.Role.find(s.oldSelectRole); old != s.Role.end() && old->second)
            removeRing(*old->second);
    }
    s.oldSelectRole = slot;
    if (roleId == 0) return view::Answer::goOn;
    const FighterPtr view = fighterOf(c->roleId, "selectTarget");
    if (!view || !view->sprite) {
        s.oldSelectRole = 0;
        return view::Answer::goOn;
    }
    // The ring decides between choosing and cancelling: naming a fighter that has none selects it,
    // and naming it again removes the ring and clears the selection in the rules.
    if (!view->selectObj) {
        const battle::selection chosen =
            s.bf && view->roleinfo ? battle::selectRole(*s.bf, view->roleinfo->id)
                                   : battle::selection{};
        if (chosen.found) {
            AudioEngine::playEffect("system_14");
            if (const ui::WidgetPtr ring = cloneTemplate("_s2")) {
                ring->setPosition(0, 0);
                view->sprite->addChild(ring, kRingZ);
                // One full turn a second, always the same way round.
                ring->runAction(act::repeatForever(act::sequence(
                    {act::rotateTo(scaled(0.5), 180), act::rotateTo(scaled(0.5), 360),
                     act::callFunc([](const NodePtr& node, platform::engine::Action&) {
                         // 360 looks the same as 0, so the reset is not seen, and the next round's
                         // turn to 180 starts from 0 again.
                         node->setRotation(0);
                     })})));
                view->selectObj = ring;
            }
            if (chosen.command && s.bf) {
                // The command that comes with the selection is handled here directly, on a copy of
                // its own because chosen is const.
                view::ViewCommand hp = *chosen.command;
                redeceHp(s.bf->play, hp);
            }
        } else {
            s.oldSelectRole = 0;
        }
    } else {
        removeRing(*view);
        s.oldSelectRole = 0;
        if (s.bf) battle::selectRole(*s.bf, std::nullopt);
    }
    // Ends the wait begun by pointRoleAndClick. Choosing some other fighter leaves the tip up and
    // play held. The id goes back to -1 first, so a later tap on this fighter does not resume play
    // a second time.
    if (view->roleinfo && s.clickRoleId == view->roleinfo->id) {
        s.clickRoleId = -1;
        hidePointAndGuideTip();
        startPlay();
    }
    return view::Answer::goOn;
}

view::Answer pointRoleAndClick(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::pointRoleAndClick>(command);
    // Play stops until selectTarget is handled for this id. The value -1 means that no fighter is
    // being waited for.
    state().clickRoleId = c ? c->roleId.value_or(-1) : -1;
    return view::Answer::stopAction;
}

}  // namespace battle::scene
