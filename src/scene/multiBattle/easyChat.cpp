#include "scene/multiBattle/easyChat.h"
#include <utility>

#include "platform/resets.h"

namespace scene::multiBattle::easyChat {

TAVO_PANEL_STAND_IN;

namespace {
std::function<void(const std::string& text)>& held() {
    static std::function<void(const std::string& text)> fn;
    return fn;
}
}  // namespace

void init(double height, std::function<void(const std::string& text)> send) {
    held() = std::move(send);
    stubModule::record(panel().log, "init", {height});
}
void addMessage(const Json& line, bool scroll) {
    stubModule::record(panel().log, "addMessage", {line, scroll});
}
const std::function<void(const std::string& text)>& sender() { return held(); }

}  // namespace scene::multiBattle::easyChat
