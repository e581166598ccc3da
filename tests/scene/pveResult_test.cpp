// The campaign result: how it reads the result record the battle end leaves (and what it does with
// values it cannot use), the drop grid and level-bar figures, what create fills in and shows, and
// the first stages (gold, experience with the level bar) with the taps that finish them.
#include "scene/pveResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/template/data/dear.h"
#include "common/template/data/multiBattle.h"
#include "common/db.h"
#include "platform/engine/audio.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "pointsFixture.h"
#include "scene/battleChapter.h"
#include "scene/chat.h"
#include "scene/battlequest.h"
#include "scene/effectPanel.h"
#include "scene/kit.h"
#include "scene/pveJudgeResult.h"
#include "support/pictures.h"
#include "support/room_state.h"

namespace {

using namespace pointsTest;
namespace result = scene::pveResult;
using logic::countLv::levelResult;

// ---- Reading the record -------------------------------------------------------------------------

TEST(pveResult_record, countsThatAreNotWholeNumbersOfZeroOrMoreReadZero) {
    // One field stands for the counts: a whole number of zero or more is taken, also when stored
    // as a float, and anything else becomes 0 without failing the read.
    struct Case {
        const char* what;
        Json gold;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"whole", 7, 7},
        {"whole as a float", 7.0, 7},
        {"absent", nullptr, 0},
        {"negative", -3, 0},
        {"a fraction", 2.5, 0},
        {"a text", "12", 0},
        {"a list", Json::array({1}), 0},
    };
    for (const Case& c : cases) {
        Json info = {{"pveId", 1}};
        // A null in the table means that the key is left out, so this case tests a missing field
        // and not a stored null.
        if (!c.gold.is_null()) info["gold"] = c.gold;
        EXPECT_EQ(result::readRecord(info).gold, c.expected) << c.what;
    }
}

TEST(pveResult_record, listsThatAreNotListsReadNoneAndBadEntriesAreLeftOut) {
    // Each list is spoiled in its own way: entries that are no objects, an entry without its id, a
    // count given as text, an object or a text where a list belongs, and a fraction as a count.
    const Json info = Json::parse(R"({
        "pveId": 3, "first": true, "result": 1, "roomId": 9, "dearAdd": 30,
        "roleList": [5, {"name": "甲", "charId": 11, "dear": 40}, {"name": "乙", "dear": -1}],
        "itemList": [{"id": 1010}, {"tid": 4}, "x", {"id": 1003}],
        "fragmentList": [{"tid": 10, "num": 3}, {"tid": 10, "num": "3"}],
        "giftList": {"id": 1001, "num": 2},
        "stoneList": "none",
        "equipList": [{"id": 501, "num": 1.5}]
    })");
    const result::Record r = result::readRecord(info);
    EXPECT_EQ(r.pveId, 3);
    EXPECT_TRUE(r.first);
    EXPECT_EQ(r.roomId, 9);
    EXPECT_EQ(r.dearAdd, 30);
    // The bare 5 is dropped, while the second role stays: its missing charId and its negative dear
    // both read 0.
    EXPECT_EQ(r.roles, (std::vector<result::Role>{{"甲", 11, 40}, {"乙", 0, 0}}));
    // The entry that has tid but no id is left out along with the text. What remains keeps the
    // record's order, as sorting is a separate step.
    EXPECT_EQ(r.badges, (std::vector<std::int64_t>{1010, 1003}));
    // A bad count does not remove the drop; the entry stays with 0.
    EXPECT_EQ(r.fragments, (std::vector<result::Drop>{{10, 3}, {10, 0}}));
    EXPECT_TRUE(r.gifts.empty());
    EXPECT_TRUE(r.stones.empty());
    EXPECT_EQ(r.equips, (std::vector<result::Drop>{{501, 0}}));
    // Two badges, two fragments and one piece of equipment make 5. Roles are not drops and do not
    // count.
    EXPECT_EQ(r.dropCount(), 5u);

    // A record with a multiBattleId and no pveId is a dungeon map and not a campaign point; later
    // steps depend on that difference.
    const result::Record dungeon = result::readRecord({{"multiBattleId", 4}, {"roleList", "x"}});
    EXPECT_FALSE(dungeon.isPoint());
    EXPECT_EQ(dungeon.multiBattleId, 4);
    EXPECT_TRUE(dungeon.roles.empty());
}

TEST(pveResult_record, newBadgesComeFirstByIdAndObtainedOnesKeepTheirOrder) {
    Json info = Json::parse(
        R"({"itemList": [{"id": 7}, {"id": 1010}, "bad", {"id": 5}, {"id": 1003}, {"id": 1010}]})");
    // Ids 5 and 7 are already obtained. The new 1003 and 1010 move to the front by id with the
    // repeat kept, 7 stays before 5 as the record had them, and the entry that is no object goes
    // last.
    result::sortItemList(info, {5, 7});
    EXPECT_EQ(info["itemList"], Json::parse(
        R"([{"id": 1003}, {"id": 1010}, {"id": 1010}, {"id": 7}, {"id": 5}, "bad"])"));
}

// ---- Figures ------------------------------------------------------------------------------------

TEST(pveResult_figures, theDropGridGrowsByRowsOfFive) {
    // The height is 10 plus 110 for each started row: 5 drops fill one row (120), 7 start a second
    // (230).
    EXPECT_EQ(result::dropAreaHeight(0), 10);
    EXPECT_EQ(result::dropAreaHeight(5), 120);
    EXPECT_EQ(result::dropAreaHeight(7), 230);
    // 560 wide, 100-wide cells: gaps of 10.
    struct Case {
        std::size_t cell;
        double x, y;
    };
    for (const Case& c : {Case{1, 10, -110}, Case{5, 450, -110}, Case{6, 10, -220},
                          Case{7, 120, -220}}) {
        // Five cells of 100 leave 60 of the 560, shared by six gaps of 10. Cells count from 1, so
        // cell 5 stands at 10 + 4 × 110 = 450 and cell 6 begins the next row. The y runs down from
        // the area's top, hence the negative values.
        const platform::engine::Vec2 place = result::cellPlace(c.cell, 560, 100);
        EXPECT_DOUBLE_EQ(place.x, c.x) << c.cell;
        EXPECT_DOUBLE_EQ(place.y, c.y) << c.cell;
    }
}

TEST(pveResult_figures, thePercentLabelRidesTheBarUpToItsEnd) {
    EXPECT_DOUBLE_EQ(result::percentLabelX(0), 8);
    // From 8 at 0 % to 221 at 50 % is 4.26 for each percent. At that rate 100 % would lie at 434,
    // but the label stops at 394.
    EXPECT_DOUBLE_EQ(result::percentLabelX(50), 221);
    EXPECT_DOUBLE_EQ(result::percentLabelX(100), 394);
}

