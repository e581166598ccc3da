#include "common/template/data/battlePoint.h"

namespace common::template_::data::battlePoint {

const Schema& schema() {
    static const Schema table{"battlePoint", {"id",          "name",
                                              "perPoint",    "nextPoint",
                                              "img",         "sceneMap",
                                              "loss",        "process",
                                              "monsterList", "bossList",
                                              "itemLv",      "eventList",
                                              "giftList",    "startPlot",
                                              "endPlot",     "gold",
                                              "activeExp",   "reward",
                                              "groupId",     "linkPercent",
                                              "normalBgm",   "bossBgm",
                                              "charm_exp",   "dear_exp",
                                              "perference",  "roleDear",
                                              "dropType",    "vipExpAddForCoupe",
                                              "basePoint",   "boosMonsterList",
                                              "starJudge",   "starReward"}};
    return table;
}

}  // namespace common::template_::data::battlePoint
