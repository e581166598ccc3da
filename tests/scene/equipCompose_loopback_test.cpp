// The composition road over loopback against the stand-in game server's account book, which
// composes by the packaged recipe: from the city's theater to the compose list, the composition of
// equipment 21, its confirmation and request, the gold and the new bag coming back, the redraw of
// the screen and of the list's row, and the celebration.
#include "loopbackHubFixture.h"
#include "scene/alert.h"
#include "scene/bigCity.h"
#include "scene/effectPanel.h"
#include "scene/equipCompose.h"
#include "scene/equipComposeList.h"

namespace {

using namespace loopbackHub;
namespace list = scene::equipComposeList;
namespace compose = scene::equipCompose;

// Packaged equipment 21 takes 501 x8 and 505 x4 for 8000 gold; 505 unlocks it.
class equipCompose_loopback : public LoopbackHub {
protected:
    void SetUp() override {
        support::SceneFixture::SetUp();
        startClient();
        ASSERT_TRUE(book.setEquipment(testAccount(), {{501, 10}, {505, 4}}, {}));
        ASSERT_TRUE(book.setFigure(testAccount(), "gold", 9000));
        logInToHub();
    }
    void TearDown() override {
        scene::effectPanel::exit();
        scene::alert::exit();
        list::exit();
        LoopbackHub::TearDown();
    }
    static std::size_t rowOf(std::int64_t id) {
        const auto& rows = list::state().rows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == id) return i + 1;
        return 0;
    }
    static std::string text(const char* path) {
        return compose::state().widget.at(path)->obj->text();
    }
};

TEST_F(equipCompose_loopback, theTheaterLeadsToAComposedPieceAndEveryCountIsRedrawn) {
    hub::createSubWidget(hub::widgetModule("bigCity"));
    ASSERT_TRUE(
        touch([] { return scene::bigCity::state().widget.at("city_layout/theater")->obj; }));
    ASSERT_TRUE(run([] { return list::isOpen(); }, 3));
    ASSERT_NE(rowOf(21), 0u);
    ASSERT_TRUE(touch([] { return list::rowWidget(static_cast<std::int64_t>(rowOf(21))); }));
    ASSERT_TRUE(run([] { return compose::isOpen(); }, 3));
    settle(1);
    EXPECT_EQ(text("badge/lb_num"), "0");
    EXPECT_EQ(text("container/bottom_panel/haveGold"), "9000");
    picture("composition");

    ASSERT_TRUE(touch([] { return compose::state().widget.at("btn_make")->obj; }));
    ASSERT_TRUE(scene::alert::box());
    scene::alert::onOk();
    ASSERT_TRUE(run([] { return scene::effectPanel::layer() != nullptr; }, 5));
    ASSERT_EQ(receivedOf("compressEquip").size(), 1u);
    EXPECT_EQ(receivedOf("compressEquip")[0].value("parameters", Json::array()), Json::array({21}));
    EXPECT_EQ(data().UserInfo.equipList(),
              (std::map<std::int64_t, std::int64_t>{{21, 1}, {501, 2}, {505, 0}}));
    EXPECT_EQ(data().UserInfo.gold(), 1000);
    EXPECT_EQ(text("badge/lb_num"), "1");
    EXPECT_EQ(text("container/bottom_panel/haveGold"), "1000");
    const auto row = list::rowWidget(static_cast<std::int64_t>(rowOf(21)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->childByName("lb_num")->text(), "1");
    EXPECT_TRUE(row->childByName("disable_layout")->isVisible()) << "the materials are gone";
}

}  // namespace
