// The teams' panels on the battle screen: fighters on their slots, SP bars, goddess panels, the
// skill panel and its tutorial, the goddess and potion effects, the round hooks and the icon
// strip; see scenePanels.h.
#include "scene/battle/scenePanels.h"
#include "platform/resets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/battle.h"
#include "battle/core.h"
#include "battle/conf.h"
#include "battle/numerial.h"
#include "scene/battle/effect.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/sceneFighters.h"
#include "scene/battle/sceneBuffs.h"
#include "scene/battle/sceneGuide.h"
#include "client/AudioEngine.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "logic/interface.h"
#include "logic/userdata.h"
#include "platform/engine/armature.h"
#include "platform/engine/director.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace gd = common::template_::gamedata;
namespace rnd = platform::engine::random;
namespace sys = common::system::core;
namespace tool = ::scene::tool;
namespace ui = platform::engine::ui;
using platform::engine::Armature;
using platform::engine::ArmaturePtr;
using platform::engine::MovementEventType;
using platform::engine::NodeWeak;
using platform::engine::Vec2;

// These z orders are local to the parent each node is added to, so two of them compare only when
// they share one. In a goddess's holder the glow (20) lies over the head (10); kFullSpZ counts
// within a fighter's sprite, kSweepZ and kPotionZ within the field.
constexpr int kFullSpZ = 100;
constexpr int kSpCopyZ = 20;
constexpr int kHeadZ = 10;
constexpr int kGlowZ = 20;
constexpr int kGoddessBurstZ = 1004;
constexpr int kSweepZ = 2;
constexpr int kPotionZ = 999;
constexpr double kStreakPeriod = 1.0 / 60;
constexpr double kStreakDrop = 80;
constexpr double kHeadWidth = 100;
constexpr double kPulse = 0.7;
constexpr double kPotionStop = 3;
constexpr double kPotionGone = 5;
constexpr double kIconWidth = 160;
constexpr double kIconMove = 0.2;
constexpr double kHpRate = 200;  // percent points a second on the opponent bar
constexpr const char* kHeadMask = "tavo/qietu/battle3/b_nltBg.png";
constexpr int kBurstCoins = 20;
constexpr double kBurstTime = 0.6;  // the burst, after which the sum rises and play goes on

// A path that is unknown and a widget whose node is not built give the same null, so callers test
// the result once. Pass quiet for widgets a layout may lack, such as the slot markers and the icon
// strip; otherwise the gap is printed.
ui::WidgetPtr at(std::string_view path, bool quiet = false) {
    WidgetDesc* node = state().widget.at(path);
    if (!node || !node->obj) {
        if (!quiet) sys::print("battle scene: no widget at " + std::string(path));
        return nullptr;
    }
    return node->obj;
}

// Null comes back for a null parent, a missing child and a child of another type alike, so calls
// can be nested without tests between them, as in child(child(icon, "hpbg"), "bar").
template <typename T = ui::Widget>
std::shared_ptr<T> child(const NodePtr& parent, const char* name) {
    return parent ? std::dynamic_pointer_cast<T>(parent->childByName(name)) : nullptr;
}

void show(const NodePtr& node, bool shown) {
    if (node) node->setVisible(shown);
}

// A button made usable or not, drawn bright or dimmed with it.
void enable(const NodePtr& node, bool on) {
    if (!node) return;
    node->setTouchEnabled(on);
    if (auto widget = std::dynamic_pointer_cast<ui::Widget>(node)) widget->setBright(on);
}

std::string number(double value) { return sys::detail::printText(value); }

// Two lookups, fighter id to slot and slot to record; either may miss. The slot map has to follow
// every move of a fighter, as swapCurrent does, or this returns the wrong fighter.
std::shared_ptr<fighterView> viewOfId(int64_t roleId) {
    State& s = state();
    const auto slot = s.playerToPostion.find(roleId);
    if (slot == s.playerToPostion.end()) return nullptr;
    const auto found = s.Role.find(slot->second);
    return found == s.Role.end() ? nullptr : found->second;
}

// Team ids count from 1 and the array from 0. Handlers pass 0 for a command without a team, which
// ends here as null rather than as index -1.
TeamPanel* panelOf(int64_t teamId) {
    if (teamId != 1 && teamId != 2) return nullptr;
    return &panelState().teams[static_cast<std::size_t>(teamId - 1)];
}

role::team* teamOf(int64_t teamId) {
    const auto& bf = state().bf;
    if (!bf) return nullptr;
    if (teamId == 1) return &bf->team1;
    if (teamId == 2) return &bf->team2;
    return nullptr;
}

void removeDrawn(const std::shared_ptr<fighterView>& view) {
    if (!view) return;
    for (const NodePtr& node : {view->sprite, view->hpBarBg, NodePtr(view->streak)}) {
        if (node) node->removeFromParent();
    }
}

// What the roster set-up writes on a fighter record.
void fillRecord(fighterView& view, core::battleRole& role, const Space& space) {
    const core::battleField& bf = *state().bf;
    view.roleinfo = &role;
    view.info = &role;
    view.hpMax = numerial::getHpMax(bf, role);
    view.hp = numerial::getBattleHp(bf, role);
    view.power = role.power;
    view.space = space;
    if (view.hpBar) view.hpBar->setPercent(numerial::getHpPercent(bf, role) * 100);
}

// An element without a case gives null, which setPowerBar takes as no animation at all, without
// printing; a name whose armature is not loaded is printed there.
const char* fullSpArmature(int element) {
    switch (element) {
    case conf::NATURE::wind: return "function_9";
    case conf::NATURE::fire: return "function_7";
    case conf::NATURE::wood: return "function_8";
    case conf::NATURE::thunder: return "function_15";
    default: return nullptr;
    }
}

// An armature that plays its movement once and removes itself at the end; then done.
ArmaturePtr playOnce(const std::string& name, int movement, std::function<void()> done = {}) {
    if (!platform::engine::armatureRegistry().isRegistered(name)) {
        sys::print("battle scene: armature " + name + " is not loaded; not shown");
        return nullptr;
    }
    ArmaturePtr armature = Armature::create(name);
    if (!armature) return nullptr;
    // Movements are numbered from 0, so movement 1, which selfPlayerSkillEffect asks for, needs a
    // count of at least 2.
    if (armature->getAnimation().movementCount() <= movement) {
        // It would never complete: shown not at all rather than left on the field for good.
        sys::print("battle scene: armature " + name + " has no movement " +
                   std::to_string(movement) + "; not shown");
        return nullptr;
    }
    armatureBlend(armature);
    armature->getAnimation().setSpeedScale(1);
    armature->getAnimation().setMovementEventCallFunc(
        [done](Armature& self, MovementEventType type, const std::string&) {
            if (type != MovementEventType::Complete) return;
            self.removeFromParent();
            if (done) done();
        });
    armature->getAnimation().playWithIndex(movement, 0);
    return armature;
}

