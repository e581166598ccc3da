// A fresh platform with the local databases open on the test's own writable folder, and every
// message cache, the player state and the synced clock back to their start.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "common/db.h"
#include "logic/userdata.h"
#include "message/announceMsg.h"
#include "message/giftMsg.h"
#include "message/privateChat.h"
#include "support/fresh_platform.h"

namespace support {

class CacheFixture : public FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        ASSERT_TRUE(logic::db::startDatabases());
    }
    static logic::db::Rows rows(const std::string& statement) {
        const logic::db::QueryResult read = logic::db::query(logic::db::fDB(), statement);
        EXPECT_TRUE(read.ok) << statement;
        return read.rows;
    }
    static void run(const std::string& statement) {
        ASSERT_TRUE(logic::db::exec(logic::db::fDB(), statement)) << statement;
    }
    // Logs a character in as far as the message-center cache is concerned.
    static void logIn(std::int64_t charId) {
        logic::userdata::data().UserInfo.record = Json{{"id", charId}};
    }
};

}  // namespace support
