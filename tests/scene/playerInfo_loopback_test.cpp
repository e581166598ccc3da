// The player card over loopback against the stand-in game server: following a player from the
// card's "关注" goes out, the server's answer and the two lists it asks for come back, and the
// button greets; a confirmed recruit comes back as the recruited role, celebrated on the card.
#include "loopbackHubFixture.h"
#include "scene/effectPanel.h"
#include "scene/playerInfo.h"
#include "scene/roleSimpleInfo.h"
#include "support/follow_book.h"

namespace {

using namespace loopbackHub;
namespace card = scene::playerInfo;

constexpr std::int64_t kStranger = 4321;

class playerInfo_loopback : public LoopbackHub {
protected:
    void SetUp() override {
        support::SceneFixture::SetUp();
        startClient();
        logInToHub();
        if (HasFatalFailure()) return;
        follows.addPlayer({{"charId", kStranger}, {"charName", "路人"}}, false);
        follows.serve(server);
        ASSERT_TRUE(card::create(scene::sceneManager::runningRoot(), {},
                                 {{"charId", kStranger},
                                  {"charName", "路人"},
                                  {"roomId", 7},
                                  {"recruitCnt", 0},
                                  {"dear", 100}}));
        settle(0.5);
    }
    void TearDown() override {
        card::exit();
        LoopbackHub::TearDown();
    }
    static ui::WidgetPtr w(const std::string& name) {
        return card::state().widget.at("scroll_layout/content_layout/" + name)->obj;
    }
    support::FollowBook follows;
};

TEST_F(playerInfo_loopback, aFollowFromTheCardComesBackAsAGreeting) {
    ASSERT_EQ(w("btn1/label")->text(), "关注");
    ui::testing::fire(*w("btn1"), ui::TouchEvent::releaseUp);
    ASSERT_TRUE(scene::alert::this_());
    scene::alert::onCancel();  // "关注"
    ASSERT_TRUE(run([] { return data().attentionList.contains(kStranger); }, 5));
    ASSERT_TRUE(run([] { return w("btn1/label")->text() == "打招呼"; }, 5));
    EXPECT_TRUE(w("cz_btn")->isVisible());
}

TEST_F(playerInfo_loopback, aConfirmedRecruitComesBackCelebrated) {
    ui::testing::fire(*w("btn_1"), ui::TouchEvent::releaseUp);
    ASSERT_TRUE(scene::roleSimpleInfo::state().bg.confirm);
    ui::testing::fire(*scene::roleSimpleInfo::state().bg.confirm, ui::TouchEvent::releaseUp);
    ASSERT_TRUE(run([] { return data().RoleList.contains(kStranger); }, 5));
    ASSERT_TRUE(run([] { return scene::effectPanel::layer() != nullptr; }, 2));
    EXPECT_EQ(w("label_15")->text(), "已雇佣");
    EXPECT_FALSE(w("btn_1")->isVisible());
    scene::effectPanel::exit();
}

}  // namespace
