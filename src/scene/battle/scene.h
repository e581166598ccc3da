// The battle scene (scene id 23): the screen on which a battle that the battle rules prepared is
// shown. Owns the scene's module state: the screen root and its bound widget trees, the battle
// record it shows, the command driver, the slots and drawn fighters, the armatures registered for
// the battle, the wait and auto flags, the `disconnect` mark the connection's loss sets, and one
// timer group for every plain timer of the scene's units (cancelled by exit, so none fires into a
// left battle). The battle rules reach it through the battle view (scene/campaignHooks installs
// it); the scene manager drives create and exit; the end-of-battle steps drive the leave.
//
// The walk of the play list is scene/battle/sceneCommands, the board scene/battle/swap, the fighters
// scene/battle/sceneFighters, the numbers, counter and guide aids scene/battle/sceneDamage, the teams' panels
// and the skill panel scene/battle/scenePanels, the super chain and the summon attack scene/battle/sceneSuper,
// the end of battle, the boss warning and the story dialogue scene/battle/sceneEnd, the chat, bubbles,
// video window and combat log scene/battle/sceneChat, the buff icons and waves scene/battle/sceneBuffs, auto
// play and the shortage boxes scene/battle/sceneAuto; the other entry points here are the
// screen's own (set-up, leaves, menu, pause).
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/pvp.h"
#include "battle/view.h"
#include "platform/engine/action.h"
#include "platform/engine/armature.h"
#include "platform/engine/effectNode.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/widget.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "scene/tool_effect.h"
#include "scene/tool_remote.h"

namespace battle::scene {

using platform::engine::NodePtr;
using ::scene::backList::TouchArgs;
using ::scene::tool::WidgetDesc;

struct BuffIcon;  // scene/battle/sceneBuffs

// The play record of the tutorial set-up (`setForNewGuide`): how far its scripted walk has got
// and what its controls show. Only that set-up makes one; every other battle runs without.
struct TutorialPlay {
    bool autoFlag = false;
    int64_t gold = 0;
    bool newGuide = true;
    int64_t playedAction = 1;  // the play cursor in the round's list
    bool pvp = false;
    int64_t round = 1;
    int lotteryType = conf::LotteryType::Battle;
    // The board of the battle shown; gone with its battle record.
    std::weak_ptr<const swapLogic::swapData> swapData;
    // The auto button's state while the tutorial runs.
    struct {
        bool visible = false;
        bool enabled = false;
    } buttonStatus;
    // "select" while a choice event waits for the player's answer, else empty.
    std::string glassStatus;
    // The answer given to the last choice event: 'A' or 'B', 0 before any.
    char choice = 0;
};

// One battle slot: its placeholder `role_<name>` in `battle_scene`, whether it is on the opposing
// (mirrored) side, its draw order and the placeholder's position (recorded by create).
struct Space {
    std::string name;
    bool side = false;
    int z = 0;
    platform::engine::Vec2 pos;
};

// What the skill panel needs to draw a fighter's armature: its name, offset and scale.
struct CloneInfo {
    std::string animStr;
    platform::engine::Vec2 offset;
    double scale = 1;
};

// A drawn fighter's battle role, held by its id: every use finds it among the fighters the two
// sides of the shown battle own, so a role the rules have freed (its side replaced at a wave
// change) answers nothing instead of a freed record.
class RoleRef {
public:
    RoleRef() = default;
    RoleRef(core::battleRole* role);  // NOLINT: set from the role as a pointer was
    core::battleRole* get() const;
    core::battleRole* operator->() const { return get(); }
    core::battleRole& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const RoleRef& a, const RoleRef& b) { return a.get() == b.get(); }

private:
    std::optional<int64_t> id_;
};

