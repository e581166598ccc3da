#include "common/template/data/skill.h"

namespace common::template_::data::skill {

const Schema& schema() {
    static const Schema table{"skill",
                              {"id",
                               "name",
                               "group",
                               "type",
                               "level",
                               "sp",
                               "description",
                               "specialPng",
                               "targetClass",
                               "propName",
                               "propNum",
                               "skillres",
                               "releaseNum",
                               "blowNum",
                               "buff1",
                               "rate1",
                               "buff2",
                               "rate2",
                               "buff3",
                               "rate3",
                               "sound",
                               "remark",
                               "needSp",
                               "reduceSp",
                               "lvLimit",
                               "noAnim",
                               "skillUpgradeGroup",
                               "skillhurtanimid",
                               "noMove"}};
    return table;
}

}  // namespace common::template_::data::skill
