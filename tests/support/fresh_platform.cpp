#include "support/fresh_platform.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "support/geometry_check.h"
#include "support/pictures.h"
#include "support/reset_all.h"

namespace support {

namespace {

// The test program's own folder under the system's temporary folder, removed with everything in
// it when the program ends, so that runs leave nothing behind. A child process made by fork keeps
// the object but not the pid, and leaves the folder to its parent.
std::filesystem::path programFolderOf(pid_t pid) {
    return std::filesystem::temp_directory_path() / ("tavo-test-" + std::to_string(pid));
}

struct ProgramFolder {
    pid_t owner = ::getpid();
    std::filesystem::path path = programFolderOf(owner);
    ~ProgramFolder() {
        if (::getpid() != owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

void removeTempFolderOf(pid_t child) {
    std::error_code ignored;
    std::filesystem::remove_all(programFolderOf(child), ignored);
}

std::string makeTempFolder(const std::string& name) {
    static std::atomic<int> counter{0};
    static const ProgramFolder program;
    std::filesystem::path folder = program.path / (name + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

void FreshPlatform::SetUp() {
    // Recorded bridge and audio calls, timers and loaded state must not carry over from the
    // previous test.
    resetAllUnits();
    platform::engine::Director::instance().useVirtualClock(1'700'000'000.0);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    writable = makeTempFolder(std::string(info->test_suite_name()) + "." + info->name());
    platform::engine::setWritablePath(writable);
    platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res");
}

void FreshPlatform::TearDown() {
    // With TAVO_PICTURES set, the screen the test ends on, as a picture (nothing when no scene
    // with anything on it runs).
    savePictureOfTheEnd();
    // Where the screen's things stand, as a player sees them: every screen test that ends on one.
    if (checksScreenGeometry) expectScreenGeometry();
    resetAllUnits();
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
}

void FreshPlatform::savePictureOfTheEnd() {
    const platform::engine::NodePtr& scene = platform::engine::Director::instance().runningScene();
    if (!scene || scene->children().empty()) return;
    savePicture(*scene, "end");
}

void FreshPlatform::advance(double seconds) {
    platform::engine::Director::instance().advance(seconds);
}

void FreshPlatform::frames(int count) {
    platform::engine::Director& director = platform::engine::Director::instance();
    for (int i = 0; i < count; ++i) director.step(director.animationInterval());
}

}  // namespace support
