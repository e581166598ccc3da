// The creation screen's further pieces that nothing opens yet: the nature choice, the starter
// badge choice, the intro videos and the receptionist's lines. This unit holds their tables and
// the pure rules (which control stands for which nature and its images, the order the sex's
// starter badges are offered in, where a badge's picture stands); the screen code that shows them
// builds on `scene/newCreate` (its steps, `state().selectNature`, `sendCreation`).
//
// Owns no state: the badge order is drawn from the engine's random source, which tests seed.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace scene::newCreate::extras
