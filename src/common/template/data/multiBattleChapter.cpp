#include "common/template/data/multiBattleChapter.h"

namespace common::template_::data::multiBattleChapter {

const Schema& schema() {
    static const Schema table{"multiBattleChapter", {"id", "quality", "lv_limit"}};
    return table;
}

}  // namespace common::template_::data::multiBattleChapter
