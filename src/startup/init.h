// The game start: loaded once by the hand-over at the end of the hot update. It loads the game
// proper in a fixed order, tells the host that the update phase is over and asks the update server
// for the channel list; a closed distribution channel shows its notice and the game does not
// start, otherwise `main` runs once: the derived fields of the data tables, the media-cache trim,
// the frame rate, the sounds and the server-select screen (told to connect at once when a login
// token and a listed server are saved). Its notices (a closed channel, an unreadable channel list)
// are the popup seam's notice box, which works before any screen runs. Also the point-table check
// and the invitation-code conversions.
//
// Owns the start's state (what was loaded, whether `main` ran) and its table of unit loaders. It
// sits above the screens, beside the program, and calls the units it loads and drives (databases,
// settings, player state, handlers, screens, HTTP, the media cache) directly.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace init {

// The units loaded by the start, in this order; each name is a key of loaders().
const std::vector<std::string>& loadOrder();

// The loader of each unit of loadOrder() by name, each loading its unit; a name without one is
// printed and passed over, and a loader that answers false stops the start there (it has printed
// why). Filled with the units' own loaders; the tests of the start replace them.
std::map<std::string, std::function<bool()>>& loaders();

struct State {
    std::vector<std::string> loaded;  // the units of loadOrder() as they were loaded
    bool loadedGame = false;          // load() went through
    bool mainStarted = false;         // main runs at most once
    int mainRuns = 0;
    std::optional<unsigned> seed;
    std::string failedUnit;  // the unit whose load stopped the start, "" while none did
};
State& state();

// Loading the game start (the steps in order, ending with the channel-list request). False when
// the databases cannot be opened or a unit fails to load; nothing further is loaded then.
bool load();

void getChannelList();
void onGetChannelList(const std::string& header, const std::string& body, bool ok);

// The start of the game; runs once (later calls do nothing).
void main();

// The derived fields of the data tables: `pointList` of equipment and magic stones, then
// `multiList` of the rows that a dungeon reward names, each stage once per row however often its
// reward list names the row.
void initTemplate();
void initEquipAndMagicStoneForMultiBattle();

// The check of the point table (prints one line per fault); true when no fault except a short
// reward part was found.
bool teamplateCheck();

// The invitation code conversions: n written in base 9 and read as decimal, and back. Nothing
// (printed) for a negative number, for a code holding the digit 9 or for a result that does not
// fit.
std::optional<std::int64_t> to9(std::int64_t n);
std::optional<std::int64_t> from9(std::int64_t n);

// A backslash before every backslash, double quote and single quote; line feed as \n, tab as \t.
std::string encodeString(std::string_view text);

// Back to an unloaded start: the state and the units' own loaders (tests).
void reset();

}  // namespace init
