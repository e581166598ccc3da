/*
 * Plays a campaign battle on the client's side and turns it into what the battle server's answer
 * is checked against. playCampaign wraps the battle's sender to collect the moves and reads the
 * closing report from the fake host; checkRequest packs the start record, opening balances and
 * moves into request parameters; fieldDifferences then sets the report beside the reply.
 * boardSkillResources stands apart: its altered tables have to be loaded before a battle can use
 * them.
 */
#include "support/battle_crosscheck.h"

#include <filesystem>
#include <memory>

#include "battle/core.h"
#include "battle/pve.h"
#include "platform/engine/fileutils.h"
#include "platform/host/fake_backend.h"
#include "support/child_process.h"

namespace support {

namespace {

namespace core = battle::core;
namespace pve = battle::pve;
namespace conf = battle::conf;

// The last report the client sent through the host, or null.
Json sentReport(std::size_t from) {
    // The host's list can also hold messages from before, so the scan begins at from; a later
    // match replaces an earlier one.
    const auto& sent = platform::host::fakeBackend().sent;
    Json report;
    for (std::size_t i = from; i < sent.size(); ++i) {
        // With exceptions off, text that isn't JSON parses to a discarded value, which fails
        // is_object and is skipped.
        const Json envelope = Json::parse(sent[i].text, nullptr, false);
        if (envelope.is_object() && envelope.value("functionName", "") == "endPveBattle" &&
            envelope.contains("parameters") && !envelope["parameters"].empty())
            report = envelope["parameters"][0];
    }
    return report;
}

}  // namespace

campaignRecord playCampaign(const Json& info, const campaignPurse& purse,
                            const playOptions& options, std::optional<std::size_t> stopAfter,
                            const campaignAim& aim) {
    campaignRecord record;
    record.info = info;
    record.purse = purse;
    const std::shared_ptr<core::battleField> bf =
        pve::startPveBattle(info, false, false, purse.gold, false);
    if (!bf) return record;
    // The player's purse for this battle: the balances given, lowered by each revival paid.
    auto held = std::make_shared<campaignPurse>(purse);
    // The three callbacks share one balance, so a payment shows in the next reading: 600 diamonds
    // less 100 reads 500. record.purse stays at 600, which checkRequest needs as the opening
    // balance.
    bf->wallet.diamonds = [held] { return held->diamonds; };
    bf->wallet.coupons = [held] { return held->coupons.value_or(0); };
    bf->wallet.spend = [held](bool coupons, int64_t amount) {
        if (coupons)
            held->coupons = held->coupons.value_or(0) - amount;
        else
            held->diamonds -= amount;
    };
    // The journal's moment: every move the pipeline (or the revival) hands to the sender.
    const auto journal = bf->netSender;
    bf->netSender = [&record, journal, stopAfter, aim](core::battleField& field, int64_t teamId,
                                                       core::battleAction& action) {
        // The position is set before the journal runs, so the journal and the recorded move both
        // carry it.
        if (aim.boardPosition && action.type == conf::code(conf::UserAction::selectSwap))
            action.pos = aim.boardPosition;
        // Past the stop the player's moves are refused, so it stands at its next wait.
        if (stopAfter && record.actionList.size() >= *stopAfter) return false;
        // Recording comes after the journal's consent: a move it refuses is neither listed nor
        // counted towards stopAfter.
        if (journal && !journal(field, teamId, action)) return false;
        const pve::pveStageInfo* stage = pve::stageOf(field);
        record.actionList.push_back(
            Json::array({action.type, stage ? stage->processCnt : 0, field.play.round,
                         field.play.playedAction, core::actionToJson(action).dump()}));
        return true;
    };
    record.played = playBattle(*bf, options);
    // Leaving sends the report as the battle stands.
    const std::size_t sentBefore = platform::host::fakeBackend().sent.size();
    // sentBefore was counted just before this call, so a report sent during play isn't taken for
    // the leaving one.
    if (bf->leaveSceneCallBack) bf->leaveSceneCallBack(*bf);
    record.report = sentReport(sentBefore);
    return record;
}

Json checkRequest(const campaignRecord& record, const Json& charId, const Json& accountId,
                  bool withCoupons, std::optional<std::size_t> moves) {
    Json parm = record.info;
    parm["startGold"] = record.purse.gold;
    parm["startDiamonds"] = record.purse.diamonds;
    if (withCoupons && record.purse.coupons) parm["startCoupons"] = *record.purse.coupons;
    Json actions = Json::array();
    // A limit past the record's end adds nothing: with 5 moves recorded, a limit of 3 sends
    // indexes 0 to 2, 9 sends all 5, and 0 none.
    for (std::size_t i = 0; i < record.actionList.size() && (!moves || i < *moves); ++i)
        actions.push_back(record.actionList[i]);
    return Json::array({charId, accountId, std::move(parm), std::move(actions)});
}

std::vector<std::string> fieldDifferences(const Json& report, const Json& reply) {
    std::vector<std::string> differences;
    // Two nulls count as a difference as well, so a battle that sent no report can't pass as
    // equal.
    if (!report.is_object() || !reply.is_object()) {
        differences.push_back("not two records: " + report.dump() + " against " + reply.dump());
        return differences;
    }
    for (const auto& [name, value] : report.items()) {
        const auto found = reply.find(name);
        if (found == reply.end())
            differences.push_back(name + ": missing from the reply");
        else if (*found != value)
            differences.push_back(name + ": " + value.dump() + " against " + found->dump());
    }
    for (const auto& [name, value] : reply.items())
        if (!report.contains(name)) differences.push_back(name + ": only in the reply");
    return differences;
}

std::string boardSkillResources(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string root = folder + "res/";
    fs::create_directories(root);
    // Overwriting lets the same folder be used again: the copy restores skill.json before it is
    // edited below.
    fs::copy(TAVO_SOURCE_DIR "/res/data", root + "data",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string path = root + "data/skill.json";
    Json skills = Json::parse(fileText(path));
    const Json& fields = skills["fields"];
    // Rows are plain arrays whose order is given by fields, so positions are looked up by name.
    auto column = [&fields](const char* name) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == name) return i;
        return fields.size();
    };
    const std::size_t group = column("group");
    const std::size_t propName = column("propName");
    const std::size_t propNum = column("propNum");
    // Group 51 is the first skill of the badges of templates 1 to 3.
    for (Json& row : skills["rows"])
        if (row[group] == 51) {
            row[propName] = "burst";
            row[propNum] = "150";
        }
    platform::engine::writeFile(path, skills.dump());
    return root;
}

}  // namespace support
