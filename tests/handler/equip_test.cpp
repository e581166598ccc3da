// The equipment and stone handlers, driven through the host's entry as the server sends them: the
// bag, worn map, stone map and badge slots they keep, how counts from the server are bounded, the
// events they push, the guide step the equip answer checks, the sale screen they tell and the boxes
// of the failures.
#include "handler/equip.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/template/data/gametemplate.h"
#include "common/template/data/openFunction_new.h"
#include "handlerFixture.h"
#include "platform/engine/console.h"
#include "scene/equipSell.h"
#include "scene/guide/core.h"
#include "support/table_rows.h"

namespace {

namespace userdata = logic::userdata;
using userdata::data;

class equipHandler : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        popup::Screens screens;
        screens.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
            log.push_back("alert " + text);
            boxes.push_back(box);
        };
        popup::install(std::move(screens));
        registerModule(handler::equip::exports());
        record({"ON_BADGE_EQUIP_SUCCEED", "ON_BADGE_UNEQUIP_SUCCEED", "ON_ADD_EQUIP",
                "ON_COMPRESS_EQUIP_SUCCEED", "ON_COMPRESS_STONE_SUCCEED", "REFRESH_OPEN_FUNCTION"});
    }
    const Json& bag() const { return data().UserInfo.record["equipList"]; }
    const Json& worn() const { return data().UserInfo.record["usedEquip"]; }
    std::vector<popup::MessageBox> boxes;
};

std::size_t countMentioning(const std::vector<std::string>& lines, const std::string& piece) {
    std::size_t n = 0;
    for (const std::string& line : lines) n += line.find(piece) != std::string::npos ? 1 : 0;
    return n;
}

using equipHandler_records = equipHandler;

// Every whole map a message carries takes the old one's place: keys become numbers and an id the
// message leaves out is gone.
TEST_F(equipHandler_records, eachWholeMapReplacesItsRecordWithNumericKeys) {
    struct Case {
        const char* message;
        std::function<userdata::IdCountMap()> stored;
    };
    const std::vector<Case> cases = {
        {"onCompressEquipSucceed", [] { return data().UserInfo.equipList(); }},
        {"onSellEquipSucceed", [] { return data().UserInfo.equipList(); }},
        {"onUpdateEquipList", [] { return data().UserInfo.usedEquip(); }},
        {"onCompressStoneSucceed", [] { return data().stoneList; }},
        {"onSellStoneSucceed", [] { return data().stoneList; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        data().UserInfo.setIdCountMap("equipList", {{9, 1}});
        data().UserInfo.setIdCountMap("usedEquip", {{9, 1}});
        data().stoneList = {{9, 1}};
        deliver(c.message, Json::array({Json{{"12", 3}, {"501", 150}}}));
        EXPECT_EQ(c.stored(), (userdata::IdCountMap{{12, 3}, {501, 150}}));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"ON_COMPRESS_EQUIP_SUCCEED [true]",
                                             "ON_COMPRESS_STONE_SUCCEED"}));
}

// Counts are held between 0 and the bound of held pieces; a key that is no whole number is left
// out; each fault is printed once for the message.
TEST_F(equipHandler_records, countsAreBoundedAndEachFaultIsPrintedOnce) {
    platform::engine::CapturedLines printed;
    deliver("onCompressEquipSucceed",
            Json::array({Json{{"1", 1'000'000'000'000}, {"2", -3}, {"x", 4}, {"3", "five"},
                              {"4", 2.5}, {"5", "6"}, {"6", 1e300}, {"7", nullptr}}}));
    EXPECT_EQ(data().UserInfo.equipList(),
              (userdata::IdCountMap{{1, userdata::kHeldMax}, {2, 0}, {3, 0}, {4, 2}, {5, 6},
                                    {6, userdata::kHeldMax}, {7, 0}}));
    for (const char* piece : {"onCompressEquipSucceed 1:", "onCompressEquipSucceed 2:", "key x",
                              "onCompressEquipSucceed 3:", "onCompressEquipSucceed 6:",
                              "onCompressEquipSucceed 7:"}) {
        EXPECT_EQ(countMentioning(printed.lines(), piece), 1u) << piece;
    }
    EXPECT_EQ(countMentioning(printed.lines(), "onCompressEquipSucceed 4:"), 0u);

}

TEST_F(equipHandler_records, anAddedCountOfNoneStaysAndCountsNoPiece) {
    data().UserInfo.setIdCountMap("equipList", {{12, 3}});
    deliver("onAddEquip", Json::array({"7", 0}));
    EXPECT_EQ(bag(), (Json{{"12", 3}, {"7", 0}}));
    deliver("onAddEquip", Json::array({12, 2'000'000}));
    EXPECT_EQ(data().UserInfo.idCount("equipList", 12), userdata::kHeldMax);
    deliver("onAddEquip", Json::array({"x", 1}));
    EXPECT_EQ(bag().size(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"ON_ADD_EQUIP", "ON_ADD_EQUIP"}));
}

using equipHandler_wear = equipHandler;

