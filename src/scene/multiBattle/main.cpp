#include "scene/multiBattle/main.h"
#include "platform/resets.h"

namespace scene::multiBattle::main {
namespace {

namespace mb = logic::multiBattle;

Json mapOf(const std::map<std::int64_t, std::int64_t>& counts) {
    Json out = Json::object();
    for (const auto& [id, count] : counts) out[std::to_string(id)] = count;
    return out;
}

}  // namespace

stubModule::Log& log() {
    static stubModule::Log l;
    return l;
}

std::optional<std::pair<std::int64_t, std::int64_t>>& autoMovePos() {
    static std::optional<std::pair<std::int64_t, std::int64_t>> target;
    return target;
}

sceneManager::SceneModule sceneModule() {
    sceneManager::SceneModule module = stubModule::make("scene/multiBattle/main", log(),
                                                        stubModule::kLifecycle);
    module.enterTransitionFinish = [] {
        log().calls.push_back("enterTransitionFinish");
        sceneManager::runAfterLoadingEnd(sceneManager::SceneType::multiBattleScene);
    };
    return module;
}

void onEnterMultiBattleRoomSucceed(const mb::Room& room) {
    stubModule::record(log(), "onEnterMultiBattleRoomSucceed", {mb::toJson(room)});
}
void onUserEnterMultiBattleRoom(const mb::Player& player) {
    stubModule::record(log(), "onUserEnterMultiBattleRoom", {mb::toJson(player)});
}
void onExitMultiBattleSucceed(bool flag) {
    stubModule::record(log(), "onExitMultiBattleSucceed", {flag});
}
void onUserExitMultiBattle(const mb::Player& player) {
    stubModule::record(log(), "onUserExitMultiBattle", {mb::toJson(player)});
}
void onMultiBattleMoveSucceed(std::int64_t x, std::int64_t y, std::int64_t state) {
    stubModule::record(log(), "onMultiBattleMoveSucceed", {x, y, state});
}
void onMultiBattleUserMove(std::int64_t charId, std::int64_t x, std::int64_t y,
                           std::int64_t state) {
    stubModule::record(log(), "onMultiBattleUserMove", {charId, x, y, state});
}
void onChangePlayerState(std::int64_t charId, std::int64_t state) {
    stubModule::record(log(), "onChangePlayerState", {charId, state});
}
void onMultiBattleChestOpen(std::int64_t charId, std::int64_t chestId,
                            const std::map<std::int64_t, std::int64_t>& itemMap) {
    stubModule::record(log(), "onMultiBattleChestOpen", {charId, chestId, mapOf(itemMap)});
}
void onMultiBattleMonsterKilledChange(const std::map<std::int64_t, std::int64_t>& monsterMap) {
    stubModule::record(log(), "onMultiBattleMonsterKilledChange", {mapOf(monsterMap)});
}
void onMultiBattleBossFound(std::int64_t bossId) {
    stubModule::record(log(), "onMultiBattleBossFound", {bossId});
}
void onMultiBattleBossRun(std::int64_t bossId, std::int64_t posX, std::int64_t posY) {
    stubModule::record(log(), "onMultiBattleBossRun", {bossId, posX, posY});
}
void onMultiBattleBossKilled(std::int64_t bossId) {
    stubModule::record(log(), "onMultiBattleBossKilled", {bossId});
}
void onMultiBattlePlayerDead(const mb::Player& player) {
    stubModule::record(log(), "onMultiBattlePlayerDead", {mb::toJson(player)});
}
void onMultiBattlePlayerReborn(const mb::Player& player) {
    stubModule::record(log(), "onMultiBattlePlayerReborn", {mb::toJson(player)});
}
void onMultiBattleChat(const Json& line) { stubModule::record(log(), "onMultiBattleChat", {line}); }
void onMultiBattleTeamList(const Json& teams) {
    stubModule::record(log(), "onMultiBattleTeamList", {teams});
}
void onMultiBattleBuySucceed(const mb::Buff& buff) {
    stubModule::record(log(), "onMultiBattleBuySucceed",
                       {Json{{"templateId", buff.templateId}, {"endTime", buff.endTime}}});
}
void onEndMultiBattleFight(const mb::Room& room, std::optional<bool> isDead) {
    stubModule::record(log(), "onEndMultiBattleFight",
                       {mb::toJson(room), isDead ? Json(*isDead) : Json()});
}
void onEndMultiBattle(const Json& result) {
    stubModule::record(log(), "onEndMultiBattle", {result});
}
void backToRoom(bool isDead, bool effect) {
    stubModule::record(log(), "backToRoom", {isDead, effect});
}

void reset() {
    log() = {};
    autoMovePos().reset();
}

TAVO_RESET(reset);

}  // namespace scene::multiBattle::main