TEST(pveResult_figures, aSegmentStepsByATwentiethAndEndsOnItsTarget) {
    // A distance of 60 in twenty steps gives steps of 3. The start is a tick of its own, which
    // makes 21.
    const std::vector<int> ticks = result::segmentTicks(20, 80);
    ASSERT_EQ(ticks.size(), 21u);
    EXPECT_EQ(ticks[1], 23);
    EXPECT_EQ(ticks.back(), 80);
    // Equal ends still give one tick, so a run always has a value to show.
    EXPECT_EQ(result::segmentTicks(30, 30), (std::vector<int>{30}));
    // A step that would pass the end stops on it.
    EXPECT_EQ(result::segmentTicks(0, 3), (std::vector<int>{0, 1, 2, 3}));
    // A twentieth of 10 is half a percent, which is rounded up to a step of 1; a step of 0 would
    // never arrive.
    EXPECT_EQ(result::segmentTicks(90, 100).back(), 100);
    // 41 / 20 = 2.05 rounds up to 3. The ticks 0, 3, ... 39 are fourteen, and the fifteenth is cut
    // from 42 to the target 41.
    const std::vector<int> steepest = result::segmentTicks(0, 41);  // steps of 3
    EXPECT_EQ(steepest.size(), 15u);
    EXPECT_EQ(steepest.back(), 41);
}

TEST(pveResult_figures, aRunCrossesEveryLevelBetweenTheOldAndTheNewState) {
    // A state is the level, the experience gained within it and the amount that level needs, so 50
    // of 100 and 5000 of 10000 both read 50 %.
    const auto segs = result::segments({1, 50, 100}, {3, 5000, 10000});
    ASSERT_EQ(segs.size(), 3u);
    // The run fills level 1 from 50 to 100, all of level 2 from 0 to 100, and level 3 from 0 to
    // 50: one segment for each level touched.
    EXPECT_EQ((std::vector<int>{segs[0].from, segs[0].to, segs[1].from, segs[1].to, segs[2].from,
                                segs[2].to}),
              (std::vector<int>{50, 100, 0, 100, 0, 50}));
    // The last level reads full, and stays full.
    const auto top = result::segments({4, 1, 1}, {4, 1, 1});
    // The last level is given as 1 of 1, so both ends read 100 and the bar has nowhere to run.
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].from, 100);
    EXPECT_EQ(top[0].to, 100);
}

// ---- On the hub ---------------------------------------------------------------------------------

class ResultScreen : public PointsFixture {
protected:
    void SetUp() override {
        PointsFixture::SetUp();
        // The obtained badges live in a database table, which the sorting and the celebrations
        // read, so the databases must be up before any result opens.
        ASSERT_TRUE(logic::db::startDatabases());
        auto& tables = tmpl::data::gametemplate::gameTemplate();
        // Points 1 to 3 form one chapter, 4 and 5 the next, and 1001 a chapter of its own. Point 2
        // has an empty reward, so tests that want no first-clear popup use it. Point 5 rewards a
        // badge and equipment that have no row, for the neutral cells.
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::battlePoint::schema()), Json::parse(R"([
                {"id": 1, "groupId": 1, "name": "一", "activeExp": 40, "dear_exp": 18,
                 "reward": "1,100"},
                {"id": 2, "groupId": 1, "name": "二", "activeExp": 0, "reward": ""},
                {"id": 3, "groupId": 1, "name": "三", "reward": "2,1;1,1500;7,501,2"},
                {"id": 4, "groupId": 2, "name": "四"},
                {"id": 5, "groupId": 2, "name": "五", "reward": "1,10;3,999;7,888,2"},
                {"id": 1001, "groupId": 1001, "name": "甲", "perPoint": 0}
            ])")));
        // Badge 50 is the one used for crystals. Ids 998 and 999 must stay out of this table,
        // because other tests count on their having no row.
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::badge::schema()), Json::parse(R"([
                {"id": 7, "growID": "1,1", "factions": 1, "img": "7", "quality": 2},
                {"id": 50, "growID": "1,1", "badgeType": 1, "factions": 2, "img": "50",
                 "quality": 3},
                {"id": 1003, "growID": "1,1", "factions": 3, "img": "1003", "quality": 4},
                {"id": 1010, "growID": "1,1", "factions": 4, "img": "1010", "quality": 5}
            ])")));
        // Intimacy levels 1-3 from 0, 100 and 200.
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::dear::schema()), Json::parse(R"([
                {"id": 1, "lv": 1, "exp": 0}, {"id": 2, "lv": 2, "exp": 100},
                {"id": 3, "lv": 3, "exp": 200}
            ])")));
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::multiBattle::schema()),
            Json::parse(R"([{"id": 4, "name": "幽暗地宫"}])")));
    }
    // The hub, then the result as the hub opens it after the star popup.
    void openResult(const Json& info) {
        // The hub is opened once, so a test can call this again and again; the new result then
        // replaces the one still showing.
        if (!hub::isLive()) openHub();
        result::state().info = info;
        // The records given here carry no new stars, so the star popup does not hold the result
        // back and it opens within this call.
        hub::enterPveResult();
        scene::pveJudgeResult::close();
        // A fatal assertion in a helper returns from the helper alone; the calling test goes on
        // after it.
        ASSERT_TRUE(result::isOpen());
    }
    static ui::WidgetPtr at(const char* path) {
        return scene::kit::need(result::state().widget, path);
    }
    static std::string text(const char* path) { return at(path)->text(); }
    static double barPercent() {
        // The lookup hands out a plain widget, and the percent belongs to the loading bar type, so
        // the cast must hold for this to work.
        return std::dynamic_pointer_cast<ui::LoadingBar>(at("panel/bar"))->percent();
    }
    static void tap() { ASSERT_TRUE(ui::testing::tap(*result::state().this_)); }
    // Counts the logged audio calls that contain the name, starting at an index. A test notes the
    // log's length first to leave out what was played before.
    static int played(const std::string& sound, std::size_t from = 0) {
        const auto& calls = platform::engine::audio::player().calls;
        int n = 0;
        for (std::size_t i = from; i < calls.size(); ++i)
            n += calls[i].find(sound) != std::string::npos;
        return n;
    }
};

class pveResult_create : public ResultScreen {};

TEST_F(pveResult_create, fillsWhatTheRecordLacksAndShowsTheOldState) {
    struct Case {
        const char* what;
        Json info;
        std::int64_t activeExp;
        std::int64_t dearAdd;
        const char* title;
    };
    // The point's own table value, 40, fills in when the record has no experience. A dungeon map
    // gives none whatever its record says, so 70 becomes 0, and a point without a row gives none
    // either. A missing dearAdd becomes 25.
    const Case cases[] = {
        {"point, no activeExp", {{"pveId", 1}}, 40, 25, "第一章 ----- 一"},
        {"point, its own activeExp", {{"pveId", 1}, {"activeExp", 7}, {"dearAdd", 3}}, 7, 3,
         "第一章 ----- 一"},
        {"dungeon map", {{"multiBattleId", 4}, {"activeExp", 70}}, 0, 25, "幽暗地宫"},
        {"point without a row", {{"pveId", 99}}, 0, 25, ""},
    };
    for (const Case& c : cases) {
        // Set anew for every case, so that the old state is always worked out from the same 150.
        info().setActiveExp(150);  // level 2, 50 into 100
        openResult(c.info);
        // The filled-in values are written back into the stored record, so later stages read them
        // from there.
        const Json& kept = result::state().info;
        EXPECT_EQ(kept["activeExp"], c.activeExp) << c.what;
        EXPECT_EQ(kept["dearAdd"], c.dearAdd) << c.what;
        EXPECT_EQ(text("panel/title"), c.title) << c.what;
        EXPECT_EQ(text("panel/gold"), "0") << c.what;
        EXPECT_EQ(text("panel/exp"), "0") << c.what;
        // The player's experience already includes the gain, so the old state is found by taking
        // it off: 150 - 40 = 110 is level 2 at 10 %, and 150 - 7 = 143 is level 2 at 43 %.
        const levelResult old = logic::countLv::getActiveLv(150 - c.activeExp);
        EXPECT_EQ(text("panel/level"), std::to_string(old.lv)) << c.what;
        EXPECT_EQ(text("panel/bar/per"), std::to_string(result::percentOf(old)) + "%") << c.what;
        // The drop area stays hidden at first and comes up in a later stage.
        EXPECT_FALSE(at("panel/item_layout")->isVisible()) << c.what;
    }
}

