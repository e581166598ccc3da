// A won campaign battle with the packaged tables, from the server's acceptance of the report to
// the list the player goes on with: the main scene comes in, the star popup lights the new star,
// the result plays its stages, and its closing tap opens the point list with the new point's
// reveal. Over the fake host (and a co-op win alike), and over loopback against the stand-in game
// server with the battle's start and report on the wire.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/pve.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "common/db.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/campaignHooks.h"
#include "scene/effectPanel.h"
#include "scene/kit.h"
#include "scene/popupScreens.h"
#include "scene/pveJudgeResult.h"
#include "scene/pveResult.h"
#include "sceneManagerFixture.h"
#include "support/battle_player.h"
#include "support/client_units.h"
#include "support/game_server.h"
#include "support/pump.h"

namespace {

namespace core = common::system::core;
namespace sceneManager = scene::sceneManager;
namespace SceneType = scene::sceneManager::SceneType;
namespace result = scene::pveResult;
namespace judge = scene::pveJudgeResult;
namespace ui = platform::engine::ui;
using logic::userdata::data;

Json envelope(const std::string& name, const Json& parameters) {
    return {{"functionName", name}, {"parameters", parameters}};
}

void deliver(const std::string& name, const Json& parameters) {
    core::L_onRPC(envelope(name, parameters).dump(), platform::host::Origin::server);
}

std::int64_t chapterOf(std::int64_t point) {
    return common::template_::gamedata::row("battlePoint", point)->integer("groupId");
}

// The server's acceptance of a first clear of point 2: gold, experience, a badge and an item
// dropped, one role, and the star lists given.
Json firstClearOfPoint2(const Json& finishStarList, const Json& newStarList) {
    const Json info = {{"pveId", 2},
                       {"result", 1},
                       {"gold", 120},
                       {"activeExp", 700},
                       {"itemList", Json::array({{{"id", 1001}}})},
                       {"giftList", Json::array({{{"id", 22}, {"num", 2}}})}};
    return Json::array({info, true, nullptr, 0, 30,
                        Json::array({{{"name", "甲"}, {"charId", 11}, {"dear", 60}}}),
                        finishStarList, newStarList});
}

class Campaign : public support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        support::startClientUnits(writable);
        if (HasFatalFailure()) return;
        battle::core::setBattleView(
            [this](const std::shared_ptr<battle::core::battleField>& bf) { shown = bf; });
        data().UserInfo.setActiveExp(800);  // the gain included, as the server sends it
    }

    // The star popup's reveals, then its closing touch; answers the texts of the first reveal
    // (its condition text, its bonus text) and the stars lit then.
    struct Reveal {
        std::string condition, bonus;
        std::string lit;
        bool badge = false;  // the bonus shows a badge cell
    };
    Reveal throughThePopup() {
        Reveal first;
        const auto at = [](const char* path) {
            return scene::kit::need(judge::state().widget, path);
        };
        for (int i = 0; i < 600 && !judge::state().mayClose; ++i) {
            frames(1);
            if (first.condition.empty() && at("condition")->isVisible()) {
                first.condition = at("condition/text")->text();
                first.bonus = at("bonus/text")->text();
                first.badge = at("bonus/badge")->isVisible();
                for (const auto& star : judge::state().stars)
                    first.lit += scene::tool::findChild(star, "img")->isVisible() ? '1' : '0';
            }
        }
        EXPECT_TRUE(judge::state().mayClose);
        ui::testing::tap(*scene::kit::need(judge::state().widget, "layout"));
        return first;
    }

    // Taps through every stage of the result (closing a celebration and the first-clear popup as
    // they come up) until it closes; answers the stages it went through, in order.
    std::vector<int> throughTheResult() {
        std::vector<int> met;
        for (int i = 0; i < 3000 && result::isOpen(); ++i) {
            frames(3);
            if (!result::isOpen()) break;
            if (met.empty() || met.back() != result::state().stage)
                met.push_back(result::state().stage);
            if (scene::effectPanel::layer()) {
                if (scene::effectPanel::tapGateOpen()) {
                    ui::testing::press(platform::engine::Vec2{320, 480});
                    ui::testing::release();
                }
            } else if (const auto* popup = result::rewardAlert()) {
                ui::testing::tap(*scene::kit::need(*popup, "bg/ok_btn"));
            } else if (result::state().started) {
                ui::testing::tap(*result::state().this_);
            }
        }
        return met;
    }

    // Frames until the point list is built; answers whether it held its newest point back for
    // the reveal at that frame.
    bool pointListHeldItsNewestPoint() {
        for (int i = 0; i < 600 && !scene::battleChapter::isOpen(); ++i) frames(1);
        EXPECT_TRUE(scene::battleChapter::isOpen());
        return scene::battleChapter::state().holding;
    }
    // The reveal then plays: the arrival image comes over the newest point and goes, and the
    // point is let go.
    void theRevealPlays() {
        bool arrived = false;
        for (int i = 0; i < 240 && !arrived; ++i) {
            frames(1);
            arrived = scene::battleChapter::state().arrival != nullptr;
        }
        EXPECT_TRUE(arrived);
        advance(2);
        EXPECT_FALSE(scene::battleChapter::state().arrival);
        EXPECT_FALSE(scene::battleChapter::state().holding);
    }

    std::shared_ptr<battle::core::battleField> shown;
};

