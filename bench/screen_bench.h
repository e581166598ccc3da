// What the screen figures start from: a fresh runtime on the virtual clock with a temporary
// writable folder, the packaged resources and tables, and the printed lines counted rather than
// shown. Header only: the figures that link the tests' stand-ins include it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"
#include "support/reset_all.h"

namespace benchsupport {

// False, with the reason in error, when the tables do not load. lines must outlive the figure.
inline bool startScreens(const char* folder, std::int64_t& lines, std::string& error) {
    support::resetAllUnits();
    platform::engine::setLineSink([&lines](std::string_view) { ++lines; });
    platform::engine::Director::instance().useVirtualClock(1'700'000'000.0);
    platform::engine::setWritablePath(support::makeTempFolder(folder));
    platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res");
    if (!common::template_::gamedata::load(&error)) return false;
    common::system::core::setIsClient(true);
    return true;
}

}  // namespace benchsupport
