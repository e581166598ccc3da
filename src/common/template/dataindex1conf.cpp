/*
 * Hands out one fixed map, built on the first call; its transparent comparator lets callers search
 * by string_view without making a string.
 */
#include "common/template/dataindex1conf.h"

namespace common::template_::dataindex1conf {

const std::map<std::string, std::string, std::less<>>& conf() {
    static const std::map<std::string, std::string, std::less<>> tables{
        {"battle_cell", "battleId"},
        {"battle_general", "cellId"},
        {"battle_fb", "battleId"},
        {"battle_fb_general", "fbId"},
    };
    return tables;
}

}  // namespace common::template_::dataindex1conf
