// The dungeon's quick chat: the run's short text lines with each writer's head and name, newest at
// the bottom, at most 50 shown, and the input that hands what the player writes to the map scene's
// sender. Nothing written shows until the server echoes it back as a line.
//
// Owns its root and tree, the scroll list, the input box, the sender, the shown lines and its
// remote-picture listeners while open. The map scene opens it with its panel area's height and a
// sender, adds the root to its panel area, adds the run's lines and every line that arrives while
// it is open, and closes it with exit.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/node.h"
#include "platform/engine/widget.h"
#include "platform/json.h"
#include "scene/tool.h"

namespace scene::multiBattle::easyChat {

inline constexpr const char* kLayout = "tavo/easy_chat";
inline constexpr double kRowHeight = 70;
inline constexpr double kLineRight = 590;
inline constexpr double kTextGap = 6;
inline constexpr double kWrapHeight = 58;
inline constexpr std::size_t kMaxLines = 50;
inline constexpr int kMaxInput = 40;

using SendFunc = std::function<void(const std::string& text)>;

// Builds the panel (unattached) of the given height and answers its root.
platform::engine::NodePtr create(double _height, SendFunc _sendFunc);
// A line {charId, charName, content}; flag: the list scrolls to it.
void addMessage(const Json& message, bool flag);
// Sends the box's text, when there is any, and clears the box.
void onSend();
void onBack();
void exit();

bool isOpen();
// While open: the bound tree, the input box and the rows shown, oldest first.
const tool::WidgetDesc& widget();
std::shared_ptr<platform::engine::ui::EditBox> input();
std::vector<platform::engine::NodePtr> rows();

void reset();

}  // namespace scene::multiBattle::easyChat
