// The role page on the running hub, over the packaged tables: the passive slots and who may use
// them, SP, the new-skill banner, what a page change shows, paging, the handovers and how the
// page closes; and the charm panel: the bar, the tip and the buttons for the player's own
// character and for a recruited role, the upgrade and breakthrough requests, gifts, the talent
// steps, the titles and the floating attribute gains.
#include "scene/roleinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/system/core.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/growUp.h"
#include "common/template/gamedata.h"
#include "common/template/countLv.h"
#include "logic/event.h"
#include "logic/shader.h"
#include "logic/userdata.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "scene/alert.h"
#include "scene/badge_info.h"
#include "scene/playerInfo.h"
#include "scene/present.h"
#include "scene/sceneManager.h"
#include "support/pictures.h"
#include "support/table_rows.h"
#include "toolFixture.h"

namespace {

namespace page = scene::roleinfo;
namespace ui = platform::engine::ui;
namespace userdata = logic::userdata;
namespace countLv = logic::countLv;
namespace sceneManager = scene::sceneManager;
namespace touch = platform::engine::ui::testing;

// The player's id and character id are both this value, so a role counts as held when its record's
// masterId equals it.
constexpr std::int64_t kMe = 77;
constexpr std::int64_t kOther = 55;    // the player a role was recruited from
constexpr std::int64_t kRoleId = 8;    // that role's record id
constexpr std::int64_t kOwnRoleId = 1; // the player's own character's record id
// Charm experience at the start of each level of the packaged table.
constexpr std::int64_t kCharm[] = {0, 0, 5000, 50000, 900000, 1900000, 4900000, 10900000, 20900000};

// Gives each test a running main scene, the packaged tables, the player and two RoleList entries:
// the player's own character and a role recruited from kOther. The tests open the page with a
// record and an opener, play the server by changing userdata and pushing events, then read widgets
// by path and the texts sent to the host.
class PageFixture : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        common::system::core::setIsClient(true);
        std::string error;
        ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
        sceneManager::change(sceneManager::SceneType::mainScene);
        // The scene change gets 0.6 seconds to run before runningRoot is read below; the pages are
        // attached to that root, and the title effects are looked for among its children.
        advance(0.6);
        auto& user = userdata::data().UserInfo;
        user.setId(kMe);
        user.setCharId(kMe);
        user.setName("小青");
        user.setVipExp(40);
        user.setCoupons(0);
        parent = sceneManager::runningRoot();
        setRecruited(1, 1, 100);
        // The player's own entry is keyed by character id too. Its charm experience of 2500 is
        // halfway from level 1 at 0 to level 2 at 5000, which the charm panel test relies on.
        userdata::data().RoleList[kMe] = Json{{"id", kOwnRoleId}, {"charId", kMe}, {"owner", 0},
                                             {"tid", 1}, {"exp", 0}, {"charmExp", 2500},
                                             {"passiveSp", 3}};
        // Counts the closes that the opener is told about. The handover tests depend on this
        // number staying still when another page takes over.
        opener.onCloseRoleInfo = [this] { ++closed; };
    }
    // The role recruited from kOther at a charm level, with its limit and rate.
    void setRecruited(int roleLv, int limitLv, double fixRate, std::int64_t sp = 30) {
        // Levels index kCharm directly, so they run from 1 to 8 and the role stands exactly at the
        // start of its level. For example, setRecruited(2, 3, 100) stores charmExp 5000 and
        // parentCharmExp 50000. The whole entry is replaced, including fields that the page
        // recorded in it.
        userdata::data().RoleList[kOther] =
            Json{{"id", kRoleId},          {"charId", kOther},
                 {"owner", kOther},        {"tid", 2},
                 {"exp", 2000},            {"charmExp", kCharm[roleLv]},
                 {"parentCharmExp", kCharm[limitLv]}, {"fixRate", fixRate},
                 {"passiveSp", sp}};
    }
    // The page's record of that role, held by the player.
    static Json recruitedRecord(Json passives = Json::array({"1"})) {
        // Experience and charm are copied from the RoleList entry as it is now, so setRecruited
        // has to come before this call, and a test that erases the entry has to build its record
        // first.
        const Json& held = userdata::data().RoleList[kOther];
        return Json{{"index", 2},
                    {"roleId", kRoleId},
                    {"charId", kOther},
                    {"masterId", kMe},
                    {"roleTid", 2},
                    {"roleName", "小红"},
                    {"roleExp", held["exp"]},
                    {"charmExp", held["charmExp"]},
                    {"parentCharmExp", held["parentCharmExp"]},
                    {"rolePassiveSkill", std::move(passives)},
                    {"badgeTid", 0}};
    }
    // Here charId and masterId are the same person, which makes it the player's own character.
    // There is no parentCharmExp, as this character has no recruit limit.
    static Json ownRecord() {
        return Json{{"index", 1},  {"roleId", kOwnRoleId}, {"charId", kMe},
                    {"masterId", kMe}, {"roleTid", 1},     {"roleName", "小青"},
                    {"roleExp", 0},   {"charmExp", 2500},  {"rolePassiveSkill", Json::array()}};
    }
    // The server's summary of kOther: its charm now and the intimacy with the player.
    void answerSummary(std::int64_t charmExp, std::int64_t dear) {
        // Plays the reply to getSimpleUserInfo. The tests read the widgets straight after this
        // call, without advancing time, so the page has to handle the event at once.
        logic::event::pushEvent("simple_user_info",
                                {Json{{"charId", kOther}, {"charmExp", charmExp}, {"dear", dear}}});
    }
    // Looks the path up afresh on each call, because opening the page again builds a new widget
    // tree. An unknown path gives null.
    static ui::WidgetPtr at(const std::string& path) {
        const scene::tool::WidgetDesc* desc = page::state().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    // The marker makes a wrong path fail with a readable text instead of a crash.
    static std::string textAt(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        return widget ? widget->text() : "<missing>";
    }
    static bool shownAt(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        return widget && widget->isVisible();
    }
    // A button counts as offered when it can be both seen and touched. The page may show a slot
    // and still withhold the touch, which is why some tests check the two apart.
    static bool offeredAt(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        return widget && widget->isVisible() && widget->isTouchEnabled();
    }
    static std::string slot(int j, const std::string& rest) {
        return "desc_layout/skill_bg/skill_layout_" + std::to_string(j) + "/" + rest;
    }
    // Returns -1 when there is no bar, a value that cannot be mistaken for an expected percentage.
    static double barPercent() {
        const auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(
            at("desc_layout/quality_bg/dear_bar_bg/dear_bar"));
        return bar ? bar->percent() : -1;
    }
    std::vector<std::string> sent() {
        std::vector<std::string> texts;
        for (const auto& s : host().sent) texts.push_back(s.text);
        return texts;
    }
    std::size_t sentNamed(const std::string& name) {
        const auto list = sent();
        return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [&](const auto& t) {
            // The closing quote is part of the search, so a function whose name merely begins with
            // the given one is not counted.
            return t.find("\"functionName\":\"" + name + "\"") != std::string::npos;
        }));
    }
    static std::string alertText() {
        // Without an open box the widget tree must not be read, so this returns a marker that no
        // expected message equals.
        if (!scene::alert::this_()) return "<no box>";
        return scene::alert::widget().at("alert_bg/label")->obj->text();
    }
    // Title letters of a title effect on the opener's node.
    std::size_t lettersOf(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& child : parent->children()) {
            // Finding the path at position 0 is a prefix test: the letters are separate pictures
            // whose file names share the same beginning.
            if (child->texture().rfind(path, 0) == 0) ++count;
        }
        return count;
    }
    void release(const std::string& path) {
        const ui::WidgetPtr widget = at(path);
        // A fatal assertion leaves just this helper, not the test that called it, so the test goes
        // on after a missing widget but the touch is not fired on null.
        ASSERT_TRUE(widget) << path;
        touch::fire(*widget, ui::TouchEvent::releaseUp);
    }
    platform::engine::NodePtr parent;
    page::Opener opener;
    int closed = 0;
};

