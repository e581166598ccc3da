#include "logic/quillmarch.h"

#include <gtest/gtest.h>

#include <string>

#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "logic/http.h"
#include "platform/engine/console.h"
#include "support/fresh_platform.h"
#include "support/popup_recorder.h"

namespace {

namespace quillmarch = logic::quillmarch;
namespace core = common::system::core;

constexpr const char* kBase = "http://login.test/lg";

class LoginServer : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        core::setIsClient(true);
        core::load();
        deploy::apply({{"syskey", "tstkey"}});
        logic::http::load();
        globals::state().loginServerUrl = kBase;
        support::recordPopups(seen);
    }
    // The request number i (from 0) as sent, and its answer.
    std::string url(std::size_t i) {
        return i < host().httpRequests.size() ? host().httpRequests[i].url : "";
    }
    void answer(std::size_t i, const std::string& body, int result = 0) {
        host().respondHttp(host().httpRequests.at(i).id, {result, "", body});
        frames(1);
    }
    void answerExchange(std::size_t i) {
        answer(i, R"({"errCode":0,"token":"s&t=1#+","key":"k3y9","time":1700000000})");
    }
    support::PopupRecord seen;
};

using quillmarch_query = LoginServer;
using quillmarch_account = LoginServer;
using quillmarch_report = LoginServer;

