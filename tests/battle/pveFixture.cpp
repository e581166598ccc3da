/*
 * Builds a small campaign in the game template registry, then starts and drives battles on it
 * without a screen. A record from startRecord goes through PveFixture::start into the battle code,
 * and the battle that comes back can be walked and its command list searched. Set-up adds its rows
 * after the base fixture's own set-up and hooks a purse over the fixture's fields, so tear-down
 * resets the campaign module while those fields still exist.
 */
#include "battle/pveFixture.h"

#include "common/template/data/battleCount.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/vip.h"
#include "support/battle_player.h"
#include "support/table_rows.h"

namespace support {

namespace data = common::template_::data;
namespace core = battle::core;
namespace view = battle::view;

namespace {

// Ids from 1000 on go to chapter 2, so 1001 gets groupId 2 and 15 gets 1.
Json stage(int64_t id, int64_t process, const char* monsters, const char* weights,
           const char* bosses, const char* stars = "", const char* starReward = "") {
    return Json{{"id", id},           {"name", "stage" + std::to_string(id)},
                {"process", process}, {"monsterList", monsters},
                {"perference", weights}, {"bossList", bosses},
                {"linkPercent", "15,15,15,15,13"}, {"normalBgm", "02"},
                {"bossBgm", "06"},    {"sceneMap", "1"},
                {"groupId", id >= 1000 ? 2 : 1}, {"dropType", 1},
                {"starJudge", stars}, {"starReward", starReward}};
}

}  // namespace

Json startRecord(int64_t pveId, const std::vector<std::optional<Json>>& badges,
                 const std::vector<drawOf>& draws) {
    battle::random::Sequence seq;
    setNextDraws(seq, draws);
    Json slots = Json::array();
    // The record has four slots whatever is passed: two badges give two records and two nulls, and
    // a fifth badge would be ignored.
    for (std::size_t i = 0; i < 4; ++i)
        slots.push_back(i < badges.size() && badges[i] ? *badges[i] : Json());
    return Json{{"pveId", pveId},
                {"battleRandomQue", seq.sequence},
                {"starList", Json::array({0, 0})},
                {"badge", std::move(slots)},
                {"roleList", Json::array({nullptr, nullptr})},
                {"vipExp", 0}};
}

void PveFixture::SetUp() {
    BattleFixture::SetUp();
    auto& registry = data::gametemplate::gameTemplate();
    registry.add(tableFromObjects(
        withoutCheck(data::battlePoint::schema()),
        Json::array({stage(10, 2, "2001,1,1,0|2002,1,1,0|2003,1,1,0", "1000;1000", ""),
                     stage(11, 2, "2001,1,3", "1000", "2,1,2004,1,5,0"),
                     stage(12, 2, "", "", "2,1,2001,1,1,0"),
                     stage(13, 2, "2001,1,1,0", "0", ""),
                     stage(14, 1, "", "", "1,1,2002,1,40,0"),
                     stage(15, 1, "", "", "1,1,2002,1,40,0", "20,3;2,5", "1,100|1,200"),
                     stage(16, 1, "", "", "1,1,2001,1,9999,0"),
                     stage(1001, 2, "2001,1,1,0|2002,1,1,0|2003,1,1,0", "1000;1000", "")})));
    Json levels = Json::array();
    // Row ids start at 1 but levels at 0, so level 12 is row 13, with 12000 experience and copyUp
    // 50.
    for (int64_t lv = 0; lv <= 15; ++lv)
        levels.push_back(Json{{"id", lv + 1},
                              {"lv", lv},
                              {"exp", lv * 1000},
                              {"copyUp", lv < 10 ? 0 : lv < 14 ? 50 : 100}});
    registry.add(tableFromObjects(withoutCheck(data::vip::schema()), levels));
    Json counters = Json::array();
    // Counter 20 alone has type 2, which makes a star condition on it an upper limit.
    for (int64_t id = 1; id <= 20; ++id)
        counters.push_back(Json{{"id", id}, {"type", id == 20 ? 2 : 1}});
    registry.add(tableFromObjects(withoutCheck(data::battleCount::schema()), counters));

    battle::pve::pveHooks hooks;
    hooks.wallet = purseOver(coupons, diamonds, &spent);
    battle::pve::setHooks(std::move(hooks));
}

void PveFixture::TearDown() {
    battle::pve::reset();
    BattleFixture::TearDown();
}

std::shared_ptr<core::battleField> PveFixture::start(const Json& record) {
    auto bf = battle::pve::startPveBattle(record, false, false, 0, false);
    // ASSERT_NE needs a function that returns void, so a refusal is only recorded here and the
    // caller must still check for null before using the battle.
    EXPECT_NE(bf, nullptr) << record.dump();
    return bf;
}

void walk(core::battleField& bf, std::vector<std::string>* statuses) {
    if (statuses) {
        // The old handler is copied before it is replaced, so a status is recorded first and then
        // handled as before. The pointer stays in the battle after the walk, so the vector must
        // outlive any later round end.
        auto handler = bf.endRoundHandler;
        bf.endRoundHandler = [statuses, handler](core::battleField& f, const std::string& s) {
            statuses->push_back(s);
            handler(f, s);
        };
    }
    view::Driver driver;
    view::ControlHooks hooks;
    hooks.onRenderEnd = [&bf](view::PlayState&) { core::onRenderEnd(bf); };
    hooks.sync = [&bf](view::PlayState&) { core::sync(bf); };
    hooks.battleEndCallBack = [&bf](view::PlayState&) { core::battleEndCallBack(bf); };
    view::registerControlDuties(driver, hooks);
    view::startPlay(bf.play, driver);
}

// The result holds copies taken now; commands added later need a new call.
std::vector<view::ViewCommand> commandsOf(const core::battleField& bf, view::Kind kind) {
    std::vector<view::ViewCommand> found;
    for (const auto& [round, list] : bf.play.playList)
        for (const view::ViewCommand& command : list)
            if (view::kindOf(command) == kind) found.push_back(command);
    return found;
}

}  // namespace support
