// Whether one of the player's recruited roles came from a given player: the room's recruit
// button and the profile records ask it.
#include "scene/playerInfo.h"

#include <gtest/gtest.h>

#include <optional>

#include "logic/userdata.h"
#include "support/fresh_platform.h"

namespace {

namespace userdata = logic::userdata;
namespace playerInfo = scene::playerInfo;

class playerInfo_inMyTeam : public support::FreshPlatform {};

TEST_F(playerInfo_inMyTeam, theIdOfTheFirstRoleRecruitedFromThePlayerElseNothing) {
    EXPECT_EQ(playerInfo::checkIfInMyTeam(700), std::nullopt) << "no role at all";
    auto& roles = userdata::data().RoleList;
    // Keyed apart from their charId: only the role's own field counts.
    roles[1] = {{"id", 1}, {"charId", 700}};
    roles[2] = {{"id", 2}, {"charId", 700}};
    roles[800] = {{"id", 3}, {"charId", "800"}};
    roles[900] = Json::array();
    EXPECT_EQ(playerInfo::checkIfInMyTeam(700), std::optional<std::int64_t>(700)) << "two of them";
    EXPECT_EQ(playerInfo::checkIfInMyTeam(1), std::nullopt) << "a key is no charId";
    EXPECT_EQ(playerInfo::checkIfInMyTeam(800), std::nullopt) << "a charId that is no number";
    EXPECT_EQ(playerInfo::checkIfInMyTeam(900), std::nullopt);
}

}  // namespace
