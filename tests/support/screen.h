// The screen a screen test runs on: the one place the tests set the design size and the hub's
// usable height. The start-up takes them from the frame (640 wide; a desktop, and a phone of 640 by
// 1136, get 1136 high) and the hub's band between its top and bottom bars grows with the height;
// support::ScreenPlatform gives every screen fixture that real screen, and a test that needs
// another height calls useScreen with it and says why. Header only: it sets the client's globals,
// which only the programs that link them include.
#pragma once
#include "client/globals.h"
#include "platform/engine/director.h"
#include "support/fresh_platform.h"

namespace support {

struct ScreenSize {
    double width = 640;
    double height = 1136;
    double usableHeight = 897;  // the hub's band: the height less its top and bottom bars
};

// The screen of a given height as the start-up lays it out: 640 wide, the band 239 shorter (a 960
// screen keeps 721 between the bars).
constexpr ScreenSize screenOf(double height) { return ScreenSize{640, height, 721 + height - 960}; }

// The screen the start-up sets on a desktop: 640 by 1136.
constexpr ScreenSize realScreen() { return screenOf(1136); }

// Sets the screen as the start-up does: the platform globals' screen and usable height, and the
// engine's design size (touch groups' roots, full-screen pictures, the pictures' canvas).
inline void useScreen(const ScreenSize& size) {
    globals::Globals& g = globals::state();
    g.Screen = {size.width, size.height};
    g.Main_Screen.useHeight = size.usableHeight;
    platform::engine::Director::instance().setDesignSize({size.width, size.height});
}
inline void useScreen(double height) { useScreen(screenOf(height)); }
inline void useRealScreen() { useScreen(realScreen()); }

// A fresh platform on the real screen: the base of every screen fixture. The screen a test ends
// on passes the geometry check (support/geometry_check.h).
class ScreenPlatform : public FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        useRealScreen();
        checksScreenGeometry = true;
    }
};

}  // namespace support
