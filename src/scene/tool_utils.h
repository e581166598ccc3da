// Small shared utilities of the screen toolkit that give every screen the same look: the rolling
// number counter of result and reward screens, the entrances of a screen's top bar and of its
// column of menu buttons, the blinking page arrows of paged views, the flying letters of badge
// upgrades, vertical text, the re-centring of level numbers and the day checks of the month card.
// No state of its own: counters and blinking live as actions of the widgets they animate and die
// with them; the arrows' playing flags sit on the arrow widgets.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "scene/tool_effect.h"

namespace scene::tool {

struct WidgetDesc;

// ---- Rolling counter ----------------------------------------------------------------------------

// The counter's record: the increments (applied from the last one to the first), the index of the
// next one (from splitArr.size() down to 1; 0 once all are used) and the value shown last.
struct NumEffect {
    std::vector<std::int64_t> splitArr;
    std::size_t index = 0;
    std::int64_t nowNum = 0;
};

// The display's number kinds for numEffectWithObj.
inline constexpr int kNumLabel = 1;
inline constexpr int kNumAtlas = 2;

// Counts the display up from start to max, slowly at first, one value every 0.03 s with the sound
// "system_07"; where the number gains a digit the display kicks px to the right and back. Calls
// callback on reaching max. A display without a parent stops the count, and then nothing is
// called. Kind 1 shows the number on a label, 2 on a number atlas, others show nothing. Start must
// not exceed max (a larger start shows start and calls back).
std::shared_ptr<NumEffect> numEffectWithObj(const platform::engine::NodePtr& display,
                                            std::int64_t start, std::int64_t max, int kind,
                                            double px, std::function<void()> callback = {});

// ---- Entrances ---------------------------------------------------------------------------------------

// The top bar's entrance: the label turns light grey and shakes in after 0.25 s, the bar (anchored
// at its left middle) drops in from 200 px below over 0.3 s, then func. Unless noMove, a top margin
// of 10 or less becomes 4 and one of 40 or more becomes 45 first.
void setBackButtonAndEnter(const platform::engine::NodePtr& bar,
                           const platform::engine::NodePtr& label, std::function<void()> func = {},
                           bool noMove = false);

// One button of a menu column: the button, its place (getPosition), and the label or image inside
// it that shakes once it has landed.
struct BtnListEntry {
    platform::engine::NodePtr obj;
    std::optional<PositionRecord> pos;
    platform::engine::NodePtr btn_name;
    platform::engine::NodePtr Image;
};
// The column's entrance: every button with a place slides in from the left to the place of the
// first entry that has one, then drops to its own and shakes its label (or image). showBottom also
// shows the hub's bottom panel at once.
void setBtnListAnimation(const std::vector<BtnListEntry>& list, bool showBottom = false);

// ---- Page arrows ------------------------------------------------------------------------------------

// The key of the flag kept on a side's widget while it blinks (bool).
inline constexpr const char* kIsPlaying = "isPlaying";

// arrows: a tree with `obj` (the layout of both arrows) and children `left` and `right`, each with
// children `img1` and `img2` whose `light` child image blinks. For page current of total: shows the
// right arrow blinking while there is a next page and the left one while there is a previous one,
// hides the layout for a single page, and with no page stops the blinking (visibility unchanged).
// A side already blinking is not restarted.
void refreshJtEffect(WidgetDesc& arrows, std::optional<int> current, int total = 0);
bool jtSidePlaying(const WidgetDesc& side);

// ---- Flying letters ---------------------------------------------------------------------------------

// Letters prefix1.png .. prefix<num>.png fly in over the target, hold, and rise away with trails and
// sparkles; callback after 0.5 + 2 + 0.3 + 0.1 x num / 2 s, while the target lasts.
void playTextEffect(const std::string& prefix, int num, const platform::engine::NodePtr& target,
                    double offset = 0, double scale = 1, std::function<void()> callback = {});

// ---- Characters of a text ---------------------------------------------------------------------------

// The characters by their UTF-8 lead bytes, with a line break between every two (vertical text).
std::string setTextAli(std::string_view text);
// The characters, counting every byte above 128 as the start of a three-byte character (callers
// count digits with it); the last character stops at the end of the text.
std::vector<std::string> spliteText(std::string_view text);

// ---- Level numbers -----------------------------------------------------------------------------------

// Sets the atlas to value and moves the atlas and its icon left by a third of the width gained
// (right by a third of the width lost), so the pair stays centred.
void setAtlasLvPos(const platform::engine::NodePtr& icon,
                   const std::shared_ptr<platform::engine::ui::LabelAtlas>& atlas,
                   std::int64_t value);

// ---- Month card day checks (seconds; now is the synced clock) -----------------------------------

// True while the whole days since t are at most days; false for no t or 0.
bool checkCardDays(std::optional<double> t, double days);
// True when t is 0 (never claimed) or falls on another local calendar date than now; false for no t.
bool checkCanGetCard(std::optional<double> t);

// ---- Loop ---------------------------------------------------------------------------------------------

// Calls fn now and again every interval seconds while it answers true; the repeats are actions of
// node and end with it.
void objLoop(const platform::engine::NodePtr& node, double interval, std::function<bool()> fn);

// A count badge's pulse: up to 1.2 in 0.3 s, back in 0.12 s, a rest of 1 to 5 whole seconds from
// the cosmetic random source, and again while alive() holds. running keeps the pulse (it must
// outlive it); a new pulse on the badge replaces the running one.
void pulseCount(platform::engine::ActionPtr& running, const platform::engine::ui::WidgetPtr& badge,
                std::function<bool()> alive);

}  // namespace scene::tool
