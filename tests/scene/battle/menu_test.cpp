// The battle menu: auto play held while it is open, its boxes, its buttons' places and the
// give-up of the end and retreat buttons.
#include <gtest/gtest.h>

#include <string>

#include "scene/battle/scene.h"
#include "scene/battle/battleSceneFixture.h"
#include "client/AudioEngine.h"
#include "client/deploy.h"
#include "logic/video.h"
#include "common/db.h"
#include "logic/setting.h"
#include "platform/host/host.h"
#include "logic/userdata.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
#include "scene/alert.h"
#include "scene/tips.h"
#include "support/room_state.h"

namespace {

namespace bscene = battle::scene;
namespace ui = platform::engine::ui;

// Opens the battle menu through onMain, the handler of its button, and presses the widgets in
// widgetSetting to see what each changes. The choices land in different places: auto play in the
// scene state, sounds in AudioEngine, the chat and anchor boxes in logic::setting, and giving up
// in the battle's quitCall once the alert is confirmed.
class battleScene_menu : public support::BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        platform::host::setPlatformName("Android");
        // A fatal failure in SetUp keeps the test body from running, so no test works on settings
        // that failed to start.
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
    }
    void open(bool autoPlay = false) {
        show(battle());
        advance(3);  // past the fade and the entrance
        ASSERT_TRUE(bscene::state().this_);
        // Set after show(), since a new battle screen starts with autoFlag false, and before
        // onMain, which has to see it to hold auto play.
        bscene::state().autoFlag = autoPlay;
        bscene::onMain(bscene::TouchArgs{"releaseUp", std::nullopt, nullptr, {}});
        // A fatal assertion leaves only this helper; the calling test goes on but is marked as
        // failed.
        ASSERT_TRUE(bscene::state().menu);
    }
    static ui::WidgetPtr menu(const char* path) {
        return bscene::state().widgetSetting.at(path)->obj;
    }
    static void press(const char* path) {
        ui::testing::fire(*menu(path), ui::TouchEvent::releaseUp);
    }
};

TEST_F(battleScene_menu, autoPlayStopsWhileOpenAndResumesOnlyThroughBack) {
    open(true);
    const auto autoButton = bscene::state().widget.at("auto_btn")->obj;
    EXPECT_FALSE(bscene::state().autoFlag);
    // The button is bright while auto play is off and dimmed while it is on.
    EXPECT_TRUE(autoButton->isBright());
    press("panel/back_button");
    EXPECT_FALSE(bscene::state().menu);
    EXPECT_TRUE(bscene::state().autoFlag);
    EXPECT_FALSE(autoButton->isBright()) << "the switch shows auto play on again";

    int quits = 0;
    bf->quitCall = [&](battle::core::battleField&) { ++quits; };
    // Opened again with auto play on, so that the way out through the end button can be compared
    // with the one through back.
    bscene::onMain(bscene::TouchArgs{"releaseUp", std::nullopt, nullptr, {}});
    EXPECT_FALSE(bscene::state().autoFlag);
    press("panel/end_button");
    // Pressing the end button only raises the question; confirming the alert is what leads to
    // quitCall.
    scene::alert::onOk();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(bscene::state().menu);
    EXPECT_FALSE(bscene::state().autoFlag) << "giving up does not resume auto play";
    EXPECT_FALSE(bscene::state().widget.at("mian_btn")->obj->isVisible());
}

TEST_F(battleScene_menu, withoutAnEndButtonTheBackButtonSitsInTheMiddle) {
    struct Case {
        const char* what;
        bool noExit;
        bool runAway;
        double backX;
    };
    // Either flag alone removes the end button and moves the back button from 383 to 256; the
    // height stays 59.
    for (const Case c : {Case{"a campaign battle", false, false, 383},
                         Case{"no exit", true, false, 256}, Case{"a retreat", false, true, 256}}) {
        SCOPED_TRACE(c.what);
        restart();
        show(battle());
        // The flags are set on the battle after show() but before the menu opens, and the menu
        // still follows them.
        bf->noExit = c.noExit;
        bf->runAway = c.runAway;
        advance(3);
        bscene::onMain(bscene::TouchArgs{"releaseUp", std::nullopt, nullptr, {}});
        EXPECT_EQ(menu("panel/back_button")->position().x, c.backX);
        EXPECT_EQ(menu("panel/back_button")->position().y, 59);
        // 383 stands for the layout with two buttons, so the end button must be visible in exactly
        // that case.
        EXPECT_EQ(menu("panel/end_button")->isVisible(), c.backX == 383);
    }
}

