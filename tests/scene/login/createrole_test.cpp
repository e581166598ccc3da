// The older creation screen on the fake host and virtual time: the opening (a new player's sex
// step, or the nature step of a started creation), the bubble, the sex, name, nature and badge
// steps with their dialogs, names of 8 characters, the page arrows, the chosen card's closing
// lines and the creation 12 s later, and exit (the state kept, the wait dropped, the badges'
// animations released).
#include "scene/login/createrole.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/template/gamedata.h"
#include "platform/engine/armature.h"
#include "platform/engine/fileutils.h"
#include "scene/newCreateFixture.h"
#include "scene/tool_anim.h"

namespace {

using namespace newCreateTest;
namespace role = login::createrole;

// Shared by all the TEST_F groups below: each using alias names the same class, which gives every
// step its own suite name without another fixture. The openAt helpers walk the real screen to a
// step by taps, so they depend on the steps before it working.
class CreateroleFixture : public NewCreateFixture {
protected:
    // The record has to be in place before the change, because the screen chooses its opening step
    // from it. The default is a new player; isCreateChar true opens at the nature step. The 0.6 s
    // let the scene change finish. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void openRole(const Json& record = Json{{"isCreateChar", false}}) {
        data().UserInfo.record = record;
        scene::sceneManager::change(SceneType::createrole);
        advance(0.6);
        ASSERT_TRUE(role::root());
    }
    // Looks a widget up by its path in the screen's layout; the empty path gives the root widget.
    static ui::WidgetPtr on(std::string_view path) { return role::bound(path); }
    static void press(std::string_view path) {
        const ui::WidgetPtr widget = on(path);
        ASSERT_TRUE(widget) << path;
        ui::testing::tap(*widget);
    }
    // Reads what the label shows, which trails state().textStr: the state changes at once, the
    // label in the course of the bubble's animation.
    static std::string bubbleText() { return on("Panel/talk/label")->text(); }
    // Goes through the sex step and its confirm dialog; a sex other than 1 takes the girl. The
    // last 0.6 s cover the slide to the name panel.
    void openAtName(int sex = 1) {
        openRole();
        press(sex == 1 ? "sex/boy" : "sex/girl");
        ASSERT_TRUE(alertOpen());
        tapAlert("ok_btn");
        advance(0.6);
        ASSERT_EQ(role::step(), "name");
    }
    // The record needs isCreateChar true, since the nature button is pressed right after opening.
    // natureButton is the bare name, such as "btnlz", without its "character/" prefix.
    void openAtBadge(const Json& record, const char* natureButton) {
        openRole(record);
        press(std::string("character/") + natureButton);
        tapAlert("ok_btn");
        advance(0.6);
        ASSERT_EQ(role::step(), "badge");
    }
    static std::shared_ptr<ui::EditBox> roleInput() { return role::state().textInput; }
    // The blink lights img1 and img2 in turn, so either one counts as lit and the answer does not
    // depend on the moment of the call.
    static bool lit(const std::string& arrow) {
        return on("p/jt_effect/" + arrow + "/img1/light")->isVisible() ||
               on("p/jt_effect/" + arrow + "/img2/light")->isVisible();
    }
};

using createrole_opening = CreateroleFixture;

TEST_F(createrole_opening, aNewPlayerMeetsTheGuideAtTheSexStep) {
    openRole();
    EXPECT_EQ(role::step(), "sex");
    // panel_pos marks where the current step's panel stands; the name and badge panels wait 900 to
    // the left of it.
    const auto anchor = on("panel_pos")->position();
    EXPECT_DOUBLE_EQ(on("sex")->position().x, anchor.x);
    EXPECT_DOUBLE_EQ(on("name")->position().x, anchor.x - 900);
    EXPECT_DOUBLE_EQ(on("badge")->position().x, anchor.x - 900);
    EXPECT_FALSE(on("p/jt_effect")->isVisible());
    EXPECT_TRUE(on("sex/boy")->isTouchEnabled());
    EXPECT_TRUE(on("Panel")->isTouchEnabled());
    // Checked before the comparison, which two empty strings would pass as well.
    EXPECT_FALSE(role::state().textStr.empty());
    EXPECT_EQ(bubbleText(), role::state().textStr) << "the label has faded in with the greeting";
}

