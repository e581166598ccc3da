// A fresh platform with a 640 x 480 touchable layout at the origin of a running scene, over which
// the pickers are laid, and square item widgets anchored at their centre.
#pragma once
#include <memory>

#include "platform/engine/widget.h"
#include "support/fresh_platform.h"

namespace support {

class PickerFixture : public FreshPlatform {
protected:
    void SetUp() override;
    void restart() {
        TearDown();
        SetUp();
    }
    static platform::engine::ui::WidgetPtr square(double side);

    std::shared_ptr<platform::engine::ui::Layout> panel;
};

}  // namespace support
