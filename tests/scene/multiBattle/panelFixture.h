// The fixture of the dungeon map's side panels: the player 5 in space 77, the message boxes and
// the game actions caught, the data tables a test gives, and the map scene's room record set
// directly (the panels read it whether or not the map is built).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/popup.h"
#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "logic/multiBattle.h"
#include "logic/userdata.h"
#include "platform/engine/director.h"
#include "platform/engine/widget.h"
#include "scene/multiBattle/main.h"
#include "scene/popupScreens.h"
#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "support/screen.h"
#include "support/table_rows.h"

namespace support {

class MultiBattlePanel : public ScreenPlatform {
protected:
    void SetUp() override {
        ScreenPlatform::SetUp();
        scene::popupScreens::install();
        popup::Screens screens = popup::installedScreens();
        screens.messageBox = [this](const std::string& text, popup::MessageBox box) {
            boxes.push_back(text);
            lastBox = std::move(box);
        };
        popup::install(std::move(screens));
        common::system::core::setIsClient(true);
        logic::userdata::data().UserInfo.record = {{"id", 5}, {"charId", 5}};
        logic::userdata::data().currentRoom.emplace();
        logic::userdata::data().currentRoom->id = 77;
        scene::sceneManager::change(scene::sceneManager::SceneType::chatScene);
        advance(1);
    }

    // A panel's root on the running scene, as the map puts it in its panel area: taps reach it and
    // its timers run.
    static platform::engine::NodePtr put(const platform::engine::NodePtr& root) {
        platform::engine::Director::instance().runningScene()->addChild(root);
        return root;
    }

    static void tables(std::vector<std::unique_ptr<common::template_::Table>> list) {
        common::template_::data::gametemplate::Registry registry;
        for (auto& table : list) registry.add(std::move(table));
        common::template_::data::gametemplate::adopt(std::move(registry));
    }

    // The game actions sent since the last look, each the move as sent.
    std::vector<Json> actions() {
        std::vector<Json> out;
        for (const auto& sent : host().sent) {
            const Json call = Json::parse(sent.text, nullptr, false);
            if (!call.is_object() || call.value("functionName", "") != "roomAction") continue;
            const Json& parameters = call["parameters"];
            if (parameters.size() < 3) continue;
            if (parameters[1] == "onGameAction") {
                out.push_back(Json::parse(parameters[2].get<std::string>())[0]);
            } else {
                out.push_back(Json{{"call", parameters[1]}, {"argument", parameters[2]}});
            }
        }
        host().sent.clear();
        return out;
    }

    static std::string textOf(const platform::engine::NodePtr& parent, const std::string& name) {
        const auto w = scene::tool::findChild(parent, name);
        return w ? w->text() : "<none>";
    }
    static bool shown(const platform::engine::NodePtr& parent, const std::string& name) {
        const auto w = scene::tool::findChild(parent, name);
        return w && w->isVisible();
    }
    static bool green(const platform::engine::NodePtr& parent, const std::string& name) {
        const auto w = scene::tool::findChild(parent, name);
        return w && w->color().r == 0 && w->color().g == 255 && w->color().b == 0;
    }

    std::vector<std::string> boxes;
    popup::MessageBox lastBox;
};

}  // namespace support
