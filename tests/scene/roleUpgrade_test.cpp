// The role level-up screen: what a grant asks for, the empty container and the last level, the
// button held while a grant is out, the sparks and banner of an answer (and none once the
// carousel moved on), the container's labels, the guide's pulse, the back key and no role.
#include "scene/roleUpgrade.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "client/popup.h"
#include "common/template/gamedata.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/host/fake_backend.h"
#include "scene/backList.h"
#include "scene/chat.h"
#include "toolFixture.h"

namespace {

namespace upgrade = scene::roleUpgrade;
namespace gd = common::template_::gamedata;
namespace ui = platform::engine::ui;
namespace userdata = logic::userdata;
using platform::engine::NodePtr;

constexpr const char* kContainerPicture = "tvUI/exp_container.png";

// The fixture stands in for what surrounds the screen: host is the node it is built under, popups
// are recorded instead of shown, requests are read from the fake backend, and answer() plays the
// server. Because nothing replies by itself, a test decides whether a grant is answered, refused
// or left to run out.
class RoleUpgradeFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        std::string error;
        ASSERT_TRUE(gd::load(&error)) << error;
        host = stagedRoot();
        popup::Screens screens;
        screens.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
            // The captions are joined to the text only where the box sets them, so one string
            // comparison checks the message and which buttons it has.
            boxes.push_back(text + (box.okStr ? " ok=" + *box.okStr : "") +
                            (box.cancelStr ? " cancel=" + *box.cancelStr : ""));
            // The box is kept so that a test can press its buttons by calling the stored
            // functions.
            lastBox = box;
        };
        popup::install(std::move(screens));
        userdata::data().UserInfo.setExpContainerLv(1);
        userdata::data().UserInfo.setInitRoleId(1);
    }
    // A role named by id 5 under the charId 50 that keys it (another player's character).
    Json& hold(std::int64_t id, std::int64_t charId, std::int64_t exp) {
        // The record's id and its key differ, which lets the request test show that the id is
        // sent. Holding the same charId again replaces the record.
        return userdata::data().RoleList[charId] = {
                   {"id", id}, {"charId", charId}, {"owner", charId}, {"tid", 2}, {"exp", exp}};
    }
    void open() {
        // The callback given to the screen is its way back, and here it simply closes the screen.
        upgrade::create(host, {[] { upgrade::exit(); }});
    }
    void container(std::int64_t exp) { userdata::data().UserInfo.setExpContainerExp(exp); }
    static ui::WidgetPtr at(const std::string& path) {
        return upgrade::state().widget.at(path)->obj;
    }
    static double barPercent() {
        return std::dynamic_pointer_cast<ui::LoadingBar>(at("bg3/exp_bar_bg/exp_bar"))->percent();
    }
    // Each message is reduced to a pair, function name and parameters, so m[0] is the name.
    // Parameters are null when the message has none.
    static std::vector<Json> sent() {
        std::vector<Json> envelopes;
        for (const auto& message : platform::host::fakeBackend().sent) {
            const Json envelope = Json::parse(message.text);
            envelopes.push_back({envelope["functionName"], envelope.value("parameters", Json())});
        }
        return envelopes;
    }
    int childrenWith(const std::string& texture) const {
        int count = 0;
        // Only direct children of the host are counted, since that is where sparks and banners are
        // put.
        for (const NodePtr& child : host->children()) count += child->texture() == texture;
        return count;
    }
    int banners() const {
        int count = 0;
        // Banner parts are told by the start of their texture name, so the different pictures
        // count together.
        for (const NodePtr& child : host->children())
            count += child->texture().rfind("tvUI/levelup0", 0) == 0;
        return count;
    }
    // The server's answer as the handler gives it: the new experience stored, then the event.
    void answer(std::int64_t charId, std::int64_t exp) {
        // The record has to be changed before the event goes out. The event carries only the new
        // experience and not the role it belongs to.
        userdata::data().RoleList[charId]["exp"] = exp;
        logic::event::pushEvent("ROLE_LV_CHANGE", {exp});
    }
    void press() { upgrade::onUpgrade("releaseUp"); }

    NodePtr host;
    std::vector<std::string> boxes;
    popup::MessageBox lastBox;
};

