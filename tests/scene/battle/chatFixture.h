// The battle screen with its chat: the player Ann (character 7) in a co-op battle with Bob
// (character 9) that goes to the partner through the co-op sender, or in a battle started from
// room 77, whose lines go through the word filter of a stand-in login server. Helpers type into
// the chat's text box, touch the screen's buttons and read the barrage's lines and the calls sent.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/pve.h"
#include "scene/battle/scene.h"
#include "scene/battle/battleSceneFixture.h"
#include "scene/battle/sceneChat.h"
#include "client/deploy.h"
#include "client/globals.h"
#include "common/system/core.h"
#include "common/db.h"
#include "logic/http.h"
#include "logic/setting.h"
#include "logic/userdata.h"
#include "platform/engine/widget.h"
#include "platform/host/fake_backend.h"
#include "support/room_state.h"

namespace support {

class ChatFixture : public BattleSceneFixture {
protected:
    static constexpr int64_t kOwnId = 7;
    static constexpr int64_t kPartnerId = 9;
    static constexpr int64_t kRoomId = 77;

    void SetUp() override {
        BattleSceneFixture::SetUp();
        common::system::core::setIsClient(true);
        common::system::core::load();
        logic::http::load();
        ASSERT_TRUE(logic::db::startDatabases());
        ASSERT_TRUE(logic::setting::initSetting());
        auto& info = logic::userdata::data().UserInfo;
        info.setCharId(kOwnId);
        info.setName("Ann");
        deploy::apply({{"syskey", "tstkey"}});
        globals::state().loginServerUrl = "http://login.test/";
    }
    // A co-op battle on the screen: the player created it (master) or joined it.
    void coupe(bool master = true) {
        battle();
        bf->canChat = true;
        bf->isMaster = master;
        bf->netSender = battle::pve::coupeNetSender;
        show(bf);
    }
    // A battle of a player in room 77 on the screen.
    void room() {
        logic::userdata::data().currentRoom = support::roomWithId(kRoomId);
        show(battle());
    }
    static platform::engine::ui::WidgetPtr widget(const std::string& path) {
        auto* node = battle::scene::state().widget.at(path);
        return node ? node->obj : nullptr;
    }
    static battle::scene::TouchArgs touch(const char* event) {
        return {event, std::nullopt, nullptr, {}};
    }
    static void tap(void (*handler)(const battle::scene::TouchArgs&)) {
        handler(touch("pushDown"));
        handler(touch("releaseUp"));
    }
    static const std::shared_ptr<platform::engine::ui::EditBox>& input() {
        return battle::scene::chatState().textInput;
    }
    // Types the text into the chat box and presses send.
    static void say(const std::string& text) {
        input()->openKeyboard();
        input()->typeText(text);
        tap(battle::scene::onSendMessage);
    }
    // The texts of the lines on the barrage layer.
    static std::vector<std::string> barrageLines() {
        std::vector<std::string> lines;
        if (const auto layer = widget("chat_layout"))
            for (const auto& line : layer->children()) lines.push_back(line->text());
        return lines;
    }
    // The calls sent to the game server: {functionName, parameters}.
    std::vector<Json> sentCalls() {
        std::vector<Json> calls;
        for (const auto& frame : host().sent) {
            const Json envelope = Json::parse(frame.text);
            calls.push_back(Json::array(
                {envelope["functionName"], envelope.value("parameters", Json::array())}));
        }
        return calls;
    }
    std::vector<Json> sentCalls(const std::string& name) {
        std::vector<Json> calls;
        for (const Json& call : sentCalls())
            if (call[0] == name) calls.push_back(call[1]);
        return calls;
    }
    // Answers the last word-filter request.
    void answerFilter(const std::string& body, int result = 0) {
        ASSERT_FALSE(host().httpRequests.empty());
        host().respondHttp(host().httpRequests.back().id, {result, "", body});
        frames(2);
    }
};

}  // namespace support
