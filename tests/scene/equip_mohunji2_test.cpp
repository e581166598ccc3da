// The wish-skill screen: the first slot opened on arrival with the buttons held until the answer,
// the SP checks of an open and an upgrade, the top level, the intimacy bar, the reroll, the gate
// while a request is out, the upgrade answer's effects, and leaving.
#include "scene/equip_mohunji2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/popup.h"
#include "common/template/gamedata.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/backList.h"
#include "scene/sceneManager.h"
#include "toolFixture.h"

namespace {

namespace wish = scene::equip_mohunji2;
namespace gd = common::template_::gamedata;
namespace ui = platform::engine::ui;
namespace sceneManager = scene::sceneManager;
using platform::engine::ui::testing::tap;

// The key of the role in RoleList and the first parameter of the requests. It differs from the
// record's id 3, so a request that carried the id instead would fail the comparison.
constexpr std::int64_t kCharId = 30;

// Drives the screen with the message box and two pushed events recorded in members, while requests
// are read back from the fake backend. The usual order in a test is hold(), open(), then taps,
// since open() passes on whatever record hold() left in RoleList.
class WishFixture : public support::ToolFixture {
protected:
    // The game tables load first because hold() and several expectations read their rows; a load
    // error ends the set-up with its text. The main scene then gets 0.6 seconds to settle, so that
    // a running scene exists for the screen to sit on.
    void SetUp() override {
        ToolFixture::SetUp();
        std::string error;
        ASSERT_TRUE(gd::load(&error)) << error;
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
        popup::Screens screens;
        screens.messageBox = [this](const std::string& text, const popup::MessageBox&) {
            boxes.push_back(text);
        };
        popup::install(std::move(screens));
        // Each event is kept as one string, its name followed by its arguments dumped as a JSON
        // array. A single comparison of `pushed` thus checks the order of the events, their names
        // and what they carried.
        for (const char* name : {"UPDATE_STONE_LIST", "CLICK_OPEN_FUNCTION_614"}) {
            logic::event::listen(name, [this, name](const std::vector<Json>& args) {
                pushed.push_back(std::string(name) + (args.empty() ? "" : " " + Json(args).dump()));
            });
        }
    }
    // A role (id 3, charId 30) at intimacy level `level` with `used` SP spent and its slots.
    Json& hold(std::int64_t level, std::int64_t used, Json slots = Json::array()) {
        // The intimacy stored is the threshold of `level` in the dear table, so the role stands
        // exactly at the start of that level. At level 40 the SP total is 40, so hold(40, 24)
        // leaves 16 free. The assignment replaces the whole record, and the reference returned is
        // to the live one.
        Json& role = logic::userdata::data().RoleList[kCharId];
        role = {{"id", 3},
                {"charId", kCharId},
                {"dear", gd::row("dear", level)->integer("exp")},
                {"usedSp", used},
                {"equipList", std::move(slots)}};
        return role;
    }
    void open(wish::Opener opener = {}) {
        // An opener without this hook gets one that closes the screen, so a test that leaves it
        // out can still leave through the back button.
        if (!opener.createSubWidgetNone) opener.createSubWidgetNone = [] { wish::exit(); };
        ASSERT_TRUE(wish::create(nullptr, opener, logic::userdata::data().RoleList[kCharId]));
        wish::onEnter();
        advance(0.3);
        // Dropped after the entrance, so that sent() counts what the test does next. A test of a
        // request made on arrival cannot use open() for this reason.
        platform::host::fakeBackend().sent.clear();
    }
    static ui::WidgetPtr at(const std::string& path) { return wish::state().widget.at(path)->obj; }
    static ui::WidgetPtr button(int slot) { return at("bg/btn_" + std::to_string(slot)); }
    static ui::WidgetPtr slotPart(int slot, const char* name) {
        return scene::tool::findChild(at("bg/wish_" + std::to_string(slot)), name);
    }
    // Turns the messages into pairs of function name and parameters, in sending order. A message
    // without parameters gives null in the second place.
    static std::vector<Json> sent() {
        std::vector<Json> envelopes;
        for (const auto& message : platform::host::fakeBackend().sent) {
            const Json envelope = Json::parse(message.text);
            envelopes.push_back({envelope["functionName"], envelope.value("parameters", Json())});
        }
        return envelopes;
    }
    // The touch flags of slots 1 to 4 in order, read from the live buttons at the moment of the
    // call.
    static std::vector<bool> touchable() {
        std::vector<bool> flags;
        for (int slot = 1; slot <= 4; ++slot) flags.push_back(button(slot)->isTouchEnabled());
        return flags;
    }
    std::vector<std::string> boxes;
    std::vector<std::string> pushed;
};

using wishSlots_open = WishFixture;
using wishSlots_checks = WishFixture;
using wishSlots_leave = WishFixture;

// A slot in the form equipList stores it: the row of the wish table and its level.
const Json kWish1Lv1 = {{"tid", 1}, {"lv", 1}};

TEST_F(wishSlots_open, aRoleWithoutSlotsAsksForTheFirstAndHoldsEveryButtonUntilTheAnswer) {
    hold(40, 0);
    // Created by hand rather than through open(), which would clear the very request checked
    // below.
    wish::create(nullptr, {[] { wish::exit(); }, {}}, logic::userdata::data().RoleList[kCharId]);
    wish::onEnter();
    EXPECT_EQ(sent(), (std::vector<Json>{{"openWish", Json::array({kCharId})}}));
    EXPECT_EQ(touchable(), (std::vector<bool>{false, false, false, false}));
    // Four seconds stay under the five-second limit, so the buttons are still held for want of an
    // answer and not yet given back by the limit.
    advance(4);
    EXPECT_EQ(touchable(), (std::vector<bool>{false, false, false, false}));

    // The answer: the handler stores the slot, then the event names it.
    logic::userdata::data().RoleList[kCharId]["equipList"] = Json::array({kWish1Lv1});
    // The argument is the slot number, counted from 1. The record is changed before the push
    // because the screen takes the name and level it shows from there.
    logic::event::pushEvent("ON_OPEN_WISH_SUCCESSED", {1});
    std::vector<double> scales;
    // Notes the scale of the slot before each frame and keeps a value only when it differs from
    // the one before, which leaves the steps of the animation whatever number of frames each one
    // lasts.
    for (int frame = 0; frame < 240; ++frame) {
        const double scale = at("bg/wish_1")->scaleX();
        if (scales.empty() || scales.back() != scale) scales.push_back(scale);
        frames(1);
    }
    ASSERT_GE(scales.size(), 15u);
    // Fifteen steps of 0.02 down from 1 give 1 - 0.30 = 0.7, the lowest point before the slot
    // grows back to full size.
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.7, 1e-9)
        << "fifteen cycles of 0.02";
    EXPECT_DOUBLE_EQ(at("bg/wish_1")->scaleX(), 1);
    EXPECT_EQ(slotPart(1, "name")->text(), "神力1Lv1");
    EXPECT_TRUE(slotPart(1, "name")->isVisible());
    // With one slot held, button 1 upgrades it and button 2 offers the next slot. Slots 3 and 4
    // stay closed, since slots open in order.
    EXPECT_EQ(touchable(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(button(2))->normalTexture(),
              "tavo/qietu/duiwu03/zfSkillBt04.png");
    EXPECT_EQ(sent().size(), 1u) << "one request only";
}

// The comparison is strict: free SP equal to the cost is refused with the box, and one point more
// sends the request. Both sides of the limit are tried, for opening slot 2 at a cost of 15 and for
// raising a level 2 skill at a cost of 4.
TEST_F(wishSlots_checks, anOpenOrAnUpgradeNeedsMoreFreeSpThanItCosts) {
    struct Case {
        const char* what;
        std::int64_t freeSp;
        int slot;
        std::vector<Json> sent;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"16 opens slot 2", 16, 2, {{"openWish", Json::array({kCharId})}}, {}},
        {"15 is not enough for slot 2", 15, 2, {}, {"SP点数不足！"}},
        {"a need of 4 is refused at 4", 4, 1, {}, {"SP点数不足！"}},
        {"and sent at 5", 5, 1, {{"upgradeWishSkill", Json::array({kCharId, 1})}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the screen of the case before; the boxes are emptied too, as they pile up over
        // the whole test, while open() sees to the requests.
        wish::exit();
        boxes.clear();
        // Level 40 gives 40 SP, so spending 40 - freeSp leaves the wanted number: for the first
        // case 24 are spent and 16 remain, which the label must show.
        hold(40, 40 - c.freeSp, Json::array({{{"tid", 1}, {"lv", 2}}}));
        open();
        EXPECT_EQ(at("bg/Label_SP_num")->text(), std::to_string(c.freeSp));
        tap(*button(c.slot));
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_F(wishSlots_checks, theTopLevelCannotBeRaisedAndTheLastIntimacyLevelFillsTheBar) {
    // Level 10 is the top of a wish skill and 150 the last intimacy level, so neither has a next
    // row to compare with. The button goes dead and the bar is set full.
    hold(150, 0, Json::array({{{"tid", 1}, {"lv", 10}}, kWish1Lv1}));
    open();
    EXPECT_FALSE(button(1)->isTouchEnabled());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(button(1))->normalTexture(),
              "tavo/qietu/duiwu03/zfSkillBt01.png");
    tap(*button(1));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(at("bg/img_bar/lab")->text(), "100%");
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<ui::LoadingBar>(at("bg/img_bar/bar"))->percent(),
                     100);
    EXPECT_EQ(slotPart(1, "info")->text(), gd::row("passive", 6009)->text("description"));

    // Below the last level the bar compares the whole intimacy with the next threshold.
    wish::exit();
    // The screen was closed first and is opened again on the new record, because the old one had
    // been built from level 150.
    hold(20, 0, Json::array({kWish1Lv1}));
    open();
    // The 2850 is the intimacy that hold() stored for level 20. It is divided by the threshold of
    // level 21 as it stands, without first taking off what level 20 already needed.
    const double expected = 2850.0 / gd::row("dear", 21)->integer("exp") * 100;
    EXPECT_NEAR(std::dynamic_pointer_cast<ui::LoadingBar>(at("bg/img_bar/bar"))->percent(),
                expected, 1e-9);
    // The label cuts the fraction off rather than rounding, while the bar keeps the exact
    // percentage.
    EXPECT_EQ(at("bg/img_bar/lab")->text(), std::to_string(static_cast<int>(expected)) + "%");
}

TEST_F(wishSlots_checks, aRequestHoldsTheButtonsUntilItsAnswerItsRefusalOrTheLimitsBox) {
    // Level 40 with 10 SP spent leaves 30, enough for the upgrades tapped below, so a missing
    // request can only come from the gate.
    hold(40, 10, Json::array({kWish1Lv1, kWish1Lv1}));
    open();
    tap(*button(1));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(touchable(), (std::vector<bool>{false, false, false, false}));
    tap(*button(2));
    EXPECT_EQ(sent().size(), 1u) << "no second request while one is out";
    // A refusal gives the buttons back at once. Slots 1 and 2 can be upgraded, slot 3 is next to
    // open, and slot 4 stays closed.
    wish::onRequestFailed();
    EXPECT_EQ(touchable(), (std::vector<bool>{true, true, true, false}));

    tap(*button(2));
    ASSERT_EQ(sent().size(), 2u);
    boxes.clear();
    // The steps of 4.9 and 0.2 seconds bracket the limit of 5: just before it the buttons are held
    // with no box, just after it they are free and the box has come once.
    advance(4.9);
    EXPECT_FALSE(button(1)->isTouchEnabled());
    EXPECT_TRUE(boxes.empty());
    advance(0.2);
    EXPECT_EQ(touchable(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(boxes, std::vector<std::string>{scene::kit::kNoAnswerText});

    // The upgrade answer: the text rises over slot 2 and nine columns of sparkles follow.
    tap(*button(2));
    // The stored level is raised before the event, in the order the handler keeps; the label is
    // read from the record, so the other order would show the old level.
    logic::userdata::data().RoleList[kCharId]["equipList"][1]["lv"] = 2;
    logic::event::pushEvent("ON_UPGRADE_WISH_SUCCEED", {2});
    EXPECT_EQ(slotPart(2, "name")->text(), "神力1Lv2");
    EXPECT_TRUE(button(1)->isTouchEnabled());
    platform::engine::NodePtr text;
    // The rising text is a direct child of the screen's root and is found by its texture. It is
    // read before a frame passes, so the position below is its starting point.
    for (const auto& child : wish::state().this_->children()) {
        if (child->texture() == "tavo/qietu/duiwu03/djtiText.png") text = child;
    }
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->position().x, 254);
    EXPECT_DOUBLE_EQ(text->position().y, globals::state().Screen.height / 2 - 3);
    advance(0.25);
    int sparkles = 0;
    for (const auto& child : wish::state().this_->children())
        sparkles += child->texture() == "dispel/flash01.png";
    // Nine columns of 5 to 10 sparkles make 45 to 90, hence a range instead of one number.
    EXPECT_GE(sparkles, 9 * 5);
    EXPECT_LE(sparkles, 9 * 10);
    advance(1.5);
    // The local pointer keeps the node alive after the screen has dropped it, so its missing
    // parent can still be checked.
    EXPECT_FALSE(text->parent());
}

TEST_F(wishSlots_checks, aRerollNeedsAMeditationCrystal) {
    hold(40, 0, Json::array({kWish1Lv1}));
    open();
    const ui::WidgetPtr reroll = slotPart(1, "btn");
    EXPECT_FALSE(reroll->isVisible());
    EXPECT_FALSE(reroll->isTouchEnabled());
    // fire() hands the release straight to the widget. The button is hidden and takes no touch
    // here, so a tap at its place would not reach it, and the handler's own check of the item
    // would go untested.
    platform::engine::ui::testing::fire(*reroll, ui::TouchEvent::releaseUp);
    EXPECT_EQ(boxes, (std::vector<std::string>{"重修需要冥想水晶一个！"}));
    EXPECT_TRUE(sent().empty());

    // One crystal is enough, and the same release now sends the character and slot number instead
    // of opening the box.
    logic::userdata::data().itemList[wish::kMeditationCrystal] = 1;
    platform::engine::ui::testing::fire(*reroll, ui::TouchEvent::releaseUp);
    EXPECT_EQ(sent(), (std::vector<Json>{{"washWishSkill", Json::array({kCharId, 1})}}));
    logic::event::pushEvent("ON_WASH_WISH_SUCCEED");
    EXPECT_EQ(boxes.back(), "重修成功！");
    EXPECT_TRUE(button(1)->isTouchEnabled());
}

TEST_F(wishSlots_leave, leavingAnnouncesTheRoleAndClosesThroughTheOpener) {
    hold(40, 0, Json::array({kWish1Lv1}));
    // A copy of the record as it was when the screen opened. The live record is changed below to 9
    // SP spent, so the comparison shows that the event carries the record given to create().
    const Json given = logic::userdata::data().RoleList[kCharId];
    int closes = 0;
    open({[] { wish::exit(); }, [&closes] { ++closes; }});
    // Counted while the screen is open, so its own back entry is included and leaving must take
    // off exactly one.
    const std::size_t stack = scene::backList::_list().size();
    logic::userdata::data().RoleList[kCharId]["usedSp"] = 9;  // the live record moved on
    tap(*at("bg/back_btn"));
    EXPECT_EQ(pushed, (std::vector<std::string>{"UPDATE_STONE_LIST " + Json::array({given}).dump(),
                                                "CLICK_OPEN_FUNCTION_614"}));
    EXPECT_FALSE(wish::state().this_);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scene::backList::_list().size(), stack - 1);

    // An opener without the hook, closing the screen itself: the back entry goes too.
    open();
    wish::exit();
    EXPECT_EQ(scene::backList::_list().size(), stack - 1);
}

TEST_F(wishSlots_leave, theScreenSitsOnTheRunningSceneAndSlidesUpFromBelow) {
    hold(40, 0, Json::array({kWish1Lv1}));
    // With a null parent the screen attaches itself to the running scene's root. It is not opened
    // through open(), because that would play the slide before its start could be checked.
    ASSERT_TRUE(wish::create(nullptr, {}, logic::userdata::data().RoleList[kCharId]));
    const platform::engine::NodePtr root = wish::state().this_;
    EXPECT_EQ(root->parent(), sceneManager::runningRoot().get());
    EXPECT_EQ(root->localZOrder(), wish::kZ);
    wish::onEnter();
    EXPECT_DOUBLE_EQ(root->position().y, -globals::state().Screen.height);
    advance(0.25);
    EXPECT_DOUBLE_EQ(root->position().y, 0);
    // Leaving this way hides the root at once; the node is still held here, so its flag can be
    // read.
    wish::onExit();
    EXPECT_FALSE(root->isVisible());
}

TEST_F(wishSlots_leave, twoSlotsOpen) {
    // The second slot holds another wish at another level, which shows that a label follows its
    // own slot's entry and not the first one.
    hold(60, 0, Json::array({kWish1Lv1, {{"tid", 2}, {"lv", 3}}}));
    open();
    EXPECT_EQ(touchable(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(slotPart(2, "name")->text(), gd::row("wish", 2)->text("name") + "Lv3");
}

}  // namespace