// The tutorial's tapping hand is the guide's own (scene/battle/sceneGuide).
void removeTutorialClick() { stopClick(); }

// Column names and values are paired by position up to the shorter of the two lists; a row without
// a name list gives an empty object.
Json rowJson(const common::template_::templateRow& row) {
    Json object = Json::object();
    if (row.indexList == nullptr) return object;
    for (std::size_t i = 0; i < row.values.size() && i < row.indexList->names.size(); ++i)
        object[row.indexList->names[i]] = row.values[i];
    return object;
}

// The skill panel's nodes.
struct SkillPanel {
    ui::WidgetPtr root, close, group, start, name, desc, sp, img, holder, inner;
};
// The nodes are looked up afresh on each call, so none is held from one screen to the next. A node
// missing from the layout is null in the result, and users test each one before touching it.
SkillPanel skillPanel() {
    SkillPanel p;
    p.root = at("skill");
    p.close = at("skill/close");
    p.group = at("skill/skill1");
    p.start = at("skill/skill1/start");
    p.name = at("skill/skill1/name");
    p.desc = at("skill/skill1/desc");
    p.sp = at("skill/skill1/sp");
    p.img = at("skill/skill1/img/img");
    p.holder = at("skill/sp");
    p.inner = at("skill/panel");
    return p;
}

// One step of the skill panel's tutorial as the guide's tip record.
Json tutorialTip(int step) {
    const PanelState& p = panelState();
    static constexpr Vec2 kPointers[] = {{274, 484}, {495, 534}, {0, 220}};
    const Vec2 offset = kPointers[step - 1];
    const std::string text = p.spMaxTips ? (*p.spMaxTips)[static_cast<std::size_t>(step - 1)] : "";
    return Json{{"tips", text},
                {"closePlay", false},
                {"noClick", false},
                {"pos", Json{{"bottom", 50}, {"left", 39}}},
                {"pointType", step < 3 ? conf::guidePointType::skillPanel
                                       : conf::guidePointType::none},
                {"parms", Json{{"pointPos", Json{{"click", true},
                                                 {"roate", 180},
                                                 {"offset", Json{{"x", offset.x},
                                                                 {"y", offset.y}}}}}}}};
}

// The step is stored before the tip is shown because the tip's button calls spMaxTipClosed, which
// learns from tutorialStep which tip was closed.
void showTutorialStep(int step) {
    PanelState& p = panelState();
    p.tutorialStep = step;
    Json record = tutorialTip(step);
    p.tutorialShown.push_back(record);
    // Each step's button leads to the next.
    showGuideTip(record, [] { spMaxTipClosed(); });
}

// Only the fields given are written: a fighter's skill carries roleId, a goddess's skill carries
// main, and a swap carries neither. The fields left out keep battleAction's defaults.
void sendMove(conf::UserAction type, std::optional<int64_t> roleId = {},
              std::optional<bool> main = {}) {
    core::battleAction move;
    move.type = conf::code(type);
    if (roleId) move.roleId = *roleId;
    if (main) move.main = *main;
    netValidator(std::move(move));
}

}  // namespace

// The record belongs to one generation of the screen: the first call after the generation changes
// empties it in place. Handles in it are then forgotten, not cancelled, so stopStreak has to run
// while its own generation is still current.
PanelState& panelState() {
    static PanelState p;
    if (p.generation != state().generation) {
        p = PanelState{};
        p.generation = state().generation;
    }
    return p;
}

// ---- Fighters -----------------------------------------------------------------------------------

void initSelfPlayer() {
    State& s = state();
    for (const auto& [slot, view] : s.Role) removeDrawn(view);
    s.Role.clear();
    s.playerToPostion.clear();
    DamageState& d = damageState();
    d.hurtYAdd = {{0, 0}};
    // Spreads the side's hurt offsets evenly around 0: four fighters get -37.5, -12.5, 12.5 and
    // 37.5. An empty slot takes no step, so with slots 1 and 3 filled the offsets are -37.5 and
    // -12.5.
    double counter = -1.5;
    for (int slot = 1; slot <= 4; ++slot) {
        Space& space = s.spaceInfo[slot];
        const ui::WidgetPtr marker = at("battle_scene/role_" + space.name, true);
        // The marker's place is stored before the test for a fighter, so an empty slot has its
        // position too; swapCurrent may later send a fighter there.
        if (marker) space.pos = marker->position();
        core::battleRole* role = s.bf ? role::slot(*s.bf->t1, slot) : nullptr;
        if (!role) continue;
        d.hurtYAdd[role->id] = counter * 25;
        counter += 1;
        addRole(slot, true, *role, marker);
        // If addRole placed nothing, this lookup inserts an empty entry for the slot. That is why
        // loops over Role test the view before using it.
        const auto view = s.Role[slot];
        if (!view) continue;
        fillRecord(*view, *role, space);
        view->isDead = false;
        setPowerBar(view, role->power);
        // The bar is kept at the right values while its background stays hidden; startSkill later
        // copies that background into the skill panel and makes the copy visible.
        show(view->powerBg, false);
        if (view->spTouch) view->spTouch(false);
        if (role->hp == 0) view->isDead = true;
    }
    initStreak();
}

// A side of one stands alone on slot 15, whichever battle slot it has; a larger side maps battle
// slots 1 to 4 onto screen slots 11 to 14. Earlier opponents are not removed here, so
// clearOppoPlayer must come first when a side is replaced.
void initOppoPlayer() {
    State& s = state();
    // The selection is a screen slot, and it may name a fighter of the side that has just left.
    s.oldSelectRole = 0;
    if (!s.bf) return;
    role::team& side = *s.bf->t2;
    int count = 0;
    for (int i = 1; i <= role::slotCount; ++i) count += role::slot(side, i) ? 1 : 0;
    DamageState& d = damageState();
    d.hurtYOppo.clear();
    double counter = -1.5;
    auto place = [&](int slot, core::battleRole& role, int64_t roleId, bool lone) {
        Space& space = s.spaceInfo[slot];
        const ui::WidgetPtr marker = at("battle_scene/role_" + space.name, true);
        if (marker) space.pos = marker->position();
        d.hurtYOppo[role.id] = counter * 25;
        counter += 1;
        addRole(slot, false, role, marker);
        const auto view = s.Role[slot];
        if (!view) return;
        fillRecord(*view, role, space);
        // This is a number within the side, not the fighter's id: 1 for a lone opponent, otherwise
        // the battle slot, so the fighter on screen slot 13 gets 3.
        view->roleId = roleId;
        if (lone) {
            view->isDead = false;
            setPowerBar(view, role.power);
        }
        // An opponent's SP bar is never the player's to see or touch.
        show(view->powerBg, false);
        if (view->spTouch) view->spTouch(false);
    };
    if (count == 1) {
        for (int i = 1; i <= role::slotCount; ++i) {
            if (core::battleRole* role = role::slot(side, i)) place(15, *role, 1, true);
        }
        return;
    }
    for (int slot = 11; slot <= 14; ++slot) {
        if (core::battleRole* role = role::slot(side, slot - 10))
            place(slot, *role, slot - 10, false);
    }
}

