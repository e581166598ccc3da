// The practice table as the player meets it: the set-up between rounds, the first turn, the clock
// making the call, the computer player's answers on a scripted think time, raises only, the
// voices, the slower results and the way back to the table, and leaving.
#include "scene/bigScreen/gameSingle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/chat.h"
#include "scene/toolFixture.h"
#include "support/pictures.h"
#include "support/table_rows.h"

namespace {

namespace single = scene::bigScreen::gameSingle;
namespace ts = scene::bigScreen::tableScreen;
namespace ui = platform::engine::ui;
namespace gt = common::template_::data::gametemplate;

// Sets up a practice table whose dice, strategies and think times come from one queue, draws. A
// test queues values in the order the rules will ask for them, before the step that asks; one
// value too many or too few shifts what later draws get.
class Practice : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        gt::Registry registry;
        registry.add(support::tableFromObjects(common::template_::data::exp::schema(),
                                               Json::array({{{"id", 1}, {"lv", 1}, {"exp", 0}, {"active", 100}}})));
        gt::adopt(std::move(registry));
        // The active value, gold and diamonds are compared again after two finished rounds, to
        // show that practice leaves them alone.
        auto& user = logic::userdata::data().UserInfo;
        user.setId(11);
        user.setName("小美");
        user.setSex(2);
        user.setActive(37);
        user.setGold(1234);
        user.setDiamonds(56);
        parent = stagedRoot();
        // Replaces the random source with the script. An empty script fails the test but still
        // returns the low bound, so the game can run on. A value outside the asked range is
        // reported and handed over all the same.
        single::practice().rules.draw = [this](int low, int high) {
            if (draws.empty()) {
                ADD_FAILURE() << "a draw the script does not have, " << low << " to " << high;
                return low;
            }
            const int value = draws.front();
            draws.pop_front();
            EXPECT_TRUE(value >= low && value <= high) << value << " drawn from " << low << " to " << high;
            return value;
        };
    }
    // A deal: the player's five dice, then the computer player's and its strategy.
    void deal(std::vector<int> own, std::vector<int> computer, int strategy) {
        // Twelve draws in all. With the defaults of open() the queue reads 3 1 6 2 5, 1, 2 2 4 5
        // 6, 1.
        for (int f : own) draws.push_back(f);
        draws.push_back(1);  // the player's strategy, never read
        for (int f : computer) draws.push_back(f);
        draws.push_back(strategy);
    }
    void open(std::vector<int> own = {3, 1, 6, 2, 5}, std::vector<int> computer = {2, 2, 4, 5, 6},
              int strategy = 1) {
        // Queued before create, which deals the first round at once and would otherwise find the
        // script empty.
        deal(std::move(own), std::move(computer), strategy);
        ASSERT_TRUE(single::create(parent));
        frames(1);
        // Drops what opening sent, so later checks on the host see only what the table sends
        // afterwards.
        host().sent.clear();
    }
    // The ready button, and the roll over: the player's first turn.
    void ready() {
        ASSERT_TRUE(tap("bottom_normal_bar/read_bg/read_btn"));
        advance(4);
    }
    static ts::Screen& s() { return single::practice().screen; }
    static single::State& rules() { return single::practice().rules; }
    static ui::WidgetPtr at(const std::string& path) { return scene::kit::need(s().widget, path); }
    // True only if the widget that took the touch is the one named; one lying over it makes this
    // false.
    static bool tap(const std::string& path) { return ui::testing::tap(*at(path)) == at(path).get(); }
    static bool usable(const std::string& path) {
        const ui::WidgetPtr w = at(path);
        // A button counts as usable only when it both looks enabled and takes touches.
        return w->isBright() && w->isTouchEnabled();
    }
    std::vector<std::string> effectsSince(std::size_t from) const {
        const std::vector<std::string> all = effects();
        // The start is clamped to the list's size, so a mark beyond the end yields an empty result
        // and not an invalid iterator.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    bool played(std::size_t from, const std::string& name) const {
        const std::vector<std::string> since = effectsSince(from);
        return std::find(since.begin(), since.end(), name) != since.end();
    }
    // The standing call: caller, count, face.
    static std::tuple<std::int64_t, int, int> standing() {
        // 0 stands for no call yet. It cannot be mistaken for a caller, whose ids here are -1 for
        // the player and -2 for the computer player.
        return {rules().lastCall.value_or(0), rules().lastCnt, rules().lastPoint};
    }
    // The computer player's answer after a think of `think` seconds, answering with strategy 1
    // (one more of the same face) unless its random open is drawn.
    void thinks(int think, int randomOpen = 50) {
        // The think time is drawn when the player's call is made, the random open only when the
        // think is over. The default of 50 lies well above the draws that open at random: 4 does,
        // 5 does not.
        draws.push_back(think);
        draws.push_back(randomOpen);
    }
    ui::WidgetPtr callControl() const {
        // Null while the picker is closed, so callers assert it before tapping.
        return s().callLayer ? scene::tool::findChild(s().callLayer, "call_control") : nullptr;
    }
    // The count wheel's entry holding `count` (one shown beside the middle), tapped.
    void pickCount(std::int64_t count) {
        const auto& list = s().scale1.list;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == count) {
                const auto entry = std::dynamic_pointer_cast<ui::Widget>(s().scale1.view->items().at(i));
                ASSERT_TRUE(entry);
                EXPECT_EQ(ui::testing::tap(*entry), entry.get()) << count;
                return;
            }
        ADD_FAILURE() << "no entry " << count;
    }
    // The first panel's first touch.
    bool touchPanel() {
        // Presses by position and not through the widget, so the same touch can be tried while the
        // panel is still hidden. The 0.1 s afterwards counts towards a test's timing.
        const bool hit = ui::testing::press(ui::testing::centreOf(*at("result_all")));
        ui::testing::release();
        advance(0.1);
        return hit;
    }

    platform::engine::NodePtr parent;
    // The front is the next value drawn.
    std::deque<int> draws;
};

