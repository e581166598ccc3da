// A real client chatting over loopback: the line goes through the login server stand-in's word
// filter, the stand-in game server takes it and answers it delivered, and then sends the
// partner's reply, which the open chat draws on the partner's side without a banner.
#include <gtest/gtest.h>

#include "client/globals.h"
#include "handler/ncFixture.h"
#include "handler/room.h"
#include "logic/userdata.h"
#include "message/privateChat.h"
#include "platform/engine/touch.h"
#include "scene/privateChat.h"
#include "scene/push.h"
#include "scene/sceneManager.h"

namespace {

using namespace nctest;
using logic::userdata::data;
namespace chat = scene::privateChat;
namespace ui = platform::engine::ui;

constexpr std::int64_t kMe = 501;
constexpr std::int64_t kPartner = 602;

class privateChat_loopback : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        for (const core::NamedHandler& handler : handler::room::exports())
            core::regListner(handler.name, handler.function);
        data().UserInfo.setId(kMe);
        ASSERT_TRUE(message::privateChat::initPrivate(kMe));
        deploy::apply({{"syskey", "tstkey"}});
        // The filter stars nothing: it gives the text back.
        http.replyWith("/lg", [](const support::HttpStandIn::Request& request) {
            // The text to filter arrives as the "paras" parameter. A request without it gets an
            // empty string back instead of reading past the end of the map.
            const auto text = request.params.find("paras");
            support::HttpStandIn::Reply reply;
            reply.body = Json{{"errCode", 0},
                              {"result", 0},
                              {"paras", text == request.params.end() ? "" : text->second}}
                             .dump();
            return reply;
        });
        server.answerWith("sendMessage", [](const Json& envelope) {
            const Json parameters = envelope.value("parameters", Json::array());
            const std::string text = parameters.size() > 2 && parameters[2].is_string()
                                         ? parameters[2].get<std::string>()
                                         : "";
            // Two answers in this order: the delivery notice, which settles the line awaiting an
            // answer, then the partner's message. The latter repeats the received text after 收到：,
            // so the drawn reply proves what reached the server.
            return std::vector<Json>{
                Json{{"functionName", "onSendPrivateMessageSucceed"}, {"parameters", Json::array()}},
                Json{{"functionName", "onSendPrivateMessage"},
                     {"parameters", Json::array({Json{{"messageId", "m9"},
                                                      {"bePushCharId", kMe},
                                                      {"charId", kPartner},
                                                      {"charName", "小林"},
                                                      {"title", "私聊"},
                                                      {"chatType", 1},
                                                      {"mType", 2},
                                                      {"time", 1700000000000},
                                                      {"context", "收到：" + text}}})}}};
        });
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        settle(0.7);
    }
};

TEST_F(privateChat_loopback, aSentLineIsAnsweredAndThePartnersReplyDrawnOnTheLeft) {
    ASSERT_TRUE(connectAndOpen());
    // The connection takes the login server from the server list; the filter is ours.
    globals::state().loginServerUrl = http.base() + "lg";
    ASSERT_TRUE(chat::create(scene::sceneManager::runningRoot(), {},
                             Json{{"charId", kPartner}, {"charName", "小林"}, {"dear", 100}}));
    chat::input()->setText("晚上好");
    const auto send = chat::widget().at("bottom_bar/type_layout/send_btn")->obj;
    ASSERT_TRUE(ui::testing::tap(*send));
    // Two lines are the player's own and the partner's reply. Waiting for the second means the
    // filter, the send and both answers are done before anything is checked.
    ASSERT_TRUE(waitFor([] { return chat::lines().size() == 2; }));

    const std::vector<Json> sent = [&] {
        std::vector<Json> found;
        for (const Json& envelope : receivedOn(1))
            if (envelope.value("functionName", "") == "sendMessage") found.push_back(envelope);
        return found;
    }();
    // Exactly one message went out, so the line was not sent both before and after the filter.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["parameters"], (Json::array({kPartner, 1, "晚上好"})));
    EXPECT_EQ(chat::awaitingAnswer(), 0u) << "answered delivered";
    // The flag may be missing altogether, which gives a null pointer. Missing and false both mean
    // the partner's side.
    const bool* own = chat::lines()[1]->userDataAs<bool>("isMe");
    EXPECT_FALSE(own && *own) << "the partner's side";
    EXPECT_EQ(chat::lines()[1]->childByName("chat_bg")->childByName("label")->text(),
              "收到：晚上好");
    EXPECT_FALSE(scene::push::shown()) << "no banner while the chat is open";
    // Both lines are in the stored conversation too, not just on the screen.
    EXPECT_EQ(data().privateMessageList[kPartner].messageList.size(), 2u);
    chat::exit();
}

}  // namespace
