// The equipment picker over loopback against the stand-in game server's account book, which holds
// the test account's bag, worn map and slots and answers putting a piece on and taking it off: a
// move's three answers relabel their rows in the order of the requests, and the book ends with the
// piece on the badge.
#include "loopbackHubFixture.h"
#include "scene/equipChoose.h"

namespace {

using namespace loopbackHub;
namespace picker = scene::equipChoose;

// Badge 101 (being equipped) wears equipment 2; badge 102 wears one of the two pieces of 6.
class equipChoose_loopback : public LoopbackHub {
protected:
    void SetUp() override {
        support::SceneFixture::SetUp();
        startClient();
        ASSERT_TRUE(book.setEquipment(testAccount(), {{2, 1}, {6, 2}}, {{101, 2}, {102, 6}}));
        logInToHub();
    }
    void TearDown() override {
        picker::exit();
        LoopbackHub::TearDown();
    }
    // Each row: its equipment's name, and ":" with the wearer's head when worn.
    static std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (std::int64_t i = 1; i <= picker::state().rows.size; ++i) {
            const ui::WidgetPtr row = picker::rowWidget(i);
            if (!row) continue;
            const NodePtr group = row->childByName("badge");
            std::string line = row->childByName("lb_name")->text();
            if (group->isVisible()) line += ":" + group->childByName("head")->texture();
            out.push_back(line);
        }
        return out;
    }
    // The rows after each answer's event, in the order the events came.
    std::vector<std::vector<std::string>> afterEach;
    std::vector<std::pair<std::string, logic::event::ListenerRef>> listening;
};

TEST_F(equipChoose_loopback, aMovesThreeAnswersFreeBsRowThenTheOldPiecesThenShowTheBadge) {
    ASSERT_EQ(data().UserInfo.equipList(), (std::map<std::int64_t, std::int64_t>{{2, 1}, {6, 2}}));
    ASSERT_TRUE(picker::create(scene::sceneManager::runningRoot(), {}, 101));
    for (const char* name : {"ON_BADGE_UNEQUIP_SUCCEED", "ON_BADGE_EQUIP_SUCCEED"}) {
        listening.emplace_back(name, logic::event::listen(name, [this](const std::vector<Json>&) {
                                   afterEach.push_back(rows());
                               }));
    }
    settle(0.5);
    const std::vector<std::string> opening = rows();
    ASSERT_EQ(opening.size(), 3u);
    ASSERT_NE(opening[0].find(':'), std::string::npos) << "the badge's own piece";
    ASSERT_NE(opening[1].find(':'), std::string::npos) << "badge 102's piece";
    ASSERT_EQ(opening[2], "白银攻击");
    picture("opening");

    ASSERT_TRUE(touch([] { return picker::rowWidget(2)->childByName("badge"); }));
    ASSERT_TRUE(run([this] { return afterEach.size() == 3; }, 5)) << afterEach.size() << " answers";
    const std::string mine = "白银攻击" + opening[0].substr(opening[0].find(':'));
    EXPECT_EQ(afterEach[0], (std::vector<std::string>{opening[0], "白银攻击", "白银攻击"}));
    EXPECT_EQ(afterEach[1], (std::vector<std::string>{"青铜防御", "白银攻击", "白银攻击"}));
    EXPECT_EQ(afterEach[2], (std::vector<std::string>{"青铜防御", mine, "白银攻击"}));
    EXPECT_EQ(receivedOf("badgeUnEquip").size(), 2u);
    EXPECT_EQ(receivedOf("badgeEquip").size(), 1u);
    EXPECT_EQ(data().BadgeList.at(101).at("equipList").value("1", Json()), 6);
    EXPECT_EQ(data().UserInfo.usedEquip(), (std::map<std::int64_t, std::int64_t>{{6, 1}}));

    for (const auto& [name, listener] : listening) logic::event::unListen(name, listener);
    scene::backList::goBackScene();
    settle(1);
    EXPECT_FALSE(picker::isOpen());
    expectNothingLeftBehind(0);
}

}  // namespace
