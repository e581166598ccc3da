// Pieces of the battle journal's tests: a real file database with the journal's tables in the
// test's writable folder, a test cipher key and a resume file owner; and a second connection to
// the same file, which shows what a flush has really written to disk.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/data.h"
#include "battle/ruleFixture.h"
#include "common/db.h"

namespace support {

// The test's cipher key (hex), never a deployment's.
inline constexpr const char* testCipherKey =
    "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// Opens the file database of the writable folder, sets the test key, creates the journal's
// tables and names the resume file's owner. False when any of it fails.
bool openJournal(std::function<int64_t()> charId, std::function<int64_t()> scriptsVersion);

struct diskRow {
    int64_t id;
    int64_t type;
    std::string param;
    friend bool operator==(const diskRow&, const diskRow&) = default;
};
// The journal's rows as another connection reads them from the file.
std::vector<diskRow> rowsOnDisk();
// The status table as another connection reads it: key code -> value.
std::vector<std::pair<int64_t, std::string>> statusOnDisk();
// Runs a statement on the file through another connection (a row spoilt from outside).
bool execOnDisk(const std::string& statement, const std::vector<Json>& values = {});

class JournalFixture : public RuleFixture {
protected:
    void SetUp() override {
        RuleFixture::SetUp();
        ASSERT_TRUE(openJournal([this] { return charId; }, [this] { return bundle; }));
    }

    int64_t charId = 7001;
    int64_t bundle = 3005;
};

}  // namespace support
