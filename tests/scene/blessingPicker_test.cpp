// The blessing role picker on the live hub over small role, buff, wish and intimacy tables: the
// rows and their wish lines with the marquee, a pick and what it sends, the hosts where a row only
// opens the profile card, back, the card's close and the row it refreshes, the card's records and
// a second opening.
#include "scene/adjutant_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/globals.h"
#include "common/template/data/buff.h"
#include "common/template/data/dear.h"
#include "common/template/data/role.h"
#include "common/template/data/wish.h"
#include "scene/guide/core.h"
#include "scene/guide/openFunction.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "scene/roleinfo2.h"
#include "scene/team2.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace picker = scene::adjutant_select;
namespace backList = scene::backList;
using platform::engine::NodePtr;

// The player's own character id. It lies apart from the held roles 501 to 503, so the tests can
// tell the own record from a role's.
constexpr std::int64_t kSelf = 900;

// One opened entry of a role's equipList. A plain 0 in the list stands for a place with no wish.
Json wish(std::int64_t tid, std::int64_t lv) { return Json{{"tid", tid}, {"lv", lv}}; }

// Role templates 1 (buff 5) and 2 (no buff); wishes 70 (short name) and 71 (long name); intimacy
// levels 1 to 3 from 0, 100 and 300. Roles 501 (template 1, two wishes), 502 (template 2, none
// opened) and 503 (template 9, no row: read as template 1).
class Picker : public HubCounters {
protected:
    // The tables, roles and teams are filled before the hub and the picker open, because rows are
    // built from them at the opening. The listener comes last and counts the picks of the test
    // proper.
    void SetUp() override {
        HubCounters::SetUp();
        auto& tables = tmpl::data::gametemplate::gameTemplate();
        // The rows hold only the columns these tests need, so the tables are built from schemas
        // passed through withoutCheck.
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::role::schema()),
            Json::array({{{"id", 1}, {"singleBuff", 5}}, {{"id", 2}, {"singleBuff", 0}}})));
        tables.add(support::tableFromObjects(support::withoutCheck(tmpl::data::buff::schema()),
                                             Json::array({{{"id", 5}, {"name", "攻击"}}})));
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::wish::schema()),
            Json::array({{{"id", 70}, {"name", "火球"}, {"res", "3"}},
                         {{"id", 71}, {"name", "漫天飞雪的寒冰之护"}, {"res", "4"}}})));
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::dear::schema()),
            Json::array({{{"id", 1}, {"lv", 1}, {"exp", 0}, {"open_slot", 1}},
                         {{"id", 2}, {"lv", 2}, {"exp", 100}, {"open_slot", 2}},
                         {{"id", 3}, {"lv", 3}, {"exp", 300}, {"open_slot", 3}}})));
        // The intimacy values cover the level steps: 150 lies between 100 and 300 and gives level
        // 2, 0 gives level 1, and 300 reaches the third step exactly and gives level 3. The 0
        // between the two wishes of role 501 checks that an empty place is passed over.
        role(501, 1, "甲", 150, Json::array({wish(70, 3), 0, wish(70, 1)}));
        role(502, 2, "乙", 0, Json::array({0, 0}));
        role(503, 9, "丙", 300, Json::array());
        info().setId(kSelf);
        info().setTid(4);
        info().setText("sign", "你好");
        info().setNumber("fansCount", 12);
        data().mainTeamId = 2;
        // Team 2 is the main team, whose badges 21 to 24 a pick copies into team 8. Team 8 starts
        // with no role, so a pick fills it unless a test says otherwise.
        data().newTeamList[2] = {{"badgeList", {21, 22, 23, 24}}, {"roleList", {501, 0}}};
        data().newTeamList[8] = {{"badgeList", {0, 0, 0, 0}}, {"roleList", {0, 0}}};
        // With this guide finished a tap on a row's body picks the role. While it is unfinished
        // the same tap only opens the profile card.
        guide::core::finishedGuide(guide::openFunction::GUIDE_CONST_VAL +
                                   picker::kRoleInfoClip);
        openHub();
        // The picker stands in the hub's slot in place of the home page, as the team screens
        // open it.
        hub::createSubWidget(nullptr);
        // Plays the host's part in closing: it notes the request, lets the picker run its exit and
        // removes it when the exit has ended. The picker must therefore still be there for the
        // length of that exit.
        host.createSubWidgetNone = [this] {
            closes.push_back("close");
            picker::onExit([] { picker::exit(); });
        };
        picks = 0;
        pickListener = logic::event::listen(picker::kPickEvent, [this](const std::vector<Json>& a) {
            ++picks;
            // The text "no argument" keeps an event pushed with nothing apart from one pushed with
            // null, which is what closing without a role sends.
            picked = a.empty() ? Json("no argument") : a[0];
        });
    }
    // Puts a role into the player's list, replacing one with the same charId. Its id is charId -
    // 400, so 501 gets 101, which differs from the charId and shows up as roleId in the card's
    // record.
    static void role(std::int64_t charId, std::int64_t tid, const char* name, std::int64_t dear,
                     Json equip) {
        data().RoleList[charId] = Json{{"charId", charId}, {"id", charId - 400},
                                       {"tid", tid},       {"name", name},
                                       {"dear", dear},     {"equipList", equip}};
    }
    // Opens the picker and lets its entrance pass, so the rows stand still and can be tapped.
    // Tests about the entrance itself call create and onEnter directly. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    void open(const std::any& by) {
        picker::create(hub::state().this_, by);
        ASSERT_TRUE(picker::isOpen());
        picker::onEnter();
        advance(0.5);
    }
    // The any holds a copy of the host, so a later change to the fixture's host does not reach the
    // open picker.
    void openAsTeamScreen() { open(std::any(host)); }
    static picker::Row& row(std::int64_t charId) { return picker::state().itemList.at(charId); }
    // Follows a path such as "Image_adjutant/lab_lv" from the row's item down, one name between
    // slashes at a time. It returns null as soon as a child is missing or is no widget, and the
    // item itself for an empty path.
    static ui::WidgetPtr part(std::int64_t charId, const char* path) {
        ui::WidgetPtr node = row(charId).item;
        std::string rest = path;
        while (node && !rest.empty()) {
            const auto slash = rest.find('/');
            node = std::dynamic_pointer_cast<ui::Widget>(node->childByName(rest.substr(0, slash)));
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        return node;
    }
    // The wish line as text, in order: an image gives its texture and anything else its text. An
    // image is a widget too, so it is tried as an image first.
    static std::vector<std::string> stripTexts(std::int64_t charId) {
        std::vector<std::string> out;
        for (const NodePtr& item : row(charId).strip->children()) {
            const auto w = std::dynamic_pointer_cast<ui::Widget>(item);
            const auto image = std::dynamic_pointer_cast<ui::ImageView>(item);
            out.push_back(image ? image->texture() : w->text());
        }
        return out;
    }
    // The tap goes through the touch handling, which returns the widget that took it. Comparing
    // that with the body proves that nothing lying above swallowed the touch. The frame afterwards
    // lets the effects of the tap show.
    void tapBody(std::int64_t charId) {
        const ui::WidgetPtr body = part(charId, "Image_adjutant");
        ui::Widget* hit = ui::testing::tap(*body);
        ASSERT_EQ(hit, body.get()) << charId << " took " << (hit ? hit->name() : "nothing");
        frames(1);
    }
    // The head area is a touch target of its own: it opens the profile card, where a tap on the
    // body can pick the role.
    void tapHead(std::int64_t charId) {
        const ui::WidgetPtr head = part(charId, "touch");
        ui::Widget* hit = ui::testing::tap(*head);
        ASSERT_EQ(hit, head.get()) << charId << " took " << (hit ? hit->name() : "nothing");
        frames(1);
    }
    // Returns the messages since the last call as "name parameters" and empties the record, so
    // calling it just before an action leaves only what that action sends. The two picture list
    // requests are left out because they say nothing about a pick.
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        for (const auto& message : host_().sent) {
            const Json envelope = Json::parse(message.text);
            const std::string name = envelope.value("functionName", "");
            if (name == "getImageFileList" || name == "getPhotoFileList") continue;
            out.push_back(name + " " + envelope.value("parameters", Json::array()).dump());
        }
        host_().sent.clear();
        return out;
    }
    // The member named host hides the inherited function of that name, so the platform's fake is
    // reached through this one.
    platform::host::FakeBackend& host_() { return FreshPlatform::host(); }

    // Passed by copy at each opening. A test that needs another kind of host changes its own copy.
    picker::Host host;
    std::vector<std::string> closes;
    int picks = 0;
    // Null before any event as well as after a close without a role, so a check for null means
    // something only together with the count in picks.
    Json picked;
    logic::event::ListenerRef pickListener;
};

