/*
 * Supplies an empty index configuration, so a loop over this group's tables does nothing.
 */
#include "common/template/dataindex2conf.h"

namespace common::template_::dataindex2conf {

const std::map<std::string, std::string, std::less<>>& conf() {
    static const std::map<std::string, std::string, std::less<>> tables;
    return tables;
}

}  // namespace common::template_::dataindex2conf