using gameSingle_setUp = Practice;
using gameSingle_turns = Practice;
using gameSingle_results = Practice;
using gameSingle_exit = Practice;

TEST_F(gameSingle_setUp, theTableSeatsTheComputerPlayerWithoutAHeadOrADrink) {
    open();
    ASSERT_TRUE(single::isOpen());
    EXPECT_EQ(at("top/tabid")->text(), "个人场");
    EXPECT_EQ(at("top/member_num")->text(), "2人场");
    EXPECT_EQ(at("top/bear")->text(), "酒水:无");
    EXPECT_FALSE(at("bear_bg")->isVisible());
    EXPECT_FALSE(at("bottom_normal_bar/owner_btn")->isVisible());
    EXPECT_EQ(at("bottom_normal_bar/read_bg/img")->texture(), "bigScreen/text005.png");
    // Role holds the other seats only, here seat 2; the player is found through selfInfo.
    ASSERT_EQ(s().Role.size(), 1u);
    const ts::SeatView& computer = s().Role.at(2);
    EXPECT_EQ(computer.data.name, "会长");
    // Both take negative ids, -2 here and -1 for the player below.
    EXPECT_EQ(computer.data.charId, -2);
    EXPECT_FALSE(computer.ready->isVisible());
    EXPECT_EQ(computer.image->texture(), scene::tool::findChild(at("image_tmp"), "image")->texture())
        << "the seat template's picture";
    EXPECT_FALSE(computer.image->isTouchEnabled());
    ASSERT_EQ(rules().playerInfo.size(), 2u);
    EXPECT_EQ(rules().playerInfo[0].name, "小美");
    // Both hands are the default deal, the first five draws and then the five after the player's
    // strategy.
    EXPECT_EQ(rules().playerInfo[0].list, (std::vector<int>{3, 1, 6, 2, 5}));
    EXPECT_EQ(rules().playerInfo[1].list, (std::vector<int>{2, 2, 4, 5, 6}));
    EXPECT_EQ(s().selfInfo->charId, -1);
    // The round begins as if 2 of 6 stood with no caller, which makes 3 of any face the lowest
    // first call.
    EXPECT_EQ(standing(), std::make_tuple(std::int64_t{0}, 2, 6));
    EXPECT_FALSE(rules().lastCall);
    EXPECT_TRUE(logic::userdata::data().isInRoomGame);
    EXPECT_EQ(logic::userdata::data().nowScene, "game");
}

