// The VIP privileges popup on the live hub over six VIP levels: the six lines, which gift it shows
// under which caption, the gift entries' pictures and texts, the progress bar and the two badges,
// and its entrance and ways out.
#include "scene/privilegeAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template/data/reward.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "pointsFixture.h"
#include "scene/backList.h"
#include "support/pictures.h"

namespace {

using namespace pointsTest;
namespace privilege = scene::privilegeAlert;

// Levels 0 to 5 from 0, 100, 300, 600, 1000 and 2000 experience. Gifts: level 1 the bundle 5001,
// level 3 the bundle 5003, level 4 a bundle the reward table lacks; levels 0, 2 and 5 none.
void installLevels() {
    // Has to run before the popup is created. The experience values are totals at which a level
    // begins, not amounts per level, so level 2 spans 300 to 600.
    auto& tables = tmpl::data::gametemplate::gameTemplate();
    tables.add(support::tableFromObjects(
        tmpl::data::vip::schema(), Json::parse(R"([
            {"id": 1, "lv": 0, "exp": 0, "title": "见习", "colorType": 1, "rewardForOne": 0},
            {"id": 2, "lv": 1, "exp": 100, "title": "骑士", "colorType": 2, "rewardForOne": 5001},
            {"id": 3, "lv": 2, "exp": 300, "title": "勇士", "colorType": 3, "rewardForOne": 0},
            {"id": 4, "lv": 3, "exp": 600, "title": "领主", "colorType": 4, "rewardForOne": 5003},
            {"id": 5, "lv": 4, "exp": 1000, "title": "公爵", "colorType": 5, "rewardForOne": 5099},
            {"id": 6, "lv": 5, "exp": 2000, "title": "王者", "colorType": 6, "rewardForOne": 0}
        ])")));
    // A bundle is a list of type, id and count, separated by semicolons: "1,0,30000" is 30000
    // gold. The spaces in " 3 ,0, 20" must be tolerated, and types 0 and 12 stand for entries the
    // popup has no picture for.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::reward::schema()), Json::parse(R"([
            {"id": 5001, "itemList": "1,0,30000;1,0,15000;1,0,5000;9,0,50;6,1001,2;7,50,1;8,50,3;10,501,1"},
            {"id": 5003, "itemList": "2,0,8; 3 ,0, 20;4,0,6;5,0,70;0,0,0;12,0,1"}
        ])")));
    // Entries of types 7 and 8 in bundle 5001 point at this badge by its id 50: both take its name
    // and its picture number 7, the second as fragments.
    tables.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::badge::schema()), Json::parse(R"([
            {"id": 50, "name": "火龙", "growID": "1,1", "badgeType": 1, "img": "7"}
        ])")));
}

