// The fixtures and helpers the coupePveConfirm suites share.
#pragma once
#include "scene/coupePveConfirm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core.h"
#include "battle/pve.h"
#include "common/template/data/buff.h"
#include "common/template/data/role.h"
#include "common/template/data/wish.h"
#include "common/template/gamedata.h"
#include "handler/all.h"
#include "handler/coupePve.h"
#include "platform/host/bridges.h"
#include "platform/host/host.h"
#include "platform/host/linux_backend.h"
#include "platform/engine/console.h"
#include "platform/engine/touch.h"
#include "pointsFixture.h"
#include "scene/alert.h"
#include "scene/backList.h"
#include "scene/adjutant_select.h"
#include "scene/alert2.h"
#include "scene/badgeChoose.h"
#include "scene/loadingMin.h"
#include "scene/popupScreens.h"
#include "scene/buy.h"
#include "scene/battleChapter.h"
#include "scene/battlequest.h"
#include "scene/chat.h"
#include "scene/homepage2.h"
#include "scene/inviteAlert.h"
#include "scene/roleinfo2.h"
#include "scene/teamConfirm.h"
#include "scene/teamGroup2.h"
#include "support/game_server.h"
#include "support/pictures.h"
#include "support/pump.h"

namespace coupePveConfirmTest {


using namespace pointsTest;
namespace lobby = scene::coupePveConfirm;
namespace kit = scene::kit;

// The partner's character id in the pairing records. It has to differ from info().id(), or the two
// sides could not be told apart.
constexpr std::int64_t kFriend = 7;

class coupePveConfirm_states : public PointsFixture {
public:
    // Lays the hub and the popup screens first, then registers each function that
    // handler::coupePve exports under its own name, which is how deliver() reaches them.
    void SetUp() override {
        PointsFixture::SetUp();
        data().newTeamList[8] = {{"badgeList", {11, 12, 0, 0}}, {"roleList", {501, 0}}};
        // Room in both bags: the bag check passes.
        info().setItemMaxCnt(100);
        info().setBadgeMaxCnt(100);
        openHub();
        scene::popupScreens::install();
        core::setIsClient(true);
        for (const auto& named : handler::coupePve::exports())
            core::regListner(named.name, named.function);
    }
    // Packs the call into the text envelope that core::L_onRPC takes, so a test goes through the
    // parsing and the dispatch by name as well as the handler itself.
    static void deliver(const std::string& name, std::vector<Json> parameters = {}) {
        core::L_onRPC(Json{{"functionName", name}, {"parameters", Json(parameters)}}.dump());
    }
    // The host's lobby on point 1, as team confirmation opens it.
    void openAsHost() {
        // The point and the host flag are set before the widget is created, so they are already in
        // place while the lobby is being built.
        lobby::state().questId = 1;
        lobby::state().mine = true;
        hub::createSubWidget(&lobby::subWidget());
        advance(1);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(lobby::isOpen());
    }
    // Builds the record from the player's current side, so lobby::state().mine must be set before
    // the call. With mine true, masterId is the player and inviteId is 7; with mine false the two
    // ids and names swap. Both role entries start as null and the four badge slots as 0, for
    // callers to overwrite.
    Json pairing(bool ready) const {
        const std::int64_t self = info().id();
        const bool host = lobby::state().mine;
        return Json{{"masterId", host ? self : kFriend}, {"inviteId", host ? kFriend : self},
                    {"masterName", host ? "我" : "小红"}, {"inviteName", host ? "小红" : "我"},
                    {"ready", ready}, {"pveId", 1}, {"master", nullptr}, {"invite", nullptr},
                    {"badgeList", {0, 0, 0, 0}}};
    }
    // Resolves against the widget the lobby holds now, so the lobby must have been opened first.
    static ui::WidgetPtr at(const char* path) { return kit::need(lobby::state().widget, path); }
    // The four bottom buttons shown, in a fixed order.
    static std::string shownButtons() {
        std::string out;
        for (const char* name : {"ready", "cancle", "begin", "invite"}) {
            // Puts a space before every name but the first: with ready and invite visible the
            // result is "ready invite", and with none visible it is an empty string.
            if (at(name)->isVisible()) out += std::string(out.empty() ? "" : " ") + name;
        }
        return out;
    }
    static std::string name2() {
        const ui::WidgetPtr label = at("team_container/name_2");
        // The marker keeps a hidden label distinct from a visible one with no text.
        return label->isVisible() ? label->text() : "<hidden>";
    }
    // The messages sent since the last call, each as name and arguments.
    std::vector<std::string> takeSent() {
        std::vector<std::string> out;
        for (const auto& message : host().sent) {
            const Json envelope = Json::parse(message.text);
            // The heads' photo lookups go out in batches of their own.
            if (envelope.value("functionName", "") == "getPhotoFileList") continue;
            // An entry reads as the function name, a space and the parameters as compact JSON, for
            // example name [1,"x"]. An envelope without parameters gives [].
            out.push_back(envelope.value("functionName", "") + " " +
                          envelope.value("parameters", Json::array()).dump());
        }
        // Empties the whole record, including the skipped photo lookups, so the next call returns
        // only newer messages.
        host().sent.clear();
        return out;
    }
    void tap(const char* path) {
        const ui::WidgetPtr button = at(path);
        ASSERT_TRUE(ui::testing::tap(*button)) << path;
        // Runs one frame after the tap, before the caller looks at the result.
        frames(1);
    }
};

// One row of a scripted scenario: an action and the state expected after it. The fields buttons,
// name2 and sent take the same forms that shownButtons(), name2() and takeSent() return, so they
// can be compared directly.
struct Step {
    const char* what;
    // Receives the fixture by reference, which is why the fixture's helpers are public and not
    // protected.
    std::function<void(coupePveConfirm_states&)> act;
    std::string buttons;
    std::string name2;
    std::vector<std::string> sent;
    bool paired;
};

// The four slots of a pairing record, and what a choice in the chooser sends.
class coupePveConfirm_slots : public coupePveConfirm_states {
public:
    // Badges differ only in id; the other two fields are the same for all of them.
    static Json badge(int id) { return Json{{"id", id}, {"tid", 50}, {"exp", 0}}; }
    // The host's lobby paired with this badge list; the host has no blessing role.
    void pairAsHost(const Json& badges) {
        openAsHost();
        // Must come after openAsHost(), which sets the host flag that pairing() reads.
        Json record = pairing(false);
        record["badgeList"] = badges;
        record["invite"] = {{"charId", 9}, {"tid", 1}};
        // Set after the lobby opens and before the message goes in, so the flag already holds when
        // the pairing is handled.
        lobby::state().isCoupe = true;
        deliver("onEnterReadyCoupeBattle", {record});
        frames(1);
        // Throws away whatever opening and pairing sent, so the test's next takeSent() shows only
        // the effect of its own action.
        takeSent();
    }
    // Per slot: "badge" (picture shown, add mark or not), "add" (empty own), "hidden".
    static std::string slotView(int slot) {
        const std::string base = "team_tmp/charBg_" + std::to_string(slot);
        // The slot's background decides first: when it is hidden, the picture and the add mark are
        // not consulted. With it shown, a missing picture gives "add" or, without the add mark,
        // "empty".
        if (!at(base.c_str())->isVisible()) return "hidden";
        const bool add = at((base + "/add").c_str())->isVisible();
        if (!at((base + "/head").c_str())->isVisible()) return add ? "add" : "empty";
        return add ? "badge+add" : "badge";
    }
    // Slots count from 1, so element 0 of the result is slot 1.
    static std::vector<std::string> slotViews() {
        return {slotView(1), slotView(2), slotView(3), slotView(4)};
    }
};

// The role columns and the blessing label: roles 1 and 2 carry buffs 5 and 6, role 3 none.
class coupePveConfirm_roles : public coupePveConfirm_slots {
public:
    void SetUp() override {
        coupePveConfirm_slots::SetUp();
        auto& tables = tmpl::data::gametemplate::gameTemplate();
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::role::schema()), Json::parse(R"([
                {"id": 1, "singleBuff": 5}, {"id": 2, "singleBuff": 6}, {"id": 3, "singleBuff": 0}
            ])")));
        // The role rows point here through singleBuff: role 1 leads to buff 5, "攻击", and role 2 to
        // buff 6, "防御". Role 3 holds 0, which matches no row.
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::buff::schema()), Json::parse(R"([
                {"id": 5, "name": "攻击"}, {"id": 6, "name": "防御"}
            ])")));
        // The single wish row. Its res is a string, unlike the numeric id.
        tables.add(support::tableFromObjects(
            support::withoutCheck(tmpl::data::wish::schema()),
            Json::parse(R"([{"id": 70, "name": "火球", "res": "3"}])")));
    }
    // Either side may be null for a player without a role. Unlike pairAsHost(), this leaves
    // isCoupe and the empty badge list as they are and does not drain the sent messages, so a
    // later takeSent() also returns those from opening the lobby.
    void pairWithRoles(const Json& master, const Json& invite) {
        openAsHost();
        Json record = pairing(false);
        record["master"] = master;
        record["invite"] = invite;
        deliver("onEnterReadyCoupeBattle", {record});
        frames(1);
    }
    // Counts over two sides of four labels, so the result runs from 0 to 8. Side 2 with index 3,
    // for instance, reads team_container/wishes_2/wish_2_3.
    static int wishesShown() {
        int n = 0;
        for (int side = 1; side <= 2; ++side) {
            for (int i = 1; i <= 4; ++i) {
                const std::string path = "team_container/wishes_" + std::to_string(side) +
                                         "/wish_" + std::to_string(side) + "_" +
                                         std::to_string(i);
                n += at(path.c_str())->isVisible() ? 1 : 0;
            }
        }
        return n;
    }
};

