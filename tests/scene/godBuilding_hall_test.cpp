// The recruit hall as the city opens it, over the packaged tables: which rows it draws and when
// it asks for the next page, the slogan field and the registration toggle (which follows the
// server's word, not the press), page turns, a row's tap through the summary to the
// confirmation card, the recruitment and the role page, and what closing leaves.
#include "scene/godBuilding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "handler/recruit.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "scene/bigCity.h"
#include "scene/effectPanel.h"
#include "scene/main.h"
#include "scene/roleSimpleInfo.h"
#include "scene/roleinfo.h"
#include "scene/sceneManager.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"
#include "toolFixture.h"

namespace {

namespace hall = scene::godBuilding;
namespace city = scene::bigCity;
namespace ui = platform::engine::ui;
namespace userdata = logic::userdata;
namespace sceneManager = scene::sceneManager;
namespace touch = platform::engine::ui::testing;

// Used for both the account id and the charId of the player, so a list entry with charId 77 counts
// as the player's own.
constexpr std::int64_t kMe = 77;

// The fixed charmExp of 5000 puts each listed player at charm level 2, drawn as "E" on the row.
// Only recruitCnt varies from the rest, because it drives the recruiting price.
Json entry(std::int64_t charId, const std::string& name, std::int64_t recruitCnt = 0) {
    return Json{{"charId", charId}, {"charName", name},     {"charmExp", 5000},
                {"slogan", "来招我"}, {"fansCount", 12},    {"recruitCnt", recruitCnt}};
}

// A recruit message as the server's answer reaches its handler.
void deliver(const std::string& name, const std::vector<Json>& args) {
    // Looks the handler up by its exported name and calls the first match directly, so no
    // connection is needed. An unknown name fails the test, but FAIL returns from this helper
    // alone and the caller runs on.
    for (const auto& named : handler::recruit::exports()) {
        if (named.name == name) return named.function(args);
    }
    FAIL() << "no handler " << name;
}

class HallFixture : public support::ToolFixture {
protected:
    // The order matters: the tables are loaded before any scene is built, the player's data is in
    // place before the hall reads it, and the city is created last, on the running root of the
    // main scene.
    void SetUp() override {
        ToolFixture::SetUp();
        common::system::core::setIsClient(true);
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        sceneManager::change(sceneManager::SceneType::mainScene);
        advance(0.6);
        auto& user = userdata::data().UserInfo;
        user.setId(kMe);
        user.setCharId(kMe);
        user.setName("小青");
        user.setCharmExp(60000);
        // Written straight into the record; the hall's second page shows it as the fan count.
        user.record["fansCount"] = 9;
        // Assigned as a whole, so no slogan or flag saved by an earlier test can remain. The null
        // slogan is deliberate: opening the hall has to turn it into an empty string.
        userdata::data().selfRecruitInfo = Json{{"isOpen", false}, {"slogan", nullptr}};
        // The city takes the hub's slot, in place of the home page, as the hub opens it.
        scene::main::createSubWidget(nullptr);
        ASSERT_TRUE(city::create(sceneManager::runningRoot()));
        advance(0.5);
    }
    // The city's hook with the first page, as the recruit handler calls it; the hall is in place
    // once the city has played out and the hall has entered.
    void openHall(const Json& firstPage) {
        // An assertion that fails in here ends only this helper, not the test that called it.
        // Tests that need to see the entrance under way call the city's hook themselves, since the
        // second advanced here plays it to its end.
        city::onGetRecruitList(firstPage);
        advance(1);
        ASSERT_TRUE(hall::isOpen());
    }
    // Gives null both for a path the hall doesn't know and for one whose widget is not bound at
    // the moment, so a caller that dereferences the result at once relies on the hall being open.
    static ui::WidgetPtr at(const std::string& path) {
        const scene::tool::WidgetDesc* desc = hall::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    // Names come in the order of the hall's rows. The trailing spacer is kept apart in bottomBtn,
    // so it never appears here.
    static std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        for (const auto& row : hall::state().rows)
            names.push_back(scene::tool::findChild(row, "btn_name")->text());
        return names;
    }
    // Copies the messages in the order they were sent, so back() is the latest one. It needs at
    // least one message to have gone out.
    std::vector<std::string> sent() {
        std::vector<std::string> texts;
        for (const auto& s : host().sent) texts.push_back(s.text);
        return texts;
    }
    // Matches on the serialised text, with the closing quote included, so "recruit" doesn't also
    // count a longer name that begins with it. The count covers all that the host has recorded so
    // far, not just what the last step sent.
    std::size_t sentNamed(const std::string& name) {
        const auto list = sent();
        return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [&](const auto& t) {
            return t.find("\"functionName\":\"" + name + "\"") != std::string::npos;
        }));
    }
    // Fires the release alone, with no press before it, which is enough for the hall's buttons as
    // they act on releaseUp.
    void release(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        ASSERT_TRUE(widget) << path;
        touch::fire(*widget, ui::TouchEvent::releaseUp);
    }
    // n counts from 0. The rows are held as plain nodes, hence the cast before a touch can be
    // fired at one.
    static void tapRow(std::size_t n) {
        const auto row = std::dynamic_pointer_cast<ui::Widget>(hall::state().rows.at(n));
        ASSERT_TRUE(row);
        touch::fire(*row, ui::TouchEvent::releaseUp);
    }
    // A drag to the left (-400) leads to page 2, and any other page number drags right, back to
    // page 1. Pages count from 1 here, as in currentPage.
    static void turnTo(int page) {
        const auto view = std::dynamic_pointer_cast<ui::PageView>(at("pageview"));
        view->releaseDrag(page == 2 ? -400 : 400);
    }
};

