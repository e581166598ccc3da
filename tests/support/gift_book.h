// The stand-in game server's reward mailbox, beside its account book: the player's unclaimed
// packs and the answers to the mailbox's requests. It answers `getGiftList` with the packs held,
// `openGiftPack` with `onOpenGiftPackSucceed` for a pack held (taking it out) and
// `onOpenGiftPackFailed` for any other id, and `openAllGiftPack` with `onOpenAllGiftPackSucceed`
// naming the packs it opened: every pack the test did not mark as kept back (a server may keep
// some back, as a full badge bag keeps crystals). Installed after the account book, its answer to
// `getGiftList` replaces the book's empty one. Owns the packs; the answers run on the server's
// thread, so every read and change is locked.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/json.h"
#include "support/game_server.h"

namespace support {

class GiftBook {
public:
    struct Pack {
        Json record;  // the giftPack as the server sends it (with its `id`)
        bool keptBack = false;  // left out of an open-all
    };

    GiftBook();
    void add(Pack pack);
    // The records of the packs still held, in the order they were added.
    std::vector<Json> held() const;

    void serve(GameServerStandIn& game, int mode = 0);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace support