// ---- Over loopback: the stand-in game server answers as the partner would -------------------

class coupePveConfirm_endToEnd : public coupePveConfirm_states {
public:
    // Moves from the fake host to the Linux backend, so traffic crosses a real local socket. A
    // failed ASSERT in SetUp keeps the test body from running, so no test starts without its
    // connection.
    void SetUp() override {
        coupePveConfirm_states::SetUp();
        core::load();
        ASSERT_TRUE(handler::all::load({}));
        platform::host::installLinuxBackend();
        // Registered ahead of the connect call, so a listener is in place when the connection
        // opens.
        core::regListner("onConnect", [](const std::vector<Json>&) {});
        platform::host::C_connectAsync("127.0.0.1", server.port());
        // The connect call returns before the link is up, so the loop is pumped until the server
        // reports the client.
        ASSERT_TRUE(support::pumpUntil([&] { return server.connected(); }));
    }
    // Builds the same envelope shape as deliver(), but as Json for the server to send. The
    // parameters must already be an array in the handler's argument order.
    static Json reply(const std::string& name, Json parameters) {
        return Json{{"functionName", name}, {"parameters", std::move(parameters)}};
    }
    // Constructed with the fixture, before SetUp runs, so its port is known when the client
    // connects. Each test gets a new fixture object and with it a new server.
    support::GameServerStandIn server;
};

}  // namespace coupePveConfirmTest
