#include "handler/change.h"

#include <gtest/gtest.h>

#include "handler/handlerNames.h"

#include <algorithm>
#include <map>

#include "handler/activity.h"
#include "handler/all.h"
#include "handler/quest.h"
#include "handlerFixture.h"
#include "platform/host/host.h"

namespace {

namespace userdata = logic::userdata;

const std::vector<std::string> kEvents = {
    "DIAMONDS_CHANGE",      "VIPEXP_CHANGE",     "UPDATE_TEAM",       "COUPONS_CHANGE",
    "RMB_CHANGE",           "GOLD_CHANGE",       "CHARME_CHANGE",     "CHANGE_ROLE_CHARM_EXP",
    "OPEN_FUNCTION_CHANGE", "ACTIVE_CHANGE",     "ACTIVE_EXP_CHANGE", "EXP_CONTAINER_CHANGE",
    "ROLE_LV_CHANGE",       "LOADINGMIN_CHANGE", "ON_EXCHANGE_RMB",   "ON_BUY_CARD",
    "ON_GET_CARD_SUCCEED"};

class change_handlers : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        registerModule(handler::change::exports());
        record(kEvents);
    }
};

struct EnvelopeCase {
    std::string name;
    Json parameters;
    std::vector<std::pair<std::string, Json>> fields;  // UserInfo fields afterwards
    std::vector<std::string> log;                      // message boxes and events, in order
};

TEST_F(change_handlers, eachMessageStoresItsTotalsThenShowsItsBoxThenPushesItsEvents) {
    const std::vector<EnvelopeCase> cases = {
        {"onChangeDiamonds", {120, 9, 2, 20}, {{"diamonds", 120}}, {"DIAMONDS_CHANGE"}},
        {"onChangeVipExp", {300, 40}, {{"vipExp", 300}, {"todayVipExp", 40}}, {"VIPEXP_CHANGE"}},
        {"onChangeCoupons", {7}, {{"coupons", 7}}, {"COUPONS_CHANGE"}},
        {"onChangeRmb", {12.5}, {{"rmb", 12.5}}, {"RMB_CHANGE"}},
        {"onChangeGold", {99999}, {{"gold", 99999}}, {"GOLD_CHANGE"}},
        {"onChangeActive",
         {55, 1700000000000},
         {{"active", 55}, {"lastActiveRecover", 1700000000000}},
         {"ACTIVE_CHANGE"}},
        {"onChangeActiveExp",
         {810},
         {{"activeExp", 810}},
         {"ACTIVE_EXP_CHANGE", "OPEN_FUNCTION_CHANGE"}},
        {"onChangeExpContainer", {4000}, {{"expContainerExp", 4000}}, {"EXP_CONTAINER_CHANGE"}},
        {"onBuyActiveSucceed", Json::array(), {}, {"alert 购买成功", "LOADINGMIN_CHANGE"}},
        {"onBuyActiveFailed", {"次数已用完"}, {}, {"alert 次数已用完", "LOADINGMIN_CHANGE"}},
        {"onPassiveSpChange", {30}, {}, {}},
        {"onExchangeRMBFailed", {"余额不足"}, {}, {"alert 余额不足"}},
        {"onExchangeRMBSucceed", {60}, {}, {"alert 兑换60钻石成功", "ON_EXCHANGE_RMB [60]"}},
        {"onGoldExchangeSucceed",
         {1700000000123, 3},
         {{"goldExchangeTime", 1700000000123}, {"goldExchangeCnt", 3}},
         {"alert 兑换成功"}},
        {"onGoldExchangeFailed", {"次数已用完"}, {}, {"alert 次数已用完"}},
        {"onBuyCard",
         {1700000000456},
         {{"cardBuyTime", 1700000000456}},
         {"alert 月卡购买成功", "ON_BUY_CARD"}},
        {"onGetCardSucceed",
         {1700000000789},
         {{"cardGetTime", 1700000000789}},
         {"alert 领取成功", "ON_GET_CARD_SUCCEED"}},
        {"onGetCardFailed", {"今日已领取"}, {}, {"alert 今日已领取"}},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        userdata::reset();
        log.clear();
        deliver(c.name, c.parameters);
        for (const auto& [field, value] : c.fields) {
            EXPECT_EQ(userdata::data().UserInfo.record.value(field, Json()), value) << field;
        }
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(change_handlers, paidDiamondsReportThePaymentBeforeTheEvent) {
    platform::host::setPlatformName("Android");
    logic::event::listen("DIAMONDS_CHANGE", [this](const std::vector<Json>&) {
        log.push_back("bridge calls " + std::to_string(platform::host::bridgeCalls().size()));
    });
    deliver("onChangeDiamonds", {1600, 600, 35, 600});
    EXPECT_EQ(userdata::data().UserInfo.diamonds(), 1600);
    ASSERT_FALSE(platform::host::bridgeCalls().empty());
    const auto& pay = platform::host::bridgeCalls().front();
    EXPECT_EQ(pay.methodName, "umengPay");
    EXPECT_EQ(pay.args.dump(), R"(["6","35","600"])");
    // The report, with its order success, is out before the screens hear of the change.
    const std::string sentBefore =
        "bridge calls " + std::to_string(platform::host::bridgeCalls().size());
    EXPECT_EQ(log, (std::vector<std::string>{"DIAMONDS_CHANGE", sentBefore}));

    platform::host::clearBridgeCalls();
    deliver("onChangeDiamonds", {1700, 0, 12, 100});
    EXPECT_TRUE(platform::host::bridgeCalls().empty());
}

TEST_F(change_handlers, mainTeamIsStoredInBothFieldsEvenWhenZero) {
    userdata::data().mainTeamId = 3;
    deliver("onSetMainTeamId", {0});
    EXPECT_EQ(userdata::data().UserInfo.mainTeamId(), 0);
    EXPECT_TRUE(userdata::data().UserInfo.has("mainTeamId"));
    EXPECT_EQ(userdata::data().mainTeamId, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"UPDATE_TEAM"}));
}

