// The readers of the arena, container, growth, role and VIP tables over the packaged rows.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "common/template/data/expContainer.h"
#include "common/template/data/growUp.h"
#include "common/template/data/pvpExp.h"
#include "common/template/data/role.h"
#include "common/template/data/vip.h"
#include "common/template/fixture.h"
#include "common/template/gameRows_fixture.h"
#include "common/template/gamedata.h"
#include "platform/engine/console.h"

namespace {

using namespace common::template_;
namespace growUp = data::growUp;
namespace pvpExp = data::pvpExp;
namespace role = data::role;
namespace vip = data::vip;

using gameRows = tablesupport::GameRowsTest;

using gameRows_arena = gameRows;

// The 27 entries start at rank 2 because row 1 carries no gift; rows 2 to 28 then make up the
// whole list. A list that kept giftless ranks would be one longer and begin at id 1.
TEST_F(gameRows_arena, giftsTheRewardListAndThePointsStillNeeded) {
    const auto list = pvpExp::rewardList(table("pvpExp"));
    EXPECT_EQ(list.size(), 27u);
    EXPECT_EQ(list.front().rank->id(), 2);
    // The last number of a gift stays 0 for a type written with two numbers, such as crystals.
    // Fragments use all three, so row 3 compares 7 and 15 separately.
    EXPECT_EQ(list.front().listed, (pvpExp::gift{pvpExp::giftCrystals, 1, 0}));
    EXPECT_EQ(pvpExp::giftOf(row("pvpExp", 3)), (pvpExp::gift{pvpExp::giftFragments, 7, 15}));
    EXPECT_EQ(pvpExp::giftOf(row("pvpExp", 28)), (pvpExp::gift{pvpExp::giftFragments, 26, 20}));
    EXPECT_FALSE(pvpExp::giftOf(row("pvpExp", 1)));
    struct Case {
        int64_t points;
        int64_t needed;
    };
    // Each pair sits on the edge of a rank. At 499 one point is missing, while at 500 the next
    // rank has begun and 700 more are needed, which puts its threshold at 1200. From 205000 on
    // there is no further rank, so the answer stays 0 instead of turning negative.
    for (const Case& c : {Case{0, 500}, Case{499, 1}, Case{500, 700}, Case{204999, 1},
                          Case{205000, 0}, Case{999999, 0}}) {
        EXPECT_EQ(pvpExp::pointsToNextRank(table("pvpExp"), c.points), c.needed) << c.points;
    }
}

// Three outcomes are kept apart: a decoded gift, an empty text that gives nothing and no reason,
// and a malformed text that gives nothing and says why. The counts in the reasons include the type
// itself, so "5,7" holds 2 numbers.
TEST(pvpExp_gift, decodesEachTypeAndRefusesOtherForms) {
    struct Case {
        const char* text;
        std::optional<pvpExp::gift> expected;
        const char* why;
    };
    const Case cases[] = {
        {"", std::nullopt, ""},
        {"1,5000", pvpExp::gift{1, 5000, 0}, ""},
        {"3,12", pvpExp::gift{3, 12, 0}, ""},
        {"4,23,2", pvpExp::gift{4, 23, 2}, ""},
        {"5,7", std::nullopt, "type 5 takes 3 numbers, not 2"},
        {"2,1,1", std::nullopt, "type 2 takes 2 numbers, not 3"},
        {"6,1", std::nullopt, "type 6 is not a gift type"},
        {"2,x", std::nullopt, "\"x\" is not a whole number"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so an empty expected reason proves that the decoder wrote
        // nothing, not that an earlier text was overwritten.
        std::string why;
        EXPECT_EQ(pvpExp::decodeGift(c.text, &why), c.expected) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
}

// Joins two lookups: the container row for a level, with its experience limit, and the amount that
// moves from a container into a role.
TEST_F(gameRows_arena, theContainerRowAndThePour) {
    EXPECT_EQ(data::expContainer::rowOfLevel(table("expContainer"), 20)->integer("expLimit"),
              8500000);
    // The capture has to exist before the failing lookups, since it is what their printed lines
    // are checked against.
    platform::engine::CapturedLines printed;
    // Levels 0 and 21 lie just outside the ends tested here and both yield null; the printed line
    // is checked for 21 alone.
    EXPECT_EQ(data::expContainer::rowOfLevel(table("expContainer"), 0), nullptr);
    EXPECT_EQ(data::expContainer::rowOfLevel(table("expContainer"), 21), nullptr);
    EXPECT_TRUE(printed.contains("expContainer has no level 21"));
    // Role level 1 spans 1000: a full container gives what the role lacks, a poorer one all it
    // holds.
    const Table& roleLevels = table("roleExp");
    EXPECT_EQ(data::expContainer::pourAmount(roleLevels, 60000, 0), 1000);
    // The pour is the smaller of what the container holds and what the level still lacks:
    // min(60000, 1000 - 400) = 600. With 300 held, the next line gives 300.
    EXPECT_EQ(data::expContainer::pourAmount(roleLevels, 60000, 400), 600);
    EXPECT_EQ(data::expContainer::pourAmount(roleLevels, 300, 400), 300);
    // With this much experience the role takes nothing more, so even a full container pours 0.
    EXPECT_EQ(data::expContainer::pourAmount(roleLevels, 60000, 434202600), 0);
}

using gameRows_growth = gameRows;

// Builds badges from pairs of badge id and template id, keeping the order given. That order
// matters to the claim, which picks the earlier of two badges with the same template.
std::vector<growUp::offeredBadge> offered(std::initializer_list<std::pair<int64_t, int64_t>> ids) {
    std::vector<growUp::offeredBadge> badges;
    for (const auto& [id, tid] : ids) badges.push_back({id, tid, false});
    return badges;
}

// A claim walks the entries of the row and looks for an offered badge for each, so `taken` follows
// the order of the row and not that of the offer. The last argument is the id of the badge being
// awakened; 99 is not on offer, so it excludes nothing here.
TEST_F(gameRows_growth, theAwakeningClaim) {
    const auto all = offered({{11, 1040}, {12, 1025}, {13, 1026}, {14, 1025}});
    const growUp::claim line503 = growUp::claimAwakening(row("growUp", 503), all, 99);
    // Badges 12 and 14 both have template 1025, and the first one offered wins. One entry uses one
    // badge, so 14 stays untouched.
    EXPECT_EQ(line503.taken, (std::vector<int64_t>{12, 13, 11}));  // entries 1025, 1026, 1040
    EXPECT_TRUE(line503.unmatched.empty());

    // Row 502 asks for template 1025 twice. A single badge fills one entry, and the other is
    // reported in `unmatched` by its template id, not by a badge id.
    const growUp::claim line502 =
        growUp::claimAwakening(row("growUp", 502), offered({{12, 1025}}), 99);
    EXPECT_EQ(line502.taken, (std::vector<int64_t>{12}));
    EXPECT_EQ(line502.unmatched, (std::vector<int64_t>{1025}));

    // Row 508 asks for no badge, so a full offer leaves both lists empty.
    const growUp::claim line508 = growUp::claimAwakening(row("growUp", 508), all, 99);
    EXPECT_TRUE(line508.taken.empty());
    EXPECT_TRUE(line508.unmatched.empty());
}

// All three badges fit the template, but 12 is the one being awakened and 14 is exploring. Only 15
// can fill an entry of row 502, which leaves its second 1025 unmatched.
TEST_F(gameRows_growth, theAwakenedBadgeAndExploringBadgesAreNeverTaken) {
    std::vector<growUp::offeredBadge> badges = offered({{12, 1025}, {14, 1025}, {15, 1025}});
    badges[1].exploring = true;
    const growUp::claim result = growUp::claimAwakening(row("growUp", 502), badges, 12);
    EXPECT_EQ(result.taken, (std::vector<int64_t>{15}));
    EXPECT_EQ(result.unmatched, (std::vector<int64_t>{1025}));
}

TEST_F(gameRows_growth, theLinesOfTheTable) {
    EXPECT_EQ(table("growUp").size(), 177u);
    int64_t roleLines = 0;
    // The comparison adds 1 or 0, so the sum counts the rows of type 2.
    for (const auto& [id, line] : table("growUp").data) roleLines += line.integer("type") == 2;
    EXPECT_EQ(roleLines, 5);
    EXPECT_EQ(row("growUp", 1009).integer("preference"), 2);
    // These columns are compared as raw text, so their separators are fixed too: semicolons in
    // `funcBase`, commas in `evolution`.
    EXPECT_EQ(row("growUp", 1001).text("funcBase"), "12;0.6;40");
    EXPECT_EQ(row("growUp", 2002).text("evolution"), "1030,1030");
    EXPECT_EQ(row("growUp", 3001).text("evolution"), "1001,1001,1001");
    EXPECT_EQ(row("growUp", 928).text("Remarks").empty(), false);
}

using gameRows_roles = gameRows;

// The order of the two roles matters: 1 with 11 gives 3006, while 11 with 1 gives 3001. With one
// place empty, the remaining role gives its own buff, as 5 alone gives 3004.
TEST_F(gameRows_roles, blessingBuffsOfTwoRoles) {
    struct Case {
        std::optional<int64_t> first;
        std::optional<int64_t> second;
        std::vector<int64_t> buffs;
    };
    const Case cases[] = {
        {1, 6, {3006}},  {1, 2, {3001, 3002}}, {11, 3, {3003}},           {11, 11, {}},
        {1, 11, {3006}}, {11, 1, {3001}},      {1, std::nullopt, {3001}}, {std::nullopt, 5, {3004}},
        {77, 6, {3006}},  // a template without a row counts as 1
    };
    for (const Case& c : cases) {
        // An empty place is written as -1 in the failure message.
        EXPECT_EQ(role::blessingOf(table("role"), c.first, c.second).buffs, c.buffs)
            << c.first.value_or(-1) << " + " << c.second.value_or(-1);
    }
    EXPECT_EQ(role::blessingOf(table("role"), 11, 11).name, "无技能");
    // The names come from the buff rows, so rewording a buff does not break the checks on how
    // names are joined.
    const std::string attack = row("buff", 3001).text("name");
    const std::string restore = row("buff", 3002).text("name");
    EXPECT_EQ(role::blessingOf(table("role"), 1, 2).name, attack + " + " + restore);
    // This joiner uses a bare plus sign where the blessing name has spaces around it. A role
    // without a buff adds no separator, as the next line shows for role 11.
    EXPECT_EQ(role::singleBuffNames(table("role"), 1, 2), attack + "+" + restore);
    EXPECT_EQ(role::singleBuffNames(table("role"), 11, 2), restore);
}

TEST_F(gameRows_roles, templatesPicturesAndLabels) {
    EXPECT_EQ(role::templateOf(table("role"), 0)->id(), 1);
    EXPECT_EQ(role::templateOf(table("role"), 77), nullptr);
    const templateRow* standIn = role::templateOf(table("role"), 77, true);
    // Stops the test here on null, because the lines below dereference the pointer.
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->integer("atk"), 425);
    EXPECT_EQ(standIn->integer("def"), 129);
    EXPECT_EQ(standIn->integer("hp"), 589);
    EXPECT_EQ(role::cardPicture(row("role", 12), 3), "role/card_role_003a.jpg");
    EXPECT_EQ(role::iconPicture(row("role", 6), 8), "role/icon_role_002a.jpg");
    // A picture that cannot be named gives an empty path: number 9 for role 12, and role 13 even
    // for number 1.
    EXPECT_EQ(role::cardPicture(row("role", 12), 9), "");
    EXPECT_EQ(role::cardPicture(row("role", 13), 1), "");
    EXPECT_EQ(role::personalityLabel(1), "外向型");
    EXPECT_EQ(role::personalityLabel(5), "情绪型");
    EXPECT_EQ(role::personalityLabel(0), "");
    EXPECT_EQ(table("role").size(), 39u);
    // The trailing space is part of the packaged text; trimming on load would fail this line.
    EXPECT_EQ(row("role", 7).text("name"), "内向男 ");
}

using gameRows_vip = gameRows;

TEST_F(gameRows_vip, titlesPicturesEffectsAndDiscounts) {
    const Table& levels = table("vip");
    EXPECT_EQ(vip::rowOfLevel(levels, 0)->text("title"), "平民");
    EXPECT_EQ(vip::rowOfLevel(levels, 1)->text("title"), "富一品");
    EXPECT_EQ(vip::rowOfLevel(levels, 14)->text("title"), "男爵五品");
    EXPECT_EQ(vip::badgeImage(*vip::rowOfLevel(levels, 20)), "tvUI/vipIcon03.png");
    EXPECT_EQ(vip::entryEffect(*vip::rowOfLevel(levels, 0)), "");
    EXPECT_EQ(vip::entryEffect(*vip::rowOfLevel(levels, 10)), "ruchang_001");
    // No discount is an empty optional, not an empty text. It is absent at levels 0 and 4 and
    // present at level 5.
    EXPECT_FALSE(vip::firstDrawDiscount(*vip::rowOfLevel(levels, 0)));
    EXPECT_FALSE(vip::firstDrawDiscount(*vip::rowOfLevel(levels, 4)));
    EXPECT_EQ(vip::firstDrawDiscount(*vip::rowOfLevel(levels, 5)), "9折");
    EXPECT_EQ(vip::rowOfLevel(levels, 0)->integer("copyUp"), 0);
    EXPECT_EQ(vip::rowOfLevel(levels, 99), nullptr);
}

// A level that has its own pack gets it without a heading. A level between packs is shown the next
// one ahead, with a heading that names the title it needs: level 6 shows 9005, which level 7 holds
// itself. From 26 on nothing lies ahead, so the result is empty.
TEST_F(gameRows_vip, thePrivilegePack) {
    struct Case {
        int64_t lv;
        int64_t rewardId;
        const char* heading;
    };
    for (const Case& c :
         {Case{1, 9000, ""}, Case{6, 9005, "下一特权礼包(富七品可获得)"}, Case{7, 9005, ""},
          Case{20, 9009, "下一特权礼包(子爵七品可获得)"}, Case{25, 9009, ""}}) {
        const auto pack = vip::privilegePackOf(table("vip"), c.lv);
        ASSERT_TRUE(pack) << c.lv;
        EXPECT_EQ(pack->rewardId, c.rewardId) << c.lv;
        EXPECT_EQ(pack->heading, c.heading) << c.lv;
    }
    EXPECT_FALSE(vip::privilegePackOf(table("vip"), 26));
    EXPECT_FALSE(vip::privilegePackOf(table("vip"), 98));
}

TEST_F(gameRows_vip, goldExchangesLeftToday) {
    // A fixed local noon keeps the test independent of the clock: three hours earlier is still the
    // same day, and 24 hours earlier is the day before.
    std::tm noon{};
    noon.tm_year = 2027 - 1900;
    // `tm_mon` counts from 0, so 2 is March.
    noon.tm_mon = 2;
    noon.tm_mday = 10;
    noon.tm_hour = 12;
    // A negative value lets `mktime` decide whether daylight saving time applies on that day.
    noon.tm_isdst = -1;
    const double now = static_cast<double>(std::mktime(&noon));
    // The last exchange is given in milliseconds while `now` is in seconds, hence the factor of
    // 1000.
    const double thisMorning = (now - 3 * 3600) * 1000;
    const double yesterday = (now - 24 * 3600) * 1000;
    const templateRow& level0 = *vip::rowOfLevel(table("vip"), 0);
    const templateRow& level25 = *vip::rowOfLevel(table("vip"), 25);
    EXPECT_EQ(vip::goldExchangesLeft(level0, 0, 0, now), 2);
    EXPECT_EQ(vip::goldExchangesLeft(level0, 1, thisMorning, now), 1);
    // Level 0 allows 2 a day, and 3 already used would leave -1, so the result is held at 0. The
    // same 3 dated yesterday no longer count and the full 2 are back.
    EXPECT_EQ(vip::goldExchangesLeft(level0, 3, thisMorning, now), 0);
    EXPECT_EQ(vip::goldExchangesLeft(level0, 3, yesterday, now), 2);
    // Five used and seven left put the daily allowance of level 25 at 12.
    EXPECT_EQ(vip::goldExchangesLeft(level25, 5, thisMorning, now), 7);
}

}  // namespace