using rolePage_slots = PageFixture;
using rolePage_sp = PageFixture;
using rolePage_show = PageFixture;
using rolePage_life = PageFixture;
using charmPanel_panel = PageFixture;

// ---- Passive slots -----------------------------------------------------------------------------

TEST_F(rolePage_slots, emptySlotsUnlockAtOddCharmLevels) {
    struct Case {
        int charmLv;
        std::vector<std::string> labels;
    };
    // Slot j opens at charm level 2j - 1, that is 1, 3, 5 and 7. Level 4 therefore opens slots 1
    // and 2, and the labels of the other two name levels 5 and 7.
    const std::vector<Case> cases = {
        {1, {"可领悟", "魅力3星时解锁", "魅力5星时解锁", "魅力7星时解锁"}},
        {4, {"可领悟", "可领悟", "魅力5星时解锁", "魅力7星时解锁"}},
        {7, {"可领悟", "可领悟", "可领悟", "可领悟"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charmLv);
        // Has to precede create, because recruitedRecord copies the charm experience from the
        // entry written here.
        setRecruited(c.charmLv, c.charmLv, 100);
        ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
        // The first entry of the passive list is the leader skill and takes none of the four
        // slots. The list here holds just that entry, so the slots are empty.
        EXPECT_EQ(textAt("desc_layout/skill_bg/skill_name"), "坚甲") << "the leader skill";
        for (int j = 1; j <= 4; ++j) {
            const bool open = c.labels[static_cast<std::size_t>(j - 1)] == "可领悟";
            EXPECT_EQ(textAt(slot(j, "unlearn_bg/label")),
                      c.labels[static_cast<std::size_t>(j - 1)]);
            EXPECT_EQ(offeredAt(slot(j, "unlearn_bg")), open) << j;
            EXPECT_FALSE(shownAt(slot(j, "learn_bg"))) << j;
            const auto bg = std::dynamic_pointer_cast<ui::ImageView>(at(slot(j, "unlearn_bg")));
            EXPECT_EQ(bg->texture(), open ? "tavo/qietu/shenshixiangxi/skillBt01.png"
                                          : "tavo/qietu/shenshixiangxi/skillBt02.png");
        }
        page::exit();
    }
}

TEST_F(rolePage_slots, aLearnGoesToTheLowestEmptySlotAndAResetNamesItsSlot) {
    // Charm 7 opens all four slots, so the tap on slot 3 below is allowed while slots 1 and 2 are
    // still empty.
    setRecruited(7, 7, 100);
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    release(slot(3, "unlearn_bg"));
    EXPECT_EQ(alertText(), "是否消耗15SP领悟一项技能?");
    EXPECT_EQ(sentNamed("openPassiveSlot"), 0u) << "only the confirmation sends";
    scene::alert::onOk();
    // The tap was on slot 3, yet the request names slot 1, the lowest empty one. The first
    // parameter is the role's record id 8, not its character id 55.
    EXPECT_EQ(sent().back(), R"({"functionName":"openPassiveSlot","parameters":[8,1]})");

    // The server's answer fills slot 1: its name, level and a reset button for the holder.
    const Json learned = Json::array({"1", "4:0"});
    // The cost is taken off the stored SP by hand, 30 - 15, as the server's answer would do; the
    // event that follows carries just the list of passives.
    userdata::roleById(kRoleId)->operator[]("passiveSp") = 15;
    logic::event::pushEvent("REFRESH_PASSIVE_SKILL", {kRoleId, learned});
    EXPECT_TRUE(offeredAt(slot(1, "learn_bg")));
    EXPECT_EQ(textAt(slot(1, "learn_bg/skill_name")), "狂暴");
    // The level is not the number after the colon: "4:0" shows as level 1 here, and "2:0" shows as
    // level 2 in the banner test.
    EXPECT_EQ(textAt(slot(1, "learn_bg/skill_value")), "Lv.1");
    EXPECT_TRUE(offeredAt(slot(1, "learn_bg/reset_btn")));
    // The page keeps its own copy of the role, and that copy must take the new list as well, or a
    // later redraw would show the slot empty again.
    EXPECT_EQ(page::state().currentRole["rolePassiveSkill"], learned);
    release(slot(1, "learn_bg/reset_btn"));
    EXPECT_EQ(alertText(), "是否消耗10SP重置该技能?");
    scene::alert::onOk();
    // A reset names the slot that was tapped, unlike a learn, which picks the slot itself.
    EXPECT_EQ(sent().back(), R"({"functionName":"resetPassive","parameters":[8,1]})");

    // Another role's list changes nothing here.
    logic::event::pushEvent("REFRESH_PASSIVE_SKILL", {99, Json::array({"1"})});
    // The pushed list held the leader skill alone, so applying it would have emptied slot 1. The
    // role id in the event has to match the page's role.
    EXPECT_TRUE(offeredAt(slot(1, "learn_bg")));
}

TEST_F(rolePage_slots, aRoleNotHeldOffersNothingButShowsItsTips) {
    setRecruited(7, 7, 100);
    Json record = recruitedRecord(Json::array({"1", "4:0"}));
    // RoleList still holds the role, but the record says that player 300 owns it, and the page's
    // buttons must follow the record. The flag set next keeps the page from asking the server for
    // the player's summary.
    record["masterId"] = 300;
    record["playerInfoDisabled"] = true;
    ASSERT_TRUE(page::create(parent, record, opener));
    EXPECT_FALSE(shownAt("desc_layout/skill_bg/sp_bg"));
    EXPECT_FALSE(at("desc_layout/skill_bg/sp_bg/add_btn")->isTouchEnabled());
    EXPECT_FALSE(shownAt(slot(1, "learn_bg/reset_btn")));
    for (int j = 2; j <= 4; ++j) {
        // Charm 7 opens these slots, so the label still says a skill can be learned. Only the
        // touch is withheld from someone who does not hold the role.
        EXPECT_EQ(textAt(slot(j, "unlearn_bg/label")), "可领悟");
        EXPECT_FALSE(at(slot(j, "unlearn_bg"))->isTouchEnabled()) << j;
    }
    // A learned slot's tip shows while it is pressed.
    const ui::WidgetPtr learned = at(slot(1, "learn_bg"));
    touch::fire(*learned, ui::TouchEvent::pushDown);
    EXPECT_TRUE(shownAt("desc_layout/skill_bg/skill_tip"));
    EXPECT_EQ(textAt("desc_layout/skill_bg/skill_tip/label"), "狂暴 Lv.1");
    // A press that slides off ends with cancelUp instead of releaseUp, and the tip has to go in
    // that case too, or it would stay on screen.
    touch::fire(*learned, ui::TouchEvent::cancelUp);
    EXPECT_FALSE(shownAt("desc_layout/skill_bg/skill_tip"));
}

// ---- SP and the new skill
// ------------------------------------------------------------------------

TEST_F(rolePage_sp, theLabelFollowsTheRoleAndOnlyAPurchaseFloatsItsGain) {
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    EXPECT_EQ(textAt("desc_layout/skill_bg/sp_bg/sp"), "30");
    const ui::WidgetPtr panel = at("desc_layout/skill_bg/sp_bg");
    // The floating gain is added as a child of this panel, so the count taken before the first
    // event is the baseline for the checks below.
    const std::size_t children = panel->children().size();

    // The stored SP is changed before the event is pushed, since the event names the role and, for
    // a purchase, the gain, but not the new total. The label has to be read from the stored role.
    userdata::roleById(kRoleId)->operator[]("passiveSp") = 15;
    logic::event::pushEvent("PASSIVE_SP_CHANGE", {kRoleId});
    EXPECT_EQ(textAt("desc_layout/skill_bg/sp_bg/sp"), "15");
    EXPECT_EQ(panel->children().size(), children) << "a learn floats no number";
    const std::vector<std::string> played = effects();
    // Exactly one sound whose name begins this way: a change of SP without a floating number is
    // still heard, but once.
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const std::string& e) { return e.rfind("system_57", 0) == 0; }),
              1);

    userdata::roleById(kRoleId)->operator[]("passiveSp") = 35;
    // The second value is the gain of a purchase, which took the stored 15 to 35. Its presence is
    // what makes the number float.
    logic::event::pushEvent("PASSIVE_SP_CHANGE", {kRoleId, 20});
    EXPECT_EQ(textAt("desc_layout/skill_bg/sp_bg/sp"), "35");
    ASSERT_EQ(panel->children().size(), children + 1);
    EXPECT_EQ(panel->children().back()->text(), ":20");
    // Two seconds outlast the fade. The child has to be removed at its end, not just made
    // invisible, or purchases would pile up children on the panel.
    advance(2);
    EXPECT_EQ(panel->children().size(), children) << "the gain goes after its fade";

    logic::event::pushEvent("PASSIVE_SP_CHANGE", {kOwnRoleId, 20});
    EXPECT_EQ(textAt("desc_layout/skill_bg/sp_bg/sp"), "35") << "another role's";
}

