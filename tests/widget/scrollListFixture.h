// A fresh platform with a 500 x 500 scroll view in a running scene, a bar background of the
// view's height holding its bar, and items of a given size.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/widget.h"
#include "support/fresh_platform.h"

namespace support {

class ListFixture : public FreshPlatform {
protected:
    void SetUp() override;
    // A fresh start inside one test (for tables of cases).
    void restart() {
        TearDown();
        SetUp();
    }
    // A widget w x h anchored at its lower left corner.
    platform::engine::NodePtr item(double width = 100, double height = 100);
    // Scrolls the view so that its window starts `fromTop` pixels below the content's top.
    void scrollTo(double fromTop);

    std::shared_ptr<platform::engine::ui::ScrollView> view;
    platform::engine::NodePtr bar;
    platform::engine::NodePtr barBg;
    platform::engine::NodePtr root;
};

}  // namespace support
