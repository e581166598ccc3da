// The small player card: its button captions and actions, what each variant shows of the record
// (and writes back into it), the entrance, how it closes (another card, the back key), and the
// profile button with and without the summary it waits for.
#include "scene/roleSimpleInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "platform/host/host.h"
#include "scene/backList.h"
#include "scene/roleinfo2.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "support/pictures.h"
#include "toolFixture.h"

namespace {

namespace card = scene::roleSimpleInfo;
namespace ui = platform::engine::ui;
namespace sceneManager = scene::sceneManager;
using card::Buttons;

// The card keeps one shared state, so the helpers look widgets up in whichever card is open at
// that moment. The player is character 100 and the default record is character 55, which makes a
// card another player's unless a test overrides charId. Actions made by tag() write to calls and
// openWhenRun, which shows both what ran and whether the card was still open.
class SmallCardFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        common::system::core::setIsClient(true);
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the templates that the level and attribute figures come from.
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        sceneManager::change(sceneManager::SceneType::mainScene);
        // The scene change is given time to finish before a card is put on the stage.
        advance(0.6);
        logic::userdata::data().UserInfo.setCharId(100);
    }
    static Json player(Json extra = Json::object()) {
        Json record = {{"charId", 55}, {"charName", "小红"}, {"activeExp", 0},
                       {"fansCount", 12}, {"tid", 2}};
        // Keys in extra replace the defaults, so {"charId", 100} turns the record into the
        // player's own. Keys can only be added or replaced this way; a test that needs one missing
        // erases it afterwards.
        record.update(extra);
        return record;
    }
    // Walks the path one name at a time from the card's root. For "btn_1/label" it looks up
    // "btn_1", moves from to 6, looks up "label" and stops at 12, past the length of 11. The
    // result is null when a name is not found or no card is open.
    static ui::WidgetPtr at(const std::string& path) {
        ui::WidgetPtr node = card::state().bg.root;
        std::size_t from = 0;
        while (node && from <= path.size()) {
            // find() gives npos for the last name, and min() turns that into the path's length, so
            // the last piece is taken like the others and the loop then ends.
            const std::size_t slash = std::min(path.find('/', from), path.size());
            node = scene::tool::findChild(node, path.substr(from, slash - from));
            from = slash + 1;
        }
        return node;
    }
    static std::string textAt(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        // The marker keeps a widget that does not exist apart from one whose text is empty, which
        // one test expects for a missing name.
        return widget ? widget->text() : "<missing>";
    }
    static bool shownAt(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        // A missing widget and a hidden one both give false. Tests that need to tell them apart
        // use at() as well.
        return widget && widget->isVisible();
    }
    static bool tap(const ui::WidgetPtr& widget) {
        // The touch must have been taken by this very widget. If a child or something lying over
        // it gets the touch instead, the result is false even though a touch was sent.
        return widget && ui::testing::tap(*widget) == widget.get();
    }
    std::size_t count(const std::string& effect) const {
        // The list is kept in a local so that begin() and end() belong to the same container. The
        // match is by prefix, so whatever follows the effect's name does not matter.
        const auto list = effects();
        return static_cast<std::size_t>(
            std::count_if(list.begin(), list.end(),
                          [&](const std::string& e) { return e.rfind(effect, 0) == 0; }));
    }
    std::vector<std::string> sent() {
        std::vector<std::string> texts;
        for (const auto& s : host().sent) texts.push_back(s.text);
        return texts;
    }
    std::function<void()> tag(const std::string& name) {
        // The closure holds the fixture's address and looks at the state when it runs, not when it
        // is made. That is how a test can prove the action came before the close.
        return [this, name] {
            calls.push_back(name);
            openWhenRun.push_back(card::state().this_ != nullptr);
        };
    }
    std::vector<std::string> calls;
    std::vector<bool> openWhenRun;
};

using smallCard_buttons = SmallCardFixture;
using smallCard_fill = SmallCardFixture;
using smallCard_recruit = SmallCardFixture;
using smallCard_life = SmallCardFixture;
using smallCard_profile = SmallCardFixture;

// ---- Buttons ------------------------------------------------------------------------------------

