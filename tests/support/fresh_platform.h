// A fixture base that gives each test a fresh engine and host: every unit of the linked libraries
// back at its start (support::resetAllUnits, before and after the test), an empty scheduler on the
// virtual clock, the fake host backend, no queued events, and a writable folder of its own. With
// TAVO_PICTURES set, the screen a test ends on is saved as a picture; a screen fixture
// (ScreenPlatform) also has the screen a test ends on pass the geometry check
// (support/geometry_check.h).
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>

#include "platform/host/fake_backend.h"

namespace support {

class FreshPlatform : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::host::FakeBackend& host() { return platform::host::fakeBackend(); }
    // Runs frames on the virtual clock.
    void advance(double seconds);
    void frames(int count);
    // The running scene's tree as a picture (support::savePicture, with TAVO_PICTURES set), named
    // "<suite>.<test>-end.svg"; TearDown calls it, so every test that ends on a screen leaves one.
    void savePictureOfTheEnd();

    std::string writable;  // this test's writable folder, ending in "/"
    // Set by the screen fixtures: TearDown checks the screen the test ends on. Engine tests build
    // trees with faults on purpose and leave it off.
    bool checksScreenGeometry = false;
};

// A new empty folder under the build tree's test area.
std::string makeTempFolder(const std::string& name);

// Removes the temporary folder of a test program's child that was killed (and so could not remove
// it itself); call it after the child was waited for.
void removeTempFolderOf(pid_t child);

}  // namespace support
