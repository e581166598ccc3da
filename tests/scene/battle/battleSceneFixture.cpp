#include "scene/battle/battleSceneFixture.h"

#include "battle/battleTables.h"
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

std::shared_ptr<battle::core::battleField> BattleSceneFixture::battle(Json privateRecord) {
    bf = makeBattle(sideOf({badgeEntry(1, 1, 100), badgeEntry(2, 2, 100)}),
                    sideOf({monsterEntry(2001, 50), monsterEntry(2002, 50)}), true);
    if (bf) bf->private_ = std::move(privateRecord);
    return bf;
}

void BattleSceneFixture::show(const std::shared_ptr<battle::core::battleField>& shown) {
    battle::scene::state().bf = shown;
    scene::sceneManager::change(scene::sceneManager::SceneType::tvbattleScene);
    frames(1);
}

}  // namespace support