TEST_F(smallCard_buttons, captionsFollowTheCallersNamesAndAnEmptyNameHidesTheButton) {
    struct Case {
        std::string name1, name2;
        const char* caption1;  // null: hidden
        const char* caption2;
    };
    // Only some names change a caption: "设置嘉宾" becomes "设为嘉宾", while "删除条目" leaves button 1 with
    // the layout's "关注".
    const std::vector<Case> cases = {
        {"设置嘉宾", "私聊", "设为嘉宾", "私聊"},
        {"取消嘉宾", "查看详细", "取消嘉宾", "私聊"},  // the layout's own caption of button 2
        {"取消关注", "", "取消关注", nullptr},
        {"删除条目", "私聊", "关注", "私聊"},  // the layout's own caption of button 1
        {"", "私聊", nullptr, "私聊"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name1 + " / " + c.name2);
        Json record = player();
        Buttons buttons;
        buttons.name1 = c.name1;
        buttons.name2 = c.name2;
        // No close is needed between the cases, because a new card closes the one before it.
        ASSERT_TRUE(card::create(record, 2, buttons));
        // A null caption stands for a hidden button, so one field gives both the expected
        // visibility and the expected text.
        EXPECT_EQ(shownAt("btn_1"), c.caption1 != nullptr);
        EXPECT_EQ(shownAt("btn_2"), c.caption2 != nullptr);
        if (c.caption1) {
            EXPECT_EQ(textAt("btn_1/label"), c.caption1);
        }
        if (c.caption2) {
            EXPECT_EQ(textAt("btn_2/label"), c.caption2);
        }
        // at() is used and not shownAt(), because the button has to be absent from a type 2 card
        // and not merely hidden.
        EXPECT_FALSE(at("btn_3")) << "button 3 is type 1's";
    }
}

