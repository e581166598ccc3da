// The older badge sale screen in the live hub over a small badge table: what may be marked and
// the limit of ten, the count and total, the lock refresh, the unequip prompt, the sell press and
// its confirmation panel, the completed sale and the capacity cell.
#include "scene/badgeSell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/template/data/badgeExp.h"
#include "common/template/data/consume.h"
#include "hubFixture.h"
#include "logic/event.h"
#include "platform/host/fake_backend.h"
#include "scene/alert.h"
#include "scene/badgeMarks.h"
#include "scene/buy.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace sell = scene::badgeSell;
namespace marks = scene::badgeMarks;
namespace alert = scene::alert;

// Badge templates 1 (fire, gold 100) and 2 (water, gold 250), both team badges.
void installTables() {
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    // Two prices that differ, 100 and 250, let the total tell which template was marked or
    // unmarked. The sums in the tests below are built from them.
    const auto badge = [](int id, int factions, int gold) {
        return Json{{"id", id},           {"name", "幻神" + std::to_string(id)},
                    {"badgeType", 1},     {"factions", factions},
                    {"quality", 2},       {"growID", "10,1"},
                    {"img", std::to_string(100 + id)}, {"gold", gold}};
    };
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::badge::schema()),
                                           Json::array({badge(1, 2, 100), badge(2, 1, 250)})));
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::badgeExp::schema()),
                                           Json::array({{{"id", 1}, {"exp", 0}}})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::consume::schema()),
        Json::array({{{"id", 3}, {"desc", "购买包裹"}, {"diamond", 500}, {"coupons", 1},
                      {"gold", -1}, {"limit", 99999}}})));
}

