// The readers of the item, reward-bundle, fund, exchange, invitation and ticket tables over the
// packaged rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/template/data/financing.h"
#include "common/template/data/goldexchange.h"
#include "common/template/data/invite.h"
#include "common/template/data/item.h"
#include "common/template/data/reward.h"
#include "common/template/data/timeRecover.h"
#include "common/template/fixture.h"
#include "common/template/gameRows_fixture.h"
#include "platform/engine/console.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;
namespace item = data::item;
namespace reward = data::reward;
using reward::entry;
using reward::reader;

using gameRows_items = tablesupport::GameRowsTest;

using tablesupport::ids;

TEST_F(gameRows_items, idsPagesAndDrinks) {
    // These ids lie just outside the runs 1-67, 501-511 and 1001-1003, and the next loop takes the
    // ends of those runs. The size checked after them fits: 67 + 11 + 3 = 81, so a row added or
    // dropped elsewhere shows up there.
    for (const int64_t id : {0, 68, 500, 512, 1000, 1004}) {
        EXPECT_EQ(gamedata::row("item", id), nullptr) << id;
    }
    for (const int64_t id : {1, 67, 501, 511, 1001, 1003}) {
        EXPECT_NE(gamedata::row("item", id), nullptr) << id;
    }
    EXPECT_EQ(table("item").size(), 81u);
    const item::giftPages pages = item::giftPagesOf(table("item"));
    EXPECT_EQ(pages.first.size(), 32u);
    EXPECT_EQ(ids(pages.prestige), (std::vector<int64_t>{42, 43, 44, 45, 46, 47, 48, 49, 50, 51}));
    EXPECT_EQ(pages.first.front()->id(), 41);  // the one paint gift leads its page
    int64_t paint = 0;
    // The comparison adds 1 for a row with a positive paint_num and 0 otherwise, so this counts
    // rows, not paint.
    for (const auto& [id, r] : table("item").data) paint += r.integer("paint_num") > 0;
    EXPECT_EQ(paint, 1);
    std::vector<int64_t> offered = ids(pages.first);
    // A diamond price alone does not put an item on the first page: these five have one and are
    // still not offered.
    for (const int64_t id : {30, 52, 53, 57, 58}) {
        EXPECT_EQ(std::count(offered.begin(), offered.end(), id), 0) << id;
        EXPECT_GT(row("item", id).integer("diamonds"), 0) << id;
    }
    EXPECT_EQ(ids(item::drinksOf(table("item"))), (std::vector<int64_t>{9, 10, 11, 12, 13, 14}));
}

TEST_F(gameRows_items, pricesGatesFlightsAndGains) {
    EXPECT_EQ(item::priceOf(row("item", 1)), (item::price{false, 10000}));
    EXPECT_EQ(item::priceOf(row("item", 41)), (item::price{true, 5000}));
    // The gate answers with the refusal text, or with nothing when the gift may be given. Item 44
    // opens at 12, so 11 is the last level refused and 12 the first let through. Item 1 has no
    // gate, even at level 0.
    EXPECT_EQ(item::prestigeGate(row("item", 44), 11), "名望等级达到12级才能赠送");
    EXPECT_FALSE(item::prestigeGate(row("item", 44), 12));
    EXPECT_FALSE(item::prestigeGate(row("item", 1), 0));
    EXPECT_EQ(item::flightSeconds(row("item", 41)), 3);
    EXPECT_EQ(item::flightSeconds(row("item", 42)), 2);
    EXPECT_EQ(item::flightSeconds(row("item", 1)), 2);
    // Three of item 1 at 2 each give 6; the third argument, false when left out, raises the same
    // gift to 7.
    EXPECT_EQ(item::receiverGains(row("item", 1), 3), (item::gains{6, 0}));
    EXPECT_EQ(item::receiverGains(row("item", 1), 3, true), (item::gains{7, 0}));
    // `dear` 2 times a count: exact up to 2^53, refused past it and where 64 bits overflow.
    const std::int64_t half = std::int64_t{1} << 52;
    // 2^52 times 2 is exactly 2^53, the largest gain accepted. One more gives 2^53 + 2 and is
    // refused, as is its negative counterpart. INT64_MAX / 2 + 1 is 2^62, whose double, 2^63, no
    // longer fits a signed 64-bit integer.
    EXPECT_EQ(item::receiverGains(row("item", 1), half), (item::gains{half * 2, 0}));
    for (const std::int64_t count : {half + 1, INT64_MAX / 2 + 1, -half - 1}) {
        SCOPED_TRACE(count);
        // Must exist before the call to catch what it prints. A new one for each count keeps the
        // line of an earlier count from satisfying the check.
        platform::engine::CapturedLines printed;
        EXPECT_FALSE(item::receiverGains(row("item", 1), count).has_value());
        EXPECT_TRUE(printed.contains("dear 2 times " + std::to_string(count) +
                                     " passes 2^53; refused"));
    }
    // Only items 1 and 501 count, 3 + 1 = 4. The two of item 9, one of the drinks listed above,
    // and the five of id 999 add nothing.
    EXPECT_EQ(item::heldGifts(table("item"), {{1, 3}, {9, 2}, {999, 5}, {501, 1}}), 4);
}