using recruitHall_screen = HallFixture;
using recruitHall_registration = HallFixture;
using recruitHall_recruit = HallFixture;

// Three entries come in and two rows are drawn, because the one with charId 77 is dropped from the
// first page. The same id in the second page is kept, and the new rows are appended after the old
// ones.
TEST_F(recruitHall_screen, theOwnEntryIsLeftOutOfTheOpeningPageOnly) {
    openHall(Json::array({entry(5, "阿花"), entry(kMe, "小青"), entry(6, "阿草")}));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"阿花", "阿草"}));
    ASSERT_TRUE(hall::state().bottomBtn) << "the trailing spacer";
    // The slots of the scroll list hold the spacer besides the rows. It has to be last again after
    // each page is added, or the new rows would stand below it.
    const auto& slots = hall::state().scroll->slots;
    EXPECT_EQ(slots.back(), hall::state().bottomBtn) << "the spacer stands last";
    EXPECT_EQ(hall::state().recruit_page, 1);

    // Later pages draw every entry, the own and repeated ones too.
    city::onGetRecruitList(Json::array({entry(kMe, "小青"), entry(5, "阿花")}));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"阿花", "阿草", "小青", "阿花"}));
    EXPECT_EQ(hall::state().scroll->slots.back(), hall::state().bottomBtn);
    EXPECT_EQ(hall::state().recruit_page, 2);
    // The first row belongs to the opening page, so its labels show that adding a second page left
    // the earlier rows filled as they were.
    const auto row = hall::state().rows.front();
    EXPECT_EQ(scene::tool::findChild(row, "label_1")->text(), "E") << "charm level 2";
    EXPECT_EQ(scene::tool::findChild(row, "label_2")->text(), "12");
    EXPECT_EQ(scene::tool::findChild(row, "label_3")->text(), "来招我");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(scene::tool::findChild(row, "charm_img"))
                  ->texture(),
              "Image/charm_2.png");
    // Each row carries the number of the page it came with: 1 for the first row, 2 for the last
    // one added by the second call.
    EXPECT_EQ(*row->userDataAs<int>(widget::scrollList::kPage), 1);
    EXPECT_EQ(*hall::state().rows.back()->userDataAs<int>(widget::scrollList::kPage), 2);
    support::savePicture(*sceneManager::scene(), "page1");
}

TEST_F(recruitHall_screen, anEmptyFirstPageOpensAnEmptyHallThatAsksForNothing) {
    // The count is taken before the hall opens, so a request made earlier in the setup would not
    // be mistaken for one by the hall.
    const std::size_t before = sentNamed("getRecruitList");
    openHall(Json::array());
    EXPECT_TRUE(hall::state().rows.empty());
    EXPECT_FALSE(hall::state().bottomBtn) << "no spacer for an empty list";
    EXPECT_EQ(hall::state().recruit_page, 0);
    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("pageview/layout_1/scroll"));
    // The scroll handler is called by hand, as a real scroll would do. With no rows there is no
    // last row to come into view, and so no next page to ask for.
    hall::state().scroll->onScroll("onScroll", *view);
    EXPECT_EQ(sentNamed("getRecruitList"), before);
}

