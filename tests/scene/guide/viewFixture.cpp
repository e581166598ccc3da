/*
 * Gives the teaching panel tests small tables of their own, an empty running scene, taps, a
 * frame-by-frame wait and a readable list of sent messages. Set-up runs the base fixture first,
 * then installs the tables, then starts the scene. Tests that restart midway repeat the last two
 * steps themselves before they open a panel. Taps go through the engine's touch helpers, and sent
 * reads what the fake backend has collected.
 */
#include "scene/guide/viewFixture.h"

#include "common/template/data/charmExp.h"
#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/teaching.h"
#include "common/template/data/teachingEvent.h"
#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/sceneManager.h"
#include "support/table_rows.h"

namespace support {

namespace engine = platform::engine;
namespace ui = platform::engine::ui;
namespace data = common::template_::data;

void TeachingFixture::SetUp() {
    ToolFixture::SetUp();
    installTables();
    startScene();
}

void TeachingFixture::installTables() {
    // Group 1 keeps its illustration across both pages and group 2 changes it, so staying and
    // cross-fading can be compared. In group 3 the first page is also the last.
    const Json pages = Json::array({
        {{"id", 1}, {"groupId", 1}, {"pageId", 1}, {"name", "选择任务"}, {"courseRes", "a"},
         {"pngNum", 2}, {"img", "2"}, {"content", "第一页"}},
        {{"id", 2}, {"groupId", 1}, {"pageId", 2}, {"name", "击败目标"}, {"courseRes", "a"},
         {"pngNum", 2}, {"img", "3"}, {"content", "第二页"}, {"sound", "guide_02"}},
        {{"id", 3}, {"groupId", 2}, {"pageId", 1}, {"name", "元素"}, {"courseRes", "a"},
         {"pngNum", 1}, {"img", "2"}, {"content", "元素一"}},
        {{"id", 4}, {"groupId", 2}, {"pageId", 2}, {"name", "命运"}, {"courseRes", "b"},
         {"pngNum", 1}, {"img", "2"}, {"content", "命运二"}},
        {{"id", 5}, {"groupId", 3}, {"pageId", 1}, {"name", "超级回合"}, {"courseRes", "c"},
         {"pngNum", 1}, {"img", "4"}, {"content", "超级回合的说明"}},
    });
    const Json triggers = Json::array({
        {{"id", 1}, {"trigger", 16}, {"limitType", 0}, {"limitNum", 0}, {"group", 3}},
        {{"id", 2}, {"trigger", 1}, {"limitType", 1}, {"limitNum", 1}, {"group", 1}},
        {{"id", 3}, {"trigger", 4}, {"limitType", 1}, {"limitNum", 5}, {"group", 2}},
        {{"id", 4}, {"trigger", 5}, {"limitType", 2}, {"limitNum", 2}, {"group", 2}},
    });
    // The exp column is the threshold of its level: 150 experience is level 2, under the level 5
    // that trigger 4 asks for.
    const Json levels = Json::array({{{"id", 1}, {"exp", 0}}, {{"id", 2}, {"exp", 100}},
                                     {{"id", 3}, {"exp", 200}}});
    // Charm 49 is still level 1, and 50 reaches the level 2 that trigger 5 needs.
    const Json charm = Json::array({{{"id", 1}, {"exp", 0}}, {{"id", 2}, {"exp", 50}},
                                    {{"id", 3}, {"exp", 80}}});
    data::gametemplate::Registry registry;
    registry.add(tableFromObjects(data::teaching::schema(), pages));
    registry.add(tableFromObjects(data::teachingEvent::schema(), triggers));
    registry.add(tableFromObjects(data::exp::schema(), levels));
    registry.add(tableFromObjects(data::charmExp::schema(), charm));
    // The registry is moved from here, so every table has to be added before this call.
    data::gametemplate::adopt(std::move(registry));
}

void TeachingFixture::startScene() {
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(0.6);
}

void TeachingFixture::tapLayer() {
    ui::testing::press(engine::Vec2{4, 4});
    ui::testing::release();
}

// A failed ASSERT leaves only this helper, not the calling test, which goes on without the tap.
void TeachingFixture::tapBound(const std::string& path) {
    const ui::WidgetPtr widget = guide::view::bound(path);
    ASSERT_TRUE(widget) << path;
    ui::testing::tap(*widget);
}

// The test is tried before the first frame, so a condition that already holds returns 0. On a
// timeout the result is at least seconds, and may exceed it by part of a frame.
double TeachingFixture::until(const std::function<bool()>& test, double seconds) {
    const double step = engine::Director::instance().animationInterval();
    double waited = 0;
    while (!test() && waited < seconds) {
        advance(step);
        waited += step;
    }
    return waited;
}

std::vector<std::string> TeachingFixture::sent() const {
    std::vector<std::string> out;
    for (const auto& s : platform::host::fakeBackend().sent) {
        const Json message = Json::parse(s.text);
        // Missing fields become an empty name and an empty list, so such a message still shows up
        // in the comparison.
        out.push_back(message.value("functionName", "") + " " +
                      message.value("parameters", Json::array()).dump());
    }
    return out;
}

}  // namespace support
