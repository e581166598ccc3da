// The handler names that each handler module answers (server messages, then host events), as the
// message tables list them; the modules' internal functions are not among them. The tests check
// the start-up tables and every module's exports against these lists.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct ModuleNames {
    std::string_view key;
    std::vector<std::string> messages;
    std::vector<std::string> hostEvents;
};
const std::vector<ModuleNames>& handlerNamesByModule();

}  // namespace support