// The drawn fighter of one slot (scene/battle/sceneFighters builds it with addRole). A monster is a
// still picture in a holder that scene/battle/monster moves; a badge is an armature with an additive
// twin that plays its effect movements. Delayed steps hold it weakly and check `nowAction`.
struct fighterView {
    int slot = 0;  // its slot in `Role`
    NodePtr sprite;  // the container on the battlefield at the slot's place and z
    NodePtr obj;     // the body: the picture or the armature
    bool flip = false;  // opposing side: drawn mirrored
    Space spaceInfo;    // the slot entry
    Space space;
    platform::engine::Vec2 offset;  // of the armature; (0, 0) for pictures
    double attackOffset = 100;      // stand-off from the target when running to attack
    double skillOffset = 100;       // ... or to a skill
    std::vector<std::shared_ptr<BuffIcon>> buffList;  // its buff icons (scene/battle/sceneBuffs)
    RoleRef roleinfo;
    RoleRef info;
    std::optional<int64_t> roleId;  // opposing roster index (1 for a lone opponent)
    double hp = 0, hpMax = 0, power = 0;
    bool isDead = false;

    // HP bar: a clone on the battlefield (not in the container) at the slot + hpBarOffset.
    std::shared_ptr<platform::engine::ui::LoadingBar> hpBar;
    NodePtr hpBarBg;
    NodePtr round;
    NodePtr roundLabel;
    platform::engine::ui::WidgetPtr hpText;  // "hp:max" while the HP-number button is held
    platform::engine::Vec2 hpBarOffset;
    NodePtr shadow;

    // The kind of the last movement command ("run", "preAttack", "preSkill", "beHurt"); a
    // delayed step acts only while it is unchanged.
    std::string nowAction;
    std::optional<int> curPos;  // the slot it stands at after its last run
    NodePtr selectObj;          // the target ring while it is the marked target
    bool battleStatus = false;  // in the link preview pose
    platform::engine::ActionPtr battleStatusInfo;  // the preview hop, to stop it

    // Picture form.
    NodePtr animSprite;  // the holder of the picture, moved by scene/battle/monster
    NodePtr animParent;
    NodePtr animSpriteClone;  // a copy of the holder, never shown
    double animSpeed = 1;
    int64_t animType = 0;
    std::optional<platform::engine::Vec2> animPos;  // the holder's rest place (first idle start)
    platform::engine::TimerHandle hurtHandler = 0;  // the pending return of a hit
    platform::engine::ActionPtr hurtEffect, hurtEffect2;

    // Armature form.
    platform::engine::Vec2 objPos;
    std::shared_ptr<platform::engine::Armature> anim;    // the body armature (also `obj`)
    std::shared_ptr<platform::engine::Armature> assist;  // its additive twin
    NodePtr touch;
    std::shared_ptr<platform::engine::MotionStreak> streak;
    bool streakFlag = false;  // the trail follows the container while set
    CloneInfo cloneInfo;
    int spriteZ = 0;
    NodePtr powerBg, powerImage, powerBtn, powerLabel, powerMax1, powerMax2;
    std::shared_ptr<platform::engine::ui::LoadingBar> powerBar, powerBar4;
    std::function<void(bool flag)> spTouch;  // the touch area and the max button together
    NodePtr spFullAnim;  // the full-SP armature while the first skill is affordable
    int hit = 0;         // hits counted this round (cleared by the round hook)
};