// Points the own records at the battle's present fighters without rebuilding nodes. HP, power and
// bars stay as drawn, and a slot lacking a fighter or a record is passed over.
void refreshSelfPlayer() {
    State& s = state();
    if (!s.bf) return;
    for (int slot = 1; slot <= 4; ++slot) {
        core::battleRole* role = role::slot(s.bf->team1, slot);
        const auto found = s.Role.find(slot);
        if (!role || found == s.Role.end() || !found->second) continue;
        found->second->roleinfo = role;
        found->second->info = role;
    }
}

void clearOppoPlayer() {
    // Every opposing fighter leaves with its nodes before the next side is placed: the side the
    // record held may already be gone, and a wave of another size uses other slots.
    State& s = state();
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns and steps
    // forward by itself only past the own side's slots.
    for (auto it = s.Role.begin(); it != s.Role.end();) {
        if (it->first < 11) {
            ++it;
            continue;
        }
        removeDrawn(it->second);  // the ring, the SP bar and the HP text go with the sprite and bar
        it = s.Role.erase(it);
    }
    // The ids must go together with the records: an id left behind would still resolve to a slot,
    // and after the next wave is placed that slot may hold another fighter.
    std::erase_if(s.playerToPostion, [](const auto& entry) { return entry.second >= 11; });
    if (s.oldSelectRole >= 11) s.oldSelectRole = 0;
    damageState().hurtYOppo.clear();
}

// Buffs a fighter already has are drawn by handing addBuff the same kind of command the battle
// would send, so icons have a single way in. A buff without a table row is left out, and addBuff's
// answer is ignored because no walk waits here.
void initBuffIcon() {
    State& s = state();
    if (!s.bf) return;
    for (const auto& [slot, view] : s.Role) {
        if (!view || !view->roleinfo) continue;
        for (const auto& buff : view->roleinfo->buff) {
            if (!buff || !buff->row) continue;
            view::ViewCommand command{
                view::Payload(view::cmd::addBuff{.roleid = view->roleinfo->id,
                                                 .flag = "role",
                                                 .buff = rowJson(*buff->row),
                                                 .buffId = buff->serial}),
                std::nullopt, 0};
            addBuff(s.bf->play, command);
        }
    }
}

// An earlier follower is cancelled first, so calling this again for a new set of fighters leaves
// one timer and not two. The callback reads the fighter map afresh at each tick and holds no
// fighter itself.
void initStreak() {
    PanelState& p = panelState();
    if (p.streakSuc) state().timers->cancel(p.streakSuc);
    p.streakSuc = state().timers->schedule(
        [](double) {
            for (const auto& [slot, view] : state().Role) {
                if (!view || !view->streakFlag || !view->streak || !view->sprite) continue;
                // The order is set again at each tick because a swap changes the sprite's own z;
                // one below keeps the trail behind its fighter, and the drop of 80 puts it lower
                // than the sprite's position.
                view->streak->setLocalZOrder(view->sprite->localZOrder() - 1);
                const Vec2 pos = view->sprite->position();
                view->streak->setPosition(pos.x, pos.y - kStreakDrop);
            }
        },
        kStreakPeriod);
}

// A handle of 0 means no follower is running, so a second call does nothing.
void stopStreak() {
    PanelState& p = panelState();
    if (p.streakSuc) state().timers->cancel(p.streakSuc);
    p.streakSuc = 0;
}

void clearSkillChoice() {
    PanelState& p = panelState();
    if (p.skillArmature) p.skillArmature->removeFromParent();
    p.skillArmature = nullptr;
    p.skillStartId = 0;
}

// Adds the slot's resting place to the field's position: a slot at (120, 300) in a field at (0,
// 200) gives (120, 500). A fighter in the middle of a move still reports its slot, scale and
// rotation are not counted, and an unknown id gives (0, 0).
Vec2 getRoleWorldPos(int64_t roleid) {
    State& s = state();
    const auto slot = s.playerToPostion.find(roleid);
    if (slot == s.playerToPostion.end()) return {};
    const Vec2 pos = s.spaceInfo[slot->second].pos;
    const ui::WidgetPtr field = at("battle_scene");
    const Vec2 origin = field ? field->position() : Vec2{};
    return {pos.x + origin.x, pos.y + origin.y};
}

// Two stages in one bar. With costs 40 and 100 and spMax 100, 30 SP fills the first bar to 75
// percent; 60 SP hides it and shows powerMax1 with powerBar4 at 60; 100 SP also shows powerMax2.
// With a single skill, reaching its cost shows powerBtn instead.
void setPowerBar(const std::shared_ptr<fighterView>& view, double spIn, std::optional<double>,
                 bool label) {
    if (!view || !view->powerBar || !view->roleinfo) return;
    const core::battleRole& role = *view->roleinfo;
    // A fighter without an SP maximum has no bar to fill; the negated test turns away NaN as well
    // as 0 and negative values.
    if (!(role.spMax > 0)) {
        show(view->powerBg, false);
        return;
    }
    const double sp = std::min(spIn, role.spMax);
    const double need1 = role.skillList.empty() ? 0 : role.skillList[0].spNeed;
    // -1 stands for no second skill, which differs from a second skill that costs 0. A cost of 0
    // is kept out of the divisions below and draws as 100 percent.
    const double need2 = role.skillList.size() > 1 ? role.skillList[1].spNeed : -1;
    view->powerBar->setPercent(need1 > 0 ? sp / need1 * 100 : 100);
    if (sp >= need1) {
        show(view->powerImage, false);
        show(view->powerBar, false);
        if (need2 < 0) {
            show(view->powerBtn, true);
            show(view->powerMax1, false);
        } else {
            show(view->powerBtn, false);
            show(view->powerMax1, true);
            if (view->powerBar4) view->powerBar4->setPercent(need2 > 0 ? sp / need2 * 100 : 100);
            show(view->powerMax2, sp >= need2);
        }
        // This runs at each SP change, so spFullAnim serves as the guard against stacking a second
        // armature on the sprite. It is removed and cleared once SP falls below the first cost,
        // after which it can be made again.
        if (!view->spFullAnim && role.type == conf::ROLE_TYPE::player && view->sprite) {
            const char* name = fullSpArmature(role.factions);
            if (name && platform::engine::armatureRegistry().isRegistered(name)) {
                ArmaturePtr anim = Armature::create(name);
                if (anim) {
                    armatureBlend(anim);
                    anim->getAnimation().setSpeedScale(1);
                    anim->getAnimation().playWithIndex(0, 1);
                    anim->setScale(1);
                    anim->setPosition(0, -80);
                    view->sprite->addChild(anim, kFullSpZ);
                    view->spFullAnim = anim;
                }
            } else if (name) {
                sys::print(std::string("battle scene: armature ") + name +
                           " is not loaded; no full-SP animation");
            }
        }
    } else {
        show(view->powerMax1, false);
        show(view->powerBtn, false);
        show(view->powerImage, true);
        show(view->powerBar, true);
        if (view->spFullAnim) {
            view->spFullAnim->removeFromParent();
            view->spFullAnim = nullptr;
        }
    }
    // The label gives what is still lacking to the maximum, not what is held: 60 of 100 SP reads
    // 40.
    if (view->powerLabel) {
        view->powerLabel->setVisible(label);
        if (label) view->powerLabel->setText(number(role.spMax - sp));
    }
}

