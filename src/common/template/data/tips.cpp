/*
 * Declares the hint table with a load check against id gaps, which is what lets a position double
 * as a row id in the lookup.
 */
#include "common/template/data/tips.h"

namespace common::template_::data::tips {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"tips", {{"id", integer}, {"text", text}}, [](const Table& rows) {
                                  return gapFreeIdsFault(rows);
                              }};
    return table;
}

const templateRow* tipAt(const Table& tips, int64_t position) {
    if (position < 1 || position > static_cast<int64_t>(tips.length())) return nullptr;
    return tips.find(position);
}

}  // namespace common::template_::data::tips
