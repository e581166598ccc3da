// A fresh platform on the real screen (or one of a chosen height), and layout fixtures written into
// the test's own update folder (which the layout reader looks in first).
#pragma once
#include <string>
#include <vector>

#include "scene/tool.h"
#include "support/screen.h"

namespace support {

class ToolFixture : public ScreenPlatform {
protected:
    void SetUp() override;
    // A fresh start inside one test (for tables of cases).
    void restart() {
        TearDown();
        SetUp();
    }
    // The screen H high, the hub's band as the start-up sets it (support::useScreen).
    void screen(double height);
    // Writes tavo/<name>.json.
    void layout(const std::string& name, const std::string& json);
    // The effects played so far ("system_01.wav", ...).
    std::vector<std::string> effects() const;
    // A plain node on a scene that runs at once (for what plays on the stage).
    platform::engine::NodePtr stagedRoot();
};

}  // namespace support
