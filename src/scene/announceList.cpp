#include "scene/announceList.h"
#include "platform/resets.h"

#include "logic/userdata.h"

namespace scene::announceList {
namespace {

std::optional<Board>& mutableBoard() {
    static std::optional<Board> b;
    return b;
}

}  // namespace

const std::optional<Board>& board() { return mutableBoard(); }

void create() { mutableBoard() = Board{}; }
void exit() { mutableBoard().reset(); }

void addToList(const Json& line) {
    std::vector<Json>& list = logic::userdata::data().announceList;
    if (list.size() >= kListCap) list.erase(list.begin());
    list.push_back(line);
}

void updateTopList() {
    if (mutableBoard()) mutableBoard()->topPages.clear();
}

void createTop(const Json& data, bool isAll) {
    if (!mutableBoard()) return;
    if (!isAll) {
        mutableBoard()->topPages.push_back(data);
        return;
    }
    if (!data.is_array()) return;
    for (const Json& line : data) mutableBoard()->topPages.push_back(line);
}

void createBottom(const Json& data) {
    if (!mutableBoard()) return;
    if (data.is_object() && data.value("cost", Json()).is_number() &&
        data["cost"].get<double>() == static_cast<double>(kTickerOnlyCost)) {
        return;
    }
    mutableBoard()->bottom.push_back(data);
    // The player has now seen what the chat count was counting.
    logic::userdata::data().announceListAche.clear();
}


void reset() { mutableBoard().reset(); }

TAVO_RESET(reset);

}  // namespace scene::announceList
