// The recruit hall, the city's sub-screen of recruitable players. Built so far: its list entries,
// its page count and the pages the city hands over (`addBtnList`), and the offer a tapped row
// makes (price and intimacy). Its layout, rows and page view are still a stand-in sub-screen
// module that records its calls. Owns the received entries; the city hosts it and drives
// `addBtnList` from its list hook.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"
#include "scene/stubModule.h"

namespace scene::godBuilding {

// One recruitable player of a `getRecruitList` answer.
struct recruitListEntry {
    int64_t charId = 0;
    std::string charName;
    int64_t charmExp = 0;
    std::string slogan;
    int64_t fansCount = 0;
    int64_t recruitCnt = 0;  // how often the player was recruited; drives the price
    int page = 0;            // the page it came with, counted from 1
    bool operator==(const recruitListEntry&) const = default;
};

// The entry of one answer item; nothing (and a printed error) for an item that is no object or
// has no whole positive `charId`. Missing texts read "", missing numbers 0.
std::optional<recruitListEntry> entryOf(const Json& item);

struct State {
    std::vector<recruitListEntry> btnList;  // every entry since the hall last closed, own too
    int recruit_page = 0;                   // pages received that held at least one entry
    bool canAddRender = false;              // true once the page view exists
    int currentPage = 1;                    // the page shown, 1 or 2
    int64_t recruitCnt = 0;                 // the tapped entry's count, until its summary comes
};
State& state();
::scene::stubModule::Log& log();

::scene::sceneManager::SubWidgetModule& subWidget();

// Takes one `getRecruitList` answer: each entry is numbered with the page it came with and
// kept; a page with no usable entry leaves the page count, so no further page is asked for.
void addBtnList(const Json& list);

// The offer a row's tap makes from the tapped player's summary record: the record with
// `needGold` (the price for a charm level of the record's `charmExp` and the kept recruit
// count) and `needIntimate` (that level's `dear`).
Json recruitOffer(Json record, int64_t recruitCnt);

void reset();

}  // namespace scene::godBuilding