// ---- Goddess panels -----------------------------------------------------------------------------

void initPlayerSkill(int64_t teamId, const NodePtr& widgetList, bool oppo) {
    TeamPanel* panel = panelOf(teamId);
    role::team* side = teamOf(teamId);
    if (!panel || !side || !widgetList) return;
    panel->widgetList = widgetList;
    const Vec2 base = widgetList->position();
    const double height = globals::state().Screen.height;
    // Where the blessings tip opens, relative to the panel, with the first goddess's offset before
    // the second's. The opponents' offset hangs from the top of the screen: with a height of 1136
    // it lies 826 above the panel's base.
    const std::array<Vec2, 2> offsets =
        oppo ? std::array<Vec2, 2>{Vec2{10, height - 310}, Vec2{110, height - 310}}
             : std::array<Vec2, 2>{Vec2{-360, 220}, Vec2{-440, 220}};
    std::vector<int64_t> ids;
    for (int i = 0; i < 2; ++i) {
        if (static_cast<std::size_t>(i) >= side->slaveList.size()) break;
        const role::goddess& goddess = side->slaveList[static_cast<std::size_t>(i)];
        const auto bar = child<ui::Widget>(widgetList, i == 0 ? "main" : "slave");
        if (!bar) continue;
        bar->setTouchEnabled(true);
        const Vec2 tipAt{base.x + offsets[static_cast<std::size_t>(i)].x,
                         base.y + offsets[static_cast<std::size_t>(i)].y};
        // The listener gets its own copy of the lines, so a touch does not read the goddess list
        // after that has changed.
        const std::vector<role::skillLine> blessings = goddess.skillnameList;
        // One press record is shared by all touch events of a bar, so the event that ends a press
        // meets the state its beginning left. Each bar has its own.
        auto pressInfo = std::make_shared<tool::LongPressInfo>();
        bar->addTouchEventListener(
            [pressInfo, oppo, tipAt, blessings](ui::TouchEvent event, const ui::Touch& touch) {
                const std::string name = ui::touchEventName(event);
                tool::longPress(name, touch, pressInfo,
                                [oppo, tipAt, blessings](tool::LongPressInfo&, const std::string&,
                                                         const ui::Touch&) {
                                    showSkillInfo2(oppo, tipAt, {0, 0}, blessings);
                                });
                // Runs at the end of short presses too; hiding a tip that was not shown changes
                // nothing visible.
                if (name == "releaseUp" || name == "cancelUp") hideSkillInfo();
            });
        const Json& entry = goddess.entry;
        const int64_t charId = entry.is_object() && entry.contains("charId") &&
                                       entry["charId"].is_number()
                                   ? entry["charId"].get<int64_t>()
                                   : 0;
        ids.push_back(charId);
        checkUserImage(teamId, child(bar, "image"), i == 0 ? 0.97 : 0.82, charId, i, true);
        show(child(bar, "default"), false);
    }
    // Sent after the loop, when checkUserImage has already set up the waits for these ids, so an
    // answer cannot come before its listener.
    sys::call(logic::interface::getImageFileList, Json(ids));
}

// Shows the best picture known so far. A cached entry draws the default head for its sex at once
// and ends there if it names no file; otherwise lookUpRemote calls draw when the picture is found,
// and the new head replaces the earlier one. Without a cached entry the holder waits for that
// call.
void checkUserImage(int64_t teamId, const NodePtr& parent, double scale, int64_t realCharId,
                    int index, bool /*main*/) {
    if (!parent) return;
    // An answer may arrive after the panel is gone; the weak reference lets the draw lapse then
    // and does not keep the holder alive.
    const NodeWeak weakParent = parent;
    auto draw = [teamId, weakParent, index, scale](const std::string& path) {
        if (const NodePtr held = weakParent.lock())
            addRoleImageSprite(teamId, held, path, index, scale);
    };
    const auto& cache = logic::userdata::data().CharIdToImageFile;
    if (const auto found = cache.find(realCharId); found != cache.end()) {
        draw(found->second.sex == 1 ? tool::kManHead : tool::kGirlHead);
        if (found->second.file.empty()) return;
    }
    // The ids go out in the panel's own request; the answer and the file come by the toolkit's
    // waits, each listener removing only itself.
    tool::lookUpRemote(tool::kRemoteImage, state().eventHash, realCharId, draw, false);
}

// Builds the head and an additive copy of it as the glow. Both are made before the old pair is
// removed, so a picture that fails to load costs nothing already on screen.
void addRoleImageSprite(int64_t teamId, const NodePtr& parent, const std::string& path,
                        int index, double scale) {
    TeamPanel* panel = panelOf(teamId);
    if (!panel || !parent || index < 0 || index > 1) return;
    GoddessHead& head = panel->heads[static_cast<std::size_t>(index)];
    const NodePtr sprite = tool::addMaskHead(nullptr, {0, 0}, false, {kHeadWidth, kHeadWidth},
                                             path, kHeadMask);
    if (!sprite) return;  // the picture cannot be loaded: the holder stays as it was
    const NodePtr glow = tool::addMaskHead(nullptr, {0, 0}, false, {kHeadWidth, kHeadWidth},
                                           path, kHeadMask);
    for (const NodePtr& old : {head.sprite, head.sprite2}) {
        if (old) old->removeFromParent();
    }
    for (const NodePtr& masked : {sprite, glow}) {
        if (!masked) continue;
        masked->setScale(scale);
        // Only the mask is mirrored for team 2, by turning the sign of the stencil's own x scale,
        // so the size set there is kept and the picture inside is not flipped.
        if (teamId == 2) {
            if (auto clip = std::dynamic_pointer_cast<platform::engine::ClippingNode>(masked);
                clip && clip->stencil()) {
                clip->stencil()->setScale(-clip->stencil()->scaleX(), clip->stencil()->scaleY());
            }
        }
    }
    parent->addChild(sprite, kHeadZ);
    head.sprite = sprite;
    head.sprite2 = glow;
    if (glow) {
        glow->setVisible(false);
        glow->setBlendFunc(platform::engine::kAdditiveBlend);
        parent->addChild(glow, kGlowZ);
    }
    updatePlayerSkillPoint(teamId, true, std::nullopt);
}

