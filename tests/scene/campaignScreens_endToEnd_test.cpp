// The campaign end to end over loopback, as the test account plays it: from the hub's battle tab
// through the chapter and point lists, team confirmation, the loading scene and the battle on
// auto play, to the star popup, the result's stages and the new chapter's arrival; then what the
// lists do with the server's pushes while they show, and what the closed screens left behind. A
// battle given up returns to the chapter list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/pve.h"
#include "scene/battle/scene.h"
#include "common/db.h"
#include "scene/alert.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/effectPanel.h"
#include "scene/friendChoose.h"
#include "scene/friendadd.h"
#include "scene/loading.h"
#include "scene/pveJudgeResult.h"
#include "scene/pveResult.h"
#include "scene/teamConfirm.h"
#include "scene/tool.h"
#include "logic/interface.h"
#include "loopbackHubFixture.h"

namespace {

using namespace loopbackHub;
namespace chapters = scene::battlequest;
namespace pointList = scene::battleChapter;
namespace judge = scene::pveJudgeResult;
namespace result = scene::pveResult;
namespace helpers = scene::friendChoose;
using platform::engine::NodePtr;

class campaignScreens_endToEnd : public LoopbackHub {
protected:
    static NodePtr battleTab() {
        const auto* tab = hub::state().bottomWidget.at("bottom_panel/touch_layout");
        return tab ? tab->obj : nullptr;
    }
    static NodePtr chapterEntry(std::int64_t id) {
        for (const chapters::MainEntry& entry : chapters::state().mainList)
            if (entry.data.id() == id) return entry.obj;
        return nullptr;
    }
    static NodePtr pointEntry(std::int64_t id) {
        for (const pointList::Entry& entry : pointList::state().btnList)
            if (entry.data.id() == id) return entry.obj;
        return nullptr;
    }
    // The chapters listed, newest first, each with its new mark ("2 new", "1").
    static std::vector<std::string> chaptersShown() {
        std::vector<std::string> out;
        for (const chapters::MainEntry& entry : chapters::state().mainList)
            out.push_back(std::to_string(entry.data.id()) + (entry.newFlag ? " new" : ""));
        return out;
    }
    static std::vector<std::string> pointsShown() {
        std::vector<std::string> out;
        for (const pointList::Entry& entry : pointList::state().btnList)
            out.push_back(std::to_string(entry.data.id()) + (entry.newFlag ? " new" : ""));
        return out;
    }
    static NodePtr menuControl(const char* path) {
        const auto* node = battle::scene::state().widgetSetting.at(path);
        return node ? node->obj : nullptr;
    }
    // From the hub's battle tab by the chapter list to chapter 1's settled point list.
    void openChapterOne() {
    ASSERT_TRUE(touch(battleTab));
    ASSERT_TRUE(run([] { return chapters::isOpen() && !chapters::state().mainList.empty(); }, 5));
    settle(1);
    ASSERT_TRUE(touch([] { return chapterEntry(1); }));
    ASSERT_TRUE(run([] { return pointList::isOpen() && !pointList::state().btnList.empty(); }, 5));
    settle(1);
    }
    // The battle menu's end, confirmed, until the server has the report.
    void giveUpTheBattle() {
        ASSERT_TRUE(touch([] { return battleControl("mian_btn"); }, 30)) << battleSummary();
        ASSERT_TRUE(touch([] { return menuControl("panel/end_button"); }));
        ASSERT_TRUE(touch([] {
            return scene::alert::this_()
                       ? scene::kit::need(scene::alert::widget(), "alert_bg/ok_btn")
                       : nullptr;
        }));
        ASSERT_TRUE(run([&] { return server.hasReceived("endPveBattle"); }, 60))
            << "no report: " << battleSummary();
    }
    static NodePtr beginButton() {
        const auto* begin = scene::teamConfirm::state().widget.at("bottom_bar/begin");
        return begin ? begin->obj : nullptr;
    }
    static NodePtr tabButton(const char* name) {
        const auto* node = hub::state().tabWidget.at(std::string("container/") + name);
        return node ? node->obj : nullptr;
    }
    static NodePtr limitedEntry(std::int64_t id) {
        for (const chapters::LimitedEntry& entry : chapters::state().limitedList)
            if (entry.data.id() == id) return entry.obj;
        return nullptr;
    }
    // The chapters carrying the special mark, by id.
    static std::string specialMarks() {
        std::string out;
        for (const chapters::MainEntry& entry : chapters::state().mainList)
            if (entry.specialFlag)
                out += (out.empty() ? "" : ",") + std::to_string(entry.data.id());
        return out;
    }
    static Json envelope(const std::string& name, Json parameters) {
        return Json{{"functionName", name}, {"parameters", std::move(parameters)}};
    }
    // Notes each arrival of the server message, keeping the handler's work.
    void noteArrivals(const std::string& name, std::vector<Json>& into) {
        const core::Handler handler = *core::listener(name);
        core::regListner(name, [&into, handler](const std::vector<Json>& args) {
            into.push_back(Json(args));
            handler(args);
        });
    }
    // The star popup's reveals to their end, then its closing touch; answers the stars lit when
    // the last one had come.
    std::string throughThePopup() {
        EXPECT_TRUE(run([] { return judge::state().mayClose; }, 30));
        std::string lit;
        for (const auto& star : judge::state().stars)
            lit += scene::tool::findChild(star, "img")->isVisible() ? '1' : '0';
        picture("starPopup");
        ui::testing::tap(*scene::kit::need(judge::state().widget, "layout"));
        return lit;
    }
    // Taps through every stage of the result (closing the celebration and the first-clear popup
    // as they come up) until it closes: the stages met in order, and the first-clear popup's
    // cell labels.
    struct ResultRun {
        std::vector<int> stages;
        std::vector<std::string> rewards;
    };
    ResultRun throughTheResult() {
        ResultRun met;
        for (int i = 0; i < 3000 && result::isOpen(); ++i) {
            settle(0.1);
            if (!result::isOpen()) break;
            if (met.stages.empty() || met.stages.back() != result::state().stage) {
                met.stages.push_back(result::state().stage);
                if (result::state().stage == result::kStageWait) picture("result-stage5");
            }
            if (scene::effectPanel::layer()) {
                if (scene::effectPanel::tapGateOpen()) {
                    ui::testing::press(platform::engine::Vec2{320, 480});
                    ui::testing::release();
                }
            } else if (const auto* popup = result::rewardAlert()) {
                if (met.rewards.empty()) {
                    const NodePtr list = scene::kit::need(*popup, "bg/list");
                    for (int k = 1;; ++k) {
                        const NodePtr cell =
                            scene::tool::findChild(list, "reward_" + std::to_string(k));
                        if (!cell) break;
                        met.rewards.push_back(scene::tool::findChild(cell, "label")->text());
                    }
                }
                ui::testing::tap(*scene::kit::need(*popup, "bg/ok_btn"));
            } else if (result::state().started) {
                ui::testing::tap(*result::state().this_);
            }
        }
        return met;
    }
};

TEST_F(campaignScreens_endToEnd, theNextPointIsPlayedOnAutoAndItsClearBringsTheNextChapter) {
    // The battle tab: the chapter list, chapter 1 (holding the next point) new.
    ASSERT_TRUE(touch(battleTab));
    ASSERT_TRUE(run([] { return chapters::isOpen() && !chapters::state().mainList.empty(); }, 5));
    EXPECT_EQ(chaptersShown(), (std::vector<std::string>{"1 new"}));
    settle(1);
    picture("chapterList-before");

    // Chapter 1: its points, newest first, the next one new.
    ASSERT_TRUE(touch([] { return chapterEntry(1); }));
    ASSERT_TRUE(run([] { return pointList::isOpen() && !pointList::state().btnList.empty(); }, 5));
    EXPECT_EQ(pointsShown(), (std::vector<std::string>{"3 new", "2", "1"}));
    settle(1);
    picture("pointList");

    // Point 3: team confirmation, whose start asks for the battle with the main team.
    ASSERT_TRUE(touch([] { return pointEntry(3); }));
    ASSERT_TRUE(run([] { return scene::teamConfirm::state().open; }, 5));
    EXPECT_EQ(scene::teamConfirm::state().questId, 3);
    ASSERT_TRUE(touch(beginButton));
    ASSERT_TRUE(run([&] { return server.hasReceived("newPveBattle"); }, 5));
    const Json asked = receivedOf("newPveBattle").back()["parameters"];
    EXPECT_EQ(asked, Json::array({3, data().mainTeamId}));

    // The loading scene, then the battle scene; auto play wins it.
    ASSERT_TRUE(run(
        [] { return scene::sceneManager::currentScene() == SceneType::battleLoadingScene; }, 5));
    ASSERT_TRUE(run([] { return battle::scene::state().bf != nullptr; }, 5));
    fixTheLinks(*battle::scene::state().bf);
    ASSERT_TRUE(run([] { return battle::scene::state().this_ != nullptr; }, 30));
    std::vector<Json> accepted;
    noteArrivals("onBattleEndSucceed", accepted);
    ASSERT_TRUE(touch([] { return battleControl("auto_btn"); }, 30));
    ASSERT_TRUE(run([&] { return server.hasReceived("endPveBattle"); }, 900))
        << "the battle never ended: " << battleSummary();
    const auto reports = receivedOf("endPveBattle");
    ASSERT_EQ(reports.size(), 1u);
    const Json report = reports[0]["parameters"][0];
    EXPECT_EQ(report["result"], 1) << "auto play wins point 3";

    // One second after the server's acceptance, the hub.
    ASSERT_TRUE(run([&] { return !accepted.empty(); }, 5));
    const Json answer = accepted.front();
    settle(0.85);
    EXPECT_NE(scene::sceneManager::currentScene(), SceneType::mainScene);
    ASSERT_TRUE(run([] { return scene::sceneManager::currentScene() == SceneType::mainScene; },
                    0.4));

    // The star popup lights the stars the report earned for the first time, and keeps them.
    ASSERT_TRUE(run([] { return judge::isOpen(); }, 5));
    std::string stars = "1";  // the clear's own star
    for (const Json& star : answer[6]) stars += star == Json(1) ? '1' : '0';
    EXPECT_EQ(data().pveJudge[3], stars.substr(1));
    EXPECT_EQ(book.battleStanding(testAccount())["pveJudge"]["3"], stars.substr(1));
    EXPECT_FALSE(answer[7].empty()) << "the demo team earns a star at point 3";
    // The popup counts stars: the lit ones come first, whichever conditions they stand for.
    const auto held = static_cast<std::size_t>(std::count(stars.begin(), stars.end(), '1'));
    EXPECT_EQ(throughThePopup(), std::string(held, '1') + std::string(stars.size() - held, '0'));

    // The result: the report's gold, the bar, the role card, the drops, the first-clear reward.
    ASSERT_TRUE(run([] { return result::isOpen(); }, 5));
    EXPECT_EQ(result::state().record.gold, report["gold"].get<std::int64_t>());
    ASSERT_EQ(result::state().record.roles.size(), 1u);
    EXPECT_EQ(result::state().record.roles[0].dear, 65);
    // The drops are the report's.
    const result::Record shown = result::state().record;
    EXPECT_EQ(shown.gifts.size(), report["giftList"].size());
    EXPECT_EQ(shown.fragments.size(), report["fragmentList"].size());
    EXPECT_EQ(shown.equips.size(), report["equipList"].size());
    EXPECT_GT(shown.dropCount(), 0u);
    const ResultRun met = throughTheResult();
    EXPECT_EQ(met.stages, (std::vector<int>{result::kStageGold, result::kStageExp,
                                            result::kStageRoles, result::kStageDrops,
                                            result::kStageReward, result::kStageWait}));
    EXPECT_EQ(met.rewards, (std::vector<std::string>{"x1", "x1500", "x2"}));
    // The badges among the drops (none in this battle) are kept as obtained.
    EXPECT_EQ(logic::db::query(logic::db::fDB(), "SELECT tid FROM BadgeGot").rows.size(),
              report["itemList"].size());

    // The closing tap: the chapter list, chapter 2 arriving on top, new, chapter 1 cleared.
    ASSERT_FALSE(result::isOpen());
    ASSERT_TRUE(run([] { return chapters::isOpen() && !chapters::state().mainList.empty(); }, 5));
    EXPECT_EQ(chaptersShown(), (std::vector<std::string>{"2 new", "1"}));
    EXPECT_TRUE(chapters::state().holding);
    ASSERT_TRUE(run([] { return chapters::state().arrival != nullptr; }, 5));
    picture("chapterList-arrival");
    ASSERT_TRUE(run([] { return !chapters::state().arrival && !chapters::state().holding; }, 5));
    picture("chapterList-after");
    EXPECT_EQ(data().UserInfo.pvePointClear(), 3);
    EXPECT_EQ(character()["pvePointClear"], 3);

    // A special record pushed while the list shows marks chapter 2 (group 2), not chapter 1.
    const auto nowMs = static_cast<std::int64_t>(core::getSyncedTime() * 1000);
    server.send(envelope("onGetPveSpecialInfo",
                         Json::array({{{"zodiac", 2},
                                       {"expireTime", nowMs + 3600 * 1000},
                                       {"point", Json::object()}}})),
                1);
    ASSERT_TRUE(run([] { return specialMarks() == "2"; }, 5)) << specialMarks();

    // Chapter 2 lists point 4, new.
    ASSERT_TRUE(touch([] { return chapterEntry(2); }));
    ASSERT_TRUE(run([] { return pointList::isOpen() && !pointList::state().btnList.empty(); }, 5));
    EXPECT_EQ(pointsShown(), (std::vector<std::string>{"4 new"}));
    // The back-key stack holds the two lists' handlers and nothing of the screens closed on the
    // way (team confirmation, the battle, the popup, the result).
    EXPECT_EQ(scene::backList::_list().size(), 2u);

    // Home again by the back key: the closed screens gave back their timers, listeners and back
    // handlers (the lists' own ran with the key).
    backHome();
    expectNothingLeftBehind(0);
}

TEST_F(campaignScreens_endToEnd, aKeyChapterBoughtFromTheLimitedTabOpensItsPoints) {
    ASSERT_TRUE(touch(battleTab));
    ASSERT_TRUE(run([] { return chapters::isOpen(); }, 5));
    settle(1);
    ASSERT_TRUE(touch([] { return tabButton("btn_fam"); }));
    ASSERT_TRUE(run([] { return chapters::isOpen() && !chapters::state().mainLineShown &&
                                limitedEntry(1001); }, 5));
    settle(1);
    picture("limitedList");
    ASSERT_TRUE(touch([] { return limitedEntry(1001); }));
    ASSERT_TRUE(run([] { return scene::alert::this_() != nullptr; }, 5)) << "no purchase offer";
    ASSERT_TRUE(touch([] { return scene::kit::need(scene::alert::widget(), "alert_bg/ok_btn"); }));
    ASSERT_TRUE(run([&] { return server.hasReceived("buyPveChapter"); }, 5));
    EXPECT_EQ(receivedOf("buyPveChapter").back()["parameters"], Json::array({1001}));
    ASSERT_TRUE(run([] { return pointList::isOpen() && !pointList::state().btnList.empty(); }, 5));
    EXPECT_EQ(pointList::fields().groupId, 1001);
    settle(1);
    EXPECT_EQ(pointsShown(), (std::vector<std::string>{"1041"}));

    backHome();
    expectNothingLeftBehind(0);
}

// Point 1 given up from the battle menu: reported lost, and the hub comes back on the chapter
// list.
TEST_F(campaignScreens_endToEnd, pointOneGivenUpReturnsToTheChapterList) {
    openChapterOne();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(touch([] { return pointEntry(1); }));
    ASSERT_TRUE(run([] { return scene::teamConfirm::state().open; }, 5));
    ASSERT_TRUE(touch(beginButton));
    ASSERT_TRUE(run([&] { return server.hasReceived("newPveBattle"); }, 5));
    EXPECT_EQ(receivedOf("newPveBattle").back()["parameters"][0], 1);
    ASSERT_TRUE(run([] { return battle::scene::state().this_ != nullptr; }, 30));
    settle(2);

    // The battle menu's end, confirmed: the battle is lost and reported so.
    giveUpTheBattle();
    ASSERT_FALSE(HasFatalFailure());
    const auto reports = receivedOf("endPveBattle");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["parameters"][0]["result"], 0);
    EXPECT_EQ(reports[0]["parameters"][0]["pveId"], 1);

