// The followers list, as a stand-in until it is built: a sub-screen of the social menu whose hooks
// only record their calls, and the two things the menu asks of it: the pages it holds
// (`confirm_page`, 0 until a page is handed over and again once the list has closed) and the rows
// handed to it (`addBtnList`, recorded). Owns the record, its log and the page count; the social
// menu opens it and hands it the followers pages.
#pragma once
#include "platform/json.h"
#include "scene/sceneManager.h"
#include "scene/stubModule.h"

namespace scene::attentionConfirmList {

::scene::stubModule::Log& log();
sceneManager::SubWidgetModule& subWidget();

// The pages of followers handed over since the list last closed.
int confirm_page();
// A page of follower rows (a list of records); recorded, and counts as a page.
void addBtnList(const Json& rows);

void reset();

}  // namespace scene::attentionConfirmList
