#include "common/template/data/battleChapter.h"

namespace common::template_::data::battleChapter {

const Schema& schema() {
    static const Schema table{
        "battleChapter",
        {"id", "type", "zodiac", "name", "description", "icon", "sceneMap", "openType", "openDay",
         "duration", "useItem", "limt", "nature", "desc"}};
    return table;
}

}  // namespace common::template_::data::battleChapter