// Fills up to four rows; rows without a line are hidden, since they may still hold another
// goddess's text, and lines after the fourth are not shown. For the opponents the background is
// mirrored sideways, its height scale kept.
void showSkillInfo2(bool oppo, Vec2 pos, Vec2 offset,
                    const std::vector<role::skillLine>& nameList) {
    const ui::WidgetPtr tip = at("skill_tip");
    if (!tip) return;
    tip->setPosition(pos.x + offset.x, pos.y + offset.y);
    tip->setVisible(true);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string row = "skill" + std::to_string(i + 1);
        const auto label = child(tip, row.c_str());
        if (!label) continue;
        if (i < nameList.size()) {
            label->setVisible(true);
            label->setText(nameList[i].name);
            if (auto desc = child(label, "name")) desc->setText(nameList[i].desc);
        } else {
            label->setVisible(false);
        }
    }
    if (auto bg = child(tip, "bg")) bg->setScale(oppo ? -1 : 1, bg->scaleY());
}

void hideSkillInfo() {
    const ui::WidgetPtr tip = at("skill_tip");
    if (!tip) return;
    tip->setVisible(false);
    // The tip is also moved off the screen, so it does not lie over the field while hidden;
    // showSkillInfo2 sets its position again.
    tip->setPosition(-2000, -1000);
}

// Draws a goddess's points and remembers them in oldPoint. A value equal to the last is skipped;
// nullopt means draw the last value again, as after the head was replaced. A full bar stands at
// playerSkillPercent, half the points at half of that, and a maximum of 0 draws empty without a
// glow.
void updatePlayerSkillPoint(int64_t teamId, bool main, std::optional<double> newPoint) {
    TeamPanel* panel = panelOf(teamId);
    if (!panel || !panel->widgetList) return;
    std::optional<MagicPoint>& record = main ? panel->self : panel->slave;
    if (!record) return;
    if (newPoint && record->oldPoint && *newPoint == *record->oldPoint) return;
    if (!newPoint) {
        if (!record->oldPoint) return;
        newPoint = record->oldPoint;
    }
    const std::size_t index = main ? 0 : 1;
    const auto bar = child<ui::LoadingBar>(panel->widgetList, main ? "main" : "slave");
    const NodePtr& glow = panel->heads[index].sprite2;
    if (bar) {
        bar->setPercent(record->maxPoint == 0
                            ? 0
                            : playerSkillPercent * *newPoint / record->maxPoint);
    }
    if (glow) {
        // The running pulse is stopped before another may start; otherwise each change at full
        // points would add one more endless fade to the same node.
        if (panel->pulse[index]) glow->stopAction(panel->pulse[index]);
        panel->pulse[index] = nullptr;
        if (record->maxPoint != 0 && *newPoint >= record->maxPoint) {
            glow->setVisible(true);
            glow->setOpacity(0);
            // One pulse lasts 1.4 s: 0.7 s up to opacity 150 and 0.7 s back to 0, which is also
            // the opacity it starts from, so the cycle repeats without a jump.
            panel->pulse[index] = glow->runAction(act::repeatForever(act::sequence(
                {act::easeIn(act::fadeTo(kPulse, 150), 2),
                 act::easeOut(act::fadeTo(kPulse, 0), 2)})));
        } else {
            glow->setVisible(false);
        }
    }
    record->oldPoint = newPoint;
}

// Adds to the points last drawn, not to the record's own point, and does nothing before a first
// value has been drawn. redrawAllSkillPoints goes back to point, so an addition made here lasts on
// screen only until then.
void addPlayerSkillPoint(int64_t teamId, bool main, double add) {
    TeamPanel* panel = panelOf(teamId);
    if (!panel) return;
    const std::optional<MagicPoint>& record = main ? panel->self : panel->slave;
    if (!record || !record->oldPoint) return;
    updatePlayerSkillPoint(teamId, main, *record->oldPoint + add);
}

void redrawAllSkillPoints() {
    for (int64_t teamId = 1; teamId <= 2; ++teamId) {
        TeamPanel* panel = panelOf(teamId);
        // A team without a first goddess is passed over whole. When only the second is absent, the
        // 0 handed over below is not drawn, because updatePlayerSkillPoint returns on the empty
        // record.
        if (!panel || !panel->self) continue;
        updatePlayerSkillPoint(teamId, true, panel->self->point);
        updatePlayerSkillPoint(teamId, false, panel->slave ? panel->slave->point : 0);
    }
}

void cleanEvent() { tool::cleanEventHash(*state().eventHash); }

// ---- Skill panel and touches --------------------------------------------------------------------

void startSkill(const TouchArgs& args, int64_t roleId) {
    if (args.event != "releaseUp") return;
    hidePointAndGuideTip();
    State& s = state();
    const auto slot = s.playerToPostion.find(roleId);
    if (slot == s.playerToPostion.end() || slot->second > 10) return;
    const auto view = viewOfId(roleId);
    if (!view || !view->roleinfo) return;
    const core::battleRole& role = *view->roleinfo;
    PanelState& p = panelState();
    // Must come before the checks below: opening the panel also enables the start button, and the
    // checks only take that back.
    skillPanelStatus(true);
    const SkillPanel panel = skillPanel();
    const double sp = std::min(role.power, role.spMax);
    bool usable = true;
    const auto* skill = role.skillList.empty() ? nullptr : gd::row("skill", role.skillList[0].id);
    if (role.skillList.empty()) {
        show(panel.group, false);
        usable = false;
    } else if (!skill) {
        sys::print("battle scene: skill " + std::to_string(role.skillList[0].id) +
                   " of fighter " + std::to_string(role.id) +
                   " has no row; its name and text are not shown");
        if (panel.name) panel.name->setText("");
        if (panel.desc) panel.desc->setText("");
        usable = false;
    } else {
        show(panel.group, true);
        if (panel.name) panel.name->setText(skill->text("name"));
        if (panel.desc) panel.desc->setText(skill->text("description"));
    }
    p.skillStartId = roleId;
    if (panel.sp) panel.sp->setText("SP " + number(sp) + "/" + number(role.spMax));
    if (auto image = std::dynamic_pointer_cast<ui::ImageView>(panel.img)) {
        if (const auto* badge = gd::row("badge", role.tid)) {
            image->setVisible(true);
            image->loadTexture("Image/icon_npc_" + badge->text("img") + ".png");
        } else {
            sys::print("battle scene: fighter " + std::to_string(role.id) + " has no badge row " +
                       std::to_string(role.tid) + "; the skill panel shows no picture");
            image->setVisible(false);
            usable = false;
        }
    }
    // The holder is emptied first because the last fighter's copy is still in it. The copy is made
    // visible, as its source may be hidden, and its max button is closed to touch so it works as a
    // picture only.
    if (panel.holder) {
        panel.holder->removeAllChildren();
        if (view->powerBg) {
            NodePtr copy = platform::engine::ui::cloneNode(*view->powerBg);
            copy->setPosition(0, 0);
            copy->setVisible(true);
            if (auto button = copy->childByName("max")) button->setTouchEnabled(false);
            panel.holder->addChild(copy, kSpCopyZ);
        }
    }
    // The battle's own rule has the last word, but it is asked only when the skill and badge rows
    // were found. A result of 0 or less leaves the start button dimmed.
    if (usable && s.bf && !role.skillList.empty()) {
        usable = battle::checkCanSkill(*s.bf, role, role.skillList[0].id).result > 0;
    }
    if (!usable) enable(panel.start, false);
    // During the tutorial both buttons are locked, whatever the checks said, so the player goes on
    // through the tips; closing the third tip frees the start button.
    if (p.spMaxTips) {
        enable(panel.start, false);
        enable(panel.close, false);
        showTutorialStep(1);
    }
}

