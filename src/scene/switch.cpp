/*
 * Turns a jump request into calls on whichever screen is running: the hub's battle tab when
 * mainScene is current, otherwise the chat functions. Both chapter jumps share toChapterList.
 */
#include "scene/switch.h"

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

void gotoBattleScene() {
    toChapterList(false);
}

void gotoBattleChapterScene(std::int64_t chapterId) {
    toChapterList(true);
    // Comes after the jump, since onChapter is called only if the chapter list is open by then.
    if (battlequest::isOpen()) battlequest::onChapter(chapterId);
}

void gotoGift() {
    if (!inHub()) return;
    main::createSubWidget(main::widgetModule("random"));
}

}  // namespace scene::switch_