TEST_F(createrole_opening, aStartedCreationOpensAtTheNatureStepWithTheStoredName) {
    openRole(Json{{"isCreateChar", true}, {"name", "阿明"}, {"tid", 0}});
    EXPECT_EQ(role::step(), "character");
    // rfind with position 0 can match only at the start, so this tests for a prefix without
    // searching the whole text.
    EXPECT_EQ(role::state().textStr.rfind("阿明", 0), 0u) << role::state().textStr;
    EXPECT_DOUBLE_EQ(on("character")->position().x, on("panel_pos")->position().x);
    EXPECT_NE(on("sex")->position().x, on("panel_pos")->position().x);
    // The sex panel's button still exists in this opening, but a tap on it must lead nowhere.
    press("sex/boy");
    EXPECT_FALSE(alertOpen()) << "no sex step";
    EXPECT_FALSE(roleInput()) << "no name step";
}

TEST_F(createrole_opening, theBubbleTiltsAndALaterChangeReplacesThePendingOne) {
    openRole();
    // The first change is cut off at 0.25 s, halfway through its tilt. At 0.75 s after the second
    // change the bubble is upright with the second text, and one more second shows that the first
    // text does not arrive late.
    role::changeText("第一句");
    advance(0.25);
    EXPECT_NEAR(on("Panel/talk")->rotation(), 45, 1e-6);
    role::changeText("第二句");
    advance(0.75);
    EXPECT_NEAR(on("Panel/talk")->rotation(), 0, 1e-6);
    EXPECT_EQ(bubbleText(), "第二句");
    advance(1);
    EXPECT_EQ(bubbleText(), "第二句");
    // With true as second argument the text is not recorded in the state, so textStr keeps the
    // previous line.
    role::changeText("不记下", true);
    EXPECT_EQ(role::state().textStr, "第二句");
}

using createrole_sex = CreateroleFixture;

