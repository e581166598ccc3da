// The creation flow with the anchor choice on the fake host and virtual time: the height fit, the
// sex step (the woman chosen first), the name step (prompt, counting, random, the filter's
// answers, the requests out), the anchor step and its labels, the creation and its answer (the
// story overlay, or the login at once when the guides are skipped) and exit.
#include "scene/newCreate2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/deploy.h"
#include "common/template/data/anchorInfo.h"
#include "common/db.h"
#include "logic/setting.h"
#include "platform/engine/fileutils.h"
#include "newCreateFixture.h"
#include "scene/guidePlot.h"
#include "scene/loadingMin.h"

namespace {

using namespace newCreateTest;
namespace two = scene::newCreate2;

// Exactly sixteen characters, the longest name accepted. In UTF-8 they take 48 bytes, so a limit
// counted in bytes instead of characters would refuse this name.
constexpr const char* kSixteen = "一二三四五六七八九十百千万亿兆京";

// Fixture for the three-step creation screen: step 1 chooses the sex, step 2 the name, step 3 the
// anchor. Its helpers bring the screen to a step and reach controls by their path in the layout.
// Time moves only through advance, so each wait in a test stands for an animation or a spinner
// that must run out first.
class NewCreate2Fixture : public NewCreateFixture {
protected:
    void SetUp() override {
        NewCreateFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its databases or settings. The token saved here is the one the login request must carry
        // later.
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
        ASSERT_TRUE(logic::setting::saveSetting("loginToken", "token-5"));
    }
    // The record decides where the screen opens: with isCreateChar false at the sex step, with
    // true at the anchor step.
    void openTwo(const Json& record = Json{{"isCreateChar", false}}) {
        // The record must be in place before create runs, because the screen picks its first step
        // from it.
        data().UserInfo.record = record;
        // On a running scene of the scene manager, where the dialogs and the spinner open.
        scene::sceneManager::change(SceneType::black);
        // Gives the scene change time to finish, so the root taken next belongs to the new scene
        // and not to the one being left.
        advance(0.6);
        parent = scene::sceneManager::runningRoot();
        ASSERT_TRUE(parent);
        ASSERT_TRUE(two::create(parent));
    }
    static ui::WidgetPtr on(std::string_view path) { return two::bound(path); }
    // A failed ASSERT here leaves this helper but not the test that called it, so a missing
    // control is reported with its path and the test's later lines still run.
    static void press(std::string_view path) {
        const ui::WidgetPtr widget = on(path);
        ASSERT_TRUE(widget) << path;
        ui::testing::tap(*widget);
    }
    // Runs the handler whether or not the control shows or takes touches.
    static void fireRelease(std::string_view path) {
        const ui::WidgetPtr widget = on(path);
        ASSERT_TRUE(widget) << path;
        ui::testing::fire(*widget, ui::TouchEvent::releaseUp);
    }
    // Goes through the sex step without touching a figure, so the preselected woman is confirmed.
    // That is why the name requests in these tests carry sex 2.
    void openAtName() {
        openTwo();
        advance(1);
        press("btn_confirm");
        tapAlert("ok_btn");
        advance(1);
        ASSERT_EQ(two::state().currentTag, 2);
    }
    // A record with a started creation skips the first two steps, and the sex comes from the
    // record. The 1.5 s outlast the entrance, after which the create button takes touches.
    void openAtAnchor(int sex = 1) {
        openTwo(Json{{"isCreateChar", true}, {"sex", sex}});
        advance(1.5);
    }
    static std::string fieldLabel() { return on("layout_name/shuru/text")->text(); }
    platform::engine::NodePtr parent;
};

using newCreate2_opening = NewCreate2Fixture;

TEST_F(newCreate2_opening, theLayoutFitsTheScreensHeight) {
    // The numbers are shifts added to each control's y in the layout, which is drawn for a height
    // of 960. At 1136 there are 176 more: the figures and the name move down by half of it, 88,
    // and the create button by all 176. At 900 the missing 60 lift the bottom, name, confirm and
    // anchor controls, while the figures and the create button stay.
    const struct {
        double height;
        double bottom, name, figures, create, confirm, anchors;
    } cases[] = {
        {1136, -88, -88, -88, -176, 0, 0},
        {960, 0, 0, 0, 0, 0, 0},
        {900, 60, 60, 0, 0, 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        restart();
        // The resting places are read from the layout file itself, so moving a control there does
        // not break the test; only the shift is fixed here.
        const Json layout = platform::readJsonOrDiscarded(
            platform::engine::readFile(TAVO_SOURCE_DIR "/res/tavo/newCreate2.json").value_or(""));
        // Walks down one level for each name and returns the y of the last node. A name must exist
        // at its level, since a miss leaves the walk standing on the parent.
        const auto y = [&layout](std::initializer_list<const char*> path) {
            const Json* node = &layout;
            for (const char* name : path) {
                for (const Json& child : (*node)["children"]) {
                    // The inner loop took its list of children when it started, so moving node to
                    // the match does not change what is being looped over.
                    if (child["name"] == name) node = &child;
                }
            }
            return (*node)["position"][1].get<double>();
        };
        // The height has to be set before the screen opens, because the fit is made while opening.
        screen(c.height);
        openTwo();
        EXPECT_DOUBLE_EQ(on("image_bottom")->position().y, y({"image_bottom"}) + c.bottom);
        EXPECT_DOUBLE_EQ(on("layout_name")->position().y, y({"layout_name"}) + c.name);
        EXPECT_DOUBLE_EQ(on("layout_xingbie")->position().y, y({"layout_xingbie"}) + c.figures);
        EXPECT_DOUBLE_EQ(on("btn")->position().y, y({"btn"}) + c.create);
        EXPECT_DOUBLE_EQ(on("btn_confirm")->position().y, y({"btn_confirm"}) + c.confirm);
        EXPECT_DOUBLE_EQ(on("layout_zhubo/zhubo_4")->position().y,
                         y({"layout_zhubo", "zhubo_4"}) + c.anchors);
    }
}

using newCreate2_sex = NewCreate2Fixture;

TEST_F(newCreate2_sex, theFiguresSlideInAndAnUntouchedConfirmAsksAboutTheWoman) {
    openTwo();
    EXPECT_TRUE(on("layout_xingbie")->isVisible());
    EXPECT_FALSE(on("layout_name")->isVisible());
    EXPECT_FALSE(on("btn")->isVisible());
    EXPECT_EQ(on("image_top/image")->texture(), "tavo/qietu/create2/xinText01.png");
    EXPECT_TRUE(two::looksChosen("layout_xingbie/woman"));
    EXPECT_FALSE(two::looksChosen("layout_xingbie/man"));
    // Each figure waits 0.3 s 500 away from its place, then slides back over 0.2 s.
    const double womanStart = on("layout_xingbie/woman")->position().x;
    const double manStart = on("layout_xingbie/man")->position().x;
    // The wait is over but the slide has yet to begin, so the figure is still at its start and
    // confirm takes no touches.
    advance(0.3);
    EXPECT_DOUBLE_EQ(on("layout_xingbie/woman")->position().x, womanStart);
    EXPECT_FALSE(on("btn_confirm")->isTouchEnabled());
    // The woman comes in from the left and the man from the right, so their x values change by
    // +500 and -500.
    advance(0.2);
    EXPECT_NEAR(on("layout_xingbie/woman")->position().x, womanStart + 500, 1e-6);
    EXPECT_NEAR(on("layout_xingbie/man")->position().x, manStart - 500, 1e-6);
    // By 0.9 s after opening confirm has grown to full size, and it takes touches from then on.
    advance(0.4);
    EXPECT_DOUBLE_EQ(on("btn_confirm")->scaleX(), 1);
    EXPECT_TRUE(on("btn_confirm")->isTouchEnabled());
    press("btn_confirm");
    EXPECT_EQ(alertText(), "确认选择女性吗?");
    tapAlert("cancel_btn");
    press("layout_xingbie/man");
    EXPECT_TRUE(two::looksChosen("layout_xingbie/man"));
    EXPECT_FALSE(two::looksChosen("layout_xingbie/woman"));
    press("btn_confirm");
    EXPECT_EQ(alertText(), "确认选择男性吗?");
    tapAlert("cancel_btn");
    EXPECT_EQ(two::state().currentTag, 1) << "返回 keeps the step";
    press("layout_xingbie/woman");
    press("btn_confirm");
    tapAlert("ok_btn");
    EXPECT_EQ(two::state().selectSex, 2);
    // The sex is stored as soon as the question is answered, while the next step is looked for
    // after the figures have had 0.3 s to leave.
    advance(0.3);
    EXPECT_EQ(two::state().currentTag, 2);
    EXPECT_EQ(on("image_top/image")->texture(), "tavo/qietu/create2/xinText02.png");
}

using newCreate2_name = NewCreate2Fixture;

TEST_F(newCreate2_name, thePromptAndAnEmptiedFieldAreRefused) {
    openAtName();
    EXPECT_EQ(fieldLabel(), two::kPrompt);
    ASSERT_TRUE(two::state().textInput);
    EXPECT_FALSE(two::state().textInput->isVisible());
    // The label holds the prompt at this point, and confirm must not take that text for a name.
    press("btn_confirm");
    EXPECT_EQ(alertText(), two::kNoNameText);
    dismiss();
    press("layout_name/shuru");
    EXPECT_TRUE(two::state().isEditing);
    EXPECT_TRUE(two::state().textInput->isVisible());
    // Typing and then clearing takes the field through a real change, so this is a different case
    // from a field that was never opened. Return ends the editing with nothing left in it.
    two::state().textInput->typeText("a");
    two::state().textInput->setText("");
    two::state().textInput->pressReturn();
    EXPECT_FALSE(two::state().isEditing);
    press("btn_confirm");
    EXPECT_EQ(alertText(), two::kNoNameText) << "an emptied field is refused, not filtered";
    EXPECT_EQ(filterRequests(), 0u);
}

TEST_F(newCreate2_name, sixteenCharactersPassAndASeventeenthIsRefusedAndCut) {
    openAtName();
    press("layout_name/shuru");
    // The engine's keyboard stops at 16; a keyboard that does not is checked on confirm.
    two::state().textInput->setMaxLength(0);
    // The seventeenth character makes the name too long by one. Confirm refuses it and cuts both
    // the field and the label back to the first sixteen, so the next confirm can pass without more
    // typing.
    two::state().textInput->typeText(std::string(kSixteen) + "垓");
    press("btn_confirm");
    EXPECT_EQ(alertText(), two::kTooLongText);
    EXPECT_EQ(two::state().textInput->text(), kSixteen);
    EXPECT_EQ(fieldLabel(), kSixteen);
    dismiss();
    EXPECT_EQ(filterRequests(), 0u);
    // The shortened name now goes to the filter and the spinner opens; the press that follows must
    // not send a second request.
    press("btn_confirm");
    EXPECT_TRUE(scene::loadingMin::shown());
    press("btn_confirm");
    EXPECT_EQ(filterRequests(), 1u) << "confirm waits for the filter";
    // The filter gives its verdict as the text "true" or "false", not as a boolean, and errCode 0
    // says that the call itself worked.
    answerFilter(Json{{"errCode", 0}, {"result", "true"}, {"paras", kSixteen}});
    // The request carries the name and then the sex. The inner parentheses keep the macro from
    // splitting its arguments at the comma between the braces.
    EXPECT_EQ(sent("setInitUserNameAndSex"), std::vector<Json>{(Json{kSixteen, 2})});
    press("btn_confirm");
    EXPECT_EQ(filterRequests(), 1u) << "and for the name answer";
    // A refused name unlocks confirm again. The next press starts over at the filter instead of
    // sending the name directly, which brings the count to 2.
    handler::login::onSetInitNameFailed("名字已被使用");
    dismiss();
    advance(5);  // the spinner closes by itself
    press("btn_confirm");
    EXPECT_EQ(filterRequests(), 2u);
}

TEST_F(newCreate2_name, randomAndTheFiltersRefusalsFillTheField) {
    openAtName();
    advance(0.5);
    // The random button writes the drawn name to the field and the label and shows the field in
    // the label's place.
    press("layout_name/shuru/btn");
    const std::string drawn = two::state().textInput->text();
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(fieldLabel(), drawn);
    EXPECT_TRUE(two::state().textInput->isVisible());
    EXPECT_FALSE(on("layout_name/shuru/text")->isVisible());
    EXPECT_FALSE(two::state().isEditing) << "random does not change the flag";
    press("btn_confirm");  // the label's text: the drawn name
    // A refusal may bring a masked text, and that text replaces the name in both places, ready for
    // the player to edit.
    answerFilter(Json{{"errCode", 0}, {"result", "false"}, {"paras", "**"}});
    EXPECT_EQ(alertText(), two::kFilteredText);
    EXPECT_EQ(two::state().textInput->text(), "**");
    EXPECT_EQ(fieldLabel(), "**");
    dismiss();
    advance(5);  // the spinner closes by itself
    press("btn_confirm");
    // This refusal has no text at all, so the name from the previous answer has to survive.
    answerFilter(Json{{"errCode", 0}, {"result", "false"}});
    EXPECT_EQ(fieldLabel(), "**") << "without a text the name stays";
    EXPECT_TRUE(sent("setInitUserNameAndSex").empty());
}

TEST_F(newCreate2_name, aFilterAnswerAsAListGivesItsFirstText) {
    openAtName();
    advance(0.5);
    press("layout_name/shuru/btn");
    press("btn_confirm");
    // A list counts as its first element, for a refusal here and for an acceptance below.
    answerFilter(Json{{"errCode", 0}, {"result", "false"}, {"paras", Json::array({"**"})}});
    EXPECT_EQ(fieldLabel(), "**");
    dismiss();
    advance(5);  // the spinner closes by itself
    press("btn_confirm");
    // What goes out is the text the filter returned, not the name that was drawn, and the second
    // element is ignored.
    answerFilter(Json{{"errCode", 0}, {"result", "true"}, {"paras", Json::array({"阿强", "x"})}});
    EXPECT_EQ(sent("setInitUserNameAndSex"), std::vector<Json>{(Json{"阿强", 2})});
}

using newCreate2_anchor = NewCreate2Fixture;

TEST_F(newCreate2_anchor, aStartedCreationOpensAtTheAnchorsWithTheFirstChosen) {
    openTwo(Json{{"isCreateChar", true}});
    EXPECT_EQ(two::state().currentTag, 3);
    EXPECT_EQ(on("bg")->texture(), "tavo/qietu/create2/zbBg.png");
    EXPECT_FALSE(on("image_top")->isVisible());
    EXPECT_FALSE(on("btn_confirm")->isVisible());
    EXPECT_FALSE(on("layout_zhubo/lab_name")->isVisible());
    EXPECT_TRUE(two::looksChosen("layout_zhubo/zhubo_1"));
    // The button is locked during the entrance: at 0.6 s the picture is fully faded in, and at
    // 0.85 s the button takes touches and the name stands below the picture.
    EXPECT_FALSE(on("btn")->isTouchEnabled());
    advance(0.6);
    EXPECT_DOUBLE_EQ(on("layout_zhubo/middle")->opacity(), 255);
    advance(0.25);
    EXPECT_TRUE(on("btn")->isTouchEnabled());
    EXPECT_EQ(on("layout_zhubo/lab_name")->text(),
              common::template_::data::anchorInfo::anchorName(1));
    EXPECT_EQ(two::state().selectNature, 1);
}

TEST_F(newCreate2_anchor, eachAnchorShowsHerPictureNameHeightWeightAndInfo) {
    openAtAnchor();
    // One number ties everything together: the control's name, the table row, the stored choice
    // and the picture file all use k.
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        press("layout_zhubo/zhubo_" + std::to_string(k));
        // The expected texts come from the table, so this loop checks how they are put together
        // and not the data itself.
        const auto* row = common::template_::data::anchorInfo::anchorOf(k);
        ASSERT_TRUE(row);
        EXPECT_EQ(two::state().selectNature, k);
        EXPECT_EQ(on("layout_zhubo/middle")->texture(),
                  "tavo/qietu/create2/zhuboNpc0" + std::to_string(k) + ".png");
        EXPECT_EQ(on("layout_zhubo/lab_name")->text(), row->text("name"));
        EXPECT_EQ(on("layout_zhubo/lab_info")->text(),
                  "身高" + std::to_string(row->integer("height")) + "CM\n体重" +
                      std::to_string(row->integer("weight")) + "KG\n" + row->text("info"));
        // Choosing one anchor must clear the mark of the one before, so exactly one of the five
        // looks chosen after each press.
        for (int other = 1; other <= 5; ++other) {
            EXPECT_EQ(two::looksChosen("layout_zhubo/zhubo_" + std::to_string(other)),
                      other == k);
        }
    }
    press("layout_zhubo/zhubo_3");
    // The single check with literal text. It pins the units and line breaks, and it has to be
    // updated when row 3 of the table changes.
    EXPECT_EQ(on("layout_zhubo/lab_info")->text(), "身高164CM\n体重47KG\n喜欢跳舞和甜点。");
    support::savePicture(*two::root(), "anchorStep");
}

TEST_F(newCreate2_anchor, theCreateButtonWorksOnlyAtTheAnchorStepAndOnce) {
    openTwo();
    advance(1);
    // The button is hidden at this step, so a tap would not reach it. Firing the handler directly
    // shows that the handler itself looks at the step.
    fireRelease("btn");
    press("btn_confirm");
    tapAlert("ok_btn");
    // Time enough to arrive at the name step, so the second firing covers step 2 as the first one
    // covered step 1.
    advance(0.6);
    fireRelease("btn");
    EXPECT_TRUE(sent("createCharacterV2").empty()) << "nothing outside step 3";
    EXPECT_FALSE(scene::loadingMin::shown());
    restart();
    openAtAnchor(2);
    press("layout_zhubo/zhubo_4");
    press("btn");
    EXPECT_TRUE(scene::loadingMin::shown());
    press("btn");
    // The sex from the record stands first and the chosen anchor last. The second press adds
    // nothing while the first request waits for its answer.
    EXPECT_EQ(sent("createCharacterV2"), std::vector<Json>{(Json{2, 1, 4})});
    handler::login::onCreateCharFailed("创建失败");
    dismiss();
    advance(5);  // the spinner closes by itself
    press("btn");
    EXPECT_EQ(sent("createCharacterV2").size(), 2u) << "a refusal frees it";
}

TEST_F(newCreate2_anchor, theAnswerHidesTheScreenThenTheStoryOrTheLoginAtOnce) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        restart();
        // The flag is set before the run that depends on it; it decides whether the answer leads
        // to the story or straight to the login.
        deploy::state().skipAllGuide = skip;
        openAtAnchor();
        press("layout_zhubo/zhubo_2");
        press("btn");
        logic::event::pushEvent("ON_CREATECHAR_SUCCEED");
        EXPECT_FALSE(on("btn")->isTouchEnabled());
        // The anchors shrink first, and their panel stays visible until they are gone. By 0.75 s
        // the panel and the background are hidden too, and what follows has started.
        advance(0.3);
        EXPECT_DOUBLE_EQ(on("layout_zhubo/zhubo_5")->scaleX(), 0);
        EXPECT_TRUE(on("layout_zhubo")->isVisible());
        EXPECT_TRUE(sent("loginWithToken").empty());
        advance(0.45);
        EXPECT_FALSE(on("layout_zhubo")->isVisible());
        EXPECT_FALSE(on("bg")->isVisible());
        if (skip) {
            // With the guides skipped the login goes out at once, with the token the fixture saved
            // as its one argument.
            EXPECT_EQ(sent("loginWithToken"), std::vector<Json>{Json{"token-5"}});
            EXPECT_FALSE(scene::guidePlot::root());
        } else {
            EXPECT_TRUE(sent("loginWithToken").empty()) << "the story's end sends it";
            ASSERT_TRUE(scene::guidePlot::root());
            // The story receives the chosen anchor both by name and by id, so the two must belong
            // to the same row.
            EXPECT_EQ(scene::guidePlot::selectName(),
                      common::template_::data::anchorInfo::anchorName(2));
            EXPECT_EQ(scene::guidePlot::selectId(), 2);
        }
    }
    // The flag is global, so it is put back for the tests that run after this one.
    deploy::state().skipAllGuide = false;
}

