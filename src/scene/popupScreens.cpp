#include "scene/popupScreens.h"

#include <utility>

#include "client/popup.h"
#include "scene/login/serverlist.h"
#include "scene/alert.h"
#include "scene/alertV2.h"
#include "scene/backList.h"
#include "scene/loadingMin.h"
#include "scene/sceneManager.h"
#include "scene/tips.h"

namespace scene::popupScreens {

void install() {
    popup::Screens screens;
    screens.messageBox = [](const std::string& text, popup::MessageBox box) {
        alert::Options options;
        options.okFunc = std::move(box.okFunc);
        options.cancelFunc = std::move(box.cancelFunc);
        options.okStr = std::move(box.okStr);
        options.cancelStr = std::move(box.cancelStr);
        alert::create(text, std::move(options));
    };
    screens.choiceBox = [](const std::string& text, popup::Action first, popup::Action second,
                           const std::string& firstLabel, const std::string& secondLabel) {
        if (!sceneManager::runningSceneHasRoot()) return;
        alertV2::create(text, sceneManager::runningRoot(), std::move(first), std::move(second),
                        firstLabel, secondLabel);
    };
    screens.notice = [](const std::string& text, popup::Action ok, popup::Action cancel,
                        std::optional<std::string> okStr, std::optional<std::string> cancelStr) {
        alert::createNotice(text, std::move(ok), std::move(cancel), std::move(okStr),
                            std::move(cancelStr));
    };
    screens.toast = [](const std::string& text, int fontSize) {
        tips::create(text, nullptr, fontSize);
    };
    screens.openSpinner = [](bool reconnect) { loadingMin::create(reconnect); };
    screens.closeSpinner = [](bool now) { loadingMin::exit(now); };
    screens.changeScene = [](int id) { sceneManager::change(id); };
    screens.runningScene = [] { return sceneManager::currentScene(); };
    popup::install(std::move(screens));
    backList::install();
    login::serverlist::install();
}

}  // namespace scene::popupScreens
