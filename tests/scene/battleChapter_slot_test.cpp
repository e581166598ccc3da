// The point list's slot with team confirmation and the helper choice, the arrival of a new point,
// the back key, and the purchase and the start over loopback.
#include "battleChapterScreenFixture.h"
#include "support/room_state.h"

namespace {

using namespace battleChapterScreenTest;

TEST_F(battleChapter_slot, theReturnShowsTheListAndEmptiesTheSlotOnceTheTopBarIsIn) {
    info().setPvePointClear(1);
    info().setActive(100);
    openChapter(1);
    press(1);
    advance(0.5);
    // Nothing while full: team confirmation leaves (0.3 s) and closes; 0.3 s later the list
    // enters.
    team::onBack();
    // Past the 0.3 s of leaving: the confirmation is closed, but the slot still points at it and
    // so keeps presses out while the list comes back.
    advance(0.35);
    EXPECT_FALSE(team::isOpen());
    EXPECT_EQ(s().slot.child, &team::subWidget()) << "the slot empties once the top bar is in";
    // 0.7 s in total, past the second 0.3 s wait, so the list is visible while its top bar is
    // still moving in.
    advance(0.35);
    EXPECT_TRUE(s().this_->isVisible());
    // The event is fired straight at the entry's handler, so it is the occupied slot that has to
    // turn the press away.
    ui::testing::fire(*std::static_pointer_cast<ui::Widget>(entry(1)->obj),
                      ui::TouchEvent::releaseUp);
    EXPECT_FALSE(team::isOpen()) << "a press before the bar is in opens nothing";
    advance(0.5);
    EXPECT_EQ(s().slot.child, nullptr);
    press(1);
    EXPECT_EQ(s().slot.child, &team::subWidget());
}

// The slot holds one sub-screen at a time. The swap changes its pointer at once, while the old
// screen still plays its leaving and the new one enters only after that.
TEST_F(battleChapter_slot, teamConfirmationAndTheLobbyReplaceEachOtherInTheSlot) {
    info().setPvePointClear(1);
    info().setActive(100);
    openChapter(1);
    press(1);
    advance(0.5);
    team::shuangren();
    EXPECT_EQ(scene::coupePveConfirm::state().questId, 1);
    EXPECT_EQ(s().slot.child, &scene::coupePveConfirm::subWidget());
    advance(0.35);  // the confirmation's leaving
    EXPECT_FALSE(team::isOpen());
    // Closing the confirmation also drops its helper data, so a later opening does not start with
    // the old helper.
    EXPECT_TRUE(team::state().data.is_null());
    advance(0.1);
    const scene::coupePveConfirm::State& lobby = scene::coupePveConfirm::state();
    EXPECT_TRUE(entering(lobby.this_, lobby.widget, "team_container"));
    // And back: nothing into an empty slot does nothing.
    bc::createSubWidget(nullptr);
    // Null takes the lobby out with nothing to follow it; the wait lets its leaving finish before
    // the slot is checked.
    advance(1);
    EXPECT_EQ(s().slot.child, nullptr);
    bc::createSubWidget(nullptr);
    EXPECT_EQ(s().slot.child, nullptr);
}

// The answer with the helpers can arrive when the point list is not open, and must then be
// ignored. With the list open, the same answer fills the slot with the helper choice.
TEST_F(battleChapter_slot, aHelperListOpensTheHelperChoiceOnlyWhileOpen) {
    const auto helper = [](const char* name, bool isFriend, std::int64_t tid) {
        return Json{{"charName", name},
                    {"isFriend", isFriend},
                    {"badge", {{"tid", tid}}},
                    {"leader", {{"charId", 1}}}};
    };
    Json nullLeader = helper("N", true, 50);
    nullLeader["leader"] = nullptr;
    const Json list = Json::array(
        {helper("A", false, 50), helper("B", true, 50), nullLeader, helper("C", true, 10)});
    bc::onGetNotFriendUser(list);
    EXPECT_FALSE(scene::friendChoose::isOpen()) << "closed: nothing";
    info().setPvePointClear(1);
    openChapter(1);
    bc::onGetNotFriendUser(list);
    EXPECT_EQ(s().slot.child, &scene::friendChoose::subWidget());
    const Json& shownList = scene::friendChoose::btnList();
    // N falls out for its null leader and C for badge 10. Of the remaining two, the friend B goes
    // before A although A was received first.
    ASSERT_EQ(shownList.size(), 2u);
    EXPECT_EQ(shownList[0]["charName"], "B");
    EXPECT_EQ(shownList[1]["charName"], "A");
    advance(0.5);
    const scene::friendChoose::State& helpers = scene::friendChoose::state();
    EXPECT_TRUE(entering(helpers.this_, helpers.widget, "back_btn"));
}

TEST_F(battleChapter_slot, theBackKeyReturnsToTheChapterListAndLeavesTheStack) {
    info().setPvePointClear(1);
    openChapter(1);
    const auto stack = [] { return scene::backList::_list().size(); };
    const std::size_t held = stack();
    scene::backList::goBackScene();
    // The back key takes the handler off the stack as it runs it, so the size drops before the
    // leaving has played.
    EXPECT_EQ(stack(), held - 1);
    advance(1.5);
    EXPECT_FALSE(bc::isOpen());
    EXPECT_EQ(bq::state().slot.child, nullptr);
    EXPECT_TRUE(bq::state().this_->isVisible());
}

// Only the back key removes the handler: exit closes the list but leaves the stack's size as it
// was, so code that closes the list directly cannot count on the entry being gone.
TEST_F(battleChapter_slot, closingLeavesTheBackHandlerOnTheStack) {
    openChapter(1);
    const std::size_t held = scene::backList::_list().size();
    bc::exit();
    EXPECT_EQ(scene::backList::_list().size(), held);
}

TEST_F(battleChapter_arrival, theNewestPointIsHeldBackThenArrivesAndEveryEntryTakesTouches) {
    info().setPvePointClear(2);
    // Kind 3 on point 1 gives the mark e_2, which is checked once the arrival is over.
    enterRoom({{"1", 3}}, (kNow + 600) * 1000);
    // With true the helper returns as soon as the list has entered, so the held state below can
    // still be seen.
    openChapter(1, true);
    const NodePtr newest = entry(3)->obj;
    EXPECT_TRUE(s().holding);
    // The flag serves one opening; left set, it would make the next opening play the arrival
    // again.
    EXPECT_FALSE(bc::fields().newQuestStart) << "reset on entry";
    for (const bc::Entry& e : s().btnList) EXPECT_FALSE(e.obj->isTouchEnabled());
    // The number of audio calls so far, so that the search below looks only at sounds played
    // during the arrival.
    const std::size_t calls = platform::engine::audio::player().calls.size();
    const ui::WidgetPtr image = arrivalOf(3);
    ASSERT_TRUE(image);
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(image)->texture(), "tvUI/kaiqi01.png");
    advance(2);
    bool played = false;
    for (std::size_t i = calls; i < platform::engine::audio::player().calls.size(); ++i)
        played = played || platform::engine::audio::player().calls[i].find("system_56") !=
                               std::string::npos;
    EXPECT_TRUE(played);
    EXPECT_FALSE(child(newest, "arrival")) << "faded out and removed";
    EXPECT_TRUE(shown(3, "new_img"));
    for (const bc::Entry& e : s().btnList) EXPECT_TRUE(e.obj->isTouchEnabled());
    EXPECT_GT(world(newest).y, world(entry(2)->obj).y) << "on top";
    EXPECT_TRUE(shown(1, "e_2"));
    support::savePicture(*scene::sceneManager::scene(), "pointList");
}

