// What the screens' figures set up alike before their rounds: every unit at its start, printed
// lines counted into `lines`, the virtual clock, a fresh writable folder, the packaged resources
// and tables, the client's mode and a 640 x 960 screen. False, with the figure skipped, when the
// packaged tables do not load.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "client/globals.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "platform/engine/console.h"
#include "platform/engine/director.h"
#include "platform/engine/fileutils.h"
#include "support/fresh_platform.h"
#include "support/reset_all.h"

namespace bench {

inline bool startOnPackagedTables(benchmark::State& state, const char* folder, std::int64_t& lines) {
    support::resetAllUnits();
    platform::engine::setLineSink([&lines](std::string_view) { ++lines; });
    platform::engine::Director::instance().useVirtualClock(1'700'000'000.0);
    platform::engine::setWritablePath(support::makeTempFolder(folder));
    platform::engine::setResourceRoot(TAVO_SOURCE_DIR "/res");
    std::string error;
    if (!common::template_::gamedata::load(&error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    common::system::core::setIsClient(true);
    globals::state().Screen = {640, 960};
    platform::engine::Director::instance().setDesignSize({640, 960});
    return true;
}

}  // namespace bench
