// The account book's campaign and arena answers.
#include "support/account_book_state.h"

namespace support::book {

void serveBattles(GameServerStandIn&, const std::shared_ptr<AccountBook::State>&) {}

}  // namespace support::book