// Adds the levels and the hub to the points fixture and reads the popup through static helpers.
// Those helpers look at whichever popup is open now, so they need one and follow a replacement
// without further steps.
class PrivilegeFixture : public PointsFixture {
protected:
    void SetUp() override {
        PointsFixture::SetUp();
        installLevels();
        openHub();
    }
    // Null for an unknown path. The helpers below dereference the result, so they expect the popup
    // to be open.
    static ui::WidgetPtr node(const std::string& path) {
        const scene::tool::WidgetDesc* desc = privilege::popup().widget.at(path);
        return desc ? desc->obj : nullptr;
    }
    static std::string caption() { return node("alert_bg/center/title")->text(); }
    // The gift rows: picture and text.
    static std::vector<std::pair<std::string, std::string>> gifts() {
        std::vector<std::pair<std::string, std::string>> out;
        const auto list = std::dynamic_pointer_cast<ui::ListView>(node("alert_bg/center/giftPanel"));
        for (const NodePtr& row : list->items()) {
            const auto picture =
                std::dynamic_pointer_cast<ui::ImageView>(row->childByName("img"));
            const auto name = std::dynamic_pointer_cast<ui::Widget>(row->childByName("name"));
            out.emplace_back(picture ? picture->texture() : "<none>", name ? name->text() : "");
        }
        return out;
    }
    // What one level badge shows. The defaulted comparison lets a test check the picture and both
    // texts at once.
    struct Badge {
        std::string picture;
        std::string title;
        std::string innerTitle;
        bool operator==(const Badge&) const = default;
    };
    // The title is drawn by two nested labels of the same name, so both have to be set; a popup
    // that changed just the outer one would be caught here.
    static Badge badge(const std::string& path) {
        const auto picture = std::dynamic_pointer_cast<ui::ImageView>(node(path));
        const NodePtr label = picture->childByName("vipLabel");
        const NodePtr inner = label ? label->childByName("vipLabel") : nullptr;
        auto textOf = [](const NodePtr& n) {
            const auto w = std::dynamic_pointer_cast<ui::Widget>(n);
            return w ? w->text() : "<none>";
        };
        return {picture->texture(), textOf(label), textOf(inner)};
    }
    static double percent() {
        return std::dynamic_pointer_cast<ui::LoadingBar>(
                   node("alert_bg/bottom/progressPanel/progressBg/progressBar"))
            ->percent();
    }
    static std::string missing() { return node("alert_bg/bottom/diamond")->text(); }
    // The popup replaces this text only when it shows the gift of a higher level, so seeing it
    // means the caption was left alone.
    static constexpr const char* kOwnCaption = "本级特权礼包";  // the layout's
    // The rows expected for bundle 5001, in table order. Counts from ten thousand up are
    // shortened: 30000 becomes 3万 and 15000 becomes 1.5万, while 5000 is written out.
    static std::vector<std::pair<std::string, std::string>> firstGift() {
        return {{"tvUI/gold.png", "金币×3万"},
                {"tvUI/gold.png", "金币×1.5万"},
                {"tvUI/gold.png", "金币×5000"},
                {"tvUI/jew_gift.png", "钻石×50"},
                {"item/icon_item_11.png", "物资石×2"},
                {"Image/icon_circle_7.png", "火龙×1"},
                {"Image/icon_circle_7.png", "火龙碎片×3"},
                {"item/icon_item_77.png", "铁剑×1"}};
    }
};

// ---- The lines -------------------------------------------------------------------------------------

class privilegeAlert_lines : public PrivilegeFixture {};

TEST_F(privilegeAlert_lines, sixLinesInOrderOneRowEach) {
    ASSERT_TRUE(privilege::create());
    // The layout's own row serves as the pattern for the six and must not show up as a seventh.
    const ui::WidgetPtr line = node("alert_bg/list/panel");
    EXPECT_FALSE(line->isVisible()) << "the template";
    EXPECT_FALSE(line->isEnabled());
    ASSERT_TRUE(privilege::state().list);
    const auto& rows = privilege::state().list->slots;
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto label = std::dynamic_pointer_cast<ui::Widget>(rows[i]->childByName("label"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), privilege::privilegeList()[i]);
        EXPECT_TRUE(rows[i]->isVisible());
        EXPECT_DOUBLE_EQ(rows[i]->position().x, 5);
        if (i > 0) {
            // Rows go downwards with y falling by 45 from one to the next.
            EXPECT_DOUBLE_EQ(rows[i - 1]->position().y - rows[i]->position().y, 45);
        }
    }
    EXPECT_EQ(privilege::privilegeList().front(), "特权1、获得VIP等级尊贵称号");
    EXPECT_EQ(privilege::privilegeList().back(), "特权6、VIP玩家专享独特的聊天文字颜色");
}

// ---- The gift and the levels ------------------------------------------------------------------------------

class privilegeAlert_levels : public PrivilegeFixture {};