TEST_F(pveResult_create, sortsTheBadgesAgainstTheObtainedOnesAndGrowsTheDropArea) {
    // Marks badge 7 as already obtained, so it must sort behind the two new ones although the
    // record lists it first.
    ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "INSERT INTO BadgeGot(tid) VALUES (?)", {7}));
    const Json drops = Json::parse(R"({"pveId": 2, "gold": 10,
        "itemList": [{"id": 7}, {"id": 1010}, {"id": 1003}],
        "fragmentList": [{"tid": 10, "num": 2}], "giftList": [{"id": 1001, "num": 1}],
        "stoneList": [{"id": 1, "num": 1}], "equipList": [{"id": 501, "num": 1}]})");
    openHub();
    // A first opening without drops gives the positions to compare with, since the area then has
    // the size from its layout.
    result::state().info = {{"pveId", 2}};
    hub::enterPveResult();
    const double titleY = support::worldCentre(*at("panel/title")).y;
    const auto areaBox = at("panel/item_layout")->worldBounds();
    const double areaTop = areaBox.y + areaBox.height;
    openResult(drops);
    advance(0.4);  // the panel has slid in
    // The area grows downwards: the title and the area's top edge stay.
    EXPECT_DOUBLE_EQ(support::worldCentre(*at("panel/title")).y, titleY);
    const auto grownBox = at("panel/item_layout")->worldBounds();
    EXPECT_DOUBLE_EQ(grownBox.y + grownBox.height, areaTop);
    // The sorted list replaces the one in the stored record, so the order of the cells and of the
    // celebrations both follow from it.
    EXPECT_EQ(result::state().info["itemList"],
              Json::parse(R"([{"id": 1003}, {"id": 1010}, {"id": 7}])"));
    // Three badges and one drop of each other kind make 7, so two rows: 10 + 2 × 110.
    EXPECT_EQ(at("panel/item_layout")->contentSize().height, 230);
    // The panel grows by the same 110 as the area, from 120 to 230. If the two differed, the title
    // or the area's top edge would move.
    EXPECT_EQ(at("panel")->contentSize().height, 640 + 110);
    // The cells hang from the area's top.
    EXPECT_EQ(at("panel/item_layout/grid")->position().y, 230);

    // Fewer drops than the layout's area holds: it never shrinks.
    openResult({{"pveId", 2}});
    // No drops would work out to a height of 10, but the layout's 120 is the least. This also
    // shows that the larger size of the opening before is not carried over.
    EXPECT_EQ(at("panel/item_layout")->contentSize().height, 120);
    EXPECT_EQ(at("panel")->contentSize().height, 640);
}

TEST_F(pveResult_create, opensHiddenAndSlidesInWithTheHubBarsAway) {
    openHub();
    result::state().info = {{"pveId", 2}};
    hub::enterPveResult();
    EXPECT_FALSE(scene::pveJudgeResult::isOpen()) << "no new stars: no judgement popup";
    ASSERT_TRUE(result::isOpen());
    EXPECT_EQ(hub::state().subWidget, &result::subWidget());
    EXPECT_TRUE(result::state().this_->isVisible());
    const double panelX = at("panel")->position().x;
    // The panel starts 640 to the right of its resting place at 320 and slides in from there.
    EXPECT_EQ(panelX, 320 + 640);
    advance(0.35);
    EXPECT_EQ(at("panel")->position().x, 320);
    EXPECT_EQ(at("clear_img")->position().x, 320);
}

// ---- The first stages ---------------------------------------------------------------------------

class pveResult_stages : public ResultScreen {};

TEST_F(pveResult_stages, tapsBeforeTheStagesBeginDoNothing) {
    info().setActiveExp(140);
    openResult({{"pveId", 2}, {"gold", 500}, {"activeExp", 40}});
    // The panel is still sliding in at 0.1 s. The stage already reads gold, but taps have no
    // effect until the started flag is set.
    advance(0.1);
    tap();
    EXPECT_EQ(result::state().stage, result::kStageGold);
    EXPECT_EQ(text("panel/gold"), "0");
    // Brings the clock to 0.35 s, just past the slide, when the stages begin.
    advance(0.25);
    EXPECT_TRUE(result::state().started);
}

TEST_F(pveResult_stages, goldCountsThenTheBarRunsToTheNewStateThenTheScreenWaits) {
    info().setActiveExp(180);  // from 140 (level 2, 40 %) to 180 (level 2, 80 %)
    openResult({{"pveId", 2}, {"gold", 500}, {"activeExp", 40}});
    advance(0.35);
    EXPECT_EQ(result::state().stage, result::kStageGold);
    // The loop is bounded by a number of frames, so a stage that never ends fails the checks below
    // and does not hang the test.
    for (int i = 0; i < 600 && result::state().stage == result::kStageGold; ++i) frames(1);
    EXPECT_EQ(text("panel/gold"), "500");
    EXPECT_EQ(result::state().stage, result::kStageExp);
    // The bar starts from the old state: 180 - 40 = 140 is 40 into the 100 of level 2.
    EXPECT_EQ(barPercent(), 40);
    for (int i = 0; i < 600 && result::state().stage == result::kStageExp; ++i) frames(1);
    EXPECT_EQ(barPercent(), 80);
    EXPECT_EQ(text("panel/bar/per"), "80%");
    // At 80 % the label is still below its stop: 8 + 80 × 4.26 = 348.8.
    EXPECT_DOUBLE_EQ(at("panel/bar/per")->position().x, result::percentLabelX(80));
    EXPECT_EQ(text("panel/level"), "2");
    // Without roles, drops or a reward the stages between have nothing to play, so the screen is
    // already waiting in the frame in which the experience stage ends.
    EXPECT_EQ(result::state().stage, result::kStageWait);
}

