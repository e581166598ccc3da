// The dungeon's quick chat, as a stand-in until it is built: opening with its height, the lines added to it and closing (recorded); what the player writes goes out through the sender the map gives it. Owns its record; the dungeon map scene hosts it in its panel area.
#pragma once
#include <functional>
#include <string>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::multiBattle::easyChat {

::scene::stubModule::Panel& panel();
void create();
void exit();
bool isOpen();

// Built with the panel area's height; send carries a written line to the server.
void init(double height, std::function<void(const std::string& text)> send);
// A line {charId, charName, content}; scroll: the list follows it.
void addMessage(const Json& line, bool scroll);
// The sender given to init (tests write through it).
const std::function<void(const std::string& text)>& sender();

void reset();

}  // namespace scene::multiBattle::easyChat