// Walks the tips 1, 2, 3 and then points the hand at the start button. The step is set to 0 before
// the branch, so a second call for the same tip finds nothing to do; showTutorialStep sets it
// again.
void spMaxTipClosed() {
    PanelState& p = panelState();
    const int step = p.tutorialStep;
    p.tutorialStep = 0;
    switch (step) {
    case 1: showTutorialStep(2); break;
    case 2:
        hidePointAndGuideTip();
        showTutorialStep(3);
        break;
    case 3: {
        const SkillPanel panel = skillPanel();
        enable(panel.start, true);
        // Dropping the texts ends the tutorial: the next startSkill finds none and opens the panel
        // in the ordinary way.
        p.spMaxTips.reset();
        if (panel.start) addClick(panel.start, 0, 0);
        break;
    }
    default: break;
    }
}

// Opening and closing go through here, so that sight and touch change together. skillStartId is
// left alone, since onStartSkill closes the panel first and reads the id afterwards.
void skillPanelStatus(bool shown) {
    PanelState& p = panelState();
    if (p.skillArmature) {
        p.skillArmature->removeFromParent();
        p.skillArmature = nullptr;
    }
    const SkillPanel panel = skillPanel();
    if (panel.root) {
        panel.root->setVisible(shown);
        panel.root->setTouchEnabled(shown);
    }
    if (panel.close) panel.close->setTouchEnabled(shown);
    enable(panel.start, shown);
    if (panel.inner) panel.inner->setTouchEnabled(shown);
}

void onStartSkill(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    skillPanelStatus(false);
    iconTouched("releaseUp", panelState().skillStartId, false);
}

void onCloseSkillInfo(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    PanelState& p = panelState();
    // The flag holds the slot the tutorial wants used. Closing the panel without casting brings
    // the pointing hand back to that fighter's SP bar; once a skill is sent, iconTouched has set
    // the flag to 0 and the hand stays away.
    if (p.spMaxManualFlag) {
        const auto found = state().Role.find(p.spMaxManualFlag);
        if (found != state().Role.end() && found->second && found->second->powerBg)
            addClick(found->second->powerBg, 0, 0);
    }
    skillPanelStatus(false);
}

// The common way out for a fighter's skill: the tutorial's slot and hand are cleared before the
// move is sent, so closing the panel later does not bring the hand back.
void iconTouched(const std::string& event, int64_t roleId, bool, std::optional<int64_t>) {
    if (event != "releaseUp") return;
    panelState().spMaxManualFlag = 0;
    removeTutorialClick();
    sendMove(conf::UserAction::skill, roleId);
}

void onSwapCnt(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    // While auto play is on, the press is dropped before the sound and before the guide is
    // touched.
    if (state().autoFlag) return;
    AudioEngine::playEffect("system_29");
    removeTutorialClick();
    hidePointAndGuideTip();
    sendMove(conf::UserAction::actionSwap);
}

// Both goddess buttons send the same action type as a fighter's skill, but without a fighter id;
// the main flag alone tells which goddess is meant, true here and false in onSlaveSkill.
void onMainSkill(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    hidePointAndGuideTip();
    sendMove(conf::UserAction::skill, std::nullopt, true);
}

void onSlaveSkill(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    hidePointAndGuideTip();
    sendMove(conf::UserAction::skill, std::nullopt, false);
}

// ---- Command handlers ---------------------------------------------------------------------------

view::Answer addMp(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::addMp>(command);
    if (!c) return view::Answer::goOn;
    // A flag that is absent or not a boolean counts as the first goddess. nowMp goes on as the new
    // total, not as an amount to add.
    const bool main = c->main && c->main->is_boolean() ? c->main->get<bool>() : true;
    updatePlayerSkillPoint(c->teamId.value_or(0), main, c->nowMp);
    return view::Answer::goOn;
}

view::Answer resetSkillPoint(view::PlayState&, view::ViewCommand&) {
    redrawAllSkillPoints();
    return view::Answer::goOn;
}

// Plays a burst on the own goddess's picture and holds the walk until it ends. Another team's
// command goes straight on, and the walk stops only when the armature really was made, since its
// end is what restarts it.
view::Answer playerSkillStart(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::playerSkillStart>(command);
    const auto& bf = state().bf;
    if (!c || !bf || c->teamId.value_or(0) != bf->selfTeamId) return view::Answer::goOn;
    const bool main = c->main && c->main->is_boolean() ? c->main->get<bool>() : true;
    TeamPanel* panel = panelOf(bf->selfTeamId);
    const NodePtr holder =
        panel && panel->widgetList
            ? NodePtr(child(child(panel->widgetList, main ? "main" : "slave"), "image"))
            : nullptr;
    // The callback keeps the number of the screen it was made on; if the burst ends after another
    // screen has taken over, it does not start that screen's walk.
    const std::uint64_t generation = state().generation;
    ArmaturePtr burst = holder ? playOnce("mohunSkill", 0, [generation] {
        if (generation == state().generation) startPlay();
    })
                               : nullptr;
    if (!burst) return view::Answer::goOn;  // nothing to wait for
    burst->setScale(2);
    holder->addChild(burst, kGoddessBurstZ);
    return view::Answer::stopAction;
}

view::Answer selfPlayerSkillEffect(view::PlayState&, view::ViewCommand& command) {
    const auto* c = view::payloadOf<view::cmd::selfPlayerSkillEffect>(command);
    const auto& bf = state().bf;
    const ui::WidgetPtr field = at("battle_scene");
    if (!c || !bf || !field) return view::Answer::goOn;
    ArmaturePtr sweep = playOnce("mohunSkill", 1);
    if (!sweep) return view::Answer::goOn;
    sweep->setScale(2, 1);
    // Slots 5 and 15 are places for a whole side, the own and the opposing one; 15 is also where a
    // lone opponent stands.
    const int slot = c->teamId.value_or(0) == bf->selfTeamId ? 5 : 15;
    sweep->setPosition(state().spaceInfo[slot].pos);
    field->addChild(sweep, kSweepZ);
    return view::Answer::goOn;
}

