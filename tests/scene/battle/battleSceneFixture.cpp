/*
 * Makes battle records with the battle rules and brings them up in the battle scene. SetUp
 * installs the tables and switches to the black scene; battle() or arena() then builds a record
 * and keeps it in `bf`, and show() hands a record to the scene's state before changing scenes.
 * TearDown drops the record before the base fixture is taken down.
 */
#include "scene/battle/battleSceneFixture.h"

#include "battle/arenaFixture.h"
#include "battle/battleTables.h"
#include "battle/pvp.h"
#include "battle/coreFixture.h"
#include "scene/battle/scene.h"
#include "client/globals.h"
#include "scene/sceneManager.h"

namespace support {

void BattleSceneFixture::SetUp() {
    ToolFixture::SetUp();
    installBattleTables();
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(1);
}

void BattleSceneFixture::TearDown() {
    bf.reset();
    ToolFixture::TearDown();
}

std::shared_ptr<battle::core::battleField> BattleSceneFixture::battle() {
    bf = makeBattle(sideOf({badgeEntry(1, 1, 100), badgeEntry(2, 2, 100)}),
                    sideOf({monsterEntry(2001, 50), monsterEntry(2002, 50)}), true);
    return bf;
}

std::shared_ptr<battle::core::battleField> BattleSceneFixture::arena(const Json& me,
                                                                     const Json& rival) {
    // The player records are stored before the start.
    battle::pvp::team1() = me;
    battle::pvp::team2() = rival;
    bf = battle::pvp::startPvpBattle(
        arenaStart(sideRecord({badgeRecord(1, 1, 100), badgeRecord(2, 2, 100)}),
                   sideRecord({badgeRecord(11, 1, 100), badgeRecord(12, 2, 100)})),
        true);
    return bf;
}

void BattleSceneFixture::show(const std::shared_ptr<battle::core::battleField>& shown) {
    // Set before the change, so the scene finds its record when it comes up.
    battle::scene::state().bf = shown;
    scene::sceneManager::change(scene::sceneManager::SceneType::tvbattleScene);
    frames(1);
}

}  // namespace support
