// The equipment picker on the live hub over small equipment, badge and level tables: the rows it
// shows and how each is drawn, the requests of its taps, how the answers relabel rows, the guide's
// steps, the entrance, the back and the close, a bag of a million pieces, and its picture.
#include "scene/equipChoose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/badgeExp.h"
#include "common/template/data/equip.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "platform/host/fake_backend.h"
#include "scene/backList.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace picker = scene::equipChoose;

// Equipment 1 (the tutorial's), 5 and 7 are wearable; 90 is a material.
void installTables() {
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    // The icon number is 100 + id, so equipment 1 is drawn with item/icon_item_101.png.
    const auto equip = [](int id, int group, const char* name) {
        return Json{{"id", id},     {"group", group},
                    {"name", name}, {"desc", std::string(name) + "的说明"},
                    {"icon", std::to_string(100 + id)}};
    };
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::equip::schema()),
        Json::array({equip(1, 1, "短剑"), equip(5, 2, "长枪"), equip(7, 1, "铁盾"),
                     equip(90, 0, "铁矿")})));
    // Badge 10 of faction 2 and 50 of faction 4, both up to level 20.
    const auto badge = [](int id, int factions, const char* img) {
        // The img value ends up in the head's texture, such as Image/icon_circle_032.png, which is
        // how the row strings below tell one wearer from another.
        return Json{{"id", id}, {"img", img}, {"factions", factions}, {"growID", "20,1"},
                    {"expchange", 10}, {"badgeType", 1}};
    };
    registry.add(support::tableFromObjects(support::withoutCheck(tmpl::data::badge::schema()),
                                           Json::array({badge(10, 2, "032"), badge(50, 4, "055")})));
    Json levels = Json::array();
    // Level lv needs 100 * (lv - 1) experience, so the 550 used below gives level 6 (500) and
    // falls short of level 7 (600).
    for (int lv = 1; lv <= 20; ++lv) levels.push_back({{"id", lv}, {"lv", lv}, {"exp", 100 * (lv - 1)}});
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::badgeExp::schema()), levels));
}

// A request as the server received it: name(badge, equipment).
std::vector<std::string> sentRequests() {
    std::vector<std::string> out;
    for (const auto& message : platform::host::fakeBackend().sent) {
        const Json envelope = Json::parse(message.text);
        const std::string name = envelope.value("functionName", "");
        // Requests of other kinds are skipped so that the lists compare equal. A message without a
        // functionName reads as an empty name and is skipped as well.
        if (name != "badgeEquip" && name != "badgeUnEquip") continue;
        const Json p = envelope.value("parameters", Json::array());
        out.push_back(name + "(" + p.at(0).dump() + ", " + p.at(1).dump() + ")");
    }
    return out;
}

// Opens the picker over a running hub. Tests first write badges with own and pieces with bag, then
// call open, because the rows are made from that data; rows and part then read the widgets back.
// Tables are installed before the hub opens, and TearDown closes the picker before the hub beneath
// it goes.
class Picker : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        installTables();
        openHub();
    }
    void TearDown() override {
        picker::exit();
        HubCounters::TearDown();
    }
    // Badge id of template tid (10: level by experience; 50 of another faction) wearing slots.
    static void own(std::int64_t id, std::int64_t tid, Json slots, std::int64_t exp = 0) {
        // Replaces the whole record, so a loop can give the same badge new slots. Slots map a slot
        // number to an equipment id; 0 or a missing slot 1 means nothing is worn.
        data().BadgeList[id] = Json{{"id", id},        {"tid", tid},  {"exp", exp},
                                    {"breakTime", 0},  {"limitBreak", 0},
                                    {"equipList", std::move(slots)}};
    }
    // Counts include worn pieces: with {1, 3} and one badge wearing 1, the picker shows one worn
    // row and two free ones.
    static void bag(const std::map<std::int64_t, std::int64_t>& counts) {
        info().setIdCountMap("equipList", counts);
    }
    void open(std::int64_t badge) {
        // Drops what the hub sent while opening, so sentRequests sees only what follows.
        platform::host::fakeBackend().sent.clear();
        ASSERT_TRUE(picker::create(scene::sceneManager::runningRoot(),
                                   {[this] { ++closes; }}, badge));
        advance(0.6);
    }
    static ui::WidgetPtr at(const char* path) { return picker::state().widget.at(path)->obj; }
    static ui::WidgetPtr part(std::int64_t row, const char* name) {
        const ui::WidgetPtr widget = picker::rowWidget(row);
        // Null when the row has no widget, as for a row scrolled out of view; callers that read
        // through the result need a row that is shown.
        return widget ? std::dynamic_pointer_cast<ui::Widget>(widget->childByName(name)) : nullptr;
    }
    // Each row as shown: "name" for a free row, "name:badge" for a worn one ("+" when it is the
    // badge being equipped, marked by its tip).
    static std::vector<std::string> rows(std::int64_t n) {
        std::vector<std::string> out;
        for (std::int64_t i = 1; i <= n; ++i) {
            const ui::WidgetPtr group = part(i, "badge");
            std::string line = part(i, "lb_name")->text();
            if (group && group->isVisible()) {
                EXPECT_FALSE(part(i, "btn_equip")->isVisible()) << "row " << i;
                line += ":" + group->childByName("head")->texture();
                if (group->childByName("tip")->isVisible()) line += "+";
            } else {
                EXPECT_TRUE(part(i, "btn_equip")->isVisible()) << "row " << i;
            }
            out.push_back(line);
        }
        return out;
    }
    int closes = 0;
};

