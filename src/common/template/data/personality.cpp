/*
 * Declares a three-column table and has the shared `gapFreeIdsFault` hold its ids to the expected
 * run of 5.
 */
#include "common/template/data/personality.h"

namespace common::template_::data::personality {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"personality",
                              {{"id", integer}, {"name", text}, {"desc", text}},
                              [](const Table& rows) { return gapFreeIdsFault(rows, 5); }};
    return table;
}

}  // namespace common::template_::data::personality
