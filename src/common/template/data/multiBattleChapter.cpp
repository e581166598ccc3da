#include "common/template/data/multiBattleChapter.h"

namespace common::template_::data::multiBattleChapter {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"multiBattleChapter",
                              {{"id", integer}, {"quality", integer}, {"lv_limit", integer}}};
    return table;
}

}  // namespace common::template_::data::multiBattleChapter