TEST_F(pveResult_stages, twoLevelUpsSoundTwiceAndRaiseTheLevelEachTime) {
    info().setActiveExp(5200);  // from 50 (level 1, 50 %) to 5200 (level 3, 50 %)
    openResult({{"pveId", 2}, {"gold", 0}, {"activeExp", 5150}});
    // Noted after the opening, so sounds played while the screen came up are not counted as
    // level-ups.
    const std::size_t from = platform::engine::audio::player().calls.size();
    std::vector<std::string> levels;
    std::set<const platform::engine::Node*> letters;
    // The letters are children of the node that holds the result and not of the result itself, so
    // they are looked for there.
    const NodePtr parent = result::state().parent;
    for (int i = 0; i < 1200 && result::state().stage != result::kStageWait; ++i) {
        frames(1);
        // A level is noted when it changes, so the list shows the order of levels passed and would
        // reveal a skipped one.
        if (levels.empty() || levels.back() != text("panel/level"))
            levels.push_back(text("panel/level"));
        for (const NodePtr& child : parent->children())
            if (child->name().rfind("levelup_", 0) == 0 && child->isVisible())
                letters.insert(child.get());
    }
    EXPECT_EQ(letters.size(), 8u);  // two sets of four
    EXPECT_EQ(result::state().stage, result::kStageWait);
    EXPECT_EQ(levels, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(played("system_04", from), 2);
    EXPECT_EQ(barPercent(), 50);
}

TEST_F(pveResult_stages, tapsFinishTheGoldCountAndThenTheBarRun) {
    info().setActiveExp(5200);
    openResult({{"pveId", 2}, {"gold", 90000}, {"activeExp", 5150}});
    advance(0.4);
    ASSERT_EQ(result::state().stage, result::kStageGold);
    // One tap puts the full amount in place and starts the experience stage at once; a second tap
    // is needed to finish the bar.
    tap();
    EXPECT_EQ(text("panel/gold"), "90000");
    EXPECT_EQ(result::state().stage, result::kStageExp);
    advance(0.1);
    tap();
    // The tap jumps over both levels crossed: 5200 is 5000 into the 10000 of level 3, so the bar
    // must stand at 50 % and not at the end of the segment it was in.
    EXPECT_EQ(text("panel/exp"), "5150");
    EXPECT_EQ(text("panel/level"), "3");
    EXPECT_EQ(barPercent(), 50);
    EXPECT_EQ(text("panel/bar/per"), "50%");
    // The stopped run shows nothing more.
    advance(1);
    EXPECT_EQ(barPercent(), 50);
    EXPECT_EQ(text("panel/gold"), "90000");
}

TEST_F(pveResult_stages, thePercentLabelRidesTheFilledEndAndTheLastLevelStaysFull) {
    struct Case {
        const char* what;
        std::int64_t exp;     // the player's, the gain included
        std::int64_t gained;
        int percent;          // where the bar ends
        double labelX;
        // Tells a bar that runs from one that stands still: from 100 to 150 it starts at 0 % of
        // level 2, while at the last level it must never drop below 100.
        int lowest;           // the lowest the bar shows on the way
    };
    const Case cases[] = {
        {"half way into level 2", 150, 50, 50, 221, 0},
        {"at the last level", 20000, 100, 100, 394, 100},
    };
    for (const Case& c : cases) {
        info().setActiveExp(c.exp);
        openResult({{"pveId", 2}, {"gold", 0}, {"activeExp", c.gained}});
        // Starts at the highest value a bar can have, so the first frame already sets the true
        // one.
        int lowest = 100;
        for (int i = 0; i < 1200 && result::state().stage != result::kStageWait; ++i) {
            frames(1);
            lowest = std::min(lowest, static_cast<int>(barPercent()));
        }
        EXPECT_EQ(lowest, c.lowest) << c.what;
        EXPECT_EQ(barPercent(), c.percent) << c.what;
        EXPECT_EQ(text("panel/bar/per"), std::to_string(c.percent) + "%") << c.what;
        EXPECT_DOUBLE_EQ(at("panel/bar/per")->position().x, c.labelX) << c.what;
    }
}

TEST_F(pveResult_stages, levelUpLettersStandTogetherOverTheBarThenRiseAndGo) {
    info().setActiveExp(150);  // from 50 (level 1) to 150 (level 2): one level crossed
    openResult({{"pveId", 2}, {"gold", 0}, {"activeExp", 100}});
    const NodePtr parent = result::state().parent;
    // Finds a letter by its name, or answers an empty pointer once it is gone. The first match is
    // enough because one level crossed makes one set of letters.
    const auto letter = [&parent](int k) {
        for (const NodePtr& child : parent->children())
            if (child->name() == "levelup_" + std::to_string(k)) return child;
        return NodePtr{};
    };
    for (int i = 0; i < 1200 && !letter(1); ++i) frames(1);
    ASSERT_TRUE(letter(1));
    const platform::engine::Vec2 bar = support::worldCentre(*at("panel/bar"));
    // One digit for each letter, so a single comparison shows which have appeared and in what
    // order. A letter already removed reads '0'.
    const auto visible = [&letter] {
        std::string out;
        for (int k = 1; k <= 4; ++k) out += letter(k) && letter(k)->isVisible() ? '1' : '0';
        return out;
    };
    // Above everything, at 0.6, 60 and 20 px either side of the bar's centre.
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(letter(k)) << k;
        EXPECT_EQ(letter(k)->localZOrder(), 10000);
        EXPECT_DOUBLE_EQ(letter(k)->scaleX(), 0.6);
        // For k = 1 to 4 this gives -60, -20, 20 and 60, evenly spread around the bar's centre.
        EXPECT_NEAR(support::worldCentre(*letter(k)).x - bar.x, -100 + 40 * k, 0.01) << k;
    }
    // All four exist from the start but are hidden, and they appear one after another: one by 0.15
    // s, three by 0.35 s.
    EXPECT_EQ(visible(), "0000");
    advance(0.15);
    EXPECT_EQ(visible(), "1000");
    advance(0.2);
    EXPECT_EQ(visible(), "1110");
    advance(0.3);  // 0.65 s: past the last hop, the four rise together
    EXPECT_EQ(visible(), "1111");
    const double risingY = support::worldCentre(*letter(1)).y - bar.y;
    // The rise goes from 50 to 150 above the bar, so a height strictly between the two shows that
    // it is under way.
    EXPECT_GT(risingY, 50);
    EXPECT_LT(risingY, 150);
    for (int k = 2; k <= 4; ++k)
        EXPECT_NEAR(support::worldCentre(*letter(k)).y - bar.y, risingY, 0.01) << k;
    advance(0.3);  // risen 100 from 50 above the bar, fading
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(support::worldCentre(*letter(k)).y - bar.y, 150, 0.01) << k;
        EXPECT_LT(letter(k)->opacity(), 255) << k;
    }
    // Brings the clock to 1.3 s from the letters' first frame.
    advance(0.35);  // faded and removed
    EXPECT_FALSE(letter(1));
    EXPECT_FALSE(letter(4));
}

// ---- Closing ------------------------------------------------------------------------------------

class pveResult_close : public ResultScreen {
protected:
    // Plays the stages out and answers whether the screen then waits for its closing tap.
    // A first-clear reward popup on the way is closed with its button.
    bool toTheEnd() {
        // Answers false when the frames run out before the waiting stage, so callers assert on it
        // before they tap.
        for (int i = 0; i < 1200 && result::state().stage != result::kStageWait; ++i) {
            frames(1);
            // The popup holds the stages until its button is pressed; without this tap a first
            // clear with a reward would never reach the end.
            if (const auto* popup = result::rewardAlert())
                ui::testing::tap(*scene::kit::need(*popup, "bg/ok_btn"));
        }
        return result::state().stage == result::kStageWait;
    }
};