// The fixture plays the player's data and the server around one screen. Each test fills the badge
// data with `own` first and calls `open` afterwards, so the grid is built from finished data;
// later changes reach the screen through an event or a direct call of its handler.
class Sale : public HubCounters {
protected:
    // The base set-up comes first, as the tables and the capacity are laid on top of what it
    // prepares. The 40 is the right-hand number of "3/40" in the capacity test.
    void SetUp() override {
        HubCounters::SetUp();
        installTables();
        info().setBadgeMaxCnt(40);
    }
    // The screen's state is reached through free functions and not owned by the fixture, so it is
    // closed here, while the hub under it still stands, before the base takes the hub down.
    void TearDown() override {
        sell::exit();
        HubCounters::TearDown();
    }
    static void own(std::int64_t id, std::int64_t tid, Json extra = Json::object()) {
        Json record{{"id", id}, {"tid", tid}, {"exp", 0}, {"breakTime", 0}, {"limitBreak", 0}};
        // The extra fields are written last and so win over the defaults: `own(5, 1,
        // {{"equipList", ...}})` adds a key, while an extra "exp" would replace the 0.
        for (const auto& [key, value] : extra.items()) record[key] = value;
        data().BadgeList[id] = record;
    }
    // The hub has to be open before the screen, since `create` is handed the running root. The
    // half second afterwards moves the clock on before a test clicks. The function returns void
    // because ASSERT_TRUE needs that.
    void open() {
        openHub();
        ASSERT_TRUE(sell::create(scene::sceneManager::runningRoot(), std::any()));
        sell::onEnter({});
        advance(0.5);
        // Whatever opening the hub and the screen sent is dropped here, so `sentOf` sees just the
        // messages a test itself causes.
        platform::host::fakeBackend().sent.clear();
    }
    // A widget that is not found or not built reads as an empty text, so a wrong path shows up as
    // a failed comparison and not as a crash.
    static std::string text(const char* path) {
        const scene::tool::WidgetDesc* desc = sell::state().grid.widget.at(path);
        return desc && desc->obj ? desc->obj->text() : "";
    }
    // Takes the ids by value and sorts that copy, leaving the grid's own list alone. The tests
    // using it check which badges are listed, not their order.
    static std::vector<std::int64_t> sorted(std::vector<std::int64_t> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Joins count and total into one string such as "2/10 350", so a single comparison catches a
    // count that moved without its total.
    static std::string bar() { return text("layout/num") + " " + text("layout/total"); }
    // Empty when no box is up, which keeps "no alert" and "wrong alert" readable in the same
    // comparison.
    static std::string alertText() {
        const auto box = alert::box();
        return box ? box->text : "";
    }
    // The cell drawing a badge; null when it is not drawn.
    static ui::WidgetPtr cellOf(std::int64_t id) {
        const auto& s = sell::state().grid;
        const marks::Marks* m = marks::find(id);
        if (!s.scroll || !m) return nullptr;
        // The mark record holds the number of the scroll entry in `handleId`; the badge id itself
        // cannot be used to look up the cell.
        const auto entry = s.scroll->entry(static_cast<int>(m->handleId));
        return entry ? entry->obj : nullptr;
    }
    // Whether the badge's cell turns now (a shake plays).
    bool shakes(std::int64_t id) {
        const ui::WidgetPtr cell = cellOf(id);
        if (!cell) return false;
        // The angle is sampled a moment after the click, because it has to be caught in mid-turn.
        // A badge without a drawn cell counts as not shaking.
        advance(0.05);
        const bool turned = cell->rotation() != 0;
        // Moves the clock well on after the sample, so that the next badge is not looked at right
        // behind this one.
        advance(0.4);
        return turned;
    }
    // Reads the raw frames as JSON and keeps the parameters of the named call in the order of
    // sending. A message without parameters adds a null entry, so the size still counts the
    // messages.
    static std::vector<Json> sentOf(const std::string& name) {
        std::vector<Json> out;
        for (const auto& frame : platform::host::fakeBackend().sent) {
            const Json message = Json::parse(frame.text);
            if (message.value("functionName", "") == name)
                out.push_back(message.value("parameters", Json()));
        }
        return out;
    }
};

using badgeSell_marks = Sale;

TEST_F(badgeSell_marks, tenAtMostTheEleventhShakesAndUnmarkingFreesAPlace) {
    // Odd ids use template 1 and even ids template 2. The first ten are five of each: 5 x 100 + 5
    // x 250 = 1750.
    for (std::int64_t id = 1; id <= 11; ++id) own(id, id % 2 ? 1 : 2);
    open();
    for (std::int64_t id = 1; id <= 10; ++id) sell::badgetClick(id);
    EXPECT_EQ(bar(), "10/10 1750");
    // At the limit a further click changes nothing but the cell's angle: no mark is set, and count
    // and total stay.
    sell::badgetClick(11);
    EXPECT_TRUE(shakes(11));
    EXPECT_FALSE(marks::isDisabled(11));
    EXPECT_EQ(bar(), "10/10 1750");
    sell::badgetClick(2);  // unmarked: its 250 leaves the total
    EXPECT_EQ(bar(), "9/10 1500");
    // The same badge that was refused now takes the freed place. It is odd, so the total goes from
    // 1500 to 1600.
    sell::badgetClick(11);
    EXPECT_TRUE(marks::isDisabled(11));
    EXPECT_EQ(bar(), "10/10 1600");
}

TEST_F(badgeSell_marks, badgesThatCannotBeSoldAreNotMarked) {
    own(1, 1);  // in a team
    own(2, 1);  // locked
    own(3, 1);  // serving a role in the older layout
    own(4, 2);  // free
    // Badge 1 is listed in a team of the newer layout. This and the next three lines are set
    // before the screen opens.
    data().newTeamList[2] = Json{{"badgeList", Json::array({1})}};
    data().badgeLockHash.insert(2);
    data().RoleList[11] = Json{{"id", 111}, {"charId", 11}};
    // The older layout pairs a role with a badge in one slot: role 11, entered in the line above,
    // holds badge 3.
    data().teamInfo[1][1] = logic::userdata::TeamSlot{11, 3};
    open();
    struct Case {
        std::int64_t id;
        bool shake;
    };
    // The three refusals differ in their answer: the team and locked badges stay still, while the
    // one serving a role shakes. In no case is a mark set, which the bar confirms with "0/10 0"
    // after the loop.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.id);
        sell::badgetClick(c.id);
        EXPECT_EQ(shakes(c.id), c.shake);
        EXPECT_FALSE(marks::isDisabled(c.id));
    }
    EXPECT_EQ(bar(), "0/10 0");
    // The team's badge says so on its cell.
    const ui::WidgetPtr overlay = std::dynamic_pointer_cast<ui::Widget>(cellOf(1)->childByName("disable_layout"));
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Widget>(overlay->childByName("label"))->text(),
              sell::kInTeamText);
    // The free badge is the control: it is marked at its 250, so the refusals above come from how
    // those badges are used and not from a screen that takes no clicks.
    sell::badgetClick(4);
    EXPECT_EQ(bar(), "1/10 250");
}