TEST_F(recruitHall_screen, eachPageIsAskedForOnceAsItsLastRowsComeIntoView) {
    Json first = Json::array();
    // Charids 100 to 111 stay clear of the player's 77, so all twelve rows are drawn and the list
    // is longer than the view.
    for (int n = 0; n < 12; ++n) first.push_back(entry(100 + n, "玩家" + std::to_string(n)));
    openHall(first);
    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("pageview/layout_1/scroll"));
    ASSERT_TRUE(view);
    const auto& rows = hall::state().rows;
    EXPECT_FALSE(rows.back()->isVisible()) << "rows below the view are hidden";
    // Eleven stops from 0 to 100 percent, with the handler run at each, so the end of the list is
    // approached gradually and the handler gets several chances to ask twice.
    for (int step = 0; step <= 10; ++step) {
        view->scrollToPercentVertical(step * 10.0, 0);
        hall::state().scroll->onScroll("onScroll", *view);
    }
    EXPECT_EQ(sentNamed("getRecruitList"), 1u);
    // The parameter is the page wanted next: page 1 is drawn, so 2 is asked for.
    EXPECT_EQ(sent().back(), R"({"functionName":"getRecruitList","parameters":[2]})");
    // Back to the top and down again brings the last rows into view a second time. No answer for
    // page 2 was delivered in between, so the hall must remember the request itself and not rely
    // on the rows having arrived.
    view->scrollToPercentVertical(0, 0);
    hall::state().scroll->onScroll("onScroll", *view);
    view->scrollToPercentVertical(100, 0);
    hall::state().scroll->onScroll("onScroll", *view);
    EXPECT_EQ(sentNamed("getRecruitList"), 1u) << "page 2 is not asked for again";
}

// The input field is handled apart from the page it belongs to, so the hall must show and hide it
// itself at each turn and drag.
TEST_F(recruitHall_screen, theSloganFieldShowsOnPageTwoOnlyAndHidesWhileDragging) {
    openHall(Json::array({entry(5, "阿花")}));
    const auto field = hall::state().textInput;
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholder(), "输入口号");
    EXPECT_EQ(field->maxLength(), 30);
    EXPECT_EQ(field->fontSize(), 20);
    EXPECT_FALSE(field->isVisible());
    turnTo(2);
    EXPECT_EQ(hall::state().currentPage, 2);
    EXPECT_TRUE(field->isVisible());
    // pageIndexList counts from 0 while currentPage counts from 1, so entry 1 is the mark of page
    // 2.
    EXPECT_TRUE(hall::state().pageIndexList[1].selected);
    EXPECT_FALSE(hall::state().pageIndexList[0].selected);
    // The turn gets half a second before the order of the bars and the arrows' animation are read.
    advance(0.5);
    EXPECT_GT(at("top_bar_2")->localZOrder(), at("top_bar_1")->localZOrder())
        << "the bar of the page shown stands in front";
    // Only the arrow of the page shown is animated; the one on the other page must have been
    // stopped.
    EXPECT_GT(at("pageview/layout_2/direction_ico")->runningActionCount(), 0u);
    EXPECT_EQ(at("pageview/layout_1/direction_ico")->runningActionCount(), 0u);
    // A move event stands for a drag that has begun but not been let go. The field hides at once,
    // though page 2 is still the current one.
    hall::onPageEvent("move");
    EXPECT_FALSE(field->isVisible());
    turnTo(1);
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(hall::state().pageIndexList[0].selected);
    advance(0.5);
    EXPECT_GT(at("top_bar_1")->localZOrder(), at("top_bar_2")->localZOrder());
    turnTo(2);
    // These come from the player's own data set in SetUp: the name, charm 60000 read as "D", and 9
    // fans.
    EXPECT_EQ(at("pageview/layout_2/god_info/label_5")->text(), "小青");
    EXPECT_EQ(at("pageview/layout_2/god_info/label_7")->text(), "D");
    EXPECT_EQ(at("pageview/layout_2/god_info/label_9")->text(), "9");
    advance(1);
    support::savePicture(*sceneManager::scene(), "page2");
}

