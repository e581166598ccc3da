/*
 * Ties the exchange table to its load check and turns its rows into the popup's texts; the text
 * builders format whatever rows they are given and check nothing again.
 */
#include "common/template/data/goldexchange.h"

namespace common::template_::data::goldexchange {

namespace {
// The readers walk the rows by position from 1 (the screens' lines, buttons and tickets).
constexpr int64_t rowCount = 3;
}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"goldexchange",
                              {{"id", integer}, {"diamond", integer}, {"gold", integer}},
        [](const Table& rows) { return gapFreeIdsFault(rows, rowCount); }};
    return table;
}

std::string allowanceText(int64_t left) {
    return "今天剩余兑换次数：" + std::to_string(left) + "次";
}

// Walks the rows in id order, so with gap-free ids the text of row n sits at index n - 1; an empty
// table gives an empty list.
std::vector<std::string> buttonTexts(const Table& exchanges) {
    std::vector<std::string> texts;
    for (const auto& [id, row] : exchanges.data) {
        texts.push_back(std::to_string(row.integer("diamond")) +
                        "钻石=" + std::to_string(row.integer("gold")) + "金币");
    }
    return texts;
}

}  // namespace common::template_::data::goldexchange