TEST_F(createrole_sex, eachFigureAsksBackLeavesTheStepAndConfirmOpensTheNameStep) {
    const struct {
        const char* button;
        const char* question;
        int sex;
        const char* callName;
    } cases[] = {
        {"sex/boy", "确定选择【男】吗？", 1, "帅哥"},
        {"sex/girl", "确定选择【女】吗？", 2, "美女"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case starts over, so the second does not begin with the sex and step that the first
        // one left.
        restart();
        openRole();
        press(c.button);
        EXPECT_EQ(alertText(), c.question);
        tapAlert("cancel_btn");
        EXPECT_EQ(role::step(), "sex");
        press(c.button);
        // Read before the confirm, because the panel starts to slide then and the expected end is
        // 600 left of this place.
        const double sexX = on("sex")->position().x;
        tapAlert("ok_btn");
        // The choice and the new line are set by the confirm itself; only the panels need the half
        // second that follows.
        EXPECT_EQ(role::state().selectSex, c.sex);
        EXPECT_EQ(role::state().textStr.rfind(c.callName, 0), 0u);
        advance(0.5);
        EXPECT_NEAR(on("sex")->position().x, sexX - 600, 1e-6) << "the sex panel slides out";
        EXPECT_NEAR(on("name")->position().x, on("panel_pos")->position().x, 1e-6);
    }
}

using createrole_name = CreateroleFixture;

TEST_F(createrole_name, theInputStartsShownOverAHiddenLabel) {
    openAtName();
    ASSERT_TRUE(roleInput());
    EXPECT_TRUE(roleInput()->isVisible());
    EXPECT_FALSE(on("name/text_input/text")->isVisible());
    EXPECT_EQ(roleInput()->placeholder(), role::kPrompt);
    roleInput()->typeText("阿强");
    // The label is hidden while the input shows, yet it must carry the same text.
    EXPECT_EQ(on("name/text_input/text")->text(), "阿强") << "the label follows the input";
    support::savePicture(*role::root(), "nameStep");
}

TEST_F(createrole_name, eightCharactersAreSentAndANinthIsRefusedAndCut) {
    openAtName(2);
    // Eight characters but 24 bytes in UTF-8, so a limit counted in bytes would refuse this name.
    const std::string eight = "一二三四五六七八";
    // The return key and the confirm both refuse a ninth character and cut back to eight.
    roleInput()->typeText(eight + "九");
    roleInput()->pressReturn();
    EXPECT_EQ(alertText(), role::kTooLongText);
    EXPECT_EQ(roleInput()->text(), eight);
    dismiss();
    // Ten characters, two of them ASCII. The cut keeps the first eight whatever their width: "a",
    // "b" and six Chinese ones.
    roleInput()->setText("ab" + eight);
    press("name/ok");
    EXPECT_EQ(alertText(), role::kTooLongText);
    EXPECT_EQ(roleInput()->text(), "ab一二三四五六");
    // The length check comes before the filter, so neither refused name has caused a request.
    EXPECT_EQ(filterRequests(), 0u);
    dismiss();
    roleInput()->setText(eight);
    press("name/ok");
    press("name/ok");
    EXPECT_EQ(filterRequests(), 1u) << "confirm waits for the filter";
    answerFilter(Json{{"errCode", 0}, {"result", "true"}, {"paras", eight}});
    // The message carries the name and the sex as an array; the 2 comes from openAtName(2).
    EXPECT_EQ(sent("setInitUserNameAndSex"), std::vector<Json>{(Json{eight, 2})});
    EXPECT_EQ(role::state().inputName, eight);
    EXPECT_EQ(role::step(), "name") << "the screen takes no name answer";
}

TEST_F(createrole_name, emptyAndFilteredNamesAreRefused) {
    openAtName();
    press("name/ok");
    EXPECT_EQ(alertText(), role::kNoNameText);
    EXPECT_EQ(filterRequests(), 0u);
    dismiss();
    roleInput()->typeText("坏名");
    press("name/ok");
    // A refused name may come back with a masked text in paras, which replaces what the player
    // typed.
    answerFilter(Json{{"errCode", 0}, {"result", "false"}, {"paras", "**"}});
    EXPECT_EQ(alertText(), role::kFilteredText);
    EXPECT_EQ(roleInput()->text(), "**");
    dismiss();
    press("name/ok");
    answerFilter(Json{{"errCode", 0}, {"result", "false"}});
    EXPECT_EQ(roleInput()->text(), "**") << "without a text the name stays";
    dismiss();
    press("name/random");
    // The random name cannot be foretold, so the test only asks that the input has changed.
    EXPECT_NE(roleInput()->text(), "**");
    EXPECT_TRUE(sent("setInitUserNameAndSex").empty());
    // inputName is filled only once the filter accepts a name, so it stays empty through all these
    // refusals.
    EXPECT_TRUE(role::state().inputName.empty());
}

TEST_F(createrole_name, aFilterAnswerAsAListGivesItsFirstText) {
    openAtName();
    roleInput()->typeText("坏名");
    press("name/ok");
    // paras may be a plain string or a list; from a list the first entry is taken, here "**" and
    // not "x".
    answerFilter(Json{{"errCode", 0}, {"result", "false"}, {"paras", Json::array({"**", "x"})}});
    EXPECT_EQ(roleInput()->text(), "**");
    dismiss();
    roleInput()->setText("阿强");
    press("name/ok");
    answerFilter(Json{{"errCode", 0}, {"result", "true"}, {"paras", Json::array({"阿强"})}});
    EXPECT_EQ(sent("setInitUserNameAndSex"), std::vector<Json>{(Json{"阿强", 1})});
}

using createrole_badge = CreateroleFixture;

TEST_F(createrole_badge, eachNatureButtonExplainsItselfAndBackKeepsTheStep) {
    openRole(Json{{"isCreateChar", true}, {"name", "阿明"}});
    const char* buttons[] = {"btnwx", "btnnx", "btnlz", "btnhh", "btnqx"};
    // Natures count from 1 and the array from 0, hence n - 1: nature 3 belongs to "btnlz".
    // Cancelling keeps the step, so the next button can be pressed without opening the screen
    // again.
    for (int n = 1; n <= 5; ++n) {
        press(std::string("character/") + buttons[n - 1]);
        EXPECT_EQ(alertText(), role::natureText(n)) << n;
        tapAlert("cancel_btn");
        EXPECT_EQ(role::step(), "character");
    }
    // The loop compares the dialog with natureText() itself, so the first and last texts are also
    // pinned word for word.
    EXPECT_EQ(role::natureText(1),
              "外向型的性格将侧重攻击力方面的成长，成为强力的伤害输出的狂战士。");
    EXPECT_EQ(role::natureText(5), "情绪型的性格将轻微偏重攻击和体力方面的成长，成为适合功坚站的角色。");
}

TEST_F(createrole_badge, theRecordsSexDecidesTheBadgesAndTheArrowsFollowThePages) {
    const struct {
        Json record;
        // The starter badges expected for the sex in the record: 1 to 3 for sex 2, 28 to 30 for
        // sex 1. No sex step runs here, so the record is their only source.
        std::vector<int> ids;
    } cases[] = {
        {{{"isCreateChar", true}, {"name", "阿明"}, {"sex", 2}}, {1, 2, 3}},
        {{{"isCreateChar", true}, {"name", "阿明"}, {"sex", 1}}, {28, 29, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        restart();
        openAtBadge(c.record, "btnlz");
        EXPECT_EQ(role::state().nature, 3);
        EXPECT_EQ(role::state().badgeList, c.ids);
        // The line names the nature twice.
        const std::string& text = role::state().textStr;
        const std::size_t first = text.find("理智型");
        ASSERT_NE(first, std::string::npos);
        // The search resumes one byte after the first match, so it can only find a second one.
        EXPECT_NE(text.find("理智型", first + 1), std::string::npos);
        const auto cards = role::cards();
        ASSERT_EQ(cards.size(), 3u);
        const auto* row = common::template_::gamedata::row("badge", c.ids[0]);
        ASSERT_TRUE(row);
        // Looks only inside the first card, which belongs to ids[0], the badge whose row is read
        // above.
        const auto child = [&](const char* name) {
            return scene::kit::findDescendant(cards[0], name);
        };
        // Expected values are read from the badge table, so retuned numbers there do not break the
        // test.
        EXPECT_EQ(child("name")->text(), row->text("name"));
        EXPECT_EQ(child("atk_num")->text(), std::to_string(row->integer("satk")));
        EXPECT_EQ(child("def_num")->text(), std::to_string(row->integer("sdef")));
        EXPECT_EQ(child("hp_num")->text(), std::to_string(row->integer("shp")));
        EXPECT_EQ(child("desc")->text(), row->text("describe"));
        EXPECT_EQ(child("role_img")->texture(), "Image/icon_npc_" + row->text("img") + ".png");
        // The right arrow blinks (img1 0.3 s, then img2), the left waits for an earlier page.
        EXPECT_TRUE(on("p/jt_effect/right/img1/light")->isVisible());
        advance(0.3);
        EXPECT_FALSE(on("p/jt_effect/right/img1/light")->isVisible());
        EXPECT_TRUE(on("p/jt_effect/right/img2/light")->isVisible());
        EXPECT_FALSE(lit("left"));
        const auto pager = std::dynamic_pointer_cast<ui::PageView>(on("badge"));
        // Each drag of -400 with its release turns one page forward, from 0 to 1 to 2. Page 1 has
        // neighbours on both sides and lights both arrows; page 2 is the last of three, so the
        // right one goes dark.
        pager->dragBy(-400);
        pager->releaseDrag(-400);
        EXPECT_EQ(pager->currentPageIndex(), 1);
        EXPECT_TRUE(lit("left"));
        EXPECT_TRUE(lit("right"));
        pager->dragBy(-400);
        pager->releaseDrag(-400);
        EXPECT_FALSE(lit("right"));
    }
}

TEST_F(createrole_badge, aChosenCardClosesWithFourLinesAndTheCreationComes12sLater) {
    openRole();
    press("sex/girl");
    tapAlert("ok_btn");
    advance(0.6);
    roleInput()->typeText("小红");
    press("name/ok");
    answerFilter(Json{{"errCode", 0}, {"result", "true"}, {"paras", "小红"}});
    // The screen stays at the name step; the nature step opens directly here.
    role::gotoCharacter("小红");
    advance(0.6);
    // The fourth nature button, which gives the 4 at the end of the creation message.
    press("character/btnhh");
    tapAlert("ok_btn");
    advance(0.6);
    const auto cards = role::cards();
    ASSERT_EQ(cards.size(), 3u);
    const auto pager = std::dynamic_pointer_cast<ui::PageView>(on("badge"));
    pager->dragBy(-400);
    pager->releaseDrag(-400);
    advance(0.5);
    // Page 1 shows the second card, and for sex 2 that is badge 2, the row read below.
    const ui::WidgetPtr ok = scene::kit::findDescendant(cards[1], "ok");
    ui::testing::tap(*ok);
    const auto* row = common::template_::gamedata::row("badge", 2);
    EXPECT_EQ(alertText(), "确认选择【" + row->text("name") + "】成为您最初的战宠伙伴吗？");
    tapAlert("cancel_btn");
    EXPECT_EQ(role::step(), "badge");
    ui::testing::tap(*ok);
    tapAlert("ok_btn");
    // The confirm locks the button and the pager at once, before any animation, so a second tap
    // cannot choose again during the closing lines.
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(ok->isTouchEnabled());
    EXPECT_FALSE(on("p")->isVisible());
    EXPECT_FALSE(on("Panel/img")->isVisible());
    EXPECT_FALSE(on("badge")->isTouchEnabled());
    advance(0.5);
    // The bubble panel grows and shifts within half a second; its x ends at -640 / 6.5, about
    // -98.5.
    EXPECT_NEAR(on("Panel")->scaleX(), 1.15, 1e-6);
    EXPECT_NEAR(on("Panel")->position().x, -640 / 6.5, 1e-6);
    EXPECT_NEAR(on("Panel")->position().y, -globals::state().Screen.height / 3.5, 1e-6);
    // The first line is already in the state. Three steps of 3 s add the others, and the set has
    // size 4 only if all four differ.
    std::vector<std::string> lines{role::state().textStr};
    for (int i = 0; i < 3; ++i) {
        advance(3);
        lines.push_back(role::state().textStr);
    }
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), 4u);
    EXPECT_EQ(lines[1].rfind("小红", 0), 0u) << lines[1];
    EXPECT_TRUE(sent("createCharacterV2").empty());
    // The clock stands at 9.5 s after the confirm before this step and at 12.5 s after it, so the
    // 12 s wait ends inside it.
    advance(3);
    // Badge 2 and sex 2 give the two equal numbers, nature 4 the last.
    EXPECT_EQ(sent("createCharacterV2"), std::vector<Json>{(Json{2, 2, 4})});
    advance(0.6);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::loading);
}