TEST_F(rolePage_sp, thePurchaseAsksForCrystalsWhenThereAreAnyElseDiamonds) {
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    // One crystal is enough and the price stays 1 with five of them; with none the question names
    // 500 diamonds. The request is the same in the three cases and names no currency, just the
    // role and the 20 points.
    for (const auto& [coupons, text] :
         std::vector<std::pair<int, std::string>>{{0, "是否消耗500钻石购买20SP点？"},
                                                  {1, "是否消耗1魔晶石购买20SP点？"},
                                                  {5, "是否消耗1魔晶石购买20SP点？"}}) {
        // The page is opened once, before the loop, so the amount has to be read at the moment of
        // the tap and not when the page is built.
        userdata::data().UserInfo.setCoupons(coupons);
        release("desc_layout/skill_bg/sp_bg/add_btn");
        EXPECT_EQ(alertText(), text) << coupons;
        scene::alert::onOk();
        EXPECT_EQ(sent().back(), R"({"functionName":"addRolePassiveSp","parameters":[8,20]})");
    }
}

TEST_F(rolePage_sp, aNewSkillBannerOnlyForAPassiveNotHeldBefore) {
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    const std::string banner = "desc_layout/skill_bg/new_skill_layout";
    // The event carries the list before and the list after. The number before the colon tells the
    // passives apart, so "4:0" turning into "4:1" is still passive 4 and brings neither the banner
    // nor the title.
    logic::event::pushEvent("NEW_SKILL_GET",
                            {Json::array({"1", "4:0"}), Json::array({"1", "4:1"})});
    EXPECT_FALSE(shownAt(banner)) << "a reset that rolled the same passive";
    EXPECT_EQ(lettersOf("text/skilladd0"), 0u);

    logic::event::pushEvent("NEW_SKILL_GET", {Json::array({"1", "4:0"}),
                                              Json::array({"1", "4:0", "2:0"})});
    // Passive 2 was not in the old list, so the banner names it. The leader skill "1" and "4:0"
    // are in both lists and are passed over.
    ASSERT_TRUE(shownAt(banner));
    EXPECT_EQ(textAt(banner + "/name"), "坚甲");
    EXPECT_EQ(textAt(banner + "/lv"), "Lv.2");
    EXPECT_GT(lettersOf("text/skilladd0"), 0u);
    // The banner takes a tap once it has faded in, so time passes before the tap. The second wait
    // lets the fade-out finish before the banner is checked.
    advance(0.6);
    release(banner);
    advance(0.6);
    EXPECT_FALSE(shownAt(banner)) << "tapped away once it had faded in";
}