view::Answer drugEffect(view::PlayState&, view::ViewCommand&) {
    const ui::WidgetPtr field = at("battle_scene");
    auto particles = field ? platform::engine::ParticleSystem::create("effect/medical.plist")
                           : nullptr;
    if (!particles) return view::Answer::goOn;
    const auto size = field->contentSize();
    particles->setPosition(size.width * 0.75, size.height * 0.25);
    field->addChild(particles, kPotionZ);
    const std::weak_ptr<platform::engine::ParticleSystem> weak = particles;
    // Two timers split the effect, before scaling: at 3 s the particles stop being emitted and the
    // walk resumes, at 5 s the node leaves, which gives those still in the air two seconds to
    // fade. The walk resumes even if the node has gone by then.
    state().timers->once(
        [weak] {
            if (auto held = weak.lock()) held->stopSystem();
            startPlay();
        },
        scaled(kPotionStop));
    state().timers->once(
        [weak] {
            if (auto held = weak.lock()) held->removeFromParent();
        },
        scaled(kPotionGone));
    return view::Answer::stopAction;
}

view::Answer goldBurstEffect(view::PlayState&, view::ViewCommand&) {
    // Twenty coins burst from the field's centre, then each flies to the info bar's gold icon and
    // adds one gold on arrival; the sum rises into the counter at once.
    const ui::WidgetPtr field = at("battle_scene");
    if (!field || !state().this_) return view::Answer::goOn;
    const auto size = field->contentSize();
    const Vec2 centre{size.width / 2, size.height / 2};
    const Vec2 target = counterPoint("gold");
    const bool drawn = platform::engine::armatureRegistry().isRegistered("gold");
    if (!drawn) sys::print("battle scene: armature gold is not loaded; the burst counts unseen");
    for (int i = 0; i < kBurstCoins; ++i) {
        // Coins that stay until they are home (an armature played once would leave at its end).
        NodePtr coin = drawn ? NodePtr(Armature::create("gold")) : platform::engine::Node::create();
        if (auto* armature = dynamic_cast<Armature*>(coin.get()))
            armature->getAnimation().playWithIndex(0);
        coin->setPosition(centre);
        field->addChild(coin, rnd::intIn(-45, 45));
        // Each coin lands at most 300 away on either axis: from a centre of (320, 480), x stays
        // within 20 to 620 and y within 180 to 780. The same point serves as control point and as
        // end of the curve.
        const Vec2 end{centre.x + rnd::intIn(-300, 300), centre.y + rnd::intIn(-300, 300)};
        coin->runAction(act::sequence(
            {act::bezierTo(scaled(kBurstTime), centre, end, end),
             act::delay(rnd::realIn(0.001, 1)),
             act::spawn({act::scaleTo(scaled(1), 1), act::moveTo(scaled(1), target)}),
             act::callFunc([](const NodePtr& node, platform::engine::Action&) {
                 addOneGold(1);
                 node->removeFromParent();
             })}));
    }
    // The walk resumes when the burst ends, without waiting for the coins: at normal speed the
    // earliest lands about 1.6 s in and the latest about 2.6 s, while play has moved on at 0.6 s.
    state().timers->once(
        [] {
            GoldAllAdded(kBurstCoins);
            startPlay();
        },
        scaled(kBurstTime));
    return view::Answer::stopAction;
}

// ---- Round hooks --------------------------------------------------------------------------------

void startBtnEnable(bool, bool) {}
void EndOfRound() { startBtnEnable(true); }
void endAction() { --panelState().actions; }
void clearRoundInfo() {
    for (const auto& [slot, view] : state().Role) {
        if (view) view->hit = 0;
    }
}
void setRefreshNum(int) {}

// Marks the next-action commands of the current round as not to be played, from the one played
// last up to max. Positions count from 1: with playedAction 3, max 6 and five commands, entries 3,
// 4 and 5 are checked, at indexes 2 to 4.
void tagNextAction(std::size_t max) {
    const auto& bf = state().bf;
    if (!bf) return;
    auto round = bf->play.playList.find(bf->play.round);
    if (round == bf->play.playList.end()) return;
    view::RoundList& list = round->second;
    // At least 1, because a start of 0 would make i - 1 wrap round to a huge index.
    const auto from = static_cast<std::size_t>(std::max<int64_t>(bf->play.playedAction, 1));
    for (std::size_t i = from; i <= max && i <= list.size(); ++i) {
        const view::Kind kind = view::kindOf(list[i - 1]);
        if (kind == view::Kind::getNextAction || kind == view::Kind::nextActionDelay)
            list[i - 1].noPlay = true;
    }
}

// ---- The fighter icon strip ---------------------------------------------------------------------

void initIcon(bool pvp) {
    if (!pvp) return;
    PanelState& p = panelState();
    const ui::WidgetPtr tmp = at("role_icon_tmp", true);
    const auto& bf = state().bf;
    for (const int slot : {1, 2, 3, 11, 12, 13}) {
        const auto found = state().Role.find(slot);
        const ui::WidgetPtr holder = at("role_icon_" + std::to_string(slot), true);
        if (found == state().Role.end() || !found->second || !found->second->info || !holder ||
            !tmp || !bf) {
            continue;
        }
        const role::battleRole& role = *found->second->info;
        // The holder is emptied first, so building the strip again replaces the icons instead of
        // piling them up.
        holder->removeAllChildren();
        const auto icon = std::dynamic_pointer_cast<ui::Widget>(ui::cloneNode(*tmp));
        if (!icon) continue;
        icon->setName("icon");
        icon->setPosition(0, 0);
        icon->setVisible(true);
        holder->addChild(icon);
        holder->setVisible(true);
        IconRecord record;
        record.parent = holder;
        record.image = icon->childByName("image");
        record.hpBar = child(child(icon, "hpbg"), "bar");
        // Places count from 1 on either side, so slot 12 has place 2. The place changes when icons
        // are swapped, while the record stays under the slot it was made for.
        record.iconPos = slot > 10 ? slot - 10 : slot;
        record.slot = slot;
        record.home = holder->position();
        const common::template_::templateRow* badge = gd::row("badge", role.tid);
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(record.image); image && badge)
            image->loadTexture("Image/icon_npc_" + badge->text("img") + ".png");
        if (auto nature = std::dynamic_pointer_cast<ui::ImageView>(icon->childByName("nature")))
            nature->loadTexture(std::string(conf::laohujiIconPvp(static_cast<int>(role.factions))));
        if (auto frame = std::dynamic_pointer_cast<ui::ImageView>(icon->childByName("level"));
            frame && badge && slot < 10) {
            frame->loadTexture("Image/icon_charm_" + std::to_string(badge->integer("quality")) +
                               ".png");
        }
        if (auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(record.hpBar))
            bar->setPercent(numerial::getHpPercent(*bf, role) * 100);
        // A fallen fighter's icon is drawn grey.
        if (numerial::getBattleHp(*bf, role) <= 0) {
            for (const NodePtr& part : icon->children()) part->setColor({128, 128, 128});
        }
        if (auto sp = std::dynamic_pointer_cast<ui::Widget>(icon->childByName("spbg"));
            sp && slot < 10) {
            sp->setTouchEnabled(true);
            // The listener keeps the id and not the fighter, so startSkill looks up whoever bears
            // it at the time of the touch.
            const int64_t roleId = role.id;
            sp->addTouchEventListener([roleId](ui::TouchEvent event, const ui::Touch&) {
                startSkill(TouchArgs{ui::touchEventName(event), std::nullopt, nullptr, {}},
                           roleId);
            });
        }
        p.RoleIcon[slot] = record;
    }
}

