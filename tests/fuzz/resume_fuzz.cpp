// Fuzzes the campaign battle's resume at login (battle/pve.h checkHasRemuseBattle): the resume
// file "pveTmp.obj" and the journal's rows, read back as the login's resume check reads them
// after a stop, the stored start record set up and the journal's moves replayed on it. Both
// stores are the client's own files, so what a damaged or edited file holds must be refused (the
// file emptied, no battle) or give a battle to resume; nothing else.
//
// The input is lines. The first byte picks: bit 0 set, the first line is the resume file as it
// stands on disk (the base64 of the sealed text, any bytes); clear, it is the plain record, sealed
// here with the key, so the reader of the record is reached. Each later line is a journal row:
// the kind column up to the first blank, then the move's text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "battle/data.h"
#include "battle/pve.h"
#include "common/db.h"
#include "common/template/gamedata.h"
#include "fuzz_support.h"
#include "platform/engine/fileutils.h"
#include "platform/host/host.h"

namespace {

constexpr std::int64_t kCharId = 7001;
constexpr std::int64_t kBundle = 3005;

void start() {
    fuzz::quietPlatform();
    std::string error;
    fuzz::require(common::template_::gamedata::load(&error), "the packaged tables: " + error);
    fuzz::require(logic::db::startDatabases() &&
                      platform::host::setCipherKey(
                          "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f") &&
                      battle::data::battleDbInit(),
                  "the journal cannot be opened");
    battle::data::setResumeOwner({[] { return kCharId; }, [] { return kBundle; }});
    battle::pve::pveHooks hooks;
    hooks.wallet.coupons = [] { return std::int64_t{3}; };
    hooks.wallet.diamonds = [] { return std::int64_t{50}; };
    hooks.wallet.spend = [](bool, std::int64_t) {};
    battle::pve::setHooks(std::move(hooks));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (start(), true);
    (void)ready;
    fuzz::Bytes input{data, size};
    const bool raw = input.byte() & 1;
    std::string_view rest = input.rest();

    const std::string_view record = fuzz::takeUntil(rest, '\n');
    std::string file(record);
    if (!raw) {
        const std::optional<std::string> sealed = platform::host::C_encryptString(record);
        fuzz::require(sealed.has_value(), "the key does not seal");
        file = *sealed;
    }
    fuzz::require(platform::engine::writeFile(battle::data::jsonFileName(), file),
                  "the resume file cannot be written");
    battle::data::clearUserAction();
    while (!rest.empty()) {
        const std::string_view row = fuzz::takeUntil(rest, '\n');
        const std::size_t blank = row.find(' ');
        std::int64_t type = 0;
        for (const char c : row.substr(0, blank))
            type = (c >= '0' && c <= '9' && type < 1000000) ? type * 10 + (c - '0') : type;
        battle::data::addUserAction(
            type, std::string(blank == std::string_view::npos ? "" : row.substr(blank + 1)));
    }

    const battle::pve::remuseResult result = battle::pve::checkHasRemuseBattle();
    fuzz::require((result.kind == battle::pve::remuseKind::none) == (result.bf == nullptr),
                  "a resume kind without its battle, or a battle without a kind");
    battle::data::clearBattleJson();
    return 0;
}