using gameRows_rewards = tablesupport::GameRowsTest;

// One bundle gives different lists on different screens: 5022 is a single pack on the quest board,
// four entries in the invitation and VIP popups, and one entry on the calendar. A change to one
// reader's rule should leave the others' results as they are here.
TEST_F(gameRows_rewards, eachScreenShowsItsEntries) {
    const entry pack{reward::codePack, 0, 0};
    const templateRow& b5022 = row("reward", 5022);
    EXPECT_EQ(reward::shownEntries(reader::questBoard, b5022), std::vector<entry>{pack});
    EXPECT_EQ(reward::entryImage(reader::questBoard, pack, b5022), "item/gift_502.png");
    EXPECT_EQ(reward::entryName(reader::questBoard, pack, b5022), "强化素材包");
    for (const reader screen : {reader::invitation, reader::vipPopup}) {
        EXPECT_EQ(reward::shownEntries(screen, b5022).size(), 4u);
    }
    EXPECT_EQ(reward::shownEntries(reader::calendar, b5022), (std::vector<entry>{{7, 1003, 3}}));

    struct Mail {
        int64_t id;
        std::size_t shown;
        bool fullSize;
    };
    // Bundles 7001 and 100 both show one entry, yet only 100 is drawn full size, so the size
    // depends on what the entry is and not merely on how many there are.
    for (const Mail& m : {Mail{7001, 1, false}, Mail{5069, 3, false}, Mail{100, 1, true}}) {
        const auto shown = reward::shownEntries(reader::mailbox, m.id);
        EXPECT_EQ(shown.size(), m.shown) << m.id;
        EXPECT_EQ(reward::mailboxFullSize(shown), m.fullSize) << m.id;
    }
    // Lists can also be asked for by bundle id; id 0 gives an empty list.
    EXPECT_TRUE(reward::shownEntries(reader::mailbox, 0).empty());
    EXPECT_EQ(reward::shownEntries(reader::questBoard, 2003), (std::vector<entry>{{1, 0, 20000}}));
}

TEST_F(gameRows_rewards, wordsPicturesAndCounts) {
    const templateRow& b126 = row("reward", 126);
    // at() throws on an empty list, so a bundle without entries fails the test here instead of
    // reading past the end. The entry reads as type 8, badge 7, count 5.
    const entry crystals = reward::shownEntries(reader::calendar, b126).at(0);
    EXPECT_EQ(crystals, (entry{8, 7, 5}));
    EXPECT_EQ(reward::entryImage(reader::calendar, crystals, b126),
              "Image/icon_circle_" + row("badge", 7).text("img") + ".png");
    // Read from the badge table, so renaming the badge does not break the test; only the ending
    // each screen adds is fixed.
    const std::string badge7 = row("badge", 7).text("name");
    EXPECT_EQ(reward::entryName(reader::calendar, crystals, b126), badge7 + "结晶");
    EXPECT_EQ(reward::entryName(reader::vipPopup, crystals, b126), badge7 + "碎片");
    EXPECT_EQ(reward::countText(reader::calendar, crystals), "结晶x5");
    const templateRow& b5069 = row("reward", 5069);
    const auto shown = reward::shownEntries(reader::vipPopup, b5069);
    EXPECT_EQ(reward::entryName(reader::vipPopup, shown[0], b5069), "魔晶石");
    // The same entry has three names, one for each screen asked, so the screen must be passed
    // along with the entry.
    EXPECT_EQ(reward::entryName(reader::questBoard, shown[0], b5069), "晶石");
    EXPECT_EQ(reward::entryName(reader::calendar, shown[0], b5069), "魔晶");
    EXPECT_EQ(reward::entryName(reader::vipPopup, shown[1], b5069), row("item", 1).text("name"));
    EXPECT_EQ(reward::entryImage(reader::vipPopup, shown[2], b5069),
              "item/icon_item_" + row("equip", 6).text("icon") + ".png");
    struct Count {
        reader screen;
        entry shownEntry;
        const char* text;
    };
    // The VIP popup shortens from 10000 on: 15000 / 10000 gives 1.5万, while 9999 stays in full.
    // Type 9 is not shortened even at 20000, and the quest board writes a plain x and the whole
    // number.
    for (const Count& c : {Count{reader::vipPopup, {1, 0, 15000}, "×1.5万"},
                           Count{reader::vipPopup, {1, 0, 10000}, "×1万"},
                           Count{reader::vipPopup, {1, 0, 9999}, "×9999"},
                           Count{reader::vipPopup, {9, 0, 20000}, "×20000"},
                           Count{reader::questBoard, {1, 0, 15000}, "x15000"}}) {
        EXPECT_EQ(reward::countText(c.screen, c.shownEntry), c.text);
    }
    // The picture of a gold entry depends on the screen as well: the mailbox has its own.
    EXPECT_EQ(reward::entryImage(reader::vipPopup, {1, 0, 1}, b5069), "tvUI/gold.png");
    EXPECT_EQ(reward::entryImage(reader::mailbox, {1, 0, 1}, b5069), "tvUI/gold_gift.png");
}

