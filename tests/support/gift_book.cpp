#include "support/gift_book.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "support/account_book_state.h"

namespace support {

struct GiftBook::State {
    mutable std::mutex mutex;
    std::vector<Pack> packs;
};

GiftBook::GiftBook() : state_(std::make_shared<State>()) {}

void GiftBook::add(Pack pack) {
    std::lock_guard lock(state_->mutex);
    state_->packs.push_back(std::move(pack));
}

std::vector<Json> GiftBook::held() const {
    std::lock_guard lock(state_->mutex);
    std::vector<Json> records;
    for (const Pack& p : state_->packs) records.push_back(p.record);
    return records;
}

void GiftBook::serve(GameServerStandIn& game, int mode) {
    using book::envelope;
    using book::parametersOf;
    const std::shared_ptr<State> gifts = state_;
    game.answerWith(
        "getGiftList",
        [gifts](const Json&) -> std::vector<Json> {
            std::lock_guard lock(gifts->mutex);
            Json list = Json::array();
            for (const Pack& p : gifts->packs) list.push_back(p.record);
            // The packs travel as one parameter: two packs give [[a, b]], none gives [[]].
            return {envelope("onGetGiftList", Json::array({list}))};
        },
        mode);
    game.answerWith(
        "openGiftPack",
        [gifts](const Json& message) -> std::vector<Json> {
            std::lock_guard lock(gifts->mutex);
            const Json params = parametersOf(message);
            const Json id = params.empty() ? Json() : params[0];
            // Ids are compared as JSON values, so the number 7 does not match the string "7".
            const auto found = std::find_if(gifts->packs.begin(), gifts->packs.end(),
                                            [&](const Pack& p) { return p.record["id"] == id; });
            if (found == gifts->packs.end())
                return {envelope("onOpenGiftPackFailed", Json::array({"礼包不存在"}))};
            gifts->packs.erase(found);
            return {envelope("onOpenGiftPackSucceed", Json::array({id}))};
        },
        mode);
    game.answerWith(
        "openAllGiftPack",
        [gifts](const Json&) -> std::vector<Json> {
            std::lock_guard lock(gifts->mutex);
            Json opened = Json::array();
            for (const Pack& p : gifts->packs) {
                if (!p.keptBack) opened.push_back(p.record["id"]);
            }
            // The ids are gathered before this erase and under the same lock, so no pack can
            // vanish unnamed. With packs 1, 2 (kept back) and 3, the answer is [[1, 3]] and 2
            // stays.
            std::erase_if(gifts->packs, [](const Pack& p) { return !p.keptBack; });
            return {envelope("onOpenAllGiftPackSucceed", Json::array({opened}))};
        },
        mode);
}

}  // namespace support
