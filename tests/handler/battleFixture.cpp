// The members of the battle handlers' fixture, compiled once for all its test files.
#include "handler/battleFixture.h"

#include <utility>

#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "logic/event.h"
#include "platform/host/host.h"
#include "support/table_rows.h"

namespace battleHandlerTest {

namespace {

std::string joined(const handlers::Args& args) {
    std::string text;
    for (const Json& value : args) text += " " + value.dump();
    return text;
}

}  // namespace

void BattleHandlerTest::SetUp() {
    FreshPlatform::SetUp();
    popup::Screens popups;
    popups.messageBox = [this](const std::string& text, popup::MessageBox box) {
        std::string line = "alert " + text;
        if (box.okStr) line += " ok=" + *box.okStr;
        if (box.cancelStr) line += " cancel=" + *box.cancelStr;
        calls.push_back(line);
        lastBox = std::move(box);
    };
    popups.openSpinner = [this](bool) { calls.push_back("spinner"); };
    popups.changeScene = [this](int id) { calls.push_back("scene " + std::to_string(id)); };
    popup::install(std::move(popups));
    for (const char* name : {"LOADINGMIN_CHANGE", "LOADINGMIN_CHANGE_NOW", "PVP_CNT_CHANGE"}) {
        const std::string event = name;
        logic::event::listen(event, [this, event](const std::vector<Json>& args) {
            calls.push_back("event " + event + joined(args));
        });
    }

    handlers::Screens& s = handlers::screens();
    s.onStartPveBattle = [this](const Json& info, const Json& startAnim, const Json& endAnim,
                                const Json& gold) {
        calls.push_back("onStartPveBattle" + joined({info, startAnim, endAnim, gold}));
    };
    s.onBattleEnd = [this](const Json& info, const Json& first, const Json& special,
                           const Json& roomId, const Json& dearAdd, const Json& roleList,
                           const Json& finishStarList, const Json& newStarList) {
        calls.push_back("onBattleEnd" + joined({info, first, special, roomId, dearAdd, roleList,
                                                finishStarList, newStarList}));
    };
    s.noBattleFromServer = [this] { calls.push_back("noBattleFromServer"); };
    s.onCoupeBattleEnd = [this](const Json& info, const Json& first, const Json& roomId) {
        calls.push_back("onCoupeBattleEnd" + joined({info, first, roomId}));
    };
    s.onStartPvpBattle = [this](const Json& info) {
        calls.push_back("onStartPvpBattle" + joined({info}));
    };
    s.onStartPk = [this](const Json& charId, const Json& info) {
        calls.push_back("onStartPk" + joined({charId, info}));
    };
    s.onGetRandomBattleSucceed = [this](const Json& self, const Json& opponent, const Json& lv) {
        calls.push_back("arena.onGetRandomBattleSucceed" + joined({self, opponent, lv}));
    };
    s.onGetPvpRankList = [this](const handlers::Args& args) {
        calls.push_back("arenaRankList.onGetPvpRankList" + joined(args));
    };
    s.onGetPvpFriendList = [this](const handlers::Args& args) {
        calls.push_back("arenaRankList.onGetPvpFriendList" + joined(args));
    };
    s.setArenaResultGift = [this](const Json& gift) {
        calls.push_back("arenaResult.gift" + joined({gift}));
    };
    s.onGetNotFriendUser = [this](const Json& list) {
        calls.push_back("battleChapter.onGetNotFriendUser" + joined({list}));
    };
    s.battlequestOpen = [this] { return battlequestOpen; };
    s.battlequestOnGetPveSpecialInfo = [this](const Json& received) {
        calls.push_back("battlequest.onGetPveSpecialInfo" + joined({received}));
    };
    s.battlequestOnGetBuyPveChapter = [this] { calls.push_back("battlequest.onGetBuyPveChapter"); };
    s.battlequestOnBuyPvpCntSucceed = [this](const Json& id) {
        calls.push_back("battlequest.onBuyPvpCntSucceed" + joined({id}));
    };
    s.badgeStrengOpen = [this] { return badgeStrengOpen; };
    s.badgeStrengOnBuyPvpCntSucceed = [this](const Json& id) {
        calls.push_back("badgeStreng.onBuyPvpCntSucceed" + joined({id}));
    };
    s.buy = [this](handlers::BuyDialog dialog) {
        calls.push_back("buy " + dialog.title + " " + dialog.label + " " + dialog.value + " " +
                        dialog.effect + " row " + std::to_string(dialog.priceRow));
        lastBuy = std::move(dialog);
    };
    s.setMainAfterLoadingEnd = [this](handlers::Action once) {
        calls.push_back("main.afterLoadingEnd");
        afterLoadingEnd = std::move(once);
    };
    s.setMainNextSubWidget = [this](int id) {
        calls.push_back("main.nextSubWidget " + std::to_string(id));
    };
    s.openBattleQuest = [this] { calls.push_back("main.createSubWidget battleQuest"); };
    s.loadingIsLoaded = [this] { return loadingLoaded; };
    s.setLoadingOkCall = [this](handlers::Action call) {
        calls.push_back("loading.okCall");
        okCall = std::move(call);
    };
}

std::vector<std::string> BattleHandlerTest::sent() const {
    std::vector<std::string> texts;
    for (const auto& envelope : platform::host::fakeBackend().sent) {
        texts.push_back(Json::parse(envelope.text).dump());
    }
    return texts;
}

void BattleHandlerTest::installStaminaLevels() {
    Json rows = Json::array();
    for (int lv = 1; lv <= 3; ++lv) {
        rows.push_back(Json{{"id", lv}, {"lv", lv}, {"exp", 100 * (lv - 1)}, {"active", lv * 10}});
    }
    common::template_::data::gametemplate::Registry registry;
    registry.add(support::tableFromObjects(common::template_::data::exp::schema(), rows));
    common::template_::data::gametemplate::adopt(std::move(registry));
}

}  // namespace battleHandlerTest
