#include "common/template/data/multiBattle.h"

namespace common::template_::data::multiBattle {

const Schema& schema() {
    static const Schema table{
        "multiBattle",
        {"id",          "name",        "desc",       "tmx_res",     "map_size",
         "born_pos",    "boss_pos",    "chest_pos",  "fight_rate",  "finish_condition",
         "wall_flag",   "monster_lib", "chapter_id", "pre_id",      "next_id",
         "time_limit",  "finish_desc", "ico",        "reward_list", "monster_lv1",
         "monster_lv2", "sceneMap"}};
    return table;
}

}  // namespace common::template_::data::multiBattle