// A level with a gift shows its own. Without one, the nearest higher level that has a gift
// supplies it, and the caption names that level. With none above either, the list is empty and the
// caption stays.
TEST_F(privilegeAlert_levels, theGiftCaptionBadgesAndProgressByLevel) {
    struct Case {
        const char* what;
        std::int64_t vipExp;
        std::string caption;
        std::vector<std::pair<std::string, std::string>> gifts;
        Badge current;
        Badge next;
        double percent;
        std::string missing;
    };
    const std::vector<std::pair<std::string, std::string>> none;
    const std::vector<std::pair<std::string, std::string>> third = {
        {"tvUI/jew_gift2.png", "魔晶石×8"},
        {"tvUI/active_gift.png", "活跃×20"},
        {"tvUI/charm_gift.png", "魅力值×6"},
        {"tvUI/exp_gift.png", "经验×70"}};
    // The picture number is one above the level; in this table id and colorType have the same
    // value.
    const Badge lv0{"tvUI/vipIcon01.png", "见习", "见习"};
    const Badge lv1{"tvUI/vipIcon02.png", "骑士", "骑士"};
    const Badge lv2{"tvUI/vipIcon03.png", "勇士", "勇士"};
    const Badge lv3{"tvUI/vipIcon04.png", "领主", "领主"};
    const Badge lv4{"tvUI/vipIcon05.png", "公爵", "公爵"};
    const Badge lv5{"tvUI/vipIcon06.png", "王者", "王者"};
    // Progress is measured inside the level. At 150 the player is 50 into the 200 between 100 and
    // 300, so 25 percent with 150 missing; at 900 it is 300 of 400, so 75 percent with 100
    // missing. Level 4 does name a gift, so its own empty bundle is shown.
    const std::vector<Case> cases = {
        {"level 0: the first level with a gift", 0, "下一特权礼包(骑士可获得)", firstGift(), lv0,
         lv1, 0, "100"},
        {"level 1: its own gift", 150, kOwnCaption, firstGift(), lv1, lv2, 25, "150"},
        {"level 2: the next gift", 300, "下一特权礼包(领主可获得)", third, lv2, lv3, 0, "300"},
        {"level 3: its own", 900, kOwnCaption, third, lv3, lv4, 75, "100"},
        {"level 4: a gift the table lacks, none above", 1000, kOwnCaption, none, lv4, lv5, 0,
         "1000"},
        {"the top level", 99999, kOwnCaption, none, lv5, lv5, 100, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        info().setVipExp(c.vipExp);
        // The experience is read when the popup is built, so each case creates it anew, which also
        // replaces the one before.
        ASSERT_TRUE(privilege::create());
        EXPECT_EQ(caption(), c.caption);
        EXPECT_EQ(gifts(), c.gifts);
        EXPECT_EQ(badge("alert_bg/bottom/progressPanel/vipBg"), c.current);
        EXPECT_EQ(badge("alert_bg/bottom/vipBg2"), c.next);
        EXPECT_DOUBLE_EQ(percent(), c.percent);
        EXPECT_EQ(missing(), c.missing);
    }
}

TEST_F(privilegeAlert_levels, noExperienceAtAllCountsAsNone) {
    // Removes the field itself, which is a different case from the stored 0 tested above.
    info().record.erase("vipExp");
    ASSERT_TRUE(privilege::create());
    EXPECT_DOUBLE_EQ(percent(), 0);
    EXPECT_EQ(missing(), "100") << "the span of level 0";
    EXPECT_EQ(badge("alert_bg/bottom/progressPanel/vipBg").title, "见习");
    advance(0.6);
    support::savePicture(*scene::sceneManager::scene(), "level0");
}

TEST_F(privilegeAlert_levels, entriesItHasNoPictureForAreLeftOutAndPrinted) {
    // 900 lies in level 3, whose bundle 5003 has six entries: four are shown, and the two of types
    // 0 and 12 are named in the printed lines.
    info().setVipExp(900);
    platform::engine::CapturedLines printed;
    ASSERT_TRUE(privilege::create());
    EXPECT_EQ(gifts().size(), 4u);
    EXPECT_TRUE(printed.contains("entry of type 0")) << printed.joined();
    EXPECT_TRUE(printed.contains("entry of type 12")) << printed.joined();
}

// ---- Opening and closing -----------------------------------------------------------------------------

class privilegeAlert_life : public PrivilegeFixture {};

// Two animations run side by side: the panel's swelling is over by 0.16 s, while the fade still
// runs at 0.1 s and has ended by 0.56 s.
TEST_F(privilegeAlert_life, opensAsAPopupFadingInWithThePanelSwellingAndClaimsNothing) {
    const NodePtr root = privilege::create();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->parent(), scene::sceneManager::runningRoot().get());
    EXPECT_EQ(root->localZOrder(), 32);
    const ui::WidgetPtr get = node("alert_bg/center/get_btn");
    EXPECT_FALSE(get->isVisible());
    EXPECT_FALSE(get->isEnabled());
    const ui::WidgetPtr panel = node("alert_bg");
    // Checked before any time passes: the popup must start invisible, or it would flash up in full
    // for a moment.
    EXPECT_DOUBLE_EQ(root->opacity(), 0);
    advance(0.1);
    EXPECT_GT(panel->scaleX(), 1);
    EXPECT_GT(root->opacity(), 0);
    EXPECT_LT(root->opacity(), 255);
    advance(0.06);
    EXPECT_DOUBLE_EQ(panel->scaleX(), 1);
    EXPECT_DOUBLE_EQ(panel->scaleY(), 1);
    advance(0.4);
    EXPECT_DOUBLE_EQ(root->opacity(), 255);
    host().sent.clear();
    // Called directly because the button is hidden and disabled. It must neither close the popup
    // nor send anything.
    privilege::onGet();
    EXPECT_TRUE(privilege::isOpen());
    EXPECT_TRUE(host().sent.empty());
}