TEST_F(recruitHall_screen, theEntranceSlidesTheBarsInAndTheGuideHintPulsesEightTimes) {
    // Calls the hook directly, because openHall would advance past the entrance that this test has
    // to catch halfway.
    city::onGetRecruitList(Json::array({entry(5, "阿花")}));
    advance(0.1);  // the city makes way at once and the hall's entrance runs
    ASSERT_TRUE(hall::isOpen());
    const double resting = 110;  // top_bar_1 in the layout
    EXPECT_LT(at("top_bar_1")->position().x, resting) << "on its way in";
    advance(1);
    // The bar must end exactly on its layout position, with no offset left over from the slide.
    EXPECT_DOUBLE_EQ(at("top_bar_1")->position().x, resting);
    EXPECT_TRUE(hall::state().this_->isVisible());

    logic::event::pushEvent("END_FIRST_GUIDE");
    const ui::WidgetPtr hint = at("guide/img");
    // The whole series of pulses is one action, so the count stays at 1 until the last pulse ends
    // and then drops to 0.
    EXPECT_EQ(hint->runningActionCount(), 1u);
    // Eight pulses of 0.42 s take 3.36 s. At 3.26 s the action is still running, and 0.2 s later,
    // at 3.46 s, it is over and the scale is back at 1.
    advance(8 * 0.42 - 0.1);
    EXPECT_EQ(hint->runningActionCount(), 1u);
    advance(0.2);
    EXPECT_EQ(hint->runningActionCount(), 0u);
    EXPECT_DOUBLE_EQ(hint->scaleX(), 1);
}

// Saving the slogan sends the registration flag as it stands, so a new slogan alone doesn't
// register or withdraw the player.
TEST_F(recruitHall_registration, anEmptySloganSavesNothingAndASloganCarriesTheFlag) {
    openHall(Json::array({entry(5, "阿花")}));
    EXPECT_EQ(userdata::data().selfRecruitInfo["slogan"], "") << "a missing slogan reads empty";
    release("pageview/layout_2/god_info/btn_1");
    EXPECT_EQ(sentNamed("changeRecruitStatus"), 0u);
    hall::state().textInput->setText("快来");
    release("pageview/layout_2/god_info/btn_1");
    EXPECT_EQ(sent().back(),
              R"({"functionName":"changeRecruitStatus","parameters":["快来",false]})");
    // The slogan is stored as soon as it is sent, without waiting for an answer. The flag, by
    // contrast, changes only when the server confirms it.
    EXPECT_EQ(userdata::data().selfRecruitInfo["slogan"], "快来");
}

TEST_F(recruitHall_registration, theToggleWaitsForTheServerBeforeItChangesAnything) {
    // Set before the hall opens, so that the toggle has a slogan to send along with the flag.
    userdata::data().selfRecruitInfo["slogan"] = "口号";
    openHall(Json::array({entry(5, "阿花")}));
    const ui::WidgetPtr toggle = at("pageview/layout_2/god_info/btn_2");
    EXPECT_EQ(toggle->text(), "确认登记");
    // The press sends the opposite of the current flag, false becoming true, together with the
    // stored slogan.
    release("pageview/layout_2/god_info/btn_2");
    EXPECT_EQ(sent().back(),
              R"({"functionName":"changeRecruitStatus","parameters":["口号",true]})");
    EXPECT_EQ(toggle->text(), "确认登记") << "not before the server took it";
    EXPECT_EQ(userdata::data().selfRecruitInfo["isOpen"], false);
    // While the first change is unanswered a second press sends nothing, so the count stays at 1.
    release("pageview/layout_2/god_info/btn_2");
    EXPECT_EQ(sentNamed("changeRecruitStatus"), 1u) << "one change at a time";

    // The answer carries the new flag and, here, a null slogan. Null leaves the stored slogan
    // alone, as the next request still sends it. The answer also frees the button for another
    // press.
    deliver("onChangeRecruitStatusSucceed", {Json(true), Json(nullptr)});
    EXPECT_EQ(toggle->text(), "取消登记");
    release("pageview/layout_2/god_info/btn_2");
    EXPECT_EQ(sent().back(),
              R"({"functionName":"changeRecruitStatus","parameters":["口号",false]})");
    deliver("onChangeRecruitStatusSucceed", {Json(false), Json(nullptr)});
    EXPECT_EQ(toggle->text(), "确认登记");
}

