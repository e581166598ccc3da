#include "common/template/data/financing.h"

namespace common::template_::data::financing {

namespace {
// The readers walk the rows by position from 1 (the screens' lines, buttons and tickets).
constexpr int64_t rowCount = 8;
}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "financing",
        {{"id", integer}, {"lvNeed", integer}, {"diamond", integer}, {"coupe", integer}},
        [](const Table& rows) { return gapFreeIdsFault(rows, rowCount); }};
    return table;
}

std::vector<stepLine> fundList(const Table& steps, int64_t financing, int64_t playerLv) {
    std::vector<stepLine> lines;
    for (const auto& [id, step] : steps.data) {
        stepLine line{&step, "玩家达到" + std::to_string(step.integer("lvNeed")) + "级",
                      "×" + std::to_string(step.integer("diamond")),
                      "×" + std::to_string(step.integer("coupe")), button::none};
        // A player exactly at a step's level does not reach it yet.
        if (financing != 0 && playerLv > step.integer("lvNeed")) {
            line.shown = id < financing ? button::claimed : button::claim;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::string> claimRefusal(int64_t stepId, int64_t financing) {
    if (stepId == financing) return std::nullopt;
    return "请先领取之前的奖励";
}

}  // namespace common::template_::data::financing