TEST_F(gameSingle_turns, theFirstTurnOffersThreeToEightAndNoOpenAndTheClockCallsThreeOfSix) {
    open();
    // Marks the end of the effects so far, so that the check finds the sound of this tap and not
    // an earlier one.
    std::size_t sounds = effects().size();
    // Tapped here and not through ready(), because the sound and the clock are checked before the
    // roll is over.
    ASSERT_TRUE(tap("bottom_normal_bar/read_bg/read_btn"));
    EXPECT_TRUE(played(sounds, "system_51.wav")) << "at once";
    EXPECT_TRUE(scene::chat::state().gameStatus);
    EXPECT_TRUE(at("top/time")->isVisible()) << "the clock runs through the roll";
    advance(4);
    // With no call standing there is nothing to open.
    EXPECT_FALSE(usable("bottom_game_bar/open_bg/open_btn"));
    ASSERT_TRUE(tap("bottom_game_bar/call_bg/call_btn"));
    ASSERT_TRUE(s().callLayer);
    std::vector<std::int64_t> offered;
    for (const auto& entry : s().scale1.list)
        if (entry) offered.push_back(*entry);
    EXPECT_EQ(offered, (std::vector<std::int64_t>{3, 4, 5, 6, 7, 8}));
    const auto openControl = scene::tool::findChild(s().callLayer, "open_control");
    ASSERT_TRUE(openControl);
    ui::testing::tap(*openControl);
    EXPECT_TRUE(s().callLayer) << "the open control does nothing";
    EXPECT_FALSE(at("result_all")->isVisible());
    ui::testing::tap(*at("top/tabid"));  // outside the picker: it closes
    ASSERT_FALSE(s().callLayer);

    // Nothing more: 30 s after the ready button the clock calls 3 of 6 for the player.
    thinks(5);
    // 4 s of roll and 25.5 s make 29.5 s, still short of the limit; the next 0.6 s bring it to
    // 30.1 s.
    advance(25.5);
    EXPECT_FALSE(rules().lastCall);
    advance(0.6);
    EXPECT_EQ(standing(), std::make_tuple(std::int64_t{-1}, 3, 6));
    EXPECT_EQ(at("duihua_panel/num")->text(), "3个6");
    EXPECT_FALSE(usable("bottom_game_bar/call_bg/call_btn")) << "the computer player's turn";
    // The clock's call came at 30 s and the think takes 5, so the answer is due at 35 s; this step
    // ends at 35.2 s.
    advance(5.1);
    EXPECT_EQ(standing(), std::make_tuple(std::int64_t{-2}, 4, 6)) << "strategy 1 calls one more";
    EXPECT_TRUE(usable("bottom_game_bar/open_bg/open_btn"));
}

TEST_F(gameSingle_turns, theComputerPlayerAnswersAfterExactlyItsThinkTime) {
    // Two different think times, because a fixed delay could meet one of them but not both.
    for (const int think : {3, 6}) {
        restart();
        open();
        ready();
        thinks(think);
        // Calls on the table directly, without the picker, so no picker step adds to the time
        // measured.
        single::practice().screen.table.call(4, 6);
        ASSERT_EQ(standing(), std::make_tuple(std::int64_t{-1}, 4, 6));
        // The two checks fall 0.05 s before and 0.05 s after the think ends. In between, strategy
        // 1 turns 4 of 6 into 5 of 6.
        advance(think - 0.05);
        EXPECT_EQ(rules().lastCall, -1) << think;
        advance(0.1);
        EXPECT_EQ(standing(), std::make_tuple(std::int64_t{-2}, 5, 6)) << think;
    }
}