TEST_F(createrole_badge, aBadgeWithoutItsRowGetsNoPage) {
    // The table must lose the row, and the capture must begin, before the screen opens: the pages
    // are built and the missing row is logged on the way to the badge step.
    installBadgesWithout({2});
    platform::engine::CapturedLines lines;
    openAtBadge(Json{{"isCreateChar", true}, {"name", "阿明"}, {"sex", 2}}, "btnwx");
    EXPECT_TRUE(lines.contains("no badge row for the starter badge\t2"));
    // Without badge 2, page numbers and badge ids drift apart: the second card now shows badge 3.
    ASSERT_EQ(role::cards().size(), 2u);
    EXPECT_EQ(scene::kit::findDescendant(role::cards()[1], "name")->text(),
              common::template_::gamedata::row("badge", 3)->text("name"));
}

using createrole_exit = CreateroleFixture;

TEST_F(createrole_exit, theWaitDiesWithTheScreenAndTheStateIsKept) {
    openAtBadge(Json{{"isCreateChar", true}, {"name", "阿明"}, {"sex", 2}}, "btnnx");
    ui::testing::tap(*scene::kit::findDescendant(role::cards()[0], "ok"));
    tapAlert("ok_btn");
    // Leaves 2 s into the 12 s wait. The 15 s after the change would be enough for the creation to
    // be sent if the wait were still running.
    advance(2);
    scene::sceneManager::change(SceneType::black);
    advance(15);
    EXPECT_EQ(role::root(), nullptr);
    EXPECT_TRUE(sent("createCharacterV2").empty());
    // The nature from the second button and the sex from the record outlive the screen, while the
    // pointer to its input is dropped.
    EXPECT_EQ(role::state().nature, 2);
    EXPECT_EQ(role::state().selectSex, 2);
    EXPECT_FALSE(role::state().textInput);
}

