#include "scene/rank.h"

#include "common/system/core.h"
#include "common/template/templateRow.h"
#include "logic/countLv.h"
#include "platform/resets.h"

namespace scene::rank {

State& state() {
    static State s;
    return s;
}

::scene::stubModule::Log& log() {
    static ::scene::stubModule::Log l;
    return l;
}

const Json& rankInfo() {
    static const Json boards = {{"vipExp", {{"key", "vipExp"}}},
                                {"questRunning", {{"key", "questRunning"}}},
                                {"activity", {{"key", "activity"}}}};
    return boards;
}

::scene::sceneManager::SubWidgetModule& subWidget() {
    static ::scene::sceneManager::SubWidgetModule module;
    if (!module.create) {
        ::scene::stubModule::makeSubWidget(module, "scene/rank", log());
        // Closing empties both boards, so that the next opening shows only the pages handed in
        // after it.
        module.exit = [recorded = module.exit] {
            if (recorded) recorded();
            ::scene::rank::exit();
        };
    }
    return module;
}

namespace {

void addPage(const char* board, const Json& rows, std::vector<Json>& list, int& counter) {
    if (!rows.is_array() && !rows.is_null())
        common::system::core::print("rank: rows that are not a list, read as none", board);
    if (!rows.is_array()) return;
    bool any = false;
    for (const Json& row : rows) {
        if (!row.is_object()) {
            common::system::core::print("rank: a row that is not a record, left out", board);
            continue;
        }
        Json kept = row;
        kept["page"] = counter + 1;
        list.push_back(std::move(kept));
        any = true;
    }
    if (any) ++counter;
}

}  // namespace

void addBtnList(const Json& rows) {
    ::scene::stubModule::record(log(), "addBtnList", {rows});
    addPage("charm", rows, state().btnList, state().charm_page);
}

void addNewUserList(const Json& rows) {
    ::scene::stubModule::record(log(), "addNewUserList", {rows});
    addPage("newUser", rows, state().newUserList, state().newuser_page);
}

void exit() {
    State& s = state();
    s.btnList.clear();
    s.newUserList.clear();
    s.charm_page = 0;
    s.newuser_page = 0;
}

std::string gradeLetter(std::int64_t level) {
    static const char* const letters[] = {"F", "E", "D", "C", "B", "A", "S", "SS"};
    if (level < 1 || level > 8) return "";
    return letters[level - 1];
}

std::int64_t charmLevelOf(const Json& row) {
    const auto found = row.find("charmExp");
    const std::optional<std::int64_t> exp =
        found == row.end() ? std::nullopt : common::template_::wholeNumber(*found);
    return logic::countLv::getCharmLv(exp.value_or(0)).lv;
}

RowTexts rowTexts(const Json& row, std::size_t index) {
    const auto textOf = [&row](const char* field) {
        const auto found = row.find(field);
        if (found == row.end() || found->is_null()) return std::string();
        return found->is_string() ? found->get<std::string>() : found->dump();
    };
    const std::int64_t level = charmLevelOf(row);
    return {textOf("charName"), gradeLetter(level), std::to_string(level - 1), textOf("score"),
            "魅力值增长", std::to_string(index + 1)};
}

void reset() {
    state() = State{};
    log() = {};
    subWidget() = {};
}

TAVO_RESET(reset);

}  // namespace scene::rank