TEST_F(gameSingle_turns, theClockRaisesTheComputersCallAndOnlyRaisesAreTaken) {
    open();
    ready();
    // After the computer's 4 of 2 the clock calls 5 of 2.
    single::onUserCall(platform::engine::Director::instance().now() * 1000, -2, 4, 2, 1);
    // The limit runs from the computer's call and not from the ready button: 29.5 s after it the
    // call still stands, and by 30.1 s the clock has raised it.
    advance(29.5);
    EXPECT_EQ(rules().lastCall, -2);
    thinks(4);
    advance(0.6);
    EXPECT_EQ(standing(), std::make_tuple(std::int64_t{-1}, 5, 2));
    // Strategy 1 adds one to the clock's 5 of 2 once its 4 s are over.
    advance(4.1);
    ASSERT_EQ(standing(), std::make_tuple(std::int64_t{-2}, 6, 2));

    // Against the computer's 6 of 2: 6 of 2 and 6 of 1 are no raise, 6 of 3 and 7 of 1 are.
    ASSERT_TRUE(tap("bottom_game_bar/call_bg/call_btn"));
    ASSERT_TRUE(callControl());
    EXPECT_TRUE(usable("bottom_game_bar/call_bg/call_btn")) << "7 of 2 preselected";
    // The face wheel stays on 2, so picking 6 gives exactly the standing 6 of 2, and picking 7
    // gives a raise.
    pickCount(6);
    EXPECT_EQ(s().PointCnt, 6);
    EXPECT_FALSE(usable("bottom_game_bar/call_bg/call_btn"));
    // Tapping the call control leaves both the picker and the standing call as they were.
    ui::testing::tap(*callControl());
    EXPECT_TRUE(s().callLayer) << "a call that does not raise is not made";
    EXPECT_EQ(rules().lastCall, -2);
    pickCount(7);
    EXPECT_TRUE(usable("bottom_game_bar/call_bg/call_btn"));
    pickCount(6);
    ui::testing::tap(*at("top/tabid"));  // the picker closes on a refused call
    // While the picker is open the button follows the picked call, refused here; once closed it
    // only has to open the picker, so it is usable again.
    EXPECT_TRUE(usable("bottom_game_bar/call_bg/call_btn")) << "it opens the picker again";
    struct Case {
        int cnt, face;
        bool taken;
    };
    // The accepted call stands last, since it makes the player the standing caller and the refused
    // ones must still find the computer there. 5 of 6 shows that a higher face does not make up
    // for a lower count.
    for (const Case& c : std::vector<Case>{{6, 2, false}, {6, 1, false}, {5, 6, false}, {6, 3, true}}) {
        // Only a call that is taken makes the computer player think. Values queued for a refused
        // one would stay in the script and be drawn later.
        if (c.taken) thinks(3);
        single::practice().screen.table.call(c.cnt, c.face);
        EXPECT_EQ(rules().lastCall == -1, c.taken) << c.cnt << " of " << c.face;
    }
    EXPECT_EQ(standing(), std::make_tuple(std::int64_t{-1}, 6, 3));
}

