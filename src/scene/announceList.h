// The world-chat board, in its minimal form: the list of chat lines (`userdata.announceList`, at
// most 30), and while the board is open its pinned pages and its lower list. Owns the open board.
// The chat handler adds every line; the lottery screen adds the hints it held back.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/json.h"

namespace scene::announceList {

inline constexpr std::size_t kListCap = 30;
// A line that cost 5 is shown by the ticker only, not in the lower list.
inline constexpr std::int64_t kTickerOnlyCost = 5;

struct Board {
    std::vector<Json> topPages;  // one pinned page per line
    std::vector<Json> bottom;    // the lower list
};
// The open board, or nothing while it is closed.
const std::optional<Board>& board();
void create();
void exit();

// Appends the line, first removing the oldest when the list holds 30 or more.
void addToList(const Json& line);
// These three do nothing while the board is closed.
void updateTopList();                          // clears the pinned pages
void createTop(const Json& data, bool isAll);  // one page, or one per entry of the list data
void createBottom(const Json& data);           // shows the line; empties announceListAche

void reset();

}  // namespace scene::announceList
