#include "common/template/data/randomGift.h"

namespace common::template_::data::randomGift {

namespace {
// The readers walk the rows by position from 1 (the screens' lines, buttons and tickets).
constexpr int64_t rowCount = 48;
}  // namespace

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"randomGift",
                              {{"id", integer},
                               {"groupId", integer},
                               {"start", integer},
                               {"name", text},
                               {"itemId", integer},
                               {"num", integer}},
        [](const Table& rows) { return gapFreeIdsFault(rows, rowCount); }};
    return table;
}

}  // namespace common::template_::data::randomGift
