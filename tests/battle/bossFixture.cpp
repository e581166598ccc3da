/*
 * Plays the room server's side of a boss fight in one process and builds the start records the
 * fights begin from. Messages the client hands to the fake host become room records; a round
 * report among them goes to the replaceable answer function, and the list it gives returns to the
 * client through a timer as an onSyncHpSucceed call. Nothing is taken from the host until collect
 * runs, so a test must keep calling it for answers to flow. The room's hit points drop at
 * collection, not when the answer arrives.
 */
#include "battle/bossFixture.h"

#include <cmath>

#include "common/system/core.h"
#include "platform/host/fake_backend.h"

namespace support {

// seen_ starts at the count of messages already sent, so those of an earlier fight are not taken.
// Clearing the host's list must come before this, or seen_ would point past its end.
FakeRoom::FakeRoom(std::vector<double> monsterHp, int64_t bossId, int64_t bossRunCnt)
    : answerRunCnt(bossRunCnt),
      answerBossId(bossId),
      hp(std::move(monsterHp)),
      seen_(platform::host::fakeBackend().sent.size()) {
    answer = [this](const Json& report) -> std::optional<Json> {
        const Json& damage = report["MonsterHpList"];
        Json list = Json::array();
        for (size_t i = 0; i < hp.size(); ++i) {
            // A missing or non-numeric entry lowers nothing, and the result is not held at 0: 30
            // less a damage of 45 is listed as -15.
            if (i < damage.size() && damage[i].is_number()) hp[i] -= damage[i].get<double>();
            list.push_back(hp[i]);
        }
        return list;
    };
}

void FakeRoom::collect() {
    auto& sent = platform::host::fakeBackend().sent;
    // An answer may make the client send again while this runs: each message is taken once.
    while (seen_ < sent.size()) {
        // A copy, since a send made during the answer can grow the list and move its elements.
        const platform::host::FakeBackend::Sent message = sent[seen_++];
        std::string error;
        const std::optional<Json> envelope = platform::readJson(message.text, error);
        if (!envelope || envelope->value("functionName", "") != "roomAction") continue;
        const Json& p = (*envelope)["parameters"];
        const std::optional<Json> list = platform::readJson(p[2].get<std::string>(), error);
        messages_.push_back({p[0], p[1].get<std::string>(), (*list)[0], message.mode});
        const Json record = messages_.back().record;
        if (record.value("action", "") != "updateMultiBattlePlayer") continue;
        const std::optional<Json> hpList = answer(record);
        if (!hpList) continue;
        // Built now, so the answer carries the ids as they stand at collection, even if a test
        // changes them during the delay.
        const Json args = Json::array({answerBossId, answerRunCnt, *hpList});
        timers_.once(
            [args] {
                common::system::core::L_onRPC(
                    Json{{"functionName", "onSyncHpSucceed"}, {"parameters", args}}.dump());
            },
            answerDelay);
    }
}

std::vector<Json> FakeRoom::records(const std::string& action) const {
    std::vector<Json> found;
    for (const RoomMessage& m : messages_)
        if (m.record.value("action", "") == action) found.push_back(m.record);
    return found;
}

Json bossStart(const std::vector<std::optional<bossBadge>>& badges,
               const std::vector<std::optional<bossMonster>>& monsters, std::optional<bool> syncHp,
               double endTimeMs, int64_t bossId, int64_t bossRunCnt) {
    Json badge = Json::array(), hpList = Json::array(), spList = Json::array();
    Json monsterList = Json::array();
    for (size_t i = 0; i < 4; ++i) {
        const auto& b = i < badges.size() ? badges[i] : std::nullopt;
        badge.push_back(b ? badgeEntry(b->id, b->tid, b->hp)["badge"] : Json());
        hpList.push_back(b ? b->startHp : -1);
        spList.push_back(b ? b->sp : 0);
        const auto& m = i < monsters.size() ? monsters[i] : std::nullopt;
        monsterList.push_back(
            m ? Json{{"tid", m->tid}, {"lv1", 1}, {"lv2", m->hp}, {"currentHp", m->currentHp}}
              : Json());
    }
    std::vector<int64_t> sequence;
    // The same 40 numbers in each record, from 0 to 999: 13, 932, 851 and so on.
    for (int64_t i = 0; i < 40; ++i) sequence.push_back((i * 7919 + 13) % 1000);
    Json info{{"battleRandomQue", sequence},
              {"badge", badge},
              {"badgeHpList", hpList},
              {"badgeSpList", spList},
              {"roleList", Json::array({nullptr, nullptr})},
              {"monsterList", monsterList},
              {"sceneMap", "3"},
              {"buffList", Json::array({3011})},
              {"roomId", 900},
              {"bossId", bossId},
              {"bossRunCnt", bossRunCnt},
              {"endTime", endTimeMs}};
    // Without a value the key is left out, which a fight treats differently from false.
    if (syncHp) info["syncHp"] = *syncHp;
    return info;
}

}  // namespace support