TEST_F(recruitHall_recruit, aRowOpensTheOfferAndConfirmingRecruitsAndCelebrates) {
    openHall(Json::array({entry(5, "阿花", 21)}));
    // The tap only asks for the player's summary. The row's recruitment count is kept in the
    // hall's state meanwhile, because the price is worked out from it once the summary arrives.
    tapRow(0);
    EXPECT_EQ(sent().back(), R"({"functionName":"getSimpleUserInfo","parameters":[5]})");
    EXPECT_EQ(hall::state().recruitCnt, 21);
    // Stands for the server's answer. Its charmExp of 0 sets the level for the price, not the 5000
    // of the list entry.
    logic::event::pushEvent("simple_user_info",
                            {Json{{"charId", 5}, {"charName", "阿花"}, {"charmExp", 0},
                                  {"dear", 12}, {"tid", 2}, {"sex", 2}}});
    ASSERT_TRUE(scene::roleSimpleInfo::state().this_) << "the confirmation card";
    EXPECT_EQ(scene::roleSimpleInfo::state().type, 3);
    const Json& offer = scene::roleSimpleInfo::state().data;
    EXPECT_EQ(offer["needGold"], 4000) << "worth 1000 of level 1, doubled twice for 21";
    EXPECT_EQ(offer["needIntimate"], 30);
    EXPECT_EQ(scene::roleSimpleInfo::state().buttons.name1, "确认招募");
    EXPECT_EQ(scene::roleSimpleInfo::state().buttons.name2, "查看详细");

    // Confirming sends the player's charId and the price shown on the card. Nothing is celebrated
    // until the server reports success.
    scene::roleSimpleInfo::onBtn1("releaseUp");
    EXPECT_EQ(sent().back(), R"({"functionName":"recruit","parameters":[5,4000]})");
    EXPECT_FALSE(scene::effectPanel::layer());
    deliver("onRecruitSucceed", {Json{{"id", 40}, {"charId", 5}, {"owner", 5}, {"tid", 2}}});
    EXPECT_TRUE(scene::effectPanel::layer()) << "the recruited role's celebration";
    // The new role is filed under 5, the value of its charId and owner, and not under its own id
    // 40.
    EXPECT_TRUE(userdata::data().RoleList.count(5));
}

TEST_F(recruitHall_recruit, theDetailsOpenTheRolePageThatClosesWithTheHall) {
    openHall(Json::array({entry(5, "阿花")}));
    tapRow(0);
    logic::event::pushEvent("simple_user_info",
                            {Json{{"charId", 5}, {"charName", "阿花"}, {"charmExp", 0}}});
    ASSERT_TRUE(scene::roleSimpleInfo::state().this_);
    // The second button opens the role page and hides the hall without closing it, so the hall's
    // rows are still there when the page is left.
    scene::roleSimpleInfo::onBtn2("releaseUp");
    ASSERT_TRUE(scene::roleinfo::isOpen());
    EXPECT_FALSE(hall::state().this_->isVisible());
    // The page asks for the player too, for its charm panel: the server answers in order.
    logic::event::pushEvent("simple_user_info",
                            {Json{{"charId", 5}, {"charName", "阿花"}, {"charmExp", 0}}});
    EXPECT_TRUE(scene::roleinfo::state().currentPlayerInfo);
    scene::roleinfo::exit();
    EXPECT_TRUE(hall::state().this_->isVisible()) << "the hall shows again";

    // Opened again, and the hall closes under it: the page goes too.
    tapRow(0);
    logic::event::pushEvent("simple_user_info",
                            {Json{{"charId", 5}, {"charName", "阿花"}, {"charmExp", 0}}});
    scene::roleSimpleInfo::onBtn2("releaseUp");
    ASSERT_TRUE(scene::roleinfo::isOpen());
    // Closing the hall must take the role page with it and reset the entries and the page count,
    // so that the next opening starts from its first page.
    hall::exit();
    EXPECT_FALSE(scene::roleinfo::isOpen());
    EXPECT_TRUE(hall::state().btnList.empty());
    EXPECT_EQ(hall::state().recruit_page, 0);
}

TEST_F(recruitHall_recruit, theBackButtonReturnsToTheCityAndASummaryAfterItIsNotHeard) {
    openHall(Json::array({entry(5, "阿花")}));
    // Leaves a summary request unanswered on purpose before the back button is pressed.
    tapRow(0);
    release("top_bar_1");
    advance(1.5);
    EXPECT_FALSE(hall::isOpen());
    EXPECT_FALSE(city::state().slot.child);
    // The answer arrives after the hall has gone. Had the hall kept listening, a confirmation card
    // would open over the city.
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 5}, {"charmExp", 0}}});
    EXPECT_FALSE(scene::roleSimpleInfo::state().this_);
    EXPECT_EQ(userdata::data().selfRecruitInfo["slogan"], "") << "the registration stays";
}

// ---- Over loopback: the stand-in game server answers the hall's requests ---------------------