TEST_F(pveResult_close, aTapAtTheEndReturnsToTheListThePlayerGoesOnWith) {
    struct Case {
        const char* what;
        std::int64_t point;
        bool first;
        std::int64_t cleared;  // pvePointClear after the battle
        bool pointList;        // else the chapter list
        bool reveal;
    };
    // What counts is the chapter of the next point to clear. Replaying point 1 after clearing 2
    // leads to point 3 in the same chapter, so to the point list; after clearing 3 the next is
    // point 4 in another chapter, so to the chapter list. A reveal needs a first clear that opens
    // something new, which a side chapter or a point without a row does not.
    const Case cases[] = {
        {"first clear mid-chapter", 1, true, 1, true, true},
        {"first clear of the chapter's last point", 3, true, 3, false, true},
        {"replay in an earlier chapter", 1, false, 3, false, false},
        {"replay in the chapter of the next point", 1, false, 2, true, false},
        {"a side chapter", 1001, true, 3, true, false},
        {"a point without a row", 99, true, 3, false, false},
    };
    openHub();
    for (const Case& c : cases) {
        info().setPvePointClear(c.cleared);
        openResult({{"pveId", c.point}, {"first", c.first}, {"result", 1}});
        ASSERT_TRUE(toTheEnd()) << c.what;
        tap();
        EXPECT_FALSE(result::isOpen()) << c.what;
        // The list is looked at after two more frames and not in the same moment as the closing
        // tap.
        frames(2);
        ASSERT_TRUE(scene::battlequest::isOpen()) << c.what;
        EXPECT_EQ(scene::battleChapter::isOpen(), c.pointList) << c.what;
        if (c.pointList) {
            EXPECT_EQ(scene::battleChapter::fields().groupId,
                      c.point == 1001 ? 1001 : 1) << c.what;
            // The list holds its newest entry back until the reveal plays, so this flag tells
            // whether a reveal is coming.
            EXPECT_EQ(scene::battleChapter::state().holding, c.reveal) << c.what;
        } else {
            EXPECT_EQ(scene::battlequest::state().holding, c.reveal) << c.what;
        }
        // Lets the reveal run out, so that it does not reach into the next case.
        advance(2);
    }
}

TEST_F(pveResult_close, tapsBeforeTheEndDoNotClose) {
    openResult({{"pveId", 2}, {"gold", 100000}});
    advance(0.4);
    tap();  // finishes the gold count
    EXPECT_TRUE(result::isOpen());
    ASSERT_TRUE(toTheEnd());
    // Reaching the end does not close the screen by itself; it stays until the next tap.
    EXPECT_TRUE(result::isOpen());
    tap();
    EXPECT_FALSE(result::isOpen());
    EXPECT_EQ(result::state().stage, result::kStageClosing);
    // The record outlives the screen.
    EXPECT_EQ(result::state().info["gold"], 100000);
}

TEST_F(pveResult_close, aHubThatReplacesItMidRunTakesEverythingDown) {
    // During the reward popup.
    openResult({{"pveId", 3}, {"first", true}, {"result", 1}});
    // Point 3 has a reward and this is a first clear, so the popup must come up; the loop stops at
    // the frame it does.
    for (int i = 0; i < 1200 && !result::rewardAlert(); ++i) frames(1);
    ASSERT_TRUE(result::rewardAlert());
    const NodePtr root = result::state().this_;
    hub::createSubWidget(hub::widgetModule("battleQuest"));
    EXPECT_FALSE(result::isOpen());
    // The result's root is held by the test, so its being taken out of the tree can be seen after
    // the replacement.
    EXPECT_FALSE(root->parent());
    EXPECT_FALSE(result::rewardAlert());
    // During the level-up letters.
    info().setActiveExp(5200);
    // 5200 - 5150 = 50 lies in level 1, so the run crosses two levels and letters are sure to
    // appear.
    openResult({{"pveId", 2}, {"activeExp", 5150}});
    const NodePtr parent = result::state().parent;
    const auto letters = [&parent] {
        int n = 0;
        for (const NodePtr& child : parent->children())
            n += child->name().rfind("levelup_", 0) == 0;
        return n;
    };
    for (int i = 0; i < 1200 && letters() == 0; ++i) frames(1);
    ASSERT_GT(letters(), 0);
    hub::createSubWidget(hub::widgetModule("battleQuest"));
    // The letters hang beside the result and not below it, so removing its root does not take them
    // along; they must go in the same step.
    EXPECT_EQ(letters(), 0);
    // Time enough for a step left over from the run to show itself by bringing something back.
    advance(2);
    EXPECT_FALSE(result::isOpen());
}

TEST_F(pveResult_close, theRoomOwnersPanelShowsInAnothersRoomOnly) {
    struct Case {
        const char* what;
        std::int64_t point;
        std::int64_t roomId;
        bool inRoom;
        bool shown;
    };
    // All the conditions must hold together: the player is in a room, the room's id is not the
    // player's own id 5, and the point has a dear_exp above 0. Each of the other cases breaks one
    // of them. A room id in the record is not enough without the room.
    const Case cases[] = {
        {"another's room, dear_exp 18", 1, 77, true, true},
        {"own room", 1, 5, true, false},
        {"dear_exp 0", 2, 77, true, false},
        {"not in a room", 1, 77, false, false},
    };
    openHub();
    info().setId(5);
    for (const Case& c : cases) {
        data().currentRoom = c.inRoom ? std::optional(support::roomWithId(c.roomId))
                                      : std::nullopt;
        openResult({{"pveId", c.point}, {"roomId", c.roomId}, {"result", 1}});
        ASSERT_TRUE(toTheEnd()) << c.what;
        tap();
        EXPECT_EQ(result::isOpen(), c.shown) << c.what;
        if (c.shown) {
            // The number is the point's dear_exp from the table and not the record's dearAdd.
            EXPECT_EQ(text("owner/dear_num"), ":18") << c.what;
            EXPECT_FALSE(at("owner/charm_img")->isVisible()) << c.what;
            // The panel takes 0.3 s to enter, stays 2 s and leaves in 0.3 s, 2.6 s in all. At 2.2
            // s it is still staying, and at 2.7 s it has gone and taken the result with it.
            advance(2.2);
            EXPECT_TRUE(result::isOpen()) << "still staying: " << c.what;
            advance(0.5);
            EXPECT_FALSE(result::isOpen()) << "gone after its stay: " << c.what;
        }
        advance(2);
    }
}

TEST_F(pveResult_close, aTapCutsTheOwnersPanelShort) {
    openHub();
    info().setId(5);
    data().currentRoom = support::roomWithId(77);
    openResult({{"pveId", 1}, {"roomId", 77}, {"result", 1}});
    ASSERT_TRUE(toTheEnd());
    tap();
    // Past the 0.3 s of entering and well before the 2.3 s at which it would leave by itself.
    advance(0.5);
    ASSERT_TRUE(result::isOpen());
    tap();
    EXPECT_FALSE(result::isOpen());
}

// ---- In the room --------------------------------------------------------------------------------