TEST_F(gameSingle_turns, theVoicesFollowTheUsersSexAndTheComputerSpeaksAsAGirl) {
    struct Case {
        int sex;
        const char* voice;
    };
    for (const Case& c : std::vector<Case>{{2, "girl"}, {1, "man"}, {0, "man"}}) {
        restart();
        logic::userdata::data().UserInfo.setSex(c.sex);
        open();
        ready();
        std::size_t sounds = effects().size();
        thinks(3);
        single::practice().screen.table.call(4, 3);
        // Enough for both clips of the call, the count's x_4 and then the face's y_3.
        advance(1);
        EXPECT_TRUE(played(sounds, std::string("dhs/") + c.voice + "/x_4.wav")) << c.sex;
        EXPECT_TRUE(played(sounds, std::string("dhs/") + c.voice + "/y_3.wav")) << c.sex;
        // A new mark, so that the clips of the player's own call are left out of what follows.
        sounds = effects().size();
        // Brings the time since the call to 3.1 s, just past the think of 3, when the computer
        // player says its 5 of 3.
        advance(2.1);
        EXPECT_TRUE(played(sounds, "dhs/girl/x_5.wav"));
        // Marked again for the y_3 check: with a girl's voice the player's own call has already
        // played that same file.
        sounds = effects().size();
        // Opened about 0.1 s after the computer's call, before its second clip has begun.
        ASSERT_TRUE(tap("bottom_game_bar/open_bg/open_btn"));
        EXPECT_TRUE(played(sounds, std::string("dhs/") + c.voice + "/open.wav")) << c.sex;
        advance(1);
        EXPECT_FALSE(played(sounds, "dhs/girl/y_3.wav")) << "the call's second clip is cut off by the verdict";
        const std::vector<std::string> since = effectsSince(sounds);
        // Counted and not just looked for, because a repeat at the verdict would otherwise go
        // unseen.
        EXPECT_EQ(std::count(since.begin(), since.end(), std::string("dhs/") + c.voice + "/open.wav"), 1)
            << "no opener's voice again at the verdict";
    }
}

TEST_F(gameSingle_results, strategySixWithoutASixOpensAndTheRevealIsSlower) {
    // Strategy 6 gets a hand without a 6, so it opens a call of 6s. The player's three 6s and the
    // wild 1 make exactly the 4 called, the computer adds none, and the call holds.
    open({6, 6, 6, 1, 4}, {2, 2, 4, 5, 3}, 6);
    ready();
    const std::size_t sounds = effects().size();
    thinks(3);
    single::practice().screen.table.call(4, 6);
    advance(3.05);
    EXPECT_TRUE(played(sounds, "dhs/girl/open.wav"));
    EXPECT_FALSE(scene::chat::state().gameStatus);
    // One row for each player, filled in as soon as the open is made, though not yet shown.
    ASSERT_EQ(s().endPlaneObj.size(), 2u);
    for (const ts::ResultRow& row : s().endPlaneObj)
        EXPECT_EQ(scene::tool::findChild(row.row, "image")->texture(),
                  scene::tool::findChild(at("result_one"), "image")->texture())
            << "no head pictures";
    EXPECT_EQ(at("result_all/open_name")->text(), "会长 叫开 小美");

    // From the moment row 1 shows, 10 ms at a time.
    for (int i = 0; i < 500 && !s().endPlaneObj[0].row->isVisible(); ++i) advance(0.01);
    ASSERT_TRUE(s().endPlaneObj[0].row->isVisible());
    const ts::ResultRow& second = s().endPlaneObj[1];
    // -1 means not seen yet. A part that never appears keeps it and fails its time check.
    std::vector<double> dieAt(5, -1);
    double rowAt = -1, labelAt = -1, totalsAt = -1, bannerAt = -1;
    // Taken when the first row shows, so the winner's sound has to come after this moment.
    const std::size_t beforeBanner = effects().size();
    for (double t = 0.01; t < 2; t += 0.01) {
        advance(0.01);
        const auto first = [t](double& when, bool now) {
            // Keeps the first time a part is visible; later passes leave it as it is.
            if (when < 0 && now) when = t;
        };
        first(rowAt, second.row->isVisible());
        for (std::size_t j = 0; j < 5; ++j) first(dieAt[j], second.dice[j]->isVisible());
        first(labelAt, second.label->isVisible());
        first(totalsAt, at("result_all/all_num")->isVisible());
        first(bannerAt, at("result_all/win_tmp")->isVisible());
    }
    // Parts are looked at every 0.01 s, so the tolerance is one and a half steps.
    EXPECT_NEAR(rowAt, 0.8, 0.015);
    // The dice come at 0.94, 1.08, 1.22, 1.36 and 1.50 s. The steps overlap: the totals at 1.0 s
    // and the banner at 1.3 s do not wait for the last die.
    for (std::size_t j = 0; j < 5; ++j) EXPECT_NEAR(dieAt[j], 0.8 + 0.14 * static_cast<double>(j + 1), 0.015) << j;
    EXPECT_NEAR(labelAt, 1.3, 0.015);
    EXPECT_NEAR(totalsAt, 1.0, 0.015);
    EXPECT_NEAR(bannerAt, 1.3, 0.015);
    EXPECT_TRUE(played(beforeBanner, "system_53.wav")) << "the player's call held";
    EXPECT_FALSE(at("result_all/lose_tmp")->isVisible());
}

