/*
 * Builds small, repeatable battles for the tests and reads back what they did. Member entries go
 * into a side, two sides and a fixed number sequence go into makeBattle, and the count and kind
 * helpers then read the play list. restartThreads with logTurn records the order in which fighters
 * run in one shared log.
 */
#include "battle/coreFixture.h"

namespace support {

namespace core = battle::core;

Json badgeMember(int64_t id, int factions, int64_t hp) {
    // Element 0 is passed on to badgeEntry as 5; the others go through unchanged.
    return badgeEntry(id, factions == 0 ? 5 : factions, hp);
}

Json monsterMember(int factions, int64_t hp, std::optional<int64_t> id) {
    // The monster's number follows its element: element 2 gives 2002.
    Json entry = monsterEntry(2000 + factions, hp);
    if (id) entry["id"] = *id;
    return entry;
}

battle::role::teamData sideOf(std::vector<std::optional<Json>> slots) {
    battle::role::teamData data;
    // Entries beyond the side's slots are dropped, and slots without an entry stay empty.
    for (size_t i = 0; i < slots.size() && i < data.members.size(); ++i) data.members[i] = slots[i];
    return data;
}

battle::random::Sequence fixedSequence() {
    std::vector<int64_t> numbers;
    // Gives 13, 932, 851 and so on, all from 0 to 999.
    for (int64_t i = 0; i < 40; ++i) numbers.push_back((i * 7919 + 13) % 1000);
    battle::random::Sequence seq;
    core::setRandomSeq(seq, numbers);
    return seq;
}

std::shared_ptr<core::battleField> makeBattle(const battle::role::teamData& side1,
                                              const battle::role::teamData& side2, bool needView) {
    return core::init(std::nullopt, {side1, side2}, 1, needView, {}, {},
                      fixedSequence());
}

void restartThreads(core::battleField& bf, core::RoleThreadBody body) {
    // Stored before the loop, so the new body is in place when the threads are created.
    bf.roleThread = std::move(body);
    for (core::battleRole* role : allRoles(bf)) core::createCo(bf, *role);
}

std::vector<core::battleRole*> allRoles(core::battleField& bf) {
    std::vector<core::battleRole*> roles;
    for (core::team* side : {&bf.team1, &bf.team2})
        for (int i = 1; i <= battle::role::slotCount; ++i)
            if (core::battleRole* role = battle::role::slot(*side, i)) roles.push_back(role);
    return roles;
}

int countOfKind(const core::battleField& bf, const std::string& kind) {
    int n = 0;
    for (const auto& [round, list] : bf.play.playList)
        for (const auto& command : list) n += battle::view::actionOf(command) == kind ? 1 : 0;
    return n;
}

std::vector<std::string> kindsOf(const core::battleField& bf, int64_t round, size_t from) {
    std::vector<std::string> kinds;
    const auto it = bf.play.playList.find(round);
    // A round without commands gives an empty list, as does a `from` past its end.
    if (it == bf.play.playList.end()) return kinds;
    for (size_t i = from; i < it->second.size(); ++i)
        kinds.emplace_back(battle::view::actionOf(it->second[i]));
    return kinds;
}

size_t commandCount(const core::battleField& bf, int64_t round) {
    const auto it = bf.play.playList.find(round);
    return it == bf.play.playList.end() ? 0 : it->second.size();
}

std::vector<int64_t>& turnLog() {
    // One log for the whole process, so it must be cleared between tests.
    static std::vector<int64_t> log;
    return log;
}

battle::task::Task<void> logTurn(core::battleField& bf, core::battleRole& role) {
    // The body never finishes; it logs once per resume and then waits again.
    for (;;) {
        turnLog().push_back(role.id);
        co_await core::sleepUntil(bf, role, battle::conf::timeMax);
    }
}

}  // namespace support
