// The battle screen's four trees bound on our fixture layouts: every node finds a widget of its
// kind, and the handlers and sounds the trees give.
#include "scene/battle/sceneTrees.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/globals.h"
#include "platform/engine/node.h"
#include "platform/engine/touch.h"
#include "platform/engine/widget.h"
#include "scene/sceneManager.h"
#include "scene/toolFixture.h"

namespace {

namespace tool = scene::tool;
namespace ui = platform::engine::ui;
using platform::engine::kindName;
using tool::WidgetDesc;

// SetUp changes to the black scene first, because each test loads its layouts into the running
// scene's root. walk() gathers faults in a list instead of asserting, so one run names every bad
// node.
class battleScene_trees : public support::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        scene::sceneManager::change(scene::sceneManager::SceneType::black);
    }
    // Every node below the root: its path, and the faults of its binding.
    static void walk(const WidgetDesc& node, const std::string& path,
                     std::vector<std::string>& faults, int& count) {
        for (const auto& entry : node.children) {
            // Keys are joined the way tree.at() takes them: role_11 below battle_scene becomes
            // "battle_scene/role_11", and a fault's path can be looked up as it stands.
            const std::string here = path.empty() ? entry.key : path + "/" + entry.key;
            const WidgetDesc& child = entry.desc;
            // Counted before the checks, so the figure is the number of nodes described, whether
            // or not a widget was found for them.
            ++count;
            // A node that names no type is taken as "Widget", which the check below accepts for a
            // widget of whatever kind.
            const std::string want = child._type.value_or("Widget");
            if (!child.obj) {
                faults.push_back(here + ": no widget");
            } else {
                if (want != "Widget" && kindName(child.obj->kind()) != want) {
                    faults.push_back(here + ": a " + kindName(child.obj->kind()) + ", not a " +
                                     want);
                }
                // Checked apart from the kind, so one node can be listed twice, once for each
                // fault.
                if (child.obj->isSynthetic()) faults.push_back(here + ": synthesized");
            }
            // Children are walked even when this node found no widget, so faults further down are
            // still listed.
            walk(child, here, faults, count);
        }
    }
};

