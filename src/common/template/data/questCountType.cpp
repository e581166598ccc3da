/*
 * Describes the counter kind rows once, on the first call; wordsOf in quest.cpp takes its words
 * from them.
 */
#include "common/template/data/questCountType.h"

namespace common::template_::data::questCountType {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "questCountType",
        {{"id", integer}, {"desc", text}, {"cnt", text}, {"png", text}, {"showInfo", text}}};
    return table;
}

}  // namespace common::template_::data::questCountType
