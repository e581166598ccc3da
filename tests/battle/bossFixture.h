// The dungeon fight's tests: a start record built from a few numbers, and a fake room server that
// records the room sub-actions the client sends and answers each round report of a shared fight
// with the monsters' hit points it keeps (its own copy, lowered by each reported damage), after a
// delay, unless a test answers otherwise or not at all.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/coreFixture.h"
#include "platform/engine/scheduler.h"

namespace support {

struct RoomMessage {
    Json roomId;
    std::string sub;  // "onGameAction"
    Json record;      // the one element of the JSON text
    int mode = 0;     // 1: enciphered
};

class FakeRoom {
public:
    // Starts from the fight's starting hit points of the monsters by slot (0: empty slot).
    explicit FakeRoom(std::vector<double> monsterHp, int64_t bossId, int64_t bossRunCnt);
    // Takes the room messages the fake host received since the last look; answers reports.
    void collect();
    const std::vector<RoomMessage>& messages() const { return messages_; }
    std::vector<Json> records(const std::string& action) const;

    // How the room answers a report: the hit points list to send, or nothing for no answer.
    std::function<std::optional<Json>(const Json& report)> answer;
    double answerDelay = 0.2;
    int64_t answerRunCnt;  // the boss life counter the answers carry
    int64_t answerBossId;
    std::vector<double> hp;  // the room's own hit points by slot

private:
    std::vector<RoomMessage> messages_;
    size_t seen_ = 0;
    platform::engine::TimerGroup timers_;
};

// A fight's start record: badge records by slot (nothing: empty), with -1 (full) HP and 0 SP unless
// given; monsters by slot of template `tid` with `lv2` as maximum HP and -1 current HP.
struct bossBadge {
    int64_t id, tid, hp;
    int64_t startHp = -1;
    int64_t sp = 0;
};
struct bossMonster {
    int64_t tid, hp;
    int64_t currentHp = -1;
};
Json bossStart(const std::vector<std::optional<bossBadge>>& badges,
               const std::vector<std::optional<bossMonster>>& monsters, std::optional<bool> syncHp,
               double endTimeMs, int64_t bossId = 77, int64_t bossRunCnt = 3);

}  // namespace support