// ---- Showing a role
// -------------------------------------------------------------------------------

TEST_F(rolePage_show, aHeldRoleShowsItsOwnLevelAttributesAndRecordsThem) {
    setRecruited(2, 3, 100);
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    EXPECT_TRUE(page::isOpen());
    EXPECT_EQ(page::state().data.value("roleId", Json()), recruitedRecord().value("roleId", Json()));
    EXPECT_EQ(textAt("desc_layout/base_bg/name"), "小红");
    EXPECT_EQ(textAt("desc_layout/base_bg/lv"),
              std::to_string(countLv::getRoleLv(2000).lv) + "/99");
    EXPECT_EQ(textAt("desc_layout/base_bg/temperament"), "内向型");
    // One digit for each level up to the limit: 1 for a level reached and 0 for one still open.
    // Charm 2 of limit 3 gives two ones and a zero.
    EXPECT_EQ(textAt("desc_layout/quality_bg/quality_atlas"), "110") << "charm 2 of limit 3";
    EXPECT_TRUE(shownAt("desc_layout/quality_bg/qm_img"));
    EXPECT_FALSE(shownAt("desc_layout/quality_bg/ml_img"));

    // Attack, defence and HP are the role's at its own role level, not its charm experience
    // read as a player's experience.
    const auto shown = countLv::getOtherRoleBaseAttribute(2, kCharm[2], 2000, 0);
    const auto misread = countLv::getRoleBaseAttribute(2, kCharm[2], 2000);
    // Makes sure that the two ways of reading the experience give different attacks for this role.
    // If they agreed, the label checks below could not tell them apart.
    ASSERT_NE(shown.atk, misread.atk);
    EXPECT_EQ(textAt("info_layout/atk_layout/label_2"), std::to_string(shown.atk));
    EXPECT_EQ(textAt("info_layout/def_layout/label_2"), std::to_string(shown.def));
    EXPECT_EQ(textAt("info_layout/hp_layout/label_2"), std::to_string(shown.hp));
    const Json& held = userdata::data().RoleList[kOther];
    // The shown values are written into the RoleList entry itself, not into the record the page
    // was opened with.
    EXPECT_EQ(held["oldAtk"], shown.atk);
    EXPECT_EQ(held["oldDef"], shown.def);
    EXPECT_EQ(held["oldHp"], shown.hp);
    EXPECT_EQ(sentNamed("getSimpleUserInfo"), 1u) << "the charm panel asks for the player";
    answerSummary(kCharm[3], 131);
    support::savePicture(*sceneManager::scene(), "held");
}

