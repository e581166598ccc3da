/*
 * Runs the team layout store against a local database and a fake backend. A test puts a document
 * in the teamInfo table, hands another to chooseTeamAtLogin as the server's copy, then calls
 * teamChangeSave and looks at three results: the version and layout in data(), the row written
 * back, and the messages sent. The state in data(), the table, the backend's sent list and what
 * the store remembers for the run outlive a single call, so a test that goes through several
 * logins resets or drains them in between.
 */
#include "logic/teamData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/db.h"
#include "logic/userdata.h"
#include "support/fresh_platform.h"

namespace logic::userdata {
// Layouts compare slot by slot in these tests.
bool operator==(const TeamSlot& a, const TeamSlot& b) {
    // Defined in the namespace of TeamSlot so that argument-dependent lookup finds it when the
    // standard containers compare their elements. The badge is optional: a slot without a badge
    // equals only another slot without one.
    return a.role == b.role && a.badge == b.badge;
}
}  // namespace logic::userdata

namespace team = logic::teamData;
using logic::userdata::data;
using logic::userdata::TeamSlot;

namespace {

// SetUp logs this character in and localRow reads its row. A test that needs a second character
// uses kCharId + 1.
constexpr std::int64_t kCharId = 8001;

// A layout whose leader (team 1 slot 1) is the role given, so tests can tell copies apart.
team::TeamLayout layoutLedBy(std::int64_t role, std::optional<std::int64_t> badge = 300) {
    // Role 11 gives roles 11 and 12 in team 1 and role 13 in team 3 slot 2; role 22 gives 22 to
    // 24, so the two layouts share no role. Team 2 and team 3 slot 1 are left out on purpose as
    // gaps for the encoder, and the second slot has no badge.
    team::TeamLayout layout;
    layout[1][1] = TeamSlot{role, badge};
    layout[1][2] = TeamSlot{role + 1, std::nullopt};
    layout[3][2] = TeamSlot{role + 2, 301};
    return layout;
}

// Gives each test an open local database, a character and helpers to plant a saved row, read it
// back and drain the sent messages.
class TeamDataTest : public support::FreshPlatform {
protected:
    void SetUp() override {
        FreshPlatform::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // database that did not open.
        ASSERT_TRUE(logic::db::startDatabases());
        data().charId = kCharId;
    }
    // Takes the document as raw text, so a test can also store one that does not decode. A failed
    // insert marks the test as failed but returns from this helper only; the calling test goes on.
    static void saveLocally(std::int64_t charId, const std::string& document) {
        ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "INSERT INTO teamInfo(id, team) VALUES(?, ?)",
                                    {charId, document}));
    }
    // Gives nullopt for a failed query, for no row and for a row whose text does not decode, so a
    // test that asserts a value here rules out all three at once.
    static std::optional<team::TeamDocument> localRow() {
        const logic::db::QueryResult read =
            logic::db::query(logic::db::fDB(), "SELECT team FROM teamInfo WHERE id = ?", {kCharId});
        if (!read.ok || read.rows.empty()) return std::nullopt;
        return team::decodeDocument(read.rows.front().at("team"));
    }
    // The messages sent since the last call, as name and parameters.
    static std::vector<Json> takeSent() {
        // Emptying the backend's list is what makes a later expectation see the messages of its
        // own step only. Calling it for its side effect discards whatever came before.
        std::vector<Json> sent;
        for (const auto& frame : platform::host::fakeBackend().sent) {
            sent.push_back(Json::parse(frame.text));
        }
        platform::host::fakeBackend().sent.clear();
        return sent;
    }
    // Order and repeats are kept, so comparing the result with a list checks which messages went
    // out, how often and in what order.
    static std::vector<std::string> sentNames(const std::vector<Json>& sent) {
        std::vector<std::string> names;
        for (const Json& message : sent) names.push_back(message["functionName"]);
        return names;
    }
};
using teamData_store = TeamDataTest;