struct State {
    NodePtr this_;  // the screen root; null while no battle screen exists
    WidgetDesc widget, widget2, widgetSetting, pointWidget;
    std::shared_ptr<core::battleField> bf;
    std::array<double, 3> speedInit{1, 2, 4};
    double speed = 1;
    bool disconnect = false;  // the server link dropped while this scene was running
    ::scene::tool::EventHashPtr eventHash = std::make_shared<::scene::tool::EventHash>();
    std::map<int, Space> spaceInfo;
    std::map<int, std::shared_ptr<fighterView>> Role;
    std::map<int64_t, int> playerToPostion;
    std::array<NodePtr, 4> RoleIcon;
    std::map<std::string, int> animList;  // armature name to its texture pages
    bool waitFlag = false;
    bool autoFlag = false;
    std::optional<TutorialPlay> pve;  // the tutorial set-up's play record; none elsewhere
    std::shared_ptr<view::Driver> actionHandlerList = std::make_shared<view::Driver>();
    // Every plain timer of the battle scene's units: exit cancels them all.
    std::unique_ptr<platform::engine::TimerGroup> timers =
        std::make_unique<platform::engine::TimerGroup>();
    // Counts creations, exits and re-initialisations: a late completion that carries an older
    // number changes nothing.
    std::uint64_t generation = 0;
    // The running armature preload (its completions hold it weakly).
    std::shared_ptr<void> preload;
    // The battle menu's open layer and whether auto play was on when it opened.
    NodePtr menu;
    bool menuAuto = false;
    std::shared_ptr<const ::scene::backList::TouchFn> natureHandler;
    // The slot carrying the target ring (0 none), and the enemy the guide waits to be tapped
    // (-1 none).
    int oldSelectRole = 0;
    int64_t clickRoleId = -1;
    // Second-row hurt animations still playing, by the hurt pair (its two anim ids): every
    // command carrying the same pair shares the count.
    std::map<std::pair<int64_t, int64_t>, int> hurtPairPlaying;
    // The command player's pending battle delay (`nextActionDelay`) and slow-motion timer.
    platform::engine::ActionPtr delayPlayHandler;
    platform::engine::TimerHandle lastKillTimer = 0;
    double timeScaleBefore = 1;  // the clock's scale the slow motion came from (and goes back to)
    bool doubleFlag = false;  // the double-speed mark; cleared by `removeDouble`, read by nothing
    // The entrance onEnter deferred to enterTransitionFinish (the top-bar icons' drop-in).
    std::function<void()> entrance;
    // The super button's ring and the opponent's super mark's ring (made by create, empty).
    std::shared_ptr<platform::engine::ProgressTimer> superLoading, superLoading2;
    int walks = 0;  // walks of the play list started (startPlay calls), for the battle's checks
};
State& state();

// The ten slots as a fresh battle starts with them.
std::map<int, Space> initialSpaceInfo();

// ---- Speed-scaled timing (the battle's speed factor divides every duration) ---------------------

// A delay of `time` seconds on the screen root that then calls func; stopped with the root's
// actions (exit) and paused with them. Null without a screen.
platform::engine::ActionPtr performWithDelayBattle(std::function<void()> func,
                                                   std::optional<double> time);
// The duration scaled by the battle speed (0 for a factor of 0).
double scaled(double time);
platform::engine::ActionPtr createEffect(int kind, ::scene::tool::effectParam& param,
                                         const NodePtr& obj,
                                         ::scene::tool::EffectCallback callBack = {});
void createGroupEffect(const NodePtr& obj, std::vector<::scene::tool::GroupStep>& actionList,
                       std::function<void()> callBack = {});
void bezier(const NodePtr& obj, platform::engine::Vec2 start, platform::engine::Vec2 end,
            double& time, std::function<void()> func = {});
void createEnterEffect(const NodePtr& obj, ::scene::tool::EffectDiff diff, double& time,
                       std::function<void()> callback = {});
void createExitEffect(const NodePtr& obj, ::scene::tool::EffectDiff diff, double& time,
                      ::scene::tool::Recovery recovery = false,
                      std::function<void()> callback = {});

// ---- How a battle reaches the scene -------------------------------------------------------------

// The battle view: keeps bf, sets the battle loading scene's endCall and changes to it.
void prepareView(const std::shared_ptr<core::battleField>& bf);
// The battle loading scene's continuation: the preload, then the battle scene.
void endCall();
// Preloads the armatures of a battle under a progress bar on the running scene, then runs func
// on the next frame. Entries: type 1 a badge, 2 a monster, 3 a skill.
void loadAllAnimSuper(const std::vector<core::animEntry>& list, std::function<void()> func);
// Registers each badge's armatures at once (the older synchronous preload).
void loadAllAnim(const std::vector<int64_t>& badges);

