// The battle screen's buff icons and wave progress: the row of buff icons under each fighter (icon,
// seal mark, round countdown), the icon registry over all fighters, the campaign's wave transition
// (separators, run-off, curtain, the quest panel and the next wave's run-in) and the wave progress
// bar, the gold result show, and the choice event with its answer buttons. Owns the
// registry, the separators' mark, the bar's running animation and the gold result's big counter;
// they belong to one battle (the screen's
// creation and exit empty them, so a buff id of an earlier battle never blocks an icon). Each
// fighter keeps its own records in arrival order (`fighterView::buffList`). Driven by the command
// player (the buff handlers), by the new battle's command (`removeAllBuff`), by the wave
// command's timer (`updatePvePrecent`) and by the entrance (`setPvePercent`).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "scene/battle/scene.h"
#include "battle/view.h"

namespace battle::scene {

// One buff icon on a fighter.
struct BuffIcon {
    int64_t id = 0;  // the battle's buff serial number
    NodePtr image;   // the icon, a child of the fighter's container
    Json tpl;        // the buff row as the command carried it
    NodePtr obj;     // the seal mark on the fighter, or none
    NodePtr round;   // the countdown label on the icon, or none
};

struct BuffState {
    // Buff id to its icon, over all fighters.
    std::map<int64_t, std::shared_ptr<BuffIcon>> buffList;
    // The wave separators have been made for this battle.
    bool questPoint = false;
    // The bar's running animation step, to stop it.
    platform::engine::ActionPtr percentAction;
    std::shared_ptr<std::function<void()>> percentStep;  // the step that schedules the next
    // The big counter of the gold result show, or none, and its running count.
    NodePtr goldObj;
    platform::engine::TimerHandle goldCount = 0;
    // The choice event's particles on the field, or none.
    NodePtr eventParticles;
};
BuffState& buffState();

// The icon picture of a buff row: "buff_icon/iocn_buff_<icon>.png", or the default icon when the
// row has no icon or its picture does not load (printed).
std::string buffIconPicture(const Json& row);

// Lays out a fighter's icons in a row centred under it, 35 px apart, at y -45.
void layoutBuffs(const fighterView& view);

// ---- Command handlers ---------------------------------------------------------------------------

// A fighter's buff ("role" only): the icon at z 999, with a seal mark at z 10 for a sealing buff
// on a player fighter. A shown id, another target kind or a fighter not on the field is ignored.
view::Answer addBuff(view::PlayState& play, view::ViewCommand& command);
// The first icon of that id on the fighter sinks and fades out; the row closes up.
view::Answer removeBuff(view::PlayState& play, view::ViewCommand& command);
// A new countdown label on the icon, replacing the old one, looping every 6.8 s.
view::Answer buffRoundChange(view::PlayState& play, view::ViewCommand& command);
// Shows nothing.
view::Answer buffEffect(view::PlayState& play, view::ViewCommand& command);

// Every fighter's icons, marks and countdowns removed; the registry emptied.
void removeAllBuff();
// The registry and the gold result's big counter forgotten without touching nodes (the screen's
// creation and exit, whose nodes and timers go with the screen).
void forgetBuffs();

// ---- Gold result show ---------------------------------------------------------------------------

// After a 2 s battle delay the gold counter gives up `gold` and a big counter of it grows out of
// the info bar's gold icon to the upper middle of the screen. Does not pause the walk.
view::Answer resultGoldShow(view::PlayState& play, view::ViewCommand& command);
// The big counter counts from `from` to `to`, one a frame, blinks, flies back into the gold icon
// and the gold counter gains `to`. Without a big counter shown the counter gains `to` at once
// (printed). Does not pause the walk.
view::Answer resultGoldOver(view::PlayState& play, view::ViewCommand& command);

// ---- Waves --------------------------------------------------------------------------------------

// The wave transition from wave `from` to `to` (0-based) of `total`; `done` resumes the walk.
// Numbers out of range draw nothing and call `done` (printed).
void updatePvePrecent(int64_t from, int64_t to, int64_t total, std::function<void()> done);
// The wave progress bar from wave f to t of total over time seconds (0: at once), in 1/60 s steps
// that the battle speed does not scale. Numbers out of range draw nothing (printed).
void setPvePercent(int64_t f, int64_t t, int64_t total, double time);
// The bar's animation stopped (exit).
void stopPvePercent();
// The separators forgotten (the screen's creation).
void clearQuestPoint();

// ---- Choice event (only a battle with the tutorial play record shows one) ------------------------

// Without the tutorial play record the walk goes on at once (printed). With it: the record's round
// becomes 1 and its played position 3, the quest panel leaves, and after 0.5 s the opposing side
// is set up again and runs in over the darkened field with the event's name and description and
// its two answer buttons "A. ..." and "B. ..." sliding in; they take touches once the caption has
// faded in. The walk waits for the answer (or endEvent).
view::Answer startEvent(view::PlayState& play, view::ViewCommand& command);
// Without the tutorial play record only callBack runs. With it: the field's colour back, the
// caption fades out, the particles stop (gone after 2 s), the top-bar icons show, and the
// opponent panel (hasBattle) or, after the opposing side ran off, the quest panel comes in from
// the left in 1 s; then callBack.
void endEvent(bool hasBattle, const Json& fragmentDrop, std::function<void()> callBack);
// The answer buttons: the answer is kept in the play record (`choice`), the event ends without a
// battle and the walk goes on. Only the first answer of an event counts.
void onEventOptionA(const TouchArgs& args);
void onEventOptionB(const TouchArgs& args);

void resetBuffs();

}  // namespace battle::scene
