// The room directory over loopback: the stand-in game server's room book serves three pages of five
// rooms and the status of two live anchors, the login-server stand-in the anchor list. From the
// hub's city the directory opens with its live section, a scroll to the bottom fetches page 2 and
// a card's tap enters its room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/globals.h"
#include "handler/room.h"
#include "hubFixture.h"
#include "logic/http.h"
#include "platform/engine/touch.h"
#include "platform/host/linux_backend.h"
#include "scene/bigCity.h"
#include "scene/club.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/popup_recorder.h"
#include "support/pump.h"
#include "support/room_book.h"

namespace {

using namespace hubTest;
namespace club = scene::club;
namespace city = scene::bigCity;

// The player's id on both sides of the connection: SetUp gives it to the client's user data and to
// the room book.
constexpr std::int64_t kMe = 501;

class club_loopback : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        core::setIsClient(true);
        core::load();
        logic::http::load();
        platform::host::installLinuxBackend();
        // The room handlers are registered under their names before the connection is made, so
        // they are in place when the server's first answers arrive.
        for (const core::NamedHandler& handler : handler::room::exports())
            core::regListner(handler.name, handler.function);
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        support::recordPopups(seen);
        installSteps(Json::array({openStep(city::kClubClubBtn)}));
        data().UserInfo.setId(kMe);
        info().setActiveExp(0);  // a player the building's step can read
        data().RoleList[900] = Json{{"charId", 900}};
        // With five rooms a page, ids 101 to 115 make the pages 101-105, 106-110 and 111-115. Each
        // room has one member, except 112, which has two, so the live section has to put it ahead
        // of 103.
        for (int id = 101; id <= 115; ++id) {
            support::RoomBook::Room room;
            room.id = id;
            room.name = "r" + std::to_string(id);
            room.members = {{id, room.name}};
            if (id == 112) room.members.push_back({7, "客人"});
            rooms.addRoom(room);
        }
        rooms.pageSize(5);
        rooms.serve(server, {kMe, "阿明"});
        // The first element of an entry is the room id and the third its live flag. Rooms 103 and
        // 112 are therefore live, while 104 is listed but not live and has to stay a small card.
        login.reply("/loginServer/x", 200,
                    R"({"errCode":0,"list":[[103,"",1,"a.png"],[112,"",1,"b.png"],[104,"",0,"c.png"]]})");
        globals::state().loginServerUrl = login.base() + "loginServer/x";
        platform::host::C_connectAsync("127.0.0.1", server.port());
        // The connection completes asynchronously. The hub opens only after the server has it,
        // because the directory's requests travel over it.
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
        openHub();
        hub::createSubWidget(hub::widgetModule("bigCity"));
        advance(0.5);
        ASSERT_TRUE(city::isOpen());
    }
    // Reads the directory back as short codes in display order. Index 0 is the spacer and is
    // skipped; "big_tmp" marks a large live card, and substr(1) drops the "r" of the name, so a
    // live room named "r112" reads "L112".
    static std::vector<std::string> cards() {
        std::vector<std::string> out;
        const auto& all = club::state().cards;
        for (std::size_t i = 1; i < all.size(); ++i) {
            out.push_back((all[i]->name() == "big_tmp" ? "L" : "s") +
                          scene::tool::findChild(all[i], "name_label")->text().substr(1));
        }
        return out;
    }
    support::GameServerStandIn server;
    support::HttpStandIn login;
    support::RoomBook rooms;
    support::PopupRecord seen;
};

TEST_F(club_loopback, fromTheCityTheDirectoryPagesDownAndACardEntersItsRoom) {
    const auto before = login.requestCount("/loginServer/x");  // the home page's live count
    ASSERT_TRUE(ui::testing::tap(*city::state().widget.at("city_layout/club_btn")->obj));
    // Page 1 ends up as six cards: the two live rooms, then 101 to 105 without 103, which is
    // already shown large.
    ASSERT_TRUE(support::pumpUntil([] { return cards().size() >= 5; }));
    EXPECT_EQ(login.requestCount("/loginServer/x"), before + 1);
    EXPECT_EQ(login.requests().back().params.at("type"), "12");
    EXPECT_EQ(cards(), (std::vector<std::string>{"L112", "L103", "s101", "s102", "s104", "s105"}));

    const auto list = std::dynamic_pointer_cast<ui::ScrollView>(
        club::state().widget.at("pageview/layout_1/list")->obj);
    list->jumpToBottom();
    // The six cards already there and the five rooms of page 2 (106 to 110) make eleven, so the
    // last one is room 110.
    ASSERT_TRUE(support::pumpUntil([] { return cards().size() >= 11; }));
    EXPECT_EQ(cards().back(), "s110");
    EXPECT_EQ(club::state().clubPageEnd, 2);

    const auto card = std::dynamic_pointer_cast<ui::Widget>(club::state().cards.back());
    ui::testing::fire(*card, ui::TouchEvent::releaseUp);
    ASSERT_TRUE(support::pumpUntil([] { return data().currentRoom.has_value(); }));
    EXPECT_EQ(data().currentRoom->id, 110);
    EXPECT_EQ(club::state().requestPage, 2) << "the directory re-opens at the card's page";
    ASSERT_FALSE(seen.changes.empty());
    EXPECT_EQ(seen.changes.back(), scene::sceneManager::SceneType::chatScene);
}

}  // namespace
