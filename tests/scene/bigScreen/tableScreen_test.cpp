// The dice table screen as the networked table shows it: where the other players sit, the table's
// captions and drink, a round's start, calls and the right to open, the turn clock, the roll, the
// table after the results, the own panel, the controls, and that nothing runs after exit.
#include "scene/bigScreen/tableScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/item.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/bigScreen/game.h"
#include "support/pictures.h"
#include "support/table_rows.h"
#include "scene/bigScreen/tableAsks.h"
#include "scene/toolFixture.h"

namespace {

namespace game = scene::bigScreen::game;
namespace ts = scene::bigScreen::tableScreen;
namespace ui = platform::engine::ui;
namespace core = common::system::core;
namespace gt = common::template_::data::gametemplate;

// The other players get 21 to 25, so the own id cannot collide with one of theirs.
constexpr std::int64_t kSelf = 11;

// The other players: character id 20 + seat, named by seat; the player in seat 4 is a woman.
Json player(int seat, std::int64_t charId, int sex) {
    return {{"charId", charId}, {"name", "P" + std::to_string(seat)}, {"seat", seat}, {"sex", sex}};
}

// Runs the real networked table's screen with its outgoing calls logged, its message boxes
// captured and its clock held by the test. The suites named below are aliases of this fixture and
// share its helpers and its SetUp.
class DiceScreen : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        core::setIsClient(true);
        gt::Registry registry;
        // One drink priced in gold, one in diamonds and one without a price, so each way of
        // drawing the price has a row. Id 99 is absent and serves as the drink without a row.
        registry.add(support::tableFromObjects(
            common::template_::data::item::schema(),
            Json::array({{{"id", 9}, {"name", "啤酒"}, {"icon", "009"}, {"gold", 14000}, {"type", 3}, {"use", 2}},
                         {{"id", 10}, {"name", "果酒"}, {"icon", "010"}, {"diamonds", 98}, {"type", 3}, {"use", 2}},
                         {{"id", 30}, {"name", "清水"}, {"icon", "030"}, {"type", 3}}})));
        // Two levels, so that a change of experience can be seen: below 1000 the stamina limit is
        // 100, from 1000 on it is 120.
        registry.add(support::tableFromObjects(
            common::template_::data::exp::schema(),
            Json::array({{{"id", 1}, {"lv", 1}, {"exp", 0}, {"active", 100}},
                         {{"id", 2}, {"lv", 2}, {"exp", 1000}, {"active", 120}}})));
        gt::adopt(std::move(registry));
        popup::Screens popups;
        popups.messageBox = [this](const std::string& text, const popup::MessageBox& box) {
            boxes.push_back(text);
            okLabels.push_back(box.okStr.value_or(""));
        };
        popup::install(std::move(popups));
        // The sex in UserInfo is separate from the one in the own player record. The voice of a
        // call follows the record and the voice of opening follows UserInfo, so tests can change
        // one without the other.
        auto& user = logic::userdata::data().UserInfo;
        user.setId(kSelf);
        user.setSex(2);
        user.setActive(37);
        user.setActiveExp(10);
        user.setGold(1234);
        user.setDiamonds(56);
        parent = stagedRoot();
    }

    // A table of `limit` seats with the player in ownSeat and others in the given seats.
    static Json table(int limit, int ownSeat, const std::vector<int>& others, std::int64_t owner,
                      std::int64_t item = 9, int selfSex = 2) {
        // The own player is part of playerInfo like the others, keyed by character id. A test that
        // gives ownSeat here has to give open() the same seat, because the screen reads the own
        // seat from the self info.
        Json players = Json::object();
        players[std::to_string(kSelf)] = player(ownSeat, kSelf, selfSex);
        for (int seat : others) players[std::to_string(20 + seat)] = player(seat, 20 + seat, seat == 4 ? 2 : 1);
        return {{"ownerId", owner}, {"tableId", 7}, {"itemId", item}, {"userLimit", limit}, {"playerInfo", players}};
    }
    void open(const Json& record, int ownSeat, int selfSex = 2) {
        // The record and the own player must be set before create, which refuses to open without a
        // sound record or an own seat. noted() empties the call log as it wraps the table, so the
        // log starts with the calls that opening makes.
        game::setData(record);
        game::setSelfInfo(player(ownSeat, kSelf, selfSex));
        ASSERT_TRUE(game::create(parent, diceTest::noted(game::networkedTable())));
        // From here on the screen reads the fixture's clock, which stands still until a test
        // changes it. advance() runs actions and ticks but does not move this clock, so a test
        // sets the time first and then advances far enough for a tick to see it.
        game::screen().table.clock = [this] { return clock; };
        frames(1);
    }
    // This is the game's one screen and not a copy. It can still be read after exit, which the
    // exit tests use to see that the result rows are gone.
    static ts::Screen& s() { return game::screen(); }
    static int getSlot(int seat) { return ts::getCurrectSeat(s(), seat); }
    static ui::WidgetPtr at(const std::string& path) { return scene::kit::need(s().widget, path); }
    // The own row's die i (1 to 5).
    static platform::engine::NodePtr die(int i) {
        const auto& row = at("num_panel")->children();
        // Dice count from 1. A row that is not built, or is shorter than i, gives null instead of
        // reading past its end.
        return static_cast<std::size_t>(i) <= row.size() ? row[static_cast<std::size_t>(i - 1)] : nullptr;
    }
    static std::string text(const std::string& path) { return at(path)->text(); }
    static std::string texture(const std::string& path) { return at(path)->texture(); }
    static bool visibleNow(const platform::engine::NodePtr& node) {
        // isVisible tells a node's own flag, so a shown bubble under a hidden parent would pass
        // it. This walk up to the top fails at the first hidden ancestor.
        for (const platform::engine::Node* n = node.get(); n; n = n->parent())
            if (!n->isVisible()) return false;
        return true;
    }
    static bool usable(const std::string& path) {
        const ui::WidgetPtr w = at(path);
        return w->isBright() && w->isTouchEnabled();
    }
    static std::vector<std::string> tableCalls() {
        std::vector<std::string> calls;
        for (const auto& c : diceTest::tableAsks().received) calls.push_back(c.name);
        return calls;
    }
    static long callsOf(const std::string& name) {
        const std::vector<std::string> calls = tableCalls();
        return std::count(calls.begin(), calls.end(), name);
    }
    std::vector<std::string> effectsSince(std::size_t from) const {
        const std::vector<std::string> all = effects();
        // The start is capped at the number of sounds there are, so a mark beyond the end gives an
        // empty list: with 3 sounds, a mark of 5 yields nothing.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    // The end of a round at a table whose players sit in seats 1 to n (the player in seat 1):
    // everybody's dice, seat k's faces k, k, 5, 6, 6.
    static ts::EndPlane endOf(int n, std::int64_t win, std::int64_t lose, bool leave,
                              bool nomoney = false) {
        // For n = 3 the rows belong to 11, 22 and 23. Seat 2 has the faces 2, 2, 5, 6, 6 and a
        // count of 2. The call, the total of 6 and the row counts are fixed and need not add up:
        // the screen is checked for showing what it is given, not for counting.
        ts::EndPlane end;
        for (int seat = 1; seat <= n; ++seat) {
            ts::DiceResultRow row;
            row.charId = seat == 1 ? kSelf : 20 + seat;
            row.count = seat;
            row.list = Json::array({seat, seat, 5, 6, 6}).get<std::vector<Json>>();
            end.allPlayer.push_back(row);
        }
        end.win = win;
        end.lose = lose;
        end.callName = "P2";
        end.beCallName = "P3";
        end.callCnt = 4;
        end.callPoint = 5;
        end.cnt = 6;
        end.leave = leave;
        end.nomoney = nomoney;
        return end;
    }
    // Five different faces, out of order, so a row that was sorted or had two dice swapped would
    // show.
    static Json dice() { return Json::array({3, 1, 6, 2, 5}); }
    static std::vector<Json> diceList() { return dice().get<std::vector<Json>>(); }

    platform::engine::NodePtr parent;
    // Seconds, while roundStart and userCall take milliseconds, hence the clock * 1000 in the
    // tests.
    double clock = 1000;
    std::vector<std::string> boxes, okLabels;
};