using blessingPicker_rows = Picker;
using blessingPicker_picks = Picker;
using blessingPicker_cards = Picker;
using blessingPicker_life = Picker;

TEST_F(blessingPicker_rows, eachRoleARowWithNameLevelBuffAndWishLine) {
    openAsTeamScreen();
    ASSERT_EQ(picker::state().itemList.size(), 3u);
    struct Case {
        std::int64_t charId;
        const char* name;
        const char* level;
        const char* buff;
        std::vector<std::string> line;
    };
    // Role 501 shows two pairs of icon and label, for the wishes of level 3 and 1 on either side
    // of its empty place. The icon comes from the res column, so "3" gives item/icon_type_3.png.
    const Case cases[] = {
        {501, "甲", "DearLv.2", "攻击",
         {"item/icon_type_3.png", "火球 Lv3", "item/icon_type_3.png", "火球 Lv1"}},
        {502, "乙", "DearLv.1", "", {}},
        {503, "丙", "DearLv.3", "攻击", {}},  // a template without a row reads template 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charId);
        EXPECT_TRUE(row(c.charId).item->isVisible());
        EXPECT_EQ(part(c.charId, "Image_adjutant/Label_name")->text(), c.name);
        EXPECT_EQ(part(c.charId, "Image_adjutant/lab_lv")->text(), c.level);
        EXPECT_EQ(part(c.charId, "Image_adjutant/shadow")->text(), c.level);
        EXPECT_EQ(part(c.charId, "Image_adjutant/label")->text(), c.buff);
        EXPECT_EQ(stripTexts(c.charId), c.line);
        EXPECT_EQ(part(c.charId, "layout")->children().size(), 1u) << "one head picture";
    }
    // The line's items stand one after the other, 10 apart, on its middle; the strip is as long.
    const auto& items = row(501).strip->children();
    // Icons stand at even places and labels at odd ones. The gap of 10 follows a label only, so an
    // icon touches its own label. After the last label x holds one gap too many, hence x - 10 for
    // the strip's length.
    double x = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(items[i]->position().x, x);
        EXPECT_DOUBLE_EQ(items[i]->position().y, 20);
        x += items[i]->contentSize().width + (i % 2 == 1 ? 10 : 0);
    }
    EXPECT_DOUBLE_EQ(row(501).strip->contentSize().width, x - 10);
    const auto label = std::dynamic_pointer_cast<ui::Label>(items[1]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->fontSize(), 22);
    EXPECT_FALSE(row(501).marquee) << "a line shorter than its frame stands still";
    EXPECT_FALSE(row(502).marquee) << "no wish opened: no marquee";
    support::savePicture(*scene::sceneManager::scene(), "threeRows");
}

