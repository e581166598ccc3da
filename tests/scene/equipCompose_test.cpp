// The composition screen on the live hub over small equipment and stone tables: the card, the
// material rows and the gold line in both modes, the make button's messages and requests, the
// answers' redraw and celebration, a material row into the sources screen, and its picture.
#include "scene/equipCompose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equipComposeFixture.h"
#include "platform/host/fake_backend.h"
#include "scene/alert.h"
#include "scene/effectPanel.h"
#include "scene/equipComposeInfo.h"
#include "support/pictures.h"

namespace {

using namespace composeTest;
namespace compose = scene::equipCompose;
namespace alert = scene::alert;

// The compress requests as the server received them: "name(id)".
std::vector<std::string> sentRequests() {
    // Other traffic in the fake backend is skipped. The id is printed as JSON, so a number gives
    // compressEquip(21) while a string would keep its quotes and fail the comparison. A compress
    // request without parameters throws at the index.
    std::vector<std::string> out;
    for (const auto& message : platform::host::fakeBackend().sent) {
        const Json envelope = Json::parse(message.text);
        const std::string name = envelope.value("functionName", "");
        if (name != "compressEquip" && name != "compressStone") continue;
        out.push_back(name + "(" + envelope.value("parameters", Json::array()).at(0).dump() + ")");
    }
    return out;
}

class Composition : public ComposeHub {
protected:
    // The screen goes first, then the box and the panel it may have opened, and the hub last. Some
    // tests have closed them already, so these calls must bear repetition.
    void TearDown() override {
        compose::exit();
        alert::exit();
        scene::effectPanel::exit();
        ComposeHub::TearDown();
    }
    void open(bool equip, std::int64_t id) {
        // Clears what logging in and earlier openings sent, so that sentRequests covers the
        // present opening.
        platform::host::fakeBackend().sent.clear();
        hub::hideTopPanel();  // as the compose list behind it does
        // The mode travels through the shared state, the id as an argument of create, and the mode
        // has to be in place first.
        compose::state().isEquip = equip;
        compose::Opener host;
        // The callbacks write to members of the fixture, which outlives TearDown, so one that
        // fires during the exit still finds them valid.
        host.updateSelectedNumber = [this](std::int64_t n) { told.push_back(n); };
        host.createSubWidget = [this](scene::sceneManager::SubWidgetModule*) { ++returns; };
        ASSERT_TRUE(compose::create(hub::state().this_, host, id));
        compose::onEnter();
        advance(0.6);
    }
    static ui::WidgetPtr at(const char* path) { return compose::state().widget.at(path)->obj; }
    // Each material row as drawn: "name need/have", with "!" after a have drawn red.
    static std::vector<std::string> materials() {
        // Material rows count from 0, unlike the list's rows, and the first null marks the end.
        std::vector<std::string> out;
        for (std::size_t i = 0; compose::materialRow(i); ++i) {
            const auto row = compose::materialRow(i);
            const auto text = [&row](const char* name) {
                return std::dynamic_pointer_cast<ui::Widget>(row->childByName(name));
            };
            std::string line = text("lb_name")->text() + " " + text("lb_need")->text() + "/" +
                               text("lb_have")->text();
            // Shortage is read from the colour's green part, which is 0 in red and 255 in the
            // normal colour.
            if (text("lb_have")->color().g == 0) line += "!";
            out.push_back(line);
        }
        return out;
    }
    // Without a box the text is empty, so a button that opened nothing shows as a mismatch.
    static std::string alertText() {
        const auto box = alert::box();
        return box ? box->text : "";
    }
    // The held counts reported by the screen, in order. They add up over several openings until a
    // test clears them.
    std::vector<std::int64_t> told;
    int returns = 0;
};

using equipCompose_display = Composition;

// The values sit on the edges: 5 of 5 is enough, and 7999 gold is one short of 8000. In the stone
// half 3 of 3 and 100 of 100 gold (50 per level at level 2) are enough too, while the single stone
// 10 counts 0 because team 1 carries it.
TEST_F(equipCompose_display, theCardTheMaterialsAndTheGoldLineInBothModes) {
    bag({{501, 5}, {505, 3}});
    info().setGold(7999);
    open(true, 21);
    EXPECT_EQ(at("top/label")->text(), "装备合成");
    EXPECT_EQ(at("badge/lb_name")->text(), "青铜攻击符");
    EXPECT_EQ(at("badge/lb_num")->text(), "0") << "never held";
    EXPECT_EQ(told, std::vector<std::int64_t>{0}) << "the list hears the count";
    EXPECT_EQ(materials(), (std::vector<std::string>{"玄风叶 5/5", "赤龙羽 10/3!"}));
    EXPECT_EQ(at("container/bottom_panel/needGold")->text(), "8000");
    EXPECT_EQ(at("container/bottom_panel/haveGold")->text(), "7999");
    EXPECT_EQ(at("container/bottom_panel/haveGold")->color().g, 0) << "short gold is red";
    compose::exit();

    // A stone recipe: the previous level with its level, the raw material without; a stone
    // material counts its free pieces.
    stones({{10, 1}, {5001, 3}, {11, 2}});
    teamStones(1, Json::array({10}));
    info().setGold(100);
    open(false, 11);
    EXPECT_EQ(at("top/label")->text(), "魔魂合成");
    EXPECT_EQ(at("badge/lb_name")->text(), "火石 Lv2");
    EXPECT_EQ(at("badge/lb_num")->text(), "2");
    EXPECT_EQ(materials(), (std::vector<std::string>{"火石 Lv1 1/0!", "火晶 3/3"}));
    EXPECT_EQ(at("container/bottom_panel/needGold")->text(), "100");
    EXPECT_EQ(at("container/bottom_panel/haveGold")->color().g, 255);
}

using equipCompose_make = Composition;

TEST_F(equipCompose_make, theMakeButtonNamesTheGoldFirstThenTheMaterialsThenAsksAndSends) {
    struct Case {
        const char* what;
        bool equip;
        std::int64_t id;
        std::int64_t gold;
        std::map<std::int64_t, std::int64_t> bag;
        std::map<std::int64_t, std::int64_t> stones;
        std::string text;
        std::vector<std::string> sent;  // after a confirmation
    };
    // In the first case both are short, 10 gold against 8000 and one 501 against 5, and the gold
    // message must win. The fourth has gold and raw stones to spare, so the carried stone 10 is
    // its one obstacle.
    const Case cases[] = {
        {"gold and a material short",
         true,
         21,
         10,
         {{501, 1}},
         {},
         "亲～金币不足了，请补充后再来哦～",
         {}},
        {"a material short",
         true,
         21,
         8000,
         {{501, 1}},
         {},
         "亲～材料不足了，通过关卡有一定几率获得材料哦～",
         {}},
        {"equipment ready",
         true,
         21,
         8000,
         {{501, 5}, {505, 10}},
         {},
         "确认消耗『玄风叶×5, 赤龙羽×10』制作该装备吗？",
         {"compressEquip(21)"}},
        {"a stone whose only piece a team carries",
         false,
         11,
         500,
         {},
         {{10, 1}, {5001, 3}},
         "亲～材料不足了，通过关卡有一定几率获得材料哦～",
         {}},
        {"a stone ready",
         false,
         10,
         500,
         {},
         {{5001, 2}},
         "确认消耗『火晶×2』制作该魔魂石吗？",
         {"compressStone(10)"}},
    };
    // Set once for the whole table: it matters to the recipe of stone 11, which consumes stone 10,
    // and not to that of stone 10 itself, which takes 5001.
    teamStones(1, Json::array({10}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bag and stones are both replaced in each case, so nothing left by an earlier one can
        // complete a recipe.
        bag(c.bag);
        stones(c.stones);
        info().setGold(c.gold);
        open(c.equip, c.id);
        ASSERT_TRUE(ui::testing::tap(*at("btn_make")));
        EXPECT_EQ(alertText(), c.text);
        // Confirms whichever box is open. After a shortage message this must send nothing; after
        // the question it sends one request with the product's id.
        alert::onOk();
        EXPECT_EQ(sentRequests(), c.sent);
        compose::exit();
    }
}

TEST_F(equipCompose_make, anEquipmentSuccessRedrawsAndCelebratesAStoneSuccessOnlyRedraws) {
    installSteps(Json::array({openStep(12)}));
    bag({{501, 5}, {505, 10}});
    info().setGold(9000);
    open(true, 21);
    // The server's answers: the gold, then the whole bag.
    info().setGold(1000);
    bag({{21, 1}});
    told.clear();
    logic::event::pushEvent("ON_COMPRESS_EQUIP_SUCCEED", {true});
    EXPECT_EQ(at("badge/lb_num")->text(), "1");
    EXPECT_EQ(told, std::vector<std::int64_t>{1});
    // Both materials have left the bag altogether, and a missing entry is drawn as 0 in red.
    EXPECT_EQ(materials(), (std::vector<std::string>{"玄风叶 5/0!", "赤龙羽 10/0!"}));
    EXPECT_EQ(at("container/bottom_panel/haveGold")->text(), "1000");
    EXPECT_EQ(scene::effectPanel::input().equipTmpId, 21);
    EXPECT_TRUE(scene::effectPanel::layer());
    compose::exit();
    // The equipment's panel is removed here, or the check after the stone would find it still
    // standing.
    scene::effectPanel::exit();

    stones({{5001, 2}});
    open(false, 10);
    stones({{10, 1}});
    logic::event::pushEvent("ON_COMPRESS_STONE_SUCCEED");
    EXPECT_EQ(at("badge/lb_num")->text(), "1");
    EXPECT_FALSE(scene::effectPanel::layer()) << "no panel for a stone";
}

using equipCompose_life = Composition;

TEST_F(equipCompose_life, aMaterialRowOpensItsSourcesAndTheBackAsksTheHost) {
    bag({{501, 5}});
    open(true, 21);
    // Row 1 is the second material of equipment 21, which is 505, and the sources screen has to
    // open in the same mode.
    ASSERT_TRUE(ui::testing::tap(*compose::materialRow(1)));
    advance(0.1);
    EXPECT_TRUE(scene::equipComposeInfo::isOpen());
    EXPECT_EQ(scene::equipComposeInfo::state().info, 505);
    EXPECT_TRUE(scene::equipComposeInfo::state().isEquip);
    EXPECT_FALSE(compose::state().this_->isVisible());
    // Calls the back handler directly with the release of a touch; the composition is expected in
    // view again once the sources screen has left.
    scene::equipComposeInfo::onBack("releaseUp");
    advance(1);
    EXPECT_FALSE(scene::equipComposeInfo::isOpen());
    EXPECT_TRUE(compose::state().this_->isVisible());

    ASSERT_TRUE(ui::testing::tap(*at("top/back_btn")));
    EXPECT_EQ(returns, 1);
    // The host of this test merely counts the request to leave, so the screen is closed by hand.
    // The event that follows would open the celebration panel if a listener were still registered.
    compose::exit();
    logic::event::pushEvent("ON_COMPRESS_EQUIP_SUCCEED", {true});
    EXPECT_FALSE(scene::effectPanel::layer()) << "its listeners went with it";
}

TEST_F(equipCompose_life, picture) {
    // One material is enough and one is short, so the picture shows both colours, with the gold
    // line covered by 9000 against 8000.
    bag({{501, 5}, {505, 3}});
    info().setGold(9000);
    open(true, 21);
    support::savePicture(*scene::sceneManager::runningRoot(), "composition");
}

}  // namespace
