// A fresh platform for the system and chat handlers and the screens they call: the ticker, the
// world-chat board, the system announcement list, the banner and the lottery, with the player
// state, event bus and screens back to their start.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler/others.h"
#include "logic/event.h"
#include "logic/userdata.h"
#include "scene/announce.h"
#include "scene/announceList.h"
#include "scene/push.h"
#include "scene/pushlist2.h"
#include "scene/random.h"
#include "scene/sceneManager.h"
#include "support/screen.h"

namespace support {

class OthersScreensFixture : public ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
    }
    // Records every push of the names, with its first argument.
    void record(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            logic::event::listen(name, [this, name](const std::vector<Json>& args) {
                events.push_back(args.empty() ? name : name + " " + args[0].dump());
            });
        }
    }
    // A running main scene with its root, for the screens that open over it.
    void runMainScene() {
        scene::sceneManager::change(scene::sceneManager::SceneType::mainScene);
        advance(0.6);
    }
    static std::vector<Json> numbered(int from, int to, const char* field = "n") {
        std::vector<Json> list;
        for (int n = from; n <= to; ++n) list.push_back(Json{{field, n}});
        return list;
    }
    std::vector<std::string> events;
};

}  // namespace support