// ---- Over the fake host -------------------------------------------------------------------------

class pveResult_endToEnd : public Campaign {};

TEST_F(pveResult_endToEnd, theAcceptedReportLeadsThroughThePopupAndTheResultToThePointList) {
    deliver("onNewPveBattleSucceed", Json::array({support::demoStartRecord(2), false, false, 0}));
    frames(1);
    ASSERT_TRUE(shown);
    ASSERT_EQ(support::playBattle(*shown).end, "missionCompleted");
    battle::core::onLeaveScene(*shown);

    // The first condition fulfilled earlier, the second now.
    deliver("onBattleEndSucceed", firstClearOfPoint2(Json::array({1, 1}), Json::array({1})));
    advance(1.1);
    ASSERT_EQ(sceneManager::currentScene(), SceneType::mainScene);
    for (int i = 0; i < 120 && !judge::isOpen(); ++i) frames(1);
    ASSERT_TRUE(judge::isOpen());
    EXPECT_FALSE(result::isOpen());
    EXPECT_EQ(data().pveJudge[2], "11");
    const Reveal reveal = throughThePopup();
    EXPECT_EQ(reveal.lit, "111");
    EXPECT_EQ(reveal.condition, "水属性元素连线10次");
    EXPECT_TRUE(reveal.badge);
    EXPECT_EQ(reveal.bonus,
              common::template_::gamedata::row("badge", 1001)->text("name"));
    ASSERT_TRUE(result::isOpen());
    EXPECT_EQ(result::state().record.dearAdd, 30);
    EXPECT_EQ(result::state().record.roles.size(), 1u);

    throughTheResult();
    ASSERT_FALSE(result::isOpen());
    EXPECT_EQ(result::state().stage, result::kStageClosing);
    EXPECT_TRUE(scene::battlequest::isOpen());
    // The next point lies in the same chapter: its point list, with the new point's reveal.
    EXPECT_TRUE(pointListHeldItsNewestPoint());
    EXPECT_EQ(scene::battleChapter::fields().groupId, chapterOf(2));
    theRevealPlays();
}

