// Handlers of gifts: the reward mailbox's list and its changes, the answers to the player's own
// gift sends, other players' gifts in the player's room and to the player personally, the room's
// gift list, the daily sign-in's start after login and the tutorial's free gift. One function per
// server message, named after it; each reads its `giftPack` or `giftMessage` once, keeps the
// mailbox rows and their count in the player state, and calls the screen concerned directly
// (the mailbox, the gift overlay, the banner, the room) or pushes the gift events that the room,
// the role pages, the profile card, the home page and the guide hear. Owns no state of its own;
// the registration of handler/all wires its exported functions at start.
#pragma once
#include "common/system/core.h"

namespace handler::gift {

// The step the guide checks once a stock gift went out (the gift tutorial's end).
inline constexpr int kClubPresentFinish = 8;
// What an item's analytics number adds to its id.
inline constexpr int kUmengItemBase = 10000;
inline constexpr int kToastFontSize = 35;

// The module's top-level functions by name. The registration registers those whose names stand in
// the message tables; a function missing here leaves its message printing " not register".
const common::system::core::HandlerTable& exports();

}  // namespace handler::gift