TEST_F(privilegeAlert_life, theCloseButtonTheBackKeyAReopeningAndTheScenesEndCloseIt) {
    // The hub may have back actions of its own, so the checks are made relative to this count.
    const std::size_t handlers = scene::backList::_list().size();
    privilege::create();
    advance(0.6);
    EXPECT_EQ(scene::backList::_list().size(), handlers + 1);
    const ui::WidgetPtr close = node("alert_bg/back_btn");
    // The tap returns the widget that took it, which shows that nothing lies over the button.
    EXPECT_EQ(ui::testing::tap(*close), close.get());
    EXPECT_FALSE(privilege::isOpen());
    EXPECT_EQ(scene::backList::_list().size(), handlers);

    privilege::create();
    scene::backList::goBackScene();
    EXPECT_FALSE(privilege::isOpen()) << "the back key";
    EXPECT_EQ(scene::backList::_list().size(), handlers);

    // Both nodes are held, so the first can still be asked for its parent after it was replaced.
    const NodePtr first = privilege::create();
    const NodePtr second = privilege::create();
    EXPECT_FALSE(first->parent()) << "replaced";
    EXPECT_TRUE(second->parent());
    // The replaced popup has taken its back action with it; a leftover would cost the player an
    // extra press of the back key.
    EXPECT_EQ(scene::backList::_list().size(), handlers + 1) << "one back action";

    scene::sceneManager::change(SceneType::black);
    advance(0.6);
    EXPECT_FALSE(privilege::isOpen()) << "closed with the scene";
    // The rows must be released with the popup, not just taken off the screen.
    EXPECT_FALSE(privilege::state().list);
}

class privilegeAlert_noScene : public support::SceneFixture {};

TEST_F(privilegeAlert_noScene, nothingIsBuilt) {
    // The tables are filled in all the same, so the refusal to build comes from the missing scene
    // and not from missing levels.
    installLevels();
    EXPECT_FALSE(privilege::create());
    EXPECT_FALSE(privilege::isOpen());
}

}  // namespace
