// The creation screen in the hub over a small badge table: the carousel's build, order, tints and
// lazy pictures, the centred badge's count and bar, the filter, the create request and its answer
// (open and closed), the back control and what closing leaves behind; and one creation over
// loopback through the account book, from the city's school building.
#include "scene/badgeCreate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/globals.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "hubFixture.h"
#include "logic/interface.h"
#include "platform/engine/audio.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/backList.h"
#include "scene/bigCity.h"
#include "scene/effectPanel.h"
#include "support/account_book.h"
#include "support/game_server.h"
#include "support/http_server.h"
#include "support/pictures.h"
#include "support/screen.h"
#include "support/pump.h"
#include "support/world.h"

namespace {

using namespace hubTest;
namespace create = scene::badgeCreate;
namespace audio = platform::engine::audio;

// Creatable: 1 water (50 crystals, awakens into the hidden 9), 2, 3 and 5 fire (30, 30, 40),
// 4 wood (20). Not creatable: 6 (not a team badge), 7 (no body), 8 (no price), 9 (hidden). No
// thunder template.
void installBadges() {
    // Every row starts out creatable: team type 1, a body, not hidden, no awakening. Each
    // exclusion is then one changed column, so a template dropped from the carousel is dropped for
    // one reason only. The picture name follows the id, so template 1 has img "101".
    const auto row = [](int id, int factions, int quality, int fragment) {
        return Json{{"id", id},
                    {"name", "幻神" + std::to_string(id)},
                    {"quality", quality},
                    {"fragment", fragment},
                    {"img", std::to_string(100 + id)},
                    {"badgeType", 1},
                    {"animId", 1},
                    {"factions", factions},
                    {"hide", 0},
                    {"nextBadge", 0},
                    {"growID", "1,1"}};
    };
    // The arguments are id, faction, quality and price in crystals. Factions 1, 2 and 3 are the
    // water, fire and wood of the filter labels. Template 8 is excluded right here by its price of
    // 0; the others are patched below.
    Json rows = Json::array({row(1, 1, 5, 50), row(2, 2, 3, 30), row(3, 2, 3, 30), row(4, 3, 2, 20),
                             row(5, 2, 4, 40), row(6, 1, 3, 30), row(7, 1, 3, 30), row(8, 1, 3, 0),
                             row(9, 1, 6, 50)});
    // Rows stand in id order, so rows[n] is template n + 1. A row inserted in the middle would
    // shift the four patches onto the wrong templates.
    rows[0]["nextBadge"] = 9;
    rows[5]["badgeType"] = 2;
    rows[6]["animId"] = 0;
    rows[8]["hide"] = 1;
    tmpl::data::gametemplate::gameTemplate().add(
        support::tableFromObjects(support::withoutCheck(tmpl::data::badge::schema()), rows));
}

// Shared base of the suites here. The helpers read the screen's live state on each call and keep
// nothing themselves, so they stay right after the carousel is rebuilt, re-sorted or closed.
class CreateFixture : public HubCounters {
protected:
    // The badge table goes in after the base set-up and before any test opens the screen, because
    // the carousel takes its templates from the table when it is built.
    void SetUp() override {
        HubCounters::SetUp();
        installBadges();
        info().setActiveExp(0);
    }
    // The hub, then the screen with its carousel built.
    void openScreen() {
        // The hub has to be up before a sub-screen can be placed in it. The 0.2 s passes the pause
        // after which the carousel is built. A failed ASSERT in a helper like this one leaves only
        // the helper, so the calling test still runs on.
        openHub();
        hub::createSubWidget(hub::widgetModule("badgeCreate"));
        ASSERT_TRUE(create::isOpen());
        advance(0.2);
        ASSERT_TRUE(s().carousel);
    }
    // Returns the state itself and not a copy, so what a test reads through it changes with each
    // press, answer or step of time.
    static create::State& s() { return create::state(); }
    // The path must name a widget of the open screen, as the entry found is dereferenced at once.
    // Tests that need a widget after closing fetch its pointer beforehand.
    static ui::WidgetPtr at(const std::string& path) { return s().widget.at(path)->obj; }
    static ui::WidgetPtr panel(const std::string& child) {
        return at("badgelist_layout/info_layout/" + child);
    }
    // Template ids in carousel order, taken from the whole list. Slots whose item has not been
    // built yet count too, so this shows the sort and not the loading.
    static std::vector<std::int64_t> order() {
        std::vector<std::int64_t> ids;
        for (const create::Slot& slot : s().list) ids.push_back(slot.entry.badge->id());
        return ids;
    }
    // Positions are given from 1 to match middleIndex, while the list itself counts from 0: a
    // picture in list[0] comes out as 1.
    static std::vector<int> withPictures() {
        std::vector<int> out;
        for (std::size_t i = 0; i < s().list.size(); ++i)
            if (s().list[i].picture) out.push_back(static_cast<int>(i + 1));
        return out;
    }
    // Counts items, not pictures. The two differ on purpose: an item stays once it is built, while
    // pictures come and go with the centre.
    static int built() {
        int n = 0;
        for (const create::Slot& slot : s().list) n += slot.item ? 1 : 0;
        return n;
    }
    // A silhouette is the ordinary picture tinted pure black, so all three channels have to be 0;
    // a badge shown normally has at least one above that.
    static bool black(const ui::Widget& picture) {
        const platform::engine::Color3 c = picture.color();
        return c.r == 0 && c.g == 0 && c.b == 0;
    }
    // The cast is unchecked, so the widget at this path must really be a loading bar.
    static double percent() {
        return std::static_pointer_cast<ui::LoadingBar>(panel("bar_bg/loading_bar"))->percent();
    }
    // A tap on the item at position index (from 1), then its settle.
    void centreOn(int index) {
        // The index counts from 1. The item must already exist, and items are built only one
        // beyond the furthest centre reached, so from a fresh screen a test has to centre 2 before
        // it can centre 3.
        const ui::WidgetPtr item = s().list[static_cast<std::size_t>(index - 1)].item;
        ASSERT_TRUE(item);
        ui::testing::fire(*item, ui::TouchEvent::pushDown);
        ui::testing::fire(*item, ui::TouchEvent::releaseUp);
        // The carousel moves over time. Without this wait middleIndex and the pictures could still
        // belong to the previous centre.
        advance(0.5);
        ASSERT_EQ(s().carousel->middleIndex, index);
    }
    void release(const std::string& path) {
        // Fires the release alone and straight on the widget, with no press before it and no
        // search for what lies under a point. That is enough to step the sort button.
        ui::testing::fire(*at(path), ui::TouchEvent::releaseUp);
    }
    // Texts in sending order since the list was last cleared. Tests clear it after opening the
    // screen, so that the messages of opening do not mix with those of the press under test.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) out.push_back(message.text);
        return out;
    }
};

