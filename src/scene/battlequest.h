// The chapter list (a sub-screen of the hub; no flow switches to its scene id), as a stand-in until
// the screen is built: a scene module and a sub-screen module with their own empty roots whose
// hooks only record their calls, and the functions the handlers call, which record the call with
// its arguments. Owns the log of those calls and its open flag.
#pragma once
#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::battlequest {

::scene::stubModule::Log& log();
::scene::sceneManager::SceneModule sceneModule();
// The sub-screen module the hub's createSubWidget builds.
::scene::sceneManager::SubWidgetModule& subWidget();

// Whether the chapter list is open (`this`); the stand-in is opened only by tests.
bool isOpen();
void setOpen(bool open);
// Which chapters the list shows: the main line (true) or the limited chapters (false).
bool zhuxian();
void setZhuxian(bool mainLine);
// The special chapter of the day, the remaining times of the ticket chapters, and a bought ticket
// (the chapter is refreshed and opened).
void onGetPveSpecialInfo(const Json& data);
void onGetBuyPveChapter();
void onBuyPvpCntSucceed(const Json& chapterId);
void reset();

}  // namespace scene::battlequest
