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

// The helper list as the helper choice shows it: a missing list counts empty; an entry without a
// leader (absent or null) or without a team badge (`badgeType` 1) is dropped, a badge template
// without a row printed; the friends (`isFriend` true) first, each group in the order received.
Json orderHelpers(const Json& list);

// An entry's stamina cost as its label shows it: a whole cost as a whole number ("15"), a halved
// odd cost with its half ("2.5").
std::string costText(double cost);

// The badge lenders of a stage (a list of lender records).
void onGetNotFriendUser(const Json& list);

void reset();

}  // namespace scene::battleChapter
