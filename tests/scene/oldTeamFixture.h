// The live hub over the packaged data tables, with a few roles and badges of the test's own: what
// the tests of the older team hub, the older team editor, its member strip and the role list share.
#pragma once
#include <string>
#include <vector>

#include "common/template/gamedata.h"
#include "hubFixture.h"
#include "platform/host/fake_backend.h"
#include "scene/alert.h"

namespace oldTeamTest {

using namespace hubTest;
namespace gd = common::template_::gamedata;
using platform::engine::NodePtr;

class OldTeamFixture : public HubCounters {
protected:
    void SetUp() override {
        HubCounters::SetUp();
        std::string error;
        ASSERT_TRUE(gd::load(&error)) << error;
        info().setId(1);
        info().setInitRoleId(1);
        openHub();
        platform::host::fakeBackend().sent.clear();
    }
    // A role recruited from another player: record id `id`, keyed by the player's charId.
    static Json& hold(std::int64_t id, std::int64_t charId, Json extra = Json::object()) {
        Json role = {{"id", id},        {"charId", charId},
                     {"owner", charId}, {"tid", 2},
                     {"exp", 0},        {"name", "使者" + std::to_string(id)},
                     {"charmExp", 0},   {"parentCharmExp", 700}};
        for (auto& [key, value] : extra.items()) role[key] = value;
        return data().RoleList[charId] = role;
    }
    static Json& badge(std::int64_t id, std::int64_t tid = 1) {
        return data().BadgeList[id] = {{"id", id}, {"tid", tid}, {"exp", 0}};
    }
    static NodePtr parent() { return hub::state().this_; }
    // The names of the messages sent since the last call (the hub's own heartbeat left out).
    static std::vector<std::string> takeSent() {
        std::vector<std::string> names;
        for (const auto& message : platform::host::fakeBackend().sent) {
            const Json envelope = Json::parse(message.text);
            const std::string name = envelope.value("functionName", "");
            if (name == "heartbeat" || name == "getImageFileList" || name == "getPhotoFileList")
                continue;
            names.push_back(name);
        }
        platform::host::fakeBackend().sent.clear();
        return names;
    }
    static int count(const std::vector<std::string>& names, const std::string& name) {
        int n = 0;
        for (const std::string& each : names) n += each == name;
        return n;
    }
    // The open message box's text, "" when none is open.
    static std::string boxText() {
        if (!scene::alert::this_()) return "";
        const auto* label = scene::alert::widget().at("alert_bg/label");
        return label && label->obj ? label->obj->text() : "";
    }
};

}  // namespace oldTeamTest
