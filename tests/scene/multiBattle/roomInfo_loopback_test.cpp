// A real client creating a team-dungeon table over loopback: from the lobby's creating state the
// stand-in game server creates the table, a second player sits down ready, and the owner's start
// takes both to the map scene, whose build places both figures.
#include <gtest/gtest.h>

#include "common/template/data/gametemplate.h"
#include "common/template/data/multiBattle.h"
#include "handler/multiBattle.h"
#include "handler/ncFixture.h"
#include "handler/room.h"
#include "logic/roomAction.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/multiBattle/main.h"
#include "scene/multiBattle/roomInfo.h"
#include "support/room_book.h"
#include "support/table_rows.h"

namespace {

using namespace nctest;
using logic::userdata::data;
namespace lobby = scene::multiBattle::roomInfo;
namespace map = scene::multiBattle::main;
namespace ui = platform::engine::ui;
namespace gt = common::template_::data::gametemplate;

class roomInfo_loopback : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        // Calls from the server are looked up by name, so both handler tables are registered
        // before the test connects.
        for (const auto* table : {&handler::room::exports(), &handler::multiBattle::exports()}) {
            for (const core::NamedHandler& handler : *table) core::regListner(handler.name, handler.function);
        }
        // The id matches the player given to rooms.serve below; the test later expects it as the
        // table's ownerId.
        data().UserInfo.record = {{"id", 501}, {"charId", 501}};
        gt::Registry registry;
        // The single stage has id 1, the battleTmpId the test picks, and its wall_flag holds six
        // groups of six for the 6,6 map.
        registry.add(support::tableFromObjects(
            support::withoutCheck(common::template_::data::multiBattle::schema()),
            Json::array({{{"id", 1}, {"chapter_id", 1}, {"name", "地宫"}, {"tmx_res", "map1"},
                          {"map_size", "6,6"}, {"wall_flag", "000000,000000,000000,000000,000000,000000"},
                          {"time_limit", 30}}})));
        gt::adopt(std::move(registry));
        rooms.addRoom({.id = 77, .name = "主播小雪", .onlineMax = 30, .exp = 0, .title = "欢迎",
                       .members = {{77, "主播小雪"}}, .lines = {}, .guards = Json::array(),
                       .tables = Json::array()});
        rooms.serve(server, {501, "阿明"});
        // The test adds the lobby's root to the running scene, so a blank one must stand there
        // first.
        const platform::engine::NodePtr stage = platform::engine::Node::create(platform::engine::NodeKind::Scene);
        platform::engine::Director::instance().replaceScene(stage, 0);
    }
    void TearDown() override {
        lobby::reset();
        map::reset();
        Connection::TearDown();
    }
    static ui::WidgetPtr at(const std::string& path) {
        const auto* node = lobby::widget().at(path);
        return node ? node->obj : nullptr;
    }
    support::RoomBook rooms;
};

TEST_F(roomInfo_loopback, aCreatedTableFillsAndStartsOnTheMap) {
    ASSERT_TRUE(connectAndOpen());
    logic::roomAction::join(77);
    ASSERT_TRUE(waitFor([] { return data().currentRoom.has_value(); }));

    logic::multiBattle::Room creating;
    creating.battleTmpId = 1;  // the stage chosen on page 2
    const auto root = lobby::create(creating);
    ASSERT_TRUE(root);
    platform::engine::Director::instance().runningScene()->addChild(root);
    settle();
    ASSERT_TRUE(ui::testing::tap(*at("bottom/confirm_btn")));
    // The tap only sends the request. The lobby leaves its creating state when the answer arrives,
    // so the record is read after this wait.
    ASSERT_TRUE(waitFor([] { return !lobby::isCreating(); }));
    EXPECT_EQ(lobby::roomData().ownerId, 501);
    EXPECT_EQ(lobby::roomData().battleTmpId, 1);

    for (const Json& envelope : rooms.joinsCreatedTable(77, {602, "小林"})) server.send(envelope);
    ASSERT_TRUE(waitFor([] { return lobby::rowCharIds().size() == 2; }));
    // The wait for two rows comes first because at(2) throws while seat 2 is empty.
    ASSERT_TRUE(waitFor([] { return lobby::roomData().playerList.at(2).isReady; }));

    // Counting before the tap shows that this tap opened exactly one box, whatever was shown
    // earlier.
    const std::size_t asked = seen.messages.size();
    ASSERT_TRUE(ui::testing::tap(*at("bottom/confirm_btn")));
    ASSERT_EQ(seen.messages.size(), asked + 1);
    EXPECT_EQ(seen.messages.back().text, "是否确认开始？");
    seen.messages.back().box.okFunc();
    // The started record and the built map are awaited separately, since the figures exist only
    // after the build.
    ASSERT_TRUE(waitFor([] { return map::roomData().status == 1; }));
    ASSERT_TRUE(waitFor([] { return map::isBuilt(); }));
    EXPECT_EQ(scene::sceneManager::currentScene(), scene::sceneManager::SceneType::multiBattleScene);
    EXPECT_TRUE(map::playerFigure(501));
    EXPECT_TRUE(map::playerFigure(602));
}

}  // namespace