TEST_F(blessingPicker_rows, aLineLongerThanItsFrameRunsInFromTheRightEdge) {
    // Replaces role 501 before the opening, with four wishes of the long name, to make the line
    // wider than its frame.
    role(501, 1, "甲", 150, Json::array({wish(71, 1), wish(71, 2), wish(71, 3), wish(71, 4)}));
    openAsTeamScreen();
    const picker::Row& r = row(501);
    ASSERT_TRUE(r.marquee);
    const double frame = r.frame->contentSize().width;
    const double width = r.strip->contentSize().width;
    // Precondition of the rest: a line that fits its frame has no marquee and would not move.
    ASSERT_GT(width, frame);
    const double start = r.strip->position().x;
    advance(0.1);
    EXPECT_LT(r.strip->position().x, start) << "moves left";
    // Past its own width to the left it comes back at the frame's right edge.
    r.strip->setPosition(-width - 1, r.strip->position().y);
    advance(0.02);
    EXPECT_LE(r.strip->position().x, frame);
    EXPECT_GE(r.strip->position().x, frame - 4);
}

TEST_F(blessingPicker_rows, theUnlockMarksGoOnTheFirstRowOnly) {
    // Step 603 belongs to the head area and step 604 to the choice of a row. They are installed
    // before the opening, since the marks are set while the rows are built.
    installSteps(Json::array({openStep(603), openStep(604)}));
    info().setActiveExp(0);  // level 1: both steps are open
    openAsTeamScreen();
    namespace of = guide::openFunction;
    // The head area and the row's item each carry a mark of their own. Both are turned into
    // NodePtr so that the list has one type.
    for (const NodePtr& marked : {NodePtr(part(501, "touch")), NodePtr(row(501).item)}) {
        const of::guideRecord* record = of::guideOf(*marked);
        ASSERT_NE(record, nullptr) << marked->name();
        EXPECT_TRUE(record->hasHandEffect) << marked->name();
    }
    for (std::int64_t other : {502, 503}) {
        EXPECT_EQ(of::guideOf(*part(other, "touch")), nullptr) << other;
        EXPECT_EQ(of::guideOf(*row(other).item), nullptr) << other;
    }
}

