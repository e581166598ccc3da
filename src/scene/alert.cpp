#include "scene/alert.h"

#include "common/system/core.h"
#include "scene/sceneManager.h"

namespace scene::alert {
namespace {

namespace core = common::system::core;

// Above the running scene's other popups, below the toast.
constexpr int kZOrder = 32;

struct AlertState {
    std::optional<Box> box;
    Action okFunc;
    Action cancelFunc;
    bool myExit = false;
    Action diamondStore;
    std::optional<Notice> notice;
    sceneManager::SubSceneModule module{nullptr, [] { exit(); }};
};

AlertState& state() {
    static AlertState s;
    return s;
}

bool given(const std::optional<std::string>& label) { return label && !label->empty(); }

}  // namespace

std::string countStr(const std::string& label) {
    if (label.size() != 6) return label;
    return label.substr(0, 3) + " " + label.substr(3);
}

bool create(const std::string& text, Options options) {
    exit();
    std::string shownText = text;
    if (text == "钻石不足") {
        shownText = "老板！钻石不足了呢！需不需要去屯点货?";
        options.okStr = "购买钻石";
        options.cancelStr = "关闭";
        options.okFunc = [] {
            if (state().diamondStore) state().diamondStore();
        };
    }
    if (!sceneManager::runningSceneHasRoot()) return false;
    Box made;
    made.text = shownText;
    made.title = options.title ? *options.title : "";
    made.input = options.input;
    if (!options.okFunc && !options.cancelFunc && !given(options.okStr) &&
        !given(options.cancelStr)) {
        options.okStr = "关闭";
        options.cancelStr = "关闭";
        made.cancelShown = false;
    } else if (!options.okFunc && options.cancelFunc) {
        if (!given(options.cancelStr)) options.cancelStr = "关闭";
        made.okShown = false;
    }
    made.okLabel = countStr(given(options.okStr) ? *options.okStr : "确认");
    made.cancelLabel = countStr(given(options.cancelStr) ? *options.cancelStr : "返回");
    state().box = made;
    state().okFunc = std::move(options.okFunc);
    state().cancelFunc = std::move(options.cancelFunc);
    state().myExit = options.myExit;
    // One entry per scene however many boxes it opens in turn.
    sceneManager::removeSubScene(state().module);
    state().module.this_ = platform::engine::Node::create(platform::engine::NodeKind::Node, "alert");
    sceneManager::addSubScene(state().module, kZOrder);
    return true;
}

void exit() {
    if (const platform::engine::NodePtr root = std::move(state().module.this_)) {
        state().module.this_.reset();
        root->removeFromParent();
    }
    state().box.reset();
    state().okFunc = nullptr;
    state().cancelFunc = nullptr;
    state().myExit = false;
}

void onOk() {
    if (!state().box) return;
    // The action runs before the box closes; copied, since it may open another box.
    const Action action = state().okFunc;
    const bool keepOpen = state().myExit;
    if (action) core::xpcall(action);
    if (!keepOpen) exit();
}

void onCancel() {
    if (!state().box) return;
    const Action action = state().cancelFunc;
    if (action) core::xpcall(action);
    exit();
}

std::optional<Box> box() { return state().box; }

void setDiamondStoreOpener(Action opener) { state().diamondStore = std::move(opener); }

void createNotice(const std::string& text, Action okFunc, Action cancelFunc,
                  std::optional<std::string> okStr, std::optional<std::string> cancelStr) {
    Notice made;
    made.title = kNoticeTitle;
    made.text = text;
    made.okCaption = okStr.value_or(kLayoutOkCaption);
    made.cancelCaption = cancelStr.value_or(kLayoutCancelCaption);
    made.okX = kLayoutOkX;
    made.cancelX = kLayoutCancelX;
    made.ok = std::move(okFunc);
    made.cancel = std::move(cancelFunc);
    if (!made.cancel && !cancelStr) {
        made.cancelShown = false;
        made.okX = (kLayoutOkX + kLayoutCancelX) / 2;
    }
    core::print(std::string(kNoticeTitle) + ":", text, "[" + made.okCaption + "]",
                made.cancelShown ? "[" + made.cancelCaption + "]" : std::string());
    state().notice = std::move(made);
}

const std::optional<Notice>& notice() { return state().notice; }

void pressNoticeOk() {
    if (!state().notice) return;
    // Copied: the action may replace the notice.
    const Action action = state().notice->ok;
    if (action) action();
}

void pressNoticeCancel() {
    if (!state().notice || !state().notice->cancelShown) return;
    const Action action = state().notice->cancel;
    if (action) action();
}

void closeNotice() { state().notice.reset(); }

void reset() {
    exit();
    state() = AlertState{};
}

}  // namespace scene::alert
