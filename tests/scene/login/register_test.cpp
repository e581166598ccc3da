// The registration popup: the e-mail form, the checks of each input and of the confirm button in
// their order, the registration it sends, and the login-choice screen's way from a new account to
// the game server's login.
#include "scene/login/register.h"

#include <gtest/gtest.h>

#include "scene/login/accountPopupFixture.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "scene/backList.h"
#include "scene/fastlogin.h"
#include "support/pictures.h"

namespace {

using namespace logintest;
namespace ui = platform::engine::ui;
namespace reg = login::register_;
using reg::Input;

// Calls the predicate directly, so no popup or fixture is needed. Most rows break a single rule
// and sit beside an address that keeps it, which pins the limits: five bytes fail and six pass,
// three dots after the "@" pass and four fail.
TEST(register_email, theFormOfAnAddress) {
    struct Case {
        const char* address;
        bool right;
    };
    const Case cases[] = {
        {"a@b.c", false},            // five bytes
        {"ab@c.d", true},            // six, one dot
        {"a.b@cc.com", false},       // a dot before the "@"
        {"a-b@cc.com", false},       // so is any sign but "_"
        {"a_b9@cc.com", true},
        {"@cc.com", false},          // nothing before the "@"
        {"abc@.cc.com", false},      // a leading dot
        {"abc@cc.com.", false},      // a trailing dot
        {"abc@cc..com", false},      // two dots in a row
        {"abc@cccom", false},        // no dot
        {"abc@a.b.c.d.e", false},    // four dots
        {"abc@a.b.c.d", true},       // three
        {"abc@a.bc", true},
        {"abc@cc@d.com", false},     // a second "@"
        {"abcdefg", false},          // no "@"
    };
    for (const Case& c : cases) {
        // The address is streamed because the failure would otherwise show only two booleans, and
        // EXPECT lets the remaining rows run after a mismatch.
        EXPECT_EQ(reg::isRightEmail(c.address), c.right) << c.address;
    }
}

class register_popup : public AccountPopups {
protected:
    // Opens the popup with a callback that records what a finished registration hands over. The
    // callback captures the fixture, so it may run only while the test object lives.
    void open() {
        reg::create([this](const std::string& name, const std::string& password) {
            successes.push_back(name + "/" + password);
        });
    }
    // Looks the path up in the popup's state at the moment of the call, so it belongs after the
    // popup has been opened. A path without a descriptor gives null instead of a crash.
    static ui::WidgetPtr widget(const char* path) {
        auto* desc = reg::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    // Sets the four texts directly instead of going through type(), so a test can go straight to
    // the checks of the confirm button.
    static void fill(const char* name, const char* password, const char* confirm,
                     const char* mail) {
        reg::input(Input::name)->setText(name);
        reg::input(Input::pwd)->setText(password);
        reg::input(Input::confirm)->setText(confirm);
        reg::input(Input::mail)->setText(mail);
    }
    // One "name/password" entry per callback, in the order they came; empty as long as no
    // registration has succeeded.
    std::vector<std::string> successes;
};

TEST_F(register_popup, opensRisingFromBelowWithItsFourInputs) {
    // A password is put in before the popup opens, so that the empty psw checked below can only
    // come from the opening itself.
    logic::userdata::data().loginData = logic::userdata::LoginData{"old", "secret"};
    open();
    const auto root = reg::state().module.this_;
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parent(), scene::sceneManager::runningRoot().get());
    EXPECT_EQ(root->localZOrder(), reg::kDepth);
    // One frame starts the slide and may already move the root a little, so the next check asks
    // only for more than half of the rise, not for the exact starting point.
    frames(1);
    EXPECT_LT(root->position().y, -reg::kEnterRise / 2) << "it starts far below";
    advance(reg::kSlideSeconds);
    EXPECT_EQ(root->position().y, 0);
    EXPECT_EQ(logic::userdata::data().loginData->psw, "");

    struct Expected {
        Input which;
        const char* placeholder;
        int maxLength;
        ui::EditBoxInputMode mode;
        ui::EditBoxInputFlag flag;
    };
    const Expected inputs[] = {
        {Input::name, "用户名:5~15为 英文或者数字", 15, ui::EditBoxInputMode::singleLine,
         ui::EditBoxInputFlag::sensitive},
        {Input::pwd, "密码（最长15位）", 15, ui::EditBoxInputMode::any,
         ui::EditBoxInputFlag::password},
        {Input::confirm, "密码确认", 15, ui::EditBoxInputMode::any,
         ui::EditBoxInputFlag::password},
        {Input::mail, "邮箱(可选)", 40, ui::EditBoxInputMode::emailAddress,
         ui::EditBoxInputFlag::sensitive},
    };
    for (const Expected& e : inputs) {
        SCOPED_TRACE(e.placeholder);
        const auto box = reg::input(e.which);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->placeholder(), e.placeholder);
        EXPECT_EQ(box->maxLength(), e.maxLength);
        EXPECT_EQ(box->inputMode(), e.mode);
        EXPECT_EQ(box->inputFlag(), e.flag);
    }
    // The popup's handler has to be the last in the list while it is open; the closing test
    // further down checks that it no longer is.
    EXPECT_EQ(scene::backList::_list().back(), reg::backHandler());
    support::savePicture(*scene::sceneManager::scene(), "registration");
}

