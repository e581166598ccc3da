// A real client's reward mailbox over loopback: the stand-in game server's mailbox sends the
// login's list of a reward, a login gold and a crystal pack, takes one pack, then opens all but
// the one it keeps back.
#include <gtest/gtest.h>

#include <vector>

#include "handler/gift.h"
#include "handler/ncFixture.h"
#include "logic/event.h"
#include "logic/interface.h"
#include "support/gift_book.h"

namespace {

using namespace nctest;
using logic::userdata::data;

class gift_loopback : public Connection {
protected:
    void SetUp() override {
        Connection::SetUp();
        for (const core::NamedHandler& handler : handler::gift::exports())
            core::regListner(handler.name, handler.function);
        gifts.add({{{"id", 31}, {"type", 1}, {"tid", 100}, {"createTime", 1'700'000'000'000}}, false});
        gifts.add({{{"id", 32}, {"type", 2}, {"num", 500}, {"createTime", 1'700'000'000'000}}, false});
        gifts.add({{{"id", 33}, {"type", 10001}, {"tid", 5}, {"num", 30},
                    {"createTime", 1'700'000'000'000}},
                   true});
        gifts.serve(server);
        logic::event::listen("REFRESH_GIFT_NUM", [this](const std::vector<Json>&) { ++refreshes; });
    }
    static std::vector<std::int64_t> heldIds() {
        std::vector<std::int64_t> ids;
        for (const auto& p : data().giftList) ids.push_back(p.id);
        return ids;
    }
    support::GiftBook gifts;
    int refreshes = 0;
};

TEST_F(gift_loopback, theListATakeAndTakingAllFollowTheServer) {
    ASSERT_TRUE(connectAndOpen());
    core::call(logic::interface::getGiftList);
    ASSERT_TRUE(waitFor([] { return data().giftList.size() == 3; }));
    EXPECT_EQ(heldIds(), (std::vector<std::int64_t>{31, 32, 33}));
    EXPECT_EQ(data().giftList[2].type, 10001);
    EXPECT_EQ(data().giftList[2].num, 30);
    data().UserInfo.setGiftNum(3);  // as the character record gives it

    core::call(logic::interface::openGiftPack, 32);
    ASSERT_TRUE(waitFor([this] { return refreshes == 1; }));
    EXPECT_EQ(heldIds(), (std::vector<std::int64_t>{31, 33}));
    EXPECT_EQ(data().UserInfo.giftNum(), 2);

    // Three were there when the list came; the server opens two and keeps the crystals.
    gifts.add({{{"id", 34}, {"type", 2}, {"num", 10}}, false});
    core::call(logic::interface::openAllGiftPack);
    ASSERT_TRUE(waitFor([this] { return refreshes == 2; }));
    EXPECT_EQ(heldIds(), (std::vector<std::int64_t>{33}));
    EXPECT_EQ(data().UserInfo.giftNum(), 1);
    EXPECT_EQ(gifts.held().size(), 1u);

    core::call(logic::interface::openGiftPack, 32);
    ASSERT_TRUE(waitFor([this] { return !seen.messages.empty(); }));
    EXPECT_EQ(seen.messages.back().text, "礼包不存在");
}

}  // namespace
