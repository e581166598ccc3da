// The account book's role and team answers.
#include "support/account_book_state.h"

namespace support::book {

void serveTeams(GameServerStandIn&, const std::shared_ptr<AccountBook::State>&) {}

}  // namespace support::book