TEST_F(badgeSell_marks, anEquippedBadgeOffersToTakeItOffAndMarksAfterwards) {
    own(5, 1, {{"equipList", Json::array({7})}});
    open();
    // The click opens a question instead of marking, and the badge stays unmarked while the box is
    // up.
    sell::badgetClick(5);
    EXPECT_EQ(alertText(), sell::kEquippedText);
    EXPECT_FALSE(marks::isDisabled(5));
    alert::onOk();
    // The parameters are the badge first and then the piece taken from its `equipList`.
    EXPECT_EQ(sentOf("badgeUnEquip"), (std::vector<Json>{Json::array({5, 7})}));
    // The equipment answer took the piece off the record and tells the screen.
    data().BadgeList[5]["equipList"] = Json::array();
    // The test acts for the server. The record is emptied before the event is pushed, so whoever
    // handles the event already finds the badge without equipment.
    logic::event::pushEvent("ON_BADGE_UNEQUIP_SUCCEED");
    EXPECT_EQ(alertText(), sell::kUnequippedText);
    alert::exit();
    // Taking the piece off does not mark the badge by itself; it needs this second click, which
    // now meets no equipment.
    sell::badgetClick(5);
    EXPECT_TRUE(marks::isDisabled(5));
}

TEST_F(badgeSell_marks, lockingAMarkedBadgeUnmarksItAndLowersTheTotal) {
    own(1, 1);
    own(2, 2);
    open();
    sell::badgetClick(1);
    sell::badgetClick(2);
    EXPECT_EQ(bar(), "2/10 350");
    // The lock set is changed first and the event follows, since the refresh works from the set.
    // Badge 2 then loses its mark and its 250: 350 becomes 100.
    data().badgeLockHash.insert(2);
    logic::event::pushEvent("BADGE_LOCK_REFRESH");
    EXPECT_FALSE(marks::isDisabled(2));
    EXPECT_TRUE(marks::isLocked(2));
    EXPECT_EQ(bar(), "1/10 100");
}

using badgeSell_sale = Sale;

TEST_F(badgeSell_sale, sellWithNoneMarkedAsksForABadge) {
    own(1, 1);
    open();
    // Pressing sell with nothing marked ends in a message, and the confirmation panel does not
    // open.
    sell::onSell();
    EXPECT_EQ(alertText(), sell::kNoneMarkedText);
    EXPECT_FALSE(sell::panelOpen());
}