// Both answers: a held badge's slots are replaced, the worn map always is, and the event carries
// (equipment, badge).
TEST_F(equipHandler_wear, theSlotsOfAHeldBadgeAndTheWornMapAreReplaced) {
    struct Case {
        const char* message;
        Json slots;
        Json expectedSlots;
        const char* event;
    };
    const std::vector<Case> cases = {
        {"onBadgeEquipSucceed", Json{{"1", 7}}, Json{{"1", 7}}, "ON_BADGE_EQUIP_SUCCEED"},
        {"onBadgeUnEquipSucceed", Json{{"1", 0}}, Json{{"1", 0}}, "ON_BADGE_UNEQUIP_SUCCEED"},
        {"onBadgeEquipSucceed", Json::array({"7", 0}), Json{{"1", 7}, {"2", 0}},
         "ON_BADGE_EQUIP_SUCCEED"},
        {"onBadgeUnEquipSucceed", nullptr, Json::object(), "ON_BADGE_UNEQUIP_SUCCEED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + (" " + c.slots.dump()));
        data().BadgeList = {{5, Json{{"id", 5}, {"tid", 13}, {"equipList", Json{{"1", 3}, {"2", 4}}}}}};
        data().UserInfo.setIdCountMap("usedEquip", {{3, 1}});
        log.clear();
        deliver(c.message, Json::array({5, c.slots, 7, 1, Json{{"7", 1}}}));
        EXPECT_EQ(data().BadgeList.at(5)["equipList"], c.expectedSlots);
        EXPECT_EQ(worn(), (Json{{"7", 1}}));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), std::string(c.event) + " [7,5]");
    }
}

TEST_F(equipHandler_wear, anAnswerForABadgeNotHeldStillReplacesTheWornMapAndPushes) {
    data().BadgeList = {{5, Json{{"id", 5}, {"equipList", Json{{"1", 3}}}}}};
    deliver("onBadgeUnEquipSucceed", Json::array({6, Json{{"1", 0}}, 3, 0, Json{{"3", 0}}}));
    EXPECT_EQ(data().BadgeList.at(5)["equipList"], (Json{{"1", 3}}));
    EXPECT_FALSE(data().BadgeList.contains(6));
    EXPECT_EQ(worn(), (Json{{"3", 0}}));
    EXPECT_EQ(log, (std::vector<std::string>{"ON_BADGE_UNEQUIP_SUCCEED [3,6]"}));
}

// The first piece put on finishes the equipment guide when that step is due: the equip answer
// checks it after its event, the unequip answer does not.
TEST_F(equipHandler_wear, theEquipAnswerAloneChecksTheGuideStepAfterItsEvent) {
    namespace tables = common::template_::data;
    tables::gametemplate::Registry registry;
    // Step 13 is due once step 12 is finished.
    registry.add(support::tableFromObjects(
        support::withoutCheck(tables::openFunction_new::schema()),
        Json::array({Json{{"id", 13}, {"limitType", 6}, {"limitNum", 12}}})));
    tables::gametemplate::adopt(std::move(registry));
    guide::core::onGetGuideFinishList(Json::array({10012}));
    data().BadgeList = {{5, Json{{"id", 5}}}};

    deliver("onBadgeUnEquipSucceed", Json::array({5, Json::object(), 7, 0, Json::object()}));
    deliver("onBadgeEquipSucceed", Json::array({5, Json{{"1", 7}}, 7, 1, Json{{"7", 1}}}));
    EXPECT_EQ(log, (std::vector<std::string>{"ON_BADGE_UNEQUIP_SUCCEED [7,5]",
                                             "ON_BADGE_EQUIP_SUCCEED [7,5]",
                                             "REFRESH_OPEN_FUNCTION [13]"}));
}

using equipHandler_screens = equipHandler;

// A sale answer rebuilds the sale screen from the map now held while it is open; after it closed
// the records change all the same.
TEST_F(equipHandler_screens, aSaleAnswerRebuildsTheOpenSaleScreenAndLaterOnlyTheRecords) {
    namespace sell = scene::equipSell;
    data().UserInfo.setItemMaxCnt(50);
    data().UserInfo.setIdCountMap("equipList", {{12, 5}});
    const auto parent = platform::engine::Node::create(platform::engine::NodeKind::Node, "p");
    ASSERT_TRUE(sell::subWidget().create(parent, {}, {}));
    const auto countLabel = [] { return sell::state().widget.at("main_list/top_bar/char_num")->obj; };
    EXPECT_EQ(countLabel()->text(), "数量5/50");
    deliver("onSellEquipSucceed", Json::array({Json{{"12", 2}}}));
    EXPECT_EQ(countLabel()->text(), "数量2/50");
    deliver("onSellStoneSucceed", Json::array({Json{{"4", "3"}}}));
    EXPECT_EQ(data().stoneList.at(4), 3);
    sell::subWidget().exit();
    deliver("onSellEquipSucceed", Json::array({Json{{"12", 1}}}));
    deliver("onSellStoneSucceed", Json::array({Json::object()}));
    EXPECT_FALSE(sell::isOpen());
    EXPECT_EQ(bag(), (Json{{"12", 1}}));
    EXPECT_TRUE(data().stoneList.empty());
}

TEST_F(equipHandler_screens, eachFailureShowsTheServersTextWithTheOneCloseButton) {
    const std::vector<std::string> failures = {"onBadgeEquipFailed",    "onBadgeUnEquipFailed",
                                               "onCompressEquipFailed", "onCompressStoneFailed",
                                               "onSellEquipFailed",     "onSellStoneFailed"};
    data().UserInfo.setIdCountMap("equipList", {{12, 3}});
    for (const std::string& name : failures) deliver(name, Json::array({name + " 失败"}));
    std::vector<std::string> expected;
    for (const std::string& name : failures) expected.push_back("alert " + name + " 失败");
    EXPECT_EQ(log, expected);
    for (const popup::MessageBox& box : boxes) {
        // No label and no action: the box's one "关闭" button.
        EXPECT_FALSE(box.okStr || box.cancelStr || box.okFunc || box.cancelFunc);
    }
    EXPECT_EQ(bag(), (Json{{"12", 3}}));
}

}  // namespace