// ---- The carousel -------------------------------------------------------------------------------

class badgeCreate_carousel : public CreateFixture {};

TEST_F(badgeCreate_carousel, isBuiltAPauseAfterOpeningWithTwoItemsAndTheFirstCentred) {
    openHub();
    hub::createSubWidget(hub::widgetModule("badgeCreate"));
    EXPECT_FALSE(s().carousel) << "not before the sub-screen is in place";
    advance(0.2);
    ASSERT_TRUE(s().carousel);
    // Nobody holds crystals or has obtained anything here, so all five creatable templates tie and
    // the id decides. Templates 6 to 9 are absent, each for its own reason in the table.
    EXPECT_EQ(order(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    // Two out of five: the centred item and the one ahead of it. The rest wait until the centre
    // moves.
    EXPECT_EQ(built(), 2);
    EXPECT_EQ(withPictures(), (std::vector<int>{1, 2}));
    EXPECT_EQ(s().carousel->middleIndex, 1);
    EXPECT_EQ(panel("bg2/label")->text(), "幻神1");
    EXPECT_EQ(panel("label")->text(), "幻神1结晶");
    EXPECT_EQ(panel("star")->text(), "111110") << "five stars and the one awakening";
    EXPECT_EQ(at("sort_btn/lb1")->text(), "全部显示");
    // The picture stands on the item's bottom centre, at the taller screen's scale.
    const ui::WidgetPtr picture = s().list[0].picture;
    EXPECT_EQ(picture->texture(), "Image/icon_npc_101.png");
    EXPECT_DOUBLE_EQ(picture->position().x, 220);
    EXPECT_DOUBLE_EQ(picture->position().y, 190);
    EXPECT_DOUBLE_EQ(picture->scaleX(), 0.7);
    EXPECT_DOUBLE_EQ(s().list[0].item->contentSize().width, 400);
    EXPECT_DOUBLE_EQ(s().list[0].item->contentSize().height, 700);
}

TEST_F(badgeCreate_carousel, onAScreenOfTheDesignHeightThePicturesAreSmallerAndTheAreasKeepTheirs) {
    // The size must be set before the screen opens, since the areas get their heights while it is
    // created.
    support::useScreen(960);  // the short phone's screen the layout was drawn for
    openScreen();
    EXPECT_DOUBLE_EQ(s().list[0].picture->scaleX(), 0.6);
    // 824 is the height at 960. On a screen of 1136 the areas grow by the difference, 176, to
    // 1000.
    EXPECT_DOUBLE_EQ(at("badgelist_layout")->contentSize().height, 824);
    EXPECT_DOUBLE_EQ(at("effect_layout1")->contentSize().height, 824);
}

TEST_F(badgeCreate_carousel, theCountAndBarOfTheCentredBadgeAndItsTint) {
    struct Case {
        std::int64_t held;  // of template 1, which needs 50
        bool obtained;
        const char* text;
        double percent;
        bool silhouette;
    };
    // The first case holds more than the price: 65 of 50 would be 130 percent, so the bar stops at
    // 100 while the text keeps the true 65. The last two differ only in having been obtained,
    // which shows that the silhouette needs both no crystals and no earlier badge.
    const Case cases[] = {
        {65, false, "65:50", 100, false},
        {25, false, "25:50", 50, false},
        {0, false, "0:50", 0, true},
        {0, true, "0:50", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(c.obtained ? " obtained" : ""));
        // Each case needs a fresh run, and the lists have to be set between the restart and the
        // opening, because the screen sorts and tints from what it finds when it opens.
        restart();
        data().FragmentList = {};
        // For a count of zero the entry is left out altogether, so these cases also check that a
        // template missing from the list reads as "0:50".
        if (c.held > 0) data().FragmentList[1] = c.held;
        data().GotBadgeList = logic::userdata::IdCountMap{};
        // In this list the value is the template id and the key merely its position from 0,
        // despite the map's type name. Writing [1] = 1 would mean the same badge.
        if (c.obtained) (*data().GotBadgeList)[0] = 1;
        openScreen();
        // With no crystals at all the order is by id, so template 1 is centred either way.
        ASSERT_EQ(order().front(), 1);
        EXPECT_EQ(panel("bar_bg/num")->text(), c.text);
        EXPECT_DOUBLE_EQ(percent(), c.percent);
        EXPECT_EQ(black(*s().list[0].picture), c.silhouette);
    }
}

TEST_F(badgeCreate_carousel,
       obtainedWithoutCrystalsComesAfterEveryCrystalAndBeforeTheNeverObtained) {
    // The shares come from the prices: 4 of 40 is 0.1 and 27 of 30 is 0.9, so 2 leads although 5
    // stands first in the list.
    data().FragmentList = {{5, 4}, {2, 27}};  // 5 at a tenth, 2 at nine tenths
    data().GotBadgeList = logic::userdata::IdCountMap{{0, 4}, {1, 3}};
    openScreen();
    // After the two with crystals come 3 and 4, obtained but without crystals, in id order
    // although the list names 4 first. Template 1 was never obtained and closes the row.
    EXPECT_EQ(order(), (std::vector<std::int64_t>{2, 5, 3, 4, 1}));
    // Item 3 does not exist yet; centring 2 builds it, and only then can it be tapped.
    centreOn(2);
    centreOn(3);
    EXPECT_EQ(panel("bg2/label")->text(), "幻神3");
    EXPECT_FALSE(black(*s().list[2].picture)) << "obtained";
    // The centred badge stands in the middle of the screen, its neighbours either side of it.
    const auto x = [](int index) {
        // Measured in world coordinates, because an item's own position is relative to a parent
        // and would not tell where it stands on the screen.
        return support::worldCentre(*s().list[static_cast<std::size_t>(index - 1)].item).x;
    };
    EXPECT_NEAR(x(3), 320, 1e-6);
    EXPECT_NEAR(320 - x(2), x(4) - 320, 1e-6);
    EXPECT_GT(x(4) - 320, 200);
    support::savePicture(*scene::sceneManager::scene(), "carousel");
}

TEST_F(badgeCreate_carousel, itemsAreBuiltOneAheadAndOnlyTheCentreAndItsNeighboursHoldPictures) {
    openScreen();
    centreOn(2);
    EXPECT_EQ(built(), 3);
    EXPECT_EQ(withPictures(), (std::vector<int>{1, 2, 3}));
    centreOn(3);
    // Moving on adds item 4, and item 1 remains although its picture is given up. Four items,
    // three pictures.
    EXPECT_EQ(built(), 4);
    EXPECT_EQ(withPictures(), (std::vector<int>{2, 3, 4}));
    centreOn(4);
    EXPECT_EQ(built(), 5);
    EXPECT_EQ(withPictures(), (std::vector<int>{3, 4, 5}));
    // A tap on a far item jumps: the new centre and its neighbours get their pictures back.
    centreOn(1);
    // At either end there is only one neighbour, so two pictures are held instead of three.
    EXPECT_EQ(withPictures(), (std::vector<int>{1, 2}));
    centreOn(5);
    EXPECT_EQ(withPictures(), (std::vector<int>{4, 5}));
    // Still five after both jumps: leaving an item behind drops its picture but not the item.
    EXPECT_EQ(built(), 5);
}

TEST_F(badgeCreate_carousel, aFilterWithOneTemplateShowsItAloneAndFiveReturnToAllReSorted) {
    // 10 of 20 crystals puts template 4 first, so the re-sort at the end of the test has something
    // to change.
    data().FragmentList = {{4, 10}};
    openScreen();
    ASSERT_EQ(order().front(), 4);
    const struct {
        const char* label;
        std::vector<std::int64_t> ids;
    } steps[] = {
        {"水属幻神", {1}},
        {"火属幻神", {2, 3, 5}},
        {"木属幻神", {4}},
        {"雷属幻神", {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // Each press moves one filter on: all, water, fire, wood, thunder, and with the fifth back
        // to all. The expected lists therefore depend on the order of the steps.
        release("sort_btn");
        EXPECT_EQ(at("sort_btn/lb1")->text(), step.label);
        EXPECT_EQ(at("sort_btn/lb2")->text(), step.label);
        EXPECT_EQ(order(), step.ids);
        // The first build makes at most two items, one for a single template and none for an empty
        // filter.
        EXPECT_EQ(built(), std::min<int>(2, static_cast<int>(step.ids.size())));
        if (step.ids.size() == 1) {
            // Loading ahead happens over time, so a second passes here to prove that nothing turns
            // up late beside the single item.
            advance(1);
            EXPECT_EQ(built(), 1) << "one template loads nothing more";
        }
    }
    // A creation meanwhile leaves template 4 without crystals and brings 3 near completion.
    create::onExchangeBadgeSucceed(4, 0);
    // The second argument is the count left after the creation, not the number spent. Both answers
    // arrive while the thunder filter shows an empty carousel, so the stored lists have to change
    // without any item to refresh.
    create::onExchangeBadgeSucceed(3, 29);
    release("sort_btn");
    EXPECT_EQ(at("sort_btn/lb1")->text(), "全部显示");
    // The sort runs afresh on the new counts. Template 3 leads with 29 of 30. Template 4 has no
    // crystals left but now counts as obtained, which puts it ahead of 1, 2 and 5.
    EXPECT_EQ(order(), (std::vector<std::int64_t>{3, 4, 1, 2, 5}));
}

// ---- Creating -----------------------------------------------------------------------------------

class badgeCreate_create : public CreateFixture {};

TEST_F(badgeCreate_create, eachPressSendsTheCentredTemplateAndPushesTheStepsClick) {
    openScreen();
    // The counter is taken by reference, so it goes on rising with later pushes and can be
    // compared once at the end.
    int& clicks = counter("CLICK_OPEN_FUNCTION_1402");
    host().sent.clear();
    ASSERT_TRUE(ui::testing::tap(*panel("button")));
    centreOn(2);
    ASSERT_TRUE(ui::testing::tap(*panel("button")));
    ASSERT_TRUE(ui::testing::tap(*panel("button")));
    EXPECT_EQ(clicks, 3);
    // The second and third press name the same template and both go out: the screen does not hold
    // a press back while an earlier request is unanswered.
    EXPECT_EQ(sent(),
              (std::vector<std::string>{R"({"functionName":"exchangeBadge","parameters":[1]})",
                                        R"({"functionName":"exchangeBadge","parameters":[2]})",
                                        R"({"functionName":"exchangeBadge","parameters":[2]})"}));
}

TEST_F(badgeCreate_create, anEmptyCarouselSendsNothingAndLeavesThePanelAsItWas) {
    openScreen();
    // Four presses pass water, fire and wood and stop at thunder. Wood is the last filter with a
    // badge, which is why the panel below still names template 4.
    for (int i = 0; i < 4; ++i) release("sort_btn");  // thunder: no template
    ASSERT_TRUE(order().empty());
    host().sent.clear();
    release("badgelist_layout/info_layout/button");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(panel("bg2/label")->text(), "幻神4") << "the last template shown stays";
}

TEST_F(badgeCreate_create, theAnswerCelebratesStoresTheCountAndRefreshesTheCentredBadge) {
    // 80 crystals less the price of 50 leaves the 30 that the answer brings.
    data().FragmentList = {{1, 80}};
    openScreen();
    int& refreshes = counter("REFRESH_FRAGMENT_NUM");
    // Opening the screen may already have played sounds, so only calls from this index onwards are
    // searched for the celebration's.
    const std::size_t sounds = audio::player().calls.size();
    create::onExchangeBadgeSucceed(1, 30);
    EXPECT_TRUE(scene::effectPanel::layer()) << "the celebration";
    EXPECT_EQ(scene::effectPanel::input().badgeTmpId, 1);
    EXPECT_EQ(panel("bar_bg/num")->text(), "30:50");
    // 30 of 50 is 60 percent: the bar follows the answer's count at once, without the screen being
    // reopened.
    EXPECT_DOUBLE_EQ(percent(), 60);
    // The count is kept twice, in the screen's own crystals and in the player's data. Both must
    // take the new value, or the next opening would show the old one.
    EXPECT_EQ(data().FragmentList.at(1), 30);
    EXPECT_EQ(s().obtained.count(1), 1u);
    EXPECT_EQ(refreshes, 1);
    bool played = false;
    for (std::size_t i = sounds; i < audio::player().calls.size(); ++i)
        played = played || audio::player().calls[i].find("system_03") != std::string::npos;
    EXPECT_TRUE(played);

    // An answer for a template not centred changes only its count.
    create::onExchangeBadgeSucceed("4", "7");
    EXPECT_EQ(panel("bar_bg/num")->text(), "30:50");
    EXPECT_EQ(panel("bg2/label")->text(), "幻神1");
    // The answer came as the strings "4" and "7" and is stored as numbers under a numeric key.
    EXPECT_EQ(s().crystals.at(4), 7);
    EXPECT_EQ(data().FragmentList.at(4), 7);
    // With 7 of 20 a fresh sort would put template 4 second, behind 1 at 30 of 50. The order stays
    // so that the carousel does not jump under the player; it is sorted again when the filter
    // changes.
    EXPECT_EQ(order(), (std::vector<std::int64_t>{1, 2, 3, 4, 5})) << "not re-sorted";
}

TEST_F(badgeCreate_create, anAnswerAfterTheScreenClosedStillStoresTheCountAndPushes) {
    openScreen();
    // Showing another sub-screen closes this one, which is how an answer can come in with no
    // carousel to update.
    hub::createSubWidget(hub::widgetModule("homepage"));
    ASSERT_FALSE(create::isOpen());
    int& refreshes = counter("REFRESH_FRAGMENT_NUM");
    create::onExchangeBadgeSucceed(2, 5);
    EXPECT_EQ(data().FragmentList.at(2), 5);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(scene::effectPanel::layer());

    // Not two numbers: nothing is stored or shown.
    scene::effectPanel::exit();
    // The earlier celebration is closed first; otherwise its layer would still be there and the
    // check below could not tell whether this answer had opened one.
    create::onExchangeBadgeSucceed("two", 5);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(scene::effectPanel::layer());
}

// ---- Feature-unlock steps -----------------------------------------------------------------------

class badgeCreate_steps : public CreateFixture {
protected:
    std::vector<std::string> finished() {
        std::vector<std::string> out;
        for (const std::string& text : sent()) {
            const Json message = Json::parse(text);
            // Only finished steps are of interest. dump() writes a number as bare digits, such as
            // 10022, so an id sent as a string would carry quotes and fail the comparison.
            if (message.value("functionName", "") == "setGuideFinish")
                out.push_back(message["parameters"][0].dump());
        }
        return out;
    }
};

TEST_F(badgeCreate_steps, theIntroductionAtOpeningThenTheCreationsStepAndTheDialogueAfterIt) {
    Json rows = Json::array();
    for (int id :
         {create::kBadgeCreateClip, create::kBadgeCreateSucceed, create::kBadgeCreateDialogue})
        rows.push_back({{"id", id}, {"limitType", 1}, {"limitNum", 1}});
    openHub();
    // The steps go in after the hub is up and before the screen opens, and the sent list is
    // cleared as well, so the introduction found below can only come from opening the screen.
    installSteps(rows);
    host().sent.clear();
    hub::createSubWidget(hub::widgetModule("badgeCreate"));
    advance(0.2);
    EXPECT_EQ(finished(), (std::vector<std::string>{"10022"}));
    create::onExchangeBadgeSucceed(1, 0);
    EXPECT_EQ(finished(), (std::vector<std::string>{"10022", "10014"}));
    // The dialogue waits for the celebration to be tapped away.
    for (int i = 0; i < 600 && !scene::effectPanel::tapGateOpen(); ++i) advance(1.0 / 60);
    // The wait above ends after 600 frames, ten seconds at 60 a second. This check makes a gate
    // that stays shut fail here and not in the tap that follows.
    ASSERT_TRUE(scene::effectPanel::tapGateOpen());
    // Still two: the dialogue's step must not be finished while the celebration is on the screen.
    EXPECT_EQ(finished().size(), 2u);
    ui::testing::press(platform::engine::Vec2{320, 480});
    ui::testing::release();
    advance(0.5);
    EXPECT_EQ(finished(), (std::vector<std::string>{"10022", "10014", "11403"}));
}

TEST_F(badgeCreate_steps, theCreateButtonsStepGuidesThePressThatCreates) {
    openHub();
    installSteps(Json::array({openStep(create::kBadgeCreateBtn)}));
    hub::createSubWidget(hub::widgetModule("badgeCreate"));
    advance(0.2);
    int& clicks = counter("CLICK_OPEN_FUNCTION_1402");
    host().sent.clear();
    ASSERT_TRUE(ui::testing::tap(*panel("button")));  // through the step's guide overlay
    EXPECT_EQ(clicks, 1);
    // The messages are searched and not compared as a whole, since finishing the step may send a
    // message of its own beside the request.
    bool requested = false;
    for (const std::string& text : sent())
        requested = requested || text == R"({"functionName":"exchangeBadge","parameters":[1]})";
    EXPECT_TRUE(requested);
}

// ---- Lists, back and close ----------------------------------------------------------------------

class badgeCreate_life : public CreateFixture {};

TEST_F(badgeCreate_life, theListsAreReadAsNumbersFromObjectsOrLists) {
    // Numeric strings are accepted for keys and values. An entry is dropped if either half is no
    // number, as "x" and "many" are, and the rest of the list is kept. No screen is open here, so
    // the lists can be taken in without one.
    create::onGetFragmentList(Json{{"3", "12"}, {"4", 7}, {"x", 1}, {"5", "many"}},
                              Json::array({"2", 6, "none"}));
    EXPECT_EQ(s().crystals, (scene::badgeCreateOrder::Crystals{{3, 12}, {4, 7}}));
    EXPECT_EQ(s().obtained, (scene::badgeCreateOrder::Obtained{2, 6}));
    // The shapes are swapped. An array of counts takes its positions from 0 as template ids,
    // giving 0 and 9 for ids 0 and 1; an object of obtained badges counts by its values, so {"0":
    // 3} means badge 3.
    create::onGetFragmentList(Json::array({0, 9}), Json{{"0", 3}});
    EXPECT_EQ(s().crystals, (scene::badgeCreateOrder::Crystals{{0, 0}, {1, 9}}));
    EXPECT_EQ(s().obtained, (scene::badgeCreateOrder::Obtained{3}));
    // Input that is neither object nor list empties both collections; the previous contents do not
    // survive it.
    create::onGetFragmentList(Json(), "oops");
    EXPECT_TRUE(s().crystals.empty());
    EXPECT_TRUE(s().obtained.empty());
}

TEST_F(badgeCreate_life, backAndTheBackKeyOpenTheCityAndLeaveTheStack) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        restart();
        openHub();
        // Taken with the hub already open, so the difference measured below is the screen's own
        // entry alone.
        const std::size_t before = scene::backList::_list().size();
        hub::createSubWidget(hub::widgetModule("badgeCreate"));
        advance(0.2);
        ASSERT_EQ(scene::backList::_list().size(), before + 1) << "its back action";
        if (key) {
            scene::backList::goBackScene();
        } else {
            ASSERT_TRUE(ui::testing::tap(*at("topBar/back_btn")));
        }
        advance(0.5);
        EXPECT_TRUE(scene::bigCity::isOpen());
        EXPECT_FALSE(create::isOpen());
        // The bound is an upper one: what counts is that the screen's entry is gone, not what
        // opening the city does to the stack.
        EXPECT_LE(scene::backList::_list().size(), before);
    }
}

TEST_F(badgeCreate_life, closingStopsTheLightsAndALateBuildDoesNothing) {
    // The expected heights below hold only for this screen, as 176 is 1136 less the drawn 960.
    ASSERT_DOUBLE_EQ(globals::state().Screen.height, 1136);
    openHub();
    hub::createSubWidget(hub::widgetModule("badgeCreate"));
    EXPECT_DOUBLE_EQ(at("badgelist_layout")->contentSize().height, 824 + 176);
    EXPECT_DOUBLE_EQ(at("effect_layout2")->contentSize().height, 824 + 176);
    // The pointers are fetched while the screen is open and keep the lights alive after it closes,
    // so their actions can still be counted.
    const ui::WidgetPtr img1 = at("effect_layout2/img1");
    const ui::WidgetPtr img2 = at("effect_layout2/img2");
    const ui::WidgetPtr img3 = at("effect_layout1/img3");
    advance(0.05);
    hub::createSubWidget(hub::widgetModule("homepage"));  // before the carousel's build
    EXPECT_FALSE(create::isOpen());
    // Runs well past the moment at which the pending build would have come, so an empty list
    // afterwards means that it was dropped and not merely late.
    advance(0.5);
    EXPECT_FALSE(s().carousel);
    EXPECT_TRUE(s().list.empty());
    for (const ui::WidgetPtr& light : {img1, img2, img3})
        EXPECT_EQ(light->runningActionCount(), 0u);
    create::exit();  // a second exit does nothing

    // Open, the lights alternate: img1 fades out while img2 fades in; img3 pulses from 51.
    hub::createSubWidget(hub::widgetModule("badgeCreate"));
    // The reopened screen has new widgets. The earlier pointers still refer to the closed one's
    // lights, hence the second lookup.
    const ui::WidgetPtr on1 = at("effect_layout2/img1");
    const ui::WidgetPtr on2 = at("effect_layout2/img2");
    const ui::WidgetPtr on3 = at("effect_layout1/img3");
    advance(0.5);
    EXPECT_NEAR(on1->opacity(), 0, 1);
    EXPECT_NEAR(on2->opacity(), 255, 1);
    EXPECT_NEAR(on3->opacity(), 102, 2) << "0.25 s up to 204, then half way down";
    advance(0.5);
    // One second is a full round: each of the two lights is back where it started, having swapped
    // with the other at the half.
    EXPECT_NEAR(on1->opacity(), 255, 1);
    EXPECT_NEAR(on2->opacity(), 0, 1);
}

// ---- Over loopback ------------------------------------------------------------------------------

constexpr const char* kKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

class badgeCreate_endToEnd : public CreateFixture {
protected:
    void SetUp() override {
        CreateFixture::SetUp();
        // The server charges the packaged prices, so the client reads the packaged table too.
        std::string error;
        // This replaces the small table from the base set-up. From here template 1 costs 30
        // crystals and not 50, which all figures in the test below rest on.
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        installSteps(Json::array());  // no guide overlay over the controls
        core::setIsClient(true);
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        ASSERT_TRUE(platform::host::setCipherKey(kKey));
        book.serve(server, login);
        // From here messages leave through the socket and no longer land in the recording backend,
        // so the test asks the server what it has received.
        platform::host::installLinuxBackend();
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        // The login's own way (scenes, list requests) is not what is shown here.
        core::regListner("onLoginSucceed", [this](const std::vector<Json>&) { loggedIn = true; });
        platform::host::C_connectAsync("127.0.0.1", server.port());
        // Connecting runs in the background. The login must wait for it, as there is nothing to
        // send the token over before that.
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
        core::call(logic::interface::literal::loginWithToken, support::kTestToken);
        ASSERT_TRUE(support::pumpUntil([&] { return loggedIn; }));
    }
    // The book is searched by the token used for the login. 0 stands for no such account.
    std::int64_t testAccount() const {
        for (const auto& account : book.accounts())
            if (account.token == support::kTestToken) return account.accId;
        return 0;
    }
    static std::string marketCount() {
        const ui::WidgetPtr badge =
            scene::bigCity::state().widget.at("city_layout/market/num_bg")->obj;
        // An invisible count is reported as a word, so that a hidden badge cannot be mistaken for
        // a shown "0" or for text left in the label.
        if (!badge->isVisible()) return "hidden";
        return scene::bigCity::state()
            .widget.at("city_layout/market/num_bg/num_atlas")
            ->obj->text();
    }
    // Members are destroyed in reverse order, so the book goes before the two servers it was set
    // to serve.
    support::GameServerStandIn server{kKey};
    support::HttpStandIn login;
    support::AccountBook book;
    bool loggedIn = false;
};

TEST_F(badgeCreate_endToEnd, fromTheSchoolBuildingACreationCelebratesAndTheCityCountDrops) {
    // 65 crystals of template 1 (30 a badge) make two badges.
    ASSERT_TRUE(book.setFragments(testAccount(), Json{{"1", 65}, {"2", 5}}));
    // The test asks for both lists itself, because the listener installed in the set-up has taken
    // the place of the login's usual requests.
    core::call(logic::interface::getBadgeList);
    core::call(logic::interface::getFragmentList);
    ASSERT_TRUE(support::pumpUntil([] { return data().FragmentList.count(1) > 0; }));
    ASSERT_TRUE(support::pumpUntil([] { return !data().BadgeList.empty(); }));
    // The baseline for later: the creation must add exactly one badge to whatever the account
    // already owned.
    const std::size_t owned = data().BadgeList.size();

    openHub();
    hub::createSubWidget(hub::widgetModule("bigCity"));
    advance(0.5);
    ASSERT_TRUE(scene::bigCity::isOpen());
    // 65 crystals at 30 each make two whole badges, and the 5 of template 2 add none.
    EXPECT_EQ(marketCount(), "2");
    ASSERT_TRUE(ui::testing::tap(*scene::bigCity::state().widget.at("city_layout/market")->obj));
    ASSERT_TRUE(create::isOpen());
    advance(0.5);
    ASSERT_FALSE(s().list.empty());
    ASSERT_EQ(s().list.front().entry.badge->id(), 1) << "the closest to completion first";
    EXPECT_EQ(panel("bar_bg/num")->text(), "65:30");

    ASSERT_TRUE(ui::testing::tap(*panel("button")));
    const bool celebrated =
        support::pumpUntil([] { return scene::effectPanel::layer() != nullptr; });
    ASSERT_TRUE(celebrated);
    EXPECT_TRUE(server.hasReceived("exchangeBadge"));
    EXPECT_EQ(scene::effectPanel::input().badgeTmpId, 1);
    // 65 less 30. The count comes from the server's answer, which was charged at the packaged
    // price.
    EXPECT_EQ(panel("bar_bg/num")->text(), "35:30");
    EXPECT_EQ(data().FragmentList.at(1), 35);
    // The celebration does not prove that the new badge is already in the list, so the test waits
    // for that separately.
    ASSERT_TRUE(support::pumpUntil([&] { return data().BadgeList.size() == owned + 1; }));
    const auto account = book.byAccId(testAccount());
    ASSERT_TRUE(account);
    // Checks the server's own record too, so that the client and the account agree on what was
    // spent.
    EXPECT_EQ(account->fragments.value("1", 0), 35);

    scene::effectPanel::exit();
    ASSERT_TRUE(ui::testing::tap(*at("topBar/back_btn")));
    advance(0.5);
    ASSERT_TRUE(scene::bigCity::isOpen());
    // 35 crystals are enough for one more badge. The city works its count out anew when it is
    // opened again.
    EXPECT_EQ(marketCount(), "1");
}

}  // namespace
