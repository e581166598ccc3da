// The private-message cache over a fresh database folder, with a message received from a player.
#pragma once
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "message/cacheFixture.h"
#include "message/privateChat.h"

namespace support {

inline constexpr std::int64_t kMe = 1001;
inline constexpr std::int64_t kOther = 2002;

class privateChat_cache : public CacheFixture {
protected:
    static void receive(const Json& messageId, std::int64_t from, const Json& context,
                        std::int64_t time = 1'766'700'000'123) {
        ASSERT_TRUE(message::privateChat::savePrivate(
            messageId, from, "title", "name" + std::to_string(from), "1", 2, time, context, "0"));
    }
};

}  // namespace support
