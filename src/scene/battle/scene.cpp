/*
 * Builds the battle screen, brings the fighters on and takes it all down again, around one State
 * that state() hands out. prepareView stores the battle and shows a loading scene, whose end call
 * preloads the armatures and then changes to the battle scene. There create loads the widgets, and
 * setBattleField fills them and leaves an entrance in the State; enterTransitionFinish starts it,
 * and its last step calls startPlay. Late callbacks compare a generation number that create, exit
 * and leaveThisScene advance, and do nothing once it has moved on. leaveThisScene runs exit and
 * replaces the State, keeping the battle, the disconnect flag and the generation.
 */
#include "scene/battle/scene.h"
#include "platform/resets.h"

#include <algorithm>
#include <utility>

#include "battle/conf.h"
#include "scene/battle/effect.h"
#include "battle/numerial.h"
#include "battle/pve.h"
#include "battle/pvp.h"
#include "scene/battle/sceneChat.h"
#include "scene/battle/sceneDamage.h"
#include "scene/battle/sceneEnd.h"
#include "scene/battle/sceneFighters.h"
#include "scene/battle/sceneCommands.h"
#include "scene/battle/sceneAuto.h"
#include "scene/battle/sceneBuffs.h"
#include "scene/battle/sceneHost.h"
#include "scene/battle/sceneGuide.h"
#include "scene/battle/scenePanels.h"
#include "scene/battle/sceneSuper.h"
#include "scene/battle/sceneTurns.h"
#include "scene/battle/sceneTrees.h"
#include "scene/battle/swap.h"
#include "scene/battle/swapEffects.h"
#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "client/popup.h"
#include "logic/video.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "scene/guide/openFunction.h"
#include "common/template/countLv.h"
#include "logic/nc.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "scene/alert.h"
#include "scene/battleLoadingScene.h"
#include "scene/loading.h"
#include "scene/loadingBar.h"
#include "scene/main.h"
#include "scene/sceneManager.h"
#include "scene/tips.h"
#include "scene/tool_anim.h"

namespace battle::scene {
namespace {

namespace act = platform::engine::action;
namespace gd = common::template_::gamedata;
namespace sys = common::system::core;
namespace tool = ::scene::tool;
namespace ui = platform::engine::ui;
using platform::engine::Director;
using platform::engine::Vec2;

// Seconds per frame: 50 frames a second while the battle screen is up. create sets it and exit
// goes back to kDefaultInterval, 45 a second.
constexpr double kBattleInterval = 0.02;
constexpr double kDefaultInterval = 1.0 / 45.0;
constexpr double kRunInTime = 0.7;
// Distance from a fighter's place at which its run-in starts; the side it starts on follows the
// fighter's flip.
constexpr double kRunInOffset = 300;
constexpr double kRunOutOffset = 640;
// Plain seconds on a scene timer: unlike the run times this is not divided by the battle speed.
constexpr double kEntranceDelay = 0.5;
constexpr int kLosePanelZ = 100000;

double screenHeight() { return globals::state().Screen.height; }

// Looks a widget up by path in a loaded tree. A missing node or one without a widget is printed
// and answers null; a widget of another type than T answers null without a print, so every caller
// has to test the result.
template <typename T = ui::Widget>
std::shared_ptr<T> obj(WidgetDesc& tree, std::string_view path) {
    WidgetDesc* node = tree.at(path);
    if (!node || !node->obj) {
        sys::print("battle scene: no widget at ", std::string(path));
        return nullptr;
    }
    return std::dynamic_pointer_cast<T>(node->obj);
}

// Hiding leaves the touch state as it was; pass disable to switch touches off as well. A path
// without a widget changes nothing.
void hide(WidgetDesc& tree, std::string_view path, bool disable = false) {
    if (auto widget = obj(tree, path)) {
        widget->setVisible(false);
        if (disable) widget->setTouchEnabled(false);
    }
}

// Raises the widget by dy: through its margins when its relative layout aligns it, else in place
// (a widget its layout does not align stays where it stands when the layout is redone).
void moveUp(const ui::WidgetPtr& widget, double dy) {
    if (widget->layoutParameter().align != ui::Align::none) {
        if (auto pos = tool::getPosition(widget)) tool::setPosition(widget, *pos, {0, dy});
        return;
    }
    widget->setPosition(widget->position().x, widget->position().y + dy);
}

// An empty radial ring of the picture on parent at z 1, running backwards.
std::shared_ptr<platform::engine::ProgressTimer> addRing(const ui::WidgetPtr& parent,
                                                         const std::string& picture,
                                                         double rotation, Vec2 at) {
    // Callers pass the result of obj() straight in, so a missing parent ends here with no ring;
    // the fields that keep the rings may therefore be null.
    if (!parent) return nullptr;
    auto ring = platform::engine::ProgressTimer::create(platform::engine::Sprite::create(picture));
    if (!ring) return nullptr;
    ring->setType(platform::engine::ProgressType::radial);
    ring->setReverseDirection(true);
    ring->setRotation(rotation);
    ring->setPosition(at);
    ring->setPercentage(0);
    parent->addChild(ring, 1);
    return ring;
}

// The super button: its counter at 9, not bright, an empty ring on it and one on the opponent's
// super mark.
void setUpSuperButton() {
    State& s = state();
    if (auto counter = obj(s.widget, "superBtn/round")) counter->setText("9");
    s.superLoading = addRing(obj(s.widget, "superBtn"), "dispel/chaojijindu.png", 30, {0, 0});
    if (auto button = obj<ui::Button>(s.widget, "superBtn/super_btn")) button->setBright(false);
    s.superLoading2 = addRing(obj(s.widget, "oppoSuper"), "dispel/loading.png", -30, {-8, 0});
    // The negative x scale mirrors the ring, so it fills the other way round from the one on the
    // button, at 0.7 of its size.
    if (s.superLoading2) s.superLoading2->setScale(-0.7, 0.7);
}

// A number read from a table text ("12"), or nothing (printed) for text that is not one.
std::optional<int64_t> animIdOf(const common::template_::templateRow& row, const char* field,
                                const char* table) {
    // An empty field means no animation and is not reported. Otherwise the whole text has to be
    // the number: "12" gives 12, while "12a" stops after two of three characters and is refused.
    // Text that does not start with a number, or a number too large for stoll, throws, which sets
    // used to 0 and takes the same way out.
    const std::string text = row.text(field);
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    int64_t value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size()) {
        sys::print("battle preload: ", table, " ", row.id(), " has ", field, " \"", text,
                   "\", not an armature id; skipped");
        return std::nullopt;
    }
    return value;
}

// An armature that battles need whatever their fighters are. `pages` goes to the loader and to the
// unloading in exit; entries with everyDevice false are left out on a low-memory device.
struct SharedArmature {
    const char* name;
    int pages;
    bool everyDevice;
};
constexpr SharedArmature kShared[] = {
    {"function_3", 1, true},    {"gold", 1, true},         {"exp", 1, true},
    {"skillEffect", 2, true},   {"function_10", 1, true},  {"summon_anim_001", 2, true},
    {"function_5", 2, true},    {"ui_shanguang", 2, true}, {"function_7", 1, true},
    {"function_8", 1, true},    {"function_9", 1, true},   {"function_15", 1, true},
    {"effects_a113", 1, true},  {"mohunSkill", 1, true},   {"effects_a997", 1, true},
    {"effects_a118", 3, false}, {"function_6", 1, false},  {"runtoscene01", 1, false},
};

// The preload's progress: shared by the completions, which check the generation first so that
// a load finishing after the battle was left changes nothing.
struct Preload {
    // The State's generation when the load began; once they differ, completions and the finish do
    // nothing.
    std::uint64_t generation = 0;
    // Loads begun in total. It never goes down, so it serves as the divisor for the share still to
    // come.
    int started = 0;
    // Loads begun and not yet completed; reaching 0 while counting ends the preload.
    int pending = 0;
    bool counting = false;  // completions advance the bar only after its maximum was set
    std::optional<::scene::loadingBar::loadingBarHandle> bar;
    // What follows the preload; it runs after the bar has gone, and not at all if the battle was
    // left meanwhile.
    std::function<void()> func;
};

// Ends the preload from a zero-delay timer instead of inside the loader's callback. The lambda's
// own shared pointer keeps the record alive after the State lets go of it, so the bar and func can
// still be used.
void finishPreload(const std::shared_ptr<Preload>& preload) {
    state().timers->once(
        [preload] {
            // The timer can fire after another screen has begun; func would then change scenes
            // under it.
            if (preload->generation != state().generation) return;
            // A later preload may have taken the slot, and that one must stay held.
            if (state().preload == preload) state().preload.reset();
            if (preload->bar) preload->bar->exit();
            if (preload->func) preload->func();
        },
        0);
}

// Runs once for each finished load. The weak pointer is empty once the State has dropped the
// preload, for instance when it was replaced by a newer one, and the call then does nothing.
void completed(const std::weak_ptr<Preload>& weak) {
    const std::shared_ptr<Preload> preload = weak.lock();
    if (!preload || preload->generation != state().generation) return;
    if (preload->pending <= 0) return;
    --preload->pending;
    // A load that finished before the bar was measured is not on it.
    if (!preload->counting) return;
    if (preload->bar) preload->bar->update(1);
    // The share still to load picks the tip. With 8 started, 6 left is 0.75 and leaves the tip as
    // it is, 5 left (0.625) gives the third text, 3 left (0.375) the second and 1 left (0.125) the
    // first. `started` cannot be 0 here, since a load was pending.
    const double share = static_cast<double>(preload->pending) / preload->started;
    std::string tip;
    if (preload->pending == 0) {
        tip = "准备作战....";
    } else if (share < 0.25) {
        tip = "正在清理杂兵";
    } else if (share < 0.5) {
        tip = "正在勘察敌情";
    } else if (share < 0.75) {
        tip = "前往地方岗哨";
    }
    if (!tip.empty() && preload->bar) preload->bar->setTips(tip);
    if (preload->pending == 0) finishPreload(preload);
}

// Counts the load before asking for it, because the completion may come inside the call and finds
// nothing to subtract if the count is still 0. The name goes into animList at the same time, which
// is the list exit unloads from. The callback holds the record weakly; the State is its owner.
void startLoad(const std::shared_ptr<Preload>& preload, const std::string& name, int pages) {
    ++preload->pending;
    ++preload->started;
    state().animList[name] = pages;
    std::weak_ptr<Preload> weak = preload;
    tool::loadAnimAsync(name, pages, [weak] { completed(weak); });
}

// The fighters of one side: type 1 takes the slots below 10, type 2 those from 10 up, and another
// value takes both. Empty slots are left out. The result holds its own references, so callers can
// go through it while Role changes.
std::vector<std::shared_ptr<fighterView>> selected(int type) {
    std::vector<std::shared_ptr<fighterView>> out;
    for (const auto& [slot, view] : state().Role) {
        if (!view) continue;
        if (type == 1 && slot >= 10) continue;
        if (type == 2 && slot < 10) continue;
        out.push_back(view);
    }
    return out;
}

// Two marks of death count, the view's own flag and the status of its fighter record. A view
// without a record is alive unless its flag says otherwise.
bool alive(const fighterView& view) {
    if (view.isDead) return false;
    return !(view.info && view.info->status == conf::ROLE_STATUS::dead);
}

// The standing place comes from the slot table and not from the sprite, which may be away from it
// in the middle of a run. A view that is in no slot answers where its sprite is now, and the
// origin without a sprite.
Vec2 placeOf(const std::shared_ptr<fighterView>& view) {
    for (const auto& [slot, entry] : state().Role) {
        if (entry == view) return state().spaceInfo[slot].pos;
    }
    return view->sprite ? view->sprite->position() : Vec2{};
}

}  // namespace

