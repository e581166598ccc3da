// The code-built box with two buttons: it works on any screen (the connection failure message
// uses it), so it needs no layout file; it stands on the scene container that holds the given
// node at z 31, above that scene's popups, and is not on the back-key stack. Several can be open;
// each goes when one of its buttons is released, or with its container. Owns the records of the
// open boxes (their nodes held weakly: the container owns them).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/widget.h"

namespace scene::alertV2 {

using Action = std::function<void()>;

inline constexpr int kZOrder = 31;

struct Box {
    int id = 0;
    std::string text;
    std::string okLabel;
    std::string cancelLabel;
    Action okFunc;
    Action cancelFunc;
    platform::engine::NodeWeak root;  // the box's touch group on the container
    std::weak_ptr<platform::engine::ui::Button> ok;
    std::weak_ptr<platform::engine::ui::Button> cancel;
};

// Nothing happens when node is null. Texts default to "未知错误", "确定" and "取消" (also for "").
// Returns nothing, as the original does.
void create(const std::optional<std::string>& text, const platform::engine::NodePtr& node,
            Action okFunc = {}, Action cancelFunc = {},
            const std::optional<std::string>& okStr = std::nullopt,
            const std::optional<std::string>& cancelStr = std::nullopt);

// The boxes still open (those that went with their container are forgotten first).
const std::vector<Box>& boxes();
// What releasing a button does: its function (when given), then the box goes.
void pressOk(int id);
void pressCancel(int id);

void reset();

}  // namespace scene::alertV2