TEST_F(createrole_exit, theSixStarterBadgesAnimationsAreReleasedByTheirRows) {
    // Badge 28's body row is left out of the animation table: it has nothing to release.
    Json table = platform::readJsonOrDiscarded(
        platform::engine::readFile(TAVO_SOURCE_DIR "/res/data/anim.json").value_or(""));
    // An unreadable or malformed table ends the test here instead of failing later in a confusing
    // way.
    ASSERT_TRUE(table.is_object());
    const auto* badge28 = common::template_::gamedata::row("badge", 28);
    ASSERT_TRUE(badge28);
    const std::int64_t dropped = badge28->integer("animId");
    Json rows = Json::array();
    for (const Json& row : table["rows"]) {
        // The first column of a row is its id; only the row that badge 28's animId points to is
        // left out.
        if (row[0].get<std::int64_t>() != dropped) rows.push_back(row);
    }
    table["rows"] = rows;
    // The shortened table goes under the writable update folder, and load() has to run after the
    // write to pick it up.
    ASSERT_TRUE(platform::engine::writeFile(writable + "update/data/anim.json", table.dump()));
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;

    std::vector<std::string> names;
    // Badge 28 is skipped because its row is gone. The other five are registered by hand, so there
    // is something for the exit to release.
    for (int tid : {1, 2, 3, 29, 30}) {
        const auto* badge = common::template_::gamedata::row("badge", tid);
        const auto* anim = common::template_::gamedata::row("anim", badge->integer("animId"));
        ASSERT_TRUE(anim) << tid;
        names.push_back(anim->text("name"));
        scene::tool::loadAnim(names.back());
    }
    openRole();
    // Capture starts after opening and before leaving, so the line about badge 28 must come from
    // the exit.
    platform::engine::CapturedLines lines;
    scene::sceneManager::change(SceneType::black);
    advance(0.6);
    EXPECT_EQ(role::root(), nullptr);
    for (const std::string& name : names) {
        EXPECT_FALSE(platform::engine::armatureRegistry().isRegistered(name)) << name;
    }
    EXPECT_TRUE(lines.contains("no animation row for the starter badge\t28"));
}

