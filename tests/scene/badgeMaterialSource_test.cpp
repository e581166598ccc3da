// The chapter the workshop recommends for a material, over small chapter and point tables and a
// fixed local date: campaign progress, timed chapters by their next opening, ticket chapters, and
// lists that name no row or do not read.
#include "scene/badgeMaterialSource.h"

#include <gtest/gtest.h>

#include <string>

#include "common/template/data/badge.h"
#include "common/template/data/battleChapter.h"
#include "common/template/data/battlePoint.h"
#include "common/template/data/gametemplate.h"
#include "common/template/fixture.h"
#include "support/table_rows.h"

namespace {

using namespace common::template_;
namespace source = scene::badgeMaterialSource;
using tablesupport::makeRows;

// Campaign points 1-6 in chapters 1 and 2 (points 4-6). Chapters: 1, 2 and 3 campaign; 20 weekly
// on Wednesdays until 20:00; 21 weekly on Fridays; 22 monthly on the 9th; 23 on 5 June; 30 a
// ticket chapter. The date: Wednesday 3 June, 21:00 (Wednesday's chapter has just closed).
class badgeMaterial_sources : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        install(makeRows(support::withoutCheck(data::battlePoint::schema()), Json::parse(R"([
                    {"id": 1, "groupId": 1}, {"id": 2, "groupId": 1}, {"id": 3, "groupId": 1},
                    {"id": 4, "groupId": 2}, {"id": 5, "groupId": 2}, {"id": 6, "groupId": 2}
                ])")),
                makeRows(support::withoutCheck(data::battleChapter::schema()), Json::parse(R"([
                    {"id": 1, "name": "一", "type": 1}, {"id": 2, "name": "二", "type": 1},
                    {"id": 3, "name": "三", "type": 1},
                    {"id": 20, "name": "周三", "type": 2, "openType": 3, "openDay": "3",
                     "duration": 20},
                    {"id": 21, "name": "周五", "type": 2, "openType": 3, "openDay": "5",
                     "duration": 24},
                    {"id": 22, "name": "九日", "type": 2, "openType": 2, "openDay": "9",
                     "duration": 24},
                    {"id": 23, "name": "六月五日", "type": 2, "openType": 1, "openDay": "6;5",
                     "duration": 24},
                    {"id": 30, "name": "门票", "type": 3, "duration": 2, "useItem": 1001}
                ])")),
                makeRows(support::withoutCheck(data::badge::schema()), Json::parse(R"([
                    {"id": 1, "chapter": ""}
                ])")));
    }
    static source::Recommendation recommend(const std::string& chapters, std::int64_t cleared,
                                            data::battleChapter::calendarTime now = wednesday()) {
        templateRow* row = data::gametemplate::gameTemplate().find("badge")->find(1);
        row->set("chapter", chapters);
        return source::recommend(*row, cleared, now);
    }
    static data::battleChapter::calendarTime wednesday() { return {6, 3, 3, 21}; }
};

TEST_F(badgeMaterial_sources, theFirstAvailableChapterOrTheClosestOpening) {
    struct Case {
        const char* name;
        std::string chapters;
        std::int64_t cleared;
        std::int64_t chapter;  // 0: none, the message instead
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no chapter", "", 0, 0, "该材料没有关卡可推荐"},
        {"campaign reached", "2", 3, 2, ""},  // point 4, the one after the last cleared
        {"campaign not reached", "3", 3, 0, "推荐关卡未达到攻打需求，请先通关战场上的关卡"},
        // Wednesday's chapter closed at 20:00: it opens again in seven days, Friday's in two.
        {"sooner of two weekly", "20,21", 0, 0, "推荐关卡开放时间为 每周5，目前暂时未开放"},
        // The monthly one opens in six days, before next Wednesday.
        {"weekly seven days ahead", "20,22", 0, 0, "推荐关卡开放时间为 每月9日，目前暂时未开放"},
        {"a date this year", "23,20", 0, 0, "推荐关卡开放时间为 6月5日，目前暂时未开放"},
        {"ticket always", "20,30", 0, 30, ""},
        {"ids without a row skipped", "77,2", 3, 2, ""},
        {"a list that does not read", "2,x", 3, 0, "该材料没有关卡可推荐"},
    };
    for (const Case& c : cases) {
        const source::Recommendation found = recommend(c.chapters, c.cleared);
        EXPECT_EQ(found.chapter ? found.chapter->id() : 0, c.chapter) << c.name;
        EXPECT_EQ(found.message, c.message) << c.name;
    }
    // Wednesday before 20:00 the weekly chapter is open.
    EXPECT_EQ(recommend("20", 0, {6, 3, 3, 19}).chapter->id(), 20);
    EXPECT_EQ(source::askText(*gamedata::row("battleChapter", 30)), "推荐关卡为【门票】,立刻前往？");
}

}  // namespace
