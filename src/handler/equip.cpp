#include "handler/equip.h"

namespace handler::equip {

const common::system::core::HandlerTable& exports() {
    // Add each handler as {"name", function}; the function takes the message's parameters.
    static const common::system::core::HandlerTable table = {};
    return table;
}

}  // namespace handler::equip