// With nothing cleared the list holds point 1 alone, so no other row has to move before the
// arrival can start. After 0.1 s the image must lie between -600 and -100, which means it is under
// way but not yet there.
TEST_F(battleChapter_arrival, aSingleEntryArrivesAtOnce) {
    info().setPvePointClear(0);
    openChapter(1, true);
    const ui::WidgetPtr image = arrivalOf(1);
    ASSERT_TRUE(image);
    advance(0.1);
    EXPECT_GT(image->position().x, -600) << "moving already";
    EXPECT_LT(image->position().x, -100);
}

TEST_F(battleChapter_arrival, nothingOfTheArrivalOrThePulsesRunsOnceTheListHasClosed) {
    info().setPvePointClear(2);
    openChapter(1, true);
    advance(0.6);
    // Both nodes are held by shared pointers taken before the exit, so they outlive the list and
    // their action counts can still be read.
    const NodePtr newest = entry(3)->obj;
    const NodePtr mark = child(newest, "new_img");
    bc::exit();
    advance(2);
    EXPECT_EQ(newest->runningActionCount(), 0u);
    EXPECT_EQ(mark->runningActionCount(), 0u);
}

TEST_F(battleChapter_teamConfirm, theStartSendsThePointAndTheMainTeamOrTheRoom) {
    info().setPvePointClear(1);
    info().setActive(100);
    data().mainTeamId = 3;
    openChapter(1);
    press(1);
    advance(0.5);
    // A helper is chosen, yet the request carries only the point and the main team, [1, 3].
    team::state().data = Json{{"charId", 8}};
    host().sent.clear();
    team::onStart();
    EXPECT_EQ(sentOf("newPveBattle"), (std::vector<Json>{Json::array({1, 3})}));
    team::onStartAnswered();  // one start per answer
    // In the room scene the room's id goes with it.
    data().currentRoom = support::roomWithId(77);
    // Both are needed for the room's start: a current room and the chat scene. The message then
    // has another name and the room's id, 77, as its third value.
    scene::sceneManager::change(SceneType::chatScene);
    host().sent.clear();
    team::onStart();
    EXPECT_EQ(sentOf("newPveBattleForRoom"), (std::vector<Json>{Json::array({1, 3, 77})}));
    team::exit();
    EXPECT_TRUE(team::state().data.is_null()) << "exit clears the helper";
}