class pveResult_room : public pveResult_close {
protected:
    void enterRoom() {
        // The room is set before the change of scene, so it is already there when the chat scene
        // comes up.
        data().currentRoom = support::roomWithId(77);
        scene::sceneManager::change(SceneType::chatScene);
        advance(0.6);
    }
    // The result as the room opens it after the star popup: in the adventure pane.
    void openInRoom(const Json& record) {
        // As on the hub, the record is read from the result's state, so it must be in place before
        // the room opens the screen.
        result::state().info = record;
        scene::chat::enterPveResult();
        ASSERT_TRUE(result::isOpen());
        // In a room the result is a child of the pane and not of the hub, and its flag says so;
        // the closing then returns to the room's own pages.
        EXPECT_EQ(result::state().this_->parent(), scene::chat::state().pane.get());
        EXPECT_TRUE(result::state().onlyWidget);
    }
    // Counts the room's logged calls of exactly this name. Tests clear the log just before the
    // tap, so that what they count comes from the closing.
    static int roomCalls(const std::string& name) {
        const auto& calls = scene::chat::state().log.calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
};

TEST_F(pveResult_room, aDungeonWinReturnsTheRoomToItsGamePageAndAsksAfterTheRoom) {
    enterRoom();
    info().setActiveExp(150);
    openInRoom({{"multiBattleId", 4}, {"gold", 30}, {"activeExp", 70}});
    EXPECT_EQ(text("panel/title"), "幽暗地宫");
    // The experience in the record is dropped for a dungeon map in a room just as on the hub, so
    // the bar has no run and the level stays at 2.
    EXPECT_EQ(result::state().info["activeExp"], 0);
    ASSERT_TRUE(toTheEnd());
    EXPECT_EQ(text("panel/exp"), "0");
    EXPECT_EQ(text("panel/level"), "2");
    // Cleared right before the closing tap, so the one request compared below can come from
    // nothing else.
    host().sent.clear();
    tap();
    EXPECT_FALSE(result::isOpen());
    EXPECT_EQ(roomCalls("onExitPve"), 1);
    EXPECT_EQ(sentOf("roomAction"),
              (std::vector<Json>{Json::array(
                  {77, "onGameAction", "[{\"action\":\"checkAlreadyInRoom\"}]"})}));
}

TEST_F(pveResult_room, aPointWinReturnsToThePanesListThePlayerGoesOnWith) {
    enterRoom();
    struct Case {
        const char* what;
        std::int64_t point;
        bool first;
        std::int64_t cleared;
        bool pointList;
        bool reveal;
    };
    // The same choices as on the hub, with the same next-point rule; here they are made through
    // the room's pane.
    const Case cases[] = {
        {"first clear mid-chapter", 1, true, 1, true, true},
        {"first clear of the chapter's last point", 3, true, 3, false, true},
        {"replay in an earlier chapter", 1, false, 3, false, false},
        {"replay in the chapter of the next point", 1, false, 2, true, false},
        {"a side chapter", 1001, true, 3, true, false},
    };
    for (const Case& c : cases) {
        info().setPvePointClear(c.cleared);
        openInRoom({{"pveId", c.point}, {"first", c.first}, {"result", 1}});
        ASSERT_TRUE(toTheEnd()) << c.what;
        scene::chat::state().log.calls.clear();
        tap();
        EXPECT_FALSE(result::isOpen()) << c.what;
        frames(2);
        // The room shows its table when the player goes on with the chapter list, and skips it
        // when the point list opens.
        EXPECT_EQ(roomCalls("showTable"), c.pointList ? 0 : 1) << c.what;
        EXPECT_EQ(roomCalls("enterPve"), 1) << c.what;
        ASSERT_TRUE(scene::battlequest::isOpen()) << c.what;
        EXPECT_EQ(scene::battleChapter::isOpen(), c.pointList) << c.what;
        // Each list keeps its own flag, so the one to look at depends on which list was opened.
        const bool held = c.pointList ? scene::battleChapter::state().holding
                                      : scene::battlequest::state().holding;
        EXPECT_EQ(held, c.reveal) << c.what << ": the new entry's reveal";
        if (c.pointList) {
            EXPECT_EQ(scene::battleChapter::fields().groupId, c.point == 1001 ? 1001 : 1)
                << c.what;
        }
        advance(2);
        // Takes the pane out of its campaign page, so that the next result opens from the same
        // start.
        scene::chat::onExitPve();
    }
}

TEST_F(pveResult_room, theOwnersPanelPlaysTheAlbumEffectAndATapOnlyCutsItsStayShort) {
    struct Case {
        const char* what;
        // Counted from the closing tap, the panel enters until 0.3 s, stays until 2.3 s and is
        // gone at 2.6 s. The times 0.1, 1.5 and 2.45 put one tap into each part.
        double tapAt;  // after the closing tap: 0.3 in, 2 staying, 0.3 out
        bool cut;
    };
    const Case cases[] = {
        {"a tap while it enters", 0.1, true},
        {"a tap while it stays", 1.5, true},
        {"a tap on its way out", 2.45, false},
    };
    enterRoom();
    info().setId(5);
    info().setPvePointClear(1);
    for (const Case& c : cases) {
        openInRoom({{"pveId", 1}, {"roomId", 77}, {"result", 1}});
        ASSERT_TRUE(toTheEnd()) << c.what;
        scene::chat::state().log.calls.clear();
        host().sent.clear();
        tap();
        ASSERT_TRUE(result::isOpen()) << c.what;
        EXPECT_EQ(text("owner/dear_num"), ":18") << c.what;
        advance(c.tapAt);
        // The owner's head is asked for.
        EXPECT_EQ(sentOf("getImageFileList"), (std::vector<Json>{Json::array({{77}})})) << c.what;
        // The album check runs when the stay ends. At 2.45 s that has already happened by itself;
        // in the other two cases it is still to come.
        EXPECT_EQ(roomCalls("afterPveAlbumCheck"), c.cut ? 0 : 1) << c.what;
        tap();
        // A tap during the entry or the stay closes at once. On the way out it changes nothing,
        // and the panel finishes leaving.
        EXPECT_EQ(result::isOpen(), !c.cut) << c.what;
        // Cut short or not, the check must have run exactly once by now.
        EXPECT_EQ(roomCalls("afterPveAlbumCheck"), 1) << c.what;
        // In the last case this reaches 2.75 s, past the end at 2.6 s.
        advance(0.3);
        EXPECT_FALSE(result::isOpen()) << c.what;
        // Asked again after the panel has gone, since a closing that also ran the check would make
        // it two.
        EXPECT_EQ(roomCalls("afterPveAlbumCheck"), 1) << c.what;
        frames(2);
        EXPECT_EQ(roomCalls("enterPve"), 1) << c.what << ": back to the pane's list";
        advance(2);
        scene::chat::onExitPve();
    }
}

// ---- The role cards -----------------------------------------------------------------------------

class pveResult_roles : public ResultScreen {
protected:
    // No dearAdd is given, so each role's gain is the default 25; the dear values already include
    // it.
    static Json twoRoles() {
        return Json::parse(R"({"pveId": 2, "roleList": [
            {"name": "甲", "charId": 11, "dear": 150}, {"name": "乙", "charId": 12, "dear": 40}]})");
    }
    // The cards are named from 1. Once they have left, the lookup finds nothing, and tests use
    // that to see them gone.
    static ui::WidgetPtr card(int k) {
        return scene::tool::findChild(at("panel/item_layout/grid"), "role_" + std::to_string(k));
    }
    void toTheRoles() {
        // The stages are compared by order, so the loop also stops if the roles were passed over,
        // and the assertion below then reports it.
        for (int i = 0; i < 1200 && result::state().stage < result::kStageRoles; ++i) frames(1);
        ASSERT_EQ(result::state().stage, result::kStageRoles);
    }
};

