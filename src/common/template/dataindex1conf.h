// Index group 1: table name -> the field its secondary index groups rows by. None of these
// tables is registered today, so nothing is built; the names stay for the tables that would be.
#pragma once
#include <map>
#include <string>

namespace common::template_::dataindex1conf {

const std::map<std::string, std::string, std::less<>>& conf();

}  // namespace common::template_::dataindex1conf