TEST_F(gameRows_rewards, brokenAndDanglingEntriesAreLeftOutAndTheRestShown) {
    // Built without the load check, which refuses the malformed entry.
    data::gametemplate::gameTemplate().add(tablesupport::makeRows(
        support::withoutCheck(reward::schema()),
        Json::array({{{"id", 1}, {"itemList", "1,0,5;x,1;6,999,1;6,1,2"}}})));
    platform::engine::CapturedLines printed;
    // Of the four entries in itemList, "x,1" is malformed and "6,999,1" names an id that is not
    // there. Both are dropped, and the first and last keep their order. The printed position
    // counts from 1, so "x,1" is entry 2.
    EXPECT_EQ(reward::shownEntries(reader::vipPopup, 1),
              (std::vector<entry>{{1, 0, 5}, {6, 1, 2}}));
    EXPECT_TRUE(
        printed.contains("reward 1 itemList: entry 2: \"x\" is not a whole number; entry skipped"));
}

using gameRows_features = tablesupport::GameRowsTest;

TEST_F(gameRows_features, theFundList) {
    using data::financing::button;
    // Reduces the list to its button states, so that a whole fund list can be compared in one
    // line.
    const auto buttons = [&](int64_t financing, int64_t lv) {
        std::vector<button> out;
        for (const auto& line : data::financing::fundList(table("financing"), financing, lv))
            out.push_back(line.shown);
        return out;
    };
    // With financing 0 no step offers a button, however high the level.
    EXPECT_EQ(buttons(0, 99), std::vector<button>(8, button::none));
    // Step 3 needs level 10: a player at 10 does not reach it yet, one at 11 does.
    EXPECT_EQ(buttons(3, 10),
              (std::vector<button>{button::claimed, button::claimed, button::none, button::none,
                                   button::none, button::none, button::none, button::none}));
    // The financing value is the next step to claim: at 3, steps 1 and 2 are claimed, step 3 can
    // be claimed once the level is past 10, and the later ones show nothing.
    EXPECT_EQ(buttons(3, 11),
              (std::vector<button>{button::claimed, button::claimed, button::claim, button::none,
                                   button::none, button::none, button::none, button::none}));
    const auto first = data::financing::fundList(table("financing"), 1, 2).front();
    EXPECT_EQ(first.need, "玩家达到1级");
    EXPECT_EQ(first.diamonds, "×300");
    EXPECT_EQ(first.crystals, "×3");
    // Steps are claimed in order: step 8 is refused while step 1 is still next, and accepted once
    // 8 itself is next.
    EXPECT_EQ(data::financing::claimRefusal(8, 1), "请先领取之前的奖励");
    EXPECT_FALSE(data::financing::claimRefusal(8, 8));
}