TEST_F(quillmarch_query, everyTypeHasItsFieldsInOrderAndEveryValueEncoded) {
    struct Case {
        int type;
        quillmarch::Fields fields;
        std::string expected;
    };
    const Case cases[] = {
        {3, {quillmarch::syskeyField()}, "?type=3&syskey=tstkey"},
        {1,
         {quillmarch::syskeyField(), {"username", "a b中"}, {"userpasswd", "ab12"},
          {"token", "x&y=z#w+v"}, {"time", "1700000000"}},
         "?type=1&syskey=tstkey&username=a+b%E4%B8%AD&userpasswd=ab12&token=x%26y%3Dz%23w%2Bv"
         "&time=1700000000"},
        {99,
         {quillmarch::syskeyField(), {"paras", "hi\nyou"}},
         "?type=99&syskey=tstkey&paras=hi%0D%0Ayou"},
        {103,
         {{"accId", "12"}, {"charId", ""}, {"loginIp", "10.0.0.2"}, {"loginMac", "aa:bb&c"}},
         "?type=103&accId=12&charId=&loginIp=10.0.0.2&loginMac=aa%3Abb%26c"},
        {12, {}, "?type=12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quillmarch::loginServerQuery(c.type, c.fields), kBase + c.expected) << c.type;
    }
    EXPECT_EQ(quillmarch::loginServerQuery("http://other/", 8, {{"loginKey", ""}}),
              "http://other/?type=8&loginKey=");
}

TEST_F(quillmarch_query, digestsAreMd5InLowerCaseHex) {
    EXPECT_EQ(quillmarch::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(quillmarch::registerDigest("123456"), "e10adc3949ba59abbe56e057f20f883e");
    EXPECT_EQ(quillmarch::loginDigest("123456", "k3y9"), "a450963218789531374f01d994e3ff05");
}

TEST_F(quillmarch_account, loginExchangesFirstThenSendsTheDoubleDigestAndHandsOnTheToken) {
    platform::engine::CapturedLines lines;
    std::vector<std::string> tokens;
    quillmarch::login("a b", "123456", [&](const std::string& token) { tokens.push_back(token); });
    ASSERT_EQ(host().httpRequests.size(), 1u);
    EXPECT_EQ(url(0), std::string(kBase) + "?type=3&syskey=tstkey");
    EXPECT_EQ(seen.spinners.size(), 1u);
    answerExchange(0);
    ASSERT_EQ(host().httpRequests.size(), 2u);
    EXPECT_EQ(url(1), std::string(kBase) +
                          "?type=1&syskey=tstkey&username=a+b"
                          "&userpasswd=a450963218789531374f01d994e3ff05&token=s%26t%3D1%23%2B"
                          "&time=1700000000");
    answer(1, R"({"errCode":0,"token":"acct-1"})");
    EXPECT_EQ(tokens, std::vector<std::string>{"acct-1"});
    EXPECT_TRUE(seen.messages.empty());
    EXPECT_FALSE(lines.contains("123456"));
    EXPECT_FALSE(lines.contains("a450963218789531374f01d994e3ff05"));
    EXPECT_FALSE(lines.contains("tstkey"));
}

TEST_F(quillmarch_account, anExchangeServesFor300SecondsOfTheLocalClock) {
    quillmarch::login("u", "p", {});
    answerExchange(0);
    answer(1, R"({"errCode":0,"token":"t"})");
    advance(299);
    quillmarch::register_("u2", "123456", {});
    ASSERT_EQ(host().httpRequests.size(), 3u);
    EXPECT_NE(url(2).find("?type=0&"), std::string::npos) << "sent at once: " << url(2);
    EXPECT_NE(url(2).find("&userpasswd=e10adc3949ba59abbe56e057f20f883e&"), std::string::npos);
    answer(2, R"({"errCode":0})");
    advance(2);  // 301 s after the exchange
    quillmarch::login("u", "p", {});
    ASSERT_EQ(host().httpRequests.size(), 4u);
    EXPECT_NE(url(3).find("?type=3&"), std::string::npos) << "a new exchange first";
}

TEST_F(quillmarch_account, failuresCloseTheSpinnerAndShowWhatWentWrong) {
    struct Case {
        const char* name;
        int result;
        const char* body;
        const char* dialog;
        bool refusedCalled;
    };
    const Case cases[] = {
        {"transport failure", -1, "", "服务器连接失败", false},
        {"not a JSON object", 0, "<html>busy</html>", "服务器连接失败", false},
        {"a JSON array", 0, "[1]", "服务器连接失败", false},
        {"refused", 0, R"({"errCode":3,"errMsg":"用户名已存在"})", "用户名已存在", true},
        {"no errCode", 0, R"({"errMsg":"维护中"})", "维护中", true},
        {"no errCode nor text", 0, R"({"token":"t"})", "服务器连接失败", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quillmarch::reset();
        host().httpRequests.clear();
        seen = {};
        support::recordPopups(seen);
        bool succeeded = false;
        bool refused = false;
        quillmarch::register_(
            "user1", "123456", [&] { succeeded = true; }, [&] { refused = true; });
        answerExchange(0);
        ASSERT_EQ(host().httpRequests.size(), 2u);
        answer(1, c.body, c.result);
        ASSERT_EQ(seen.messages.size(), 1u);
        EXPECT_EQ(seen.messages[0].text, c.dialog);
        EXPECT_EQ(refused, c.refusedCalled);
        EXPECT_FALSE(succeeded);
    }
    // A failed exchange sends nothing further.
    quillmarch::reset();
    host().httpRequests.clear();
    quillmarch::login("u", "p", [](const std::string&) { FAIL() << "no login"; });
    answer(0, "", -1);
    EXPECT_EQ(host().httpRequests.size(), 1u);
}

TEST_F(quillmarch_account, theWordFilterHandsOnItsReplyWhateverItsCode) {
    Json result;
    Json paras;
    int calls = 0;
    quillmarch::msgFilter("a b", [&](const Json& r, const Json& p) {
        ++calls;
        result = r;
        paras = p;
    });
    EXPECT_EQ(url(0), std::string(kBase) + "?type=99&syskey=tstkey&paras=a+b");
    EXPECT_TRUE(seen.spinners.empty());
    answer(0, R"({"errCode":1,"result":"false","paras":["a *"]})");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, "false");
    EXPECT_EQ(paras, Json::array({"a *"}));
    quillmarch::msgFilter("x", [&](const Json&, const Json&) { ++calls; });
    answer(1, "", -1);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "服务器连接失败");
}

TEST_F(quillmarch_report, oneErrorReportPer30Seconds) {
    quillmarch::sendError("boom", " at x");
    advance(10);
    quillmarch::sendError("second", "");
    advance(20);
    quillmarch::sendError("third", "");
    ASSERT_EQ(host().httpRequests.size(), 2u);
    EXPECT_EQ(url(0), std::string(kBase) + "?type=100&syskey=tstkey&info=boom+at+x");
    EXPECT_EQ(url(1), std::string(kBase) + "?type=100&syskey=tstkey&info=third");
    answer(1, "", -1);
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].text, "连接服务器失败");
}

}  // namespace
