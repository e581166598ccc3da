#include "scene/switch.h"

#include "platform/resets.h"
#include "scene/battlequest.h"
#include "scene/chat.h"
#include "scene/main.h"
#include "scene/sceneManager.h"

namespace scene::switch_ {
namespace {

bool inHub() {
    return sceneManager::currentScene() == sceneManager::SceneType::mainScene;
}

// The chapter list in its main-line view, from whichever scene runs.
void toChapterList(bool hideTabs) {
    if (inHub()) {
        main::onBattle("releaseUp");
    } else {
        chat::onExitPve();
        chat::battleTouch();
        if (hideTabs) chat::hideTable();
    }
    main::hideBadgePanel();
}

}  // namespace

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

void gotoBattleScene() {
    ::scene::stubModule::record(log(), "gotoBattleScene");
    toChapterList(false);
}

void gotoBattleChapterScene(std::int64_t chapterId) {
    ::scene::stubModule::record(log(), "gotoBattleChapterScene", {chapterId});
    toChapterList(true);
    if (battlequest::isOpen()) battlequest::onChapter(chapterId);
}

void gotoGift() {
    ::scene::stubModule::record(log(), "gotoGift");
    if (!inHub()) return;
    main::createSubWidget(main::widgetModule("random"));
}

void reset() { log() = {}; }

TAVO_RESET(reset);

}  // namespace scene::switch_