// Built at the first call and never moved: leaveThisScene and reset assign a new value to the same
// object. A reference kept across them stays valid but then reads the new contents.
State& state() {
    static State s;
    return s;
}

// Keeps the fighter's id instead of the pointer, so the reference cannot dangle when the battle
// replaces its fighters. A null fighter leaves the id unset.
RoleRef::RoleRef(core::battleRole* role) {
    if (role) id_ = role->id;
}

// Searches both teams' slots at every call, counted from 1 to slotCount. Null means an unset id,
// no battle, or a fighter that no longer stands in a slot, so the answer has to be tested and not
// kept.
core::battleRole* RoleRef::get() const {
    const auto& bf = state().bf;
    if (!id_ || !bf) return nullptr;
    for (role::team* side : {&bf->team1, &bf->team2}) {
        for (int i = 1; i <= role::slotCount; ++i) {
            core::battleRole* held = role::slot(*side, i);
            if (held && held->id == *id_) return held;
        }
    }
    return nullptr;
}

// Slots 1 to 5 belong to the markers role_11 to role_15, and slots 11 to 15 to role_1 to role_5,
// so slot number and marker number are crossed. The positions are empty here; create fills them
// from the markers.
std::map<int, Space> initialSpaceInfo() {
    return {{1, {"11", false, 20, {}}}, {2, {"12", false, 10, {}}}, {3, {"13", false, 30, {}}},
            {4, {"14", false, 40, {}}}, {5, {"15", false, 20, {}}}, {11, {"1", true, 20, {}}},
            {12, {"2", true, 10, {}}},  {13, {"3", true, 30, {}}},  {14, {"4", true, 40, {}}},
            {15, {"5", true, 20, {}}}};
}

// ---- Speed-scaled timing ------------------------------------------------------------------------

double scaled(double time) {
    const double speed = state().speed;
    if (speed == 0) return 0;
    return time / speed;
}

// Waits as an action on the root node, so the wait pauses with switchAnim and dies with the screen
// in exit, after which func is never called. Without a root nothing is scheduled and the answer is
// null. A missing or negative time counts as 0, but func still goes through the action and is not
// called directly.
platform::engine::ActionPtr performWithDelayBattle(std::function<void()> func,
                                                   std::optional<double> time) {
    const NodePtr& root = state().this_;
    if (!root) return nullptr;
    const double wait = scaled(std::max(0.0, time.value_or(0)));
    return root->runAction(act::sequence({act::delay(wait), act::callFunc(std::move(func))}));
}

// The scaled time is written into the caller's param. Reusing the same param scales it again: at
// speed 2, 1.0 becomes 0.5 and then 0.25. A param without a time keeps none.
platform::engine::ActionPtr createEffect(int kind, tool::effectParam& param, const NodePtr& obj,
                                         tool::EffectCallback callBack) {
    if (param.time) param.time = scaled(*param.time);
    return tool::createEffect(kind, param, obj, std::move(callBack));
}

// Scales each step in the caller's own list, so build the list anew for each call. A step without
// a time gets 0, unlike in createEffect.
void createGroupEffect(const NodePtr& obj, std::vector<tool::GroupStep>& actionList,
                       std::function<void()> callBack) {
    for (tool::GroupStep& step : actionList) step.param.time = scaled(step.param.time.value_or(0));
    tool::createGroupEffect(obj, actionList, std::move(callBack));
}

// `time` is an in-out value: afterwards it holds the scaled duration, which a caller can use for
// what has to last as long as the flight. The enter and exit effects below treat theirs the same
// way.
void bezier(const NodePtr& obj, Vec2 start, Vec2 end, double& time, std::function<void()> func) {
    time = scaled(time);
    tool::bezier(obj, start, end, time, std::move(func));
}

void createEnterEffect(const NodePtr& obj, tool::EffectDiff diff, double& time,
                       std::function<void()> callback) {
    time = scaled(time);
    tool::createEnterEffect(obj, diff, time, std::move(callback));
}

void createExitEffect(const NodePtr& obj, tool::EffectDiff diff, double& time,
                      tool::Recovery recovery, std::function<void()> callback) {
    time = scaled(time);
    tool::createExitEffect(obj, diff, time, std::move(recovery), std::move(callback));
}

// ---- How a battle reaches the scene -------------------------------------------------------------

void prepareView(const std::shared_ptr<core::battleField>& bf) {
    // The battle and the end call are both set before the change of scene, since the loading scene
    // may finish at any time after it and endCall gives up when there is no battle.
    state().bf = bf;
    ::scene::battleLoadingScene::state().endCall = [] { endCall(); };
    ::scene::sceneManager::change(popup::SceneType::battleLoadingScene);
}

// The battle scene is opened from the preload's end and not from here, so create finds the
// armatures already loaded.
void endCall() {
    if (!state().bf) return;
    loadAllAnimSuper(state().bf->original.animList,
                     [] { ::scene::sceneManager::change(popup::SceneType::tvbattleScene); });
}