using game_seats = DiceScreen;
using game_open = DiceScreen;
using game_round = DiceScreen;
using game_clock = DiceScreen;
using game_roll = DiceScreen;
using game_panel = DiceScreen;
using game_controls = DiceScreen;
using game_exit = DiceScreen;
using game_results = DiceScreen;
using game_picker = DiceScreen;

TEST_F(game_seats, eachSeatHasItsSlotCountedOnFromTheOwnSeat) {
    struct Case {
        int limit, own;
        std::vector<int> slotOfSeat;  // seats 1 to limit + 1
    };
    // Limit 5 with own seat 3: seats 4, 5, 1, 2 follow and take slots 1, 2, 3, 4. Smaller tables
    // leave slots free: the one other player of two sits in slot 2, three players use 2 and 4,
    // four use 1, 2 and 4. The own seat gives -1.
    const std::vector<Case> cases = {
        {5, 3, {3, 4, -1, 1, 2, -1}}, {5, 1, {-1, 1, 2, 3, 4, -1}}, {2, 1, {-1, 2, -1}},
        {2, 2, {2, -1, -1}},          {3, 1, {-1, 2, 4, -1}},       {4, 1, {-1, 1, 2, 4, -1}},
        {4, 3, {2, 4, -1, 1, -1}},
    };
    for (const Case& c : cases) {
        // A bare screen with data and self info is enough, since the slot is worked out from the
        // seats and needs no widgets.
        ts::Screen screen;
        screen.data = ts::tableOf(table(c.limit, c.own, {}, kSelf));
        screen.selfInfo = ts::playerOf(player(c.own, kSelf, 2));
        // The loop goes one past the limit, because a seat the table does not have must also give
        // -1.
        for (int seat = 1; seat <= c.limit + 1; ++seat)
            EXPECT_EQ(ts::getCurrectSeat(screen, seat), c.slotOfSeat[static_cast<std::size_t>(seat - 1)])
                << c.limit << " seats, own seat " << c.own << ", seat " << seat;
    }
}

TEST_F(game_seats, refreshShowsTheOthersTheOwnersMarkTheCaptionAndTheLabels) {
    // Owner 24 sits in seat 4 and the player in seat 3, so the ready mark has to appear on slot 1
    // and on no other.
    open(table(5, 3, {1, 2, 4, 5}, 24), 3);
    ASSERT_EQ(s().Role.size(), 4u);
    const std::vector<std::pair<int, int>> slotSeat = {{1, 4}, {2, 5}, {3, 1}, {4, 2}};
    for (const auto& [slot, seat] : slotSeat) {
        const ts::SeatView& view = s().Role.at(slot);
        EXPECT_EQ(view.data.seat, seat);
        EXPECT_TRUE(view.tab->isVisible());
        EXPECT_EQ(view.copy->parent(), view.tab.get());
        EXPECT_DOUBLE_EQ(view.copy->scaleX(), 0.9);
        EXPECT_EQ(view.name->text(), "P" + std::to_string(seat));
        EXPECT_EQ(view.ready->isVisible(), seat == 4) << "only the owner counts as ready";
        EXPECT_FALSE(view.head->isVisible());
        EXPECT_FALSE(view.cup->isVisible());
    }
    // The heads are copies of a template. In slot 4 the head stands 200 further left than in the
    // template, while slot 3 keeps the template's place.
    const double templateHead = scene::tool::findChild(at("image_tmp"), "head")->position().x;
    EXPECT_DOUBLE_EQ(s().Role.at(4).head->position().x, templateHead - 200);
    EXPECT_DOUBLE_EQ(s().Role.at(3).head->position().x, templateHead);
    // Four lookups for four other players; the own player gets no seat view and so no lookup.
    EXPECT_EQ(tableCalls(), (std::vector<std::string>(4, "checkDownload")));
    EXPECT_FALSE(s().OwnFlag);
    EXPECT_EQ(texture("bottom_normal_bar/read_bg/img"), "bigScreen/text006.png");
    EXPECT_EQ(text("top/tabid"), "桌号7");
    EXPECT_EQ(text("top/member_num"), "5人场");
    EXPECT_EQ(text("top/bear"), "酒水:啤酒");
    EXPECT_FALSE(at("top/time")->isVisible()) << "no clock yet";
    EXPECT_TRUE(logic::userdata::data().isInRoomGame);
    EXPECT_EQ(logic::userdata::data().nowScene, "game");

    // The player owns the table: the start caption, and the own seat has no view.
    game::setData(table(5, 3, {1, 2}, kSelf));
    // setData alone swaps the record; refresh then rebuilds the views from it. Seats 1 and 2 map
    // to slots 3 and 4, and neither is ready now that the player is the owner.
    game::refresh();
    EXPECT_TRUE(s().OwnFlag);
    EXPECT_EQ(texture("bottom_normal_bar/read_bg/img"), "bigScreen/text005.png");
    for (const int slot : {3, 4}) EXPECT_FALSE(s().Role.at(slot).ready->isVisible());
}

TEST_F(game_seats, theDrinkShowsItsPriceInDiamondsElseGold) {
    struct Case {
        std::int64_t item;
        bool shown;
        const char* icon;
        const char* currency;
        const char* price;
        const char* label;
    };
    // Item 30 has no price in either currency, so the diamond picture and the 0 of the layout
    // stay. Item 99 has no row at all: the picture panel is hidden and the caption ends after its
    // colon.
    const std::vector<Case> cases = {
        {9, true, "item/icon_item_009.png", "tvUI/gold2.png", "14000", "酒水:啤酒"},
        {10, true, "item/icon_item_010.png", "tvUI/diamond.png", "98", "酒水:果酒"},
        {30, true, "item/icon_item_030.png", "tvUI/diamond.png", "0", "酒水:清水"},  // the layout's
        {99, false, "", "", "", "酒水:"},  // no row
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh stage and a new parent, so a picture left from the drink
        // before cannot pass for the right one.
        restart();
        parent = stagedRoot();
        open(table(3, 1, {2}, 22, c.item), 1);
        EXPECT_EQ(at("bear_bg")->isVisible(), c.shown) << c.item;
        EXPECT_EQ(text("top/bear"), c.label);
        if (!c.shown) continue;
        EXPECT_EQ(texture("bear_bg/bear_img"), c.icon);
        EXPECT_EQ(texture("bear_bg/diamond_img"), c.currency) << c.item;
        EXPECT_EQ(text("bear_bg/price_lab"), c.price) << c.item;
    }
}

TEST_F(game_open, anUnsoundTableOpensNoScreenAndBadPlayersAreLeftOut) {
    const Json good = table(5, 3, {1, 2}, 21);
    // Each bad record is the sound one with a single key replaced, so a refusal can be traced to
    // that key.
    const auto with = [&good](const char* key, Json value) {
        Json record = good;
        record[key] = std::move(value);
        return record;
    };
    // Tables of 2 to 5 seats open in this suite; 1 and 6 lie just outside that range. The rest
    // have the wrong kind of value where a number or an object is needed.
    const std::vector<std::pair<const char*, Json>> cases = {
        {"no record", Json()},
        {"one seat", with("userLimit", 1)},
        {"six seats", with("userLimit", 6)},
        {"no seat count", with("userLimit", "many")},
        {"players in a list", with("playerInfo", Json::array({player(1, 21, 1)}))},
    };
    for (const auto& [why, record] : cases) {
        game::setData(record);
        game::setSelfInfo(player(3, kSelf, 2));
        // A refused table must leave no trace: create returns false and the player is not marked
        // as being in a game.
        EXPECT_FALSE(game::create(parent)) << why;
        EXPECT_FALSE(logic::userdata::data().isInRoomGame) << why;
    }
    game::setData(good);
    game::setSelfInfo(Json());
    EXPECT_FALSE(game::create(parent)) << "no own seat";

    Json odd = good;
    odd["playerInfo"]["30"] = player(7, 30, 1);         // a seat the table does not have
    odd["playerInfo"]["31"] = {{"charId", "x"}, {"seat", 4}};  // not a character id
    odd["playerInfo"]["32"] = {{"charId", 2.5}, {"seat", 5}};
    // Seats 4 and 5 are free in the sound record, so a bad player let through would appear in slot
    // 1 or 2. What remains is seats 1 and 2 in slots 3 and 4: one bad player does not cost the
    // table its others.
    open(odd, 3);
    EXPECT_EQ(s().Role.size(), 2u);
    EXPECT_EQ(s().Role.count(3), 1u);
    EXPECT_EQ(s().Role.count(4), 1u);
}