// Places rise toward the left, one for each 160 of width, and change at half a width. From place
// 2: no drag gives ceil(1.5) = 2, 100 to the left gives ceil(2.125) = 3, 100 to the right gives
// 0.875, raised to 1. The result stays within 1 to 4.
int getMoveToPos(const IconRecord& info, double diffx, double) {
    const double place = info.iconPos - diffx / kIconWidth - 0.5;
    return static_cast<int>(std::ceil(std::clamp(place, 1.0, 4.0)));
}

namespace {
// Searches the own side by current place, not by map key, since the two differ after a swap. The
// dragged icon is left out by comparing holders, so it cannot be found as its own target.
IconRecord* iconAtPos(int pos, const IconRecord& except) {
    for (auto& [slot, record] : panelState().RoleIcon) {
        if (slot < 10 && record.iconPos == pos && record.parent != except.parent) return &record;
    }
    return nullptr;
}
}  // namespace

// The offsets are measured from the icon's home and not from its last position, so repeated calls
// during a drag do not add up. The icon it would change places with is darkened, after the one
// darkened before is set back to white.
void moveIcon(IconRecord& info, double diffx, double diffy) {
    if (!info.parent) return;
    info.parent->setPosition(info.home.x + diffx, info.home.y + diffy);
    PanelState& p = panelState();
    if (const NodePtr old = p.tinted.lock()) old->setColor({255, 255, 255});
    p.tinted.reset();
    if (IconRecord* target = iconAtPos(getMoveToPos(info, diffx, diffy), info);
        target && target->parent) {
        target->parent->setColor({200, 200, 200});
        p.tinted = target->parent;
    }
}

// Ends a drag: the icon glides home, and if it was dropped on another place, the fighters and the
// icons trade places. Returns whether the place changed. Dropping icon 1 on place 2 puts fighter 1
// on slot 2 and fighter 2 on slot 1.
bool swapCurrent(IconRecord& info, double diffx, double diffy) {
    PanelState& p = panelState();
    if (const NodePtr old = p.tinted.lock()) old->setColor({255, 255, 255});
    p.tinted.reset();
    const int to = getMoveToPos(info, diffx, diffy);
    State& s = state();
    if (info.parent) info.parent->runAction(act::moveTo(kIconMove, info.home));
    if (to == info.iconPos) return false;
    IconRecord* other = iconAtPos(to, info);
    const int fromSlot = info.iconPos;
    // The fighters change slots (this screen's order only: the battle keeps its own).
    auto fighterA = s.Role.count(fromSlot) ? s.Role[fromSlot] : nullptr;
    auto fighterB = s.Role.count(to) ? s.Role[to] : nullptr;
    auto moveFighter = [&s](const std::shared_ptr<fighterView>& view, int slot) {
        // With nobody to move in, the slot's entry is erased; otherwise the fighter who just left
        // would stand in the map twice.
        if (!view) {
            s.Role.erase(slot);
            return;
        }
        view->slot = slot;
        view->spaceInfo = s.spaceInfo[slot];
        if (view->sprite) {
            view->sprite->setLocalZOrder(s.spaceInfo[slot].z);
            view->sprite->runAction(act::moveTo(kIconMove, s.spaceInfo[slot].pos));
        }
        // Lookups by id must follow the move, or skills and effects would go to the fighter's
        // former slot.
        if (view->roleinfo) s.playerToPostion[view->roleinfo->id] = slot;
        s.Role[slot] = view;
    };
    moveFighter(fighterA, to);
    moveFighter(fighterB, fromSlot);
    if (other) {
        // Homes are exchanged before the glides below start, since each glide takes its target
        // from its own home.
        std::swap(other->home, info.home);
        other->iconPos = fromSlot;
        if (other->parent) other->parent->runAction(act::moveTo(kIconMove, other->home));
    }
    info.iconPos = to;
    if (info.parent) info.parent->runAction(act::moveTo(kIconMove, info.home));
    return true;
}

void twinkle(const NodePtr& bar) {
    if (bar) bar->runAction(act::repeatForever(act::blink(1, 1)));
}

// Slides the opponent bar between whole percents at 200 points a second: from 80.6 to 35.2 it runs
// from 80 to 35 in 0.225 s. If both round down to the same number, the bar is set and no timer
// starts.
void setTargetHp(const NodePtr&, double from, double to, int, const std::string& name) {
    if (auto label = at("oppo/name")) label->setText(name);
    const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(at("oppo/loadingbar"));
    if (!bar) return;
    const double start = std::floor(from);
    const double end = std::floor(to);
    bar->setPercent(start);
    if (start == end) return;
    // Progress comes from the clock, not from a count of ticks, so late or dropped frames do not
    // slow the bar.
    const double began = platform::engine::Director::instance().clock();
    const std::weak_ptr<ui::LoadingBar> weak = bar;
    // The timer must cancel itself, but its handle exists only after schedule returns, when the
    // callback is already made; the shared cell carries the handle into it.
    auto handle = std::make_shared<platform::engine::TimerHandle>(0);
    *handle = state().timers->schedule(
        [weak, start, end, began, handle](double) {
            const auto shown = weak.lock();
            const double run = (platform::engine::Director::instance().clock() - began) * kHpRate;
            const double value =
                start < end ? std::min(end, start + run) : std::max(end, start - run);
            if (shown) shown->setPercent(value);
            if (!shown || value == end) state().timers->cancel(*handle);
        },
        1.0 / 60);
}

namespace {
// Replaces the record as a whole, letting go of the nodes, icon records and tutorial texts it
// held; it cancels no timers.
void resetPanels() { panelState() = PanelState{}; }
}  // namespace

TAVO_RESET(resetPanels);

}  // namespace battle::scene
