/*
 * Supplies an empty map from table name to field, leaving this group without indexes.
 */
#include "common/template/dataindex3conf.h"

namespace common::template_::dataindex3conf {

const std::map<std::string, std::string, std::less<>>& conf() {
    static const std::map<std::string, std::string, std::less<>> tables;
    return tables;
}

}  // namespace common::template_::dataindex3conf
