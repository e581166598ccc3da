// The teaching panel over a running empty scene, with a few pages of our own:
//   group 1: two pages on the illustration "a" (the second page plays the sound "guide_02");
//   group 2: two pages, illustrations "a" then "b";
//   group 3: one page on "c".
// Triggers: 16 opens group 3 without a limit; 1 opens group 1 from player level 1; 4 opens group 2
// from player level 5; 5 opens group 2 from charm level 2. The player level table gives level 2
// from 100 experience, the charm table charm level 2 from 50. Illustrations have no movement file:
// one movement of 1 s, played at 1.5 times its speed, so one loop takes 2/3 s.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "scene/guide/view.h"
#include "scene/toolFixture.h"

namespace support {

class TeachingFixture : public ToolFixture {
protected:
    void SetUp() override;
    // The tables of the header; the running scene starts after the switch's fade.
    static void installTables();
    void startScene();
    // A release on the panel's layer away from its controls.
    static void tapLayer();
    static void tapBound(const std::string& path);
    // Frames until the test holds or seconds have passed; the seconds it took.
    double until(const std::function<bool()>& test, double seconds = 10);
    // The function names sent to the server, with their parameters ("setGuideFinish [3]").
    std::vector<std::string> sent() const;

    int calls = 0;
    std::function<void()> counter() {
        return [this] { ++calls; };
    }
};

}  // namespace support
