/*
 * Builds the state the step tests start from: a black scene, a set of data tables, a player and
 * controls to tap. SetUp brings up the scene, and install and player then supply the tables and
 * the level that the step checks read. The two belong together, because player writes experience
 * that turns into a level through the curve install registers. Controls go on the running root, so
 * they are made once the scene stands. What the code under test does is read back from the fake
 * backend's sent messages and from listeners that count pushed events.
 */
#include "scene/guide/openFunctionFixture.h"

#include <utility>

#include "common/template/data/badge.h"
#include "common/template/data/badgeExp.h"
#include "common/template/data/charmExp.h"
#include "common/template/data/clipGuide.h"
#include "common/template/data/exp.h"
#include "common/template/data/gametemplate.h"
#include "common/template/data/newPlot.h"
#include "common/template/data/openFunction_new.h"
#include "logic/userdata.h"
#include "scene/sceneManager.h"
#include "support/table_rows.h"

namespace guidesupport {

namespace data = common::template_::data;
namespace ui = platform::engine::ui;
using common::template_::Table;

namespace {

// Experience is the total needed to reach a level, starting at 0 for level 1. With curve(30, 100),
// level 14 starts at 100 * 13 = 1300 and level 30 at 2900.
Json curve(int64_t levels, int64_t step) {
    Json rows = Json::array();
    for (int64_t lv = 1; lv <= levels; ++lv)
        rows.push_back(Json{{"id", lv}, {"lv", lv}, {"exp", step * (lv - 1)}});
    return rows;
}

// ASSERT_TRUE needs a void function, so a failed load is reported with EXPECT_TRUE and the null
// pointer is still returned.
std::unique_ptr<Table> shipped(const common::template_::Schema& schema) {
    std::string error;
    std::unique_ptr<Table> table = common::template_::loadTable(schema, &error);
    EXPECT_TRUE(table) << error;
    return table;
}

}  // namespace

void OpenFunctionTest::SetUp() {
    ToolFixture::SetUp();
    // Each listener writes to counts_ by index, so the two lists are emptied together.
    counts_.clear();
    counters_.clear();
    presses = 0;
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(0.6);
    ASSERT_TRUE(scene::sceneManager::runningRoot());
}

// The whole registry is built anew and adopted in one step at the end, so a test can call this
// again to change tables. The clips argument has no effect when steps is null.
void OpenFunctionTest::install(const Json& steps, const Json& clips) {
    data::gametemplate::Registry registry;
    registry.add(support::tableFromObjects(data::exp::schema(), curve(30, 100)));
    registry.add(support::tableFromObjects(data::charmExp::schema(), curve(8, 10)));
    registry.add(support::tableFromObjects(data::badgeExp::schema(), curve(60, 10)));
    Json badges = Json::array();
    for (int64_t id : {3, 13, 39, 61, 145, 147, 149, 1003}) {
        // Templates 3 and 13 get badgeType 1 and the others 0, which the badge-counting condition
        // tests rely on.
        badges.push_back(Json{{"id", id}, {"expchange", 10}, {"growID", "60,1"},
                              {"badgeType", id == 3 || id == 13 ? 1 : 0}});
    }
    registry.add(support::tableFromObjects(support::withoutCheck(data::badge::schema()), badges));
    // One line for the dialogue group the step rows name, so the real box opens on it.
    registry.add(support::tableFromObjects(
        support::withoutCheck(data::newPlot::schema()),
        Json::array({Json{{"id", 280}, {"groupId", 28}, {"prompt", "跟我来。"}}})));
    if (steps.is_null()) {
        registry.add(shipped(data::openFunction_new::schema()));
        registry.add(shipped(data::clipGuide::schema()));
    } else {
        registry.add(support::tableFromObjects(
            support::withoutCheck(data::openFunction_new::schema()), steps));
        registry.add(
            support::tableFromObjects(support::withoutCheck(data::clipGuide::schema()), clips));
    }
    data::gametemplate::adopt(std::move(registry));
}

void OpenFunctionTest::player(int64_t level) {
    auto& info = logic::userdata::data().UserInfo;
    info.setId(77);
    info.setName("小明");
    // This lands exactly on the first point of the level in the experience curve: level 15 gives
    // 1400. Levels above 30 have no row there.
    info.setActiveExp(100 * (level - 1));
    info.setCharmExp(0);
    info.setPvePointClear(0);
}

std::vector<std::string> OpenFunctionTest::sent() const {
    std::vector<std::string> texts;
    for (const auto& s : platform::host::fakeBackend().sent) texts.push_back(s.text);
    return texts;
}

std::vector<Json> OpenFunctionTest::sentParameters(const std::string& name) const {
    std::vector<Json> out;
    for (const auto& s : platform::host::fakeBackend().sent) {
        // Exceptions are off, so a text that is not JSON parses to a discarded value, fails
        // is_object and is skipped.
        const Json message = Json::parse(s.text, nullptr, false);
        if (message.is_object() && message.value("functionName", "") == name)
            out.push_back(message.value("parameters", Json::array()));
    }
    return out;
}

void OpenFunctionTest::clearSent() { platform::host::fakeBackend().sent.clear(); }

std::shared_ptr<ui::Button> OpenFunctionTest::button(int64_t step, double x, double y) {
    const auto b = ui::Button::create("guided" + std::to_string(step));
    b->loadTextures("tvUI/btn.png");
    b->setContentSize(120, 60);
    b->setAnchorPoint(0.5, 0.5);
    b->setPosition(x, y);
    b->setTouchEnabled(true);
    // Only the release counts as a press. The click event goes out before presses rises, so a
    // listener for it still sees the old number.
    b->addTouchEventListener([this, step](ui::TouchEvent e, const ui::Touch&) {
        if (e != ui::TouchEvent::releaseUp) return;
        logic::event::pushEvent("CLICK_OPEN_FUNCTION_" + std::to_string(step));
        ++presses;
    });
    scene::sceneManager::runningRoot()->addChild(b);
    return b;
}

std::shared_ptr<ui::ImageView> OpenFunctionTest::image(double x, double y) {
    const auto i = ui::ImageView::create("Image/icon.png", "guidedImage");
    i->setContentSize(80, 80);
    i->setAnchorPoint(0.5, 0.5);
    i->setPosition(x, y);
    scene::sceneManager::runningRoot()->addChild(i);
    return i;
}

// An event that was never passed to countEvent gives 0, the same as one that was counted but not
// pushed.
int OpenFunctionTest::count(const std::string& event) const {
    for (const auto& [name, n] : counts_) {
        if (name == event) return n;
    }
    return 0;
}

void OpenFunctionTest::countEvent(const std::string& event) {
    counts_.emplace_back(event, 0);
    // The listener keeps an index and not a reference, because a later emplace_back may move the
    // vector's elements.
    const std::size_t index = counts_.size() - 1;
    counters_.push_back(logic::event::listen(
        event, [this, index](const std::vector<Json>&) { ++counts_[index].second; }));
}

}  // namespace guidesupport
