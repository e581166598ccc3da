// The room handlers with the local databases open, the popup seam recording (the room scene open
// or not, set by the test), the room events noted one line each, and the frames the
// client sends read back as JSON.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db.h"
#include "handler/handlerFixture.h"
#include "handler/room.h"
#include "logic/userdata.h"
#include "message/privateChat.h"
#include "platform/engine/node.h"
#include "scene/chat.h"
#include "support/popup_recorder.h"
#include "support/room_state.h"

namespace roomTest {

namespace userdata = logic::userdata;
using userdata::data;

inline constexpr std::int64_t kMe = 8001;

class RoomFixture : public handlerTest::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        ASSERT_TRUE(logic::db::startDatabases());
        data().UserInfo.setId(kMe);
        data().UserInfo.setName("Me");
        ASSERT_TRUE(message::privateChat::initPrivate(kMe));
        registerModule(handler::room::exports());
        support::recordPopups(popups);
        record({"ROOM_USER_ENTER", "ROOM_USER_LEAVE", "USER_CONTEXT", "GUEST_CHANGE",
                "REMOVE_GUEST", "ON_SET_TITLE_SUCCEED", "GET_ROOM_RANK_LIST", "ON_GET_GIFT_TOP",
                "GET_EXTRA_ROOM_LIST", "ROOM_EXP_CHANGE", "CLUB_PRIVATE_MESSAGE",
                "REFRESH_SETTING_NUM", "REFRESH_BOTTOM_SOCIAL", "REFRESH_SOCIAL_NUMBER",
                "ADD_PUSH_LIST", "ADD_PRIVATE_MESSAGE"});
    }
    // The frames sent since the last look.
    std::vector<Json> takeSent() {
        std::vector<Json> frames;
        for (const auto& frame : host().sent) frames.push_back(Json::parse(frame.text));
        host().sent.clear();
        return frames;
    }
    void inRoom(std::int64_t id = 7) { data().currentRoom = support::roomWithId(id, "Ann"); }
    // The room scene open or not, as the room answers it: a bare root stands for its tree (the
    // scene's own tests build the real one), and the popup seam's running scene follows.
    void roomSceneRuns(bool runs = true) {
        popups.scene = runs ? std::optional<int>(popup::SceneType::chatScene)
                            : std::optional<int>(popup::SceneType::mainScene);
        scene::chat::state().this_ =
            runs ? platform::engine::Node::create(platform::engine::NodeKind::Node, "chat")
                 : nullptr;
    }
    support::PopupRecord popups;
};

}  // namespace roomTest