    // The hub, once in, opens its chapter list, not the result.
    ASSERT_TRUE(run([] { return scene::sceneManager::currentScene() == SceneType::mainScene; },
                    10));
    ASSERT_TRUE(run([] { return chapters::isOpen(); }, 5))
        << "the hub opened " << (hub::state().subWidget ? "another sub-screen" : "nothing");
    EXPECT_EQ(hub::state().subWidget, &chapters::subWidget());
    EXPECT_FALSE(scene::pveJudgeResult::isOpen());
    settle(1);
    picture("chapterList-afterLoss");
}

// The helper list the server sends while the point list shows opens the helper choice in the
// list's place with the two helpers it offers; the one tapped is held by team confirmation and
// offered for following, and the start takes the point and the main team into the battle with
// that helper still the one chosen.
TEST_F(campaignScreens_endToEnd, theHelperListOpensTheChoiceAndTheChosenHelperGoesToTheBattle) {
    openChapterOne();
    ASSERT_FALSE(HasFatalFailure());
    // The point the battle is for, as a press on it leaves it (the helper choice keeps it), and
    // the request for helpers that the point details' start sends.
    scene::teamConfirm::state().questId = 3;
    core::call(logic::interface::getPveHelper);
    ASSERT_TRUE(run([] { return helpers::isOpen() && helpers::state().entries.size() == 2; }, 5));
    EXPECT_EQ(pointList::state().slot.child, &helpers::subWidget());
    std::vector<std::string> offered;
    for (const helpers::Entry& entry : helpers::state().entries)
        offered.push_back(std::to_string(entry.helper.charId) + " " + entry.helper.name);
    EXPECT_EQ(offered, (std::vector<std::string>{"9301 暖阳", "9302 清风"}));
    settle(1);
    picture("helperChoice");

    const Json chosen = helpers::state().entries[1].helper.record;
    ASSERT_TRUE(touch([] {
        const auto& entries = helpers::state().entries;
        return entries.size() == 2 ? entries[1].obj : nullptr;
    }));
    ASSERT_TRUE(run([] { return scene::teamConfirm::state().open; }, 5));
    EXPECT_EQ(scene::teamConfirm::state().data, chosen);
    EXPECT_EQ(scene::teamConfirm::state().questId, 3);
    EXPECT_EQ(scene::friendadd::friendId(), 9302);
    settle(1);
    ASSERT_TRUE(touch(beginButton));
    ASSERT_TRUE(run([&] { return server.hasReceived("newPveBattle"); }, 5));
    EXPECT_EQ(receivedOf("newPveBattle").back()["parameters"], Json::array({3, data().mainTeamId}));
    EXPECT_EQ(scene::teamConfirm::state().data, chosen) << "held until team confirmation closes";
    ASSERT_TRUE(run([] { return battle::scene::state().this_ != nullptr; }, 30));
    const battle::pve::pveStageInfo* stage = battle::pve::stageOf(*battle::scene::state().bf);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->pveId, 3);
    EXPECT_EQ(scene::friendadd::friendId(), 9302) << "the helper is still the one to follow";
    settle(2);
    giveUpTheBattle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(run([] { return chapters::isOpen(); }, 15));
}

}  // namespace
