/*
 * Declares the chapter table's three fields and turns a chapter row into the stars and level text
 * the lobby shows.
 */
#include "common/template/data/multiBattleChapter.h"

namespace common::template_::data::multiBattleChapter {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"multiBattleChapter",
                              {{"id", integer}, {"quality", integer}, {"lv_limit", integer}}};
    return table;
}

int64_t starsOf(const templateRow& chapter) { return chapter.integer("quality"); }

std::string levelText(const templateRow& chapter) {
    // The limit is part of the range: 20 reads as level 20 and above.
    return std::to_string(chapter.integer("lv_limit")) + "级及以上";
}

}  // namespace common::template_::data::multiBattleChapter