using roleUpgrade_request = RoleUpgradeFixture;
using roleUpgrade_answer = RoleUpgradeFixture;
using roleUpgrade_screen = RoleUpgradeFixture;

TEST_F(roleUpgrade_request, aGrantBringsTheRoleToItsNextLevelOrTakesAllTheContainerHolds) {
    // Level 1 spans 1000; 500 are gained.
    struct Case {
        std::int64_t container;
        std::int64_t sent;
    };
    // The grant is the smaller of what the container holds and what the level still lacks, 1000 -
    // 500 = 500. So 300 goes out whole, 800 is cut to 500, and 500 is the case where both are
    // equal.
    for (const Case c : {Case{300, 300}, Case{800, 500}, Case{500, 500}}) {
        restart();
        // The host is staged again after the restart, because open() builds under the member and
        // it must belong to the new stage.
        host = stagedRoot();
        hold(5, 50, 500);
        container(c.container);
        open();
        EXPECT_DOUBLE_EQ(barPercent(), 50);
        press();
        EXPECT_EQ(sent(), (std::vector<Json>{{"addRoleExp", Json::array({5, c.sent})}}))
            << "the request names the role by its id; container " << c.container;
    }
}

TEST_F(roleUpgrade_request, anEmptyContainerOffersTheCampaignAndTheLastLevelAsksNothing) {
    hold(5, 50, 500);
    container(0);
    open();
    press();
    EXPECT_EQ(boxes, (std::vector<std::string>{std::string(upgrade::kNoExp) +
                                               " ok=去打怪 cancel=关闭"}));
    EXPECT_TRUE(sent().empty());
    // Calls what the box's ok button would run, since the box itself was only recorded.
    lastBox.okFunc();
    // Outside the hub the jump goes through the room's adventure pane.
    const auto& room = scene::chat::state().log.calls;
    EXPECT_EQ(std::count(room.begin(), room.end(), "battleTouch"), 1);

    // The screen is closed and opened again so that it reads the new record; changing the record
    // alone would not redraw it.
    upgrade::exit();
    hold(5, 50, 999'999'999);
    // The container is filled here, so an empty one cannot be the reason why no request goes out
    // at the last level.
    container(800);
    open();
    press();
    EXPECT_TRUE(sent().empty());
    EXPECT_DOUBLE_EQ(barPercent(), 100);
}

TEST_F(roleUpgrade_request, theButtonIsHeldUntilTheAnswerTheRefusalOrTheLimitsBox) {
    hold(5, 50, 500);
    container(100);
    open();
    press();
    // The second press comes while the first grant is unanswered and must send nothing, or the
    // same points could be asked for twice.
    press();
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_FALSE(at("btn")->isTouchEnabled());
    // A refusal has to free the button as an answer does, and the next press then sends the second
    // request.
    upgrade::onRequestFailed();
    EXPECT_TRUE(at("btn")->isTouchEnabled());
    press();
    EXPECT_EQ(sent().size(), 2u);
    // The answer matches the grant of 100 on top of 500. The level is not complete, so the button
    // is free at once.
    answer(50, 600);
    EXPECT_TRUE(at("btn")->isTouchEnabled());
    press();
    EXPECT_EQ(sent().size(), 3u);
    // No answer: at the limit a box, and the button is lit again.
    boxes.clear();
    // Stops just short of the limit, then the next step passes it by 0.1 s. The two checks
    // together fix when the box appears.
    advance(scene::kit::kRequestLimit - 0.1);
    EXPECT_FALSE(at("btn")->isTouchEnabled());
    advance(0.2);
    EXPECT_EQ(boxes, std::vector<std::string>{scene::kit::kNoAnswerText});
    EXPECT_TRUE(at("btn")->isTouchEnabled());
    // The press after the box must send again, which makes the fourth grant. Other kinds of
    // message are filtered out before counting.
    press();
    const std::vector<Json> all = sent();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const Json& m) { return m[0] == "addRoleExp"; }),
              4);
}

