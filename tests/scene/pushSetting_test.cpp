// The notification switch screen inside the settings menu: the four switches as the server's
// record gives them, the text sent back on every close (by its back button, the back key, or the
// menu closing over it), and its entrance and exit.
#include "scene/pushSetting.h"

#include <gtest/gtest.h>

#include "settingFixture.h"
#include "support/pictures.h"

namespace {

using namespace settingtest;
namespace ps = scene::pushSetting;

// Opens the screen through the menu, as its sub widget, and reads results from two sides: the
// boxes on the screen and the texts the host was given to send. Both suite names below stand for
// this class.
class PushSettingScreen : public SettingScreens {
protected:
    // std::nullopt leaves the record without the key, as for a player who never set the switches,
    // while a value replaces it whole. The menu is opened only when it is not up yet, so a test
    // may call this again after the screen has closed.
    void open(const std::optional<Json>& pushSwitch) {
        Json& record = logic::userdata::data().UserInfo.record;
        record.erase("pushSwitch");
        if (pushSwitch) record["pushSwitch"] = *pushSwitch;
        if (!menu::state().this_) openMenu();
        menu::createSubWidget(menu::widgetID("pushSetting"));
        advance(kEntrance);
        ASSERT_TRUE(ps::state().this_);
        // Whatever the opening sent is dropped here, so sentSwitches() counts only what goes out
        // afterwards.
        host().sent.clear();
    }
    void back() {
        ps::onBack();
        advance(2 * kEntrance);
    }
    static std::vector<bool> boxes() {
        std::vector<bool> on;
        for (const ps::SwitchRow& row : ps::state().switches) on.push_back(row.box->isSelected());
        return on;
    }
    // Picks the setPushSwitch calls out of everything sent and returns the first parameter of
    // each. An envelope without a functionName is passed over, as value() then gives its default.
    std::vector<std::string> sentSwitches() {
        std::vector<std::string> texts;
        for (const auto& each : host().sent) {
            const Json envelope = Json::parse(each.text);
            if (envelope.value("functionName", "") == "setPushSwitch") {
                texts.push_back(envelope["parameters"].at(0).get<std::string>());
            }
        }
        return texts;
    }
};
using pushSetting_switches = PushSettingScreen;
using pushSetting_screen = PushSettingScreen;

TEST_F(pushSetting_switches, theBoxesFollowTheServersRecordAndAClosingSendsThemAll) {
    struct Case {
        const char* name;
        std::optional<Json> pushSwitch;
        std::vector<bool> shown;
        const char* sent;
    };
    // A record without the key means all on, but once the key exists a missing type counts as off:
    // {"2": false} shows four empty boxes. The types are 0, 2, 3 and 4 in row order, whatever the
    // order in the record, so {"1": true} turns nothing on.
    const Case cases[] = {
        {"never set", std::nullopt, {true, true, true, true}, "0,true;2,true;3,true;4,true"},
        {"only private chat off: the others are missing, so off", Json{{"2", false}},
         {false, false, false, false}, "0,false;2,false;3,false;4,false"},
        {"each key read as its type", Json{{"4", true}, {"0", true}, {"3", false}, {"2", true}},
         {true, true, false, true}, "0,true;2,true;3,false;4,true"},
        {"a key of another type only", Json{{"1", true}}, {false, false, false, false},
         "0,false;2,false;3,false;4,false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.pushSwitch);
        EXPECT_EQ(boxes(), c.shown);
        back();
        // Comparing the whole list also proves that a closing sends one text, not two.
        EXPECT_EQ(sentSwitches(), std::vector<std::string>{c.sent}) << "sent untouched too";
        EXPECT_FALSE(ps::state().this_);
    }
}

TEST_F(pushSetting_switches, aClearedBoxIsSentOnlyWhenTheScreenCloses) {
    open(std::nullopt);
    std::vector<std::string> labels;
    for (const ps::SwitchRow& row : ps::state().switches) {
        labels.push_back(scene::tool::findChild(row.box, "label")->text());
        EXPECT_EQ(row.box->parent()->contentSize().height, ps::kRowHeight);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"系统消息", "私聊提醒", "馈赠提醒", "关注提醒"}));
    // The second row is type 2, so clearing it must turn 2,true into 2,false in the text.
    ASSERT_TRUE(tap(ps::state().switches[1].box));
    EXPECT_EQ(boxes(), (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(sentSwitches().empty()) << "nothing is sent at the change";
    support::savePicture(*scene::sceneManager::scene(), "oneCleared");
    back();
    EXPECT_EQ(sentSwitches(), std::vector<std::string>{"0,true;2,false;3,true;4,true"});
}

TEST_F(pushSetting_screen, theBackButtonAndTheBackKeyReturnToTheMenu) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        open(std::nullopt);
        // Checked while the screen is open, so that the check at the end of the pass shows that
        // leaving took the handler off the end of the list.
        EXPECT_EQ(scene::backList::_list().back(), ps::backHandler());
        if (byKey) {
            platform::host::postEvent("onBack", Json::array());
            frames(1);
        } else {
            ASSERT_TRUE(tap(ps::state().widget.at("back_btn")->obj));
        }
        advance(2 * kEntrance);
        EXPECT_FALSE(ps::state().this_);
        EXPECT_EQ(menu::state().slot.child, nullptr);
        EXPECT_TRUE(menu::state().this_->isVisible()) << "the menu is back";
        EXPECT_EQ(sentSwitches().size(), 1u);
        EXPECT_TRUE(scene::backList::_list().empty() ||
                    scene::backList::_list().back() != ps::backHandler());
    }
}

TEST_F(pushSetting_screen, theMenuClosingOverItSendsTheSwitchesToo) {
    open(Json{{"0", true}});
    // No time passes after this call: the text must go out and the screen must be gone by its
    // return.
    menu::exit();
    EXPECT_FALSE(ps::state().this_);
    EXPECT_EQ(sentSwitches(), std::vector<std::string>{"0,true;2,false;3,false;4,false"});
}

TEST_F(pushSetting_screen, theListAndBackgroundComeFartherThanTheBackButton) {
    open(std::nullopt);
    const auto at = [](const char* path) { return ps::state().widget.at(path)->obj; };
    struct Part {
        const char* path;
        double slide;
    };
    const Part parts[] = {{"bg", ps::kListSlide}, {"scroll", ps::kListSlide}, {"back_btn", ps::kBackSlide}};
    std::vector<double> rest;
    // The places of rest are read before onEnter(), which shifts each part to the left by its
    // slide at once.
    for (const Part& p : parts) rest.push_back(at(p.path)->position().x);
    ps::onEnter();
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        SCOPED_TRACE(parts[i].path);
        EXPECT_DOUBLE_EQ(at(parts[i].path)->position().x, rest[i] - parts[i].slide);
    }
    advance(ps::kMoveSeconds);
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_DOUBLE_EQ(at(parts[i].path)->position().x, rest[i]) << parts[i].path;
    }
    bool left = false;
    ps::onExit([&left] { left = true; });
    advance(ps::kMoveSeconds / 2);
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_LT(at(parts[i].path)->position().x, rest[i]) << parts[i].path;
        EXPECT_GT(at(parts[i].path)->position().x, rest[i] - parts[i].slide) << parts[i].path;
    }
    advance(ps::kMoveSeconds);
    EXPECT_TRUE(left);
    EXPECT_FALSE(ps::state().this_->isVisible());
    // The exit has hidden the screen but the state still holds it; entering again brings it back
    // to rest before the fixture ends.
    ps::onEnter();
    advance(ps::kMoveSeconds);
}

}  // namespace
