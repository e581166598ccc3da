// The announcement ticker: the one-line strip of scrolling text over the main scene and the room
// scene ("tavo/announce"). It shows, first rule first, the held system notices (cycling, newest
// first after each arrival), the one-time notices (each once, oldest first), the pinned world-chat
// line (for 30 s) and otherwise random tips, all moved by one scroll timer; its "more" button
// enters the world chat. It also counts the system notices' remaining time down once a second.
//
// Owns the `Announce` record (the pinned text waiting, the default texts), the open strip (root,
// bound tree, places, scroll, pause and pinned timers, listeners) and what outlives a strip: the
// system-notice position, the first-entry flag, the last tip and the expiry timer. The host screens
// open it on entering and close it when they leave; the chat and notice handlers call its services
// and write its pinned text.
#pragma once
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/scheduler.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace scene::announce {

inline constexpr std::size_t kTopCount = 5;
inline constexpr double kOutTimeStepMs = 1'000;
inline constexpr int kZOrder = 10;
inline constexpr double kScrollInterval = 0.01;
inline constexpr double kScrollStep = 2;
inline constexpr double kNoticePause = 1.5;
inline constexpr double kPinnedSeconds = 30;
inline constexpr double kPanelSlide = 200;
inline constexpr double kPanelSlideSeconds = 0.3;
inline constexpr double kBandLift = 800;  // as far as the hub's top bar rises when it hides
inline constexpr const char* kSystemPrefix = "系统公告：";

struct Announce {
    std::string showList;                  // the pinned text waiting to be shown, "" for none
    std::vector<std::string> defaultList;  // the server list's default texts (three of ours
                                           // when it had none)
    std::vector<std::string> list;         // takes defaultList on the first world-chat entry
    // Kept for the older rotation; nothing reads them.
    int currect = 0;
    int max = 5;
    std::vector<Json> sysList;
    std::vector<Json> onceList;
    std::optional<platform::engine::TimerHandle> sysTimer;  // the expiry timer
};
const Announce& state();
void setShowList(const std::string& text);

// What is shown now, for the host screens and tests.
enum class Kind { none, system, once, pinned, tip };

// ---- The strip ---------------------------------------------------------------------------------

// Opens the strip on parent at z 10 and chooses its first text; the root (null without a parent).
// The hosts close theirs when they start to leave; a strip still open is closed first.
platform::engine::NodePtr create(const platform::engine::NodePtr& parent,
                                 std::any parentModule = {});
// Both close the strip: scroll, pause and pinned timers and listeners stop, the root goes. The
// expiry timer runs on.
void exit();
void stopAnnounce();
bool isOpen();
platform::engine::NodePtr this_();
tool::WidgetDesc& widget();
// The root the strip stands on (none: closed).
platform::engine::NodePtr tickerParent();
Kind shownKind();

// The `announce` layout at its layout place, moved up by y.
void setAnnouncePositionY(double y);
// The root 200 up from its opening place in 0.3 s, and back; nothing while closed.
void hideAnnouncePanel();
void showAnnouncePanel();
// The strip stands in its host's top band: while a screen with a title bar of its own takes that
// band (the hub's top bar lifted, the room's pane open) the root is lifted off the screen with
// it in 0.3 s, over any slide of the panel, and comes back when the band does. Nothing while
// closed.
void setBandLifted(bool lifted);

// Chooses the text again by the rules (nothing while closed).
void chooseText();

// ---- Services of the handlers ------------------------------------------------------------------

// A new list of the last five entries, the last one first.
std::vector<Json> onTopFive(const std::vector<Json>& list);
// The entries that are neither null nor false.
std::size_t getCount(const std::vector<Json>& list);
std::size_t getCount(const Json& list);
// One expiry pass at once, then one every second; a running expiry timer is replaced.
void updateSysByTime();
// One expiry pass over userdata.sysQueue: a notice with `outTime` above 0 loses 1,000, one at 0 or
// below (or without a number) is removed, and the notice moving up into its place waits.
void countDownOnce();

// ---- The older rotation (kept; nothing starts it) -----------------------------------------------

// Every 7 s onAnnounce, every 30 s onUpdateAnnounce, on the open strip's timers.
void startOldRotation();
// The label fades out in 1 s, takes a random tip and fades in in 1 s.
void onAnnounce();
// Replaces the first entry of `list` that is not a default text by a default text.
void onUpdateAnnounce();
bool checkText(const std::string& text);  // text is one of the default texts
std::size_t checkNoText();  // position (from 1) of the first non-default entry of list; 0: none
bool noText();              // list holds only default texts
// The `announce` layout slides up by height in 0.3 s, and back (not in the room scene).
void sideToTop(double height);
void sideToBottom(double height);
// The top margin of the `announce` layout.
double getAnnouncePositionY();

void reset();

}  // namespace scene::announce
