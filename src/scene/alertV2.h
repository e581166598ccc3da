// The code-built box with two buttons, in its headless form: it works on any screen (the
// connection failure message uses it), attaches to the scene container that holds the given node,
// and is not on the back-key stack. Several can be open; each closes when a button is pressed or
// its scene container ends. Owns the open boxes.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace scene::alertV2 {

using Action = std::function<void()>;

struct Box {
    int id = 0;
    int sceneId = 0;  // the scene whose container holds it
    std::string text;
    std::string okLabel;
    std::string cancelLabel;
    Action okFunc;
    Action cancelFunc;
};

// The node is named by the scene that contains it; nothing happens when it is absent. Texts
// default to "未知错误", "确定" and "取消". Returns nothing, as the original does.
void create(const std::optional<std::string>& text, std::optional<int> nodeScene,
            Action okFunc = {}, Action cancelFunc = {},
            const std::optional<std::string>& okStr = std::nullopt,
            const std::optional<std::string>& cancelStr = std::nullopt);

const std::vector<Box>& boxes();
// A button of the box: its function runs (when given), then the box goes.
void pressOk(int id);
void pressCancel(int id);

// Called by the scene manager when a scene's container ends.
void containerEnded(int sceneId);

void reset();

}  // namespace scene::alertV2