// Collects the armatures that the battle's entries need, loads them with the shared ones and calls
// func when all are in. An entry's type names its table: 1 badge, 2 battleMonster, 3 skill.
// Entries or ids without a table row are passed over. A low-memory device goes without the badges'
// hurt animations, the monsters' animations and some of the shared set.
void loadAllAnimSuper(const std::vector<core::animEntry>& list, std::function<void()> func) {
    const bool lowMemory = logic::userdata::data().lowMemory;
    // A badge also brings its skills, added as entries of type 3. They go into a copy, because
    // appending to the list being walked would invalidate the loop.
    std::vector<core::animEntry> entries = list;
    for (const core::animEntry& entry : list) {
        if (entry.type != 1) continue;
        const auto* badge = gd::row("badge", entry.id);
        if (!badge) continue;
        // The first skill is added without a check, as an id that has no skill row is dropped
        // further down; the second counts when it is above 0.
        entries.push_back({3, badge->integer("skill")});
        if (badge->integer("skill2") > 0) entries.push_back({3, badge->integer("skill2")});
    }
    // Each id once, in the order first met. Two badges with the same hurt animation thus make one
    // load and one step of the bar.
    std::vector<int64_t> ids;
    auto addId = [&ids](std::optional<int64_t> id) {
        if (id && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
    };
    for (const core::animEntry& entry : entries) {
        if (entry.type == 1) {
            const auto* badge = gd::row("badge", entry.id);
            if (!badge) continue;
            addId(badge->integer("animId"));
            if (!lowMemory) {
                for (const char* field :
                     {"skillHurtAnimId", "hurtAnimId", "skillHurtAnimId2", "hurtAnimId2"}) {
                    addId(badge->integer(field));
                }
            }
        } else if (entry.type == 2) {
            const auto* monster = gd::row("battleMonster", entry.id);
            if (!monster || lowMemory) continue;
            // Monster and skill rows keep these ids as text, hence the parsing; a text that is no
            // number gives nothing and addId ignores it.
            addId(animIdOf(*monster, "hrtanimid", "battleMonster"));
            addId(animIdOf(*monster, "skillhurtanimid", "battleMonster"));
        } else if (entry.type == 3) {
            const auto* skill = gd::row("skill", entry.id);
            if (skill) addId(animIdOf(*skill, "skillhurtanimid", "skill"));
        }
    }

    auto preload = std::make_shared<Preload>();
    preload->generation = state().generation;
    preload->func = std::move(func);
    // The State holds the one lasting reference, since the loads have only weak ones. Without this
    // line the record would be gone when this function returns, and func would never run.
    state().preload = preload;
    preload->bar = ::scene::loadingBar::create(std::nullopt, ::scene::sceneManager::runningRoot());
    if (preload->bar) preload->bar->setTips("正在确定路线");
    for (int64_t id : ids) {
        const auto* row = gd::row("anim", id);
        if (!row) continue;  // no armature row: not counted
        startLoad(preload, row->text("name"), static_cast<int>(row->integer("pngNum")));
        const std::string sound = row->text("Sound");
        if (!sound.empty()) AudioEngine::preloadEffect(sound);
    }
    for (const SharedArmature& shared : kShared) {
        if (!shared.everyDevice && lowMemory) continue;
        // A table row may already have asked for this armature in the loop above; a second load
        // would count it twice.
        if (state().animList.contains(shared.name)) continue;
        startLoad(preload, shared.name, shared.pages);
    }
    // The bar's length is what is still pending, not what was started. If 20 loads were begun and
    // 2 of them completed inside their call, the maximum is 18, matching the 18 updates to come.
    if (preload->bar) preload->bar->setMaxCount(preload->pending);
    preload->counting = true;
    // Loads that completed before counting was on returned early from completed, so when nothing
    // is left, or nothing was begun, the end has to be set off here.
    if (preload->pending == 0) finishPreload(preload);
}

// Loads the animations of the given badges directly, with no bar and no callback: the armatures
// are asked for through loadAnim before it returns. They are entered in animList like the
// preloaded ones, so exit unloads them too.
void loadAllAnim(const std::vector<int64_t>& badges) {
    auto registerArmature = [](int64_t id) {
        const auto* row = gd::row("anim", id);
        if (!row) return;
        const std::string name = row->text("name");
        const int pages = static_cast<int>(row->integer("pngNum"));
        tool::loadAnim(name, pages);
        state().animList[name] = pages;
        const std::string sound = row->text("Sound");
        if (!sound.empty()) AudioEngine::preloadEffect(sound);
    };
    for (int64_t id : badges) {
        const auto* badge = gd::row("badge", id);
        if (!badge) continue;
        registerArmature(badge->integer("animId"));
        for (const char* field : {"hurtAnimId", "skillHurtAnimId"}) {
            if (badge->integer(field) > 0) registerArmature(badge->integer(field));
        }
    }
}

// ---- Scene protocol -----------------------------------------------------------------------------

NodePtr create() {
    // Builds the screen and answers its root. The first part clears what an earlier battle may
    // have left in the State and its helper modules, as those outlive a screen. Then the widgets
    // are loaded and fitted to the screen height, and setBattleField comes near the end because it
    // fills widgets that must already exist.
    State& s = state();
    // Comes first, so that callbacks left over from an earlier screen no longer match.
    ++s.generation;
    s.waitFlag = false;
    s.autoFlag = false;
    s.disconnect = false;
    s.spaceInfo = initialSpaceInfo();
    // Hurt animations removed with an earlier screen never completed: their counts start over.
    s.hurtPairPlaying.clear();
    s.oldSelectRole = 0;
    s.clickRoleId = -1;
    clearStarQuests();
    clearPlayerSkill();
    forgetClickEffectRemover();
    clearSkillChoice();
    clearSuperEffect();
    swap::cancelCpuSelectEffect();
    clearQuestPoint();
    forgetBuffs();
    initMonsterAnim();
    Director::instance().setAnimationInterval(kBattleInterval);
    // Names up to 9 need the leading zero: effect_01 to effect_09, then effect_10 to effect_21 in
    // the second loop.
    for (int i = 1; i <= 9; ++i) AudioEngine::preloadEffect("effect_0" + std::to_string(i));
    for (int i = 10; i <= 21; ++i) AudioEngine::preloadEffect("effect_" + std::to_string(i));

    s.widget = sceneTrees::widget();
    s.this_ = tool::loadWidget("tavo/battlePve", s.widget);
    logic::userdata::data().nowScene = "battle";
    const double height = screenHeight();

    hide(s.widget, "showLog", true);
    if (auto skill = obj(s.widget, "skill")) {
        // On a screen 1136 high this is -176, so the widget goes down; at 960 it stays.
        moveUp(skill, 960 - height);
        skill->setVisible(false);
    }
    if (auto info = obj(s.widget, "role_icon_tmp_super/info")) {
        // Puts the anchor in the middle and moves the position by the same amount, so the widget
        // does not shift on screen: with the anchor at 0 and a width of 100, x grows by 50. The
        // sizes are unscaled, so the sum holds for a widget at scale 1.
        const auto size = info->contentSize();
        const Vec2 anchor = info->anchorPoint();
        info->setAnchorPoint(0.5, 0.5);
        info->setPosition(info->position().x + (0.5 - anchor.x) * size.width,
                          info->position().y + (0.5 - anchor.y) * size.height);
    }
    // Reads the fighters' places from markers laid out in the field. A place is relative to the
    // field, so moving the field below does not change it. A missing marker leaves the place at
    // the origin.
    for (auto& [slot, space] : s.spaceInfo) {
        if (auto marker = obj(s.widget, "battle_scene/role_" + space.name)) {
            space.pos = marker->position();
        }
    }
    hide(s.widget, "quest");
    if (auto boss = obj(s.widget, "boss")) {
        // The boss area takes the extra height over 960: 176 more on a screen of 1136.
        boss->setContentSize(boss->contentSize().width, boss->contentSize().height + height - 960);
        boss->setVisible(false);
    }
    connectEffect(s.this_, &s.widget, [] { startPlay(); });
    if (s.bf) {
        // The rules of the battle reach the screen through these two hooks. They capture nothing
        // and look the State up when called, so they act on whatever it holds at that time.
        s.bf->startPlay = [] { startPlay(); };
        s.bf->cpuSelectEffect = [](core::battleField&, const swapLogic::Path& path,
                                   int64_t teamId, bool noEnd, double delay) {
            swap::cpuSelectEffect(path, teamId, noEnd, delay);
        };
    }
    hide(s.widget, "battle_scene/combos");
    hide(s.widget, "text_bg");
    hide(s.widget, "oppo");
    if (auto curtain = obj(s.widget, "zhuanchang")) {
        curtain->setScale(curtain->scaleX(), (height - 230) / 464);
    }
    if (auto field = obj(s.widget, "battle_scene")) {
        // The field is centred on a height of 1136. On a screen of 960 the top margin is -88, so
        // 88 are cut off above and the same below.
        field->setLayoutParameter({ui::Align::parentTopLeft, {0, (height - 1136) / 2, 0, 0}, ""});
        for (const auto& [slot, space] : s.spaceInfo)
            hide(s.widget, "battle_scene/role_" + space.name);
    }
    // The super button stands between the board and the field's front fighters: where the
    // field is cut (a screen shorter than it) the button follows it down, so that it stays off
    // the fighters it would otherwise cover.
    if (auto superBtn = obj(s.widget, "superBtn")) moveUp(superBtn, (height - 1136) / 2);

    s.widget2 = sceneTrees::widget2();
    // The lose panel hangs on the root with a z far above the others used here, the link counter's
    // 1003 included, so it covers them when shown.
    const NodePtr lose = tool::loadWidget("tavo/lose_plane", s.widget2, s.this_, kLosePanelZ);
    if (lose) {
        lose->setVisible(false);
        lose->setTouchEnabled(false);
    }
    hideLoseSelect(true);  // the panel starts hidden with its buttons disabled
    if (auto panel = obj(s.widget2, "lose_plane")) {
        panel->setPosition(globals::state().Screen.width / 2, height / 2);
    }
    if (auto tip = obj(s.widget, "swapTip")) {
        // Half the difference, downwards: 88 lower on a screen of 1136.
        moveUp(tip, -(height - 960) / 2);
        tip->setVisible(false);
    }
    initLog();
    initSwapStatus();
    setUpSuperButton();
    hide(s.widget, "skillPanel", true);
    registerAll();
    hide(s.widget, "needConnect");
    if (auto nature = obj(s.widget, "nature")) {
        nature->setVisible(true);
        nature->setTouchEnabled(true);
        // The node is there, as obj has just found its widget under the same path.
        WidgetDesc* node = s.widget.at("nature");
        tool::addTouchHandler(*node, ::scene::backList::makeHandler(onNature));
    }
    setBattleField();
    initStreak();
    initChatInfo();
    if (auto host = obj(s.widget, "hostEffect")) {
        host->setLayoutParameter({ui::Align::parentLeftBottom, {2000, 0, 0, 0}, ""});
        host->setVisible(false);
    }
    if (WidgetDesc* gauge = s.widget.at("swapCnt"); gauge && gauge->obj) {
        tool::addTouchHandler(*gauge, ::scene::backList::makeHandler(onSwapCnt));
    }
    hide(s.widget, "questTip");
    hide(s.widget, "hostSkillShow");
    hideHoseSkillShow();
    return s.this_;
}

namespace {

constexpr int kHitZ = 1003;
constexpr double kBoardX = 8;
constexpr double kBoardY = 10;
constexpr double kBoardHalfX = 29.95;
constexpr double kBoardHalfY = 23.3;

// The board view on `swapPanel`, with a copy of the link counter badge over the whole screen; a
// finished link goes to `onEnd`.
void setUpBoard(swap::EndCall onEnd) {
    // Needs the screen's root and the swapPanel widget; without them nothing is set up and onEnd
    // is dropped. It runs again for the tutorial, which replaces the end handler given by
    // setBattleField.
    State& s = state();
    auto panel = obj(s.widget, "swapPanel");
    auto hitTemplate = obj(s.widget, "swapPanel/hit");
    if (!panel || !s.this_) return;
    NodePtr hit;
    NodePtr hitLabel;
    if (hitTemplate) {
        auto copy = hitTemplate->clone();
        s.this_->addChild(copy, kHitZ);
        hitTemplate->setVisible(false);
        hit = copy;
        hitLabel = copy->childByName("label");
    }
    std::shared_ptr<swapLogic::swapData> board;
    // Points at the board inside the battle but shares ownership of the whole battle, so the board
    // data cannot vanish while the board view holds it. Without a battle the pointer is null.
    if (s.bf) board = std::shared_ptr<swapLogic::swapData>(s.bf, &s.bf->swapData);
    swap::init(panel, obj(s.widget, "swapPanel/bg"), obj(s.widget, "swapPanel/bgTop"), hit,
               hitLabel, board, kBoardX, kBoardY, kBoardHalfX, kBoardHalfY, std::move(onEnd));
}

// The skill-point panels and buttons of the own team's living fighters, shown and enabled.
void showSpButtons() {
    State& s = state();
    if (!s.bf) return;
    // Calls the view handler directly with a command made here, as if the battle's walk had sent
    // it, so the buttons are set in one place.
    view::ViewCommand command{view::cmd::setSpBtnStatus{true}, std::nullopt, 0};
    setSpBtnStatus(s.bf->play, command);
}

// The super-chain gauge at the local team's count.
// The waves a battle counts, as its entrance's counter starts from them: the campaign's and the
// co-op's from their stage, a battle of one fight (the dungeon's, the tutorial's) from its set-up;
// nothing for the others.
struct Waves {
    // Fights already finished and fights in all.
    int64_t done = 0, total = 0;
};
// A campaign stage wins over the set-up's total. When there is neither, the answer is empty and
// the entrance leaves the counter alone.
std::optional<Waves> wavesOf(const core::battleField& bf) {
    if (const pve::pveStageInfo* stage = pve::stageOf(bf))
        return Waves{stage->processCnt, stage->processTotal};
    if (!bf.setup.processTotal) return std::nullopt;
    return Waves{0, *bf.setup.processTotal};
}

void showSuperChain() {
    State& s = state();
    if (!s.bf || !s.bf->t1) return;
    // Sends the count the team already has through the handler of the ordinary command, so the
    // gauge shows it from the start and not from the first change on.
    view::ViewCommand command{
        view::cmd::updateSuperChainCount{s.bf->t1->id, s.bf->t1->superChain}, std::nullopt, 0};
    changeSuperChainCount(s.bf->play, command);
}

}  // namespace

// Fills the built screen from the battle: counters, arena header, board, music, background,
// players and buffs. Steps that read the battle test for it, so a screen without one still comes
// up. The fighters are not started here; the run-in and startPlay wait in the entrance given to
// onEnter.
void setBattleField() {
    State& s = state();
    s.clickRoleId = -1;
    forgetSwapNeedConnect();
    setGoldCnt(0);
    setBoxCnt(0);
    setExpCnt(0);
    clearHitCount();
    hide(s.widget, "pvp_info");
    const pvp::arenaInfo* arena = s.bf ? pvp::arenaOf(*s.bf) : nullptr;
    if (arena) {
        initForPvpStatus(*arena);
        initPlayerSkill(2, obj(s.widget, "pvp_info/player"), true);
        if (auto nature = obj(s.widget, "nature")) {
            nature->setLayoutParameter({ui::Align::parentLeftBottom, {264, 0, 0, 500}, ""});
            nature->setScale(1);
        }
    } else if (auto panel = obj(s.widget, "pvp_info/player")) {
        // Hiding the arena header above did not switch touches off, so its player panel would
        // still take them.
        panel->setTouchEnabled(false);
    }
    setUpBoard([](const std::vector<conf::Cell>& list, std::optional<int64_t> teamId,
                  std::optional<bool> noEnd) { onSwapEnd(list, teamId, noEnd); });
    if (s.bf) {
        const std::string music = sys::detail::printText(s.bf->normalBgm);
        AudioEngine::playMusic("bgm_" + music + ".mp3", true);
        if (auto bg = obj<ui::ImageView>(s.widget, "battle_scene/bg")) {
            bg->loadTexture("battle/map" + sys::detail::printText(s.bf->sceneMap) + ".jpg");
        }
        initPlayerSkill(s.bf->selfTeamId, obj(s.widget, "player"));
    }
    initSelfPlayer();
    initOppoPlayer();
    if (s.bf) {
        if (auto gold = obj(s.widget, "info2/gold_num")) {
            gold->setText("x" + sys::detail::printText(s.bf->drop.gold));
        }
        if (auto box = obj(s.widget, "info2/box_num")) {
            box->setText("x" + std::to_string(s.bf->drop.item.size()));
        }
    }
    initBuffIcon();
    // No swaps during the entrance, as startPlay has not run yet and the battle is not waiting for
    // a move.
    swap::canTouch(false);
    setAutoStatus(false, false, false);  // both switch faces hidden until the run-in ends
    const std::optional<Waves> waves = s.bf ? wavesOf(*s.bf) : std::nullopt;
    // If no fighter icon is shown, onEnter calls this at once, still inside create. Otherwise it
    // runs after the icons have dropped in.
    onEnter([waves] {
        if (waves) setPvePercent(waves->done, waves->done, waves->total, 0);
        // Taken once here and compared in the later steps, so a battle left during its entrance
        // does not go on to show its buttons or start.
        const std::uint64_t generation = state().generation;
        auto runIn = [generation] {
            if (generation != state().generation) return;
            // The sides come on one after the other: the slots below 10 first, and the others when
            // the last of them has arrived. The board follows the second side.
            runToScene(1, kRunInTime, [generation] {
                runToScene(2, kRunInTime, [generation] {
                    if (generation != state().generation) return;
                    showSpButtons();
                    swap::swapComing([generation] {
                        if (generation != state().generation) return;
                        State& st = state();
                        // The auto button stays hidden in battles that forbid auto play;
                        // setAutoStatus above hid both of its faces.
                        if (st.bf && !st.bf->noAuto) {
                            if (auto button = obj(st.widget, "auto_btn")) {
                                button->setVisible(true);
                                button->setTouchEnabled(true);
                            }
                        }
                        showSuperChain();
                        if (st.bf) {
                            swap::setPanelVisable(
                                core::isTeamCanOp(*st.bf, 1, conf::UserAction::swap));
                        }
                        checkRunAwayButtonState();
                        // The last step, with fighters, board and buttons in place, as startPlay
                        // sets the battle's walk going.
                        startPlay();
                    });
                });
            });
        };
        // A battle with an opening animation goes on from its end; the others wait half a second.
        // Either way runIn checks the generation before it does anything.
        if (state().bf && state().bf->startPointAnim > 0) {
            pointAnim(state().bf->startPointAnim, runIn);
        } else {
            state().timers->once(runIn, kEntranceDelay);
        }
    });
    if (s.bf && !s.bf->hostSkillOpen) {
        if (auto frame = obj<ui::ImageView>(s.widget, "swapPanel/Image_13")) {
            frame->loadTexture("tvUI/dibg1a.png");
        }
        hide(s.widget, "player");
        hide(s.widget, "swapPanel/swapLoading");
        hide(s.widget, "swapPanel/swapNum");
        // hide leaves touches on, so the two bars inside the hidden panel are switched off by
        // themselves.
        for (const char* bar : {"player/main", "player/slave"}) {
            if (auto widget = obj(s.widget, bar)) widget->setTouchEnabled(false);
        }
    }
}

namespace {

// At speed 1 an icon's entrance takes 0.2 + 0.05 + 0.2 + 0.3 + 0.2 = 0.95 seconds. The righting
// turn of 0.2 runs beside the slide of 0.3 and adds nothing.
constexpr double kIconDropIn = 0.2;
constexpr double kIconTiltDelay = 0.05;
constexpr double kIconTilt = 0.2;
constexpr double kIconTiltAngle = 15;
constexpr double kIconSlide = 0.3;
constexpr double kIconRefill = 0.2;
constexpr int kIconRefillSteps = 10;

// The icon's HP bar refills from 0 to what it showed, in even steps.
platform::engine::ActionPtr refill(const NodePtr& icon) {
    const NodePtr holder = icon->childByName("hpbg");
    auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(holder ? holder->childByName("bar")
                                                                : nullptr);
    // An icon without a bar still needs an action to put into the sequence, so it gets an empty
    // wait.
    if (!bar) return act::delay(0);
    // Read and emptied when the action is built, not when its turn comes, so the bar is already
    // empty while the icon drops in.
    const double value = bar->percent();
    bar->setPercent(0);
    std::weak_ptr<ui::LoadingBar> weak = bar;
    // The repeat runs the same callback ten times, so the count has to live outside it. A bar at
    // 80 goes 8, 16 and so on; the tenth step gives 80 * 10 / 10, the value it began with.
    auto step = std::make_shared<int>(0);
    return act::repeat(act::sequence({act::delay(scaled(kIconRefill) / kIconRefillSteps),
                                      act::callFunc([weak, step, value] {
                                          if (auto b = weak.lock()) {
                                              b->setPercent(value * ++*step / kIconRefillSteps);
                                          }
                                      })}),
                       kIconRefillSteps);
}

// Every shown icon drops in at the first icon's place, tilts, slides back to its own place while
// righting itself, and refills its HP bar; the first to finish goes on with the entrance.
void dropIconsIn(const std::vector<std::pair<NodePtr, Vec2>>& icons, Vec2 first,
                 std::function<void()> callBack) {
    const std::uint64_t generation = state().generation;
    // One callback shared by the icons: each has the same duration, so they end together, and the
    // first to end empties it for the rest.
    auto done = std::make_shared<std::function<void()>>(std::move(callBack));
    for (const auto& [icon, place] : icons) {
        icon->setVisible(true);
        icon->setRotation(0);
        // 640 to the right of the first icon's place, from where the icons come in.
        icon->setPosition(first.x + 640, first.y);
        icon->runAction(act::sequence(
            {act::moveTo(scaled(kIconDropIn), first), act::delay(scaled(kIconTiltDelay)),
             act::rotateTo(scaled(kIconTilt), kIconTiltAngle),
             act::spawn({act::rotateTo(scaled(kIconTilt), 0), act::moveTo(scaled(kIconSlide), place)}),
             refill(icon), act::callFunc([generation, done] {
                 if (generation != state().generation || !*done) return;
                 // Moved out and cleared before the call, so nothing that happens inside it can
                 // find the callback a second time. The explicit null is needed because a
                 // moved-from function need not be empty.
                 auto once = std::move(*done);
                 *done = nullptr;
                 once();
             })}));
    }
}

}  // namespace

// Hides the icons and stores the drop-in for enterTransitionFinish. The gathering place is that of
// the first icon that exists, even if it was hidden; only icons that were visible are kept, with
// the places they return to. With none of them there is nothing to wait for and callBack runs
// immediately.
void onEnter(std::function<void()> callBack) {
    State& s = state();
    s.entrance = nullptr;
    std::vector<std::pair<NodePtr, Vec2>> shown;
    std::optional<Vec2> first;
    for (const NodePtr& icon : s.RoleIcon) {
        if (!icon) continue;
        if (!first) first = icon->position();
        if (icon->isVisible()) shown.emplace_back(icon, icon->position());
        icon->setVisible(false);
    }
    if (shown.empty()) {
        if (callBack) callBack();
        return;
    }
    s.entrance = [shown, at = *first, callBack = std::move(callBack)] {
        dropIconsIn(shown, at, callBack);
    };
}

// Takes the entrance out of the State before running it, so a second call finds none and the icons
// drop in once.
void enterTransitionFinish() {
    State& s = state();
    if (!s.entrance) return;
    auto entrance = std::move(s.entrance);
    s.entrance = nullptr;
    entrance();
}

void initForPvpStatus(const pvp::arenaInfo& data) {
    State& s = state();
    hide(s.widget, "info2");
    if (auto header = obj(s.widget, "pvp_info")) {
        header->setVisible(true);
        header->setLocalZOrder(101);
    }
    // Fills one side of the header from a player's record. A record that is no object leaves that
    // side as it is; a missing name shows as empty and missing points as 0.
    auto fill = [&s](const Json& record, const std::string& slot) {
        if (!record.is_object()) return;
        if (auto name = obj(s.widget, "pvp_info/name_" + slot)) {
            name->setText(sys::detail::printText(record.value("charName", Json(""))));
        }
        const Json exp = record.value("pvpExp", Json(0));
        if (auto label = obj(s.widget, "pvp_info/exp_" + slot)) {
            label->setText(sys::detail::printText(exp));
        }
        if (auto title = obj(s.widget, "pvp_info/lv_" + slot)) {
            // Points that are not a number count as 0 for the rank. A rank without a table row
            // gives an empty title.
            const int64_t lv = logic::countLv::getPvpLv(exp.is_number() ? exp.get<int64_t>() : 0).lv;
            const auto* rank = gd::row("pvpExp", lv);
            title->setText(rank ? rank->text("name") : "");
        }
        const Json charId = record.value("charId", Json());
        auto head = obj<ui::ImageView>(s.widget, "pvp_info/image_" + slot);
        if (head && charId.is_number_integer()) {
            tool::loadRemoteImage(s.eventHash, head, charId.get<int64_t>());
        }
    };
    // The sides are crossed: team 2 fills the widgets ending in 1, and team 1 those ending in 2.
    fill(data.team2, "1");
    fill(data.team1, "2");
    if (auto round = obj(s.widget, "pvp_info/round")) round->setText("0");
}

// Takes the screen down. It can be called by leaveThisScene and again by the scene manager during
// the change that follows; the missing root makes the second call do nothing. The battle itself
// stays in the State, since leaving still has to report it.
void exit() {
    State& s = state();
    if (!s.this_) return;
    ++s.generation;  // late completions of this screen (entrance steps, fades) change nothing
    stopQuestHandler();
    exitChat();
    forgetClickEffectRemover();
    swap::cancelCpuSelectEffect();
    stopStreak();
    stopSwapTimeCount();
    tool::cleanEventHash(*s.eventHash);
    stopClick();
    Director::instance().setAnimationInterval(kDefaultInterval);
    // Covers whatever was entered in animList, by the preload, by loadAllAnim or by the tutorial.
    // The list must then be emptied, because the preload skips shared armatures it finds there.
    for (const auto& [name, pages] : s.animList) tool::unLoadAnimAsync(name, pages);
    s.animList.clear();
    AudioEngine::stopMusic(true);
    stopHitCount();
    stopPvePercent();
    forgetBuffs();
    s.timers->cancelAll();
    // The counter's ticker was one of those timers; the hand's remover goes with the screen.
    damageState() = DamageState{};
    // The slow motion's end was one of those timers: the clock must not stay slowed.
    if (s.lastKillTimer) {
        Director::instance().scheduler().setTimeScale(s.timeScaleBefore);
        s.lastKillTimer = 0;
    }
    s.delayPlayHandler = nullptr;
    // The registry goes with the screen: a walk the mode starts later reaches no handler of a
    // screen that is gone. A walk running now keeps the driver it holds.
    s.actionHandlerList = std::make_shared<view::Driver>();
    swap::reset();
    // The State loses its root before the nodes are stopped, so anything called during the
    // teardown sees that there is no screen and performWithDelayBattle schedules nothing.
    const NodePtr root = std::move(s.this_);
    s.this_ = nullptr;
    root->stopAllActions();
    for (const auto& [slot, view] : s.Role) {
        if (!view) continue;
        if (view->sprite) {
            // Others may still hold a view, so its actions are stopped explicitly; a run's end
            // would otherwise reach a screen that is gone.
            view->sprite->stopAllActions();
            view->sprite->removeFromParent();
        }
        if (view->animSprite) view->animSprite->stopAllActions();
    }
    s.Role.clear();
    root->removeFromParent();
    tool::cleanWidgetRef(s.widget);
    tool::cleanWidgetRef(s.widget2);
    s.superLoading = nullptr;
    s.superLoading2 = nullptr;
    s.entrance = nullptr;  // a deferred entrance never runs into a left battle
    disconnectEffect();
    resetEnd();  // the lose panel's actions and an open dialogue go with the screen
}

// ---- Run-in and run-out -------------------------------------------------------------------------

namespace {

// A fighter's SP panel once it has arrived: the local side's badges show theirs and take touches
// on it; every other fighter (the opponents' badges in an arena) has it hidden and dead.
void showSpPanel(fighterView& view) {
    if (!view.powerBg) return;
    const core::battleRole* role = view.roleinfo.get();
    const auto& bf = state().bf;
    // Besides the team, the fighter's kind has to match: a fighter of the own team that is not a
    // player badge gets no panel.
    const bool own = role && bf && role->type == conf::ROLE_TYPE::player &&
                     role->teamId == bf->selfTeamId;
    view.powerBg->setVisible(own);
    // Touches need a button as well as the right side, so an own panel without one is shown but
    // dead.
    if (view.spTouch) view.spTouch(own && view.powerBtn);
}

}  // namespace

// Runs one side's living fighters from off their places to them and calls back when the last has
// arrived. With nobody to run it calls back at once, so a chain of two sides goes on when one is
// empty. HP bar and SP panel appear on arrival.
void runToScene(int type, double /*time*/, std::function<void()> callBack) {
    std::vector<std::shared_ptr<fighterView>> views;
    for (const auto& view : selected(type)) {
        if (alive(*view) && view->sprite) views.push_back(view);
    }
    if (views.empty()) {
        if (callBack) callBack();
        return;
    }
    // Counts the fighters still running, shared by their end callbacks.
    auto left = std::make_shared<std::size_t>(views.size());
    auto done = std::make_shared<std::function<void()>>(std::move(callBack));
    for (const auto& view : views) {
        const Vec2 place = placeOf(view);
        view->sprite->setVisible(true);
        view->streakFlag = true;
        if (view->hpBarBg) view->hpBarBg->setVisible(false);
        playAnim2(view, "run");
        // With a place at x 400, a flipped fighter starts at 100 and the others at 700.
        view->sprite->setPosition(place.x + (view->flip ? -kRunInOffset : kRunInOffset), place.y);
        // The action belongs to the sprite, and the view owns the sprite; a strong pointer in it
        // would keep both alive for as long as the action lasts.
        std::weak_ptr<fighterView> weak = view;
        view->sprite->runAction(act::sequence(
            {act::moveTo(scaled(kRunInTime), place), act::callFunc([weak, left, done] {
                 if (auto v = weak.lock()) {
                     playAnim2(v, "wait");
                     if (v->hpBarBg) v->hpBarBg->setVisible(true);
                     v->streakFlag = false;
                     showSpPanel(*v);
                 }
                 // Counted even when the view has gone, or the callback would never come.
                 if (--*left == 0 && *done) (*done)();
             })}));
    }
}

// Unlike the run-in it takes dead fighters along and calls back at the first arrival; the moves
// last equally long, so they end together. Both sides leave to the left.
void leaveScene(int type, double time, std::function<void()> callBack) {
    std::vector<std::shared_ptr<fighterView>> views;
    for (const auto& view : selected(type)) {
        if (view->sprite) views.push_back(view);
    }
    if (views.empty()) {
        if (callBack) callBack();
        return;
    }
    auto done = std::make_shared<std::function<void()>>(std::move(callBack));
    for (const auto& view : views) {
        const Vec2 place = placeOf(view);
        if (view->hpBarBg) view->hpBarBg->setVisible(false);
        playAnim2(view, "run");
        std::weak_ptr<fighterView> weak = view;
        view->sprite->runAction(act::sequence(
            {act::moveBy(scaled(time), {-kRunOutOffset, 0}), act::callFunc([weak, place, done] {
                 if (auto v = weak.lock(); v && v->sprite) {
                     // Back on its place but hidden, so that a later run-in or a reader of its
                     // position finds the fighter where its slot is.
                     v->sprite->setPosition(place);
                     v->sprite->setVisible(false);
                 }
                 // Emptied before the call, so the other fighters' ends find nothing to run.
                 if (*done) {
                     auto once = std::move(*done);
                     *done = nullptr;
                     once();
                 }
             })}));
    }
}

// Stops the walk while the fighters run; startPlay takes it up again when the second side has
// arrived.
view::Answer startRunToSceeneForAll() {
    runToScene(1, kRunInTime, [] { runToScene(2, kRunInTime, [] { startPlay(); }); });
    return view::Answer::stopAction;
}

void startPVEBattle(std::function<void()> back) { runToScene(2, kRunInTime, std::move(back)); }

void specialRunToScene(int type, double time, std::function<void()> callBack) {
    // Nothing calls the card entrance; it runs the fighters in the plain way.
    runToScene(type, time, std::move(callBack));
}

// Whether the own team's member is dead, for the card entrance: never in the arena or the
// tutorial, and a member the team does not hold counts as dead.
bool isDead(int64_t id) {
    const State& s = state();
    if (!s.pve || s.pve->pvp || s.pve->newGuide || !s.bf || !s.bf->t1) return false;
    for (const auto& member : s.bf->t1->roleMap) {
        if (member && member->id == id) return member->status == conf::ROLE_STATUS::dead;
    }
    return true;
}

// ---- Menu, retreat and the HP numbers -----------------------------------------------------------

namespace {

constexpr int kMenuZ = 19;
constexpr double kMenuFade = 0.4;
constexpr double kBoxShift = 120;
// The back button's place when it stands alone, and the one below when the end button is beside
// it.
constexpr platform::engine::Vec2 kBackAlone{256, 59};
constexpr platform::engine::Vec2 kBackBeside{383, 59};
constexpr const char* kEndQuestion = "如果结束战斗，将丢失所有产出？是否确定";
constexpr const char* kRetreatQuestion = "是否撤退?";

void switchAuto() { autoPlay(!state().autoFlag); }

// Can be called with no menu open. The tree's references are released before the node is removed,
// so no entry is left with a widget of a closed menu.
void closeMenu() {
    State& s = state();
    if (!s.menu) return;
    tool::cleanWidgetRef(s.widgetSetting);
    s.menu->removeFromParent();
    s.menu = nullptr;
}

// The give-up of the end and retreat buttons: the mode's quit hook (with an empty link when the
// scene waits for the player's move), or the abandon path.
void giveUp(const char* button) {
    State& s = state();
    if (!s.bf) return;
    if (s.bf->quitCall) {
        s.bf->quitCall(*s.bf);
        // The button goes away so that the battle cannot be given up twice.
        hide(s.widget, button, true);
        // A battle waiting for the player's move would otherwise stay there; the empty link lets
        // it go on and meet the quit that was just set off.
        if (s.waitFlag) onSwapEnd({});
    } else {
        manualQuitPvp();
    }
}

void onCheck(const char* path, std::function<void(bool wasSelected)> fn) {
    WidgetDesc* node = state().widgetSetting.at(path);
    if (!node || !node->obj) return;
    auto box = std::dynamic_pointer_cast<ui::CheckBox>(node->obj);
    if (!box) return;
    std::weak_ptr<ui::CheckBox> weak = box;
    // The tap has already turned the box; the handler reads its state from before.
    tool::addTouchHandler(*node, ::scene::backList::makeHandler([weak, fn](const TouchArgs& args) {
        if (args.event != "releaseUp") return;
        if (auto b = weak.lock()) fn(!b->isSelected());
    }));
}

void showBox(const char* box, const char* label, bool shown, bool selected) {
    WidgetDesc& tree = state().widgetSetting;
    for (const char* path : {box, label}) {
        if (auto widget = obj(tree, path)) {
            widget->setVisible(shown);
            // Compares the pointers, which is enough because the loop runs over these same two.
            // The label never takes touches, and a hidden box does not either.
            widget->setTouchEnabled(shown && path == box);
        }
    }
    if (auto check = obj<ui::CheckBox>(tree, box)) check->setSelected(selected);
}

}  // namespace

// Opens the settings menu. Auto play is switched off while it is open and remembered in menuAuto
// for the back button. Rows for stream audio and room chat appear when they apply, and the end
// button depends on the battle.
void onMain(const TouchArgs& args) {
    if (args.event != "releaseUp") return;
    State& s = state();
    if (!s.this_) return;
    closeMenu();
    // Has to be kept before switchAuto, which changes autoFlag.
    s.menuAuto = s.autoFlag;
    if (s.autoFlag) switchAuto();
    s.widgetSetting = sceneTrees::widgetSetting();
    s.menu = tool::loadWidget("tavo/battle_setting", s.widgetSetting, s.this_, kMenuZ);
    if (auto panel = obj(s.widgetSetting, "panel")) {
        panel->setOpacity(0);
        panel->runAction(act::fadeIn(scaled(kMenuFade)));
    }
    const auto [music, effect] = AudioEngine::getSwitch();
    showBox("panel/music_check", "panel/music_label", true, music);
    showBox("panel/effect_check", "panel/effect_label", true, effect);
    const bool stream = video::getVideoRealID().has_value();
    // Ticked stands for a stored value other than "1", an unset one included. Unticking stores
    // "1", stops the video and brings the music volume back; ticking stores "0" and turns the
    // music down to 0.
    showBox("panel/audio_check", "panel/audio_label", stream,
            logic::setting::value("audioAllow") != "1");
    // Offered when the player is in a room and the battle has no chat of its own. The box reads
    // like the audio one: ticked is any value but "1", and unticking stores "1" and hides the
    // chat.
    const bool roomChat =
        !(s.bf && s.bf->canChat) && logic::userdata::data().currentRoom.has_value();
    showBox("panel/chat_check", "panel/chat_label", roomChat,
            logic::setting::value("chatAllow") != "1");
    // With the two optional rows gone, the music and effect rows move 120 to the right.
    if (!stream && !roomChat) {
        for (const char* path : {"panel/music_check", "panel/music_label", "panel/effect_check",
                                 "panel/effect_label"}) {
            if (auto widget = obj(s.widgetSetting, path)) {
                widget->setPosition(widget->position().x + kBoxShift, widget->position().y);
            }
        }
    }
    onCheck("panel/music_check", [](bool was) { AudioEngine::switchMusic(!was); });
    onCheck("panel/effect_check", [](bool was) { AudioEngine::switchEffect(!was); });
    onCheck("panel/audio_check", [](bool was) {
        if (was) {
            logic::setting::saveSetting("audioAllow", "1");
            video::stopVideo();
            AudioEngine::setMusicVolume(deploy::state().musicVolume);
        } else {
            logic::setting::saveSetting("audioAllow", "0");
            ::scene::tips::create("您已进入主播后台音频模式");
            AudioEngine::setMusicVolume(0);
        }
    });
    onCheck("panel/chat_check", [](bool was) {
        logic::setting::saveSetting("chatAllow", was ? "1" : "0");
        if (auto chat = obj(state().widget, "chat_layout")) chat->setVisible(!was);
    });
    WidgetDesc* back = s.widgetSetting.at("panel/back_button");
    if (back && back->obj) {
        tool::addTouchHandler(*back, ::scene::backList::makeHandler([](const TouchArgs& a) {
            if (a.event != "releaseUp") return;
            closeMenu();
            // Auto play comes back if the menu had switched it off and nothing has switched it on
            // since, as the call is a toggle.
            if (state().menuAuto && !state().autoFlag) switchAuto();
        }));
    }
    // Battles with a retreat button of their own, set up by checkRunAwayButtonState, do not offer
    // the end button here.
    const bool noEnd = s.bf && (s.bf->noExit || s.bf->runAway);
    auto backButton = obj(s.widgetSetting, "panel/back_button");
    if (noEnd) {
        hide(s.widgetSetting, "panel/end_button", true);
        if (backButton) backButton->setPosition(kBackAlone);
        return;
    }
    if (backButton) backButton->setPosition(kBackBeside);
    WidgetDesc* end = s.widgetSetting.at("panel/end_button");
    if (end && end->obj) {
        tool::addTouchHandler(*end, ::scene::backList::makeHandler([](const TouchArgs& a) {
            if (a.event != "releaseUp") return;
            ::scene::alert::Options options;
            options.okFunc = [] {
                // The menu closes first, since giveUp may leave the battle and take the screen
                // with it.
                closeMenu();
                giveUp("mian_btn");
            };
            ::scene::alert::create(kEndQuestion, std::move(options));
        }));
    }
}

void checkRunAwayButtonState() {
    State& s = state();
    // Called at the end of the entrance, so there is no retreat while the fighters are still
    // coming on.
    if (!s.bf || !s.bf->runAway) return;
    WidgetDesc* node = s.widget.at("run_btn");
    if (!node || !node->obj) return;
    node->obj->setVisible(true);
    node->obj->setTouchEnabled(true);
    tool::addTouchHandler(*node, ::scene::backList::makeHandler([](const TouchArgs& a) {
        if (a.event != "releaseUp") return;
        ::scene::alert::Options options;
        options.okFunc = [] { giveUp("run_btn"); };
        ::scene::alert::create(kRetreatQuestion, std::move(options));
    }));
}

void onNature(const TouchArgs& args) {
    const bool show = args.event == "pushDown";
    // cancelUp counts as a release, or the numbers would stay when the finger slides off before
    // lifting. Other events, such as moves, change nothing.
    if (!show && args.event != "releaseUp" && args.event != "cancelUp") return;
    for (const auto& [slot, view] : state().Role) {
        if (!view || !view->hpText) continue;
        // The text, such as "120:300" for current and highest HP, is made when the press begins;
        // hiding leaves it alone.
        if (show && view->info && state().bf) {
            const core::battleField& bf = *state().bf;
            view->hpText->setText(sys::detail::printText(numerial::getBattleHp(bf, *view->info)) +
                                  ":" +
                                  sys::detail::printText(numerial::getHpMax(bf, *view->info)));
        }
        view->hpText->setVisible(show);
    }
}

// ---- Leaving ------------------------------------------------------------------------------------

namespace {

// The report a battle sends as it leaves whose answer moves the player off the loading scene (the
// campaign's end, the arena's report); none for the modes that go on by themselves.
std::optional<std::string> reportAwaitingAnswer(const core::battleField& bf) {
    using Leave = void (*)(core::battleField&);
    // target answers the stored function pointer only if the hook holds exactly this type. A hook
    // made from a lambda gives null and counts as one that awaits no answer, so the two leave
    // functions must be assigned directly to be recognised here.
    const Leave* leave = bf.leaveSceneCallBack.target<Leave>();
    if (!leave) return std::nullopt;
    if (*leave == &::battle::pve::leaveSceneCallBack) return "endPveBattle";
    // An arena battle that has already reported has no answer to wait for.
    if (*leave == &::battle::pvp::leaveSceneCallBack && bf.mode.arena && !bf.mode.arena->reported)
        return "endPvpBattle";
    return std::nullopt;
}

// Sends the battle's report from the loading scene, which waits for its answer when one is due.
void sendReport(const std::shared_ptr<core::battleField>& bf) {
    if (const std::optional<std::string> name = reportAwaitingAnswer(*bf)) {
        ::scene::loading::sendReport(*name, [bf] { core::onLeaveScene(*bf); });
    } else {
        core::onLeaveScene(*bf);
    }
}

}  // namespace

// Leaves the battle for good: takes the screen down, starts a fresh State and, with loading set,
// goes to the loading scene, which sends the report. Callers that pass false change the scene
// themselves.
void leaveThisScene(bool loading) {
    exit();
    const bool disconnect = state().disconnect;
    std::shared_ptr<core::battleField> bf = state().bf;
    // The count goes on across the new State. If it started over, a callback from an old screen
    // could meet its own number again. When exit raises 5 to 6, the new State begins at 7.
    const std::uint64_t generation = state().generation + 1;
    state() = State{};
    state().disconnect = disconnect;
    state().bf = bf;
    state().generation = generation;
    if (!loading) return;
    const auto running = ::scene::sceneManager::currentScene();
    // If another scene is already running, the way out has been decided elsewhere and is not
    // overridden.
    if (running != popup::SceneType::tvbattleScene) return;
    ::scene::loading::state().okCall = [bf, disconnect] {
        // A lost connection has to come back before the report can go, so the report is left for
        // the connection to run. The battle is captured, as the State may hold another one by
        // then.
        if (disconnect) {
            if (bf) logic::nc::state().afterBattleConnect = [bf] { sendReport(bf); };
            logic::nc::connect();
        } else if (bf) {
            sendReport(bf);
        }
    };
    ::scene::sceneManager::change(popup::SceneType::loading);
}

namespace {

// To the main scene, which opens its home page once it has come in.
void gotoMainHome() {
    // The hook is set before the change, so it is in place when the main scene finishes coming in.
    // Without that scene's entry the change is still made, only without opening the home page.
    if (auto* hub = ::scene::sceneManager::Scene(popup::SceneType::mainScene)) {
        hub->afterLoadingEnd = [] {
            ::scene::main::createSubWidget(::scene::main::widgetModule("homepage"));
        };
    }
    ::scene::sceneManager::change(popup::SceneType::mainScene);
}

}  // namespace

void leaveThisSceneAndGotoCreate() {
    ::scene::loading::state().okCall = [] {
        // The check for newly opened functions comes before the home page is asked for, while the
        // loading scene is still up.
        guide::openFunction::checkAndShowFunction(guide::openFunction::GUIDE_BATTLE_FINISH);
        gotoMainHome();
    };
    ::scene::sceneManager::change(popup::SceneType::loading);
}

void leaveThisSceneAndGotoHome() {
    // The way back to a room would read the room the battle came from, which the tutorial's play
    // record does not carry: always home.
    leaveThisScene(false);
    gotoMainHome();
}

void leaveSceneAndGotoPvpList() {
    leaveThisScene(false);
    ::scene::sceneManager::change(popup::SceneType::mainScene);
    // After the switch, which sets the hub's own first sub-screen: the arena result.
    ::scene::main::state().nextSubWidget = 4;
}

// Turns the built screen into the tutorial's: its own end handler for links, fixed background and
// music, and no auto or menu button. It starts the battle itself, without the entrance.
void setForNewGuide() {
    State& s = state();
    s.clickRoleId = -1;
    // A link's team is ignored here, and a missing noEnd counts as false.
    setUpBoard([](const std::vector<conf::Cell>& list, std::optional<int64_t>,
                  std::optional<bool> noEnd) { onSwapEndGuide(list, noEnd.value_or(false)); });
    if (auto counter = obj(s.widget, "info2/process/text")) counter->setText("1:1");
    setAutoStatus(false, false, false);
    hide(s.widget, "auto_btn", true);
    if (auto bg = obj<ui::ImageView>(s.widget, "battle_scene/bg")) bg->loadTexture("battle/map1.jpg");
    tool::loadAnim("effects_a998", 1);
    // loadAnim does not enter the armature in the list, so it is done here for exit to unload it.
    s.animList["effects_a998"] = 1;
    AudioEngine::playMusic("bgm_02.mp3", true);
    TutorialPlay record;
    // Read-only access to the board that also keeps the battle alive for as long as the record
    // exists.
    if (s.bf) record.swapData = std::shared_ptr<const swapLogic::swapData>(s.bf, &s.bf->swapData);
    s.pve = record;
    if (s.bf) initPlayerSkill(s.bf->selfTeamId, obj(s.widget, "player"));
    initSelfPlayer();
    initOppoPlayer();
    setGoldCnt(0);
    setBoxCnt(0);
    setExpCnt(0);
    if (auto oppo = obj(s.widget, "oppo")) oppo->setVisible(true);
    hide(s.widget, "quest");
    hide(s.widget, "mian_btn", true);
    startPlay();
}

void videoSucc() { sys::print("videoSucc"); }
void videoFail() { sys::print("videoFail"); }
void videoFinish() { sys::print("videoFinish"); }
void videoSucc2() { sys::print("videoSucc2"); }
void videoFail2() { sys::print("videoFail2"); }
void videoFinish2() { sys::print("videoFinish2"); }

// ---- The pause of the battle's animations --------------------------------------------------------

// A first working form of the pause of the battle's animations: the fighters' bodies, HP bars,
// holders and armatures, and the root's effects (the battle delays). Timers keep running.
void switchAnim(bool stoped) {
    State& s = state();
    for (const auto& [slot, view] : s.Role) {
        if (!view) continue;
        for (const NodePtr& node : {view->obj, view->hpBarBg, view->animSprite}) {
            if (!node) continue;
            if (stoped) {
                node->pauseActions();
            } else {
                node->resumeActions();
            }
        }
        // A fighter need not have both armatures; the missing ones are skipped.
        for (const auto& armature : {view->anim, view->assist}) {
            if (!armature) continue;
            if (stoped) {
                armature->getAnimation().pause();
            } else {
                armature->getAnimation().resume();
            }
        }
    }
    if (s.this_) {
        if (stoped) {
            s.this_->pauseActions();
        } else {
            s.this_->resumeActions();
        }
    }
}

// A first working form: the rules check and apply the move, and an accepted move resumes the walk.
void netValidator(core::battleAction action, std::optional<int64_t> specialTeam) {
    State& s = state();
    if (!s.bf) return;
    // The special team, if given, acts in place of the own one. The action's team is overwritten
    // with it, so whatever the caller put there does not count. A refused move leaves the walk
    // waiting.
    const int64_t teamId = specialTeam.value_or(s.bf->selfTeamId);
    action.teamId = teamId;
    if (core::netValidator(*s.bf, teamId, action, false)) startPlay();
}

::scene::sceneManager::SceneModule sceneModule() {
    ::scene::sceneManager::SceneModule module;
    module.path = "battle/scene";
    // create has to come before enterTransitionFinish, as it stores the entrance which the second
    // hook starts.
    module.create = [] { return create(); };
    module.enterTransitionFinish = [] { enterTransitionFinish(); };
    module.exit = [] { exit(); };
    return module;
}

// Back to a newly started program's state. The timers are cancelled first, because the assignment
// drops the object through which they can be reached. Unlike leaveThisScene it keeps neither
// battle nor generation.
void reset() {
    State& s = state();
    s.timers->cancelAll();
    s = State{};
}

TAVO_RESET(reset);

}  // namespace battle::scene
