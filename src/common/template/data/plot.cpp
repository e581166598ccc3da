#include "common/template/data/plot.h"

namespace common::template_::data::plot {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"plot",
                              {{"id", integer},
                               {"groupId", integer},
                               {"type", integer},
                               {"Content", integer},
                               {"npcImage1", text},
                               {"face1", integer},
                               {"initiative1", integer},
                               {"npcImg2", text},
                               {"face2", integer},
                               {"initiative2", integer},
                               {"x", integer},
                               {"y", integer},
                               {"name", text},
                               {"words", text}}};
    return table;
}

}  // namespace common::template_::data::plot