TEST_F(roleUpgrade_answer, aCompletedLevelFillsTheBarThenShowsTheNewLevelAndTheBannerOnce) {
    hold(5, 50, 500);
    container(800);
    open();
    press();
    // The answer lands exactly on the edge of the level: 1000 is the whole span of level 1, so the
    // role is now level 2.
    answer(50, 1000);
    EXPECT_EQ(childrenWith(kContainerPicture), 5) << "(100 - 50) / 10 sparks";
    // The full bar lasts only until the new level's progress replaces it, so the peak is sampled
    // frame by frame; the value at the end would not show it.
    double highest = 0;
    int bannersSeen = 0;
    for (int frame = 0; frame < 180; ++frame) {
        frames(1);
        highest = std::max(highest, barPercent());
        bannersSeen = std::max(bannersSeen, banners());
    }
    EXPECT_DOUBLE_EQ(highest, 100);
    EXPECT_EQ(childrenWith(kContainerPicture), 0) << "every spark landed";
    const logic::countLv::levelResult now = logic::countLv::getRoleLv(1000);
    ASSERT_EQ(now.lv, 2);
    // After the fill the bar shows the progress inside level 2 and not the total experience.
    EXPECT_DOUBLE_EQ(barPercent(), 100.0 * now.into / now.span);
    EXPECT_EQ(upgrade::state().btnList[0].lv->text(), "Lv2");
    // The banner is made of four pictures, and the largest number seen at once proves it was not
    // played twice over itself.
    EXPECT_EQ(bannersSeen, 4);
    advance(2);
    EXPECT_EQ(banners(), 0);
}

TEST_F(roleUpgrade_answer, aPartialGrantRoundsTheSparksUpAndPlaysNoBanner) {
    hold(5, 50, 500);
    container(250);
    open();
    press();
    // 750 of 1000 is 75 percent, a gain of 25 over the 50 shown before. Divided by 10 that is 2.5,
    // which rounds up to 3 sparks.
    answer(50, 750);
    EXPECT_EQ(childrenWith(kContainerPicture), 3) << "25 points: three sparks";
    advance(3);
    EXPECT_DOUBLE_EQ(barPercent(), 75);
    EXPECT_EQ(banners(), 0);
    EXPECT_EQ(upgrade::state().btnList[0].lv->text(), "Lv1");
}

TEST_F(roleUpgrade_answer, afterTheCarouselMovedNoSparkFliesAndTheOldLabelStays) {
    hold(5, 50, 500);
    hold(6, 60, 2000);
    container(800);
    open();
    ASSERT_EQ(upgrade::state().btnList.size(), 2u);
    press();
    // The carousel counts items from 1, so 2 is the second role, the one at btnList[1]. The grant
    // in flight still belongs to the first.
    upgrade::state().list->onItemTouch(2, ui::TouchEvent::releaseUp, {});
    advance(0.3);
    // The answer is for character 50, while character 60 is now in front. The stored experience
    // changes, but the screen must not play the effects on the wrong card.
    answer(50, 1000);
    EXPECT_EQ(childrenWith(kContainerPicture), 0);
    advance(3);
    EXPECT_EQ(upgrade::state().btnList[0].lv->text(), "Lv1");
    EXPECT_EQ(banners(), 0);
    // Going back to the first role shows the 50 percent read when the screen opened, although the
    // record already holds 1000.
    upgrade::state().list->onItemTouch(1, ui::TouchEvent::releaseUp, {});
    advance(0.3);
    EXPECT_DOUBLE_EQ(barPercent(), 50) << "its old progress until the screen opens again";
}

