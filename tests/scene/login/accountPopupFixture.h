// The account popups on the fake host: the login screens' fixture on the login-choice screen,
// with the account service's replies answered by hand and the message box read back.
#pragma once
#include <string>

#include "scene/login/loginScreenFixture.h"
#include "platform/engine/widget.h"
#include "scene/alert.h"

namespace logintest {

class AccountPopups : public LoginScreens {
protected:
    void SetUp() override {
        LoginScreens::SetUp();
        globals::state().loginServerUrl = "http://login.test/lg";
        goTo(SceneType::fastScene);
    }
    // The text of the open message box, "" when none is open.
    static std::string boxText() {
        const auto box = scene::alert::box();
        return box ? box->text : std::string();
    }
    // The type number of the login-server request at index.
    std::string requestType(std::size_t index) {
        if (index >= host().httpRequests.size()) return "none";
        const std::string& url = host().httpRequests[index].url;
        const std::size_t at = url.find("type=");
        if (at == std::string::npos) return "none";
        return url.substr(at + 5, url.find('&', at) - at - 5);
    }
    void answer(std::size_t index, const std::string& body) {
        host().respondHttp(host().httpRequests.at(index).id, {0, "", body});
        frames(1);
    }
    static void type(const std::shared_ptr<platform::engine::ui::EditBox>& box,
                     const std::string& text) {
        ASSERT_TRUE(box);
        box->typeText(text);
        box->endEditing();
    }
    static constexpr const char* kExchange = R"({"errCode":0,"token":"s","key":"k3y9","time":5})";
};

}  // namespace logintest