// ---- Which copy wins at login, and what the first save does ----

TEST_F(teamData_store, loginChoiceAndFirstSaveFollowTheVersions) {
    // One login followed by one save. The first two versions are the input, the rest is what must
    // hold after the login (teamVersion, leaderRole) and after the save (savedVersion,
    // sendsLayout).
    struct Case {
        const char* label;
        std::optional<std::int64_t> serverVersion;  // none: the record's field is ""
        std::optional<std::int64_t> localVersion;   // none: no local row
        std::int64_t teamVersion;
        std::int64_t leaderRole;  // 11 the server's copy, 22 the local one, 0 empty
        std::int64_t savedVersion;
        bool sendsLayout;
    };
    // The third and fourth rows stand on either side of the sending limit. Local 30 against server
    // 10 is 20 ahead at login and 21 after the save, and the layout stays local; local 28 is 18
    // ahead, then 19, and it is sent.
    const std::vector<Case> cases = {
        {"server 5, nothing local", 5, std::nullopt, 5, 11, 6, true},
        {"equal versions: the server wins", 7, 7, 7, 11, 8, true},
        {"local 30, server 10", 10, 30, 30, 22, 31, false},
        {"local 28, server 10", 10, 28, 28, 22, 29, true},
        {"no server layout, local 3", std::nullopt, 3, 3, 22, 4, true},
        {"neither", std::nullopt, std::nullopt, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous case's save left a row for the same character, which would otherwise
        // compete as the local copy.
        ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "DELETE FROM teamInfo"));
        logic::userdata::reset();
        // Set again after the reset, because a save without a character writes no row and localRow
        // would find nothing.
        data().charId = kCharId;
        team::reset();
        // Drops what earlier cases sent, so the messages checked below come from this case's save.
        takeSent();
        if (c.localVersion)
            saveLocally(kCharId, team::encodeDocument(*c.localVersion, layoutLedBy(22)));
        // The server's copy arrives as the document's text inside a JSON string, not as a JSON
        // object.
        const Json server = c.serverVersion
                                ? Json(team::encodeDocument(*c.serverVersion, layoutLedBy(11)))
                                : Json("");

        team::chooseTeamAtLogin(server);
        EXPECT_EQ(data().teamVersion, c.teamVersion);
        EXPECT_EQ(data().serverTeamVersion, c.serverVersion.value_or(0));
        if (c.leaderRole == 0) {
            EXPECT_TRUE(data().teamInfo.empty());
        } else {
            EXPECT_EQ(data().teamInfo, layoutLedBy(c.leaderRole));
        }

        // A save raises the version by one whichever copy won. With neither copy present it goes
        // from 0 to 1 and still writes a row.
        team::teamChangeSave();
        const std::optional<team::TeamDocument> saved = localRow();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->version, c.savedVersion);
        EXPECT_EQ(data().teamVersion, c.savedVersion);
        const std::vector<Json> sent = takeSent();
        // The same save may also send updateLeaderInfo, so the messages are filtered by name
        // instead of counted.
        bool layoutSent = false;
        for (const Json& message : sent) {
            if (message["functionName"] != "updateTeamInfo") continue;
            layoutSent = true;
            const std::optional<team::TeamDocument> document =
                team::decodeDocument(message["parameters"][0].get<std::string>());
            ASSERT_TRUE(document);
            EXPECT_EQ(document->version, c.savedVersion);
        }
        EXPECT_EQ(layoutSent, c.sendsLayout);
        // A send brings the server version up to the one just saved, for example 7 to 8. When the
        // layout is held back it stays at its login value: 10 in the case of local 30.
        EXPECT_EQ(data().serverTeamVersion,
                  c.sendsLayout ? c.savedVersion : c.serverVersion.value_or(0));
    }
}