TEST_F(roleUpgrade_screen, theCapacityFollowsOnlyTheContainerLevel) {
    hold(5, 50, 500);
    container(120);
    open();
    EXPECT_EQ(at("bg4/label_1")->text(), "120/");
    const std::string capacity = std::to_string(gd::row("expContainer", 1)->integer("expLimit"));
    EXPECT_EQ(at("bg4/label_2")->text(), capacity);
    container(90);
    // The level is raised before either event. The first event may refresh only the amount, so the
    // capacity has to stay at level 1's until the level event arrives.
    userdata::data().UserInfo.setExpContainerLv(2);
    logic::event::pushEvent("EXP_CONTAINER_CHANGE");
    EXPECT_EQ(at("bg4/label_1")->text(), "90/");
    EXPECT_EQ(at("bg4/label_2")->text(), capacity);
    logic::event::pushEvent("EXP_CONTAINER_LV_CHANGE");
    EXPECT_EQ(at("bg4/label_2")->text(),
              std::to_string(gd::row("expContainer", 2)->integer("expLimit")));
}

TEST_F(roleUpgrade_screen, theBackKeyReturnsThroughTheHost) {
    hold(5, 50, 500);
    int returns = 0;
    const std::size_t before = scene::backList::_list().size();
    upgrade::create(host, {[&returns] {
                        ++returns;
                        upgrade::exit();
                    }});
    // Opening adds one back entry and closing takes it away again, so the list ends at the length
    // it had before.
    EXPECT_EQ(scene::backList::_list().size(), before + 1);
    scene::backList::goBackScene();
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(upgrade::state().this_);
    EXPECT_EQ(scene::backList::_list().size(), before);
}

TEST_F(roleUpgrade_screen, withNoRoleTheUpgradeIsOff) {
    container(800);
    open();
    EXPECT_TRUE(upgrade::state().btnList.empty());
    EXPECT_FALSE(at("btn")->isTouchEnabled());
    EXPECT_DOUBLE_EQ(barPercent(), 0);
    // onUpgrade is called directly and so gets past the disabled button. The handler itself has to
    // stop when there is no role.
    press();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(roleUpgrade_screen, theGuidePicturePulsesEightTimesAfterTheFirstGuide) {
    hold(5, 50, 500);
    open();
    const ui::WidgetPtr picture = at("guide/img");
    logic::event::pushEvent("END_FIRST_GUIDE");
    int pulses = 0;
    bool grown = false;
    for (int frame = 0; frame < 240; ++frame) {
        frames(1);
        // A pulse is counted on the frame where the scale first passes 1.19. grown remembers the
        // last frame, so a pulse that stays large for several frames counts once.
        const bool big = picture->scaleX() > 1.19;
        if (big && !grown) ++pulses;
        grown = big;
    }
    EXPECT_EQ(pulses, 8);
    // The picture must end at its normal size, so no pulse may leave a rest of its scale behind.
    EXPECT_DOUBLE_EQ(picture->scaleX(), 1);
}

TEST_F(roleUpgrade_screen, theCarouselOfCards) {
    hold(5, 50, 500);
    hold(6, 60, 3000);
    hold(7, 70, 0);
    open();
    ASSERT_EQ(upgrade::state().btnList.size(), 3u);
    EXPECT_EQ(upgrade::state().btnList[1].lv->text(),
              "Lv" + std::to_string(logic::countLv::getRoleLv(3000).lv));
    // The cards are in the order of their character ids here, so index 0 is character 50.
    const NodePtr first = upgrade::state().btnList[0].obj;
    EXPECT_EQ(first->parent(), at("layout").get());
    EXPECT_DOUBLE_EQ(first->position().x, 320) << "the first card in the middle";
    EXPECT_DOUBLE_EQ(first->position().y, 170);
    ASSERT_EQ(upgrade::state().armatures.size(), 4u);
    for (int number = 1; number <= 4; ++number) {
        // The armatures are numbered from 1 in their names and from 0 in the vector.
        const auto& armature = upgrade::state().armatures[number - 1];
        EXPECT_EQ(armature->name(), "RoleUpgrade_" + std::to_string(number));
        EXPECT_EQ(armature->parent(), at("bg2").get());
    }
}

}  // namespace