TEST_F(pveResult_endToEnd, aCoopWinOpensTheResultAtOnceWithoutTheStarPopup) {
    data().pveJudge[2] = "00";
    deliver("onEndCoupePveBattleSucceed",
            Json::array({{{"pveId", 2}, {"result", 1}, {"gold", 50}}, true, 0}));
    for (int i = 0; i < 120 && !result::isOpen(); ++i) frames(1);
    ASSERT_EQ(sceneManager::currentScene(), SceneType::mainScene);
    ASSERT_TRUE(result::isOpen());
    EXPECT_FALSE(judge::isOpen());
    EXPECT_EQ(data().pveJudge[2], "00");
    EXPECT_EQ(result::state().record.pveId, 2);
    EXPECT_EQ(result::state().record.dearAdd, 25);
    EXPECT_TRUE(result::state().record.roles.empty());

    const std::vector<int> met = throughTheResult();
    EXPECT_EQ(met.back(), result::kStageWait);
    ASSERT_FALSE(result::isOpen());
    EXPECT_TRUE(pointListHeldItsNewestPoint());
    EXPECT_EQ(scene::battleChapter::fields().groupId, chapterOf(2));
}

// ---- Over loopback ------------------------------------------------------------------------------

const std::string kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

class pveResult_loopback : public Campaign {
protected:
    void SetUp() override {
        Campaign::SetUp();
        platform::host::installLinuxBackend();
        ASSERT_TRUE(platform::host::setCipherKey(kKey));
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    std::vector<Json> receivedOf(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& r : server.received())
            if (r.envelope.value("functionName", "") == name) out.push_back(r.envelope);
        return out;
    }
    support::GameServerStandIn server{kKey};
};

TEST_F(pveResult_loopback, theServersAcceptanceLeadsThroughEveryStageToThePointList) {
    // The first condition fulfilled for the first time.
    server.answer("endPveBattle", {envelope("onBattleEndSucceed",
                                            firstClearOfPoint2(Json::array({1, 0}),
                                                               Json::array({0})))});
    // Note when the acceptance arrives, keeping the handler's work.
    bool accepted = false;
    const core::Handler handler = *core::listener("onBattleEndSucceed");
    core::regListner("onBattleEndSucceed", [&accepted, handler](const std::vector<Json>& args) {
        accepted = true;
        handler(args);
    });

    server.send(envelope("onNewPveBattleSucceed",
                         Json::array({support::demoStartRecord(2), false, false, 0})));
    ASSERT_TRUE(support::pumpUntil([&] { return shown != nullptr; }));
    ASSERT_EQ(support::playBattle(*shown).end, "missionCompleted");
    battle::core::onLeaveScene(*shown);
    ASSERT_TRUE(support::pumpUntil([&] { return accepted; }));
    const auto reports = receivedOf("endPveBattle");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(server.received().back().mode, 1) << "the report goes enciphered";

    // One second later the hub, then the popup.
    advance(0.9);
    EXPECT_NE(sceneManager::currentScene(), SceneType::mainScene);
    advance(0.2);
    ASSERT_EQ(sceneManager::currentScene(), SceneType::mainScene);
    for (int i = 0; i < 120 && !judge::isOpen(); ++i) frames(1);
    ASSERT_TRUE(judge::isOpen());
    EXPECT_FALSE(result::isOpen());
    EXPECT_EQ(data().pveJudge[2], "10");
    const Reveal reveal = throughThePopup();
    EXPECT_EQ(reveal.lit, "110");
    EXPECT_EQ(reveal.condition, "总伤害5000点");
    EXPECT_EQ(reveal.bonus, "600金币");
    ASSERT_TRUE(result::isOpen());

    const std::vector<int> met = throughTheResult();
    EXPECT_EQ(met, (std::vector<int>{result::kStageGold, result::kStageExp, result::kStageRoles,
                                     result::kStageDrops, result::kStageReward,
                                     result::kStageWait}));
    ASSERT_FALSE(result::isOpen());
    EXPECT_TRUE(pointListHeldItsNewestPoint());
    EXPECT_EQ(scene::battleChapter::fields().groupId, chapterOf(2));
    theRevealPlays();
    // The badge dropped is kept as obtained.
    EXPECT_EQ(logic::db::query(logic::db::fDB(), "SELECT tid FROM BadgeGot").rows.size(), 1u);
}

}  // namespace
