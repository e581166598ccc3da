// A co-op battle with its host on the real battle screen (played by the unattended player) and
// its guest on the headless scene stand-in, joined by the fake relay whose delays make the
// partner's moves land while the host's screen is still animating. Packaged tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/conf.h"
#include "battle/core.h"
#include "battle/pk.h"
#include "battle/pve.h"
#include "battle/scene.h"
#include "battle/sceneChat.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "logic/db.h"
#include "platform/engine/director.h"
#include "scene/campaignHooks.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "startup/autoplay.h"
#include "support/battle_player.h"
#include "support/fake_relay.h"
#include "support/fresh_platform.h"
#include "support/scene_stand_in.h"

namespace {

namespace core = common::system::core;
namespace bscene = battle::scene;
namespace pve = battle::pve;

constexpr int64_t kHost = 501;
constexpr int64_t kGuest = 502;

// The campaign demo's badges and sequence in the co-op start record's fields.
Json coupeRecord(int64_t pveId) {
    Json demo = support::demoStartRecord(pveId);
    return Json{{"pveId", pveId},      {"randomList", demo["battleRandomQue"]},
                {"badgeList", demo["badge"]}, {"master", nullptr},
                {"invite", nullptr},   {"masterId", kHost},
                {"guide", false}};
}

class battleScene_endToEnd : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        ASSERT_TRUE(logic::db::startDatabases());
        core::setIsClient(true);
        core::setRunningLogFolder(writable);
        core::load();
        scene::popupScreens::install();
        scene::campaignHooks::install();
        ASSERT_TRUE(handler::all::load({}));
    }
    void TearDown() override {
        if (collector) platform::engine::Director::instance().scheduler().unschedule(collector);
        guest.reset();
        relay.reset();
        pve::reset();
        FreshPlatform::TearDown();
    }

    std::unique_ptr<support::FakeRelay> relay;
    std::unique_ptr<support::SceneStandIn> guest;
    platform::engine::TimerHandle collector = 0;
};

TEST_F(battleScene_endToEnd, aCoopHostOnTheScreenAndAGuestHeadlessPlayTheSameBattle) {
    const Json record = coupeRecord(2);
    auto hostBattle = pve::startCoupePveBattle(record, Json::array({0, 0}), {kHost, kGuest}, true);
    auto guestBattle =
        pve::startCoupePveBattle(record, Json::array({0, 0}), {kGuest, kHost}, false);
    ASSERT_TRUE(hostBattle && guestBattle);

    support::SceneStandIn::Hooks hooks;
    bool chatted = false;
    hooks.localPlayer = [&chatted](support::SceneStandIn& scene,
                                   const battle::view::ViewCommand& command) {
        const battle::view::Kind kind = battle::view::kindOf(command);
        if (kind != battle::view::Kind::waitAllAction && kind != battle::view::Kind::waitForSwap)
            return;
        scene.later(1, [&scene, &chatted] {
            if (!scene.waitFlag()) return;
            if (!chatted) {
                chatted = true;
                battle::core::battleAction line;
                line.type = battle::conf::code(battle::conf::UserAction::message);
                line.charId = kGuest;
                line.charName = "乙";
                line.content = "加油";
                scene.submit(line);
            }
            scene.submit(support::bestLink(scene.bf()));
        });
    };
    hooks.countdownEnd = [](support::SceneStandIn& scene, int64_t teamId) {
        scene.bf().turnTimeout(scene.bf(), teamId);
    };
    guest = std::make_unique<support::SceneStandIn>(guestBattle, std::move(hooks));

    relay = std::make_unique<support::FakeRelay>(support::FakeRelay::coop());
    int midAnimation = 0, disagreements = 0;
    relay->join(kHost, [&](const std::vector<Json>& args) {
        if (args.at(0) == Json(kGuest)) {
            if (!bscene::state().waitFlag) ++midAnimation;
        }
        pve::onPushCoupeAction(*hostBattle, args.at(0), args.at(1));
        // Where the partner's move was taken, the screen stood at the wait for it.
        if (bscene::state().this_ &&
            battle::pk::waitsForMoveOf(*hostBattle, 1) && !bscene::state().waitFlag)
            ++disagreements;
    });
    relay->join(kGuest, [&](const std::vector<Json>& args) {
        pve::onPushCoupeAction(*guestBattle, args.at(0), args.at(1));
    });
    relay->attach(*guest, kGuest);
    // The screen's sends are collected after each frame.
    collector = platform::engine::Director::instance().scheduler().schedule(
        [this](double) {
            if (relay) relay->collect(kHost);
        },
        0);
    relay->delay = [](const support::FakeRelay::Delivery& d) {
        return d.from == d.to ? 0.0 : 0.7;
    };
    autoplay::start(true);
    guest->start();

    bool shown = false, hostLeft = false, bubble = false;
    for (double t = 0; t < 900 && !(hostLeft && guest->left()); t += 0.1) {
        advance(0.1);
        const bool onScreen = scene::sceneManager::currentScene() ==
                              scene::sceneManager::SceneType::tvbattleScene;
        shown = shown || onScreen;
        hostLeft = hostLeft || (shown && !onScreen);
        if (onScreen && bscene::chatState().chatRenderList.count(kGuest)) bubble = true;
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hostLeft) << "the host's battle ends and leaves its screen";
    EXPECT_TRUE(guest->left());
    EXPECT_EQ(support::sharedPlayList(hostBattle->play),
              support::sharedPlayList(guestBattle->play));
    EXPECT_FALSE(relay->sentBy(kHost, "sendCoupePveAction").empty()) << "the screen's own moves";
    EXPECT_FALSE(relay->sentBy(kGuest, "sendCoupePveAction").empty());
    EXPECT_TRUE(hostBattle->netActionQueue.empty());
    EXPECT_EQ(hostBattle->status, guestBattle->status);
    EXPECT_GT(midAnimation, 0) << "partner moves landed while the screen was animating";
    EXPECT_EQ(disagreements, 0);
    EXPECT_TRUE(bubble) << "the guest's chat line shows as its bubble on the host's screen";
}

}  // namespace