TEST_F(battleChapter_teamConfirm, inTheRoomsPaneTheListTakesThePanesHeightAndStartsForTheRoom) {
    info().setPvePointClear(1);
    data().mainTeamId = 3;
    data().currentRoom = support::roomWithId(77);
    scene::sceneManager::change(SceneType::chatScene);
    advance(0.6);
    scene::chat::enterPve();
    ASSERT_TRUE(bq::isOpen());
    advance(1);
    // The chapter is entered directly, because the chapter list is already open in the room's pane
    // and not on the hub.
    bq::onChapter(1);
    advance(1.5);
    ASSERT_TRUE(bc::isOpen());
    EXPECT_EQ(s().this_->parent(), scene::chat::state().pane.get());
    // The pane's extra height: the list grows by it and by the screen's height above 960.
    EXPECT_DOUBLE_EQ(s().extraHeight, 90);
    // On a screen 1136 high, for example, this is 176, and the scroll area becomes 824 + 176 + 90
    // = 1090.
    const double screenExtra = globals::state().Screen.height - 960;
    EXPECT_DOUBLE_EQ(s().widget.at("scroll")->obj->contentSize().height, 824 + screenExtra + 90);
    info().setActive(100);
    press(1);
    advance(0.5);
    host().sent.clear();
    team::onStart();
    EXPECT_EQ(sentOf("newPveBattleForRoom"), (std::vector<Json>{Json::array({1, 3, 77})}));
    // With the extra height the root stands that much higher.
    const NodePtr pane = scene::chat::state().pane;
    bc::exit();
    // The same pane is used for both calls, so the extra height is all that can move the root.
    const double flat = bc::create(pane, {}, true, 0.0)->position().y;
    EXPECT_DOUBLE_EQ(bc::create(pane, {}, true, 90.0)->position().y, flat + 90);
}

TEST_F(battleChapter_endToEnd, aBoughtRefillIsReportedOnceTheServerAccepts) {
    info().setPvePointClear(2);
    info().setActive(7);
    info().setDiamonds(100);
    openChapter(1);
    press(2);
    scene::alert::onOk();
    ASSERT_TRUE(support::pumpUntil([] { return scene::buy::isOpen(); }));
    // The answer is set up before the confirm, so the server has it ready when the request
    // arrives.
    server.answer("buyActive", {Json{{"functionName", "onBuyActiveSucceed"},
                                     {"parameters", Json::array()}}});
    scene::buy::pressConfirm();
    // The answer can only be taken in by pumping, so right after the confirm no report may exist.
    EXPECT_EQ(analyticsBuys(Json::array({"2", "1", "50"})), 0) << "not before the answer";
    ASSERT_TRUE(support::pumpUntil([] { return alertText() == "购买成功"; }));
    EXPECT_EQ(receivedOf("buyActive").size(), 1u);
    EXPECT_EQ(analyticsBuys(Json::array({"2", "1", "50"})), 1);
    ASSERT_TRUE(support::pumpUntil([] { return !scene::loadingMin::shown(); }));
}

TEST_F(battleChapter_endToEnd, anUnansweredRefillIsNeverReported) {
    info().setPvePointClear(2);
    info().setActive(7);
    openChapter(1);
    press(2);
    scene::alert::onOk();
    ASSERT_TRUE(support::pumpUntil([] { return scene::buy::isOpen(); }));
    scene::buy::pressConfirm();
    // Waiting for the request to arrive proves that the purchase was sent; the missing report then
    // comes from the missing answer alone.
    ASSERT_TRUE(support::pumpUntil([&] { return server.hasReceived("buyActive"); }));
    advance(6);
    EXPECT_FALSE(scene::loadingMin::shown()) << "the spinner gives up by itself";
    for (const auto& call : platform::host::bridgeCalls()) EXPECT_NE(call.methodName, "umengBuy");
}

TEST_F(battleChapter_endToEnd, aPointsStartReachesTheGameServer) {
    info().setPvePointClear(1);
    info().setActive(100);
    data().mainTeamId = 2;
    openChapter(1);
    press(2);
    ASSERT_TRUE(support::pumpUntil([] { return scene::teamConfirm::state().open; }));
    // Point 2 at clear 1 starts only once the two-player lesson is done.
    guide::core::onGetGuideFinishList(Json::array({10006}));
    team::onStart();
    ASSERT_TRUE(support::pumpUntil([&] { return server.hasReceived("newPveBattle"); }));
    // The first 2 is the point and the second the main team, which happen to be equal here.
    EXPECT_EQ(receivedOf("newPveBattle"), (std::vector<Json>{Json::array({2, 2})}));
}

}  // namespace