TEST_F(gameRows_features, theExchangePopupAndTheInvitationTiers) {
    // The texts follow the table's rows; the rate improves with the amount, from 300 gold a
    // diamond to 320 and 350.
    EXPECT_EQ(data::goldexchange::buttonTexts(table("goldexchange")),
              (std::vector<std::string>{"100钻石=30000金币", "500钻石=160000金币",
                                        "1000钻石=350000金币"}));
    EXPECT_EQ(data::goldexchange::allowanceText(2), "今天剩余兑换次数：2次");
    // Claim counts are keyed by the tier id as text. As text "10" sorts before "2", yet the list
    // runs by number, from tier 2 to tier 10.
    const auto tiers = data::invite::tierList(table("invite"), {{"10", 1}, {"2", 3}});
    // An assertion that stops the test, since the checks below index up to tiers[8].
    ASSERT_EQ(tiers.size(), 9u);  // tier 1 is not listed
    EXPECT_EQ(tiers[0].tier->id(), 2);
    EXPECT_EQ(tiers[0].title, "邀请好友并成功输入邀请码");
    EXPECT_EQ(tiers[0].limitText, "(限定领取5次)");
    EXPECT_EQ(tiers[0].claimedText, "已领取3次");
    EXPECT_EQ(tiers[1].title, "使用您邀请码的好友");
    EXPECT_EQ(tiers[1].levelText, "达到5级");
    // A tier missing from the claim counts reads as claimed 0 times.
    EXPECT_EQ(tiers[1].claimedText, "已领取0次");
    EXPECT_EQ(tiers[2].rewards, (std::vector<int64_t>{2019, 2020, 2021}));
    // One claim uses up tier 10, while tier 2 still has claims left at 3 of 5.
    EXPECT_TRUE(tiers[8].allClaimed);
    EXPECT_EQ(tiers[8].tier->id(), 10);
}

TEST_F(gameRows_features, ticketProjection) {
    namespace recover = data::timeRecover;
    const templateRow& ticket = row("timeRecover", 1);  // item 1001, 43200 s, up to 15
    const double now = 1'000'000'000;
    // Builds the state of a player whose ticket time was stamped the given number of seconds ago.
    // The stamps are in milliseconds but now is in seconds, hence the factor 1000.
    const auto since = [&](double seconds, int64_t held) {
        std::map<int64_t, int64_t> items{{1001, held}};
        std::map<int64_t, int64_t> times{{1001, static_cast<int64_t>((now - seconds) * 1000)}};
        return recover::project(ticket, items, times, now);
    };
    struct Case {
        const char* what;
        double seconds;
        int64_t held;
        recover::projection expected;
    };
    // The expected pair is the count and the seconds still to wait, empty when no wait is given.
    // At 43170 s, 43200 - 43170 leaves 30. Exactly one period adds nothing yet and leaves a wait
    // of 0. Three periods and 5 s turn 2 into 5; five periods would turn 13 into 18, cut to 15. A
    // count already above the limit is not lowered.
    const Case cases[] = {
        {"a period just reached", 43200, 0, {0, 0}},
        {"30 s to go", 43170, 2, {2, 30}},
        {"three periods", 3 * 43200 + 5, 2, {5, std::nullopt}},
        {"at the limit", 10 * 43200, 15, {15, std::nullopt}},
        {"capped at the limit", 5 * 43200 + 1, 13, {15, std::nullopt}},
        {"above the limit stays", 5 * 43200 + 1, 20, {20, std::nullopt}},
    };
    for (const Case& c : cases) EXPECT_EQ(since(c.seconds, c.held), c.expected) << c.what;
    // Missing entries read as 0 and stay unwritten.
    const std::map<int64_t, int64_t> none;
    // Time 0 as the stamp and 1000 as now make 1000 s elapsed, less than one period, so nothing is
    // added to the count of 0.
    EXPECT_EQ(recover::project(ticket, none, none, 1000).count, 0);
    // Waits are rounded up, and the unit is chosen from the seconds before rounding: 90 s becomes
    // 2 minutes, 3599 s becomes 60 minutes and not 1 hour, and 3601 s becomes 2 hours.
    for (const auto& [seconds, text] : {std::pair<int64_t, const char*>{30, "30秒"},
                                        {59, "59秒"},
                                        {60, "1分钟"},
                                        {90, "2分钟"},
                                        {3599, "60分钟"},
                                        {3600, "1小时"},
                                        {3601, "2小时"}}) {
        EXPECT_EQ(recover::waitText(seconds), text) << seconds;
    }
    const std::string name = row("item", 1001).text("name");
    EXPECT_EQ(recover::lockedText(name), "需要物资石开启");
    // The wait is worded by the same rounding, so 90 s reads as 2 minutes here too.
    EXPECT_EQ(recover::notYetText(name, 90), "关卡开启失败,物资石将在2分钟后生产。请耐心等待！");
    EXPECT_EQ(recover::confirmText(name), "需要消耗1个物资石,是否确认开启？");
}

}  // namespace