TEST_F(pveResult_roles, cardsSlideInShowTheGainRunTheirBarsAndLeaveThenTheDrops) {
    openResult(twoRoles());
    toTheRoles();
    ASSERT_TRUE(card(1) && card(2));
    EXPECT_EQ(scene::tool::findChild(card(1), "name")->text(), "甲");
    // 150 after a gain of 25: from level 2 at 25 %, to level 2 at 50 %.
    EXPECT_EQ(scene::tool::findChild(card(1), "level")->text(), "2");
    // The card starts to the right of the area and slides to its place; the two end 290 apart, at
    // 8 and 298.
    EXPECT_EQ(card(1)->position().x, 640);
    advance(0.35);
    EXPECT_EQ(card(1)->position().x, 8);
    EXPECT_EQ(card(2)->position().x, 298);
    const ui::WidgetPtr add = scene::tool::findChild(card(1), "add");
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(add->text(), ":25");
    advance(1.0);
    EXPECT_EQ(add->position().x, 181);
    EXPECT_EQ(add->position().y, 82);
    for (int i = 0; i < 1200 && result::state().stage == result::kStageRoles; ++i) frames(1);
    EXPECT_FALSE(card(1));
    EXPECT_FALSE(card(2));
    // There are no drops, so the stage may already have moved on by the frame in which the cards
    // are gone.
    EXPECT_GE(result::state().stage, result::kStageDrops);
}

TEST_F(pveResult_roles, aTapBeforeTheyLeaveFinishesEveryCard) {
    openResult(twoRoles());
    toTheRoles();
    // At 0.1 s the cards are still sliding, so the tap must finish the slide, the gain and the
    // bars in one go.
    advance(0.1);
    tap();
    EXPECT_EQ(card(1)->position().x, 8);
    EXPECT_EQ(card(2)->position().x, 298);
    EXPECT_FALSE(scene::tool::findChild(card(1), "add")->isVisible());
    const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(
        scene::tool::findChild(card(1), "bar"));
    // 150 is half way between the 100 and 200 at which levels 2 and 3 begin.
    EXPECT_EQ(bar->percent(), 50);
    // 40 after a gain of 25 stays on level 1.
    EXPECT_EQ(scene::tool::findChild(card(2), "level")->text(), "1");
    // After the tap the finished cards still stay for a while so they can be read: they are there
    // at 0.9 s and gone by 1.4 s.
    advance(0.9);
    EXPECT_TRUE(card(1));
    advance(0.5);
    EXPECT_FALSE(card(1));
    EXPECT_EQ(result::state().stage, result::kStageWait);
}

// ---- The drops and the first-clear reward -------------------------------------------------------

class pveResult_drops : public ResultScreen {
protected:
    // Plays the stages on, closing each celebration once it takes a tap; answers the badge of each
    // celebration in order.
    std::vector<std::int64_t> celebrationsToTheEnd() {
        std::vector<std::int64_t> out;
        for (int i = 0; i < 3000 && result::state().stage != result::kStageWait; ++i) {
            frames(1);
            // A celebration refuses taps at first, so it is closed once its gate opens; an earlier
            // press would do nothing.
            if (scene::effectPanel::layer() && scene::effectPanel::tapGateOpen()) {
                // Read before the press, because the press closes the celebration.
                out.push_back(scene::effectPanel::input().badgeTmpId);
                ui::testing::press(platform::engine::Vec2{320, 480});
                ui::testing::release();
            }
        }
        EXPECT_EQ(result::state().stage, result::kStageWait);
        return out;
    }
    // One entry for each cell in the order shown, with "-" where the picture is hidden, so a
    // neutral cell keeps its place in the comparison.
    static std::vector<std::string> cellPictures() {
        std::vector<std::string> out;
        for (const NodePtr& cell : at("panel/item_layout/grid")->children()) {
            const auto pic = std::dynamic_pointer_cast<ui::ImageView>(
                scene::tool::findChild(cell, "pic"));
            out.push_back(pic->isVisible() ? pic->texture() : "-");
        }
        return out;
    }
    static std::vector<std::string> obtainedRows() {
        std::vector<std::string> out;
        for (const auto& row :
             logic::db::query(logic::db::fDB(), "SELECT tid FROM BadgeGot").rows)
            out.push_back(row.at("tid"));
        return out;
    }
};

TEST_F(pveResult_drops, withoutRolesOrDropsTheAreaShowsItsTitleAndNoCell) {
    openResult({{"pveId", 2}, {"gold", 0}});
    EXPECT_TRUE(celebrationsToTheEnd().empty());
    // The area comes up even with nothing in it, so the player sees its title over an empty grid.
    EXPECT_TRUE(at("panel/item_layout")->isVisible());
    EXPECT_EQ(text("panel/item_layout/item_title/label"), "获得道具");
    EXPECT_TRUE(at("panel/item_layout/grid")->children().empty());
}

TEST_F(pveResult_drops, newBadgesAreKeptAndCelebratedOnceInTheirOrder) {
    ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "INSERT INTO BadgeGot(tid) VALUES (?)", {7}));
    // Badge 1010 drops twice and badge 7 is already owned, so four drops lead to two celebrations.
    openResult(Json::parse(R"({"pveId": 2,
        "itemList": [{"id": 7}, {"id": 1010}, {"id": 1003}, {"id": 1010}]})"));
    EXPECT_EQ(celebrationsToTheEnd(), (std::vector<std::int64_t>{1003, 1010}));
    EXPECT_EQ(cellPictures(),
              (std::vector<std::string>{"Image/icon_circle_1003.png", "Image/icon_circle_1010.png",
                                        "Image/icon_circle_1010.png", "Image/icon_circle_7.png"}));
    // Each new badge is stored once: the second 1010 adds no row, and neither does the 7 that was
    // there before.
    EXPECT_EQ(obtainedRows(), (std::vector<std::string>{"7", "1003", "1010"}));
}

TEST_F(pveResult_drops, aBadgeThatCannotBeKeptIsShownWithoutCelebration) {
    // Without the table, new badges can be neither looked up nor stored. The stages must still run
    // to the end and show the cells.
    ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "DROP TABLE BadgeGot"));
    openResult(Json::parse(R"({"pveId": 2, "itemList": [{"id": 1010}, {"id": 1003}]})"));
    EXPECT_TRUE(celebrationsToTheEnd().empty());
    EXPECT_EQ(cellPictures(), (std::vector<std::string>{"Image/icon_circle_1003.png",
                                                        "Image/icon_circle_1010.png"}));
}

TEST_F(pveResult_drops, cellsEnterFromTheRightIntoRowsOfFive) {
    // With badge 7 already obtained no celebration interrupts the cells, so their entry can be
    // watched alone.
    ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "INSERT INTO BadgeGot(tid) VALUES (?)", {7}));
    openResult(Json::parse(R"({"pveId": 2, "itemList": [{"id": 7}, {"id": 7}],
        "fragmentList": [{"tid": 50, "num": 3}], "giftList": [{"id": 1001, "num": 2}],
        "stoneList": [{"id": 9, "num": 1}], "equipList": [{"id": 501, "num": 1}, {"id": 77}]})"));
    EXPECT_EQ(at("panel/item_layout")->contentSize().height, 230);
    // The first cell starts beyond the area's right edge.
    for (int i = 0; i < 600 && at("panel/item_layout/grid")->children().empty(); ++i) frames(1);
    ASSERT_FALSE(at("panel/item_layout/grid")->children().empty());
    // The area is 560 wide, so a cell beyond 600 lies outside it and has still to travel to its
    // place.
    EXPECT_GT(at("panel/item_layout/grid")->children()[0]->position().x, 600);
    // Taps during the reveal change nothing.
    tap();
    EXPECT_EQ(result::state().stage, result::kStageDrops);
    EXPECT_TRUE(celebrationsToTheEnd().empty());
    const auto& cells = at("panel/item_layout/grid")->children();
    // The order is badges, crystal, item, stone, equipment: 2 + 1 + 1 + 1 + 2 = 7. The picture
    // named 77 in the list below therefore belongs to the sixth cell, equipment 501; the equipment
    // with id 77 is the last cell and has no row.
    ASSERT_EQ(cells.size(), 7u);
    // Cell 7 is the second in the second row: 10 + 110 = 120 across and 2 × 110 down.
    EXPECT_EQ(cells[6]->position().x, 120);
    EXPECT_EQ(cells[6]->position().y, -220);
    // A crystal, an item, a stone and an equipment without rows: neutral cells where no row.
    EXPECT_EQ(cellPictures(),
              (std::vector<std::string>{"Image/icon_circle_7.png", "Image/icon_circle_7.png",
                                        "Image/icon_circle_50.png", "item/icon_item_11.png", "-",
                                        "item/icon_item_77.png", "-"}));
    support::savePicture(*scene::sceneManager::scene(), "resultWithDrops");
    EXPECT_EQ(scene::tool::findChild(cells[2], "label")->text(), "结晶x3");
    EXPECT_EQ(scene::tool::findChild(cells[3], "label")->text(), "x2");
    EXPECT_FALSE(scene::tool::findChild(cells[4], "frame")->isVisible());
}