class recruitHall_loopback : public HallFixture {
protected:
    // The handlers are loaded before the connection is made, so that the first answer already
    // finds its handler. The connection is asynchronous, and the setup therefore waits until the
    // server has seen it.
    void SetUp() override {
        HallFixture::SetUp();
        common::system::core::load();
        platform::host::setPlatformName("Android");  // the push tags go through its bridge
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        common::system::core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    // Answers have the same shape as requests: a function name and an array with its arguments.
    static Json reply(const std::string& name, Json parameters) {
        return Json{{"functionName", name}, {"parameters", std::move(parameters)}};
    }
    // As a member it exists before SetUp runs, so its port can be read there, and it outlives the
    // test body.
    support::GameServerStandIn server;
};

TEST_F(recruitHall_loopback, theCitysOpenerOpensTheHallAndARowRecruitsItsPlayer) {
    // The status answer goes through the same handler as a toggle's confirmation, but this time
    // with a slogan, which replaces the stored one.
    server.answer("getSelfRecruitStatus",
                  {reply("onChangeRecruitStatusSucceed", Json::array({true, "老口号"}))});
    server.answerWith("getRecruitList", [](const Json& envelope) {
        const Json params = envelope.value("parameters", Json::array());
        // A request without a page falls back to 0, which, like page 3, is answered with an empty
        // list.
        const Json page = params.is_array() && !params.empty() ? params[0] : Json(0);
        Json list = Json::array();
        if (page == 1) list = Json::array({entry(5, "阿花", 3), entry(6, "阿草")});
        if (page == 2) list = Json::array({entry(7, "阿木")});
        // The list is wrapped in a further array because it is a single argument of the handler.
        return std::vector<Json>{reply("onGetRecruitList", Json::array({list}))};
    });
    // The last argument, 40, is not part of the player's record; it turns up as "dear" in the
    // offer.
    server.answer("getSimpleUserInfo",
                  {reply("onGetSimpleUserInfo",
                         Json::array({1, Json{{"charId", 5}, {"charName", "阿花"}, {"charmExp", 0},
                                              {"tid", 2}, {"sex", 2}},
                                      40}))});
    const Json role = {{"id", 41}, {"charId", 5}, {"owner", 5}, {"tid", 2}, {"charmExp", 0}};
    server.answer("recruit", {reply("onRecruitSucceed", Json::array({role}))});

    // No control is bound to the city's opener: the test presses it as one would.
    city::onGodBuilding("releaseUp");
    ASSERT_TRUE(support::pumpUntil([] { return hall::isOpen(); }));
    EXPECT_TRUE(server.hasReceived("getSelfRecruitStatus"));
    EXPECT_EQ(userdata::data().selfRecruitInfo["slogan"], "老口号");
    advance(1);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"阿花", "阿草"}));
    EXPECT_EQ(at("pageview/layout_2/god_info/btn_2")->text(), "取消登记");

    hall::nextPage(2);
    ASSERT_TRUE(support::pumpUntil([] { return hall::state().rows.size() == 3; }));
    hall::nextPage(3);
    // An empty page changes nothing in the hall that could be waited for. The test waits until the
    // server has had three list requests, then pumps a little longer so that the third answer can
    // arrive.
    ASSERT_TRUE(support::pumpUntil([&] {
        std::size_t asked = 0;
        for (const auto& message : server.received())
            asked += message.envelope.value("functionName", "") == "getRecruitList";
        return asked == 3;
    }));
    support::pumpFor(0.2);
    EXPECT_EQ(hall::state().recruit_page, 2) << "the empty third page counts no page";

    tapRow(0);
    ASSERT_TRUE(support::pumpUntil([] { return scene::roleSimpleInfo::state().this_ != nullptr; }));
    // Level 1 is worth 1000, and 3 earlier recruitments are too few for a doubling.
    EXPECT_EQ(scene::roleSimpleInfo::state().data["needGold"], 1000);
    EXPECT_EQ(scene::roleSimpleInfo::state().data["dear"], 40);
    // Cleared just before confirming, so a setTags call from an earlier step can't satisfy the
    // check at the end.
    platform::host::clearBridgeCalls();
    scene::roleSimpleInfo::onBtn1("releaseUp");
    ASSERT_TRUE(support::pumpUntil([] { return scene::effectPanel::layer() != nullptr; }));
    EXPECT_TRUE(server.hasReceived("recruit"));
    EXPECT_TRUE(userdata::data().RoleList.count(5));
    bool tagged = false;
    for (const auto& call : platform::host::bridgeCalls()) tagged |= call.methodName == "setTags";
    EXPECT_TRUE(tagged) << "the push tags are sent again with the new role";
}

}  // namespace
