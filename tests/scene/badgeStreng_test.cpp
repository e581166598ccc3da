// The badge workshop: its fixture layout and where the material cells stand in their row.
#include "scene/badgeStreng.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/sceneManager.h"
#include "scene/tool.h"
#include "sceneManagerFixture.h"

namespace {

namespace streng = scene::badgeStreng;
namespace tool = scene::tool;
using tool::WidgetDesc;

// Checks the workshop from two sides: the packaged layout, loaded on a running scene, must hold
// the child paths listed in the test, and the function that places material cells must return the
// expected positions without any scene. The two meet at info/m. Its width has to stay under 720,
// so a full row of six takes the squeezed spacing that the second test works out.
class badgeStreng_layout : public support::SceneFixture {};

// Every child the workshop binds is in the packaged layout, and the material row is narrower
// than six cells 120 apart.
TEST_F(badgeStreng_layout, holdsEveryNamedChild) {
    // The layout is hung under runningRoot(), so a scene is switched in before the load.
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    std::vector<std::string> paths = {"top/label", "top/back_btn", "top/guide", "badge_tmp/lv",
                                      "badge_tmp/quality_num", "badge_tmp/lv_Image",
                                      "badge_tmp/nature_icon", "badge_tmp/badge_tmp", "info/main",
                                      "info/m", "alert/label", "back"};
    for (const char* name : {"info_streng", "info_update", "info_break"}) {
        for (const char* field : {"gold", "gold_now", "lv_old", "lv_new", "atk_new", "phy_new",
                                  "def_new", "skill_name", "skill_lv", "percent", "btn",
                                  "btn_select", "expbar_bg/expbar"}) {
            paths.push_back(std::string(name) + "/" + field);
        }
    }
    for (int n = 1; n <= 5; ++n) paths.push_back("info_break/break" + std::to_string(n));
    // Bound as plain widgets: only the names are checked here.
    WidgetDesc root = WidgetDesc::root().noSizeChange();
    for (const std::string& path : paths) {
        WidgetDesc* at = &root;
        std::string rest = path;
        for (std::size_t cut = rest.find('/'); cut != std::string::npos; cut = rest.find('/')) {
            const std::string head = rest.substr(0, cut);
            // Parents are shared between paths: info_streng is added for info_streng/gold and
            // reused for info_streng/gold_now. No listed path is a parent of another, so the last
            // segment can be added without this check.
            if (!at->at(head)) at->add(head, WidgetDesc::of("Widget"));
            at = at->at(head);
            rest = rest.substr(cut + 1);
        }
        at->add(rest, WidgetDesc::of("Widget"));
    }
    tool::loadWidget("tavo/badgestreng", root, scene::sceneManager::runningRoot());
    for (const std::string& path : paths) {
        ASSERT_TRUE(root.at(path)) << path;
        EXPECT_TRUE(root.at(path)->obj) << path;
    }
    const auto row = root.at("info/m")->obj;
    ASSERT_TRUE(row);
    EXPECT_LT(row->contentSize().width, 720);
}

// The step is the smaller of 120 and width / count, and the row is centred. Two cells in 720 fill
// 240, which leaves 240 on each side, so the first centre is 240 + 60 = 300.
TEST(badgeStreng_row, materialsStand120ApartUnlessTheRowIsTooNarrow) {
    struct Case {
        std::size_t count;
        double width;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {1, 720, {360}},
        {2, 720, {300, 420}},
        {6, 720, {60, 180, 300, 420, 540, 660}},  // exactly fits
        {6, 600, {50, 150, 250, 350, 450, 550}},  // narrower than 720: 600 / 6
        {3, 300, {50, 150, 250}},                 // 360 > 300: 100 apart
        {0, 720, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> xs = streng::materialRowX(c.count, c.width);
        // Stops on a wrong count, since the loop below indexes c.xs by the size of xs.
        ASSERT_EQ(xs.size(), c.xs.size()) << c.count << " in " << c.width;
        for (std::size_t k = 0; k < xs.size(); ++k) {
            EXPECT_DOUBLE_EQ(xs[k], c.xs[k]) << c.count << " in " << c.width << " cell " << k;
        }
    }
}

}  // namespace
