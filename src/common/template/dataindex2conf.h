// Index group 2: table name -> the field its secondary index groups rows by (none today).
#pragma once
#include <map>
#include <string>

namespace common::template_::dataindex2conf {

const std::map<std::string, std::string, std::less<>>& conf();

}  // namespace common::template_::dataindex2conf