// ---- Scene protocol -----------------------------------------------------------------------------

NodePtr create();
void setBattleField();
void onEnter(std::function<void()> callBack);
void enterTransitionFinish();
void exit();
// The arena header: slot 1 the pairing's second player record, slot 2 the first.
void initForPvpStatus(const pvp::arenaInfo& data);

// ---- Run-in and run-out (type 1 the local side, 2 the opposing side, any other both) ------------

void runToScene(int type, double time, std::function<void()> callBack);
void leaveScene(int type, double time, std::function<void()> callBack);
view::Answer startRunToSceeneForAll();
void startPVEBattle(std::function<void()> back);
void specialRunToScene(int type, double time, std::function<void()> callBack);
bool isDead(int64_t id);

// ---- Menu, retreat and the HP numbers -----------------------------------------------------------

void onMain(const TouchArgs& args);
void checkRunAwayButtonState();
void onNature(const TouchArgs& args);

// ---- Leaving ------------------------------------------------------------------------------------

// The leave at the end of a battle: exit, re-initialise the module state keeping `disconnect` and
// the record, and with `loading` on the battle scene go through the loading scene to the mode's
// leave (after a reconnection and login when the link had dropped).
void leaveThisScene(bool loading);
void leaveThisSceneAndGotoCreate();
void leaveThisSceneAndGotoHome();
void leaveSceneAndGotoPvpList();
// The field set up for a scripted first battle instead of `setBattleField`: the board's links go
// to the guided link end, the counter reads "1:1", no auto or menu controls, the first map and
// music, the tutorial play record made, both teams placed, the opponent panel up, and the walk
// started at once (no entrance).
void setForNewGuide();

// The six video callbacks: each prints its own name.
void videoSucc();
void videoFail();
void videoFinish();
void videoSucc2();
void videoFail2();
void videoFinish2();

// ---- Entry points shared with the scene's units ---------------------------------------------

void onCloseSkillInfo(const TouchArgs& args);
void onStartSkill(const TouchArgs& args);
void onSkipSkillShow(const TouchArgs& args);
void onAuto(const TouchArgs& args);
void showLog(const TouchArgs& args);
void onGuideTip(const TouchArgs& args);
void onSendMessage(const TouchArgs& args);
void onChat(const TouchArgs& args);
void onOpenViedo(const TouchArgs& args);
void onClostVideo(const TouchArgs& args);
void hideLog(const TouchArgs& args);
void onQuit(const TouchArgs& args);
void onReborn(const TouchArgs& args);
// Walks the play list from the cursor (scene/battle/sceneCommands).
void startPlay();
// Draws a fighter's SP bar (sp now; max ignored; showNeed adds the missing-SP label).
void setPowerBar(const std::shared_ptr<fighterView>& view, double sp,
                 std::optional<double> max = std::nullopt, bool showNeed = false);
// Pauses (true) or resumes (false) every fighter's effects and armatures and the root's effects,
// which carry the battle delays.
void switchAnim(bool stoped);
// Ends the flicker spotlight and removes the hand pointer.
void stopFilcker();
void hidePointAndGuideTip();
// The skill panel's start of a fighter's skill (its SP bar or touch area released).
void startSkill(const TouchArgs& args, int64_t roleId);
// Applies an HP command: the fighter's bar at once, and its numbers unless the command says not.
view::Answer redeceHp(view::PlayState& bf, view::ViewCommand& command);
// Hands a move of the local player to the battle rules (for specialTeam, else the own side) and
// resumes the walk when they accept it.
void netValidator(core::battleAction action, std::optional<int64_t> specialTeam = std::nullopt);
// Quit: the rest of the round is skipped and the mode ends the battle as a defeat
// (scene/battle/sceneEnd, with the rest of the end of battle).
void manualQuitPvp();

// The module of `tvbattleScene`.
::scene::sceneManager::SceneModule sceneModule();

void reset();

}  // namespace battle::scene
