#include "common/template/data/plot.h"

namespace common::template_::data::plot {

const Schema& schema() {
    static const Schema table{
        "plot",
        {"id", "groupId", "type", "Content", "npcImage1", "face1", "initiative1", "npcImg2",
         "face2", "initiative2", "x", "y", "name", "words"}};
    return table;
}

}  // namespace common::template_::data::plot