TEST_F(register_popup, eachInputIsCheckedWhenItsEditingEnds) {
    open();
    struct Case {
        Input which;
        const char* typed;
        const char* refusal;  // "" for none
    };
    // Gives the confirm input something to differ from. The password row below types over it, so
    // by the time "abcdeg" is typed as the confirmation the password input holds "abcde", and the
    // two still differ.
    reg::input(Input::pwd)->setText("abcdef");
    const Case cases[] = {
        {Input::name, "abcd", "最小长度是5"},
        {Input::name, "abcde", ""},
        {Input::pwd, "abcde", "最小长度是6"},
        {Input::confirm, "abcdeg", "密码不一致"},
        {Input::mail, "a.b@cc.com", "邮箱格式不正确"},
        {Input::mail, "ab@cc.com", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto box = reg::input(c.which);
        // The name and mail inputs each appear in two rows, so the text of the first row is
        // cleared to keep it out of the second.
        box->setText("");
        type(box, c.typed);
        EXPECT_EQ(boxText(), c.refusal);
        // An accepted text opens no box, so there is nothing for the answers below to act on.
        if (*c.refusal == '\0') continue;
        // "确认" puts the keyboard back on the input, "返回" only closes the box.
        scene::alert::onOk();
        EXPECT_TRUE(box->isEditing());
        // Ending the editing again with the text unchanged runs the same check once more. The box
        // must be back before onCancel() can be tried on it, hence the ASSERT.
        box->endEditing();
        ASSERT_EQ(boxText(), c.refusal);
        scene::alert::onCancel();
        EXPECT_FALSE(box->isEditing());
        EXPECT_EQ(boxText(), "");
        EXPECT_EQ(box->text(), c.typed) << "what was typed stays";
    }
    // An emptied input is not judged.
    const auto name = reg::input(Input::name);
    // The keyboard is opened and closed by hand, since here the editing must end with nothing
    // typed. If an empty name were judged, its length of 0 would fall under the minimum of 5 and
    // open a box.
    name->setText("");
    name->openKeyboard();
    name->endEditing();
    EXPECT_EQ(boxText(), "");
}

TEST_F(register_popup, confirmChecksInOrderAndSendsOnlyNameAndPassword) {
    open();
    const std::string sixWide = "用户名用户名";  // six three-byte characters: 18 bytes
    struct Case {
        std::string name, password, confirm, mail;
        const char* refusal;  // "" when the registration goes out
    };
    // Lengths are counted in bytes: sixWide has only six characters, but its 18 bytes are over the
    // limit of 15. Other refused rows get past the earlier checks to reach their own, as "abcde"
    // with the password "abcde" does: five bytes are enough for a name and one too few for a
    // password. The third row breaks all four rules and still gets the name's text.
    const Case cases[] = {
        {"abcd", "abcdef", "abcdef", "", "用户名长度要求5~15位"},
        {sixWide, "abcdef", "abcdef", "", "用户名长度要求5~15位"},
        {"abcd", "abc", "xyz", "bad", "用户名长度要求5~15位"},  // the name is checked first
        {"abcde", "abcde", "abcde", "", "密码长度要求6~15位"},
        {"abcde", "abcdef", "abcdeg", "", "两次密码输入不一致"},
        {"abcde", "abcdef", "abcdef", "a.b@cc.com", "邮箱格式不正确"},
        {"abcde", "abcdef", "abcdef", "", ""},
        {"abcde", "abcdef", "abcdef", "ab@cc.com", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "/" + c.password + "/" + c.confirm + "/" + c.mail);
        // The check below reads whether the list is empty, so the request of an earlier accepted
        // row must not remain in it.
        host().httpRequests.clear();
        fill(c.name.c_str(), c.password.c_str(), c.confirm.c_str(), c.mail.c_str());
        ASSERT_TRUE(tap(widget("confirm_btn")));
        EXPECT_EQ(boxText(), c.refusal);
        // Compares two booleans: no request exactly when there is a refusal. This catches both a
        // refused form that is sent and an accepted one that is not.
        EXPECT_EQ(host().httpRequests.empty(), *c.refusal != '\0');
        // Closes the refusal before the next row taps the confirm button again; it also runs after
        // accepted rows, where no box is open.
        scene::alert::exit();
    }
    // The e-mail address refused on confirm: "确认" puts the keyboard on it.
    fill("abcde", "abcdef", "abcdef", "a.b@cc.com");
    ASSERT_TRUE(tap(widget("confirm_btn")));
    scene::alert::onOk();
    EXPECT_TRUE(reg::input(Input::mail)->isEditing());
}

TEST_F(register_popup, aRegistrationHandsNameAndPasswordToTheOpener) {
    open();
    // Created before the form is filled, so that it covers the console output of the whole
    // registration; the password must not show up in it.
    platform::engine::CapturedLines lines;
    fill("abcde", "pw!secret", "pw!secret", "ab@cc.com");
    ASSERT_TRUE(tap(widget("confirm_btn")));
    // Request 0 is the key exchange, and only its answer brings out request 1, the registration.
    // The index is the place in the sending order, while the "0" checked next is the request's own
    // type.
    answer(0, kExchange);
    ASSERT_EQ(requestType(1), "0");
    const std::string& url = host().httpRequests[1].url;
    // The "&" belongs to the search: it marks the end of the value, so a longer name starting with
    // "abcde" would not match.
    EXPECT_NE(url.find("username=abcde&"), std::string::npos);
    EXPECT_EQ(url.find("cc.com"), std::string::npos) << "the e-mail address is not sent";
    answer(1, R"({"errCode":0})");
    EXPECT_EQ(successes, std::vector<std::string>{"abcde/pw!secret"});
    EXPECT_FALSE(lines.contains("pw!secret"));
    EXPECT_EQ(logic::userdata::data().loginData->psw, "");
}

TEST_F(register_popup, backButtonAndBackKeySlideItDownAndCloseIt) {
    // The second pass opens the popup again after the first has closed it, so the test also covers
    // reopening.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        open();
        advance(reg::kSlideSeconds + 0.1);
        // Taken before the close, because the root's final position is read after isOpen() has
        // turned false.
        const auto root = reg::state().module.this_;
        if (byKey) {
            platform::host::postEvent("onBack", Json::array());
            frames(1);
        } else {
            ASSERT_TRUE(tap(widget("back_btn")));
        }
        advance(reg::kSlideSeconds + 0.1);
        EXPECT_FALSE(reg::isOpen());
        EXPECT_EQ(root->position().y, -reg::kLeaveDrop);
        // Reading back() needs a handler left in the list after the popup has removed its own;
        // with an empty list the call would be undefined.
        EXPECT_NE(scene::backList::_list().back(), reg::backHandler());
    }
}

