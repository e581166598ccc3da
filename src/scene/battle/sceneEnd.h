// The end of a battle on the battle screen: the closing commands (mission cleared, defeat, the
// campaign's lose panel with its paid revival, the guide opening), the quit that every quit
// control runs, the boss warning between waves, the letter banner of the victory effect, the
// opponent panel's slide, and the story dialogue told before a fight, after a won mission or when
// the play list asks for one.
//
// Owns the lose panel's two actions and its confirmation mark, the boss warning's remembered
// music and stripe scrolls, and the dialogue's lines and end function. The widgets are the
// scene's (`widget`, `widget2`, `pointWidget`); every wait runs as an action on a node of the
// screen, so leaving the battle ends it without its continuation. Driven by the command player
// (scene/battle/sceneCommands), the lose panel's buttons, the battle menu and retreat button, and the
// battle set-up (the opening story).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/core.h"
#include "battle/view.h"
#include "common/template/loader.h"
#include "platform/engine/node.h"

namespace battle::scene {

// ---- Closing commands ---------------------------------------------------------------------------

view::Answer missionCompleted(view::PlayState& play, view::ViewCommand& command);
view::Answer missionFailed(view::PlayState& play, view::ViewCommand& command);
view::Answer showLoseSelect(view::PlayState& play, view::ViewCommand& command);
view::Answer openGuide(view::PlayState& play, view::ViewCommand& command);

// The boss warning between waves (about 2.9 s); `done` resumes the walk.
void showBossComming(std::function<void()> done);

// ---- Banners ------------------------------------------------------------------------------------

// The mission-cleared banner: six letters, their ghosts, trails and sparkles, and the banner
// picture; func 3.8 s after the start.
void missionCompletedEffect(std::function<void()> func);
// Closes the lose panel, then slides the defeat picture (img, or "tvUI/youlose.png") down;
// callBack 2 s after it arrived, or the quit when there is none.
void loseEffect(std::function<void()> callBack, std::optional<std::string> img = std::nullopt);

// One letter of the letter banner: its picture and where it settles.
struct LetterEntry {
    std::string file;
    platform::engine::Vec2 pos;
};
// The letters grow out of center to their places, then burst outwards and fade; callBack when the
// last one's burst ends, at once for an empty list.
void stringEffect(const std::vector<LetterEntry>& list, platform::engine::Vec2 center,
                  std::function<void()> callBack);

// The opponent panel `oppo` slides in (type 1) or out (any other), then func.
void switchQuestAndOppo(int type, std::function<void()> func);

// ---- The lose panel -----------------------------------------------------------------------------

// Fills the panel with the spoils and the revival price and opens it 1 s later, freezing the
// fighters. callBack is not used.
void loseSelect(core::battleField& bf, std::function<void()> callBack = {});
// Pops the panel open in 0.2 s, then enables its buttons (time is not used).
void showLoseSelectEffect(double time = 0);
// Disables the buttons, shrinks the panel closed in 0.2 s, hides it, then callBack.
void hideLoseSelectEffect(std::function<void()> callBack);
// true: hidden at once with the buttons disabled; false: shown with them enabled.
void hideLoseSelect(bool flag);
// The reborn button's action: close, let the mode revive the team, resume or offer the store.
void reborn();
// The confirmation state (nothing enters it): the buttons read "返回" and "确认" with a warning,
// "返回" going back to the plain panel (`notQuit`), "确认" quitting.
void quitOk();
void notQuit();

// ---- Operations nothing calls -------------------------------------------------------------------

void endBattleScene(core::battleField& bf, std::function<void()> callBack);
// Whether the current round's list holds a can_lottery command.
bool checkLottery(const core::battleField& bf);
void beforePveEvent(std::function<void()> callBack);
void rebornCurrent();

// ---- Story dialogue -----------------------------------------------------------------------------

// Shows the dialogue of plot group `anim` over the battle; func once when it ends (at once, with
// nothing shown, for a group without a line 1).
void pointAnim(int64_t anim, std::function<void()> func = {});
// Fills the overlay with one line.
void setInfo(const common::template_::templateRow& info);

// ---- Reading the state (tests) ------------------------------------------------------------------

struct EndState {
    std::function<void()> rebornHanler;
    std::function<void()> quitHanler;
    bool confirming = false;  // the confirmation state is shown
    // The panel's texts from before the confirmation state (path, text), put back on return.
    std::vector<std::pair<std::string, std::string>> savedTexts;
    // The boss warning: the music playing when it began, and whether it runs.
    std::optional<std::string> musicBefore;
    bool warning = false;
    // The dialogue: its lines by `Content`, the line shown, its end function and whether it runs.
    std::map<int64_t, const common::template_::templateRow*> pointList;
    int64_t content = 0;
    std::function<void()> storyEnd;
    bool story = false;
    platform::engine::NodePtr storyRoot;
};
EndState& endState();

void resetEnd();

}  // namespace battle::scene
