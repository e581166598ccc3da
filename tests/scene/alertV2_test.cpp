#include "scene/alertV2.h"

#include <gtest/gtest.h>

#include "support/fresh_platform.h"

namespace {

using alertV2_boxes = support::FreshPlatform;

TEST_F(alertV2_boxes, defaultsButtonsAndItsContainer) {
    std::vector<std::string> calls;
    scene::alertV2::create(std::nullopt, std::nullopt);  // no node: nothing
    EXPECT_TRUE(scene::alertV2::boxes().empty());
    scene::alertV2::create(std::nullopt, 26, [&] { calls.push_back("retry"); });
    scene::alertV2::create("lost", 26, nullptr, nullptr, "重连", "退出登陆");
    ASSERT_EQ(scene::alertV2::boxes().size(), 2u);
    const auto first = scene::alertV2::boxes()[0];
    EXPECT_EQ(first.text, "未知错误");
    EXPECT_EQ(first.okLabel, "确定");
    EXPECT_EQ(first.cancelLabel, "取消");
    EXPECT_EQ(scene::alertV2::boxes()[1].okLabel, "重连");
    scene::alertV2::pressOk(first.id);
    EXPECT_EQ(calls, (std::vector<std::string>{"retry"}));
    EXPECT_EQ(scene::alertV2::boxes().size(), 1u);
    scene::alertV2::containerEnded(26);
    EXPECT_TRUE(scene::alertV2::boxes().empty());
}

}  // namespace