// A step moves the strip 2 to the left until it lies wholly past the left edge. At -300 a strip
// 300 wide is just at the limit and still goes to -302; from -302 it returns to 200, the frame's
// right edge. A place right of the frame, such as 201, is also brought to 200, while 200 itself
// moves on to 198.
TEST_F(blessingPicker_rows, theMarqueeStep) {
    struct Case {
        double x;
        double expected;
    };
    // A strip 300 wide in a frame 200 wide.
    const Case cases[] = {{0, -2}, {200, 198}, {-300, -302}, {-302, 200}, {201, 200}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(picker::marqueeStep(c.x, 300, 200), c.expected) << c.x;
}

TEST_F(blessingPicker_picks, aPickGoesToTheHostAsTheExitEndsAndFillsTheTwoPlayerTeam) {
    struct Case {
        const char* what;
        Json coupe;  // team 8's record; null: none held
        std::vector<std::string> sent;
    };
    // The message a pick of role 502 should send: team 8, the badges of main team 2, the picked
    // role first and the second place empty.
    const std::string fill = "updateTeam [8,[21,22,23,24],[502,0]]";
    // Team 8 is filled when it has no role in its first place, whether that place is 0, the list
    // is absent or the whole team is. With role 33 already there the pick leaves the team alone
    // and sends nothing.
    const Case cases[] = {
        {"no blessing role", Json{{"badgeList", {0, 0, 0, 0}}, {"roleList", {0, 0}}}, {fill}},
        {"no role list", Json{{"badgeList", {0, 0, 0, 0}}}, {fill}},
        {"no team 8", nullptr, {fill}},
        {"a blessing role already", Json{{"badgeList", {0, 0, 0, 0}}, {"roleList", {33, 0}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.coupe.is_null()) {
            data().newTeamList.erase(8);
        } else {
            data().newTeamList[8] = c.coupe;
        }
        openAsTeamScreen();
        // Drops what the opening sent, so the comparison below sees the pick's messages alone.
        takeSent();
        int chosen = 0;
        // The listener refers to this round's counter, so it has to be taken off before the round
        // ends.
        auto click = logic::event::listen("CLICK_OPEN_FUNCTION_604",
                                          [&chosen](const std::vector<Json>&) { ++chosen; });
        picks = 0;
        tapBody(502);
        EXPECT_EQ(takeSent(), c.sent) << "sent at once";
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(picks, 0) << "not before the exit ends";
        EXPECT_EQ(closes, std::vector<std::string>{"close"});
        // The order matters to the host: the team message and the close request come with the tap,
        // but the event with the role comes only after the exit has run.
        advance(0.4);
        EXPECT_EQ(picks, 1);
        EXPECT_EQ(picked.value("charId", 0), 502);
        EXPECT_FALSE(picker::isOpen());
        // Closing also clears selfId, so a value set for one opening does not carry over to the
        // next.
        EXPECT_EQ(picker::state().selfId, 0);
        logic::event::unListen("CLICK_OPEN_FUNCTION_604", click);
        closes.clear();
    }
}

TEST_F(blessingPicker_picks, aMainTeamWithoutBadgesFillsNothing) {
    // Without a badgeList in the main team there is nothing to copy into team 8, even though team
    // 8 is empty. The pick itself must not depend on that.
    data().newTeamList[2] = {{"roleList", {501, 0}}};
    openAsTeamScreen();
    takeSent();
    tapBody(501);
    EXPECT_EQ(takeSent(), std::vector<std::string>{});
    advance(0.4);
    EXPECT_EQ(picked.value("charId", 0), 501) << "the host still gets the pick";
}

TEST_F(blessingPicker_picks, afterAPickTheBackKeyBelongsToTheHost) {
    int hostBacks = 0;
    // Only the release is counted, so a single press of the back key adds one however many touch
    // events it brings.
    const auto hostBack = backList::makeHandler([&hostBacks](const backList::TouchArgs& args) {
        if (args.event == "releaseUp") ++hostBacks;
    });
    // Registered before the picker opens, so the picker's own entry comes after it and takes the
    // back key while the picker is in use.
    backList::setBackScene(hostBack);
    openAsTeamScreen();
    tapBody(501);
    backList::goBackScene();
    EXPECT_EQ(hostBacks, 1) << "already during the exit";
    // Still one close request: the back key pressed during the exit goes to the host and does not
    // close the picker a second time.
    EXPECT_EQ(closes.size(), 1u);
    advance(0.4);
    backList::goBackScene();
    EXPECT_EQ(hostBacks, 2);
    EXPECT_EQ(picks, 1);
    // The handler refers to a local counter and must leave the shared list before the test ends.
    backList::removeList(hostBack);
}

TEST_F(blessingPicker_picks, aPickRightAfterTheEntranceBeganStillReachesTheHost) {
    picker::create(hub::state().this_, std::any(host));
    picker::onEnter();
    frames(2);  // the top bar is still landing
    // Called directly instead of through a tap, because the rows may still be moving two frames
    // after the entrance began.
    picker::onBody(501);
    advance(0.6);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(picked.value("charId", 0), 501);
    EXPECT_FALSE(picker::isOpen());
}

TEST_F(blessingPicker_picks, backClosesWithoutARole) {
    openAsTeamScreen();
    backList::goBackScene();
    EXPECT_EQ(closes, std::vector<std::string>{"close"});
    advance(0.4);
    EXPECT_EQ(picks, 1);
    // The event carries an explicit null, not an empty argument list, which would have left "no
    // argument" here.
    EXPECT_TRUE(picked.is_null());
    EXPECT_FALSE(picker::isOpen());
    EXPECT_TRUE(backList::_list().empty());
}

TEST_F(blessingPicker_cards, whereARowOnlyOpensTheCard) {
    struct Case {
        const char* what;
        bool teamHub;
        bool clipFinished;
        int headSteps;  // pushes of the head area's step
    };
    // Either condition alone is enough to turn a pick into opening the card: a team hub as host
    // with the guide finished, or an ordinary host with the guide unfinished. Only the second also
    // pushes the head area's step.
    const Case cases[] = {
        {"opened from the team hub", true, true, 0},
        {"before the role page's introduction", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        closes.clear();
        if (!c.clipFinished) {
            // Forgets the guide that SetUp marked as finished. It must happen before the opening
            // below.
            guide::core::reset();
        }
        // A copy, so that the flag set for the team hub does not stay in the fixture's host for
        // the next case.
        picker::Host by = host;
        by.isTeamHub = c.teamHub;
        open(std::any(by));
        takeSent();
        int heads = 0;
        int chosen = 0;
        auto headListener = logic::event::listen(
            "CLICK_OPEN_FUNCTION_603", [&heads](const std::vector<Json>&) { ++heads; });
        auto chooseListener = logic::event::listen(
            "CLICK_OPEN_FUNCTION_604", [&chosen](const std::vector<Json>&) { ++chosen; });
        tapBody(502);
        EXPECT_TRUE(scene::roleinfo2::isOpen());
        EXPECT_EQ(scene::roleinfo2::state().data.value("charId", 0), 502);
        EXPECT_FALSE(picker::state().this_->isVisible());
        EXPECT_EQ(heads, c.headSteps);
        EXPECT_EQ(chosen, 0);
        EXPECT_TRUE(closes.empty());
        // Only messages beginning with updateTeam are ruled out, since opening the card may send
        // others.
        for (const std::string& sent : takeSent())
            EXPECT_EQ(sent.rfind("updateTeam", 0), std::string::npos) << "no fill of team 8";
        // The card goes first, so that the back key then reaches the picker, whose close pushes
        // one event without a role.
        scene::roleinfo2::exit();
        backList::goBackScene();
        advance(0.4);
        EXPECT_EQ(picks, 1);
        EXPECT_TRUE(picked.is_null()) << "no event carries a role";
        logic::event::unListen("CLICK_OPEN_FUNCTION_603", headListener);
        logic::event::unListen("CLICK_OPEN_FUNCTION_604", chooseListener);
    }
}

TEST_F(blessingPicker_cards, theTeamHubIsKnownByItsModule) {
    // Here the real team hub opens the picker, not the fixture's host, so nothing sets isTeamHub
    // by hand. The tap on a row's body must still open the card instead of picking.
    hub::createSubWidget(hub::widgetModule("Team"));
    advance(1.5);
    ASSERT_TRUE(scene::team2::isOpen());
    scene::team2::createSubWidget(scene::team2::widgetID("adjutant"));
    advance(1);
    ASSERT_TRUE(picker::isOpen());
    tapBody(501);
    EXPECT_TRUE(scene::roleinfo2::isOpen());
    scene::roleinfo2::exit();
    // Longer than the picker's fade of 0.6 s, so it is fully back before the back key is used.
    advance(0.7);
    backList::goBackScene();
    advance(2);
    EXPECT_FALSE(picker::isOpen());
    EXPECT_TRUE(scene::team2::state().this_->isVisible()) << "the hub is back";
    EXPECT_TRUE(picked.is_null());
}

TEST_F(blessingPicker_cards, closingTheCardRefreshesItsRowOnceAndFadesThePickerBack) {
    openAsTeamScreen();
    tapHead(501);
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    EXPECT_FALSE(picker::state().this_->isVisible());
    // Changed while the card covers the picker. The row must show the new wish as soon as the card
    // closes, with no frame in between, and the old parts of the line must be gone.
    data().RoleList[501]["equipList"] = Json::array({wish(70, 4)});
    scene::roleinfo2::exit();
    EXPECT_EQ(stripTexts(501), (std::vector<std::string>{"item/icon_type_3.png", "火球 Lv4"}));
    EXPECT_EQ(part(501, "layout")->children().size(), 1u) << "one head picture";
    EXPECT_TRUE(picker::state().this_->isVisible());
    // Taken in the middle of the fade; the 0.4 s that follow bring the total to 0.7 s, past its
    // end.
    advance(0.3);
    EXPECT_GT(picker::state().this_->opacity(), 0);
    EXPECT_LT(picker::state().this_->opacity(), 255) << "fading back in over 0.6 s";
    advance(0.4);
    EXPECT_EQ(picker::state().this_->opacity(), 255);
    // The card does not tell a closed picker anything.
    picker::exit();
    picker::onCloseRoleInfo();
    EXPECT_FALSE(picker::isOpen());
}

TEST_F(blessingPicker_cards, theHostClosingItUnderTheCardStillEndsItOnce) {
    openAsTeamScreen();
    tapHead(502);
    ASSERT_TRUE(scene::roleinfo2::isOpen());
    int ended = 0;
    // Two requests to close fall into the same exit. Both callbacks must run when it ends, yet the
    // event to the host is pushed once. Neither callback removes the picker, so the test calls
    // exit itself.
    picker::onExit([&ended] { ++ended; });
    picker::onExit([&ended] { ++ended; });
    advance(0.4);
    EXPECT_EQ(ended, 2) << "each caller hears the end";
    EXPECT_EQ(picks, 1) << "the host hears once";
    EXPECT_TRUE(picked.is_null());
    picker::exit();
    // The card closes after its picker has gone, and must not bring it back.
    scene::roleinfo2::exit();
    EXPECT_FALSE(picker::isOpen());
}

TEST_F(blessingPicker_cards, theCardsRecordByCharacterId) {
    // The own id is answered from the player's own data and marked as logged in. It lacks
    // needGetSimpleUserInfo, which a held role's record does carry.
    const Json own = picker::getRoleInfoByIndex(kSelf);
    EXPECT_EQ(own.value("index", 0), kSelf);
    EXPECT_EQ(own.value("roleTid", 0), 4);
    EXPECT_EQ(own.value("isLogin", 0), 1);
    EXPECT_EQ(own.value("sign", ""), "你好");
    EXPECT_EQ(own.value("fansCount", 0), 12);
    EXPECT_FALSE(own.contains("needGetSimpleUserInfo"));
    // Even with a role held under the own id, the own record.
    role(kSelf, 1, "自己", 0, Json::array());
    EXPECT_EQ(picker::getRoleInfoByIndex(kSelf).value("roleTid", 0), 4);
    // Compared whole, so an extra or missing key fails too. The roleId 101 is the role's id, while
    // index, masterId and charId all hold 501.
    const Json held = picker::getRoleInfoByIndex(501);
    EXPECT_EQ(held, (Json{{"index", 501}, {"roleTid", 1}, {"roleId", 101}, {"masterId", 501},
                          {"charId", 501}, {"needGetSimpleUserInfo", true}, {"badgeTid", 0}}));
    // An id that no held role has, and 0, both give null instead of a partly filled record.
    EXPECT_TRUE(picker::getRoleInfoByIndex(777).is_null());
    EXPECT_TRUE(picker::getRoleInfoByIndex(0).is_null());
}

TEST_F(blessingPicker_life, aSecondOpeningClosesTheFirst) {
    openAsTeamScreen();
    const NodePtr first = picker::state().this_;
    // Set while the first picker is still open, as a host would before opening again. A normal
    // close resets it to 0, so the replacement must spare it.
    picker::state().selfId = 501;
    openAsTeamScreen();
    EXPECT_NE(picker::state().this_, first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(picker::state().itemList.size(), 3u);
    int entries = 0;
    // The list can hold empty entries, so only real handlers are counted. A second one would mean
    // that the first opening left its back entry behind.
    for (const auto& handler : backList::_list()) entries += handler ? 1 : 0;
    EXPECT_EQ(entries, 1) << "one back entry";
    EXPECT_EQ(picker::state().selfId, 501) << "set by the host for this opening";
    // The rows' marquees of the first opening do not run on.
    picker::exit();
    // Neither the replacement of the first picker nor the plain exit counts as an answer to the
    // host; the event belongs to the exit started through onExit.
    EXPECT_EQ(picks, 0) << "exit alone pushes nothing";
}

}  // namespace
