// The point list (a chapter's stages), as a stand-in until the screen is built: a sub-screen whose
// hooks record their calls, the chapter it was asked to show, and its functions that handlers and
// other screens call, which only record the call with its arguments. Owns the log of those calls
// and those fields.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::battleChapter {

::scene::stubModule::Log& log();

// The chapter the list shows (set by the chapter list before it opens this one).
struct Fields {
    std::int64_t groupId = 0;
    std::int64_t chapterId = 0;
};
Fields& fields();
// The sub-screen the chapter list puts in its slot.
::scene::sceneManager::SubWidgetModule& subWidget();

// The badge lenders of a stage (a list of lender records).
void onGetNotFriendUser(const Json& list);

void reset();

}  // namespace scene::battleChapter
