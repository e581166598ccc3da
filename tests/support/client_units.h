// The client's units on the packaged tables, started as the program starts them: the tables, the
// databases, the core's client side and its log folder, the popup screens, the campaign's screen
// hooks, the battle journal and the message handlers.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "battle/data.h"
#include "common/system/core.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "common/db.h"
#include "scene/campaignHooks.h"
#include "scene/popupScreens.h"

namespace support {

// Fails the calling test (fatally) when a table or a database does not load; callers that go on
// in SetUp check HasFatalFailure().
inline void startClientUnits(const std::string& writable) {
    std::string error;
    ASSERT_TRUE(common::template_::gamedata::load(&error)) << error;
    ASSERT_TRUE(logic::db::startDatabases());
    // The campaign battle's journal table, as the game's start makes it.
    ASSERT_TRUE(battle::data::battleDbInit());
    common::system::core::setIsClient(true);
    common::system::core::setRunningLogFolder(writable);
    common::system::core::load();
    scene::popupScreens::install();
    scene::campaignHooks::install();
    ASSERT_TRUE(handler::all::load({}));
}

}  // namespace support
