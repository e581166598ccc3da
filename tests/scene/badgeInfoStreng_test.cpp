// The badge detail page over the same small tables: the strengthening result played from the old
// values to the new ones, closing, and the older page (its skills, bonus colours and flow).
#include "badgeInfoFixture.h"

namespace {

using namespace badgeInfoTest;

// A strengthening result of badge 5 (template 1: 100 experience a level, skill limit 10, a
// passive) from the old values to the new ones.
class badgeInfo_streng : public PageFixture {
protected:
    // The defaults describe a strengthening that changes nothing: 50 experience is level 1 at half
    // a bar before and after. A test sets only the fields it is about.
    struct Result {
        std::int64_t oldExp = 50, exp = 50;
        std::int64_t oldSkill = 1, skill = 1;
        std::int64_t oldBreaks = 0, breaks = 0;
        std::int64_t atkAdd = 0;
        bool skillChange = false;
    };
    // Changes the experience alone; skill, limit breaks and bonuses stay equal on both sides.
    static Result climb(std::int64_t oldExp, std::int64_t exp) {
        Result r;
        r.oldExp = oldExp;
        r.exp = exp;
        return r;
    }
    // The new values go in as the badge itself and the old ones beside it under their own keys.
    // The old record never gets an attack bonus, so any atkAdd counts as gained by this
    // strengthening. The badge is not added to BadgeList, and the page is created directly instead
    // of through open().
    void play(const Result& r) {
        Json record = pageRecord(owned(5, 1, {{"exp", r.exp}, {"skillLv", r.skill},
                                              {"limitBreak", r.breaks}, {"atkAdd", r.atkAdd}}));
        record.erase("badgeId");
        record["needPlayStrengEffect"] = true;
        record["oldBadgeExp"] = r.oldExp;
        // The old skill level travels only here. The record in oldBadgeInfo keeps the default
        // level 1, so a page reading the level from there would show the wrong starting text in
        // the skill test.
        record["oldBadgeSkillLv"] = r.oldSkill;
        record["oldBadgeInfo"] = owned(5, 1, {{"exp", r.oldExp}, {"limitBreak", r.oldBreaks}});
        record["isSkillChange"] = r.skillChange;
        info::create(hub::state().this_, record, info::Opener{}, false, true);
        ASSERT_TRUE(info::isOpen());
    }
    // The banner has gone and the climb (or the finish) has begun.
    void pastTheBanner() { advance(0.3 + 1.1 + 0.01); }
    // Matches by the start of the recorded call, so trailing arguments do not matter. The log runs
    // on through a test, which is why tests that play more than one result compare differences.
    static std::size_t played(const std::string& effect) {
        std::size_t n = 0;
        for (const std::string& call : platform::engine::audio::player().calls)
            n += call.rfind("playEffect " + effect, 0) == 0;
        return n;
    }
    // Nodes under node whose picture starts with prefix.
    static std::vector<platform::engine::NodePtr> withPicture(const platform::engine::NodePtr& node,
                                                              const std::string& prefix) {
        // Walks the tree depth first and leaves out the starting node itself. Hidden nodes are
        // counted too, since only the texture name is looked at.
        std::vector<platform::engine::NodePtr> out;
        for (const platform::engine::NodePtr& child : node->children()) {
            if (child->texture().rfind(prefix, 0) == 0) out.push_back(child);
            for (const auto& deeper : withPicture(child, prefix)) out.push_back(deeper);
        }
        return out;
    }
    // Takes the expected attack from the game's own calculation, so these tests check which
    // experience and bonus the page uses at a moment and not the growth formula.
    static std::int64_t atkAt(std::int64_t exp, std::int64_t atkAdd = 0) {
        return logic::countLv::getBadgeBaseAttributeByInfo(
                   owned(5, 1, {{"exp", exp}, {"atkAdd", atkAdd}}))
            .atk;
    }
};

// 50 and 80 both lie below the first threshold of 100, so there is nothing to climb and the finish
// follows the banner at once.
TEST_F(badgeInfo_streng, noLevelGainedGoesFromTheBannerStraightToTheFinish) {
    play(climb(50, 80));
    pastTheBanner();
    EXPECT_TRUE(s().strengFinished);
    EXPECT_EQ(played("system_10"), 1u) << "the banner's only";
    EXPECT_TRUE(withPicture(s().this_, "tvUI/levelup0").empty());
    EXPECT_DOUBLE_EQ(
        std::static_pointer_cast<ui::LoadingBar>(at("Panel_info/Image_bar/ProgressBar"))->percent(),
        80);
}

// From 50 to 350 the climb crosses 100, 200 and 300, giving levels 2, 3 and 4. The bonus of 30
// belongs to the new values and must not leak into the attack shown on the way.
TEST_F(badgeInfo_streng, threeLevelsAreAnnouncedInTurnWithTheStatsAtEachThreshold) {
    Result r = climb(50, 350);
    r.atkAdd = 30;
    play(r);
    pastTheBanner();
    std::vector<std::pair<std::string, std::string>> announced;  // level, attack
    std::string level = text("Panel_info/Label_cnt_lv");
    EXPECT_EQ(level, "1");
    // Steps in hundredths of a second so that each level is caught on the frame it appears, with
    // its attack and its letters. The limit of 400 steps, 4 seconds, keeps a climb that never
    // finishes from hanging the test.
    for (int frame = 0; frame < 400 && !s().strengFinished; ++frame) {
        advance(0.01);
        if (text("Panel_info/Label_cnt_lv") != level) {
            level = text("Panel_info/Label_cnt_lv");
            announced.emplace_back(level, text("Panel_shuxing/Image_gongji/Label_number"));
            EXPECT_FALSE(withPicture(s().this_, "tvUI/levelup01.png").empty()) << level;
        }
    }
    // Without this check a loop that merely ran out of steps would go on to compare half a climb.
    ASSERT_TRUE(s().strengFinished);
    // Thresholds 100, 200, 300 with the bonuses before the strengthening (none).
    EXPECT_EQ(announced, (std::vector<std::pair<std::string, std::string>>{
                             {"2", std::to_string(atkAt(100))},
                             {"3", std::to_string(atkAt(200))},
                             {"4", std::to_string(atkAt(300))}}));
    // One sound for the banner and one for each of the three levels.
    EXPECT_EQ(played("system_10"), 4u);
    // The finish moves the attack to 350 experience with the bonus counted in, while the separate
    // bonus label follows about half a second later. The two are therefore checked on either side
    // of the next advance.
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_number"), std::to_string(atkAt(350, 30)));
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_add_number"), "+0") << "not yet";
    advance(0.55);
    EXPECT_EQ(text("Panel_shuxing/Image_gongji/Label_add_number"), "+30");
}

// The tap must jump to the end values and also cancel what the climb still had queued. The checks
// after it look for leftovers of the climb.
TEST_F(badgeInfo_streng, aTapDuringTheClimbFinishesOnce) {
    play(climb(50, 350));
    pastTheBanner();
    advance(0.4);
    // Makes sure the tap really lands in the middle of the climb; otherwise the test would pass
    // without having interrupted anything.
    ASSERT_FALSE(s().strengFinished);
    ASSERT_TRUE(scene::effectPanel::layer());
    const std::string before = text("Panel_info/Label_cnt_lv");
    EXPECT_NE(before, "4") << "still climbing";
    ui::testing::press(platform::engine::Vec2{320, 480});
    ui::testing::release();
    EXPECT_TRUE(s().strengFinished);
    EXPECT_EQ(text("Panel_info/Label_cnt_lv"), "4");
    // Counted after the finish, so the three seconds that follow must add nothing. They are longer
    // than the rest of the climb would have taken.
    const std::size_t sounds = played("system_10");
    advance(3);
    EXPECT_EQ(played("system_10"), sounds) << "no announcement after the finish";
    EXPECT_EQ(text("Panel_info/Label_cnt_lv"), "4");
    // 350 experience is 50 past the start of level 4, hence half a bar.
    EXPECT_DOUBLE_EQ(
        std::static_pointer_cast<ui::LoadingBar>(at("Panel_info/Image_bar/ProgressBar"))->percent(),
        50);
    // The catcher that took the first tap is still needed: a second tap closes the page.
    EXPECT_TRUE(scene::effectPanel::layer()) << "the closing tap";
}

// The steps run in a fixed order: the skill letters, then the title if the skill reached its
// limit, then the limit break. The cap text shows how far the order has come, staying at /70 until
// the last step makes it 70 + 5 = 75.
TEST_F(badgeInfo_streng, theSkillStepThenTheLimitBreakStep) {
    struct Case {
        const char* what;
        std::int64_t oldSkill, skill;
        bool title;  // the skill's title over the passive
    };
    // Skill 7 has limit 10, so 9 to 10 earns the title and 3 to 4 does not. Both cases share one
    // limit break, which shows that the title alone delays it.
    const Case cases[] = {{"reaches its limit", 9, 10, true}, {"stays below it", 3, 4, false}};
    for (const Case& c : cases) {
        // Both cases play into the same sound log, so each one counts from here.
        const std::size_t sounds = played("system_10");
        // No level is gained, which keeps level sounds and letters out of the counts below.
        Result r = climb(50, 80);
        r.oldSkill = c.oldSkill;
        r.skill = c.skill;
        r.breaks = 1;
        r.skillChange = true;
        play(r);
        // The old level must still be shown here, although the record already carries the new one.
        EXPECT_EQ(text("Image_jineng/Label_jineng"), "Lv " + std::to_string(c.oldSkill) + " 烈焰");
        pastTheBanner();
        ASSERT_TRUE(s().strengFinished) << c.what;
        EXPECT_EQ(played("system_10") - sounds, 2u) << c.what << ": the banner and the letters";
        advance(0.15);
        const std::vector<platform::engine::NodePtr> letters =
            withPicture(s().this_, "tvUI/skillup0");
        ASSERT_EQ(letters.size(), 4u) << c.what;
        // Sorted because the order in the tree says nothing about the place on screen. Four
        // letters 80 apart from 200 to 440 are centred on 320.
        std::vector<double> xs;
        for (const auto& letter : letters) xs.push_back(letter->position().x);
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(xs, (std::vector<double>{200, 280, 360, 440})) << c.what;
        EXPECT_EQ(text("Panel_info/Label_all_lv"), "/70") << c.what << ": not before the skill";
        advance(1);
        EXPECT_TRUE(withPicture(s().this_, "tvUI/skillup0").empty()) << c.what;
        EXPECT_EQ(text("Image_jineng/Label_jineng"), "Lv " + std::to_string(c.skill) + " 烈焰");
        // The title is attached to the passive's label, so searching under that label also checks
        // where it was put.
        const bool title = !withPicture(at("Image_jineng/Label_tianfu"), "text/xSkill0").empty();
        EXPECT_EQ(title, c.title) << c.what;
        // With a title the limit break has to wait for it, so the old cap and the missing break
        // picture are checked before the longer advance. Without one, the second already spent is
        // enough.
        if (c.title) {
            EXPECT_EQ(text("Panel_info/Label_all_lv"), "/70") << "the title comes first";
            EXPECT_TRUE(withPicture(at("Image_jiexian"), "text/jiexiantupo0").empty());
            advance(4);
        }
        EXPECT_EQ(text("Panel_info/Label_all_lv"), "/75") << c.what;
        EXPECT_TRUE(at("Image_jiexian/break1/img")->isVisible()) << c.what;
        EXPECT_FALSE(withPicture(at("Image_jiexian"), "text/jiexiantupo01").empty()) << c.what;
        // Closes the page so that the next case begins without nodes or pending steps of this one.
        info::exit();
    }
}

// Closes early in a climb that still has levels, the skill step and the limit break ahead of it.
// Five seconds later none of these may have played a sound or touched the closed page.
TEST_F(badgeInfo_streng, stepsStillPendingAtCloseChangeNothing) {
    Result r = climb(50, 350);
    r.breaks = 1;
    r.skillChange = true;
    play(r);
    pastTheBanner();
    advance(0.2);
    // Closes by the back key's path, which works even though a playback is running.
    scene::backList::goBackScene();
    const std::size_t sounds = played("system_10");
    advance(5);
    EXPECT_FALSE(info::isOpen());
    EXPECT_EQ(played("system_10"), sounds);
    EXPECT_FALSE(scene::effectPanel::layer()) << "the catcher closed with the page";
}

// The older page over the same tables; template 6 (water, quality 3, an awakening material) has
// skill 9 of limit 20 and a second skill 8 of limit 15.
class OldPageFixture : public PageFixture {
protected:
    static old::State& o() { return old::state(); }
    // Widens the colour parts to int so that they compare with a plain list and print as numbers
    // when a check fails.
    static std::vector<int> rgb(const ui::WidgetPtr& widget) {
        const platform::engine::Color3 c = widget->color();
        return {c.r, c.g, c.b};
    }
    static ui::WidgetPtr oat(const std::string& path) { return o().widget.at(path)->obj; }
    static std::string otext(const std::string& path) { return oat(path)->text(); }
    // The keys in extra are laid over the page record and not over the badge, which is how a test
    // asks for a playback, a roleTid or the hidden form. The callback is the back action, separate
    // from the opener's closing notice.
    void openOld(const Json& badge, info::Opener opener = {}, bool isPage = false,
                 Json extra = Json::object(), std::function<void()> callback = {}) {
        data().BadgeList[badge.at("id").get<std::int64_t>()] = badge;
        Json record = pageRecord(badge);
        record.update(extra);
        old::create(hub::state().this_, record, std::move(opener), isPage, std::move(callback));
        ASSERT_TRUE(old::isOpen());
    }
};

class badgeInfoOld_show : public OldPageFixture {};
class badgeInfoOld_flow : public OldPageFixture {};

// One stored skill level serves both skills. Up to 20 it belongs to the first; reaching 20 wakes
// the second at level 1.
TEST_F(badgeInfoOld_show, theSecondSkillCountsOnFromTheFirstsCap) {
    const std::string view = "desc_layout/desc_bg/view/";
    openOld(owned(5, 6, {{"skillLv", 20}}));
    EXPECT_EQ(otext(view + "skill_tmp_1/lv"), "Lv.20/20");
    EXPECT_EQ(otext(view + "skill_tmp_1/cost"), "发动SP 21") << "40 - 19 x 1";
    EXPECT_EQ(otext(view + "skill_tmp_2/lv"), "Lv.1/15");
    // The second skill's cost includes the first's: 30 at its own level 1 plus the 21 left of the
    // first one's 40 gives 51.
    EXPECT_EQ(otext(view + "skill_tmp_2/cost"), "发动SP 51") << "30 at level 1 + 21";
    EXPECT_EQ(otext(view + "skill_tmp_2/desc"), "震击");
    EXPECT_EQ(rgb(oat(view + "skill_tmp_2/lv")), (std::vector<int>{255, 255, 255}));
    support::savePicture(*scene::sceneManager::scene(), "bothSkills");

    // Level 12 is below the first skill's limit of 20, so the second shows in grey, without a
    // cost, and its description says what wakes it.
    openOld(owned(5, 6, {{"skillLv", 12}}));
    EXPECT_EQ(otext(view + "skill_tmp_1/lv"), "Lv.12/20");
    EXPECT_EQ(otext(view + "skill_tmp_2/lv"), "未觉醒");
    EXPECT_EQ(otext(view + "skill_tmp_2/desc"), "震击(烈焰Lv MAX时觉醒)");
    EXPECT_EQ(otext(view + "skill_tmp_2/cost"), "");
    EXPECT_EQ(rgb(oat(view + "skill_tmp_2/lv")), (std::vector<int>{138, 138, 138}));
    EXPECT_TRUE(oat("info_layout/jhsc_img")->isVisible()) << "an awakening material";

    // Badge 1 has no second skill. The hidden block keeps its position, which is what the block
    // below it is compared with.
    openOld(owned(5, 1, {{"skillLv", 3}}));
    EXPECT_FALSE(oat(view + "skill_tmp_2")->isVisible()) << "no second skill";
    EXPECT_DOUBLE_EQ(oat(view + "skill_tmp_3")->position().y,
                     oat(view + "skill_tmp_2")->position().y)
        << "the description takes its place";
}

TEST_F(badgeInfoOld_show, figuresElementsAndPlainBonuses) {
    // The experience lies far past the cap on purpose: 70 + 2 x 5 = 80 is the highest level shown,
    // whatever the table would allow.
    openOld(owned(5, 1, {{"limitBreak", 2}, {"exp", 100000}, {"atkAdd", 140}, {"defAdd", 3}}));
    EXPECT_EQ(otext("info_layout/bg_3/label_3"), "/80");
    EXPECT_EQ(otext("info_layout/bg_3/label_2"), "80");
    EXPECT_EQ(otext("info_layout/star"), "11100");
    EXPECT_FALSE(oat("info_layout/bg_1/nature_icon")->isVisible()) << "thunder has no icon";
    EXPECT_EQ(otext("info_layout/bg_5/limit/label"), "140") << "no sign; the cap 100 x 1.4";
    // With two breaks the attack cap is 140, so 140 has reached it and turns red. The defence
    // bonus of 3 is well below its own cap and keeps the other colour.
    EXPECT_EQ(rgb(oat("info_layout/bg_5/limit/label")), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(oat("info_layout/bg_6/limit/label")), (std::vector<int>{255, 244, 116}));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(oat("info_layout/limitBreak/break" + std::to_string(n) + "/img")->isVisible(),
                  n <= 2);
    // Faction 1 has an element icon, unlike the badge before. The character's picture hangs under
    // the stage on the page itself, so it is looked up through the page and not the widget map.
    openOld(owned(6, 6));
    EXPECT_EQ(oat("info_layout/bg_1/nature_icon")->texture(), "dispel/shui.png");
    const ui::WidgetPtr stage =
        std::dynamic_pointer_cast<ui::Widget>(o().pages[0].page->childByName("stage"));
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->texture(), "Image/stage.png");
    const auto picture = stage->childByName("picture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->texture(), "Image/icon_npc_106.png");
    EXPECT_DOUBLE_EQ(picture->position().y, 10);
}

TEST_F(badgeInfoOld_flow, theRoleButtonByPagingAndRoleTid) {
    int closed = 0;
    // The page source answers that there is no such page for every index, so paging is switched on
    // without any neighbours.
    const info::Opener opener{[](std::int64_t) { return std::optional<info::PageInfo>{}; },
                              [&closed] { ++closed; }};
    // While paging the button carries the other caption, and its release must leave the page open
    // even though a roleTid is present.
    openOld(owned(5, 1), opener, true, {{"roleTid", 3}});
    EXPECT_EQ(otext("tab_btn"), "添加收藏");
    ui::testing::fire(*oat("tab_btn"), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(old::isOpen()) << "does nothing while paging";

    openOld(owned(5, 1), opener, false);
    EXPECT_FALSE(oat("tab_btn")->isVisible()) << "no roleTid";
    EXPECT_FALSE(oat("jt_effect")->isVisible());

    // A roleTid of 0 is present but names nobody: the button shows, yet its release leads nowhere.
    // This differs from the missing key above, which hides the button.
    openOld(owned(5, 1), opener, false, {{"roleTid", 0}});
    EXPECT_TRUE(oat("tab_btn")->isVisible());
    ui::testing::fire(*oat("tab_btn"), ui::TouchEvent::releaseUp);
    EXPECT_TRUE(old::isOpen()) << "roleTid 0 does nothing";

    int backs = 0;
    openOld(owned(5, 1), opener, false, {{"roleTid", 3}}, [&backs] { ++backs; });
    EXPECT_EQ(otext("tab_btn"), "查看使者");
    // The earlier openings share this counter, so the check below compares with its value just
    // before the tap.
    const int before = closed;
    ui::testing::fire(*oat("tab_btn"), ui::TouchEvent::releaseUp);
    EXPECT_FALSE(old::isOpen());
    EXPECT_EQ(closed, before) << "the opener is not told";
    EXPECT_EQ(backs, 0);
    ASSERT_TRUE(scene::roleinfo::isOpen()) << "the envoy's page opens in its place";
    EXPECT_EQ(scene::roleinfo::state().data.at("roleTid"), 3);
}

// Three requests to leave arrive before the exit effects end: two releases and the back key.
// Together they must give one closing notice and one back action.
TEST_F(badgeInfoOld_flow, enteringLeavingAndTheOneBackAction) {
    int backs = 0;
    int closed = 0;
    openOld(owned(5, 1), info::Opener{{}, [&closed] { ++closed; }}, false, Json::object(),
            [&backs] { ++backs; });
    EXPECT_FALSE(oat("info_layout")->isVisible()) << "until the description area has risen";
    advance(0.35);
    EXPECT_TRUE(oat("info_layout")->isVisible());
    EXPECT_TRUE(oat("back_btn")->isVisible());
    // Lets the entering effects end first, so the releases reach a page at rest.
    advance(0.3);
    ui::testing::fire(*oat("back_btn"), ui::TouchEvent::releaseUp);
    ui::testing::fire(*oat("back_btn"), ui::TouchEvent::releaseUp);
    scene::backList::goBackScene();
    EXPECT_TRUE(old::isOpen()) << "the exit effects run first";
    advance(0.6);
    EXPECT_FALSE(old::isOpen());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(badgeInfoOld_flow, aQualityThreeAwakeningPlaysSetThreeAfterTheTitleBar) {
    // Badge 6 has quality 3, which plays the set of three images, so a fourth must not exist.
    openOld(owned(5, 6), {}, false, {{"needPlayEvolutionEffect", true}});
    EXPECT_FALSE(o().this_->childByName("awake_1")) << "not before the title bar has landed";
    advance(0.35);
    const auto first = o().this_->childByName("awake_1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->texture(), "text/3star01.png");
    EXPECT_FALSE(o().this_->childByName("awake_4"));
}

// 50 to 250 experience crosses 100 and 200, so the level goes from 1 to 3. The advance adds up the
// title bar, the banner and time enough for the climb.
TEST_F(badgeInfoOld_flow, theStrengtheningClimbsOnTheInfoBlock) {
    Json extra = {{"needPlayStrengEffect", true},
                  {"oldBadgeExp", 50},
                  {"oldBadgeSkillLv", 1},
                  {"oldBadgeInfo", owned(5, 1, {{"exp", 50}})}};
    openOld(owned(5, 1, {{"exp", 250}}), {}, false, extra);
    EXPECT_EQ(otext("info_layout/bg_3/label_2"), "1");
    advance(0.3 + 1.1 + 1.2);
    EXPECT_TRUE(o().strengFinished);
    EXPECT_EQ(otext("info_layout/bg_3/label_2"), "3");
    EXPECT_FALSE(oat("back_btn")->isVisible()) << "hidden through the playback";
}

// The page exists but its root is invisible. The touch layer keeps its own visible flag yet takes
// no touches, so the back key is the way out, and it still tells the opener.
TEST_F(badgeInfoOld_flow, theHiddenFormClosesOnlyByTheBackKey) {
    int closed = 0;
    openOld(owned(5, 1), info::Opener{{}, [&closed] { ++closed; }}, false,
            {{"mainBottomDisable", true}});
    EXPECT_FALSE(o().this_->isVisible());
    const ui::WidgetPtr layer = oat("touch_layout");
    EXPECT_TRUE(layer->isVisible());
    EXPECT_FALSE(layer->isTouchEnabled());
    scene::backList::goBackScene();
    advance(0.6);
    EXPECT_FALSE(old::isOpen());
    EXPECT_EQ(closed, 1);
}

// The skill goes from 19 to its limit of 20, which is the moment the second skill wakes. The
// experience stays within level 1, so no climb comes in between.
TEST_F(badgeInfoOld_flow, aSkillReachingItsCapWakesTheSecondBlockWithItsTitle) {
    Json extra = {{"needPlayStrengEffect", true},
                  {"oldBadgeExp", 50},
                  {"oldBadgeSkillLv", 19},
                  {"isSkillChange", true},
                  {"oldBadgeInfo", owned(5, 6, {{"exp", 50}})}};
    openOld(owned(5, 6, {{"exp", 80}, {"skillLv", 20}}), {}, false, extra);
    const std::string second = "desc_layout/desc_bg/view/skill_tmp_2";
    EXPECT_EQ(otext(second + "/lv"), "未觉醒") << "the old level first";
    // The playback starts once the title bar has landed.
    for (int frame = 0; frame < 300 && !o().strengFinished; ++frame) advance(0.01);
    ASSERT_TRUE(o().strengFinished);
    advance(1);
    EXPECT_EQ(otext(second + "/lv"), "Lv.1/15");
    bool title = false;
    // Looks only at the block's direct children, so the title must be attached to the block
    // itself.
    for (const auto& node : oat(second)->children())
        title = title || node->texture().rfind("text/xSkill0", 0) == 0;
    EXPECT_TRUE(title);
}

}  // namespace
