// The character creation screen on the fake host and virtual time: the opening animation, the sex
// step with its confirmation, the name step (counting, random, the word filter's answers, the
// requests out), the creation request and its answer, the record of template id 0, the refused
// creation sent again, and the back key. Taps go through the touch helpers; what is checked is
// the tree, the messages sent, the tutorial reports and the dialogs.
#include "newCreateFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace newCreateTest;

// Sixteen characters of three UTF-8 bytes, 48 bytes in all, so a limit that counted bytes would
// refuse a name that just fits. Appending one more character gives the seventeen used by the
// cutting cases.
constexpr const char* kSixteen = "一二三四五六七八九十百千万亿兆京";

// ---- counting -----------------------------------------------------------------------------------

TEST(newCreate_count, charactersAreCodePointsAndCutsKeepThemWhole) {
    // The last column is the expected count in code points. A whole sequence counts once whatever
    // its length: "é😀中a" is 2 + 4 + 3 + 1 bytes and counts 4. Bytes that form no whole sequence
    // count one apiece, so a truncated three-byte character of two bytes gives 2 and a truncated
    // emoji of three bytes gives 3.
    const struct {
        std::string text;
        std::size_t count;
    } cases[] = {
        {"ab中", 3},         {kSixteen, 16},  {"é", 1}, {"😀", 1},
        {"a\xE4", 2},        {"\x80\x80", 2}, {"", 0},  {"\xE4\xB8", 2},
        {"\xF0\x9F\x98", 3}, {"é😀中a", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(create::countCharacters(c.text), c.count) << c.text;
    EXPECT_EQ(create::cutCharacters(std::string(kSixteen) + "垓", 16), kSixteen);
    // Three places take 2 + 4 + 3 bytes here, so the cut falls at byte 9, on a character boundary.
    EXPECT_EQ(create::cutCharacters("é😀中a", 3), "é😀中");
    EXPECT_EQ(create::cutCharacters("ab", 16), "ab");
    // Cutting uses the same rule as counting: the stray bytes take a place apiece, so two places
    // hold the letter and the first stray byte.
    EXPECT_EQ(create::cutCharacters("a\xE4\xB8", 2), "a\xE4");
}

// ---- the opening --------------------------------------------------------------------------------

using newCreate_opening = NewCreateFixture;

// Times from the opening: the mask slides from 0.1 to 0.2 s, the frame grows from 0.2 to 0.4 s,
// the flash starts at 0.4 s and the sex step opens at 0.5 s. The advances add up along this line,
// so changing one shifts the checks after it.
TEST_F(newCreate_opening, theMaskFrameAndFlashPlayInTheirTimesThenTheSexStepOpens) {
    open();
    ASSERT_TRUE(create::root());
    const ui::WidgetPtr center = at("center");
    const ui::WidgetPtr mask = at("zhezhao_panel/zhezhao");
    const ui::WidgetPtr flash = at("center/flash");
    // The state before time runs: the frame is hidden and already shrunk to 0.1, the title strip
    // is closed, and the sex panel waits at the parked position until its step begins.
    EXPECT_FALSE(center->isVisible());
    EXPECT_DOUBLE_EQ(center->scaleX(), 0.1);
    EXPECT_EQ(at("zhezhao_panel/head_panel")->opacity(), 0);
    EXPECT_DOUBLE_EQ(at("sex")->position().x, create::kParkedX);
    EXPECT_DOUBLE_EQ(at("center/title_panel")->contentSize().height, 0);
    EXPECT_EQ(steps(), std::vector<int>{3}) << "a new account reports step 3 at once";
    // Read before the first advance, so that the wait is checked against the mask's real starting
    // place and not a fixed number.
    const double maskStart = mask->position().y;

    advance(0.1);
    EXPECT_DOUBLE_EQ(mask->position().y, maskStart) << "the mask waits 0.1 s";
    advance(0.1);
    EXPECT_NEAR(mask->position().y, 200, 1e-6) << "and slides to the panel's height in 0.1 s";
    EXPECT_TRUE(center->isVisible());
    advance(0.1);
    // Halfway through the growth the exact scale depends on the easing, so just the bounds are
    // checked.
    EXPECT_GT(center->scaleX(), 0.1);
    EXPECT_LT(center->scaleX(), 1);
    advance(0.1);
    EXPECT_NEAR(center->scaleX(), 1, 1e-6) << "the frame grows over 0.2 s";
    EXPECT_EQ(create::state().step, "opening");
    advance(0.1);
    EXPECT_EQ(create::state().step, "sex") << "the step follows 0.1 s after the flash starts";
    // The flash began 0.1 s before the step opened, so 0.1 + 0.7 completes its 0.8 s fade. The
    // next two advances are a full fade apiece and show that it repeats.
    advance(0.7);
    EXPECT_NEAR(flash->opacity(), 255, 1e-6) << "the flash fades in over 0.8 s";
    advance(0.8);
    EXPECT_NEAR(flash->opacity(), 0, 1e-6) << "and out over 0.8 s";
    advance(0.8);
    EXPECT_NEAR(flash->opacity(), 255, 1e-6) << "and again";
}

TEST_F(newCreate_opening, theSexStepPlacesItsPanelOpensTheTitleAndPopsTheFiguresIn) {
    open();
    advance(0.5);
    ASSERT_EQ(create::state().step, "sex");
    // Moving the panel from its parked position to 27 is what brings the step into view.
    EXPECT_DOUBLE_EQ(at("sex")->position().x, 20 + 7) << "at the frame's anchor + 7";
    EXPECT_EQ(texture("center/title_panel/title"), "create/text01.png");
    // The title opens 5 a frame to 45.
    std::vector<double> heights;
    // Ten frames are sampled although nine reach 45 (9 x 5); the tenth shows that the height stops
    // there.
    for (int i = 0; i < 10; ++i) {
        frames(1);
        heights.push_back(at("center/title_panel")->contentSize().height);
    }
    EXPECT_EQ(heights, (std::vector<double>{5, 10, 15, 20, 25, 30, 35, 40, 45, 45}));
    // The panel stands in the frame below the open strip, not over it.
    const platform::engine::Rect panel = at("sex")->worldBounds();
    // Measured once the strip has its full height, because a strip still opening would cover less.
    // y grows upwards, so y + height is the panel's top and the strip's y is its lower edge.
    const platform::engine::Rect strip = at("center/title_panel")->worldBounds();
    EXPECT_LE(panel.y + panel.height, strip.y) << "the panel's top runs into the title strip";
    EXPECT_GE(panel.y, at("center")->worldBounds().y) << "the panel's foot leaves the frame";
    // The ten frames above are too short for the figure's pop-in, and touches stay off until it
    // ends, so that a half-grown figure cannot be chosen.
    EXPECT_FALSE(at("sex/nv/nv_1")->isTouchEnabled()) << "until nv has popped in";
    advance(0.4);
    EXPECT_NEAR(at("sex/nan")->scaleX(), 1, 1e-6);
    EXPECT_NEAR(at("sex/nv")->scaleX(), 1, 1e-6);
    for (const char* path : {"sex/nan/nan_1", "sex/nan/nan_3", "sex/nv/nv_2"})
        EXPECT_TRUE(at(path)->isTouchEnabled()) << path;
    support::savePicture(*scene::sceneManager::runningRoot(), "newCreate-sexStep");
}

TEST_F(newCreate_opening, aTallScreenRaisesTheFrameAndTheHeadPanel) {
    // The size is set before the screen opens, so the layout is made for it. The frame goes from
    // 180 to 268 and the head panel rises by the same 88, while the name panel is centred at 568.
    screen(1136);
    open();
    EXPECT_DOUBLE_EQ(at("center")->position().y, 180 + 88);
    EXPECT_DOUBLE_EQ(at("zhezhao_panel/head_panel")->position().y, 88);
    EXPECT_DOUBLE_EQ(at("name")->position().y, 1136 / 2.0);
}

// ---- the sex step -------------------------------------------------------------------------------

using newCreate_sex = NewCreateFixture;

// The mark and selectSex change at the tap, before the dialog is answered. Cancelling therefore
// keeps the new mark, and OK just confirms what is already stored. In the pictures 02 is the
// marked figure and 01 the unmarked one.
TEST_F(newCreate_sex, aChoiceIsAskedBackKeepsTheMarkAndTheLaterChoiceWins) {
    openAtSexStep();
    tap("sex/nv/nv_3");
    EXPECT_EQ(alertText(), "确认选择女性吗?");
    EXPECT_EQ(texture("sex/nv"), "create/nv02.png");
    EXPECT_EQ(texture("sex/nan"), "create/nan01.png");
    tapAlert("cancel_btn");
    EXPECT_FALSE(alertOpen());
    EXPECT_EQ(create::state().step, "sex");
    EXPECT_EQ(texture("sex/nv"), "create/nv02.png") << "返回 keeps the mark";
    EXPECT_EQ(create::state().selectSex, 2);

    tap("sex/nan/nan_2");
    EXPECT_EQ(alertText(), "确认选择男性吗?");
    EXPECT_EQ(texture("sex/nan"), "create/nan02.png");
    EXPECT_EQ(texture("sex/nv"), "create/nv01.png");
    tapAlert("cancel_btn");
    // The last cancelled choice was male, so ending with 2 shows that the newest tap replaced it.
    tap("sex/nv/nv_1");
    tapAlert("ok_btn");
    EXPECT_EQ(create::state().selectSex, 2);
    EXPECT_FALSE(at("sex/nv/nv_1")->isTouchEnabled()) << "the leaving step takes no touches";
    // The figures leave one after the other: nv is gone at 0.3 s while nan, started 0.1 s later,
    // still shows. The panel is parked and the name step begins when the second one is done, at
    // 0.4 s.
    advance(0.3);
    EXPECT_NEAR(at("sex/nv")->scaleX(), 0, 1e-6) << "nv pops out at once, in 0.3 s";
    EXPECT_GT(at("sex/nan")->scaleX(), 0) << "nan after 0.1 s";
    advance(0.1);
    EXPECT_DOUBLE_EQ(at("sex")->position().x, create::kParkedX);
    EXPECT_DOUBLE_EQ(at("sex")->position().y, 0);
    EXPECT_EQ(create::state().step, "name");
    EXPECT_EQ(texture("center/title_panel/title"), "create/text02.png");
}

// ---- the name step ------------------------------------------------------------------------------

using newCreate_name = NewCreateFixture;

// Two widgets share the name field: a label that shows the prompt or the name, and an edit box
// that is hidden until the field is tapped. The checks follow the hand-over from one to the other.
TEST_F(newCreate_name, theFieldAndTheInputStartAsTheirSpecsSay) {
    openAtNameStep();
    ASSERT_TRUE(input());
    EXPECT_FALSE(input()->isVisible());
    EXPECT_EQ(input()->contentSize().width, 300);
    EXPECT_EQ(input()->contentSize().height, 40);
    EXPECT_EQ(input()->maxLength(), 16);
    EXPECT_EQ(input()->fontSize(), 15);
    EXPECT_EQ(input()->placeholder(), create::kPrompt);
    EXPECT_EQ(input()->returnType(), ui::KeyboardReturnType::done);
    EXPECT_EQ(labelText(), create::kPrompt);
    // The random and confirm buttons take touches after their pop-in, which is why the other name
    // tests also advance 0.3 s before tapping them.
    advance(0.3);
    for (const char* path : {"name/random/random_1", "name/sure/sure_4"})
        EXPECT_TRUE(at(path)->isTouchEnabled()) << path;
    typeName("小明");
    EXPECT_TRUE(input()->isVisible());
    EXPECT_FALSE(at("name/text_input/text")->isVisible());
    // The label follows the typed text even while it is hidden, so it is right when editing ends
    // and it shows again.
    EXPECT_EQ(labelText(), "小明");
    support::savePicture(*scene::sceneManager::runningRoot(), "newCreate-nameStep");
}

TEST_F(newCreate_name, anUntouchedOrEmptiedNameIsRefused) {
    openAtNameStep();
    advance(0.3);
    // The label shows the prompt at this point; confirm must not take that text for a name.
    tap("name/sure/sure_2");
    EXPECT_EQ(alertText(), create::kNoNameText);
    dismiss();
    // An edit that leaves nothing still clears the prompt, so the second refusal comes from an
    // empty field and not from an untouched one.
    typeName("");
    input()->endEditing();
    EXPECT_EQ(input()->placeholder(), "") << "the prompt is gone for good";
    EXPECT_TRUE(at("name/text_input/text")->isVisible());
    tap("name/sure/sure_1");
    EXPECT_EQ(alertText(), create::kNoNameText);
    // Both refusals are made on the screen itself, before the word filter is asked.
    EXPECT_EQ(filterRequests(), 0u);
}

TEST_F(newCreate_name, namesAreCountedByCharactersAndASeventeenthIsRefusedAndCut) {
    openAtNameStep();
    advance(0.3);
    // The engine's keyboard stops at 16; a keyboard that does not is checked on confirm.
    input()->setMaxLength(0);
    const struct {
        std::string typed;
        bool passes;
    } cases[] = {
        {"ab中", true}, {kSixteen, true}, {"é😀", true}, {std::string(kSixteen) + "垓", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The cases share one open screen, so the text of the previous case is cleared first.
        input()->setText("");
        typeName(c.typed);
        // The host keeps the requests of the earlier cases, so the count is compared with the one
        // before the tap.
        const std::size_t before = filterRequests();
        tap("name/sure/sure_3");
        if (c.passes) {
            EXPECT_EQ(filterRequests(), before + 1);
            EXPECT_FALSE(alertOpen());
            // The request has to be answered, since confirm does nothing while one is out. The
            // answer is a refusal on purpose: a pass would send the name to the game server and
            // keep the step waiting for that reply.
            answerFilter(Json{{"errCode", 0}, {"result", "false"}, {"paras", c.typed}});
            dismiss();
        } else {
            EXPECT_EQ(filterRequests(), before);
            EXPECT_EQ(alertText(), create::kTooLongText);
            // The refusal also shortens the field: seventeen characters become the first sixteen,
            // ready to be confirmed again.
            EXPECT_EQ(input()->text(), kSixteen) << "cut to sixteen whole";
            dismiss();
        }
    }
}

TEST_F(newCreate_name, theReturnKeyCutsALongNameAndSaysSo) {
    openAtNameStep();
    input()->setMaxLength(0);
    typeName(std::string(kSixteen) + "垓");
    // Return is a separate path from confirm, with its own dialog text. It cuts the name in both
    // the edit box and the label, which must agree.
    input()->pressReturn();
    EXPECT_EQ(alertText(), create::kTooLongOnReturnText);
    EXPECT_EQ(input()->text(), kSixteen);
    EXPECT_EQ(labelText(), kSixteen);
}

TEST_F(newCreate_name, randomReplacesTypedTextInTheInputAndTheLabel) {
    openAtNameStep(2);
    advance(0.3);
    typeName("小红");
    tap("name/random/random_2");
    EXPECT_EQ(texture("name/random"), "create/suiji01.png");
    const std::string drawn = input()->text();
    EXPECT_NE(drawn, "小红");
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(labelText(), drawn);
    // A drawn name counts as an entered one, as if the player had typed it.
    EXPECT_TRUE(create::state().isEditing);
    // Pressing shows the pressed picture until the release.
    ui::testing::press(*at("name/random/random_1"));
    EXPECT_EQ(texture("name/random"), "create/suiji02.png");
    ui::testing::release();
    EXPECT_EQ(texture("name/random"), "create/suiji01.png");
}

// One screen goes through the filter's answers in turn: refused with a text, refused without one,
// failed, passed without a text, and passed with one. The first four must leave the step usable,
// because the next case confirms again. result is the string "true" or "false", not a boolean.
TEST_F(newCreate_name, theFiltersAnswersDecideWhatIsSent) {
    openAtNameStep(2);
    advance(0.3);
    typeName("坏名字");
    tap("name/sure/sure_1");
    // The name travels percent-encoded as UTF-8; the three bytes E5 9D 8F are its first character.
    EXPECT_NE(filterAsked().find("paras=%E5%9D%8F"), std::string::npos) << filterAsked();
    // A refusal: the dialog, and the filter's text in the field.
    answerFilter(Json{{"errCode", 0}, {"result", "false"}, {"paras", "***"}});
    EXPECT_EQ(alertText(), create::kFilteredText);
    EXPECT_EQ(input()->text(), "***");
    EXPECT_EQ(labelText(), "***");
    dismiss();
    // A refusal without a text keeps what was typed.
    input()->setText("");
    typeName("好名字");
    tap("name/sure/sure_1");
    answerFilter(Json{{"errCode", 0}, {"result", "false"}});
    EXPECT_EQ(alertText(), create::kFilteredText);
    EXPECT_EQ(input()->text(), "好名字");
    dismiss();
    // A failed reply shows its message.
    tap("name/sure/sure_1");
    answerFilter(Json{{"errCode", 5}, {"errMsg", "服务繁忙"}});
    EXPECT_EQ(alertText(), "服务繁忙");
    dismiss();
    // "true" without a text sends nothing.
    {
        // The lines are captured just for this block, so the message found must come from this
        // answer.
        platform::engine::CapturedLines lines;
        tap("name/sure/sure_1");
        answerFilter(Json{{"errCode", 0}, {"result", "true"}});
        EXPECT_TRUE(lines.contains("without its text; not sent"));
    }
    // Checked after the four answers that must send nothing, before the one that does.
    EXPECT_TRUE(sent("setInitUserNameAndSex").empty());
    // A pass sends the filter's text, not the typed one, with the sex.
    tap("name/sure/sure_1");
    answerFilter(Json{{"errCode", 0}, {"result", "true"}, {"paras", "好名"}});
    ASSERT_EQ(sent("setInitUserNameAndSex").size(), 1u);
    // The parameters are the name and then the sex. The extra parentheses keep the comma inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(sent("setInitUserNameAndSex")[0], (Json{"好名", 2}));
    EXPECT_EQ(input()->text(), "好名字") << "the field is not changed";
}

// The filter's text may come as a plain string or as a list, and both a refusal and a pass must
// read either form.
TEST_F(newCreate_name, aFilterAnswerAsAListGivesItsFirstText) {
    openAtNameStep(2);
    advance(0.3);
    typeName("坏名字");
    tap("name/sure/sure_1");
    answerFilter(Json{{"errCode", 0}, {"result", "false"}, {"paras", Json::array({"***"})}});
    EXPECT_EQ(input()->text(), "***");
    dismiss();
    tap("name/sure/sure_1");
    // The 3 after the text is ignored: the request carries the 2 chosen in the sex step.
    answerFilter(Json{{"errCode", 0}, {"result", "true"}, {"paras", Json::array({"好名", 3})}});
    EXPECT_EQ(sent("setInitUserNameAndSex"), std::vector<Json>{(Json{"好名", 2})});
}

// One wait covers two requests in a row, first the filter's and then the game server's. A tap
// during either is dropped and not queued, so the counts stay at 1 until the refusal ends the
// wait.
TEST_F(newCreate_name, confirmAndRandomWaitWhileARequestIsOut) {
    openAtNameStep();
    advance(0.3);
    typeName("阿强");
    tap("name/sure/sure_1");
    tap("name/sure/sure_2");
    tap("name/random/random_1");
    EXPECT_EQ(filterRequests(), 1u);
    EXPECT_EQ(input()->text(), "阿强");
    answerFilter(Json{{"errCode", 0}, {"result", "true"}, {"paras", "阿强"}});
    tap("name/sure/sure_1");
    EXPECT_EQ(filterRequests(), 1u) << "the name request is out";
    // A refused name frees the step for another try.
    handler::login::onSetInitNameFailed("名字已被使用");
    dismiss();
    tap("name/sure/sure_1");
    EXPECT_EQ(filterRequests(), 2u);
}

// A name answer that cannot be read, or none within the request limit: a box, and confirm and
// random work again. A name answer that comes after the box is taken in full.
TEST_F(newCreate_name, anUnreadableOrMissingNameAnswerGivesABoxAndFreesTheStep) {
    const struct {
        const char* name;
        bool unreadable;  // else no answer in the limit
        const char* box;
        bool late;        // the answer comes after the box
    } cases[] = {
        {"a character that is no record", true, scene::kit::kBadAnswerText, false},
        {"no answer in the limit", false, scene::kit::kNoAnswerText, false},
        {"the answer after the box", false, scene::kit::kNoAnswerText, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh; the exact counts below, 1 name message and 2 filter requests,
        // would not hold if the messages of the earlier cases were still there.
        restart();
        openAtNameStep();
        advance(0.3);
        typeName("阿强");
        tap("name/sure/sure_1");
        answerFilter(Json{{"errCode", 0}, {"result", "true"}, {"paras", "阿强"}});
        ASSERT_EQ(sent("setInitUserNameAndSex").size(), 1u);
        tap("name/random/random_1");
        EXPECT_EQ(input()->text(), "阿强") << "random waits for the answer";
        if (c.unreadable) {
            handler::login::onSetInitNameSucceed("not a record");
        } else {
            // The two advances stop 0.1 s short of the limit and then 0.1 s past it, which places
            // the dialog at the limit without depending on the exact frame.
            advance(scene::kit::kRequestLimit - 0.1);
            EXPECT_FALSE(alertOpen()) << "nothing before the limit";
            advance(0.2);
        }
        EXPECT_EQ(alertText(), c.box);
        dismiss();
        if (c.late) {
            // The limit frees the step but does not cancel the request, so a late success still
            // moves the screen on to the creation.
            handler::login::onSetInitNameSucceed(Json{{"id", 9001}, {"name", "阿强"}, {"sex", 1}});
            advance(0.45);
            EXPECT_EQ(sent("createCharacterV2").size(), 1u) << "the step left and the creation went";
            // The name step has left the screen, so there are no buttons to try again.
            continue;
        }
        // Drawing a name first proves random is free and also leaves a name in the field for
        // confirm to send.
        tap("name/random/random_1");
        EXPECT_NE(input()->text(), "阿强") << "random works again";
        tap("name/sure/sure_1");
        EXPECT_EQ(filterRequests(), 2u) << "confirm works again";
    }
}

// ---- the creation -------------------------------------------------------------------------------

using newCreate_creation = NewCreateFixture;

TEST_F(newCreate_creation, theNamedCharacterIsCreatedWithTheRecordsSexAndTheFlashLeadsToTheIntro) {
    platform::host::setPlatformName("Android");
    openAtNameStep(2);
    advance(0.3);
    typeName("小红");
    tap("name/sure/sure_1");
    answerFilter(Json{{"errCode", 0}, {"result", "true"}, {"paras", "小红"}});
    // The server's record says female; it decides the creation's sex.
    handler::login::onSetInitNameSucceed(Json{{"id", 9001}, {"name", "小红"}, {"sex", 2}});
    EXPECT_TRUE(sent("createCharacterV2").empty()) << "after the name step has left";
    // Long enough for the name step to pop out and be parked, which comes before the creation
    // request.
    advance(0.45);
    EXPECT_DOUBLE_EQ(at("name")->position().x, create::kParkedX);
    // The first parameter is the sex.
    EXPECT_EQ(sent("createCharacterV2"), std::vector<Json>{(Json{2, 1, 1})});
    // Step 3 was reported at the opening and step 4 goes with the creation request; step 5 follows
    // on the success event below. The newest request carries the id from the server's record.
    EXPECT_EQ(steps(), (std::vector<int>{3, 4}));
    EXPECT_NE(host().httpRequests.back().url.find("charid=9001"), std::string::npos);

    // Drops the earlier bridge calls, so those found below were made after the creation succeeded.
    platform::host::clearBridgeCalls();
    logic::event::pushEvent("ON_CREATECHAR_SUCCEED");
    EXPECT_EQ(steps(), (std::vector<int>{3, 4, 5}));
    const ui::WidgetPtr light = at("light");
    EXPECT_DOUBLE_EQ(light->scaleX(), 0);
    // The light grows from 0 to about 2 in the first quarter second, and the scene changes after
    // that. The tolerance is wide because the check falls near the end of the growth.
    advance(0.25);
    EXPECT_NEAR(light->scaleX(), 2, 0.1);
    advance(0.3);
    EXPECT_EQ(scene::sceneManager::currentScene(), SceneType::newGuide);
    std::vector<std::string> calls;
    for (const auto& call : platform::host::bridgeCalls()) calls.push_back(call.methodName);
    // Looked up by name, so neither their order nor other calls in between matter.
    for (const char* expected : {"umengUserLevel", "umengUserInfo", "setVideoSize"}) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected;
    }
    for (const auto& call : platform::host::bridgeCalls()) {
        if (call.methodName == "setVideoSize") {
            EXPECT_EQ(call.args, (Json{"0", "40", "640", "480"}));
        }
    }
}

// The character exists but has template id 0, so the creation alone is left to do. The sex comes
// from the record, and the second case, which has none, falls back to 1.
TEST_F(newCreate_creation, aRecordOfTemplateZeroSkipsTheSexAndNameSteps) {
    const struct {
        Json record;
        int sex;
    } cases[] = {
        {{{"isCreateChar", true}, {"id", 77}, {"tid", 0}, {"sex", 2}}, 2},
        {{{"isCreateChar", true}, {"id", 78}, {"tid", 0}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        restart();
        open(c.record);
        // The request goes out at about 0.5 s, where a new account would get the sex step: nothing
        // at 0.45 s, sent by 0.55 s. The opening plays in full either way.
        advance(0.45);
        EXPECT_TRUE(sent("createCharacterV2").empty());
        advance(0.1);
        EXPECT_EQ(sent("createCharacterV2"), std::vector<Json>{(Json{c.sex, 1, 1})});
        EXPECT_EQ(steps(), std::vector<int>{4}) << "no step 3";
        EXPECT_DOUBLE_EQ(at("sex")->position().x, create::kParkedX);
        EXPECT_EQ(create::state().step, "creating");
    }
}

TEST_F(newCreate_creation, aRefusedCreationIsSentAgainByATapOnTheFrame) {
    open(Json{{"isCreateChar", true}, {"id", 77}, {"tid", 0}, {"sex", 1}});
    advance(0.6);
    ASSERT_EQ(sent("createCharacterV2").size(), 1u);
    // The frame can be tapped at any time, but it sends again just when a refusal has armed it.
    // The second tap after the refusal shows that the first one used it up.
    tap("center");
    EXPECT_EQ(sent("createCharacterV2").size(), 1u) << "nothing to retry yet";
    handler::login::onCreateCharFailed("创建失败");
    EXPECT_EQ(alertText(), "创建失败");
    dismiss();
    tap("center");
    EXPECT_EQ(sent("createCharacterV2").size(), 2u);
    tap("center");
    EXPECT_EQ(sent("createCharacterV2").size(), 2u) << "once per refusal";
}

// ---- the back key -------------------------------------------------------------------------------

using newCreate_back = NewCreateFixture;

TEST_F(newCreate_back, theBackKeyQuitsOrClosesAnOpenDialog) {
    platform::host::setPlatformName("Android");
    // Puts an entry on the back stack beforehand, so that finding it empty shows the screen
    // cleared it.
    scene::backList::setBackScene(scene::kit::onRelease([] {}));
    openAtSexStep();
    EXPECT_TRUE(scene::backList::_list().empty()) << "the stack is cleared";
    tap("sex/nan/nan_1");
    ASSERT_TRUE(alertOpen());
    // Cleared here so that the search for OnExit covers the first back press alone.
    platform::host::clearBridgeCalls();
    scene::backList::goBackScene();
    frames(2);
    EXPECT_FALSE(alertOpen()) << "the dialog closes as its 返回 would";
    EXPECT_EQ(create::state().step, "sex");
    for (const auto& call : platform::host::bridgeCalls()) EXPECT_NE(call.methodName, "OnExit");
    // With no dialog left to close, the same key now quits, seen as an OnExit call on the bridge.
    scene::backList::goBackScene();
    bool quit = false;
    for (const auto& call : platform::host::bridgeCalls())
        quit = quit || call.methodName == "OnExit";
    EXPECT_TRUE(quit);
}

}  // namespace