using createrole_intro = CreateroleFixture;

TEST_F(createrole_intro, eachTapAfterAMovementPlaysTheNextAndTheEighthLeadsToTheOpening) {
    openRole();
    role::loadAnim();
    ASSERT_TRUE(platform::engine::armatureRegistry().isRegistered("NewAnimation"));
    const ui::WidgetPtr rootWidget = on("");
    ASSERT_TRUE(rootWidget);
    EXPECT_EQ(role::state().currentAnimIndex, 1);
    ui::testing::fire(*rootWidget, ui::TouchEvent::releaseUp);
    EXPECT_EQ(role::state().currentAnimIndex, 1) << "no tap before the movement completes";
    // Index 1 is already playing, so seven taps reach 8. Each waits 1.1 s for the running movement
    // to complete, as an earlier tap is ignored; one further tap after the eighth releases the
    // armature and returns to the sex step.
    for (int k = 2; k <= 8; ++k) {
        advance(1.1);
        ui::testing::fire(*rootWidget, ui::TouchEvent::releaseUp);
        EXPECT_EQ(role::state().currentAnimIndex, k);
    }
    advance(1.1);
    ui::testing::fire(*rootWidget, ui::TouchEvent::releaseUp);
    EXPECT_FALSE(platform::engine::armatureRegistry().isRegistered("NewAnimation"));
    EXPECT_EQ(role::step(), "sex") << "the opening runs again";
}

TEST(createrole_text, spliteTextGivesWholeCharacters) {
    // One, three and four bytes long in UTF-8, each returned as one piece.
    EXPECT_EQ(role::spliteText("a中😀"), (std::vector<std::string>{"a", "中", "😀"}));
    // The first two bytes of a three-byte character: an incomplete sequence comes out byte by byte
    // instead of being dropped or read past its end.
    EXPECT_EQ(role::spliteText("\xE4\xB8"), (std::vector<std::string>{"\xE4", "\xB8"}));
    EXPECT_TRUE(role::spliteText("").empty());
}

}  // namespace
