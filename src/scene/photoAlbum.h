// The room owner's album page, as a stand-in until it is built: its root (an empty node named
// after the unit, built unattached for the caller to place), the fill after the caller placed it,
// the list asked for again, and its close (recorded). Owns its record; the guardian panel hosts
// it in its album area.
#pragma once
#include <any>

#include "platform/engine/node.h"
#include "scene/stubModule.h"

namespace scene::photoAlbum {

::scene::stubModule::Log& log();
// The page's root while it is open (from create to exit), else none.
platform::engine::NodePtr this_();
bool isOpen();

// Builds the page unattached and answers its root; parentModule is the room scene's module.
platform::engine::NodePtr create(const platform::engine::NodePtr& parent,
                                 const std::any& parentModule = {});
// The caller has placed the page: it fills its list.
void onAddChild();
// Asks for the owner's album again and redraws.
void reGetAlbumList();
// Closes the page; nothing when it is not open.
void exit();

void reset();

}  // namespace scene::photoAlbum
