#include "common/template/data/badge.h"

namespace common::template_::data::badge {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"badge",
                              {{"id", integer},
                               {"name", text},
                               {"describe", text},
                               {"quality", integer},
                               {"firstGift", integer},
                               {"expchange", integer},
                               {"fragment", integer},
                               {"img", text},
                               {"type", integer},
                               {"badgeType", integer},
                               {"factions", integer},
                               {"skill", integer},
                               {"satk", integer},
                               {"sdef", integer},
                               {"shp", integer},
                               {"nextBadge", integer},
                               {"growID", text},
                               {"exp", integer},
                               {"gold", integer},
                               {"effects1", text},
                               {"effects2", text},
                               {"remarks", text},
                               {"animId", integer},
                               {"hurtAnimId", integer},
                               {"skillHurtAnimId", integer},
                               {"hurtAnimId2", integer},
                               {"skillHurtAnimId2", integer},
                               {"dialogue01", text},
                               {"dialogue02", text},
                               {"dialogue03", text},
                               {"skillUpgradeGroup", integer},
                               {"exploreType", integer},
                               {"atkAddLimit", integer},
                               {"defAddLimit", integer},
                               {"hpAddLimit", integer},
                               {"skill2", integer},
                               {"atkAdd", integer},
                               {"defAdd", integer},
                               {"hpAdd", integer},
                               {"groupId", integer},
                               {"skillPercent", integer},
                               {"passive", text},
                               {"hide", integer},
                               {"imgOffsetX", integer},
                               {"chapter", text}}};
    return table;
}

}  // namespace common::template_::data::badge