using newCreate2_exit = NewCreate2Fixture;

TEST_F(newCreate2_exit, exitResetsTheStateAndNothingRunsAfterIt) {
    openAtAnchor(1);
    press("layout_zhubo/zhubo_5");
    press("btn");
    // Leaves while the creation request is still unanswered, which is the case where a late answer
    // could do harm.
    two::exit();
    EXPECT_EQ(two::root(), nullptr);
    // The record had set sex 1 and the test chose anchor 5, so finding 2 and 1 here shows a real
    // reset to the starting values and not values that were never touched.
    EXPECT_EQ(two::state().selectSex, 2);
    EXPECT_EQ(two::state().selectNature, 1);
    EXPECT_EQ(two::state().currentTag, 1);
    EXPECT_FALSE(two::state().isEditing);
    EXPECT_FALSE(two::state().textInput);
    // The answer arrives after the exit. No listener of the closed screen may react, neither by
    // logging in nor by opening the story.
    logic::event::pushEvent("ON_CREATECHAR_SUCCEED");
    advance(2);
    EXPECT_TRUE(sent("loginWithToken").empty());
    EXPECT_FALSE(scene::guidePlot::root());
    // These two work on plain lists and need no open screen, so they can be checked after the
    // exit.
    EXPECT_EQ(two::getCount({Json(1), Json("a")}), 2u);
    EXPECT_TRUE(two::notExist(Json(3), {Json(1), Json(2)}));
    EXPECT_FALSE(two::notExist(Json(2), {Json(1), Json(2)}));
}

}  // namespace