TEST_F(pveResult_drops, templatesWithoutARowShowNeutralCellsSaidOnceEach) {
    // Must exist before the result opens, or lines printed during the opening would be missed.
    platform::engine::CapturedLines printed;
    openResult(Json::parse(R"({"pveId": 2, "itemList": [{"id": 999}],
        "fragmentList": [{"tid": 999, "num": 3}, {"tid": 998, "num": 1}],
        "giftList": [{"id": 888, "num": 2}, {"id": 888, "num": 1}]})"));
    EXPECT_TRUE(celebrationsToTheEnd().empty()) << "a badge without a row is not celebrated";
    const auto& cells = at("panel/item_layout/grid")->children();
    // One badge, two crystals and two items: a drop without a row still takes its cell, so the
    // grid's size matches the record.
    ASSERT_EQ(cells.size(), 5u);
    for (const NodePtr& cell : cells) {
        for (const char* part : {"frame", "pic", "quality", "label"})
            EXPECT_FALSE(scene::tool::findChild(cell, part)->isVisible()) << part;
    }
    const auto said = [&printed](const std::string& what) {
        return std::count_if(printed.lines().begin(), printed.lines().end(),
                             [&what](const std::string& line) {
                                 return line.find(what) != std::string::npos;
                             });
    };
    // The badge drop and the first crystal both ask for badge row 999, yet the line appears once,
    // because a missing row is told once for its table and id.
    EXPECT_EQ(said("badge has no row 999"), 1);
    EXPECT_EQ(said("badge has no row 998"), 1);
    EXPECT_EQ(said("item has no row 888"), 1);
    // A badge without a row is not stored as obtained either.
    EXPECT_TRUE(obtainedRows().empty());
}

class pveResult_reward : public ResultScreen {
protected:
    // Plays the stages until the first-clear popup is up (or the screen waits without it).
    const scene::tool::WidgetDesc* toThePopup() {
        for (int i = 0; i < 1200 && !result::rewardAlert() &&
                        result::state().stage != result::kStageWait;
             ++i)
            frames(1);
        // Null when the screen reached its waiting stage without a popup, and also when the frames
        // ran out, so a test that expects none checks the stage as well.
        return result::rewardAlert();
    }
};

TEST_F(pveResult_reward, aFirstClearShowsThePointsRewardUntilItsButton) {
    openResult({{"pveId", 3}, {"first", true}, {"result", 1}});
    const scene::tool::WidgetDesc* popup = toThePopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(result::state().stage, result::kStageReward);
    const ui::WidgetPtr bg = scene::kit::need(*popup, "bg");
    advance(0.2);
    EXPECT_EQ(bg->contentSize().width, 600);
    // One row of cells adds 110 to the 215 of the empty popup, the same row height as in the drop
    // area.
    EXPECT_EQ(bg->contentSize().height, 215 + 110);
    std::vector<std::string> labels;
    for (const NodePtr& cell : scene::kit::need(*popup, "bg/list")->children())
        labels.push_back(scene::tool::findChild(cell, "label")->text());
    // The reward text is "2,1;1,1500;7,501,2". For the first two kinds the second figure is the
    // amount; for equipment it is the id, and the third is the amount.
    EXPECT_EQ(labels, (std::vector<std::string>{"x1", "x1500", "x2"}));
    support::savePicture(*scene::sceneManager::scene(), "firstClearReward");
    // Taps on the screen behind do nothing while it is up.
    ui::testing::fire(*std::dynamic_pointer_cast<ui::Widget>(result::state().this_),
                      ui::TouchEvent::releaseUp);
    EXPECT_TRUE(result::isOpen());
    EXPECT_EQ(result::state().stage, result::kStageReward);
    ASSERT_TRUE(ui::testing::tap(*scene::kit::need(*popup, "bg/ok_btn")));
    // The button closes the popup and moves the stage on in the same step; no frame passes before
    // these checks.
    EXPECT_FALSE(result::rewardAlert());
    EXPECT_EQ(result::state().stage, result::kStageWait);
}

TEST_F(pveResult_reward, aRewardWithoutATemplateRowShowsANeutralCell) {
    platform::engine::CapturedLines printed;
    openResult({{"pveId", 5}, {"first", true}, {"result", 1}});
    const scene::tool::WidgetDesc* popup = toThePopup();
    ASSERT_TRUE(popup);
    const auto& cells = scene::kit::need(*popup, "bg/list")->children();
    // All three entries of the reward get a cell, with or without a row.
    ASSERT_EQ(cells.size(), 3u);
    // Gold shows; the badge and the equipment without rows show neither frame, picture nor label.
    EXPECT_EQ(scene::tool::findChild(cells[0], "label")->text(), "x10");
    for (std::size_t k : {1u, 2u}) {
        // The cell's own frame is made see-through here, while its parts are hidden one by one.
        EXPECT_EQ(cells[k]->opacity(), 0) << k;
        for (const char* part : {"pic", "quality", "label"})
            EXPECT_FALSE(scene::tool::findChild(cells[k], part)->isVisible()) << k << part;
    }
    EXPECT_TRUE(printed.contains("badge has no row 999"));
    EXPECT_TRUE(printed.contains("equip has no row 888"));
}

TEST_F(pveResult_reward, noPopupWithoutAFirstClearOrAReward) {
    struct Case {
        const char* what;
        Json info;
    };
    // The popup needs a first clear, a campaign point with a row, and a reward that is not empty;
    // each case lacks one of them. The dungeon map is marked as first and still shows none.
    const Case cases[] = {
        {"an empty reward", {{"pveId", 2}, {"first", true}}},
        {"a replay", {{"pveId", 3}, {"first", false}}},
        {"a dungeon map", {{"multiBattleId", 4}, {"first", true}}},
        {"a point without a row", {{"pveId", 99}, {"first", true}}},
    };
    for (const Case& c : cases) {
        openResult(c.info);
        EXPECT_FALSE(toThePopup()) << c.what;
        // Shows that the stages really ran to the end, so the missing popup is not just one that
        // had yet to come.
        EXPECT_EQ(result::state().stage, result::kStageWait) << c.what;
    }
}

}  // namespace