using equipChoose_drawing = Picker;

TEST_F(equipChoose_drawing, wornRowsComeFirstThenFreeOnesDrawnWithTheirWearersAndMaterialsLeftOut) {
    own(21, 10, Json{{"1", 1}}, 550);  // level 6
    own(22, 50, Json{{"1", 0}});
    bag({{1, 3}, {90, 40}, {7, 0}});
    open(22);
    // One worn piece and two free ones of equipment 1. The 40 materials are not counted, and 7
    // with a count of 0 adds no row.
    EXPECT_EQ(at("bottom_bar/char_num")->text(), "数量 3");
    EXPECT_EQ(rows(3), (std::vector<std::string>{"短剑:Image/icon_circle_032.png", "短剑", "短剑"}));
    EXPECT_FALSE(picker::rowWidget(4)) << "three rows";
    EXPECT_EQ(part(1, "lb_desc")->text(), "短剑的说明");
    EXPECT_EQ(part(1, "prop")->childByName("icon")->texture(), "item/icon_item_101.png");
    const auto group = part(1, "badge");
    EXPECT_EQ(group->childByName("lv")->text(), "6");
    EXPECT_EQ(group->childByName("nature_icon")->texture(), "Image/huanshenkuang2.png");
    EXPECT_EQ(picker::state().this_->localZOrder(), picker::kZ);
}

TEST_F(equipChoose_drawing, theBadgesOwnRowCarriesItsTipAndTheListGrowsWithTheScreen) {
    own(21, 10, Json{{"1", 7}});
    own(22, 50, Json{{"1", 5}});
    bag({{5, 2}, {7, 1}});
    open(21);
    // Rows are grouped by equipment, and worn ones come first only within their group: the free 长枪
    // stands above the worn 铁盾.
    EXPECT_EQ(rows(3), (std::vector<std::string>{"长枪:Image/icon_circle_055.png", "长枪",
                                                 "铁盾:Image/icon_circle_032.png+"}));
    const double list = at("scroll")->contentSize().height;
    // The list is 690 high on a 960 screen and takes all the extra height: 690 + 176 = 866 on
    // 1136.
    EXPECT_DOUBLE_EQ(list, 690 + (1136 - 960));
    EXPECT_DOUBLE_EQ(at("back")->contentSize().height, list + 75);
    EXPECT_DOUBLE_EQ(at("bg")->contentSize().height, list + 50);
    EXPECT_DOUBLE_EQ(picker::rowWidget(1)->position().x, 305);
    EXPECT_DOUBLE_EQ(picker::rowWidget(1)->position().y - picker::rowWidget(2)->position().y, 135);
}

using equipChoose_screenTaps = Picker;