TEST_F(rolePage_show, aCharacterOfTheGameShowsItsCardPictureOfItsCharmLevel) {
    Json npc = recruitedRecord();
    npc["isNpc"] = true;
    npc["roleTid"] = 1;  // its pictures: "001a" at every charm level
    ASSERT_TRUE(page::create(parent, npc, opener));
    // Without paging the page holds one record, so the front of dataList is the role shown.
    const auto picture = page::state().dataList.front().pic;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->texture(), "role/card_role_001a.jpg");
    page::exit();
    npc["roleTid"] = 999;  // no template: no picture
    ASSERT_TRUE(page::create(parent, npc, opener));
    // Compares against position 0 because the test is that the name does not begin with the card
    // path; which picture stays there instead is left open.
    EXPECT_NE(page::state().dataList.front().pic->texture().rfind("role/card_role_", 0), 0u);
}

TEST_F(rolePage_show, aTapOnThePictureMovesThePanelsAsideAndBack) {
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    const auto place = [](const std::string& path) { return at(path)->position(); };
    // These are copies of the starting positions, taken before the first tap, so both the shift
    // and the return can be measured against them.
    const auto panel = place("desc_layout");
    const auto profile = place("playerinfo_btn");
    const auto badge = place("badgeinfo_btn");
    const ui::WidgetPtr picture = page::state().dataList.front().pic;
    ASSERT_TRUE(picture);
    touch::fire(*picture, ui::TouchEvent::releaseUp);
    EXPECT_FALSE(shownAt("info_layout"));
    // The panel moves up by 270 and the two buttons move left by 300, while the attribute lines
    // are hidden. The second tap has to bring back the exact starting positions, so the offsets
    // must not add up over repeated taps.
    EXPECT_EQ(place("desc_layout").y, panel.y + 270);
    EXPECT_EQ(place("playerinfo_btn").x, profile.x - 300);
    EXPECT_EQ(place("badgeinfo_btn").x, badge.x - 300);
    touch::fire(*picture, ui::TouchEvent::releaseUp);
    EXPECT_TRUE(shownAt("info_layout"));
    EXPECT_EQ(place("desc_layout").y, panel.y);
    EXPECT_EQ(place("playerinfo_btn").x, profile.x);
    EXPECT_EQ(place("badgeinfo_btn").x, badge.x);
}

TEST_F(rolePage_show, aRoleOnlyLookedAtHidesTheProfileAndGiftAndAsksNothing) {
    Json record = recruitedRecord();
    record["playerInfoDisabled"] = true;
    ASSERT_TRUE(page::create(parent, record, opener));
    EXPECT_FALSE(offeredAt("playerinfo_btn"));
    EXPECT_FALSE(offeredAt("desc_layout/quality_bg/present_btn"));
    // Without the player's summary the intimacy is unknown, so the bar is drawn grey; no request
    // goes out that could fill it later.
    EXPECT_EQ(at("desc_layout/quality_bg/dear_bar_bg/dear_bar")->shaderKey(),
              logic::shader::ShaderPositionTextureGray);
    EXPECT_EQ(sentNamed("getSimpleUserInfo"), 0u);
    EXPECT_TRUE(offeredAt("badgeinfo_btn"));
}

