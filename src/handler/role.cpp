#include "handler/role.h"

namespace handler::role {

const common::system::core::HandlerTable& exports() {
    // Add each handler as {"name", function}; the function takes the message's parameters.
    static const common::system::core::HandlerTable table = {};
    return table;
}

}  // namespace handler::role
