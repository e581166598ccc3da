// The info popup on the live hub over small equipment, stone, item and wish tables: what each kind
// shows, the icons, the kind in force between openings, the ids that open nothing, and the ways it
// closes.
#include "scene/skillAlert.h"

#include <gtest/gtest.h>

#include <string>

#include "common/template/data/equip.h"
#include "common/template/data/item.h"
#include "common/template/data/magicStone.h"
#include "common/template/data/wish.h"
#include "hubFixture.h"
#include "platform/engine/touch.h"
#include "scene/backList.h"
#include "support/pictures.h"

namespace {

using namespace hubTest;
namespace info = scene::skillAlert;

// Builds the tables from inline rows, with each schema passed through withoutCheck because the
// rows fill in only the columns these tests use. Ids don't overlap between tables, so an id looked
// up under the wrong kind finds no row instead of some other entry's text.
void installTables() {
    auto& registry = tmpl::data::gametemplate::gameTemplate();
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::equip::schema()),
        Json::array({{{"id", 1}, {"name", "青铜攻击"}, {"group", 1}, {"desc", "攻击提升10%"}, {"icon", "001"}},
                     {{"id", 501}, {"name", "铁矿"}, {"group", 0}, {"desc", "矿石"}, {"icon", ""}}})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::magicStone::schema()),
        Json::array({{{"id", 5}, {"name", "玄冥精魄"}, {"lv", 3}, {"cost", 15}, {"desc", "攻击增加"}, {"icon", "155"}},
                     {{"id", 6}, {"name", "魔魂碎片"}, {"lv", 1}, {"cost", -1}, {"desc", "碎片"}, {"icon", "160"}}})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::item::schema()),
        Json::array({{{"id", 2}, {"name", "蓝色妖姬"}, {"description", "送给喜欢的人"}, {"icon", "002"}}})));
    registry.add(support::tableFromObjects(
        support::withoutCheck(tmpl::data::wish::schema()),
        Json::array({{{"id", 3}, {"name", "神力1"}, {"desc", "提升"}, {"res", ""}}})));
}

class InfoPopup : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        // The tables go in after the base set-up and before the hub opens, so the hub never runs
        // without these rows.
        installTables();
        openHub();
    }
    static std::string text(const char* path) {
        return info::popup().widget.at(std::string("img_bg/") + path)->obj->text();
    }
    static std::string icon() { return info::popup().widget.at("img_bg/item")->obj->texture(); }
};

using skillAlert_show = InfoPopup;

// Nothing closes the popup between cases, so from the second case on every create also replaces an
// open popup. Ids are accepted as numbers and as numeric strings, as with "501".
TEST_F(skillAlert_show, eachKindShowsItsNameDescriptionAndIcon) {
    struct Case {
        Json tid;
        const char* kind;
        std::string name, desc, icon;
    };
    // Stone 5 has lv 3, so its name gains " Lv3" and icon "155" becomes item/icon_item_155.png.
    // Stone 6, with cost -1, shows its bare name and a fixed crafting text in place of its own
    // desc, and equipment 501 likewise doesn't show its "矿石".
    const std::vector<Case> cases = {
        {1, "equip", "青铜攻击", "攻击提升10%", "item/icon_item_001.png"},
        {"501", "equip", "铁矿", "装备制作材料", "item/icon_item_100.png"},
        {5, "stone", "玄冥精魄 Lv3", "攻击增加", "item/icon_item_155.png"},
        {6, "stone", "魔魂碎片", "魔魂石制作材料", "item/icon_item_160.png"},
        {2, "gift", "蓝色妖姬", "送给喜欢的人", "item/icon_item_002.png"},
        {3, "wish", "神力1", "提升", "item/icon_type_001.png"},
        // A row the table lacks: the layout's own texts and icon.
        {99, "equip", "名称", "说明", "item/icon_item_100.png"},
    };
    for (const Case& c : cases) {
        // dump keeps the quotes of a string id, so a failure shows which form of id was passed.
        SCOPED_TRACE(c.tid.dump() + " " + c.kind);
        ASSERT_TRUE(info::create(c.tid, c.kind));
        EXPECT_EQ(text("name"), c.name);
        EXPECT_EQ(text("desc"), c.desc);
        EXPECT_EQ(icon(), c.icon);
        EXPECT_FALSE(info::popup().widget.at("img_bg/line_2")->obj->isVisible());
    }
}

// Id 5 exists only in the stone table; read as equipment it would show the layout's "名称". The name
// therefore proves which table was used, both when replacing an open popup and after an exit.
TEST_F(skillAlert_show, aCallWithoutAKindShowsAStoneEvenRightAfterAnEquipmentPopup) {
    info::create(1, "equip");
    EXPECT_EQ(info::cType(), "equip");
    info::create(5);
    EXPECT_EQ(text("name"), "玄冥精魄 Lv3") << "the kind stays while replaced";
    info::exit();
    EXPECT_EQ(info::cType(), "stone");
    info::create(1, "equip");
    info::exit();
    info::create(5);
    EXPECT_EQ(text("name"), "玄冥精魄 Lv3");
}

// The refused calls pass "stone" while an equipment popup is open. An unchanged cType shows that a
// bad id is turned down before the kind is stored, and the unchanged name that the open popup
// isn't rebuilt.
TEST_F(skillAlert_show, noIdOrZeroOpensNothingAndLeavesAnOpenPopup) {
    info::create(1, "equip");
    for (const Json& tid : {Json(0), Json(), Json("0"), Json("x")}) {
        SCOPED_TRACE(tid.dump());
        EXPECT_FALSE(info::create(tid, "stone"));
        EXPECT_TRUE(info::isOpen());
        EXPECT_EQ(text("name"), "青铜攻击");
        EXPECT_EQ(info::cType(), "equip");
    }
}

using skillAlert_close = InfoPopup;

TEST_F(skillAlert_close, aReleaseAnywhereOrTheBackKeyClosesIt) {
    // Taken once before the loop, so a back handler left behind by one way of closing would also
    // upset the counts of the next.
    const std::size_t handlers = scene::backList::_list().size();
    for (const char* way : {"panel", "outside", "back key"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(info::create(5));
        EXPECT_EQ(scene::backList::_list().size(), handlers + 1);
        // Lets the fade-in finish, so the release meets a fully shown popup.
        advance(0.6);
        EXPECT_EQ(info::popup().root->opacity(), 255);
        // Copied into a string because comparing the const char* directly would compare addresses,
        // not text.
        const std::string w = way;
        if (w == "panel") {
            ui::testing::tap(*info::popup().widget.at("img_bg/name")->obj);
        } else if (w == "outside") {
            ui::testing::tap(*info::popup().widget.at("layout")->obj);
        } else {
            scene::backList::goBackScene();
        }
        EXPECT_FALSE(info::isOpen());
        EXPECT_EQ(scene::backList::_list().size(), handlers);
    }
}

// The opacity is read before any frame has run, the scale at 0.08 s near the top of the pulse and
// again at 0.68 s, when it must be back at exactly 1.
TEST_F(skillAlert_close, theEntranceFadesInAndPulsesThePanel) {
    info::create(5);
    EXPECT_LT(info::popup().root->opacity(), 255);
    advance(0.08);
    EXPECT_GT(info::popup().widget.at("img_bg")->obj->scaleX(), 1.1);
    advance(0.6);
    EXPECT_DOUBLE_EQ(info::popup().widget.at("img_bg")->obj->scaleX(), 1);
    support::savePicture(*scene::sceneManager::scene(), "stone");
}

}  // namespace