TEST_F(gameSingle_results, aTouchDuringTheRevealDoesNothingAndAfterItTheNextRoundIsDealt) {
    open({1, 2, 3, 4, 5}, {2, 2, 4, 5, 3}, 6);
    const auto& user = logic::userdata::data().UserInfo;
    for (int round = 1; round <= 2; ++round) {
        ready();
        thinks(3);
        single::practice().screen.table.call(4, 6);
        // Just past the think of 3 s, so the open was made 0.05 s ago.
        advance(3.05);
        ASSERT_FALSE(s().endPlaneObj.empty()) << round;
        // The open banner, the drop and the reveal take 3.3 s; a touch before changes nothing.
        for (int i = 0; i < 5; ++i) {
            // A pass takes 0.6 s with the 0.1 s in touchPanel. The fifth ends 3.05 s after the
            // open, still inside the 3.3 s, and the 0.5 s after the loop passes it.
            advance(0.5);
            // Read after the advance and before the touch, so the panel dropping in by itself is
            // not taken for an effect of the touch.
            const bool shown = at("result_all")->isVisible();
            touchPanel();
            EXPECT_EQ(at("result_all")->isVisible(), shown) << "round " << round << ", " << 0.6 * (i + 1) << " s";
            EXPECT_TRUE(rules().lastCall) << "no new deal";
        }
        advance(0.5);
        // Round 1: the 1 and the 6 make 2, not 4. Round 2: five 6s and a 1.
        EXPECT_TRUE(at(round == 1 ? "result_all/lose_tmp" : "result_all/win_tmp")->isVisible()) << round;
        // The next deal: the player's 6s, the computer player again strategy 6 without a 6.
        deal({6, 6, 6, 6, 6}, {1, 2, 3, 4, 5}, 6);
        // This touch closes the results and deals in the same step, which is why the deal is
        // queued first.
        touchPanel();
        EXPECT_FALSE(at("result_all")->isVisible()) << round;
        EXPECT_FALSE(at("result_all_2")->isVisible()) << "no drinks panel";
        EXPECT_EQ(rules().playerInfo[0].list, (std::vector<int>{6, 6, 6, 6, 6})) << round;
        EXPECT_EQ(rules().playerInfo[1].list, (std::vector<int>{1, 2, 3, 4, 5})) << round;
        EXPECT_EQ(at("bottom_normal_bar")->layoutParameter().margin.bottom, -8) << "the normal bar";
        EXPECT_EQ(at("top/tabid")->text(), "个人场");
        EXPECT_FALSE(rules().lastCall);
        // The new deal took exactly its twelve values and the round before left none over.
        EXPECT_TRUE(draws.empty());
    }
    // By now one round was lost and one won, and neither moved the values set in SetUp.
    EXPECT_EQ(user.gold(), 1234);
    EXPECT_EQ(user.diamonds(), 56);
    EXPECT_EQ(user.active(), 37);
    EXPECT_TRUE(host().sent.empty()) << "nothing reaches the server";
}

