// The system announcement list, in its minimal form: the system notices of `userdata.announceList`
// (at most 10 added here), listed newest first while the list is open over the running scene.
// Owns the open state and the shown entries. The system handler adds notices; the ticker's more
// button (through the chat-room answer) opens it.
#pragma once
#include <optional>
#include <vector>

#include "platform/json.h"

namespace scene::pushlist2 {

inline constexpr std::size_t kListCap = 10;

// Opens the list over the running scene, reloading the player's message-center cache first;
// false when no scene with a root runs.
bool create();
void exit();
// The back button: "REFRESH_SETTING_NUM", then the list closes.
void onBack();

// Appends the entry, first removing the oldest when the list holds 10 or more; redraws when open.
void addToList(const Json& entry);

// The entries shown, newest first, or nothing while the list is closed.
const std::optional<std::vector<Json>>& shown();

void reset();

}  // namespace scene::pushlist2