TEST_F(battleScene_trees, everyNodeOfTheFourTreesBindsOnItsLayout) {
    struct Case {
        const char* layout;
        std::function<WidgetDesc()> tree;
        // A lower bound on the nodes walked: an empty tree has no faults either and would pass
        // without it.
        int atLeast;
    };
    const Case cases[] = {
        {"tavo/battlePve", battle::sceneTrees::widget, 300},
        {"tavo/lose_plane", battle::sceneTrees::widget2, 20},
        {"tavo/plot", battle::sceneTrees::pointWidget, 10},
        {"tavo/battle_setting", battle::sceneTrees::widgetSetting, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Built anew for each case, as loading writes the widgets found into the description.
        WidgetDesc tree = c.tree();
        const auto root = tool::loadWidget(c.layout, tree, scene::sceneManager::runningRoot());
        ASSERT_TRUE(root);
        std::vector<std::string> faults;
        int count = 0;
        walk(tree, "", faults, count);
        // Compared with an empty list, not tested for emptiness, so that a failure prints the
        // paths.
        EXPECT_EQ(faults, std::vector<std::string>{});
        EXPECT_GE(count, c.atLeast);
        // The screen shows one of these trees at a time, never all four stacked.
        root->removeFromParent();
    }
}

TEST_F(battleScene_trees, theFieldHoldsTheTenMarkersAndTheTemplatesAreHidden) {
    WidgetDesc tree = battle::sceneTrees::widget();
    tool::loadWidget("tavo/battlePve", tree, scene::sceneManager::runningRoot());
    const auto field = tree.at("battle_scene")->obj;
    ASSERT_TRUE(field);
    EXPECT_EQ(field->contentSize().width, 640);
    EXPECT_EQ(field->contentSize().height, 1136);
    // The field is 640 wide, so 320 is its middle: slots 11 to 15 stand in the right half, the
    // middle included, and slots 1 to 5 strictly left of it.
    for (const char* own : {"role_11", "role_12", "role_13", "role_14", "role_15"}) {
        const double x = tree.at(std::string("battle_scene/") + own)->obj->position().x;
        EXPECT_GE(x, 320) << own;
        EXPECT_LE(x, 640) << own;
    }
    for (const char* oppo : {"role_1", "role_2", "role_3", "role_4", "role_5"}) {
        EXPECT_LT(tree.at(std::string("battle_scene/") + oppo)->obj->position().x, 320) << oppo;
    }
    for (const char* name : {"hpbg", "bosshpbg", "sp", "shadow_small_1", "_s2", "water_hurt",
                             "hp_num", "role_icon_tmp_super", "chat_render", "log_view/log_tmp",
                             "role_tmp", "hit_tmp", "hurt_tmp", "char"}) {
        EXPECT_FALSE(tree.at(name)->obj->isVisible()) << name;
    }
    // The widgets the screen moves by margins stand in the root's relative layout.
    for (const char* name : {"battle_scene", "nature", "hostEffect"}) {
        EXPECT_NE(tree.at(name)->obj->layoutParameter().align, ui::Align::none) << name;
    }
}

TEST_F(battleScene_trees, buttonsPlayTheirSoundsAndTheVideoCloseTitleHasNoOutline) {
    WidgetDesc tree = battle::sceneTrees::widget();
    tool::loadWidget("tavo/battlePve", tree, scene::sceneManager::runningRoot());
    struct Case {
        const char* path;
        // What both touch events play together, in order; an empty list demands silence.
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"auto_btn", {"system_02.wav", "system_02.wav"}},
        {"showLog", {"system_01.wav", "system_01.wav"}},
        {"not_auto_btn", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The record of effects grows from case to case, so each case compares only what came
        // after this mark. If nothing had played earlier, showLog would start at 2, behind the two
        // sounds of auto_btn.
        const std::size_t before = effects().size();
        const auto button = tree.at(c.path)->obj;
        // Shown first, whatever visibility the layout gave it, so each button is pressed in the
        // same state.
        button->setVisible(true);
        ui::testing::fire(*button, ui::TouchEvent::pushDown);
        ui::testing::fire(*button, ui::TouchEvent::releaseUp);
        // Kept in one variable, since the begin and end used below must belong to the same vector.
        const std::vector<std::string> all = effects();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                  c.sounds);
    }
    // This button is bound without a handler, so the presses above had nothing to call.
    EXPECT_EQ(tree.at("not_auto_btn")->_func, nullptr);
    // The outline and the offset are read through the button type, so the widget is fetched as one
    // and checked before use.
    const auto close = tree.at("chat_bar_layout/video/close")->objAs<ui::Button>();
    ASSERT_TRUE(close);
    EXPECT_FALSE(close->titleOutline());
    EXPECT_EQ(close->titleOffset().y, 3);
}

TEST_F(battleScene_trees, theStylesAndShadowsOfTheLabels) {
    WidgetDesc lose = battle::sceneTrees::widget2();
    const auto losePlane =
        tool::loadWidget("tavo/lose_plane", lose, scene::sceneManager::runningRoot());
    for (const char* path :
         {"lose_plane/quit/label", "lose_plane/reborn_text", "lose_plane/text"}) {
        // _shadow is what the description asks for, while shadow is a weak reference to what
        // loading made; both are checked, since the first alone would not show that a shadow
        // exists.
        EXPECT_TRUE(lose.at(path)->_shadow) << path;  // both styles draw over a shadow
        EXPECT_FALSE(lose.at(path)->shadow.expired()) << path;
    }
    // The lose plane and the story line never show together.
    losePlane->removeFromParent();
    WidgetDesc plot = battle::sceneTrees::pointWidget();
    tool::loadWidget("tavo/plot", plot, scene::sceneManager::runningRoot());
    for (const char* path : {"bg/name1/name1", "bg/name2/name2"}) {
        EXPECT_FALSE(plot.at(path)->shadow.expired()) << path;
    }
    // A weak reference that was never set also counts as expired, so this says the description
    // text has no live shadow.
    EXPECT_TRUE(plot.at("bg/desc")->shadow.expired());
}

}  // namespace