TEST_F(battleScene_menu, outsideARoomOnlyTheSoundBoxesShowMovedRight) {
    open();
    for (const char* hidden :
         {"panel/audio_check", "panel/audio_label", "panel/chat_check", "panel/chat_label"}) {
        EXPECT_FALSE(menu(hidden)->isVisible()) << hidden;
    }
    // The sound widgets move by 120: the music box from 120 to 240 and the effect label from 260
    // to 380.
    EXPECT_EQ(menu("panel/music_check")->position().x, 120 + 120);
    EXPECT_EQ(menu("panel/effect_label")->position().x, 260 + 120);
    // The switch is read before the tap, so the test holds whether music starts on or off.
    const bool musicOn = AudioEngine::getSwitch().first;
    ui::testing::tap(*menu("panel/music_check"));
    EXPECT_EQ(AudioEngine::getSwitch().first, !musicOn);
}

TEST_F(battleScene_menu, inARoomTheRoomChatBoxSavesItsChoice) {
    // The room has to be set before the menu opens for the chat box to be shown.
    logic::userdata::data().currentRoom = support::roomWithId(7);
    open();
    EXPECT_TRUE(menu("panel/chat_check")->isVisible());
    EXPECT_EQ(menu("panel/music_check")->position().x, 120) << "not moved";
    ui::testing::tap(*menu("panel/chat_check"));  // selected before: clears it
    // The stored value runs against the box: a cleared box saves 1 and hides the chat layout, a
    // selected one saves 0 and shows it.
    EXPECT_EQ(logic::setting::value("chatAllow"), "1");
    EXPECT_FALSE(bscene::state().widget.at("chat_layout")->obj->isVisible());
    ui::testing::tap(*menu("panel/chat_check"));
    EXPECT_EQ(logic::setting::value("chatAllow"), "0");
    EXPECT_TRUE(bscene::state().widget.at("chat_layout")->obj->isVisible());
}

TEST_F(battleScene_menu, duringALiveStreamTheAnchorAudioBoxSavesAndSetsTheVolume) {
    video::setVideoRealID("r1");
    // A volume other than 0, so that restoring the music can be told from muting it.
    deploy::state().musicVolume = 0.6;
    open();
    ASSERT_TRUE(menu("panel/audio_check")->isVisible());
    EXPECT_FALSE(menu("panel/chat_check")->isVisible());
    EXPECT_EQ(menu("panel/music_check")->position().x, 120) << "a box showed: not moved";
    ui::testing::tap(*menu("panel/audio_check"));  // selected before: clears it
    EXPECT_EQ(logic::setting::value("audioAllow"), "1");
    // Clearing the box brings back the volume from deploy, 0.6, without a tip; selecting it again
    // sets the volume to 0 and shows one.
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0.6);
    EXPECT_FALSE(scene::tips::shown());
    ui::testing::tap(*menu("panel/audio_check"));
    EXPECT_EQ(logic::setting::value("audioAllow"), "0");
    EXPECT_DOUBLE_EQ(AudioEngine::getMusicVolume(), 0);
    // The tip is looked for only after a short wait, not directly after the tap.
    advance(0.3);
    ASSERT_TRUE(scene::tips::shown());
    EXPECT_EQ(scene::tips::shown()->text, "您已进入主播后台音频模式");
    // The stream id is global and would outlast this test, where it decides which boxes the menu
    // shows.
    video::setVideoRealID(std::nullopt);
}

TEST_F(battleScene_menu, theRetreatButtonAsksThenGivesUp) {
    show(battle());
    // Set before the entrance has ended, since the retreat button is checked only after that.
    bf->runAway = true;
    int quits = 0;
    bf->quitCall = [&](battle::core::battleField&) { ++quits; };
    advance(3);
    const auto run = bscene::state().widget.at("run_btn")->obj;
    ASSERT_TRUE(run->isVisible());
    ui::testing::fire(*run, ui::TouchEvent::releaseUp);
    // The press alone must not quit; the count rises only after onOk(), and the button is hidden
    // then.
    EXPECT_EQ(quits, 0);
    scene::alert::onOk();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(run->isVisible());
}

}  // namespace
