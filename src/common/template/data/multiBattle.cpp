#include "common/template/data/multiBattle.h"

namespace common::template_::data::multiBattle {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"multiBattle", {{"id", integer},          {"name", text},
                                              {"desc", text},           {"tmx_res", text},
                                              {"map_size", text},       {"born_pos", text},
                                              {"boss_pos", text},       {"chest_pos", text},
                                              {"fight_rate", integer},  {"finish_condition", text},
                                              {"wall_flag", text},      {"monster_lib", text},
                                              {"chapter_id", integer},  {"pre_id", integer},
                                              {"next_id", integer},     {"time_limit", integer},
                                              {"finish_desc", text},    {"ico", text},
                                              {"reward_list", text},    {"monster_lv1", integer},
                                              {"monster_lv2", integer}, {"sceneMap", text}}};
    return table;
}

}  // namespace common::template_::data::multiBattle
