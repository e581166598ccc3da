/*
 * Names the columns of the summon table and their types in a schema that is built at the first
 * call and handed out by reference afterwards.
 */
#include "common/template/data/summon.h"

namespace common::template_::data::summon {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"summon",
                              {{"id", integer},
                               {"name", text},
                               {"res", text},
                               {"positionHurt", integer},
                               {"believer", integer},
                               {"sounds", text}}};
    return table;
}

}  // namespace common::template_::data::summon
