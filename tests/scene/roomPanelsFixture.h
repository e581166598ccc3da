// The room scene's album, guards and members panels under test: the player (7, "Me") in Ann's room
// (42) with the room scene standing, the room handlers' messages delivered as the server sends
// them, a panel hung in one of the room's page areas, and pictures in the media cache.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chatPageFixture.h"
#include "client/deploy.h"
#include "handler/room.h"
#include "logic/fileManager.h"
#include "platform/engine/fileutils.h"
#include "scene/chat.h"
#include "scene/chat_shared.h"
#include "scene/loadingMin.h"
#include "toolRemoteFixture.h"

namespace support {

class RoomPanelsFixture : public ChatPageFixture {
protected:
    void SetUp() override {
        ChatPageFixture::SetUp();
        enterRoom();
        roomActions();
    }
    static void deliver(const char* name, std::vector<Json> args = {}) {
        for (const auto& entry : handler::room::exports()) {
            if (entry.name == name) entry.function(args);
        }
    }
    // Opens the room's page 3 (album) or 4 (members), forgetting what the room asks for then and
    // closing the spinner its request opened.
    void showPage(int page) {
        scene::chat::onSelected(page);
        roomActions();
        answered();
    }
    // The spinner a request opened, closed as its answer would (it holds every touch).
    static void answered() { scene::loadingMin::destroy(); }
    // Hangs a panel's root in that page's area, as the room scene does when the page opens.
    static void hang(const platform::engine::NodePtr& panel, int page) {
        ASSERT_TRUE(panel);
        const auto area = at(std::string(page == 3 ? scene::chat::detail::kAlbumArea
                                                   : scene::chat::detail::kMembersArea));
        ASSERT_TRUE(area);
        area->setVisible(true);
        area->addChild(panel);
    }
    static platform::engine::NodePtr roomRoot() { return scene::chat::state().this_; }
    // A picture in the media cache under its local name.
    void cachedPicture(const std::string& name, unsigned width = 600, unsigned height = 400) {
        platform::engine::writeFile(writable + name, pngHeader(width, height));
        logic::fileManager::state().hash[name] = true;
    }
    // The room actions sent since the last look, as "subAction args" texts, and the other calls
    // as "name params", without the picture lookups.
    std::vector<std::string> sentTexts() {
        std::vector<std::string> out;
        for (const Json& action : roomActions()) {
            const std::string name = action[0].get<std::string>();
            // The heads' and photos' lookups go out in batches of their own.
            if (name == "getImageFileList" || name == "getPhotoFileList") continue;
            out.push_back(name + " " + action[1].dump());
        }
        return out;
    }
    static void setCrowd(bool on) { deploy::state().settings["roomCrowd"] = on; }
    static logic::userdata::RoomMember member(std::int64_t id, std::int64_t activeExp,
                                              std::string name = "") {
        return {id, name.empty() ? "m" + std::to_string(id) : name, 0, activeExp, 1};
    }
};

}  // namespace support
