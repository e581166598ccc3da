// The creation screen's further pieces, which no control of the creation flow opens: the nature
// choice, the starter badge choice, the intro videos (behind a switch that answers no) and the
// receptionist. Their tables and pure rules (which control stands for which nature and its
// images, the order the sex's starter badges are offered in, where a badge's picture stands),
// and the steps themselves, built on `scene/newCreate` (its tree, state, timers, step
// animations and `sendCreation`).
//
// Owns the extras' own screen state: the starter card's trail, which intro video plays and what
// its end runs, whether the receptionist's bubble shows, whether the badge step takes its OK.
// Driven by the creation screen (its tree, opening, creation answer and exit call in here) and
// by whoever opens the steps (tests; nothing in the game does).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/tool.h"

namespace scene::newCreate::extras {

// One nature control of the panel "character": its image and touch area, its number, its name,
// its plain and chosen pictures.
struct NatureControl {
    const char* image;  // "wx"; the touch area is image + "_1"
    int nature;         // 1 to 5, sent as the creation's third argument
    const char* name;
    const char* plainImage;
    const char* chosenImage;
};
const std::array<NatureControl, 5>& natureControls();  // wx, nx, lz, hh, qx
// The control for a nature number; null for a number outside 1-5.
const NatureControl* natureControl(int nature);
// The control whose image or touch area is named so ("wx" or "wx_1"); null for another name.
const NatureControl* natureControlNamed(std::string_view name);

// The names of natures 1-5 and the sentence on where each one's growth leans.
const std::array<std::string, 5>& natureList();
const std::array<std::string, 5>& natureDesc();
// The sentence of a nature; "" for a number outside 1-5.
std::string natureSentence(int nature);

// The order the leaving animation pops the five images out in, and the delay of each (seconds).
struct LeavingPop {
    const char* image;
    double delay;
};
const std::array<LeavingPop, 5>& leavingPops();  // wx 0, nx 0.05, qx 0.1, lz 0.15, hh 0.2

// Starter badge template ids offered to a sex.
inline constexpr std::array<int, 4> kBadgeBoyList{28, 29, 30, 31};
inline constexpr std::array<int, 4> kBadgeGirlList{1, 2, 3, 4};
// The sex's four ids (sex 2 female, any other sex male, as the screen's sex step only gives 1 or
// 2) in a random order: positions 1-4 drawn again and again, an id appended the first time its
// position comes up.
std::vector<int> orderBadges(int sex);
// How far the card's picture of a template stands from its place: 28 −50, 30 +50, else 0.
double badgePictureShift(int templateId);
// The card's star text: quality characters "1" (none for a quality below 1).
std::string starText(int quality);

// The receptionist's three lines and their voice clips.
const std::array<std::string, 3>& dialogDesc();
const std::array<std::string, 3>& dialogIndex();  // "voice_01" … "voice_03"

// The intro videos' files: opening, after creation, never started.
inline constexpr std::array<const char*, 3> kVideoFiles{
    "video/shipin01.mp4", "video/shipin02.mp4", "video/shipin03.mp4"};

// ---- the steps on the creation screen ----

// The extras' children of the screen's tree: the nature panel, the badge card template, the
// badge background and OK, the pager, the page arrows.
void addToTree(scene::tool::WidgetDesc& root);
// The screen opened: the nature panel parked, the pager hidden without touches in the central
// frame's place, the arrows hidden (both raised on a tall screen), the opening video when on.
void onOpen(bool tallScreen);
// The nature step: the panel placed, the five images popped in, then their touch areas on.
void startNatureStep();
// Leaving it: touch areas off, the title closes, the images pop out in their order, the frame
// shrinks away and the panel is parked; the starter badge step follows 0.1 s later.
void leaveNatureStep();
// The starter badge step: the sex's badges ordered, the first one's card in the pager, its
// entrance; OK takes touches once the entrance is over.
void startBadgeStep();
// Leaving it: the trail goes, the arrows, pager, background and OK fade and drop away.
void leaveBadgeStep();
// The creation answer: pager, OK and circles stop taking touches, the trail goes.
void onCreationAnswer();
// With the intro videos on, plays the after-creation video, whose end runs then, and answers
// true; answers false (then not kept) when they are off.
bool playAfterCreation(std::function<void()> then);
// The screen closes: the trail and video state go.
void exit();

// The receptionist: showing the head only hides her panel; a change of her text does nothing;
// the bubble fades in or out over 0.5 s unless it already is so; hiding the head fades the
// panel out over 1 s.
void showHead();
void changeDialog(const std::string& text);
void showBubble();
void hideBubble();
void hideHead();

// ---- the intro videos ----
// The switch: off in every build (the videos never start); a test turns it on.
bool introVideosOn();
void setIntroVideosForTest(bool on);
// The video playing (1-3), 0 for none.
int playingVideo();
// A playback event of the playing video: "start" and "end" log ("end" of video 2 runs what
// playAfterCreation was given), "error" places the view again and restarts the video.
void onVideoEvent(const std::string& event);

struct ExtrasState {
    int video = 0;
    std::function<void()> afterVideo;
    bool bubbleShown = true;  // the layout shows it; the head panel it stands on is transparent
    bool badgeOkArmed = false;
    bool videosForced = false;
};
const ExtrasState& extrasState();
void reset();

}  // namespace scene::newCreate::extras
