// The recruit hall's pages and offers: how the city's pages become numbered entries and what a
// tapped row's player is offered at, over a small charm table.
#include "scene/godBuilding.h"

#include <gtest/gtest.h>

#include <string>

#include "common/template/data/charmExp.h"
#include "common/template/data/gametemplate.h"
#include "platform/engine/console.h"
#include "support/screen.h"
#include "support/table_rows.h"

namespace {

namespace hall = scene::godBuilding;
namespace gt = common::template_::data::gametemplate;

// Charm 1 from 0 (worth 700, a step every 10 recruitments, intimacy 30), charm 2 from 50.
class recruitHall : public support::ScreenPlatform {
protected:
    void SetUp() override {
        gt::Registry registry;
        registry.add(support::tableFromObjects(
            common::template_::data::charmExp::schema(),
            Json::array({{{"id", 1}, {"exp", 0}, {"dear", 30}, {"worth", 700}, {"hireLimit", 10}},
                         {{"id", 2}, {"exp", 50}, {"dear", 130}, {"worth", 900},
                          {"hireLimit", 0}}})));
        gt::adopt(std::move(registry));
    }
};

Json entry(int64_t charId) {
    return {{"charId", charId}, {"charName", "阿花"}, {"charmExp", 60},
            {"slogan", 42},     {"fansCount", 3},    {"recruitCnt", 11}};
}

using recruitHall_pages = recruitHall;

TEST_F(recruitHall_pages, entriesAreNumberedByTheNonEmptyPagesBeforeThem) {
    hall::addBtnList(Json::array({entry(5), entry(6)}));
    hall::addBtnList(Json::array());
    hall::addBtnList(Json::array({entry(5)}));  // the same player again is kept again
    const auto& s = hall::state();
    EXPECT_EQ(s.recruit_page, 2);
    ASSERT_EQ(s.btnList.size(), 3u);
    EXPECT_EQ(s.btnList[0], (hall::recruitListEntry{5, "阿花", 60, "42", 3, 11, 1}));
    EXPECT_EQ(s.btnList[1].page, 1);
    EXPECT_EQ(s.btnList[2].page, 2);
}

TEST_F(recruitHall_pages, anEmptyFirstPageCountsNoPage) {
    hall::addBtnList(Json::array());
    EXPECT_EQ(hall::state().recruit_page, 0);
    EXPECT_TRUE(hall::state().btnList.empty());
}

TEST_F(recruitHall_pages, brokenItemsArePrintedAndTheRestKept) {
    platform::engine::CapturedLines printed;
    const Json blanks = {{"charId", 9}, {"slogan", nullptr}, {"fansCount", "many"}};
    hall::addBtnList(
        Json::array({"x", Json{{"charId", "7"}}, Json{{"charId", 0}}, entry(8), blanks}));
    const auto& s = hall::state();
    ASSERT_EQ(s.btnList.size(), 2u);
    EXPECT_EQ(s.btnList[0].charId, 8);
    EXPECT_EQ(s.btnList[1], (hall::recruitListEntry{9, "", 0, "", 0, 0, 1}));
    EXPECT_EQ(s.recruit_page, 1);
    EXPECT_TRUE(printed.contains("godBuilding: a recruit list entry without a player id"));

    // A page that is no list adds nothing and counts no page.
    hall::addBtnList(Json{{"charId", 10}});
    EXPECT_EQ(s.btnList.size(), 2u);
    EXPECT_EQ(s.recruit_page, 1);
    EXPECT_TRUE(printed.contains("godBuilding: the recruit list is no list"));
}

using recruitHall_offer = recruitHall;

TEST_F(recruitHall_offer, priceFollowsTheSummaryLevelAndTheKeptCount) {
    struct Case {
        Json record;
        int64_t recruitCnt;
        int64_t needGold;
        int64_t needIntimate;
    };
    // A summary of another player carries charm experience 0: level 1, whatever the list said.
    for (const Case& c : {Case{Json{{"charId", 5}, {"charmExp", 0}}, 0, 700, 30},
                          Case{Json{{"charId", 5}, {"charmExp", 0}}, 21, 2800, 30},
                          Case{Json{{"charId", 5}}, 35, 5600, 30},
                          Case{Json{{"charId", 5}, {"charmExp", 60}}, 35, 900, 130}}) {
        const Json offer = hall::recruitOffer(c.record, c.recruitCnt);
        EXPECT_EQ(offer["needGold"], c.needGold) << c.record.dump() << " " << c.recruitCnt;
        EXPECT_EQ(offer["needIntimate"], c.needIntimate) << c.record.dump();
        EXPECT_EQ(offer["charId"], 5) << "the rest of the record is kept";
    }
}

}  // namespace