TEST_F(gameSingle_exit, exitCancelsTheComputersMoveAndTheBubblesHideAndBackAsksForTheList) {
    open();
    ready();
    thinks(3);
    single::practice().screen.table.call(4, 6);
    const ui::WidgetPtr bubble = at("duihua_panel");
    ASSERT_TRUE(bubble->isVisible());
    // Held here so that its parent can still be asked for after the exit; the null parent shows
    // the table was taken off the stage.
    const platform::engine::NodePtr root = s().root;
    single::exit();
    EXPECT_FALSE(logic::userdata::data().isInRoomGame);
    EXPECT_EQ(logic::userdata::data().nowScene, "chat");
    // Far longer than the think of 3 s, so an answer still pending would have come.
    advance(10);
    EXPECT_EQ(rules().lastCall, -1) << "no answer after the exit";
    EXPECT_TRUE(bubble->isVisible()) << "its hide was cancelled";
    EXPECT_EQ(root->parent(), nullptr);
    // A second exit must be harmless, as the table is already gone.
    single::exit();
    EXPECT_FALSE(single::isOpen());

    // The call drew the think of 3 but the 50 is still queued. Left there it would become the
    // first die of the next deal.
    draws.clear();  // the computer player's move never drew its answer
    open();
    scene::chat::state().log = {};
    const ui::WidgetPtr back = at("bottom_normal_bar/back_bg/back_btn");
    ASSERT_EQ(ui::testing::tap(*back), back.get());
    EXPECT_FALSE(single::isOpen());
    // The room asks for its tables, the dice list to be rebuilt in the table's place.
    ASSERT_EQ(host().sent.size(), 1u);
    EXPECT_EQ(Json::parse(host().sent[0].text)["parameters"][1], "getGameList");
    EXPECT_FALSE(scene::chat::tables().needRefreshMultiBattleRoomList);
    EXPECT_TRUE(scene::chat::tables().needRefreshBigScreenRoomList);
}

TEST_F(gameSingle_turns, thePickerSitsLowerHidesTheOwnBubbleClipsItsWheelsAndATapSettlesAWheel) {
    open();
    ready();
    // Shown by hand, because no call has been made yet that would bring it up; otherwise its
    // hiding would prove nothing.
    at("duihua_panel")->setVisible(true);
    ASSERT_TRUE(tap("bottom_game_bar/call_bg/call_btn"));
    EXPECT_FALSE(at("duihua_panel")->isVisible());
    // 506 in all, the base of 330 raised by the difference between the two heights.
    EXPECT_EQ(at("num_panel")->layoutParameter().margin.bottom, 330 + 1136 - 960);
    EXPECT_TRUE(s().scale1.view->isClippingEnabled());
    EXPECT_TRUE(s().scale2.view->isClippingEnabled());
    // A tap the list reports without its press still settles the wheel on the entry tapped.
    ts::onWheelEvent(s(), s().scale1, "onSelected", 4);
    ts::onWheelEvent(s(), s().scale1, "onStopScroll");
    // Entry 4 gives 6, so the 3 that begins the run is entry 1.
    EXPECT_EQ(s().PointCnt, 6) << "the entries run 3 to 8";

    // The computer player's face icon is calm again when the turn passes.
    ui::testing::tap(*at("top/tabid"));
    thinks(3);
    // 3 of 6 is the smallest raise over the 2 of 6 the round begins with.
    single::practice().screen.table.call(3, 6);
    const auto face = s().Role.at(2).head;
    // Another picture is put in by hand, so finding biaoqing01 again can only come from the turn
    // passing back.
    face->loadTexture("bigScreen/biaoqing03.png");
    advance(3.1);
    EXPECT_EQ(face->texture(), "bigScreen/biaoqing01.png");
}

// Saves a picture of the player's second turn with the picker open. The picture itself is compared
// with nothing; the test fails only if the steps leading there do.
TEST_F(gameSingle_turns, picture_thePracticeTableAtThePlayersTurn) {
    open();
    ready();
    thinks(3);
    single::practice().screen.table.call(4, 6);
    advance(3.5);
    ASSERT_TRUE(tap("bottom_game_bar/call_bg/call_btn"));
    support::savePicture(*platform::engine::Director::instance().runningScene(), "usersTurn");
}

}  // namespace