TEST_F(game_open, theScreenTakesTouchesWithTheChatButtonShownAndTheRingReady) {
    open(table(3, 1, {2, 3}, 22), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Widget>(s().root)->isTouchEnabled());
    EXPECT_EQ(s().root->parent(), parent.get());
    // The ring is built full and hidden, with the think button's parent and 30 below it, ready for
    // the player's turn.
    ASSERT_TRUE(s().ring);
    EXPECT_FALSE(s().ring->isVisible());
    EXPECT_EQ(s().ring->percentage(), 100);
    EXPECT_EQ(s().ring->rotation(), -180);
    const auto think = at("bottom_game_bar/select_btn");
    EXPECT_EQ(s().ring->parent(), think->parent());
    EXPECT_EQ(s().ring->position().y, think->position().y - 30);
    EXPECT_FALSE(think->isVisible());
    EXPECT_TRUE(at("chat_bg/chat_btn")->isVisible() && at("chat_bg/chat_btn")->isTouchEnabled());
    EXPECT_FALSE(at("loading")->isVisible());
    EXPECT_FALSE(at("table/loading")->isVisible());
    // Both result panels reach down the screen's extra height beyond 960, less 20.
    EXPECT_EQ(at("result_all")->contentSize().height, 700 + 1136 - 960 - 20);
    // 700 + 176 - 20 = 856 on a screen 1136 high.
    EXPECT_EQ(at("result_all_2")->contentSize().height, 700 + 1136 - 960 - 20);
    // Exactly one listener each: a second would draw twice, and a missing one would leave a label
    // stale.
    for (const char* event : {"ACTIVE_CHANGE", "GOLD_CHANGE", "DIAMONDS_CHANGE", "FLOAT_CHAT_SHOW"})
        EXPECT_EQ(logic::event::listenerCount(event), 1u) << event;

    // The player's turn: the ring, the think button and its pulsing face, the chat button gone.
    ts::setGameBtnEnabled(s(), true);
    EXPECT_TRUE(s().ring->isVisible());
    EXPECT_TRUE(at("bottom_game_bar/bg")->isVisible());
    EXPECT_FALSE(at("chat_bg/chat_btn")->isTouchEnabled());
    const auto face = at("bottom_game_bar/select_btn/img");
    // The pulse is sampled at 0.15, 0.21 and 0.36 s: large, normal and large again. The third look
    // tells a repeating pulse from one that runs once.
    advance(0.15);
    EXPECT_NEAR(face->scaleX(), 1.2, 0.05);
    advance(0.06);
    EXPECT_NEAR(face->scaleX(), 1, 0.05);
    advance(0.15);
    EXPECT_NEAR(face->scaleX(), 1.2, 0.05) << "again and again";
}

TEST_F(game_round, theOwnRoundNobodyStartsTurnsTheButtonsOffAtItsEnd) {
    open(table(3, 1, {2, 3}, 22), 1);
    const std::vector<std::string> buttons = {"bottom_game_bar/open_bg/open_btn",
                                              "bottom_game_bar/call_bg/call_btn",
                                              "bottom_game_bar/select_btn"};
    // The buttons are turned off by hand, so that finding them on afterwards can be put down to
    // startSelfRound.
    for (const std::string& b : buttons) at(b)->setTouchEnabled(false);
    s().isShowCallUp = true;
    ts::startSelfRound(s(), clock);
    for (const std::string& b : buttons) EXPECT_TRUE(at(b)->isTouchEnabled()) << b;
    // The 30 seconds of the turn are over as soon as the clock moves, but the screen learns of it
    // at its next tick, for which 0.4 s is enough.
    clock += 30;
    advance(0.4);
    for (const std::string& b : buttons) EXPECT_FALSE(at(b)->isTouchEnabled()) << b;
    EXPECT_FALSE(s().isShowCallUp);
}