TEST_F(smallCard_buttons, eachActionRunsBeforeTheCardClosesAndNoActionOnlyCloses) {
    struct Case {
        const char* button;
        const char* expected;  // "" : no action given for it
    };
    const std::vector<Case> cases = {
        {"btn_1", "1"}, {"btn_2", "2"}, {"btn_3", "3"}, {"close_btn", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Both records are cleared for each case, since the fixture's vectors outlive the loop's
        // pass and would carry over the earlier names.
        calls.clear();
        openWhenRun.clear();
        Json record = player();
        // The three actions come first and the three names after them. Each action has its own
        // tag, so a button wired to the wrong one shows up in calls.
        Buttons buttons{tag("1"), tag("2"), tag("3"), "关注", "私聊", ""};
        ASSERT_TRUE(card::create(record, 1, buttons));
        EXPECT_TRUE(shownAt("btn_3")) << "button 3 shows with an empty name";
        ASSERT_TRUE(tap(at(c.button)));
        EXPECT_FALSE(card::state().this_);
        // Tests the first character: the empty string starts with its terminator and takes the
        // else branch, as the close button's case does.
        if (*c.expected) {
            EXPECT_EQ(calls, std::vector<std::string>{c.expected});
            // The single true means state().this_ was still set while the action ran, although it
            // is empty by now. An action may therefore still use the open card.
            EXPECT_EQ(openWhenRun, std::vector<bool>{true});
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
    // Buttons without actions only close.
    Json record = player();
    // Empty std::function objects throw when called, so the card has to check for an action before
    // running it.
    ASSERT_TRUE(card::create(record, 1, Buttons{{}, {}, {}, "关注", "私聊", ""}));
    ASSERT_TRUE(tap(at("btn_1")));
    EXPECT_FALSE(card::state().this_);
}

TEST_F(smallCard_buttons, theTitleIsHiddenAndDeadForThePlayerAndWhenDisabled) {
    struct Case {
        const char* what;
        std::int64_t charId;
        bool disabled;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"another player", 55, false, true},
        {"the player", 100, false, false},
        {"disabled by the caller", 55, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same fixture record becomes the player's own by taking character id 100, the id set
        // in SetUp.
        Json record = player({{"charId", c.charId}});
        ASSERT_TRUE(card::create(record, 1, {}, {}, c.disabled));
        EXPECT_EQ(shownAt("title_img"), c.shown);
        // Visibility and touch are checked apart: the button is a child of the title and carries
        // its own touch flag, which must go off together with the picture.
        EXPECT_EQ(at("title_img/btn")->isTouchEnabled(), c.shown);
        if (c.shown) {
            EXPECT_EQ(textAt("title_img/name_lbl"), "小红");
        }
    }
}

// ---- What the variants show ---------------------------------------------------------------------

TEST_F(smallCard_fill, playerCardShowsLevelFansAndTheAttributesOfTheRoleTemplate) {
    const std::int64_t exp = 5000;
    const std::int64_t lv = logic::countLv::getActiveLv(exp).lv;
    // roleTid and tid differ on purpose. The card must take 7 from roleTid and ignore the 3, or
    // the attribute figures below would not match.
    Json record = player({{"activeExp", exp}, {"roleTid", 7}, {"tid", 3}});
    ASSERT_TRUE(card::create(record, 1));
    EXPECT_EQ(textAt("name"), "小红");
    EXPECT_EQ(textAt("lv_num"), "Lv." + std::to_string(lv));
    EXPECT_EQ(textAt("head_layout/lv"), std::to_string(lv));
    EXPECT_FALSE(shownAt("shuxin_name"));
    EXPECT_FALSE(shownAt("nature_label"));
    EXPECT_EQ(textAt("shouhu_num"), "12");
    // The expected figures are computed from the same experience the record holds, so only the
    // choice of template can make them differ.
    const auto seven = logic::countLv::getRoleBaseAttribute(7, exp, 0);
    EXPECT_NE(seven, logic::countLv::getRoleBaseAttribute(3, exp, 0))
        << "the fixture tells them apart";
    EXPECT_EQ(textAt("atk_num"), std::to_string(seven.atk));
    EXPECT_EQ(textAt("def_num"), std::to_string(seven.def));
    EXPECT_EQ(textAt("phy_num"), std::to_string(seven.hp));
    // create() takes the record by reference and changes it, so a caller must expect tid to be
    // overwritten. The card's own copy of the data holds the same value.
    EXPECT_EQ(record["tid"], 7) << "the caller's record takes the role template";
    EXPECT_EQ(card::state().data["tid"], 7);
}

TEST_F(smallCard_fill, missingFansHideTheLineAndAnUnknownTemplateReadsTheFirst) {
    // 999 is not a template, so the attributes expected below are those of template 1 at the
    // record's experience of 0.
    Json record = player({{"tid", 999}});
    record.erase("fansCount");
    record.erase("charName");
    ASSERT_TRUE(card::create(record, 2));
    EXPECT_FALSE(shownAt("shouhu_num"));
    EXPECT_FALSE(shownAt("shouhuzhe_name"));
    EXPECT_EQ(textAt("name"), "");
    EXPECT_EQ(textAt("atk_num"), std::to_string(logic::countLv::getRoleBaseAttribute(1, 0, 0).atk));
}

TEST_F(smallCard_fill, recruitHallCardShowsPriceAndIntimacy) {
    Json record = player({{"needGold", 3000}, {"dear", 40}, {"needIntimate", 60}});
    ASSERT_TRUE(card::create(record, 3));
    EXPECT_EQ(textAt("cost_num"), "3000");
    // The current intimacy comes first and the needed one second, 40 of 60, with no clamping in
    // the text.
    EXPECT_EQ(textAt("intimate_num"), "40/60");
    EXPECT_TRUE(shownAt("shouhu_num"));
}

// ---- The recruit confirmation -------------------------------------------------------------------

TEST_F(smallCard_recruit, showsLinesAndAFullBarPastTheNeededIntimacy) {
    // 150 of 100 would be 150 percent. The bar stops at 100, but its label still shows the true
    // 150/100.
    Json record = player({{"tid", 0}, {"dear", 150}, {"needIntimate", 100}, {"sex", 2},
                          {"recruitCnt", 4}});
    Buttons buttons;
    buttons.func1 = tag("recruit");
    // Only the confirm button's action may run. If the second one were called too, "never" would
    // appear in calls and the comparison would fail.
    buttons.func2 = tag("never");
    ASSERT_TRUE(card::create(record, 4, buttons));
    EXPECT_EQ(textAt("head_bg/name"), "小红");
    EXPECT_EQ(textAt("lab_1/lab"), "1");
    EXPECT_EQ(textAt("lab_2/lab"), "外向型") << "template 1";
    EXPECT_EQ(record["tid"], 1) << "tid 0 is written back as 1";
    EXPECT_EQ(textAt("lab_3/lab"), "女");
    EXPECT_EQ(textAt("lab_4/lab"), "4");
    EXPECT_EQ(textAt("lab_5/lab"), "0");
    const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(at("img_qybar/progress"));
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->percent(), 100);
    EXPECT_EQ(textAt("img_qybar/label"), "150/100");
    EXPECT_EQ(card::state().bg.confirm, at("confirm_btn"));
    advance(0.6);  // the panel has settled and the backdrop darkened
    support::savePicture(*sceneManager::scene(), "recruit");
    // The fixture's own tap() would give false here, because it demands that the touched widget be
    // the button itself. The effect is checked through calls instead.
    ui::testing::tap(*card::state().bg.confirm);  // the touch lands on its caption
    EXPECT_EQ(calls, std::vector<std::string>{"recruit"});
    EXPECT_FALSE(card::state().this_);
}

TEST_F(smallCard_recruit, sexLineReadsTheCreationCodes) {
    EXPECT_EQ(card::sexText(1), "男");
    EXPECT_EQ(card::sexText(2), "女");
    // Numbers outside the two codes, null and a string all give empty text, so a damaged or
    // missing field must not throw.
    for (const Json& other : {Json(0), Json(3), Json(), Json("男")}) {
        SCOPED_TRACE(other.dump());
        EXPECT_EQ(card::sexText(other), "");
    }
}

// ---- Opening and closing ------------------------------------------------------------------------

TEST_F(smallCard_life, entranceDarkensTheBackdropAfterAShortWait) {
    Json record = player();
    const auto root = card::create(record, 2);
    ASSERT_TRUE(root);
    EXPECT_EQ(count("system_13"), 1u);
    // The backdrop is a sibling of the card's root, out of reach of at(), so the search starts
    // from their common parent.
    const ui::WidgetPtr backdrop =
        scene::tool::findChild(card::state().bg.root->parent()->shared_from_this(), "layout");
    ASSERT_TRUE(backdrop);
    EXPECT_DOUBLE_EQ(backdrop->opacity(), 0);
    advance(0.15);
    EXPECT_DOUBLE_EQ(backdrop->opacity(), 0) << "still clear before 0.2 s";
    // Together with the 0.15 s above this makes 0.75 s, enough for the wait, the fade and the
    // stretch of the panel to end.
    advance(0.6);
    EXPECT_DOUBLE_EQ(backdrop->opacity(), 125);
    EXPECT_DOUBLE_EQ(card::state().bg.root->scaleY(), 1) << "stretched and settled";
}

TEST_F(smallCard_life, aSecondCardClosesTheFirstWithItsSound) {
    Json first = player();
    Json second = player({{"charId", 56}, {"charName", "小蓝"}});
    const auto one = card::create(first, 1);
    // The count is taken after the first card has opened, so only the sound made by opening the
    // second one is measured.
    const std::size_t closes = count("system_08");
    const auto two = card::create(second, 2);
    EXPECT_EQ(count("system_08"), closes + 1);
    // The test still holds a pointer to the first root, which keeps it alive after removal and
    // lets its parent be checked.
    EXPECT_FALSE(one->parent()) << "the first card left the stage";
    EXPECT_EQ(card::state().this_, two);
    EXPECT_EQ(textAt("name"), "小蓝");
    EXPECT_EQ(scene::backList::_list().size(), 1u) << "one back entry for the open card";
}

TEST_F(smallCard_life, backKeyClosesOnlyTheCardAndKeepsTheRecord) {
    std::vector<std::string> below;
    const auto under = scene::backList::makeHandler(
        [&below](const scene::backList::TouchArgs& args) { below.push_back(args.event); });
    // This handler goes in first and so lies under the card's entry. If the back key reached it as
    // well, its event would be recorded in below.
    scene::backList::setBackScene(under);
    Json record = player();
    ASSERT_TRUE(card::create(record, 1));
    // The flag is set by hand on the open card, so that the last check can show it was cleared by
    // create() and was not false all along.
    card::state().isChat = true;
    scene::backList::goBackScene();
    EXPECT_FALSE(card::state().this_);
    EXPECT_TRUE(below.empty());
    // The one entry left is the handler from below: the card took its own entry away and no other.
    EXPECT_EQ(scene::backList::_list().size(), 1u);
    EXPECT_EQ(card::state().data, record) << "kept for the profile button";
    EXPECT_FALSE(card::state().bg.root);
    ASSERT_TRUE(card::create(record, 1));
    EXPECT_FALSE(card::state().isChat) << "every card clears the chat flag";
}

// ---- The profile button -------------------------------------------------------------------------

TEST_F(smallCard_profile, opensTheProfileCardAtOnceOrAfterTheMatchingSummary) {
    namespace profile = scene::roleinfo2;
    Json record = player();
    ASSERT_TRUE(card::create(record, 1));
    ASSERT_TRUE(tap(at("title_img/btn")));
    ASSERT_TRUE(profile::isOpen());
    EXPECT_EQ(profile::state().data, record);
    EXPECT_FALSE(card::state().this_);
    profile::exit();

    // With this flag the record is not complete enough to show, so the profile has to wait for an
    // event whose charId matches the card's 55.
    Json asking = player({{"needGetSimpleUserInfo", true}});
    ASSERT_TRUE(card::create(asking, 2));
    card::onPlayerInfo("releaseUp");
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back(), R"({"functionName":"getSimpleUserInfo","parameters":[55]})");
    EXPECT_TRUE(card::state().this_) << "open until the summary comes";
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 9}, {"charName", "别人"}}});
    EXPECT_FALSE(profile::isOpen()) << "another player's summary passes by";
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 55}, {"charName", "小红"}}});
    ASSERT_TRUE(profile::isOpen());
    // The summary pushed above carries no masterId, so the 55 was filled in on the way to the
    // profile card.
    EXPECT_EQ(profile::state().data["masterId"], 55);
    EXPECT_FALSE(card::state().this_);
    profile::exit();
    // The same matching summary comes again after the profile has closed. A listener left behind
    // would open it a second time.
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 55}}});
    EXPECT_FALSE(profile::isOpen()) << "listening stopped";

    // Closed while the summary is on its way: the answer opens nothing.
    ASSERT_TRUE(card::create(asking, 2));
    card::onPlayerInfo("releaseUp");
    // Closing the card has to end the wait too, otherwise a late answer would open a profile the
    // player had already turned away from.
    scene::backList::goBackScene();
    logic::event::pushEvent("simple_user_info", {Json{{"charId", 55}}});
    EXPECT_FALSE(profile::isOpen());
}

TEST_F(smallCard_profile, afterTheCardClosedItOpensTheLastShownPlayersProfile) {
    namespace profile = scene::roleinfo2;
    // No card has been created yet, so there is no kept record to show and the call must do
    // nothing.
    card::onPlayerInfo("releaseUp");
    EXPECT_FALSE(profile::isOpen()) << "nobody shown since the start";
    Json record = player();
    int told = 0;
    ASSERT_TRUE(card::create(record, 4, {}, profile::Opener{[&told] { ++told; }, {}}));
    card::exit();
    // The flag is set after exit(), since create() would have cleared it, and it has to be handed
    // on to the profile card.
    card::state().isChat = true;
    card::onPlayerInfo("releaseUp");
    ASSERT_TRUE(profile::isOpen());
    EXPECT_EQ(profile::state().data, record);
    EXPECT_FALSE(profile::state().isPage);
    EXPECT_TRUE(profile::state().isChat);
    profile::exit();
    // The opener's callback runs when the profile card closes, not when the small card does, and
    // it runs once.
    EXPECT_EQ(told, 1) << "the small card's caller is the profile card's opener";
}

}  // namespace
