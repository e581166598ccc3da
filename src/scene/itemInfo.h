// The explanation popup of one resource of the hub's top bar: its name and a sentence or two about
// it, with one confirm button, over a dimmed screen. A popup of the running scene (leaving the
// scene closes it); no back-key handler. Owns its root, the entry shown, the backdrop's timer and
// the two callbacks (no caller sets them); the hub's top-bar explanation handlers open it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "scene/sceneManager.h"
#include "scene/tool.h"

namespace scene::itemInfo {

struct Entry {
    std::string key;
    std::string name;
    std::string text;
};
// The eight entries by key, fixed at load.
const Entry* entryOf(std::string_view key);

struct State {
    platform::engine::NodePtr this_;  // none while closed
    const Entry* entry = nullptr;
    tool::WidgetDesc widget;
    std::optional<platform::engine::TimerHandle> backdropTimer;
    std::function<void()> okFunc, cancelFunc;
    sceneManager::SubSceneModule module;
};
State& state();

// Opens the popup for key (an open one is closed first) and answers its root; nothing, printed,
// for a key outside the table; nothing when no scene runs.
platform::engine::NodePtr create(const std::string& key);
// The entrance: the backdrop from 0 to 125 between 0.2 s and 0.5 s on the host clock; the panel
// from half size and opacity 220 to 1.2 in 0.15 s, then to 1 in 0.02 s.
void onEnter();
void onExit();
void exit();
// On "releaseUp": the callback when one is set, then the popup closes.
void onOk(const std::string& event);
void onCancel(const std::string& event);

void reset();

}  // namespace scene::itemInfo
