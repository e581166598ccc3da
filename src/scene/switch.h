// The campaign's screen jumps, which other screens offer where a missing resource can be earned:
// to the chapter list in its main-line view, straight to one chapter's point list, or to the
// badge lottery. Each works from the hub and from the room (the lottery from the hub only).
// Owns nothing; the recruitment answer, the badge screens and the role screens call it.
#pragma once
#include <cstdint>

namespace scene::switch_ {

// Shows the chapter list in its main-line view (in the hub through its battle tab, in the room by
// closing the adventure pane and pressing its button) and slides the badge strip away.
void gotoBattleScene();
// As gotoBattleScene, then (in the room) the pane's tab strip away, and the chapter's point list
// from the chapter list when it is open.
void gotoBattleChapterScene(std::int64_t chapterId);
// The badge lottery in the hub's content area; nothing elsewhere.
void gotoGift();

}  // namespace scene::switch_