TEST_F(change_handlers, charmReachesOnlyThePlayersOwnGoddess) {
    userdata::data().UserInfo.setInitRoleId(7);
    userdata::data().RoleList[7] = {{"id", 7}, {"owner", 0}, {"charmExp", 1}};
    userdata::data().RoleList[8] = {{"id", 8}, {"owner", 0}, {"charmExp", 1}};
    userdata::data().RoleList[9] = {{"id", 7}, {"owner", 5}, {"charmExp", 1}};  // recruited
    deliver("onAddCharmExp", {250});
    EXPECT_EQ(userdata::data().UserInfo.charmExp(), 250);
    EXPECT_EQ(userdata::data().RoleList[7]["charmExp"], 250);
    EXPECT_EQ(userdata::data().RoleList[8]["charmExp"], 1);
    EXPECT_EQ(userdata::data().RoleList[9]["charmExp"], 1);
    EXPECT_EQ(log, (std::vector<std::string>{"CHARME_CHANGE", "CHANGE_ROLE_CHARM_EXP [7]",
                                             "OPEN_FUNCTION_CHANGE"}));

    log.clear();
    userdata::data().RoleList.erase(7);
    deliver("onAddCharmExp", {260});
    EXPECT_EQ(log, (std::vector<std::string>{"CHARME_CHANGE", "OPEN_FUNCTION_CHANGE"}));
}

TEST_F(change_handlers, roleExperienceOfAHeldRoleOnly) {
    // The request names the role by its record id (4); RoleList is keyed by its charId (40).
    userdata::data().RoleList[40] = {{"id", 4}, {"charId", 40}, {"exp", 10}};
    userdata::data().RoleList[5] = {{"id", 50}, {"charId", 5}, {"exp", 10}};
    deliver("onChangeRoleExpSucceed", {4, 900});
    EXPECT_EQ(userdata::data().RoleList[40]["exp"], 900);
    // The charId of another role is no record id: nothing changes.
    deliver("onChangeRoleExpSucceed", {5, 900});
    deliver("onChangeRoleExpSucceed", {40, 900});
    EXPECT_EQ(userdata::data().RoleList[5]["exp"], 10);
    EXPECT_EQ(userdata::data().RoleList.size(), 2u);
    // An id that is not a whole number names no role, not the one it would round to.
    deliver("onChangeRoleExpSucceed", {4.5, 1000});
    deliver("onChangeRoleExpSucceed", {1e30, 1000});
    EXPECT_EQ(userdata::data().RoleList[40]["exp"], 900);
    EXPECT_EQ(log, (std::vector<std::string>{"ROLE_LV_CHANGE [900]"}));
}

TEST_F(change_handlers, buyingStaminaLeavesTheStaminaToItsOwnMessage) {
    userdata::data().UserInfo.setActive(12);
    deliver("onBuyActiveSucceed", Json::array());
    EXPECT_EQ(userdata::data().UserInfo.active(), 12);
}

TEST_F(change_handlers, aValueThatIsNotANumberKeepsTheOldOneAndStillAnnounces) {
    userdata::data().UserInfo.setGold(500);
    deliver("onChangeGold", {"lots"});
    deliver("onChangeGold", Json::array());
    EXPECT_EQ(userdata::data().UserInfo.gold(), 500);
    EXPECT_EQ(log, (std::vector<std::string>{"GOLD_CHANGE", "GOLD_CHANGE"}));
}

}  // namespace

namespace {

// Every message the tables give these modules is answered by a function of that name.
TEST(change_exports, everyListedMessageOfTheModulesHasItsHandler) {
    const std::map<std::string, const common::system::core::HandlerTable*> modules = {
        {"change", &handler::change::exports()},
        {"quest", &handler::quest::exports()},
        {"activity", &handler::activity::exports()}};
    for (const support::ModuleNames& names : support::handlerNamesByModule()) {
        const auto module = modules.find(std::string(names.key));
        if (module == modules.end()) continue;
        for (const std::string& message : names.messages) {
            const auto& table = *module->second;
            EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                                    [&](const auto& entry) { return entry.name == message; }))
                << names.key << " " << message;
        }
    }
}

}  // namespace