// From the login-choice screen: a registration, the question, and on "确认" the account login with
// the new account (key exchange, registration, login) and the game server's login with its token.
TEST_F(register_popup, aNewAccountFromTheLoginChoiceScreenLogsInOrCancelCloses) {
    // The popup is opened by the screen's own button and not by open(), so the callback that runs
    // is the login-choice screen's and successes stays out of it.
    auto* button = scene::fastlogin::state().widget.at("btnRegister");
    ASSERT_TRUE(button && tap(button->obj));
    ASSERT_TRUE(reg::isOpen());
    fill("abcde", "abcdef", "abcdef", "");
    ASSERT_TRUE(tap(widget("confirm_btn")));
    answer(0, kExchange);
    answer(1, R"({"errCode":0})");
    EXPECT_EQ(boxText(), scene::fastlogin::kRegisteredText);
    scene::alert::onOk();
    // Three requests in all, so the login that follows does not repeat the key exchange.
    ASSERT_EQ(host().httpRequests.size(), 3u);
    // The types joined in sending order: "3" is the key exchange, "0" the registration and "1" the
    // account login.
    EXPECT_EQ(requestType(0) + requestType(1) + requestType(2), "301");
    // The token of this answer goes on to the game server. The first parameter is 1 for such an
    // account token, where a typed name or a device id is sent with 0.
    answer(2, R"({"errCode":0,"token":"acc-9"})");
    EXPECT_EQ(sent(),
              std::vector<std::string>{R"({"functionName":"login","parameters":[1,"acc-9"]})"});
    EXPECT_TRUE(reg::isOpen()) << "the scene change of the login closes it";

    // The popup is still open with its texts, so the same form can be sent again. Request 3 is
    // already the registration, as the key exchange is not repeated here either.
    ASSERT_TRUE(tap(widget("confirm_btn")));
    answer(3, R"({"errCode":0})");
    scene::alert::onCancel();
    EXPECT_FALSE(reg::isOpen());
}

}  // namespace