TEST_F(teamData_store, twentyVersionsAheadStopsSendingForTheRun) {
    // With no local row both versions start at 10, so each save is one ahead when it sends and
    // none has a backlog. After 21 saves the server version is 10 + 21 = 31.
    team::chooseTeamAtLogin(Json(team::encodeDocument(10, layoutLedBy(11))));
    std::vector<std::string> layoutsSent;
    for (int save = 0; save < 21; ++save) {
        team::teamChangeSave();
        for (const Json& message : takeSent()) {
            if (message["functionName"] == "updateTeamInfo") layoutsSent.push_back("sent");
        }
    }
    // Every save sends while fewer than 20 versions ahead; since each send catches up, all 21 do.
    EXPECT_EQ(layoutsSent.size(), 21u);
    EXPECT_EQ(data().serverTeamVersion, 31);

    // A server copy 20 behind at login is never offered again this run.
    team::reset();
    // The loop above left this character's row at version 31. It has to go so that the row planted
    // next, at version 40, is the one login reads.
    ASSERT_TRUE(logic::db::exec(logic::db::fDB(), "DELETE FROM teamInfo"));
    saveLocally(kCharId, team::encodeDocument(40, layoutLedBy(22)));
    team::chooseTeamAtLogin(Json(team::encodeDocument(20, layoutLedBy(11))));
    team::teamChangeSave();
    team::teamChangeSave();
    // Two saves take the version from 40 to 42 with no layout message. The leader goes out on the
    // first of them and, being unchanged, not on the second.
    EXPECT_EQ(sentNames(takeSent()), (std::vector<std::string>{"updateLeaderInfo"}));
    EXPECT_EQ(data().teamVersion, 42);
    EXPECT_EQ(data().serverTeamVersion, 20);
}

TEST_F(teamData_store, saveToServerSendsOnlyWhenTheVersionsDiffer) {
    // Calls saveToServer directly, without the version step of teamChangeSave. At 4 and 4 there is
    // nothing to send; at 6 and 4 one message goes out and the server version becomes 6.
    data().teamVersion = 4;
    data().serverTeamVersion = 4;
    team::saveToServer();
    EXPECT_TRUE(takeSent().empty());
    data().teamVersion = 6;
    team::saveToServer();
    const std::vector<Json> sent = takeSent();
    // Fatal, because the next line indexes the first message.
    ASSERT_EQ(sentNames(sent), std::vector<std::string>{"updateTeamInfo"});
    EXPECT_EQ(sent[0]["parameters"].size(), 1u);
    EXPECT_EQ(data().serverTeamVersion, 6);
}

// ---- The leader ----

TEST_F(teamData_store, leaderIsSentOnTheFirstSaveAndThenOnlyWhenItChanges) {
    data().teamInfo = layoutLedBy(11, 300);
    data().serverTeamVersion = 100;  // keep the layout sends out of the way
    // The gap of 100 is far over the limit of 20, and it widens with each save because the server
    // version stays put.
    data().teamVersion = 200;
    // Draining on each call ties every expectation below to the save just before it.
    const auto leaderSends = [&] {
        std::vector<Json> parameters;
        for (const Json& message : takeSent()) {
            if (message["functionName"] == "updateLeaderInfo")
                parameters.push_back(message["parameters"]);
        }
        return parameters;
    };
    team::teamChangeSave();
    EXPECT_EQ(leaderSends(), std::vector<Json>{Json::array({11, 300})});
    team::teamChangeSave();
    EXPECT_TRUE(leaderSends().empty());
    // The role stays 11, so this shows that a new badge alone counts as a changed leader.
    data().teamInfo[1][1].badge = 305;
    team::teamChangeSave();
    EXPECT_EQ(leaderSends(), std::vector<Json>{Json::array({11, 305})});
    data().teamInfo[1][1] = TeamSlot{12, std::nullopt};
    team::teamChangeSave();
    // A leader without a badge is sent as a list of one, not with a null in second place.
    EXPECT_EQ(leaderSends(), std::vector<Json>{Json::array({12})});
    data().teamInfo[1].erase(1);  // an empty leader slot sends nothing ...
    team::teamChangeSave();
    EXPECT_TRUE(leaderSends().empty());
    data().teamInfo[1][1] = TeamSlot{13, 1};  // ... nor does the first leader after it
    team::teamChangeSave();
    EXPECT_TRUE(leaderSends().empty());
}

