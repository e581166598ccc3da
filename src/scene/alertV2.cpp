#include "scene/alertV2.h"

#include <algorithm>

#include "common/system/core.h"

namespace scene::alertV2 {
namespace {

namespace core = common::system::core;

struct AlertV2State {
    std::vector<Box> boxes;
    int nextId = 1;
};

AlertV2State& state() {
    static AlertV2State s;
    return s;
}

std::string orDefault(const std::optional<std::string>& text, const char* fallback) {
    return text && !text->empty() ? *text : std::string(fallback);
}

void press(int id, bool ok) {
    auto found = std::find_if(state().boxes.begin(), state().boxes.end(),
                              [id](const Box& box) { return box.id == id; });
    if (found == state().boxes.end()) return;
    const Action action = ok ? found->okFunc : found->cancelFunc;
    if (action) core::xpcall(action);
    // Looked up again: the action may have opened or closed boxes.
    std::erase_if(state().boxes, [id](const Box& box) { return box.id == id; });
}

}  // namespace

void create(const std::optional<std::string>& text, std::optional<int> nodeScene, Action okFunc,
            Action cancelFunc, const std::optional<std::string>& okStr,
            const std::optional<std::string>& cancelStr) {
    if (!nodeScene) return;
    Box box;
    box.id = state().nextId++;
    box.sceneId = *nodeScene;
    box.text = orDefault(text, "未知错误");
    box.okLabel = orDefault(okStr, "确定");
    box.cancelLabel = orDefault(cancelStr, "取消");
    box.okFunc = std::move(okFunc);
    box.cancelFunc = std::move(cancelFunc);
    state().boxes.push_back(std::move(box));
}

const std::vector<Box>& boxes() { return state().boxes; }
void pressOk(int id) { press(id, true); }
void pressCancel(int id) { press(id, false); }

void containerEnded(int sceneId) {
    std::erase_if(state().boxes, [sceneId](const Box& box) { return box.sceneId == sceneId; });
}

void reset() { state() = AlertV2State{}; }

}  // namespace scene::alertV2