TEST_F(rolePage_show, pagingAsksTheOpenerAtEachEndAndOnlyAddsWhatItGets) {
    std::vector<std::int64_t> asked;
    // Notes each index before answering, so that refused requests are seen too. Outside 1 to 4 it
    // returns null, which the page must take as no further record and not add as a page.
    opener.getRoleInfoByIndex = [&asked](std::int64_t index) -> Json {
        asked.push_back(index);
        if (index < 1 || index > 4) return Json();
        Json record = recruitedRecord();
        record["index"] = index;
        record["roleName"] = "角色" + std::to_string(index);
        return record;
    };
    Json opening = recruitedRecord();
    opening["index"] = 3;
    opening["roleName"] = "角色3";
    ASSERT_TRUE(page::create(parent, opening, opener, true));
    // The last argument of create turns paging on. The page opened at index 3 asks at once for its
    // neighbours 2 and 4, so there are three pages before anyone swipes.
    EXPECT_EQ(asked, (std::vector<std::int64_t>{2, 4}));
    EXPECT_EQ(page::state().totalPage, 3);
    EXPECT_FALSE(offeredAt("badgeinfo_btn")) << "no badge page while paging";
    EXPECT_EQ(textAt("desc_layout/base_bg/name"), "角色3") << "the record's page first";

    const auto view = std::dynamic_pointer_cast<ui::PageView>(at("pageview"));
    // The record for index 2 was put in front, so the opening record is the second page, at
    // position 1.
    ASSERT_EQ(view->currentPageIndex(), 1);
    asked.clear();
    view->releaseDrag(300);  // back to the first page: the record before it is put in front
    EXPECT_EQ(asked, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(page::state().totalPage, 4);
    // Swiping back showed position 0, and then record 1 was inserted before it. The shown page
    // moved to position 1, so the view has to follow it, or the player would suddenly see role 1
    // instead of role 2.
    EXPECT_EQ(view->currentPageIndex(), 1);
    EXPECT_EQ(textAt("desc_layout/base_bg/name"), "角色2");
    view->releaseDrag(300);
    // The list was not cleared after the previous swipe, so it holds the earlier request for 1
    // followed by the new one for 0.
    EXPECT_EQ(asked, (std::vector<std::int64_t>{1, 0}));
    EXPECT_EQ(page::state().totalPage, 4) << "the host had nothing before the first";
    EXPECT_EQ(textAt("desc_layout/base_bg/name"), "角色1");
}

// ---- Closing and handovers ---------------------------------------------------------------------

TEST_F(rolePage_life, theOpenerHearsOfEachCloseOnceAndNeverOfAHandover) {
    // Pages that ask for no player record, until the profile handover needs one.
    Json lookedAt = recruitedRecord();
    lookedAt["playerInfoDisabled"] = true;
    // Closing without an open page must do nothing, so the opener is not told of a close that
    // never happened.
    page::exit();
    EXPECT_EQ(closed, 0) << "no page open";
    ASSERT_TRUE(page::create(parent, lookedAt, opener));
    ASSERT_TRUE(page::create(parent, lookedAt, opener));
    // The first page is closed as part of the second create, and that close is reported like an
    // ordinary one.
    EXPECT_EQ(closed, 1) << "a second opening closes the first";
    release("back_btn");
    EXPECT_FALSE(page::isOpen());
    EXPECT_EQ(closed, 2);
    // The back button has already closed the page, so this second close must not be counted again.
    page::exit();
    EXPECT_EQ(closed, 2);

    // No badge: a message, and the page stays.
    ASSERT_TRUE(page::create(parent, lookedAt, opener));
    // The record has badgeTid 0, so there is nothing to hand over to. The box opens over the page,
    // which stays until it is closed below.
    release("badgeinfo_btn");
    EXPECT_EQ(alertText(), "没有幻神");
    EXPECT_TRUE(page::isOpen());
    page::exit();
    EXPECT_EQ(closed, 3);

    // With a badge the badge page takes over: this page goes without a word to the opener.
    Json record = lookedAt;
    record["badgeTid"] = 30;
    int badgeClosed = 0;
    // Set before create, because the opener is handed over at that point and the badge page later
    // has to report through it.
    opener.onCloseBadgeInfo = [&badgeClosed] { ++badgeClosed; };
    ASSERT_TRUE(page::create(parent, record, opener));
    release("badgeinfo_btn");
    EXPECT_FALSE(page::isOpen());
    EXPECT_TRUE(scene::badge_info::isOpen());
    // The page has already gone in the handover, so this exit has nothing to close and the count
    // stays at 3. A report here would make the opener act while the badge page is still up.
    page::exit();
    EXPECT_EQ(closed, 3);
    scene::badge_info::exit();
    EXPECT_EQ(badgeClosed, 1) << "the badge page tells the opener";

    // The profile page likewise.
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    // The profile page is given the player's summary, so the answer has to arrive before the
    // button is pressed. This is why the record used here is one without playerInfoDisabled.
    answerSummary(kCharm[1], 40);
    release("playerinfo_btn");
    EXPECT_FALSE(page::isOpen());
    ASSERT_TRUE(scene::playerInfo::isOpen());
    // The profile opened is that of the player the role came from, kOther, not that of the holder
    // named by masterId.
    EXPECT_EQ(scene::playerInfo::state().data["charId"], kOther);
    page::exit();
    EXPECT_EQ(closed, 3);
}

TEST_F(rolePage_life, aSummaryThatComesAfterTheCloseIsNotHeard) {
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    page::exit();
    answerSummary(kCharm[3], 500);
    // The request went out when the page opened, and the answer comes after it has closed. It must
    // neither be stored nor reach widgets that are gone.
    EXPECT_FALSE(page::state().currentPlayerInfo);
}

// ---- The charm panel
// -----------------------------------------------------------------------------

TEST_F(charmPanel_panel, theOwnCharacterShowsItsCharmProgressWithoutButtons) {
    ASSERT_TRUE(page::create(parent, ownRecord(), opener));
    // The player's own data is already in UserInfo, so there is nothing to ask the server for.
    EXPECT_EQ(sentNamed("getSimpleUserInfo"), 0u);
    EXPECT_TRUE(shownAt("desc_layout/quality_bg/ml_img"));
    EXPECT_EQ(textAt("desc_layout/quality_bg/tip_layout/label"), "魅力:2500/5000");
    EXPECT_DOUBLE_EQ(barPercent(), 50);
    EXPECT_EQ(page::state().data["vipExp"], Json());
    // The vipExp comes from UserInfo and goes into the player record alone. The role record the
    // page was opened with must stay as it was passed.
    EXPECT_EQ(page::state().currentPlayerInfo->value("vipExp", Json()), 40);
    page::exit();

    // Ten points past the start of level 8, the last one. Both the stored entry and the record are
    // raised, so the result does not depend on which of them the page reads.
    userdata::data().RoleList[kMe]["charmExp"] = kCharm[8] + 10;
    Json last = ownRecord();
    last["charmExp"] = kCharm[8] + 10;
    ASSERT_TRUE(page::create(parent, last, opener));
    EXPECT_EQ(textAt("desc_layout/quality_bg/tip_layout/label"), "魅力:已达上限");
    // With no next level to divide by, the bar is full and the tip gives a fixed text in place of
    // the two numbers.
    EXPECT_DOUBLE_EQ(barPercent(), 100);
    EXPECT_FALSE(shownAt("desc_layout/quality_bg/btn_1"));
    EXPECT_FALSE(shownAt("desc_layout/quality_bg/btn_2"));
    // The tip shows while the bar is pressed.
    const ui::WidgetPtr bar = at("desc_layout/quality_bg/dear_bar_bg");
    // The tip's text is filled in beforehand; pressing and releasing the bar just shows and hides
    // it.
    touch::fire(*bar, ui::TouchEvent::pushDown);
    EXPECT_TRUE(shownAt("desc_layout/quality_bg/tip_layout"));
    touch::fire(*bar, ui::TouchEvent::releaseUp);
    EXPECT_FALSE(shownAt("desc_layout/quality_bg/tip_layout"));
}

TEST_F(charmPanel_panel, aRecruitedRoleOffersTheButtonItsLevelsAllow) {
    struct Case {
        const char* what;
        int roleLv, limitLv, playerLv;
        std::int64_t dear;
        bool upgrade, breakthrough;
        std::string tip;
    };
    // Level 1 starts at intimacy 30, level 2's threshold is 130.
    const std::vector<Case> cases = {
        {"below the limit, intimacy short", 1, 2, 2, 80, false, false, "亲密度:50/100"},
        {"below the limit, enough intimacy", 1, 2, 2, 130, true, false, "亲密度:100/100"},
        {"at the limit, player above", 2, 2, 3, 800, false, true, "亲密度:670/600"},
        {"all equal", 2, 2, 2, 800, false, false, "亲密度:670/600"},
        {"below the base", 1, 2, 2, 10, false, false, "亲密度:-20/100"},
        {"the last level", 8, 8, 8, 10, false, false, "亲密度:已达上限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRecruited(c.roleLv, c.limitLv, 100);
        ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
        // The player's level and the intimacy arrive with the summary, so the buttons and the tip
        // can be judged only after this call.
        answerSummary(kCharm[c.playerLv], c.dear);
        EXPECT_EQ(textAt("desc_layout/quality_bg/tip_layout/label"), c.tip);
        EXPECT_EQ(offeredAt("desc_layout/quality_bg/btn_1"), c.upgrade);
        EXPECT_EQ(offeredAt("desc_layout/quality_bg/btn_2"), c.breakthrough);
        page::exit();
    }
}

TEST_F(charmPanel_panel, theUpgradeNamesGoldAndIntimacyOrSaysTheLevelsAreEqual) {
    setRecruited(1, 2, 100);
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    answerSummary(kCharm[1], 200);
    // Calls the handler directly, so the messages are checked whether or not the button is
    // offered. The role and the player are both at charm level 1 here, so there is nothing to
    // catch up with, although the role's limit is 2.
    page::onBtn1("releaseUp");
    EXPECT_EQ(alertText(), "魅力等级已同步");
    EXPECT_EQ(sentNamed("upgradeRecruit"), 0u);
    // Closes the first message, so that the next check reads the new box and not this one.
    scene::alert::exit();

    answerSummary(kCharm[2], 200);  // no effect: the record is held already
    // The state is changed by hand, because a second summary is not taken over once the page holds
    // a player record. With the player at level 2 and the role at 1 the question now appears, and
    // 130 is the full threshold, not the span of 100 that the tip shows.
    page::state().currentPlayerInfo->operator[]("charmExp") = kCharm[2];
    page::onBtn1("releaseUp");
    EXPECT_EQ(alertText(), "是否花费1000金币升级?\n需要亲密度达到130。");
    scene::alert::onOk();
    // Both requests take the role's record id. The upgrade waits for the confirmation, while the
    // breakthrough below sends syncRecruit straight away.
    EXPECT_EQ(sent().back(), R"({"functionName":"upgradeRecruit","parameters":[8]})");

    page::onBtn2("releaseUp");
    EXPECT_EQ(sent().back(), R"({"functionName":"syncRecruit","parameters":[8]})")
        << "the breakthrough asks nothing first";
}

TEST_F(charmPanel_panel, giftsMoveTheBarTalentStepsAndFloatTheGains) {
    // Goddess lines of role 2's temperament at charm 1 and 2, the second twice as strong.
    common::template_::data::gametemplate::gameTemplate().add(support::tableFromObjects(
        support::withoutCheck(common::template_::data::growUp::schema()),
        Json::array({{{"id", 1009}, {"type", 2}, {"preference", 2}, {"quality", 1},
                      {"atkbase", 10}, {"defbase", 9}, {"hpbase", 39}, {"funcBase", "8;1.2;35"}},
                     {{"id", 1010}, {"type", 2}, {"preference", 2}, {"quality", 2},
                      {"atkbase", 20}, {"defbase", 18}, {"hpbase", 78},
                      {"funcBase", "8;1.2;35"}}})));
    // Level 2's threshold with fixRate 100 is 130 over a base of 30: a span of 100.
    setRecruited(1, 2, 100);
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    std::size_t talents = 0;
    // The returned handle is kept because the listener has to be removed at the end of the test.
    const auto counter = logic::event::listen(
        "TALENT_EFFECT", [&talents](const std::vector<Json>&) { ++talents; });
    answerSummary(kCharm[2], 69);  // 0.39
    // 69 - 30 = 39 of 100 lies in the second fifth, but it is the first value the page learns.
    // There is no earlier one to compare with, so no step is reported.
    EXPECT_EQ(talents, 0u) << "the first reading after a page change";
    const std::string atk = textAt("info_layout/atk_layout/label_2");

    // An item of the packaged table with intimacy: 2 of them.
    const common::template_::templateRow* gift = nullptr;
    // Takes the first item worth 1 or 2 intimacy. Either value divides the amounts of 2, 18 and 40
    // used below without a remainder, so the fractions come out as the messages say.
    for (std::int64_t id = 1; id < 400 && !gift; ++id) {
        const auto* row = common::template_::gamedata::row("item", id);
        if (row && row->integer("dear") > 0 && row->integer("dear") <= 2) gift = row;
    }
    ASSERT_TRUE(gift) << "an item with a small intimacy";
    const std::int64_t giftId = gift->integer("id");
    const std::int64_t each = gift->integer("dear");
    // Rounds up to the number of items that gives 2 intimacy: two items worth 1 each, or one worth
    // 2. The total becomes 71, which is 0.41.
    const std::int64_t toFortyOne = (2 + each - 1) / each;
    logic::event::pushEvent("CHANGE_DEAR", {Json{{"giftId", giftId}, {"num", toFortyOne}}});
    EXPECT_EQ(talents, 1u) << "0.39 to 0.41 enters a new fifth";
    EXPECT_GT(std::stoll(textAt("info_layout/atk_layout/label_2")), std::stoll(atk));
    const auto floated = [&](double y) {
        // A floating gain is recognised by its picture and its exact height on the attack line.
        // The height tells the two places apart: 0 normally and 200 with the gift panel open.
        for (const auto& child : at("info_layout/atk_layout")->children()) {
            if (child->texture() == "text/text_e_004.png" && child->position().y == y) return true;
        }
        return false;
    };
    EXPECT_TRUE(floated(0)) << "the gain floats on the attack line";

    // 18 more intimacy takes 71 to 89, which is 0.59 and still in the third fifth, so the step
    // count has to stay at 1.
    const std::int64_t toFiftyNine = 18 / each;
    logic::event::pushEvent("CHANGE_DEAR", {Json{{"giftId", giftId}, {"num", toFiftyNine}}});
    EXPECT_EQ(talents, 1u) << "0.41 to 0.59 stays in the same fifth";

    // With the gift panel open the gains float higher up.
    page::onPresent("releaseUp");
    EXPECT_EQ(scene::present::state().charId, kOther);
    // The page keeps a pointer to the module that is open over it, which lets it tell that the
    // gift panel is up and the gains have to float higher.
    EXPECT_EQ(page::state().subWidget, &scene::present::module());
    // 40 more intimacy takes 89 to 129, which is 0.99. That passes both 0.6 and 0.8 in one go, yet
    // the step is reported once.
    logic::event::pushEvent("CHANGE_DEAR", {Json{{"giftId", giftId}, {"num", 2 * 20 / each}}});
    EXPECT_EQ(talents, 2u);
    EXPECT_TRUE(floated(200));

    // A gift whose item has no row changes nothing.
    platform::engine::CapturedLines printed;
    // A full copy, so that a change to any field of the player record would show, not just one to
    // the intimacy.
    const Json before = *page::state().currentPlayerInfo;
    logic::event::pushEvent("CHANGE_DEAR", {Json{{"giftId", 999999}, {"num", 5}}});
    EXPECT_EQ(*page::state().currentPlayerInfo, before);
    EXPECT_TRUE(printed.contains("roleinfo: a gift without an item row"));
    // The listener refers to a local variable of this test, so it must be gone before the function
    // returns, or a later event would write to a counter that no longer exists.
    logic::event::unListen("TALENT_EFFECT", counter);
}

TEST_F(charmPanel_panel, anUpgradePlaysTheIntimacyAndTalentTitlesTogether) {
    setRecruited(1, 2, 100);
    ASSERT_TRUE(page::create(parent, recruitedRecord(), opener));
    // Intimacy 130 is exactly the threshold and the player is at charm level 2, so the upgrade is
    // offered before the server's answer is played.
    answerSummary(kCharm[2], 130);
    ASSERT_TRUE(offeredAt("desc_layout/quality_bg/btn_1"));
    // The server's answer, as the recruit handler applies it.
    userdata::data().RoleList[kOther]["charmExp"] = kCharm[2];
    // The stored charm experience is already raised when this event arrives, since it names only
    // the role. The two events come one after the other, and the letters of both titles have to be
    // present together.
    logic::event::pushEvent("CHANGE_ROLE_CHARM_EXP", {kRoleId});
    logic::event::pushEvent("DEAR_EFFECT", {kRoleId});
    EXPECT_GT(lettersOf("text/tianfutisheng0"), 0u) << "the level rose";
    EXPECT_GT(lettersOf("text/qinmiup0"), 0u);
    // The role was at level 1 of limit 2 and is now at 2 of 2. It has reached its limit, so the
    // upgrade button has to go.
    EXPECT_EQ(textAt("desc_layout/quality_bg/quality_atlas"), "11");
    EXPECT_FALSE(offeredAt("desc_layout/quality_bg/btn_1"));
}

TEST_F(charmPanel_panel, aPlayerNotRecruitedYetShowsOnlyThatPlayersStars) {
    // Built before the erase on the next line, because recruitedRecord reads the entry that is
    // about to be removed.
    Json record = recruitedRecord();
    userdata::data().RoleList.erase(kOther);
    record.erase("roleId");
    // With no roleId and the player's own id as masterId, the record describes the other player
    // and not a role held by anyone here.
    record["masterId"] = kOther;
    ASSERT_TRUE(page::create(parent, record, opener));
    const std::string atk = textAt("info_layout/atk_layout/label_2");
    answerSummary(kCharm[3], 500);
    // Three ones for the player's charm level 3. No zeros follow, as there is no recruit limit to
    // fill up to.
    EXPECT_EQ(textAt("desc_layout/quality_bg/quality_atlas"), "111");
    EXPECT_FALSE(shownAt("desc_layout/quality_bg/dear_bar_bg"));
    EXPECT_FALSE(shownAt("desc_layout/quality_bg/btn_1"));
    EXPECT_FALSE(shownAt("desc_layout/quality_bg/btn_2"));
    EXPECT_EQ(textAt("info_layout/atk_layout/label_2"), atk) << "no gains";
    // The event names a role that is no longer in RoleList and that this page does not show. The
    // redraw it may cause must not bring back the intimacy bar.
    logic::event::pushEvent("CHANGE_ROLE_CHARM_EXP", {kRoleId});
    EXPECT_FALSE(shownAt("desc_layout/quality_bg/dear_bar_bg"));
}

}  // namespace
