// The celebration panel over the main scene, with the sample badge table: badge 10 is of quality
// 6, badge 16 of quality 2, badges 1 to 3 are of faction 2.
#pragma once
#include <functional>
#include <string>

#include "platform/engine/node.h"
#include "scene/effectPanel.h"
#include "toolFixture.h"

namespace support {

class EffectPanelFixture : public ToolFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // A named node on the panel's stage, or null.
    static platform::engine::NodePtr onStage(const std::string& name);
    // Frames until the test holds or seconds have passed; the seconds it took.
    double until(const std::function<bool()>& test, double seconds = 10);
    // A tap at a point of the panel.
    static void tapPanel();
    int calls = 0;
    std::function<void()> counter() {
        return [this] { ++calls; };
    }
};

}  // namespace support