TEST_F(teamData_store, saveWithoutACharacterWritesNoRow) {
    data().charId.reset();
    data().teamInfo = layoutLedBy(11);
    team::teamChangeSave();
    // Asks for the rows of any id, so a row written under a made-up id would be caught too. The
    // version in memory still goes from 0 to 1.
    const logic::db::QueryResult read =
        logic::db::query(logic::db::fDB(), "SELECT id FROM teamInfo");
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(read.rows.empty());
    EXPECT_EQ(data().teamVersion, 1);
}

// ---- Remembered badges ----

TEST_F(teamData_store, rememberedBadgeRowsAreKeyedByRoleAndTeam) {
    // The row id is the role followed by the team: role 57 gives 572 for team 2 and 573 for team
    // 3. With teams 1 to 5 the last digit is the team, so two pairs cannot share an id.
    team::saveTeamTmpInfo(2, 57, 900);
    team::saveTeamTmpInfo(3, 57, 901);
    team::saveTeamTmpInfo(2, 57, 902);  // replaces row 572
    const logic::db::QueryResult read = logic::db::query(
        logic::db::fDB(), "SELECT id, teamId, role, badge FROM teamInfoTmp ORDER BY id");
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0],
              (logic::db::Row{{"id", "572"}, {"teamId", "2"}, {"role", "57"}, {"badge", "902"}}));
    EXPECT_EQ(read.rows[1].at("id"), "573");

    team::reStoreTeamTmpInfo();
    EXPECT_EQ(data().teamInfoTmp[2][57], 902);
    EXPECT_EQ(data().teamInfoTmp[3][57], 901);

    team::delTeamTmpInfo(2, 57);
    // Emptied first, so that what stands in the map afterwards can only have come from the table.
    data().teamInfoTmp.clear();
    team::reStoreTeamTmpInfo();
    // Teams 1 to 5 each hold a memory, an empty one where no row remains.
    ASSERT_EQ(data().teamInfoTmp.size(), 5u);
    // Read with at(), since operator[] would add the entry it looks for and hide a missing one.
    EXPECT_TRUE(data().teamInfoTmp.at(2).empty());
    EXPECT_EQ(data().teamInfoTmp.at(3).at(57), 901);
}

TEST_F(teamData_store, loginRestoresTheRememberedBadges) {
    team::saveTeamTmpInfo(2, 57, 900);
    // A null record stands for a server without a layout. The badges come from the local table, so
    // they return even then.
    team::chooseTeamAtLogin(Json());
    EXPECT_EQ(data().teamInfoTmp[2][57], 900);
}

// ---- The document text ----

TEST_F(teamData_store, documentListsTeamsAndSlotsByNumberWithNullGaps) {
    const std::string text = team::encodeDocument(3, layoutLedBy(11));
    // A team's place in the list is its number less one, and the same holds for slots. Team 2 and
    // team 3 slot 1 become null to keep the later ones in place, nothing is written after the last
    // team in use, and a slot without a badge leaves the key out.
    EXPECT_EQ(text, R"({"version":3,"team":[[{"role":11,"badge":300},{"role":12}],null,)"
                    R"([null,{"role":13,"badge":301}]]})");
    const std::optional<team::TeamDocument> back = team::decodeDocument(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->version, 3);
    // The nulls must not come back as empty teams or slots: the layout compared with has no entry
    // for team 2.
    EXPECT_EQ(back->team, layoutLedBy(11));
}

