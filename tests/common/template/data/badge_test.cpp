#include "common/template/data/badge.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/template/fixture.h"

namespace {

using namespace common::template_;
using namespace common::template_::data::badge;
using tablesupport::makeRows;

// Badge 1 fills every field a fighter's set-up reads; badge 2 leaves all but `growID` out.
class badge_rows : public tablesupport::TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        install(makeRows(schema(), Json::parse(R"([
                    {"id": 1, "name": "Ria", "img": "007", "factions": 2,
                     "hurtAnimId": 31, "hurtAnimId2": 32, "skillHurtAnimId": 33,
                     "skillHurtAnimId2": 34, "animId": 2035, "skill": 507, "skill2": 508,
                     "passive": "41", "growID": "40,3", "expchange": 14, "shp": 300, "satk": 120,
                     "sdef": 80, "atkAddLimit": 180, "defAddLimit": 90, "hpAddLimit": 400},
                    {"id": 2, "growID": "1,1"}
                ])")));
    }
};

// A fighter's set-up reads the badge row's fields from the kept record: every field as the named
// reading gives it, and a row changed by `set` read anew (a record already held stays as it was).
TEST_F(badge_rows, theKeptSetUpFieldsReadAsTheNamedFieldsAndFollowChanges) {
    // Badge 2's `growID` is changed to one that does not decode (the load check refuses such a
    // file), so that its fault is kept as the decoder gives it.
    templateRow& broken = *data::gametemplate::gameTemplate().find("badge")->find(2);
    ASSERT_TRUE(broken.set("growID", Json("40")));
    for (const int64_t id : {1, 2}) {
        SCOPED_TRACE(id);
        const templateRow& badge = *gamedata::row("badge", id);
        const setUpFields& kept = setUpFieldsOf(badge);
        EXPECT_EQ(&setUpFieldsOf(badge), &kept);  // the second ask decodes nothing
        EXPECT_EQ(kept.name, badge.text("name"));
        EXPECT_EQ(kept.img, badge.text("img"));
        EXPECT_EQ(kept.res, badge.text("res"));
        EXPECT_EQ(kept.factions, badge.integer("factions"));
        EXPECT_EQ(kept.hurtAnimId, badge.integer("hurtAnimId"));
        EXPECT_EQ(kept.hurtAnimId2, badge.integer("hurtAnimId2"));
        EXPECT_EQ(kept.skillHurtAnimId, badge.integer("skillHurtAnimId"));
        EXPECT_EQ(kept.skillHurtAnimId2, badge.integer("skillHurtAnimId2"));
        EXPECT_EQ(kept.animId, badge.integer("animId"));
        EXPECT_EQ(kept.skill, badge.integer("skill"));
        EXPECT_EQ(kept.skill2, badge.integer("skill2"));
        EXPECT_EQ(kept.passive, badge.text("passive"));
        std::string why;
        const std::optional<growId> grow = decodeGrowId(badge.text("growID"), &why);
        EXPECT_EQ(kept.grow, grow);
        if (!grow) {
            EXPECT_EQ(kept.growFault, why);
        }
        EXPECT_EQ(kept.expchange, badge.number("expchange"));
        EXPECT_EQ(kept.shp, badge.number("shp"));
        EXPECT_EQ(kept.satk, badge.number("satk"));
        EXPECT_EQ(kept.sdef, badge.number("sdef"));
        EXPECT_EQ(kept.atkAddLimit, badge.integer("atkAddLimit"));
        EXPECT_EQ(kept.defAddLimit, badge.integer("defAddLimit"));
        EXPECT_EQ(kept.hpAddLimit, badge.integer("hpAddLimit"));
    }
    EXPECT_EQ(setUpFieldsOf(*gamedata::row("badge", 1)).grow, (growId{40, 3}));
    EXPECT_FALSE(setUpFieldsOf(broken).grow);
    EXPECT_FALSE(setUpFieldsOf(broken).growFault.empty());

    templateRow& changed = *data::gametemplate::gameTemplate().find("badge")->find(1);
    const std::shared_ptr<const setUpFields> held = changed.badge;
    ASSERT_TRUE(changed.set("growID", Json("50,4")));
    ASSERT_TRUE(changed.set("animId", Json(2040)));
    EXPECT_EQ(setUpFieldsOf(changed).grow, (growId{50, 4}));
    EXPECT_EQ(setUpFieldsOf(changed).animId, 2040);
    EXPECT_EQ(setUpFieldsOf(changed).name, "Ria");
    EXPECT_EQ(held->grow, (growId{40, 3}));
    EXPECT_EQ(held->animId, 2035);
}

}  // namespace
