/*
 * Puts each effect panel test on a settled black scene and gives it the means to run frames, look
 * at the stage and tap. The panel is reset before the base fixture is taken down.
 */
#include "effectPanelFixture.h"

#include "platform/engine/director.h"
#include "platform/engine/touch.h"
#include "scene/sceneManager.h"

namespace support {

namespace engine = platform::engine;
namespace ui = platform::engine::ui;

void EffectPanelFixture::SetUp() {
    ToolFixture::SetUp();
    scene::sceneManager::change(scene::sceneManager::SceneType::black);
    advance(0.6);
}

void EffectPanelFixture::TearDown() {
    scene::effectPanel::reset();
    ToolFixture::TearDown();
}

engine::NodePtr EffectPanelFixture::onStage(const std::string& name) {
    const engine::NodePtr stage = scene::effectPanel::stage();
    return stage ? stage->childByName(name) : nullptr;
}

// On running out of time it returns just as on success, so the caller has to check the condition
// again.
double EffectPanelFixture::until(const std::function<bool()>& test, double seconds) {
    const double step = engine::Director::instance().animationInterval();
    double waited = 0;
    while (!test() && waited < seconds) {
        advance(step);
        waited += step;
    }
    return waited;
}

void EffectPanelFixture::tapPanel() {
    ui::testing::press(engine::Vec2{320, 480});
    ui::testing::release();
}

}  // namespace support