TEST_F(teamData_store, documentsThatDoNotReadAreRefused) {
    // Covers text that is no JSON object, a version that is missing, a string or too large for 64
    // bits (1e30), a slot whose role is missing or no number, a team that is neither list nor
    // object, and team or slot numbers far out of range.
    const std::vector<std::string> refused = {
        "",
        "not json",
        "[]",
        R"({"team": []})",
        R"({"version": "3"})",
        R"({"version": 1, "team": [[{"badge": 2}]]})",
        R"({"version": 1, "team": [[{"role": "x"}]]})",
        R"({"version": 1, "team": "abc"})",
        R"({"version": 1e30})",
        R"({"version": 1, "team": {"1000000000000": [{"role": 5}]}})",
        R"({"version": 1, "team": {"1": {"99999999999": {"role": 5}}}})",
    };
    for (const std::string& text : refused) EXPECT_FALSE(team::decodeDocument(text)) << text;
    // Teams keyed by number texts read too; a document without a team holds none.
    const std::optional<team::TeamDocument> keyed =
        team::decodeDocument(R"({"version": 2, "team": {"2": {"1": {"role": 5}}}})");
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->team->at(2).at(1).role, 5);
    // The document itself is accepted here and only its team is empty, which keeps "no team given"
    // apart from "not readable".
    EXPECT_FALSE(team::decodeDocument(R"({"version": 2})")->team);
}

TEST_F(teamData_store, unreadableLocalRowCountsAsNoSavedLayout) {
    saveLocally(kCharId, "garbage");
    // Version 0 is what a missing row gives too, so the server's version 4 wins the login below.
    EXPECT_EQ(team::loadTeamSaved().version, 0);
    team::chooseTeamAtLogin(Json(team::encodeDocument(4, layoutLedBy(11))));
    EXPECT_EQ(data().teamVersion, 4);
    EXPECT_EQ(data().teamInfo, layoutLedBy(11));
}

TEST_F(teamData_store, eachCharacterHasItsOwnSavedLayout) {
    // Version 50 is higher than anything else here, so a lookup that ignored the character would
    // show it at once.
    saveLocally(kCharId + 1, team::encodeDocument(50, layoutLedBy(22)));
    EXPECT_EQ(team::loadTeamSaved().version, 0);
    saveLocally(kCharId, team::encodeDocument(9, layoutLedBy(11)));
    EXPECT_EQ(team::loadTeamSaved().version, 9);
}

// ---- The editor's tidy-up ----

TEST_F(teamData_store, cleanTeamKeepsOnlySlotsOfHeldRolesFoundByTheirId) {
    // RoleList is keyed by charId; the slots name roles by their record id.
    data().RoleList[900] = Json{{"id", 11}, {"charId", 900}};
    // The key 901 and the id 13 differ on purpose, so a lookup by key instead of by record id
    // would drop the slot that names role 13.
    data().RoleList[901] = Json{{"id", 13}, {"charId", 901}};
    data().teamInfo[1][1] = TeamSlot{11, 300};
    data().teamInfo[1][2] = TeamSlot{12, 301};  // no such role
    data().teamInfo[1][3] = TeamSlot{900, 302};  // a charId, not a role id
    data().teamInfo[3][2] = TeamSlot{13, std::nullopt};
    data().teamInfoTmp[2][11] = 300;
    team::cleanTeam();
    team::TeamLayout expected;
    expected[1][1] = TeamSlot{11, 300};
    // Naming the element is enough to insert an empty team. cleanTeam leaves teams 1 to 5 present
    // even when they hold no slot, and the comparison below would fail without these entries.
    expected[2];
    expected[3][2] = TeamSlot{13, std::nullopt};
    expected[4];
    expected[5];
    EXPECT_EQ(data().teamInfo, expected);
    for (std::int64_t t = 1; t <= 5; ++t) EXPECT_TRUE(data().teamInfoTmp.contains(t)) << t;
    EXPECT_EQ(data().teamInfoTmp[2].at(11), 300) << "remembered badges stay";
    EXPECT_TRUE(takeSent().empty()) << "tidying saves nothing";
}

}  // namespace