TEST_F(badgeSell_sale, fiveMarkedFillTwoRowsAndOkSendsThemAll) {
    // Six are owned and five get marked, so the sixth shows that marked badges alone reach the
    // panel and the message.
    for (std::int64_t id = 1; id <= 6; ++id) own(id, 1);
    open();
    for (std::int64_t id = 1; id <= 5; ++id) sell::badgetClick(id);
    sell::onSell();
    ASSERT_TRUE(sell::panelOpen());
    // Rows hold four cells, so five badges give a full row and a row of one.
    EXPECT_EQ(sell::panelRows(), (std::vector<int>{4, 1}));
    EXPECT_EQ(sell::panelIds(), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    advance(0.3);
    support::savePicture(*scene::sceneManager::scene(), "panel");
    EXPECT_TRUE(sentOf("sellBadge").empty()) << "nothing before the confirmation";
    sell::onResultOk();
    EXPECT_FALSE(sell::panelOpen());
    // One message goes out for the whole sale. Its parameter list has a single element, which is
    // itself the list of ids, hence the double nesting.
    EXPECT_EQ(sentOf("sellBadge"), (std::vector<Json>{Json::array({Json::array({1, 2, 3, 4, 5})})}));
    // Nothing changes here until the answer.
    EXPECT_EQ(data().BadgeList.size(), 6u);
}

TEST_F(badgeSell_sale, thePanelUnfoldsFromALineOvershootsAndSettles) {
    own(1, 1);
    open();
    sell::badgetClick(1);
    sell::onSell();
    ASSERT_TRUE(sell::panelOpen());
    const sell::NodePtr panel = sell::panelBox();
    ASSERT_TRUE(panel);
    // Each call moves the same clock on, so the times add up: 0, 0.05, 0.10, 0.15 and at last 0.65
    // seconds after the panel opened.
    const auto scaleAfter = [&](double seconds) {
        advance(seconds);
        EXPECT_DOUBLE_EQ(panel->scaleX(), 1) << "only the height unfolds";
        return panel->scaleY();
    };
    EXPECT_DOUBLE_EQ(scaleAfter(0), 0);
    // Eased out: at half its time the growth is past half of the way (0.55).
    EXPECT_GT(scaleAfter(0.05), 0.7);
    // At 0.10 s the height is at its peak of 1.1; in the next 0.05 s it falls back to 1. The loose
    // 0.02 is for the peak, the resting height is checked tightly.
    EXPECT_NEAR(scaleAfter(0.05), 1.1, 0.02);
    EXPECT_NEAR(scaleAfter(0.05), 1.0, 1e-9);
    EXPECT_NEAR(scaleAfter(0.5), 1.0, 1e-9) << "and stays";
}

TEST_F(badgeSell_sale, theCompletedSaleRemovesTheBadgesAndStartsTheCountAgain) {
    for (std::int64_t id = 1; id <= 4; ++id) own(id, 1);
    open();
    sell::badgetClick(1);
    sell::badgetClick(3);
    // The handler is called directly with the sold ids, without a sell press. It has to clean up
    // three places: the grid's list, the player's `BadgeList` and the bar.
    sell::onSellBadgeSucceed(Json::array({1, 3}));
    EXPECT_EQ(sorted(sell::state().grid.list), (std::vector<std::int64_t>{2, 4}));
    EXPECT_FALSE(data().BadgeList.count(1));
    EXPECT_EQ(bar(), "0/10 0");
    EXPECT_EQ(sell::countText(), "幻神数量：2");
    EXPECT_EQ(text("top_bar/char_num"), "幻神数量：2");
}

TEST_F(badgeSell_sale, theCapacityCellCountsBadgesAwayOnExploration) {
    own(1, 1);
    own(2, 1);
    own(3, 2);
    // Badge 3 is away: it is owned, but named in the exploration record and so left out of the
    // grid.
    info().record["explore"] = Json{{"roleList", Json::array({Json{{"badgeId", 3}}})}};
    open();
    EXPECT_EQ(sorted(sell::state().grid.list), (std::vector<std::int64_t>{1, 2})) << "exploring";
    sell::onBuy();
    ASSERT_TRUE(scene::buy::shown());
    // The capacity counts the two listed badges and the one away, 2 + 1 = 3 of 40, so the grid's
    // length alone would give too small a number.
    EXPECT_EQ(scene::buy::shown()->value, "3/40");
    EXPECT_EQ(scene::buy::shown()->effect, "此次操作将增加5个包裹容量");
    scene::buy::pressConfirm();
    EXPECT_EQ(sentOf("buyMaxBadgeCnt").size(), 1u);
}

}  // namespace
