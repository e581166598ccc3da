#include "common/template/data/financing.h"

namespace common::template_::data::financing {

const Schema& schema() {
    using enum FieldType;
    static const Schema table{
        "financing",
        {{"id", integer}, {"lvNeed", integer}, {"diamond", integer}, {"coupe", integer}}};
    return table;
}

}  // namespace common::template_::data::financing
