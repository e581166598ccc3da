// The chapter list's special marks, the arrival of a new chapter, the sub-screen slot, the unlock
// checks, the back key, the room pane, and a purchase over loopback.
#include "battlequestFixture.h"
#include "support/room_state.h"

namespace {

using namespace battlequestTest;

TEST_F(battlequest_special, thePlayersGroupMarksAtBuildAndARoomsGroupReplacesIt) {
    // With all nine points cleared the three main-line chapters are listed, so both groups have
    // entries to check.
    info().setPvePointClear(9);
    // Only chapter 1 has zodiac 1. The list is newest first, so its entry is at index 2.
    data().pveSpecialInfo.zodiac = 1;
    openAndSettle();
    EXPECT_EQ(mainIds(), (std::vector<std::int64_t>{3, 2, 1}));
    EXPECT_TRUE(s().mainList[2].specialFlag);
    EXPECT_TRUE(child(s().mainList[2].obj, "special")->isVisible());
    // The list is closed before the room is set, so that the next build has to work the marks out
    // from the new data.
    bq::exit();
    logic::userdata::PveSpecialInfo special;
    special.zodiac = 2;
    data().currentRoom = support::roomWithId(7);
    data().currentRoom->pveInfo = special;
    settle();
    // The player's own group is still 1 here. Chapter 1 losing its mark shows that the room's
    // group takes its place and is not added to it.
    EXPECT_FALSE(s().mainList[2].specialFlag);
    EXPECT_TRUE(s().mainList[0].specialFlag);
    EXPECT_TRUE(s().mainList[1].specialFlag);
}

TEST_F(battlequest_arrival, theNewChapterFliesInAfterTheEntryAndThenEverythingTakesTouches) {
    // Point 4 comes next and belongs to chapter 2, which makes that chapter the newest entry.
    info().setPvePointClear(3);
    // The arriving chapter is also in the special group, so its second mark can be checked once
    // the flight is over.
    data().pveSpecialInfo.zodiac = 2;
    // This flag asks for the arrival, so it is set before the list is built; the entry step uses
    // it up.
    s().newQuestStart = true;
    openList();
    const bq::MainEntry& newest = s().mainList.front();
    ASSERT_EQ(newest.data.id(), 2);
    EXPECT_TRUE(s().holding);
    // The model already has both chapters, but only chapter 1 has been put into the scroll list.
    EXPECT_EQ(s().scorll->count, 1) << "held back, not in the list";
    EXPECT_FALSE(child(newest.obj, "new_label")->isVisible());
    advance(0.05);  // the entry step
    EXPECT_FALSE(s().newQuestStart);
    advance(0.5);  // 0.5 s after it
    const ui::WidgetPtr image = child(newest.obj, "arrival");
    ASSERT_TRUE(image);
    EXPECT_EQ(std::static_pointer_cast<ui::ImageView>(image)->texture(), "tvUI/kaiqi02.png");
    EXPECT_DOUBLE_EQ(image->scaleX(), 0.7);
    // The flight starts at -640 and may already have moved for a frame, hence the wide tolerance.
    EXPECT_NEAR(image->position().x, -640, 30);
    // The length is noted first, so the search below looks only at sounds played from here on.
    const std::size_t calls = audio::player().calls.size();
    advance(0.2);
    bool played = false;
    for (std::size_t i = calls; i < audio::player().calls.size(); ++i)
        played = played || audio::player().calls[i].find("system_56") != std::string::npos;
    EXPECT_TRUE(played);
    EXPECT_EQ(s().scorll->count, 2) << "inserted 0.21 s after the rows moved";
    advance(0.3);
    EXPECT_NEAR(image->position().x, 0, 1e-6);
    // The older entry stays locked although the image has landed; touches come back only when the
    // arrival is complete.
    EXPECT_FALSE(s().mainList[1].obj->isTouchEnabled());
    advance(0.9);
    EXPECT_FALSE(child(newest.obj, "arrival")) << "faded out and removed";
    EXPECT_TRUE(child(newest.obj, "new_label")->isVisible());
    EXPECT_TRUE(child(newest.obj, "special")->isVisible());
    for (const bq::MainEntry& e : s().mainList) EXPECT_TRUE(e.obj->isTouchEnabled());
    EXPECT_GT(worldY(newest.obj), worldY(s().mainList[1].obj)) << "on top";
    support::savePicture(*scene::sceneManager::scene(), "mainLine");
}

TEST_F(battlequest_arrival, nothingOfTheArrivalRunsOnceTheListHasClosed) {
    info().setPvePointClear(3);
    s().newQuestStart = true;
    openList();
    // 0.6 s is past the entry step and the half second after it, so the list closes in the middle
    // of the arrival.
    advance(0.6);
    // These shared pointers keep the nodes alive after the list lets go of them, so they can still
    // be examined.
    const NodePtr newest = s().mainList.front().obj;
    const NodePtr mark = child(newest, "new_label");
    hub::createSubWidget(hub::widgetModule("homepage"));
    EXPECT_FALSE(bq::isOpen());
    // Two seconds is longer than the rest of the arrival, so a timer or action left behind would
    // have shown itself.
    advance(2);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(newest->runningActionCount(), 0u);
}

// Two stub modules record the calls they get. The order of those calls, and the frame in which
// they come, is what this test pins down.
TEST_F(battlequest_slot, theFiveCasesFillAndEmptyTheSlot) {
    openAndSettle();
    auto& one = scene::subScreenStub::module("scene/friendChoose");
    auto& two = scene::subScreenStub::module("scene/limitedQuest");
    // These are references to the live logs, so calls made later show up in them without fetching
    // them again.
    const auto& oneLog = scene::subScreenStub::log("scene/friendChoose").calls;
    const auto& twoLog = scene::subScreenStub::log("scene/limitedQuest").calls;

    // Nothing into an empty slot: nothing.
    bq::createSubWidget(nullptr);
    EXPECT_EQ(s().slot.child, nullptr);
    // A module into the empty slot: the list leaves, then a frame later the module comes.
    bq::createSubWidget(&one);
    // The slot names the module at once, while its creation waits until the list has left.
    EXPECT_EQ(s().slot.child, &one);
    EXPECT_TRUE(oneLog.empty());
    advance(0.5);
    EXPECT_EQ(oneLog, (std::vector<std::string>{"create", "onEnter"}));
    EXPECT_FALSE(s().this_->isVisible());
    // A module while the slot is full: the shown one leaves and closes first.
    bq::createSubWidget(&two);
    // The old module is closed within the call itself; the new one is created only later, so the
    // two are never open together here.
    EXPECT_EQ(oneLog, (std::vector<std::string>{"create", "onEnter", "onExit", "exit"}));
    EXPECT_TRUE(twoLog.empty());
    advance(0.1);
    EXPECT_EQ(twoLog, (std::vector<std::string>{"create", "onEnter"}));
    // Nothing while full: the list comes back, then the module closes and the slot empties.
    bq::createSubWidget(nullptr);
    // Leaving starts within the call. The exit and the list's return need the time advanced below.
    EXPECT_EQ(twoLog.back(), "onExit");
    advance(0.1);
    EXPECT_TRUE(s().this_->isVisible());
    EXPECT_EQ(twoLog.back(), "exit");
    EXPECT_EQ(s().slot.child, nullptr);
    // With noEnter the module is made at once, the continuation runs and it is not entered.
    bool continued = false;
    // The second argument is noExit and the third noEnter, so here the list still leaves but the
    // module is not entered.
    bq::createSubWidget(&one, false, true, [&] { continued = true; });
    EXPECT_TRUE(continued);
    EXPECT_FALSE(s().this_->isVisible());
    EXPECT_EQ(oneLog.back(), "create");
    // The same wait was enough for the first module to be entered, so an entry would be in the log
    // by now.
    advance(0.5);
    EXPECT_EQ(oneLog.back(), "create") << "never entered";
    // noExit alone enters it.
    bq::exit();
    EXPECT_EQ(oneLog.back(), "exit") << "the list's close closes its sub-screen";
    settle();
    bq::createSubWidget(&two, true, false);
    // With noExit there is no leaving to wait for, so the module is entered before the call
    // returns.
    EXPECT_EQ(twoLog.back(), "onEnter");
}

TEST_F(battlequest_slot, theDetailsOfAPointOpenInTheSlot) {
    openAndSettle();
    // No point in the campaign has id 42: the id is passed on as given, and the slot is filled
    // without waiting for a frame.
    bq::onQuest(42);
    EXPECT_EQ(scene::questinfo::questId(), 42);
    EXPECT_EQ(s().slot.child, &scene::questinfo::subWidget());
}

TEST_F(battlequest_slot, aChapterOpenedBeforeTheEntryStepDropsIt) {
    info().setPvePointClear(3);
    // Settling would run the entry step, so the list is only opened and the step is still pending
    // when the chapter is chosen.
    openList();
    bq::onChapter(2);
    // Long enough for the entry step, which otherwise has the entries touchable within 0.7 s.
    advance(1);
    EXPECT_FALSE(s().this_->isVisible()) << "the entry step never showed the list";
    for (const bq::MainEntry& e : s().mainList) EXPECT_FALSE(e.obj->isTouchEnabled());
}

TEST_F(battlequest_steps, theStepsRunInOrderAtCreateAndOnEachChange) {
    // Steps without a control that finish once their condition holds; the finish is sent.
    const int order[] = {2404, 4, 812, 211, 501, 1201};
    Json rows = Json::array();
    for (int id : order) rows.push_back({{"id", id}, {"limitType", 1}, {"limitNum", 1}});
    openHub();  // the home page runs some of the same steps: the rows come after it
    installSteps(rows);
    // Drops what the hub sent while opening, so only the finishes that the list causes are
    // compared.
    host().sent.clear();
    // The hub is already open and must not be opened again, so showList is used and not openList.
    showList();
    std::vector<std::string> finished;
    for (const std::string& text : sent()) {
        const Json message = Json::parse(text);
        // Other messages may be sent in between, so only the finishes are picked out. Each carries
        // the step's id plus 10000: step 4 is sent as 10004 and step 2404 as 12404.
        if (message.value("functionName", "") == "setGuideFinish")
            finished.push_back(message["parameters"][0].dump());
    }
    EXPECT_EQ(finished, (std::vector<std::string>{"12404", "10004", "10812", "10211", "10501",
                                                  "11201"}));
}

// The same step finishes first in the test above, where the list opens from the hub. Here the list
// opens from the chat scene and the step has to stay unfinished.
TEST_F(battlequest_steps, theArenaStepRunsOnlyInTheMainScene) {
    installSteps(Json::array({{{"id", 2404}, {"limitType", 1}, {"limitNum", 1}}}));
    scene::sceneManager::change(SceneType::chatScene);
    // Gives the scene change time to complete before the room is asked for the list.
    advance(0.6);
    scene::chat::enterPve();
    ASSERT_TRUE(bq::isOpen());
    for (const std::string& text : sent()) EXPECT_EQ(text.find("12404"), std::string::npos);
    EXPECT_FALSE(guide::openFunction::isGuideFinished(2404));
}

TEST_F(battlequest_steps, theGiftBadgesFillTheTeamOnlyAfterTheGiftEarlyInTheCampaign) {
    struct Case {
        bool giftFinished;
        std::int64_t pvePointClear;
        bool fills;
    };
    // The first two rows set the border: with the gift finished, two cleared points still fill the
    // team and three no longer do. The third shows that without the gift even a fresh campaign
    // does not fill it.
    const Case cases[] = {{true, 2, true}, {true, 3, false}, {false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pvePointClear);
        restart();
        installCampaign();
        // Finished steps are reported in the same form as they are sent, the id plus 10000, so
        // this is step 302.
        if (c.giftFinished) guide::core::onGetGuideFinishList(Json::array({10302}));
        info().setPvePointClear(c.pvePointClear);
        data().mainTeamId = 77;  // no such team: the fill says so
        platform::engine::CapturedLines printed;
        openList();
        EXPECT_EQ(printed.contains("autoSetTeam: no main team"), c.fills);
        // Without this the line printed at the opening would also satisfy the check after the
        // event.
        printed.clear();
        logic::event::pushEvent("OPEN_FUNCTION_CHANGE");
        EXPECT_EQ(printed.contains("autoSetTeam: no main team"), c.fills);
    }
}

TEST_F(battlequest_steps, theBackKeyShowsTheHomePageAndLeavesTheStack) {
    openAndSettle();
    const auto stack = [] { return scene::backList::_list().size(); };
    // Taken while the list is open, so the count already includes the list's own handler.
    const std::size_t held = stack();
    bq::exit();
    EXPECT_EQ(stack(), held) << "closing leaves the handler on the stack";
    settle();
    // The handler left by the first opening is still there, and building the list again must not
    // add a second one.
    EXPECT_EQ(stack(), held) << "held once";
    scene::backList::goBackScene();
    EXPECT_TRUE(scene::homepage2::isOpen());
    EXPECT_FALSE(bq::isOpen());
    EXPECT_EQ(stack(), held - 1);
}

TEST_F(battlequest_pane, theRoomOpensTheMainLineInItsPaneAndTheReturnShowsItsTabs) {
    info().setPvePointClear(3);
    // Starts from the other view, so that the check below shows the room itself choosing the main
    // line.
    bq::setZhuxian(false);
    scene::sceneManager::change(SceneType::chatScene);
    advance(0.6);
    scene::chat::enterPve();
    ASSERT_TRUE(bq::isOpen());
    EXPECT_TRUE(bq::zhuxian());
    EXPECT_DOUBLE_EQ(s().topBarOffSet, -30);
    EXPECT_EQ(s().this_->parent(), scene::chat::state().pane.get());
    advance(1);
    EXPECT_TRUE(s().this_->isVisible());
    ASSERT_TRUE(ui::testing::tap(*s().mainList[0].obj));
    // A reference to the room's log, which goes on growing while the test runs.
    const auto& room = scene::chat::state().log.calls;
    EXPECT_EQ(room.back(), "hideTable");
    advance(0.5);
    // The point list gets the pane's flag and extra height through the slot.
    EXPECT_EQ(scene::battleChapter::subWidget().this_->parent(), scene::chat::state().pane.get());
    // Marks the end of the log before the return, so that only calls made after it count as the
    // tabs coming back.
    const std::size_t hidden = room.size();
    bq::createSubWidget(nullptr);
    advance(0.6);  // the point list's leaving, then the list's return
    EXPECT_NE(std::find(room.begin() + static_cast<std::ptrdiff_t>(hidden), room.end(), "showTable"),
              room.end());
    EXPECT_EQ(s().slot.child, nullptr);
    // The room closes the list with it.
    scene::sceneManager::change(SceneType::mainScene);
    advance(1);
    EXPECT_FALSE(bq::isOpen());
}

// The whole way over a real socket: the press, the confirmation, the request, the server's answer,
// and the point list opening.
TEST_F(battlequest_endToEnd, aConfirmedPurchaseOpensTheBoughtChapter) {
    openAndSettle(false);
    // The purchase is offered only for a dimmed entry, so a bright one here would make the rest
    // meaningless.
    ASSERT_FALSE(bright(1001));
    // Taken from the synced clock, in milliseconds, so the answer puts the opening at the present
    // moment and the one-hour chapter counts as open.
    const std::int64_t openedMs = static_cast<std::int64_t>(core::getSyncedTime() * 1000);
    // The answer is prepared before the press, because the request goes out as soon as the alert
    // is confirmed.
    server.answer("buyPveChapter", {Json{{"functionName", "onBuyPveChapterSucceed"},
                                         {"parameters", Json::array({1001, openedMs})}}});
    ASSERT_TRUE(ui::testing::tap(*limited(1001)->obj));
    scene::alert::onOk();
    // The answer arrives over the link at a time the test does not control, so it pumps until the
    // slot fills instead of advancing by a fixed step.
    ASSERT_TRUE(support::pumpUntil([] { return s().slot.child != nullptr; }));
    EXPECT_TRUE(server.hasReceived("buyPveChapter"));
    const auto received = server.received();
    for (const auto& r : received) {
        // This loop alone would pass with no matching message at all; the check above makes sure
        // there was one.
        if (r.envelope.value("functionName", "") == "buyPveChapter") {
            EXPECT_EQ(r.envelope["parameters"], Json::array({1001}));
        }
    }
    EXPECT_EQ(data().pveChapterInfo.at(1001), openedMs);
    EXPECT_TRUE(bright(1001));
    EXPECT_EQ(s().slot.child, &scene::battleChapter::subWidget());
    EXPECT_EQ(scene::battleChapter::fields().groupId, 1001);
}

}  // namespace
