#include "common/template/data/goldexchange.h"

namespace common::template_::data::goldexchange {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{"goldexchange",
                              {{"id", integer}, {"diamond", integer}, {"gold", integer}}};
    return table;
}

}  // namespace common::template_::data::goldexchange