TEST_F(game_round, aRoundStartsThenTheOthersCallAndEveryoneButTheCallerMayOpen) {
    open(table(4, 1, {2, 3, 4}, 22), 1);
    clock = 500;
    // Seat 1 calls first at a table of four. The lowest count starts at players + 1, so 5 here,
    // and 4 in the test with three players.
    ts::roundStart(s(), 500'000, diceList(), 1, 4);
    EXPECT_EQ(tableCalls().back(), "gameStatus");
    EXPECT_EQ(diceTest::tableAsks().received.back().args, std::vector<Json>{true});
    EXPECT_EQ(text("top/time"), "30秒") << "the clock runs during the roll";
    EXPECT_FALSE(usable("bottom_game_bar/open_bg/open_btn"));
    EXPECT_EQ(s().calledCnt, 5);
    // A bar is shown or put away by its bottom margin: -8 is in place and -200 is below the edge.
    // The game bar and the normal bar have changed places.
    EXPECT_EQ(at("bottom_game_bar")->layoutParameter().margin.bottom, -8);
    EXPECT_EQ(at("bottom_normal_bar")->layoutParameter().margin.bottom, -200);
    for (const auto& [slot, view] : s().Role) EXPECT_FALSE(view.ready->isVisible());
    // Long enough for the whole roll; the buttons are set for the first caller when it has
    // finished.
    advance(3.5);
    // The player calls first: calling and thinking, but no opening before a call.
    EXPECT_FALSE(usable("bottom_game_bar/open_bg/open_btn"));
    EXPECT_TRUE(usable("bottom_game_bar/call_bg/call_btn"));
    EXPECT_TRUE(usable("bottom_game_bar/select_btn"));
    EXPECT_TRUE(s().ring->isVisible());
    EXPECT_FALSE(at("chat_bg/chat_btn")->isVisible());
    // The first caller finds a call prepared: the lowest count, 5, with face 6.
    EXPECT_EQ(s().PointCnt, 5);
    EXPECT_EQ(s().Point, 6);
    EXPECT_EQ(die(1)->texture(), "bigScreen/3.png");

    // The player calls three fives: the own bubble, the turn to seat 2, no opening for the caller.
    std::size_t sounds = effects().size();
    // Arguments after the time: who called, how many, which face, and the seat that calls next.
    ts::userCall(s(), 501'000, kSelf, 3, 5, 2);
    EXPECT_TRUE(at("duihua_panel")->isVisible());
    EXPECT_EQ(text("duihua_panel/num"), "3个5");
    EXPECT_FALSE(usable("bottom_game_bar/open_bg/open_btn"));
    EXPECT_FALSE(usable("bottom_game_bar/call_bg/call_btn"));
    EXPECT_EQ(s().PointCnt, 3);
    EXPECT_EQ(s().Point, 5);
    // The count is spoken at once and the face 0.8 s later, so just the first sound is there now.
    EXPECT_EQ(effectsSince(sounds), std::vector<std::string>{"dhs/girl/x_3.wav"}) << "selfInfo sex 2";
    advance(0.8);
    EXPECT_EQ(effectsSince(sounds).back(), "dhs/girl/y_5.wav");
    // 0.8 + 2.3 = 3.1 s after the call, just past the bubble's 3 s.
    advance(2.3);
    EXPECT_FALSE(at("duihua_panel")->isVisible()) << "hidden 3 s after the call";

    // Seat 2 (a man) calls five threes, seat 3 is next: the player may open out of turn.
    sounds = effects().size();
    ts::userCall(s(), 502'000, 22, 5, 3, 3);
    EXPECT_TRUE(usable("bottom_game_bar/open_bg/open_btn"));
    // Opening and calling are separate rights. Everyone but the last caller may open, while
    // calling and the ring belong to the seat whose turn it is.
    EXPECT_FALSE(usable("bottom_game_bar/call_bg/call_btn"));
    EXPECT_FALSE(s().ring->isVisible());
    EXPECT_EQ(s().calledCnt, 5);
    EXPECT_EQ(s().PointCnt, 3) << "not the player's turn: the prepared call stays";
    const ts::SeatView& two = s().Role.at(getSlot(2));
    EXPECT_TRUE(two.talk->isVisible());
    EXPECT_EQ(scene::tool::findChild(two.talk, "label")->text(), "5个");
    EXPECT_EQ(scene::tool::findChild(two.talk, "atlas")->text(), "2") << "face 3 is digit 2";
    advance(0.8);
    EXPECT_EQ(effectsSince(sounds), (std::vector<std::string>{"dhs/man/x_5.wav", "dhs/man/y_3.wav"}));

    // Seat 4 (a woman), the one before the player, calls seven twos: the player is next.
    sounds = effects().size();
    ts::userCall(s(), 503'000, 24, 7, 2, 1);
    EXPECT_EQ(s().calledCnt, 7);
    // The prepared call is one more of the same face: after seven twos it is eight twos.
    EXPECT_EQ(s().PointCnt, 8);
    EXPECT_EQ(s().Point, 2);
    EXPECT_TRUE(usable("bottom_game_bar/open_bg/open_btn"));
    EXPECT_TRUE(usable("bottom_game_bar/call_bg/call_btn"));
    const ts::SeatView& four = s().Role.at(getSlot(4));
    EXPECT_EQ(scene::tool::findChild(four.talk, "label")->text(), "7个");
    EXPECT_EQ(scene::tool::findChild(four.talk, "atlas")->text(), "1");
    EXPECT_EQ(effectsSince(sounds), std::vector<std::string>{"dhs/girl/x_7.wav"});
    // 0.79 and then 0.02 s put the two looks on either side of the 0.8 s mark.
    advance(0.79);
    EXPECT_EQ(effectsSince(sounds).size(), 1u);
    advance(0.02);
    EXPECT_EQ(effectsSince(sounds).back(), "dhs/girl/y_2.wav");

    // A caller who has left: no bubble, the man's voice.
    sounds = effects().size();
    // Character 99 has no seat view, so there is no bubble to show and no sex to look up. The call
    // must still be spoken and the turn passed on.
    ts::userCall(s(), 504'000, 99, 8, 2, 2);
    advance(0.81);
    EXPECT_EQ(effectsSince(sounds), (std::vector<std::string>{"dhs/man/x_8.wav", "dhs/man/y_2.wav"}));
}

TEST_F(game_round, anotherFirstCallerLeavesNobodyOpeningAndTheEndStopsTheClock) {
    open(table(3, 1, {2, 3}, 22), 1);
    // Seat 2 calls first. At a table of three with the own seat 1 it also has slot 2, which is why
    // the view below is read at 2.
    ts::roundStart(s(), clock * 1000, diceList(), 2, 3);
    advance(3.5);
    EXPECT_FALSE(usable("bottom_game_bar/open_bg/open_btn"));
    EXPECT_FALSE(usable("bottom_game_bar/call_bg/call_btn"));
    EXPECT_EQ(s().calledCnt, 4);
    EXPECT_EQ(s().PointCnt, 5) << "only the first caller's call is prepared";
    const ts::SeatView& two = s().Role.at(2);
    EXPECT_TRUE(two.loading->isVisible());
    EXPECT_TRUE(two.head->isVisible());
    EXPECT_EQ(two.head->texture(), "bigScreen/biaoqing01.png");

    ts::roundEnd(s(), endOf(3, 22, 23, false));
    EXPECT_EQ(diceTest::tableAsks().received.back().name, "checkDownload") << "the results' rows";
    EXPECT_EQ(diceTest::tableAsks().received.back().args, (std::vector<Json>{23, false}));
    // Searched from the end, because the lookups for the result rows are logged after the status
    // call.
    const auto status = std::find_if(diceTest::tableAsks().received.rbegin(), diceTest::tableAsks().received.rend(),
                                     [](const auto& c) { return c.name == "gameStatus"; });
    ASSERT_NE(status, diceTest::tableAsks().received.rend());
    EXPECT_EQ(status->args, std::vector<Json>{false});
    EXPECT_EQ(s().endPlaneObj.size(), 3u);
    EXPECT_FALSE(two.loading->isVisible());
    const std::string shownTime = text("top/time");
    // 40 s is past the 30 s turn, so a clock still running would change the text and report an
    // expiry.
    clock += 40;
    advance(2);
    EXPECT_EQ(text("top/time"), shownTime) << "the clock stopped and keeps its text";
    EXPECT_EQ(callsOf("expired"), 0);
}

TEST_F(game_round, afterTheResultsOnlyThePlayersLeftShowWithTheOwnersMark) {
    open(table(5, 3, {1, 2, 4, 5}, 24), 3);
    ts::roundStart(s(), clock * 1000, diceList(), 4, 5);
    advance(3.5);
    ts::userCall(s(), clock * 1000, 24, 6, 4, 5);
    ts::userCall(s(), clock * 1000, 25, 7, 4, 1);
    // An empty end still closes the round but brings no result rows.
    ts::roundEnd(s(), {});
    // Seat 5 left and a player took seat 2's place... the table as the server sends it now.
    game::setData(table(5, 3, {1, 2, 4}, 24));
    // The round's leftovers are reset before refresh builds the views again: bubbles, faces, the
    // dice row and the bars. Seat 4's bubble in slot 1 and seat 5's in slot 2 were up until now.
    ts::setAllDefualtStatus(s());
    game::refresh();
    ASSERT_EQ(s().Role.size(), 3u);
    EXPECT_EQ(s().Role.count(2), 0u) << "seat 5's slot";
    EXPECT_FALSE(at("table/tab2")->isVisible());
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(at("table/talk" + std::to_string(i))->isVisible());
    for (const auto& [slot, view] : s().Role) {
        EXPECT_FALSE(view.head->isVisible());
        EXPECT_EQ(view.ready->isVisible(), view.data.seat == 4);
    }
    EXPECT_FALSE(at("num_panel")->isVisible());
    EXPECT_EQ(at("bottom_normal_bar")->layoutParameter().margin.bottom, -8);
}

TEST_F(game_clock, theRingTheBarAndTheFacesFollowTheTimeLeft) {
    open(table(3, 1, {2, 3}, 22), 1);
    struct Case {
        double left;
        double ring;
        const char* think;
    };
    // The player's own turn.
    ts::setLoading(s(), 1);
    ts::setGameBtnEnabled(s(), true);
    // The deadline is given in clock seconds, 30 from now, and a full turn counts as 30 s for the
    // ring and the bars.
    ts::startTimeHanler(s(), clock + 30);
    const double end = clock + 30;
    // The ring fills 15 + 70 x left / 30 percent: 30 s give 85, 9 s give 15 + 21 = 36, and 0 s
    // leave 15. The own face changes between 20 and 19 s and again between 9 and 8 s.
    for (const Case& c : std::vector<Case>{{30, 85, "bigScreen/biaoqing01.png"},
                                           {20, 15 + 0.7 * 200.0 / 3, "bigScreen/biaoqing01.png"},
                                           {19, 15 + 0.7 * 190.0 / 3, "bigScreen/biaoqing02.png"},
                                           {9, 36, "bigScreen/biaoqing02.png"},
                                           {8, 15 + 0.7 * 80.0 / 3, "bigScreen/biaoqing03.png"}}) {
        clock = end - c.left;
        // A little over a third of a second, enough for a tick to pick up the changed clock.
        advance(0.34);
        EXPECT_NEAR(s().ring->percentage(), c.ring, 1e-9) << c.left;
        EXPECT_EQ(texture("bottom_game_bar/select_btn/img"), c.think) << c.left;
        EXPECT_EQ(text("top/time"), std::to_string(static_cast<int>(c.left)) + "秒");
    }

    // Another player's turn: that player's bar and face.
    ts::setLoading(s(), 2);
    ts::setGameBtnEnabled(s(), false);
    const ts::SeatView& two = s().Role.at(2);
    clock = 0;
    ts::startTimeHanler(s(), 30);
    // The faces of other players turn at other times than the own one: between 19 and 18 s and
    // between 11 and 10 s. Their bar has no base amount, so 18 s show 60 percent.
    for (const auto& [left, face] : std::vector<std::pair<double, const char*>>{
             {30, "bigScreen/biaoqing01.png"}, {19, "bigScreen/biaoqing01.png"},
             {18, "bigScreen/biaoqing02.png"}, {11, "bigScreen/biaoqing02.png"},
             {10, "bigScreen/biaoqing03.png"}}) {
        clock = 30 - left;
        advance(0.34);
        EXPECT_EQ(two.head->texture(), face) << left;
        EXPECT_NEAR(two.loading->percent(), left / 30 * 100, 1e-9);
    }

    // At 0: "0秒", the expiry action and the callback once, and no more ticks.
    int called = 0;
    // The last case left the clock at 20, so this deadline is 21 and the next step reaches it
    // exactly.
    ts::startTimeHanler(s(), clock + 1, [&called] { ++called; });
    clock += 1;
    advance(0.34);
    EXPECT_EQ(text("top/time"), "0秒");
    EXPECT_EQ(s().ring->percentage(), 15);
    clock += 5;
    // More ticks pass after the end, which would raise both counts if the clock did not stop
    // itself.
    advance(3);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(callsOf("expired"), 1);

    // A new clock ends the old one.
    int first = 0;
    ts::startTimeHanler(s(), clock + 2, [&first] { ++first; });
    ts::startTimeHanler(s(), clock + 20);
    // This passes the first deadline by 3 s but not the second, which has 20 - 5 = 15 s left.
    clock += 5;
    advance(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(text("top/time"), "15秒");

    // A deadline from outside that no clock can reach, or none at all.
    ts::startTimeHanler(s(), 1e300);
    // The time left is capped at a billion before it becomes text, as 1e300 does not fit an
    // integer.
    EXPECT_EQ(text("top/time"), "1000000000秒");
    ts::startTimeHanler(s(), std::nan(""));
    advance(1);
    EXPECT_EQ(text("top/time"), "1000000000秒") << "not started; the last clock goes on";
}

TEST_F(game_roll, cupsThenDiceOneByOneThenTheBannerThenTheCallBack) {
    open(table(3, 1, {2, 3}, 22), 1);
    bool done = false;
    const std::size_t sounds = effects().size();
    ts::startAnim(s(), diceList(), [&done] { done = true; });
    EXPECT_TRUE(s().Role.at(2).cup->isVisible());
    // 0.09 and then 0.02 s enclose the moment the shaking starts, 0.1 s after the call.
    advance(0.09);
    EXPECT_TRUE(effectsSince(sounds).empty());
    advance(0.02);
    EXPECT_EQ(effectsSince(sounds), std::vector<std::string>(3, "system_05.wav")) << "two cups and the centre";
    // The centre cup's shake ends at 1.1 s: the row is built hidden, then die i at i x 0.15 s.
    advance(1.0);
    EXPECT_EQ(effectsSince(sounds).back(), "system_51.wav");
    EXPECT_FALSE(s().Role.at(2).cup->isVisible());
    const auto shownDice = [] {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += die(i)->isVisible() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shownDice(), 0);
    for (int i = 1; i <= 5; ++i) {
        advance(0.15);
        EXPECT_EQ(shownDice(), i);
    }
    EXPECT_FALSE(at("start_img")->isVisible());
    advance(0.25);  // 0.98 s after the row
    EXPECT_TRUE(at("start_img")->isVisible());
    EXPECT_FALSE(done);
    // Counted from the building of the row, this is 1.96 s and the next step 2.06 s, so the
    // callback falls between them. The whole roll takes a little over 3 s, which the 3.5 s used in
    // the other tests cover.
    advance(0.95);
    EXPECT_FALSE(done);
    advance(0.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(at("num_panel")->children().size(), 5u) << "the fading copies are gone";
}

TEST_F(game_roll, theRowShowsTheFacesInOrderAndOddFacesBlank) {
    open(table(3, 1, {2, 3}, 22), 1);
    // 0 and 7 are no faces and 2.5 is not whole, so those dice stay blank, while the text "4" is
    // read as a number. A list without exactly five entries blanks the whole row, though five dice
    // are still built.
    const std::vector<std::pair<Json, std::vector<std::string>>> cases = {
        {dice(), {"bigScreen/3.png", "bigScreen/1.png", "bigScreen/6.png", "bigScreen/2.png", "bigScreen/5.png"}},
        {Json::array({0, 7, "4", 2.5, 6}), {"", "", "bigScreen/4.png", "", "bigScreen/6.png"}},
        {Json::array({1, 2, 3, 4}), std::vector<std::string>(5, "")},
    };
    for (const auto& [list, files] : cases) {
        ts::setNumPlane(s(), list.get<std::vector<Json>>(), true);
        ASSERT_EQ(at("num_panel")->children().size(), 5u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(at("num_panel")->children()[i]->texture(), files[i]) << list.dump() << " die " << i;
        EXPECT_TRUE(at("num_panel")->isVisible());
        EXPECT_EQ(at("num_panel")->layoutParameter().margin.bottom, 100);
    }
}

TEST_F(game_panel, staminaGoldAndDiamondsRedrawOnTheirEvents) {
    open(table(2, 1, {2}, 22), 1);
    // With 10 experience the player is at level 1, so the limit is 100; the two labels write the
    // same pair in different forms.
    EXPECT_EQ(text("char_info/active_atlas"), "37:100");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::LoadingBar>(at("char_info/img/bar"))->percent(), 37);
    EXPECT_EQ(text("char_info/img/label"), "37/100");
    EXPECT_EQ(text("char_info/gold_atlas"), "1234");
    EXPECT_EQ(text("char_info/diamonds_atlas"), "56");
    auto& user = logic::userdata::data().UserInfo;
    user.setActive(60);
    // 1000 experience reaches level 2, so the new limit of 120 must come with the same event as
    // the new stamina.
    user.setActiveExp(1000);
    logic::event::pushEvent("ACTIVE_CHANGE");
    EXPECT_EQ(text("char_info/active_atlas"), "60:120");
    EXPECT_EQ(text("char_info/img/label"), "60/120");
    user.setGold(99);
    logic::event::pushEvent("GOLD_CHANGE");
    EXPECT_EQ(text("char_info/gold_atlas"), "99");
    user.setDiamonds(7);
    logic::event::pushEvent("DIAMONDS_CHANGE");
    EXPECT_EQ(text("char_info/diamonds_atlas"), "7");

    // The room's floating chat input hides the bars and the chat button while it shows.
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {true});
    EXPECT_FALSE(at("bottom_normal_bar")->isVisible());
    EXPECT_FALSE(at("bottom_game_bar")->isVisible());
    EXPECT_FALSE(at("chat_bg/chat_btn")->isTouchEnabled());
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {false});
    EXPECT_TRUE(at("bottom_normal_bar")->isVisible());
    EXPECT_TRUE(at("chat_bg/chat_btn")->isTouchEnabled());
}

TEST_F(game_controls, eachControlMakesItsMoveOnRelease) {
    open(table(3, 1, {2, 3}, 22), 1);
    const auto tap = [](const std::string& path) {
        // Comparing with the widget that took the touch makes a tap that hits something lying
        // above the control count as a failure.
        return ui::testing::tap(*at(path)) == at(path).get();
    };
    std::size_t sounds = effects().size();
    ASSERT_TRUE(tap("bottom_normal_bar/read_bg/read_btn"));
    ASSERT_TRUE(tap("chat_bg/chat_btn"));
    // The room's chat bar, which the chat button opens over the table's bars, closed again.
    logic::event::pushEvent("FLOAT_CHAT_SHOW", {false});
    ASSERT_TRUE(tap("game_btn"));
    ASSERT_TRUE(tap("bottom_normal_bar/owner_btn"));
    // One box after two taps, and neither of these controls asks anything of the table, as the
    // full list of calls below shows.
    EXPECT_EQ(boxes, std::vector<std::string>{"该功能未开通"});
    EXPECT_EQ(okLabels, std::vector<std::string>{"确认"});
    EXPECT_EQ(tableCalls(), (std::vector<std::string>{"checkDownload", "checkDownload", "ready", "onFloatChat"}));
    EXPECT_EQ(diceTest::tableAsks().received[0].args, (std::vector<Json>{22, true})) << "a seat's head opens the card";

    // The player's turn after a call of another: open, call and think.
    ts::roundStart(s(), clock * 1000, diceList(), 3, 3);
    advance(3.5);
    ts::userCall(s(), clock * 1000, 23, 4, 2, 1);
    // Margins take effect at a frame's layout pass, so the taps have to wait for one to find the
    // bar in place.
    frames(1);
    sounds = effects().size();
    ASSERT_TRUE(tap("bottom_game_bar/open_bg/open_btn"));
    EXPECT_EQ(effectsSince(sounds).back(), "dhs/girl/open.wav") << "UserInfo sex 2";
    // The call button and the think button open the picker; its call control calls.
    ASSERT_TRUE(tap("bottom_game_bar/call_bg/call_btn"));
    EXPECT_TRUE(s().isShowCallUp);
    ASSERT_TRUE(s().callLayer);
    ui::testing::tap(*at("bottom_game_bar/select_btn"));  // under the picker's layer: closes it
    EXPECT_FALSE(s().isShowCallUp);
    EXPECT_EQ(callsOf("call"), 0);
    ASSERT_TRUE(tap("bottom_game_bar/select_btn"));
    ASSERT_TRUE(s().callLayer);
    const auto callControl = scene::tool::findChild(s().callLayer, "call_control");
    ASSERT_TRUE(callControl);
    ui::testing::tap(*callControl);
    // Calling closes the picker and hands the prepared count and face, five twos, to the table.
    EXPECT_FALSE(s().callLayer);
    EXPECT_EQ(diceTest::tableAsks().received.back().name, "call");
    EXPECT_EQ(diceTest::tableAsks().received.back().args, (std::vector<Json>{5, 2}));
    // Just UserInfo changes, the own player record keeps sex 2. The man's voice shows which of the
    // two the open button reads.
    logic::userdata::data().UserInfo.setSex(1);
    sounds = effects().size();
    ASSERT_TRUE(tap("bottom_game_bar/open_bg/open_btn"));
    EXPECT_EQ(effectsSince(sounds).back(), "dhs/man/open.wav");
    EXPECT_EQ(callsOf("open"), 2);

    // Back between rounds, the back button leaves the table.
    ts::roundEnd(s(), endOf(3, kSelf, 22, false));
    sounds = effects().size();
    const ui::WidgetPtr back = at("bottom_normal_bar/back_bg/back_btn");
    ASSERT_EQ(ui::testing::tap(*back), back.get());
    const std::vector<std::string> clicks = effectsSince(sounds);
    // The click is looked for anywhere among the new sounds, so another sound after it does no
    // harm.
    EXPECT_NE(std::find(clicks.begin(), clicks.end(), "system_02.wav"), clicks.end());
    EXPECT_EQ(tableCalls().back(), "back");
    EXPECT_FALSE(ts::isOpen(s()));
}

TEST_F(game_exit, nothingOfTheScreenRunsAfterExit) {
    open(table(4, 1, {2, 3, 4}, 22), 1);
    ts::roundStart(s(), clock * 1000, diceList(), 1, 4);
    // Still in the middle of the roll, so dice, sounds and the roll's callback are pending when
    // the screen closes.
    advance(0.5);
    ts::userCall(s(), clock * 1000, kSelf, 5, 5, 2);  // the own bubble's hide is pending
    int called = 0;
    ts::startTimeHanler(s(), clock + 2, [&called] { ++called; });
    // These pointers keep the nodes alive past exit, so that their state can be read afterwards.
    const platform::engine::NodePtr root = s().root;
    const auto label = at("top/time");
    const auto bubble = at("duihua_panel");
    game::exit();
    EXPECT_FALSE(logic::userdata::data().isInRoomGame);
    EXPECT_EQ(logic::userdata::data().nowScene, "chat");
    EXPECT_EQ(root->parent(), nullptr);
    const std::size_t sounds = effects().size();
    const std::string shownTime = label->text();
    logic::userdata::data().UserInfo.setGold(1);
    for (const char* event : {"ACTIVE_CHANGE", "GOLD_CHANGE", "DIAMONDS_CHANGE", "FLOAT_CHAT_SHOW"})
        logic::event::pushEvent(event, {true});
    // The clock passes the 2 s deadline and the advance is long enough for each pending step, so
    // whatever survived exit would make itself known below.
    clock += 40;
    advance(10);
    EXPECT_EQ(effects().size(), sounds);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(callsOf("expired"), 0);
    EXPECT_EQ(label->text(), shownTime);
    EXPECT_TRUE(bubble->isVisible()) << "its hide was cancelled";
    EXPECT_EQ(root->runningActionCount(), 0u);
    for (const char* event : {"ACTIVE_CHANGE", "GOLD_CHANGE", "DIAMONDS_CHANGE", "FLOAT_CHAT_SHOW"})
        EXPECT_EQ(logic::event::listenerCount(event), 0u) << event;
    game::exit();  // twice is harmless
}

TEST_F(game_round, aFiveSeatTableMidRound) {
    open(table(5, 3, {1, 2, 4, 5}, 24), 3);
    ts::roundStart(s(), clock * 1000, diceList(), 4, 5);
    advance(3.5);
    // Seat 4 calls six fours. From the own seat 3 it is the next one on, so its bubble is in slot
    // 1. The clock then moves 12 of the 30 s, leaving 18.
    ts::userCall(s(), clock * 1000, 24, 6, 4, 5);
    clock += 12;
    advance(0.5);
    frames(2);
    EXPECT_EQ(text("top/time"), "18秒");
    EXPECT_TRUE(visibleNow(s().Role.at(1).talk));
    EXPECT_TRUE(visibleNow(die(5)));
    support::savePicture(*platform::engine::Director::instance().runningScene(), "midRound");
}

// The first panel's timing from the round's end: the "open" banner 1.4 s, the drop 0.6 s, then
// the rows 0.5 s apart, the totals and the outcome banner.
constexpr double kRevealStart = 2.0;

TEST_F(game_results, theRowsTotalsAndBannerComeInTurnThenTheDrinksThenTheTable) {
    open(table(5, 1, {2, 3, 4, 5}, 22), 1);
    ts::roundStart(s(), clock * 1000, diceList(), 1, 5);
    advance(3.5);
    ts::userCall(s(), clock * 1000, kSelf, 6, 5, 2);
    ts::userCall(s(), clock * 1000, 22, 7, 5, 3);
    const std::size_t sounds = effects().size();
    // The player wins, 23 loses and the last flag says that the player cannot pay. That flag comes
    // into play at the very end, as the argument of backAtTable.
    ts::roundEnd(s(), endOf(5, kSelf, 23, false, true));
    ASSERT_EQ(s().endPlaneObj.size(), 5u);
    EXPECT_FALSE(at("duihua_panel")->isVisible());
    EXPECT_FALSE(at("result_all")->isVisible());
    EXPECT_EQ(text("result_all/open_name"), "P2 叫开 P3");
    EXPECT_EQ(text("result_all/open_num"), "叫开 4个5");
    EXPECT_EQ(text("result_all/all_num"), "合计 6个5");
    const ts::ResultRow& first = s().endPlaneObj[0];
    EXPECT_EQ(first.label->text(), "= 1 个 5");
    EXPECT_EQ(first.dice[0]->texture(), "bigScreen/1.png");
    EXPECT_DOUBLE_EQ(first.row->position().y - s().endPlaneObj[1].row->position().y, 65);
    // Gives null for a row without a mark, so the same lookup serves the winner, the loser and
    // those who are neither.
    const auto mark = [](const ts::ResultRow& r) { return scene::tool::findChild(r.row, "mark"); };
    ASSERT_TRUE(mark(first));
    EXPECT_EQ(mark(first)->texture(), texture("win_img"));
    EXPECT_DOUBLE_EQ(mark(first)->scaleX(), 0.5);
    EXPECT_EQ(mark(s().endPlaneObj[2])->texture(), texture("lose_img"));
    EXPECT_FALSE(mark(s().endPlaneObj[1])) << "neither won nor lost";

    advance(0.3);
    EXPECT_TRUE(at("open_img")->isVisible());
    // Stops 0.01 s before the first row is due: the panel has dropped, but no row shows yet.
    advance(kRevealStart - 0.3 - 0.01);
    EXPECT_TRUE(at("result_all")->isVisible());
    EXPECT_TRUE(s().ring->isVisible()) << "the ring shows under the results";
    EXPECT_FALSE(first.row->isVisible());
    const auto rowSounds = [&] {
        const std::vector<std::string> since = effectsSince(sounds);
        return std::count(since.begin(), since.end(), "system_54.wav");
    };
    for (int i = 1; i <= 5; ++i) {
        // Row i is due 0.5 x (i - 1) s after the first. Each pass steps 0.02 s over that moment
        // and, except after the last row, 0.48 s on to just before the next.
        advance(0.02);
        EXPECT_TRUE(s().endPlaneObj[static_cast<std::size_t>(i - 1)].row->isVisible()) << "row " << i;
        EXPECT_EQ(rowSounds(), i);
        if (i < 5) {
            EXPECT_FALSE(s().endPlaneObj[static_cast<std::size_t>(i)].row->isVisible());
            advance(0.48);
        }
    }
    // Row 5 showed at 2.0 s after the drop; the totals come at 2.5 s, the banner at 2.8 s.
    EXPECT_FALSE(at("result_all/all_num")->isVisible());
    advance(0.5);
    EXPECT_TRUE(at("result_all/all_num")->isVisible());
    EXPECT_TRUE(at("result_all/open_num")->isVisible());
    EXPECT_FALSE(at("result_all/win_tmp")->isVisible());
    advance(0.3);
    EXPECT_TRUE(at("result_all/win_tmp")->isVisible());
    EXPECT_EQ(effectsSince(sounds).back(), "system_53.wav");
    advance(1);
    // The dice have finished their entry and rest at half size.
    for (const auto& die : first.dice) EXPECT_DOUBLE_EQ(die->scaleX(), 0.5);
    support::savePicture(*platform::engine::Director::instance().runningScene(), "firstPanel");

    // A touch on the panel: the drinks clink and the stamina fills.
    ASSERT_TRUE(ui::testing::press(ui::testing::centreOf(*at("result_all"))));
    ui::testing::release();
    advance(0.01);
    EXPECT_FALSE(at("result_all")->isVisible());
    EXPECT_TRUE(at("result_all_2")->isVisible());
    // The bar starts empty and fills to the player's 37 within 0.3 s, so it is read once right
    // after the panel opens and once later.
    EXPECT_EQ(text("result_all_2/active_num"), "0/100");
    EXPECT_EQ(text("result_all_2/active_lv_num"), "1");
    EXPECT_EQ(texture("result_all_2/bear_image"), "item/icon_item_009.png");
    ASSERT_TRUE(s().mirrored);
    EXPECT_DOUBLE_EQ(s().mirrored->position().x - at("result_all_2/bear_image")->position().x, 260);
    EXPECT_EQ(effectsSince(sounds).back(), "system_52.wav");
    advance(0.3);
    EXPECT_EQ(text("result_all_2/active_num"), "37/100");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::LoadingBar>(at("result_all_2/loading/bar"))->percent(), 37);
    advance(0.5);
    support::savePicture(*platform::engine::Director::instance().runningScene(), "secondPanel");

    // Its touch: back between rounds, the chat button back, the table told the player cannot pay.
    ASSERT_TRUE(ui::testing::tap(*at("result_all_2")));
    advance(0.2);
    EXPECT_FALSE(at("result_all_2")->isVisible());
    EXPECT_FALSE(s().mirrored);
    EXPECT_FALSE(s().ring->isVisible());
    EXPECT_TRUE(at("chat_bg/chat_btn")->isVisible());
    EXPECT_EQ(at("bottom_normal_bar")->layoutParameter().margin.bottom, -8);
    EXPECT_EQ(diceTest::tableAsks().received.back().name, "backAtTable");
    EXPECT_EQ(diceTest::tableAsks().received.back().args, std::vector<Json>{true});
    EXPECT_EQ(s().Role.size(), 4u);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(at("table/talk" + std::to_string(i))->isVisible());
}

TEST_F(game_results, theBannerAndItsSoundFollowTheOutcomeAndAQuit) {
    struct Case {
        const char* what;
        std::int64_t win, lose;
        bool leave;
        const char* banner;
        const char* sound;
    };
    // The loser of a round that somebody quit gets the neutral banner, so the quit is decided
    // before win and lose.
    const std::vector<Case> cases = {
        {"won", kSelf, 22, false, "win_tmp", "system_53.wav"},
        {"lost", 22, kSelf, false, "lose_tmp", "system_55.wav"},
        {"neither", 22, 23, false, "free_tmp", "system_53.wav"},
        {"a quit, even for the loser", 22, kSelf, true, "free_tmp", "system_53.wav"},
    };
    for (const Case& c : cases) {
        restart();
        parent = stagedRoot();
        open(table(3, 1, {2, 3}, 22), 1);
        ts::showEndPlane(s(), endOf(3, c.win, c.lose, c.leave));
        const std::size_t sounds = effects().size();
        advance(0.3);
        EXPECT_EQ(at("open_img")->isVisible(), !c.leave) << c.what;
        // Three rows take 1.5 s and the banner comes 0.3 s after the totals. A quit skips the 1.4
        // s of the "open" banner, which leaves the 0.6 s of the drop before the rows.
        advance(c.leave ? 0.6 + 1.5 + 0.31 : kRevealStart + 1.5 + 0.31 - 0.3);
        EXPECT_TRUE(at(std::string("result_all/") + c.banner)->isVisible()) << c.what;
        EXPECT_EQ(effectsSince(sounds).back(), c.sound) << c.what;
        EXPECT_EQ(at("result_all/open_num")->isVisible(), !c.leave) << c.what;
        EXPECT_EQ(text("result_all/open_name"), c.leave ? "P2 强退！" : "P2 叫开 P3") << c.what;
    }
}

TEST_F(game_results, atMostFiveRowsOddFacesBlankAndALeaversRowStillShows) {
    open(table(5, 1, {2, 3}, 22), 1);
    ts::EndPlane end = endOf(5, kSelf, 25, false);  // seats 4 and 5 have left the table
    // In row 2 the faces 0, 7 and "x" are blanked one by one; row 3 has two dice instead of five
    // and is blanked as a whole. A sixth row is added to go beyond the five the panel holds.
    end.allPlayer[1].list = Json::array({0, 7, 3, 3, "x"}).get<std::vector<Json>>();
    end.allPlayer[2].list = Json::array({1, 2}).get<std::vector<Json>>();
    end.allPlayer.push_back(end.allPlayer[4]);
    ts::showEndPlane(s(), end);
    ASSERT_EQ(s().endPlaneObj.size(), 5u);
    std::vector<std::string> faces;
    for (const auto& die : s().endPlaneObj[1].dice) faces.push_back(die->texture());
    EXPECT_EQ(faces, (std::vector<std::string>{"", "", "bigScreen/3.png", "bigScreen/3.png", ""}));
    for (const auto& die : s().endPlaneObj[2].dice) EXPECT_EQ(die->texture(), "");
    const auto& calls = diceTest::tableAsks().received;
    // Player 25 has the fifth row and no seat any more. The lookup is the last one, so it also
    // shows that the sixth row asked for nothing.
    EXPECT_EQ(calls.back().args, (std::vector<Json>{25, false})) << "a leaver's head is still looked up";
    advance(kRevealStart + 2.1);
    EXPECT_TRUE(s().endPlaneObj[4].row->isVisible());

    // A second round's results replace the rows.
    const platform::engine::NodePtr oldRow = s().endPlaneObj[0].row;
    ts::showEndPlane(s(), endOf(2, kSelf, 22, false));
    EXPECT_EQ(s().endPlaneObj.size(), 2u);
    EXPECT_EQ(oldRow->parent(), nullptr);
    advance(kRevealStart + 2);
    EXPECT_TRUE(at("result_all/win_tmp")->isVisible());
    support::savePicture(*platform::engine::Director::instance().runningScene(), "twoRows");
}

TEST_F(game_results, noResultStepRunsAfterExit) {
    open(table(3, 1, {2, 3}, 22), 1);
    ts::showEndPlane(s(), endOf(3, kSelf, 22, false));
    // Two of the three rows are out by now, at 0 and 0.5 s; the third, the totals and the banner
    // are still to come when the screen closes.
    advance(kRevealStart + 0.6);
    const std::size_t sounds = effects().size();
    const std::size_t calls = diceTest::tableAsks().received.size();
    game::exit();
    advance(10);
    EXPECT_EQ(effects().size(), sounds);
    EXPECT_EQ(diceTest::tableAsks().received.size(), calls);
    EXPECT_TRUE(s().endPlaneObj.empty());
}

// The values a wheel offers, blanks as "".
std::vector<std::string> wheelTexts(const ts::Wheel& wheel) {
    std::vector<std::string> texts;
    for (const auto& entry : wheel.view->items()) texts.push_back(entry->children().front()->text());
    return texts;
}
platform::engine::NodePtr entryOf(const ts::Wheel& wheel, int i) {
    // The blank at the top is entry 0, so entry 1 is the first value and entry n the nth.
    return wheel.view->items()[static_cast<std::size_t>(i)];
}

TEST_F(game_picker, itOffersTheCountsFromTheLastCallOnThePreparedCall) {
    open(table(4, 1, {2, 3, 4}, 22), 1);
    ts::roundStart(s(), clock * 1000, diceList(), 1, 4);
    advance(3.5);
    ASSERT_TRUE(ui::testing::tap(*at("bottom_game_bar/call_bg/call_btn")));
    ASSERT_TRUE(s().callLayer);
    // Six values from the lowest count, 5, with a blank at each end so that the first and the last
    // value can also stand in the middle.
    EXPECT_EQ(wheelTexts(s().scale1), (std::vector<std::string>{"", "5", "6", "7", "8", "9", "10", ""}));
    EXPECT_EQ(wheelTexts(s().scale2), (std::vector<std::string>{"", "0", "1", "2", "3", "4", "5", ""}))
        << "digit d draws face d + 1";
    // The two fives differ in meaning: the count wheel holds the count itself, the face wheel a
    // digit one below the face, so 5 there is face 6.
    EXPECT_EQ(s().scale1.selecetNum, 5);
    EXPECT_EQ(s().scale2.selecetNum, 5);
    EXPECT_EQ(s().PointCnt, 5);
    EXPECT_EQ(s().Point, 6);
    EXPECT_EQ(texture("bottom_game_bar/call_bg/img"), "bigScreen/text010.png");
    // 360 + 176 = 536, which lifts the own dice clear of the picker; closing it brings them back
    // to 100.
    EXPECT_EQ(at("num_panel")->layoutParameter().margin.bottom, 360 + 1136 - 960);
    // The room's own touches are switched off while the picker is open and have to be given back
    // when it closes.
    EXPECT_EQ(diceTest::tableAsks().received.back().name, "AllTouchEnable");
    EXPECT_EQ(diceTest::tableAsks().received.back().args, std::vector<Json>{false});
    const auto plane = scene::tool::findChild(s().callLayer, "select_plane");
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->position().x, 45);
    EXPECT_EQ(plane->position().y, 120);
    // No open on the first call, not through the picker either.
    ui::testing::tap(*scene::tool::findChild(s().callLayer, "open_control"));
    EXPECT_TRUE(s().callLayer);
    EXPECT_EQ(callsOf("open"), 0);
    frames(1);  // the row of own dice moves up at the frame's layout pass
    EXPECT_GT(die(1)->worldBounds().y, plane->worldBounds().y + plane->worldBounds().height);
    support::savePicture(*platform::engine::Director::instance().runningScene(), "picker");

    // After seven twos of the player before: 7 to 12 on 8, face 2; 7 of any face may be called.
    ts::userCall(s(), clock * 1000, 24, 7, 2, 1);
    ts::setCallUp(s());
    EXPECT_EQ(wheelTexts(s().scale1), (std::vector<std::string>{"", "7", "8", "9", "10", "11", "12", ""}));
    EXPECT_EQ(s().PointCnt, 8);
    EXPECT_EQ(s().Point, 2);
    ui::testing::tap(*entryOf(s().scale1, 1));
    EXPECT_EQ(s().PointCnt, 7);
    // Entry 3 is the third digit, 2, which stands for face 3.
    ui::testing::tap(*entryOf(s().scale2, 3));  // the entry below the middle
    EXPECT_EQ(s().Point, 3);
    ui::testing::tap(*scene::tool::findChild(s().callLayer, "call_control"));
    EXPECT_EQ(diceTest::tableAsks().received.back().name, "call");
    EXPECT_EQ(diceTest::tableAsks().received.back().args, (std::vector<Json>{7, 3}));
    EXPECT_EQ(texture("bottom_game_bar/call_bg/img"), "bigScreen/text002.png");
    EXPECT_EQ(at("num_panel")->layoutParameter().margin.bottom, 100);

    // After a call of sixes the face wheel opens on 6; the open control opens once there is a call.
    ts::userCall(s(), clock * 1000, 24, 9, 6, 1);
    ts::setCallUp(s());
    EXPECT_EQ(s().scale2.selecetNum, 5);
    EXPECT_EQ(s().Point, 6);
    // The same control was refused before the first call; now there is one to open.
    ui::testing::tap(*scene::tool::findChild(s().callLayer, "open_control"));
    EXPECT_FALSE(s().callLayer);
    EXPECT_EQ(callsOf("open"), 1);
}

TEST_F(game_picker, aWheelSettlesOnAValueNeverOnABlank) {
    open(table(3, 1, {2, 3}, 22), 1);
    // The count is set by hand instead of playing a round, which makes the wheel run from 7 to 12
    // and open on 8.
    s().calledCnt = 7;
    s().PointCnt = 8;
    ts::setCallUp(s());
    ts::Wheel& counts = s().scale1;
    // A drag far past the last value settles on it.
    ui::testing::drag(*counts.view, {0, 900}, 6);
    EXPECT_EQ(counts.selecetNum, 12);
    EXPECT_EQ(s().PointCnt, 12);
    ui::testing::drag(*counts.view, {0, -900}, 6);
    EXPECT_EQ(counts.selecetNum, 7);
    // A tap on the top blank (shown above the first value) gives the first value; a tap on a
    // value takes it.
    ui::testing::tap(*entryOf(counts, 2));
    EXPECT_EQ(counts.selecetNum, 8);
    ui::testing::tap(*entryOf(counts, 1));
    EXPECT_EQ(counts.selecetNum, 7);
    // Set to a value the wheel does not have, so that a tap on the blank that did nothing would be
    // noticed.
    counts.selecetNum = 0;
    ui::testing::tap(*entryOf(counts, 0));
    EXPECT_EQ(counts.selecetNum, 7);
    EXPECT_EQ(s().PointCnt, 7);
    // Let go halfway between two entries: the upper one.
    const double h = entryOf(counts, 0)->contentSize().height;
    const double inner = counts.view->innerSize().height, shown = counts.view->contentSize().height;
    for (const auto& [middle, value] : std::vector<std::pair<double, int>>{{3.5, 9}, {3.6, 10}, {3.4, 9}}) {
        // Puts the point middle + 0.5 entries below the top of the content at the centre of the
        // view; a middle of 3 centres entry 3, which is value 9. So 3.5 lies between 9 and 10 and
        // goes to 9, while 3.6 goes to 10.
        counts.view->setInnerPosition({0, (middle + 0.5) * h + shown / 2 - inner});
        // One gesture by hand, without a touch, so the position set above is the one the wheel
        // settles from.
        ts::onWheelEvent(s(), counts, "pushDown");
        ts::onWheelEvent(s(), counts, "onScroll");
        ts::onWheelEvent(s(), counts, "onStopScroll");
        EXPECT_EQ(counts.selecetNum, value) << middle;
    }
}

TEST_F(game_picker, aTouchOutsideClosesItWithoutAMoveAndExitGivesTheRoomItsTouches) {
    open(table(3, 1, {2, 3}, 22), 1);
    s().calledCnt = 4;
    ts::setCallUp(s());
    // The tap aims at the table number outside the picker; it closes the picker and sends no call.
    ASSERT_TRUE(ui::testing::tap(*at("top/tabid")));
    EXPECT_FALSE(s().callLayer);
    EXPECT_FALSE(s().isShowCallUp);
    EXPECT_EQ(callsOf("call"), 0);
    EXPECT_EQ(diceTest::tableAsks().received.back().args, std::vector<Json>{true}) << "AllTouchEnable";

    ts::setCallUp(s());
    const platform::engine::NodePtr layer = s().callLayer;
    game::exit();
    EXPECT_EQ(layer->parent(), nullptr);
    EXPECT_EQ(diceTest::tableAsks().received.back().name, "AllTouchEnable");
    // Exit with the picker open must also give the touches back, or the room would be left without
    // them.
    EXPECT_EQ(diceTest::tableAsks().received.back().args, std::vector<Json>{true});
}

}  // namespace
