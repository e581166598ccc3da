// The room check before a campaign start: whether the item bag and the badge list leave room for
// the battle's spoils, and, when one is full, the box that offers to sort it, to strengthen badges
// or to grow it. Team confirmation and the co-op lobby ask it before they send their start; the
// sorting and the workshop open in the asking screen's own slot.
//
// Owns nothing: the box is alert2's, the purchase dialog buy's; the asker says how its slot opens.
#pragma once
#include <cstdint>
#include <functional>

#include "scene/sceneManager.h"

namespace scene::bagCheck {

// The screen that asks: whether it is still open (a choice of the box acts only then) and how a
// sub-screen opens in its slot.
struct Asker {
    std::function<bool()> isOpen;
    std::function<void(sceneManager::SubWidgetModule* module)> open;
};

// True when both leave room. Otherwise the box for the full one (the item bag is asked first) and
// false: "整理" opens the sale screen of that kind, "扩容" its purchase; "强化" opens the badge
// workshop for a full badge list and the bag's purchase for a full bag, which has nothing to
// strengthen.
bool roomForSpoils(const Asker& asker);

// The purchase dialogs of 5 more places (10 while operating activity 3 runs): the item bag's and
// the badge list's, each showing what is held now of what fits.
void buyItemPlaces();
void buyBadgePlaces();

}  // namespace scene::bagCheck
