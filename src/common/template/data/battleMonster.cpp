#include "common/template/data/battleMonster.h"

namespace common::template_::data::battleMonster {

const Schema& schema() {
    static const Schema table{"battleMonster", {"id",         "remarks",      "name",
                                                "scale",      "quality",      "satk",
                                                "sdef",       "shp",          "atk",
                                                "def",        "hp",           "factions",
                                                "growId",     "skill",        "passive",
                                                "gold",       "godPower",     "type",
                                                "animType",   "hrtanimid",    "skillhurtanimid",
                                                "img",        "dropBadge",    "shdow_x",
                                                "shdow_y",    "attack_round", "skill_percnet",
                                                "dropItem",   "boss",         "dropFragment",
                                                "skill_list", "mpDrop",       "dropEquip"}};
    return table;
}

}  // namespace common::template_::data::battleMonster
