// The board screen on the live hub, shared by its suites: opening a board, the requests sent,
// the drawn rows and their parts.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "arenaFixture.h"
#include "scene/arenaRankList.h"
#include "scene/kit.h"
#include "scene/tool.h"

namespace arenaRankListTest {

using namespace arenaTest;
namespace ranks = scene::arenaRankList;
namespace kit = scene::kit;

// Opens the board screen through the hub as the game does, then reads back its two results: the
// envelopes that left through the fake backend and the rows the screen drew. The rows and widgets
// belong to the screen's own state, so these helpers work only while that state is filled.
class BoardScreen : public ArenaFixture {
protected:
    void openBoard(const std::optional<std::string>& key = std::nullopt) {
        openHub();
        if (ranks::isOpen()) {
            // A board still open is left for the home page first, so that the call below is a real
            // opening and not a second one on top.
            hub::createSubWidget(hub::widgetModule("homepage"));
            advance(0.6);
        }
        // The home page's way: the board set for the next opening.
        if (key) ranks::perCurrentRank() = ranks::rankInfo().at(*key);
        // The board has to be set before this call, because the screen reads and clears it while
        // opening. An unknown key throws in the lookup above.
        hub::createSubWidget(hub::widgetModule("arenaRankList"));
        advance(0.6);
        ASSERT_TRUE(ranks::isOpen());
    }
    // The requests sent, without the head-image lookups of the rows.
    static std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const std::string& text : sent())
            if (text.find("getImageFileList") == std::string::npos) out.push_back(text);
        return out;
    }
    // Compares whole envelopes as text, so field order and spacing must match those of kWorld1 and
    // kWorld2.
    static long count(const std::string& envelope) {
        const std::vector<std::string> all = requests();
        return std::count(all.begin(), all.end(), envelope);
    }
    // Ranks are zero-based as the server sends them: pvpRows(3, 10) gives ids 110 to 112 with
    // ranks 10 to 12, shown as 11 to 13.
    static Json pvpRows(int n, int firstRank = 0) {
        Json all = Json::array();
        for (int i = 0; i < n; ++i) {
            all.push_back({{"charId", 100 + firstRank + i}, {"charName", "玩家" + std::to_string(i)},
                           {"activeExp", 150}, {"pvpExp", 120}, {"pvpWin", 8}, {"pvpLose", 5},
                           {"rank", firstRank + i}});
        }
        return all;
    }
    // A reference to the live list; copy it to compare before and after.
    static const std::vector<ui::WidgetPtr>& drawn() { return ranks::state().drawn; }
    static std::string text(const ui::WidgetPtr& row, const char* name) {
        return scene::tool::findChild(row, name)->text();
    }
    static bool shown(const ui::WidgetPtr& row, const char* name) {
        return scene::tool::findChild(row, name)->isVisible();
    }
    static ui::WidgetPtr on(const std::string& path) {
        return kit::need(ranks::state().widget, path);
    }
    static void scrollToBottom() {
        const auto view = std::dynamic_pointer_cast<ui::ScrollView>(on("scroll"));
        view->setInnerPosition({0, 0});
    }
    static constexpr const char* kWorld1 = R"({"functionName":"getPvpRankList","parameters":[1]})";
    static constexpr const char* kWorld2 = R"({"functionName":"getPvpRankList","parameters":[2]})";
};

}  // namespace arenaRankListTest
