// The system settings inside the settings menu: the volume sliders and the music they start and
// stop, the notification switches as the server's record gives them and as they are sent back,
// the screen-lock option, and the button that skips the guides.
#include "scene/sysetting.h"

#include <gtest/gtest.h>

#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "platform/engine/console.h"
#include "settingFixture.h"
#include "support/pictures.h"

namespace {

using namespace settingtest;
namespace sys = scene::sysetting;

// Fixture for the settings screen as the player reaches it: openSettings builds the menu first and
// then the settings as the menu's child, a test reads and works sys::state(), and closeSettings
// leaves through the same onBack as the back button. Opening and closing may alternate within a
// test, which is how saved values are shown to come back.
class sysetting_screen : public SettingScreens {
protected:
    // The ASSERT_ macros leave the function they stand in with a plain return, so helpers that use
    // them must return void.
    void openSettings() {
        openMenu();
        menu::createSubWidget(menu::widgetID("sysetting"));
        advance(kEntrance);
        ASSERT_TRUE(sys::state().this_);
    }
    // Releases the finger on the slider at the share of its length (0 to 1).
    static void slideTo(const std::shared_ptr<ui::Slider>& slider, double share) {
        ASSERT_TRUE(slider);
        const auto bounds = slider->worldBounds();
        // The share runs along the width at half the height: with x 100 and width 200, a share of
        // 0.25 presses at x 150.
        const platform::engine::Vec2 point{bounds.x + bounds.width * share,
                                           bounds.y + bounds.height / 2};
        // The press must land on this very slider; another widget lying over that point would be
        // returned instead and fail here.
        ASSERT_EQ(ui::testing::press(point), slider.get());
        ui::testing::release(point);
    }
    // The result follows the order of the rows, not the type numbers. The types sent are 0, 2, 3
    // and 4, so position 1 is type 2.
    static std::vector<bool> switchesShown() {
        std::vector<bool> on;
        for (const sys::SwitchRow& row : sys::state().switches) on.push_back(row.box->isSelected());
        return on;
    }
    void closeSettings() {
        sys::onBack();
        // Time has to pass after onBack before the result is looked at or the settings are opened
        // again.
        advance(2 * kEntrance);
    }
};

TEST_F(sysetting_screen, musicSilencedAtOpeningStartsOnceOnARaiseAndStopsAtZero) {
    // The running volume and the saved one are both set to 0 before opening, so the two agree when
    // the slider is built.
    deploy::state().musicVolume = 0;
    logic::setting::saveSetting("musicVolume", 0);
    openSettings();
    EXPECT_TRUE(sys::state().MusicOnce);
    EXPECT_EQ(sys::state().musicSlider->percent(), 0);
    support::savePicture(*scene::sceneManager::scene(), "systemSettings");

    struct Step {
        double share;
        int musicStarts;  // playMusic calls so far
        bool playing;
    };
    // 0.5 starts the music. 0.8 finds it playing, so the count stays 1. 0 stops it without a
    // further start, and 0.3 has to start it anew, which makes 2.
    const Step steps[] = {{0.5, 1, true}, {0.8, 1, true}, {0, 1, false}, {0.3, 2, true}};
    int releases = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.share);
        slideTo(sys::state().musicSlider, step.share);
        ++releases;
        EXPECT_EQ(audioCalls("playMusic bgm_01.mp3 loop"), step.musicStarts);
        EXPECT_EQ(platform::engine::audio::player().musicPlaying, step.playing);
        EXPECT_EQ(audioCalls("playEffect button_01"), releases) << "one per release";
        // The slider may rest on a fraction of a percent, but whole percents are stored: 30.7
        // floors to 30 and is kept as 0.3. The expected share is worked out the same way, so exact
        // comparison holds.
        const double share = std::floor(sys::state().musicSlider->percent()) / 100;
        EXPECT_EQ(deploy::state().musicVolume, share);
        EXPECT_EQ(logic::setting::value("musicVolume"), logic::setting::settingText(share));
        EXPECT_DOUBLE_EQ(platform::engine::audio::player().musicVolume, share);
    }
    slideTo(sys::state().effectSlider, 0.25);
    // The click count goes on from the four music steps, so this release makes it 5.
    EXPECT_EQ(audioCalls("playEffect button_01"), releases + 1);
    EXPECT_DOUBLE_EQ(platform::engine::audio::player().effectsVolume, deploy::state().effectVolume);
    EXPECT_EQ(logic::setting::value("effectVolume"),
              logic::setting::settingText(deploy::state().effectVolume));
}

