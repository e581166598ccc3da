// The battle screen's guide: the tip box with its button, the bobbing pointer aimed at a board
// cell, a fighter or a control, the guide's own looping tapping hand, and the lessons' commands
// (the gauge lesson, the skill lesson, the lesson stories, the end of the tutorial battle). The
// tutorial battle and the guided first battles emit the commands; a tip that must be read holds
// the command player until its button is pressed.
//
// Owns the guide state of one battle screen: the last tip shown with its one-shot close call,
// whether the tip holds play or its hiding resumes play, the guided required link length, and the
// tapping hand's four pictures (held weakly: they die with the node they sit on). The command
// player calls the handlers; the end of a link, the gauge tap, the skill buttons and the target
// choice hide the tip; the skill panel's lesson shows its tips through showGuideTip and puts the
// tapping hand with addClick. A new screen (its generation) starts the state afresh and exit
// removes the hand.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "scene/battle/scene.h"

namespace battle::scene {

struct GuideState {
    std::uint64_t generation = 0;           // the screen it belongs to
    std::optional<Json> oldActionGuide;     // the info of the last tip shown
    std::function<void()> closeCall;        // of the last tip; its button consumes it
    bool newGuideClosePlay = false;         // the tip on screen holds the command player
    bool newGuideClosePlay2 = false;        // hiding the pointer and tip resumes play
    std::optional<int64_t> swapNeedConnect; // the guided required link length
    // The tapping hand: ring, second ring, pressing hand, hand; and the node that carries it.
    std::array<platform::engine::NodeWeak, 4> click;
    platform::engine::NodeWeak clickOn;
    platform::engine::Vec2 clickAt;  // the point (fx, fy) it taps inside that node
    bool clickShown = false;
    int tipsShown = 0;  // tips shown on this screen (the unattended player tells them apart)
};
// The state of the running screen (started afresh for a new one).
GuideState& guideState();

// Shows a tip (the `info` record of a guideTips command). closeCall runs once, at the first press
// of the tip's button; endCall once the tip is shown. Answers stopAction when the tip holds play.
view::Answer showGuideTip(const Json& info, std::function<void()> closeCall = {},
                          std::function<void()> endCall = {});

// Command handlers (the kinds of the same names; pointAnim plays pointAnimStart, leaveScene
// leaveSceneWithEvent).
view::Answer guideTips(view::PlayState& play, view::ViewCommand& command);
view::Answer hidePointAndGuideTip(view::PlayState& play, view::ViewCommand& command);
view::Answer swapCntManual(view::PlayState& play, view::ViewCommand& command);
view::Answer spMaxManual(view::PlayState& play, view::ViewCommand& command);
view::Answer pointAnimStart(view::PlayState& play, view::ViewCommand& command);
view::Answer leaveSceneWithEvent(view::PlayState& play, view::ViewCommand& command);
view::Answer checkAndStopLottery(view::PlayState& play, view::ViewCommand& command);

// The guide's tapping hand at (fx, fy) inside obj; a previous one is removed first.
void addClick(const NodePtr& obj, double fx = 0, double fy = 0);
// Removes the tapping hand; without one nothing happens.
void stopClick();
// The lottery machine's start control; the battle screen has no lottery machine.
void guideStartTouch(const TouchArgs& args);
// The guided required link length is forgotten (the end of every link, the field set-up).
void forgetSwapNeedConnect();

// The tip box is on screen (not parked) and its button takes touches.
bool guideTipShown();

}  // namespace battle::scene