// The badge being equipped is 21; badge 22 wears equipment 5 in the first row.
TEST_F(equipChoose_screenTaps, eachTapSendsItsRequestsBackToBack) {
    struct Case {
        const char* name;
        Json ownSlots;
        std::int64_t row;
        const char* part;
        std::vector<std::string> sent;
    };
    // Rows in each case: 1 is equipment 5 on badge 22, 2 is a free 5, 3 is the single 7. A piece
    // is freed from its wearer first, then the badge's old piece comes off, then the new one goes
    // on.
    const std::vector<Case> cases = {
        {"a free row, slot 1 absent", Json::object(), 2, "btn_equip", {"badgeEquip(21, 5)"}},
        {"a free row, slot 1 of 0", Json::array({0}), 2, "btn_equip", {"badgeEquip(21, 5)"}},
        {"a free row while wearing 7",
         Json{{"1", 7}},
         2,
         "btn_equip",
         {"badgeUnEquip(21, 7)", "badgeEquip(21, 5)"}},
        {"another badge's row while wearing 7",
         Json{{"1", 7}},
         1,
         "badge",
         {"badgeUnEquip(22, 5)", "badgeUnEquip(21, 7)", "badgeEquip(21, 5)"}},
        {"its own row", Json{{"1", 7}}, 3, "badge", {"badgeUnEquip(21, 7)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        own(21, 10, c.ownSlots);
        own(22, 50, Json{{"1", 5}});
        bag({{5, 2}, {7, 1}});
        open(21);
        // No time passes before the check, so the requests must go out within the tap itself,
        // without waiting for answers.
        ui::testing::tap(*part(c.row, c.part));
        EXPECT_EQ(sentRequests(), c.sent);
        picker::exit();
    }
}

TEST_F(equipChoose_screenTaps, theTutorialsEquipmentPointsAtItsButtonAndItsTapIsTheStepsClick) {
    installSteps(Json::array({openStep(1304)}));
    // Must be a reference: the events raise the counter later, and a copy would stay as it was.
    int& clicks = counter("CLICK_OPEN_FUNCTION_1304");
    own(21, 10, Json::object());
    bag({{1, 1}, {5, 1}});
    open(21);
    ui::testing::tap(*part(2, "btn_equip"));
    EXPECT_EQ(clicks, 1);
    ui::testing::tap(*part(1, "btn_equip"));
    // Both taps count, the one on equipment 5 as well as the one on equipment 1. No answer came in
    // between, so slot 1 still reads empty and no badgeUnEquip goes before the second request.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{"badgeEquip(21, 5)", "badgeEquip(21, 1)"}));
}

using equipChoose_screenAnswers = Picker;

TEST_F(equipChoose_screenAnswers, aMovesThreeAnswersRelabelTheirOwnRowsAndAnotherPairLeavesThemAlone) {
    own(21, 10, Json{{"1", 7}});
    own(22, 50, Json{{"1", 5}});
    bag({{5, 2}, {7, 1}});
    open(21);
    // Leaves one move under way: 5 goes from badge 22 to badge 21, which wears 7. The answers are
    // then pushed by hand.
    ui::testing::tap(*part(1, "badge"));
    const std::string b = "长枪:Image/icon_circle_055.png";
    const std::string mine = "长枪:Image/icon_circle_032.png+";
    using Rows = std::vector<std::string>;
    ASSERT_EQ(rows(3), (Rows{b, "长枪", "铁盾:Image/icon_circle_032.png+"}));

    // Events carry the equipment first and the badge second, the reverse of the requests' order.
    logic::event::pushEvent("ON_BADGE_UNEQUIP_SUCCEED", {5, 22});
    EXPECT_EQ(rows(3), (Rows{"长枪", "长枪", "铁盾:Image/icon_circle_032.png+"}));
    logic::event::pushEvent("ON_BADGE_UNEQUIP_SUCCEED", {7, 21});
    EXPECT_EQ(rows(3), (Rows{"长枪", "长枪", "铁盾"}));
    // An answer for another pair changes no row.
    logic::event::pushEvent("ON_BADGE_EQUIP_SUCCEED", {7, 21});
    logic::event::pushEvent("ON_BADGE_EQUIP_SUCCEED", {5, 22});
    EXPECT_EQ(rows(3), (Rows{"长枪", "长枪", "铁盾"}));
    // Row 1 is relabelled, not the equal free row 2: the answer goes to the row that was tapped.
    logic::event::pushEvent("ON_BADGE_EQUIP_SUCCEED", {5, 21});
    EXPECT_EQ(rows(3), (Rows{mine, "长枪", "铁盾"}));
    // Once: a second answer does not relabel the row again.
    logic::event::pushEvent("ON_BADGE_UNEQUIP_SUCCEED", {5, 21});
    logic::event::pushEvent("ON_BADGE_EQUIP_SUCCEED", {5, 21});
    EXPECT_EQ(rows(3), (Rows{"长枪", "长枪", "铁盾"}));
}

using equipChoose_life = Picker;

TEST_F(equipChoose_life, theBackKeyActsAsTheBackButtonAndTheCloseTellsTheOpenerOnce) {
    installSteps(Json::array({openStep(1306)}));
    int& clicks = counter("CLICK_OPEN_FUNCTION_1306");
    own(21, 10, Json::object());
    bag({{5, 1}});
    // The hub may have handlers of its own, so the later counts are taken relative to this one.
    const std::size_t handlers = scene::backList::_list().size();
    for (const bool key : {true, false}) {
        SCOPED_TRACE(key ? "the back key" : "the back button");
        closes = 0;
        open(21);
        EXPECT_EQ(scene::backList::_list().size(), handlers + 1);
        if (key) {
            scene::backList::goBackScene();
        } else {
            ui::testing::tap(*at("top/back_btn"));
        }
        EXPECT_TRUE(picker::isOpen()) << "it leaves first";
        // The handler goes when the leaving starts, not when it ends, so a further back press
        // during the 0.4 s does not come to the picker.
        EXPECT_EQ(scene::backList::_list().size(), handlers);
        advance(0.4);
        EXPECT_FALSE(picker::isOpen());
        EXPECT_EQ(closes, 1);
        // Its listeners went with it: an answer now changes nothing and does not fail.
        logic::event::pushEvent("ON_BADGE_UNEQUIP_SUCCEED", {5, 21});
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(equipChoose_life, theEntranceHidesTheHubsPanelsAndSlidesThePartsIntoPlace) {
    own(21, 10, Json::object());
    bag({{5, 1}});
    // Calls create directly because open would run past the entrance.
    ASSERT_TRUE(picker::create(scene::sceneManager::runningRoot(), {}, 21));
    const double rest = 0;  // where the layout puts the bottom bar
    advance(0.05);
    EXPECT_GT(at("bottom_bar")->position().y, rest + 100) << "coming down from above";
    EXPECT_LT(at("scroll")->opacity(), 255);
    advance(0.5);
    EXPECT_DOUBLE_EQ(at("bottom_bar")->position().y, rest);
    EXPECT_EQ(at("scroll")->opacity(), 255);
    EXPECT_GT(hub::state().topWidget.obj->position().y, hub::state().topRest.y) << "the top bar up";
}

TEST_F(equipChoose_life, aMillionPiecesOpenWithTheWidgetsOfOneViewAndScrollToTheLast) {
    own(21, 10, Json{{"1", 5}});
    bag({{5, 1'000'000}, {7, 2}});
    open(21);
    EXPECT_EQ(at("bottom_bar/char_num")->text(), "数量 1000002");
    const auto view = std::dynamic_pointer_cast<ui::ScrollView>(at("scroll"));
    // Widgets exist only for rows near the view, so their number must not grow with the bag.
    EXPECT_LE(view->innerContainer()->children().size(), 10u);
    view->jumpToBottom();
    // Rows 1,000,001 and 1,000,002 are the two 铁盾; row 1,000,000 is the last 长枪.
    EXPECT_EQ(part(1'000'002, "lb_name")->text(), "铁盾");
    EXPECT_EQ(part(1'000'000, "lb_name")->text(), "长枪");
    EXPECT_FALSE(picker::rowWidget(1));
    EXPECT_LE(view->innerContainer()->children().size(), 10u);
}

TEST_F(equipChoose_life, picture) {
    own(21, 10, Json{{"1", 7}}, 550);
    own(22, 50, Json{{"1", 5}});
    bag({{5, 2}, {7, 1}});
    open(21);
    // Compares nothing about the rows; the scene holds the three kinds of row: another badge's, a
    // free one, and the badge's own with its tip.
    support::savePicture(*scene::sceneManager::runningRoot(), "picker");
}

}  // namespace
