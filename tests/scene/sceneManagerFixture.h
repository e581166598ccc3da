// A fresh platform with scene modules that record their hook calls as "tag.hook".
#pragma once
#include <string>
#include <vector>

#include "scene/sceneManager.h"
#include "support/screen.h"

namespace support {

class SceneFixture : public ScreenPlatform {
protected:
    // A fresh start inside one test (for tables of cases).
    void restart() {
        TearDown();
        SetUp();
    }
    scene::sceneManager::SceneModule recording(const std::string& tag);
    // Installs a recording module behind the id.
    void install(int id, const std::string& tag);
    // A popup whose exit takes its root off the tree and counts.
    struct Popup {
        scene::sceneManager::SubSceneModule module;
        int exits = 0;
    };
    // Gives the popup a new root and attaches it to the running scene (what a popup's create does).
    void open(Popup& popup, int z = 0);
    void makeExitable(Popup& popup);

    std::vector<std::string> calls;
};

}  // namespace support