// A value below the range goes to full volume just like one above it: -0.5 reads 100 percent, not
// 0.
TEST_F(sysetting_screen, aVolumeOutsideZeroToOneReadsOne) {
    deploy::state().musicVolume = 7;
    deploy::state().effectVolume = -0.5;
    // Capturing has to begin before the settings open, since the two messages are written during
    // the opening.
    platform::engine::CapturedLines lines;
    openSettings();
    EXPECT_EQ(sys::state().musicSlider->percent(), 100);
    EXPECT_EQ(sys::state().effectSlider->percent(), 100);
    EXPECT_TRUE(lines.contains("musicVolume is not between 0 and 1"));
    EXPECT_TRUE(lines.contains("effectVolume is not between 0 and 1"));
}

TEST_F(sysetting_screen, theSwitchesShowTheServersRecordAndAreSentOnEveryClose) {
    struct Case {
        const char* name;
        // No value means the key is missing from the record; Json(nullptr) means the key is there
        // and holds null. The two are separate cases.
        std::optional<Json> pushSwitch;
        std::vector<bool> shown;
        // Pairs of type and state joined by semicolons, in the order of the rows.
        const char* sentText;
    };
    const std::vector<bool> allOn{true, true, true, true};
    // As soon as the map holds a usable truth value, the types it does not name are off: {"2":
    // false} gives four switches off, and "0" and "3" true turn on positions 0 and 2. A record
    // without a usable value leaves the four on.
    const Case cases[] = {
        {"only type 2, off", Json{{"2", false}}, {false, false, false, false},
         "0,false;2,false;3,false;4,false"},
        {"two on", Json{{"0", true}, {"3", true}}, {true, false, true, false},
         "0,true;2,false;3,true;4,false"},
        {"empty map", Json::object(), allOn, "0,true;2,true;3,true;4,true"},
        {"absent", std::nullopt, allOn, "0,true;2,true;3,true;4,true"},
        {"empty text", Json(""), allOn, "0,true;2,true;3,true;4,true"},
        {"null", Json(nullptr), allOn, "0,true;2,true;3,true;4,true"},
        {"a list", Json::array({false, false}), allOn, "0,true;2,true;3,true;4,true"},
        {"not truth values", Json{{"2", "no"}}, allOn, "0,true;2,true;3,true;4,true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json& record = logic::userdata::data().UserInfo.record;
        // The key of the case before is taken out first, otherwise the "absent" case would still
        // find a list or a map.
        record.erase("pushSwitch");
        if (c.pushSwitch) record["pushSwitch"] = *c.pushSwitch;
        openSettings();
        EXPECT_EQ(switchesShown(), c.shown);
        // Cleared after the opening, so the comparison below sees just what closing sends, and
        // that must be exactly one message.
        host().sent.clear();
        closeSettings();
        const std::string expected =
            Json{{"functionName", "setPushSwitch"}, {"parameters", {c.sentText}}}.dump();
        EXPECT_EQ(sent(), std::vector<std::string>{expected});
    }
    // A box the player turns over is sent as it stands.
    logic::userdata::data().UserInfo.record.erase("pushSwitch");
    openSettings();
    // Without a record the switches start on, so tapping position 1 turns type 2 off and leaves
    // the other three true.
    ASSERT_TRUE(tap(sys::state().switches[1].box));
    host().sent.clear();
    closeSettings();
    EXPECT_NE(sent().at(0).find("0,true;2,false;3,true;4,true"), std::string::npos);
}

TEST_F(sysetting_screen, theScreenLockIsSavedAndAppliedOnClose) {
    openSettings();
    ASSERT_TRUE(sys::state().screen);
    EXPECT_FALSE(sys::state().screen->isSelected());
    closeSettings();
    EXPECT_EQ(logic::setting::value("screenOn"), "0") << "saved even untouched";

    openSettings();
    ASSERT_TRUE(tap(sys::state().screen));
    // Earlier bridge calls are dropped so that LockScreen can only come from this close.
    platform::host::clearBridgeCalls();
    closeSettings();
    EXPECT_EQ(logic::setting::value("screenOn"), "1");
    EXPECT_TRUE(bridgeCalled("LockScreen"));

    // The third opening shows that the box is set from the saved "1"; tapping it then takes the
    // lock away again.
    openSettings();
    EXPECT_TRUE(sys::state().screen->isSelected());
    ASSERT_TRUE(tap(sys::state().screen));
    platform::host::clearBridgeCalls();
    closeSettings();
    EXPECT_EQ(logic::setting::value("screenOn"), "0");
    EXPECT_TRUE(bridgeCalled("UnlockedScreen"));
}

TEST_F(sysetting_screen, theSkipButtonShowsWhileGuidesRunAndGoesForGoodOnceConfirmed) {
    openSettings();
    ASSERT_TRUE(sys::state().skipButton);
    ASSERT_TRUE(tap(sys::state().skipButton));
    EXPECT_EQ(boxText(), sys::kSkipAskText);
    // Cancelling must leave both the button and the state of the guides as they were, so that the
    // question can be asked again.
    scene::alert::onCancel();
    EXPECT_TRUE(sys::state().skipButton->isVisible());
    EXPECT_FALSE(guide::openFunction::isGuideFinished(guide::openFunction::FINISH_ALL));

    ASSERT_TRUE(tap(sys::state().skipButton));
    scene::alert::onOk();
    EXPECT_FALSE(sys::state().skipButton->isVisible());
    // Hiding alone is not enough for the test: the button must also stop taking touches while the
    // settings remain open.
    EXPECT_FALSE(sys::state().skipButton->isTouchEnabled());
    EXPECT_TRUE(guide::openFunction::isGuideFinished(guide::openFunction::FINISH_ALL));
    closeSettings();
    openSettings();
    EXPECT_EQ(sys::state().skipButton, nullptr) << "not at the next opening";
    closeSettings();

    // An empty finish list is handed in first, so that the missing button can be put down to the
    // deployment flag alone.
    guide::core::onGetGuideFinishList(Json::array());
    deploy::state().skipAllGuide = true;
    openSettings();
    EXPECT_EQ(sys::state().skipButton, nullptr) << "a deployment that skips the guides";
    // There is no button to tap now, so the handler is called directly; it answers with the notice
    // instead of the question.
    sys::onSkipGuide();
    EXPECT_EQ(boxText(), sys::kSkippedText);
}

TEST_F(sysetting_screen, theEntranceSlidesInFromTheLeftAndTheBackKeyReturns) {
    openSettings();
    const auto bg = sys::state().widget.at("bg")->obj;
    // Read after the entrance has played, so this is the place where the background comes to rest.
    const double rest = bg->position().x;
    // Entering again puts the background kSlide to the left at once, before time passes;
    // kMoveSeconds later it is back at rest.
    sys::onEnter();
    EXPECT_DOUBLE_EQ(bg->position().x, rest - sys::kSlide);
    advance(sys::kMoveSeconds);
    EXPECT_DOUBLE_EQ(bg->position().x, rest);
    EXPECT_EQ(scene::backList::_list().back(), sys::backHandler());
    platform::host::postEvent("onBack", Json::array());
    // The key arrives as a posted event, so a frame has to run before the closing can be timed.
    frames(1);
    advance(2 * kEntrance);
    EXPECT_EQ(sys::state().this_, nullptr);
    EXPECT_EQ(menu::state().slot.child, nullptr);
}

}  // namespace
