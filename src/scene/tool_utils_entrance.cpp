// The entrances of a screen's top bar and of its column of menu buttons.
#include "common/system/core.h"
#include "platform/engine/action.h"
#include "scene/main.h"
#include "scene/tool_utils.h"

namespace scene::tool {
namespace {

namespace core = common::system::core;
namespace action = platform::engine::action;
using platform::engine::NodeWeak;

constexpr platform::engine::Color3 kBarLabelColour{238, 238, 238};
// The shake begins at 0.25 s, just before the bar's 0.3 s drop ends, so the two movements overlap
// slightly.
constexpr double kLabelWait = 0.25;
constexpr double kLabelTime = 0.2;
constexpr double kBarTime = 0.3;
constexpr double kBarDrop = -200;
constexpr double kSlideFrom = -640;
constexpr double kSlideTime = 0.3;
constexpr double kDropTime = 0.15;
constexpr double kShakeDegrees = 5;
constexpr double kShakeStep = 0.1;

}  // namespace

void setBackButtonAndEnter(const platform::engine::NodePtr& bar,
                           const platform::engine::NodePtr& label, std::function<void()> func,
                           bool noMove) {
    // Without a bar nothing runs at all: func is dropped uncalled and the label keeps its colour.
    if (!bar) {
        core::print("setBackButtonAndEnter: no bar");
        return;
    }
    if (label) {
        if (auto* text = dynamic_cast<platform::engine::ui::Label*>(label.get()))
            text->setFillColor(kBarLabelColour);
        else
            label->setColor(kBarLabelColour);
    }
    bar->setAnchorPoint(0, 0.5);
    // Margins strictly between 10 and 40 stay as they are: 8 becomes 4, 25 stays 25, 60 becomes
    // 45. This comes before the entrance starts, so the bar drops to the corrected place.
    if (!noMove) {
        if (std::optional<PositionRecord> place = getPosition(bar)) {
            if (place->top <= 10)
                place->top = 4;
            else if (place->top >= 40)
                place->top = 45;
            setPosition(bar, *place);
        }
    }
    if (label) {
        // The label owns this action, so a strong pointer in the callback would make the label
        // keep itself alive while it waits.
        const NodeWeak weak = label;
        label->runAction(action::sequence({
            action::delay(kLabelWait),
            action::callFunc([weak]() {
                if (const auto held = weak.lock())
                    createEnterEffect(held, {0, 5}, kLabelTime, {}, false, EnterAddEffect::shake);
            }),
        }));
    }
    createEnterEffect(bar, {0, kBarDrop}, kBarTime, std::move(func), false, EnterAddEffect::drop);
}

void setBtnListAnimation(const std::vector<BtnListEntry>& list, bool showBottom) {
    // An empty list returns before showBottom is looked at, so the bottom panel is not shown then.
    if (list.empty()) return;
    const BtnListEntry* gathering = nullptr;
    // The gathering place needs a position but no button: an entry without obj can still supply
    // it.
    for (const BtnListEntry& entry : list) {
        if (entry.pos) {
            gathering = &entry;
            break;
        }
    }
    for (const BtnListEntry& entry : list) {
        if (!entry.obj || !entry.pos || !gathering) continue;
        const PositionRecord gather = *gathering->pos;
        const PositionRecord own = *entry.pos;
        // The callbacks run after this function has returned, so they hold copies of both places
        // and weak pointers to the widgets, and nothing that refers into list.
        const NodeWeak weak = entry.obj;
        const NodeWeak shaken = entry.btn_name ? entry.btn_name : entry.Image;
        setPosition(entry.obj, gather);
        createEnterEffect(
            entry.obj, {kSlideFrom, 0, true, false}, kSlideTime,
            [weak, shaken, gather, own]() {
                const auto button = weak.lock();
                if (!button) return;
                // The button takes its final place first and is then animated from an offset back
                // to the gathering height. With gather.y 500 and own.y 300 the offset is 200, so
                // the drop starts at 500. For the entry that supplied the gathering place the
                // offset is 0.
                setPosition(button, own);
                createEnterEffect(
                    button, {0, gather.y - own.y, true, false}, kDropTime,
                    [shaken]() {
                        const auto part = shaken.lock();
                        if (!part) return;
                        effectParam shake;
                        shake.time = kShakeStep;
                        shake.roate = kShakeDegrees;
                        createEffect(Effect::shake, shake, part);
                    },
                    false, EnterAddEffect::drop);
            });
    }
    if (showBottom) scene::main::showBottomPanel();
}

}  // namespace scene::tool
