// The account login popup over the login-choice screen: its inputs, the two empty checks, the
// account login it hands the token of, and its way out.
#include "scene/login/qmlogin.h"

#include <gtest/gtest.h>

#include "scene/login/accountPopupFixture.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "scene/backList.h"
#include "support/pictures.h"

namespace {

using namespace logintest;
namespace ui = platform::engine::ui;
namespace qmlogin = login::qmlogin;

// Opens the popup with a callback that gathers every token handed on, so a test can check both the
// value and how often it came. The callback captures the fixture and is only valid while that
// lives.
class qmlogin_popup : public AccountPopups {
protected:
    void open() {
        qmlogin::create([this](const std::string& token) { tokens.push_back(token); });
    }
    // Gives null for a path without a descriptor; tap() answers false to that, so a wrong path
    // fails the assertion around it.
    static ui::WidgetPtr widget(const char* path) {
        auto* desc = qmlogin::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    std::vector<std::string> tokens;
};

TEST_F(qmlogin_popup, opensOnTheRunningSceneWithAHiddenPasswordAndItsBackAction) {
    // Old credentials are planted first, since opening must blank both the user and the password.
    logic::userdata::data().loginData = logic::userdata::LoginData{"old", "secret"};
    open();
    open();  // an open popup is closed first
    const auto root = scene::sceneManager::runningRoot();
    int popups = 0;
    for (const auto& child : root->children()) {
        if (child->name() == "login/qmlogin") {
            ++popups;
            EXPECT_EQ(child->localZOrder(), qmlogin::kDepth);
        }
    }
    EXPECT_EQ(popups, 1);
    ASSERT_TRUE(logic::userdata::data().loginData);
    EXPECT_EQ(logic::userdata::data().loginData->user, "");
    EXPECT_EQ(logic::userdata::data().loginData->psw, "");

    // Taken after the second open(), so these are the inputs of the popup that remains.
    const auto& name = qmlogin::state().nameInput;
    const auto& pwd = qmlogin::state().pwdInput;
    ASSERT_TRUE(name && pwd);
    EXPECT_EQ(name->placeholder(), "请输入用户名");
    EXPECT_EQ(name->inputMode(), ui::EditBoxInputMode::singleLine);
    EXPECT_EQ(name->inputFlag(), ui::EditBoxInputFlag::sensitive);
    EXPECT_EQ(pwd->placeholder(), "请输入密码");
    EXPECT_EQ(pwd->inputFlag(), ui::EditBoxInputFlag::password);
    for (const auto& box : {name, pwd}) EXPECT_EQ(box->maxLength(), qmlogin::kMaxLength);
    pwd->typeText("abc123");
    EXPECT_EQ(pwd->shownText(), "******");

    // A tap on a frame puts the keyboard on its input.
    ASSERT_TRUE(tap(widget("name_input")));
    EXPECT_TRUE(name->isEditing());
    ASSERT_FALSE(scene::backList::_list().empty());
    // The popup's handler stands last in the back list, above that of the screen below.
    EXPECT_EQ(scene::backList::_list().back(), qmlogin::backHandler());
    support::savePicture(*scene::sceneManager::scene(), "accountLogin");
}

TEST_F(qmlogin_popup, confirmRefusesEmptyInputsAndHandsTheAccountTokenOn) {
    open();
    struct Case {
        const char* name;
        const char* password;
        const char* refusal;
    };
    // The name is checked first: with both inputs empty the refusal is about the name, and the
    // password is only reached once a name is there.
    const Case cases[] = {
        {"", "", qmlogin::kNoNameText},
        {"", "pw1234", qmlogin::kNoNameText},
        {"abc", "", qmlogin::kNoPasswordText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        qmlogin::state().nameInput->setText(c.name);
        qmlogin::state().pwdInput->setText(c.password);
        ASSERT_TRUE(tap(widget("confirm_btn")));
        EXPECT_EQ(boxText(), c.refusal);
        EXPECT_TRUE(host().httpRequests.empty());
        // Closes the box so that the next case cannot read this one's text.
        scene::alert::exit();
    }

    // Anything typed goes to the service, which judges it: a one-letter name is not refused here.
    platform::engine::CapturedLines lines;
    qmlogin::state().nameInput->setText("a");
    qmlogin::state().pwdInput->setText("pw!secret");
    ASSERT_TRUE(tap(widget("confirm_btn")));
    // Login takes two requests: type 3 fetches a session token and key, and only its answer sets
    // off type 1 with the account. Indexes count on through the test.
    ASSERT_EQ(requestType(0), "3");
    answer(0, kExchange);
    ASSERT_EQ(requestType(1), "1");
    // The trailing & shows that the name sent is "a" and nothing longer.
    EXPECT_NE(host().httpRequests[1].url.find("username=a&"), std::string::npos);
    answer(1, R"({"errCode":0,"token":"acc-7"})");
    EXPECT_EQ(tokens, std::vector<std::string>{"acc-7"});
    EXPECT_TRUE(qmlogin::isOpen()) << "the opener decides when it closes";
    // The typed password must appear neither in the console lines nor in the stored login data.
    EXPECT_FALSE(lines.contains("pw!secret"));
    EXPECT_EQ(logic::userdata::data().loginData->psw, "");

    // A refusal shows the service's text and leaves the popup for another try.
    advance(1);  // the spinner's least time
    ASSERT_TRUE(tap(widget("confirm_btn")));
    // The first try used requests 0 and 1, so the next try's request is number 2.
    answer(2, R"({"errCode":5,"errMsg":"密码错误"})");
    EXPECT_EQ(boxText(), "密码错误");
    EXPECT_TRUE(qmlogin::isOpen());
    EXPECT_EQ(tokens.size(), 1u);
}

TEST_F(qmlogin_popup, backButtonAndBackKeySlideItDownAndCloseIt) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        open();
        // A copy of the shared pointer keeps the root alive after the popup closes, so its
        // position and parent can still be read.
        const auto root = qmlogin::state().module.this_;
        const double start = root->position().y;
        if (byKey) {
            platform::host::postEvent("onBack", Json::array());
            // The posted event is delivered by the next frame.
            frames(1);
        } else {
            ASSERT_TRUE(tap(widget("back_btn")));
        }
        // Halfway the popup has moved down but still counts as open; it closes only when the slide
        // ends.
        advance(qmlogin::kLeaveSeconds / 2);
        EXPECT_LT(root->position().y, start);
        EXPECT_TRUE(qmlogin::isOpen());
        advance(qmlogin::kLeaveSeconds);
        EXPECT_FALSE(qmlogin::isOpen());
        EXPECT_EQ(root->position().y, start - qmlogin::kLeaveDrop);
        EXPECT_EQ(root->parent(), nullptr) << "taken off the scene";
        ASSERT_EQ(scene::backList::_list().size(), 1u) << "only the login-choice screen's";
        EXPECT_NE(scene::backList::_list().back(), qmlogin::backHandler());
    }
    // The scene's end closes an open popup too.
    open();
    goTo(SceneType::mainScene);
    EXPECT_FALSE(qmlogin::isOpen());
}

}  // namespace
